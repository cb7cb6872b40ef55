#pragma once
// Finds the string literals of C++ source text, with their line numbers, skipping comments, raw
// strings and character literals, so that a name in a comment or an example never counts as used.
#include <string>
#include <vector>

namespace namecheck {

struct Literal {
    std::string text;  // the literal's characters with the simple escapes resolved
    int line = 0;      // 1-based line of its opening quote
};

std::vector<Literal> scanLiterals(const std::string& source);

}  // namespace namecheck

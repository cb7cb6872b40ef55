#pragma once
// The name check's settings file: where names in use are looked for, the values of printf-style
// name patterns, and the deliberate exceptions. One directive a line, "#" starts a comment:
//   code <folder>...                 client code whose string literals name resources
//   documents <folder>...            JSON documents naming pictures, sheets and layouts
//   sounds <table source> <folder>   a sound table and the folder below the packaged root of its files
//   range <pattern> <values>         the values a pattern takes: "tiles" (the 34 tile values),
//                                    "A-B" (decimal), or "a,b,c"
//   except <name> <reason>           a name or pattern that need not be packaged, and why
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace namecheck {

struct SoundTable {
    std::string source;  // relative to the source root
    std::string folder;  // relative to the packaged root
};

struct CheckConfig {
    std::vector<std::string> codeFolders;
    std::vector<std::string> documentFolders;
    std::vector<SoundTable> soundTables;
    std::map<std::string, std::vector<std::string>> ranges;  // pattern -> its values, as text
    std::map<std::string, std::string> exceptions;           // name -> reason
};

// Nothing, with the line at fault in `error`, when a directive is unknown or incomplete.
std::optional<CheckConfig> readCheckConfig(const std::string& path, std::string& error);

}  // namespace namecheck

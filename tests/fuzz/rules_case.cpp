// Hand case lines as tavuan-cli rules reads them: any bytes, split into lines, parsed, and every
// accepted case analysed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/HandCase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= input.size()) {
        const size_t end = std::min(input.find('\n', start), input.size());
        rules::HandCase handCase;
        std::string error;
        if (rules::ParseHandCase(input.substr(start, end - start), handCase, error)) {
            rules::EvaluateHandCase(handCase);
        } else if (error.empty()) {
            __builtin_trap();  // a refused line always says why
        }
        start = end + 1;
    }
    return 0;
}

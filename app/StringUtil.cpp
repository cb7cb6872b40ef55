#include "app/StringUtil.h"

std::vector<std::string> stdStringSplit(std::string text, std::string separator) {
    if (separator.empty()) return {text};
    // Searching the text itself (not the text with a separator appended) keeps a separator that
    // would overlap the appended one, e.g. "a\0" split at "\0\0", from swallowing text.
    std::vector<std::string> pieces;
    size_t position = 0;
    while (true) {
        const size_t next = text.find(separator, position);
        if (next == std::string::npos) {
            pieces.push_back(text.substr(position));
            return pieces;
        }
        pieces.push_back(text.substr(position, next - position));
        position = next + separator.size();
    }
}

bool isFindStrByOtherStr(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string SubStrByOtherStr(const std::string& text, const std::string& separator) {
    const size_t found = text.find(separator);
    return found == std::string::npos ? text : text.substr(0, found);
}

bool CheckIsHaveChinese(const std::string& text) {
    for (unsigned char byte : text) {
        if (byte >= 0x80) return true;
    }
    return false;
}

std::string intToString(int value) { return std::to_string(value); }

#pragma once
// Small text helpers shared by every screen and protocol.
#include <string>
#include <vector>

// Pieces between separators; two separators in a row give an empty piece, an empty text one
// empty piece. An empty separator gives the whole text as the only piece.
std::vector<std::string> stdStringSplit(std::string text, std::string separator);

bool isFindStrByOtherStr(const std::string& text, const std::string& part);

// The text before the first separator, or the whole text when there is none.
std::string SubStrByOtherStr(const std::string& text, const std::string& separator);

// True when any byte is 0x80 or above.
bool CheckIsHaveChinese(const std::string& text);

std::string intToString(int value);

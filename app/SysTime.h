#pragma once
#include <string>

// Local time: "%d-%02d-%02d %02d:%02d:%02d" when withTime is not 0, else "%d/%02d/%02d".
std::string getCurSysTimeOfFormat(int withTime);

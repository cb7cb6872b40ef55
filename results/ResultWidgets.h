#pragma once
// What both result screens do with the widgets of their layouts: find one by name below a root,
// set a text or a visibility, write a number into a pattern, fill the room line ("NodeInfo": time,
// room number, rounds) and put a cached head picture into its holder.
#include <cstdint>
#include <string>

namespace engine {
class Node;
}
class TAVU_GameTableUserInfo;

namespace resultwidgets {

engine::Node* find(engine::Node* root, const std::string& name);
void setText(engine::Node* root, const std::string& name, const std::string& text);
void setShown(engine::Node* root, const std::string& name, bool shown);
// printf with up to two integers ("%lld/%lld").
std::string format(const char* pattern, long long a, long long b = 0);

// "TxtTime1" the local time now, "TxtTime2" hidden, "TxtRoomNum" "房号:%d", "TxtPlayCount"
// "%d/%d" rounds played and in total (0 without table information).
void showRoomInfo(engine::Node* root, const TAVU_GameTableUserInfo* info);

// The user's cached head picture, scaled into the 82-point frame, when the file is usable.
void showCachedHead(engine::Node* holder, uint32_t userId);

}  // namespace resultwidgets

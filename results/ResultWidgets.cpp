/*
 * Small helpers that let a result screen fill its layout without checking each widget. find
 * accepts a null root, and the setters skip a name that is missing, so lookups can be chained.
 */
#include "results/ResultWidgets.h"

#include <algorithm>
#include <cstdio>

#include "app/SysTime.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "gametable/UserFaceInfo.h"
#include "net/protocol/messages/TableMessages.h"

namespace resultwidgets {

namespace {
constexpr float kHeadSide = 82.0f;
}

engine::Node* find(engine::Node* root, const std::string& name) {
    return root ? engine::ui::Helper::seekByName(root, name) : nullptr;
}

void setText(engine::Node* root, const std::string& name, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(find(root, name))) label->setString(text);
}

void setShown(engine::Node* root, const std::string& name, bool shown) {
    if (engine::Node* node = find(root, name)) node->setVisible(shown);
}

// The arguments arrive as long long, so patterns must use %lld. Text beyond 63 bytes is cut off.
std::string format(const char* pattern, long long a, long long b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

void showRoomInfo(engine::Node* root, const TAVU_GameTableUserInfo* info) {
    engine::Node* line = find(root, "NodeInfo");
    // Without a "NodeInfo" node the names are searched from the root.
    if (line == nullptr) line = root;
    setText(line, "TxtTime1", getCurSysTimeOfFormat(1));
    setShown(line, "TxtTime2", false);
    setText(line, "TxtRoomNum", format("房号:%lld", info ? info->dwTableID : 0));
    setText(line, "TxtPlayCount", format("%lld/%lld", info ? info->wPlayedCount : 0, info ? info->TableRule.wPlayCount : 0));
}

void showCachedHead(engine::Node* holder, uint32_t userId) {
    engine::Sprite* head = holder ? UserFaceInfo::cachedHeadSprite(userId) : nullptr;
    if (head == nullptr) return;
    const engine::Size size = head->getContentSize();
    // The longer side decides: a 164 by 100 picture is scaled by 0.5 to 82 by 50. The size test
    // also avoids dividing by 0.
    if (size.width > 0 && size.height > 0) head->setScale(kHeadSide / std::max(size.width, size.height));
    holder->addChild(head);
}

}  // namespace resultwidgets

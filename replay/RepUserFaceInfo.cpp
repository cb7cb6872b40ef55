/*
 * Builds a replay seat panel by copying the recorded player's id, chair and name into a temporary
 * GlobalUserData record, which lets the table's own panel code do the drawing. The panel is
 * returned autoreleased, or null when its setup fails.
 */
#include "replay/RepUserFaceInfo.h"

#include <cstdio>
#include <string>

#include "app/GlobalUserData.h"
#include "app/Random.h"
#include "replay/ReplayRecord.h"

namespace {

const UserFaceInfo::Style kReplayStyle{9, 23, {166, 185, 180, 255}, 23, {223, 205, 53, 255}, 20, {223, 205, 53, 255}};

}  // namespace

RepUserFaceInfo* RepUserFaceInfo::create(const RepUserInfo& user, int side) {
    auto record = engine::RefPtr<GlobalUserData>::adopt(GlobalUserData::createWithNoAutoRelease());
    record->dwUserID = user.userId;
    record->wChairID = user.chairId;
    record->wFaceID = static_cast<uint16_t>(GetRandom(kFaceDraws));
    // snprintf cuts a name that is too long for the buffer and still ends it with a zero.
    std::snprintf(record->szNickName, sizeof record->szNickName, "%s", user.userName);
    auto* panel = new RepUserFaceInfo();
    panel->chair_ = user.chairId;
    // The panel is not yet autoreleased here, so a failed setup has to delete it directly.
    if (!panel->initWithUser(record.get(), side, kReplayStyle)) {
        delete panel;
        return nullptr;
    }
    panel->setName("RepUserFaceInfo" + std::to_string(side));
    panel->refreshUserAllScore(user.winScore);
    panel->autorelease();
    return panel;
}

void RepUserFaceInfo::showRepPao(int first, int second, int gameType) { showPaoType(true, first, second, gameType, 0); }

bool RepUserFaceInfo::isReadyMarkShown() const {
    const engine::Node* mark = getChildByName("tingMark");
    return mark != nullptr && mark->isVisible();
}

#include "frontend/LoadingCountdown.h"

#include <cstring>

#include "app/DataTable.h"
#include "app/TableRows.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace frontend {

namespace {

constexpr const char* kTickKey = "loadingCountdown";
constexpr uint32_t kTimeoutTextEntry = 8;
constexpr const char* kTimeoutFallback = "NetWork Error";
constexpr const char* kAnimationFile = "WeChat_Lroding/QE_Lording.ExportJson";
constexpr const char* kArmatureName = "QE_Lording";  // the file's name without folder and extension
constexpr const char* kMovement = "Animation1";
constexpr const char* kAnimationNodeName = "LoadingAnimation";

}  // namespace

void LoadingCountdown::start(engine::Node* owner, std::function<void()> onTimeout) {
    stop();
    owner_ = owner;
    remaining_ = kSeconds;
    onTimeout_ = std::move(onTimeout);
    owner_->schedule(
        [this](float) {
            if (--remaining_ > 0) {
                return;
            }
            stop();
            if (onTimeout_) {
                auto timeout = onTimeout_;  // the handler may end the owner
                timeout();
            }
        },
        1.0f, kTickKey);
}

void LoadingCountdown::stop() {
    if (owner_ != nullptr) {
        owner_->unschedule(kTickKey);
        owner_ = nullptr;
    }
}

std::string loadingTimeoutText() {
    const ErrorCode* row = DataTable<ErrorCode>::GetInstance()->FindEntry(kTimeoutTextEntry);
    if (row == nullptr || row->szMessage[0] == '\0') {
        return kTimeoutFallback;
    }
    return std::string(row->szMessage, strnlen(row->szMessage, sizeof row->szMessage));
}

engine::Node* createLoadingAnimation() {
    engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(kAnimationFile);
    auto* animation = engine::armature::Armature::create(kArmatureName);
    animation->setName(kAnimationNodeName);
    animation->getAnimation()->setSpeedScale(1.0f);
    animation->getAnimation()->play(kMovement, -1, 1);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    animation->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    return animation;
}

}  // namespace frontend

/*
 * Builds a modal notice from a centred panel picture and one button near its lower edge. Pressing
 * the button removes the layer from its parent, and nothing here records that it was accepted.
 */
#include "frontend/DisclaimerLayer.h"

#include "app/ButtonFeedback.h"
#include "app/TouchSwallow.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "frontend/PromptBox.h"

namespace {

constexpr const char* kPanelPicture = "QELA_Common/qela_Tips_bg_mianzeshenming.png";
constexpr const char* kAgreePicture = "QELA_Common/qela_com_btn_I_agree.png";

}  // namespace

DisclaimerLayer* DisclaimerLayer::create() {
    return engine::autoreleasedIfInitialised(new DisclaimerLayer());
}

bool DisclaimerLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    setName(kName);
    screens::swallowAllTouches(this);
    // The sheet is registered before the panel is created by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(frontend::kPromptSheet);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);

    auto* panel = engine::Sprite::createWithSpriteFrameName(kPanelPicture);
    panel->setPosition(centre);
    addChild(panel, -1);

    auto* agree = screens::createFrameButton(kAgreePicture, frontend::kConfirmButtonName);
    // Measured up from the panel's bottom edge: with a visible height of 720 and a panel 400 high,
    // y is 360 - 200 + 70 = 230.
    agree->setPosition(
        engine::Vec2(centre.x, centre.y - panel->getContentSize().height / 2 + kButtonAboveBottom));
    addChild(agree, 2);
    screens::wireButton(agree, [this] { removeFromParent(); });
    return true;
}

void DisclaimerLayer::onEnter() {
    Layer::onEnter();
    // Played on entering rather than in init, so creating the layer stays silent.
    screens::playCommonSound(kEnterSound);
}

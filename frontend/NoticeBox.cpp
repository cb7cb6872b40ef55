#include "frontend/NoticeBox.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "frontend/ButtonFeedback.h"
#include "frontend/ModalDialog.h"
#include "engine/render/Scale9Sprite.h"
#include "frontend/PanelPicture.h"
#include "frontend/PromptBox.h"
#include "frontend/ScreenBackground.h"
#include "frontend/TouchSwallow.h"

namespace frontend {

namespace {

constexpr const char* kPanelPicture = "QELA_Common/qela_Tips_bg3.png";
constexpr const char* kTitlePicture = "QELA_Common/qela_tips_title_notice.png";
constexpr const char* kButtonPicture = "QELA_Common/qela_com_btn_sure.png";

}  // namespace

bool NoticeBox::initBox() {
    if (!Layer::init()) {
        return false;
    }
    swallowAllTouches(this);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kPromptSheet);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    addFullScreenPicture(this, kDimmingPicture, -2);

    const engine::Size box(kPanelWidth, kPanelHeight);
    panel_ = createPanelPicture(kPanelPicture, box);
    panel_->setPosition(centre);
    addChild(panel_, -1);
    auto* title = engine::Sprite::createWithSpriteFrameName(kTitlePicture);
    title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    title->setPosition(engine::Vec2(box.width / 2, box.height - kTitleBelowTop));
    panel_->addChild(title);

    auto* close = createFrameButton(kButtonPicture, kCloseButtonName);
    close->setPosition(engine::Vec2(centre.x, centre.y - box.height / 2 + kButtonAboveBottom));
    addChild(close, 2);
    wireButton(close, [this] { removeFromParent(); });
    return true;
}

void NoticeBox::onEnter() {
    Layer::onEnter();
    playCommonSound(kEnterSound);
}

}  // namespace frontend

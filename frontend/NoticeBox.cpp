/*
 * Builds the shared frame of an announcement: dimming picture, panel, title and close button. A
 * subclass must have run initBox successfully before it adds content to getPanel, which is null
 * until then.
 */
#include "frontend/NoticeBox.h"

#include "app/ButtonFeedback.h"
#include "app/ModalDialog.h"
#include "app/ScreenBackground.h"
#include "app/TouchSwallow.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "frontend/PanelPicture.h"
#include "frontend/PromptBox.h"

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
    screens::swallowAllTouches(this);
    // The panel, title and button pictures are looked up by frame name, so the sheet is loaded
    // first.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kPromptSheet);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    screens::addFullScreenPicture(this, screens::kDimmingPicture, -2);

    const engine::Size box(kPanelWidth, kPanelHeight);
    panel_ = createPanelPicture(kPanelPicture, box);
    panel_->setPosition(centre);
    addChild(panel_, -1);
    auto* title = engine::Sprite::createWithSpriteFrameName(kTitlePicture);
    title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // In panel coordinates, measured from the lower left corner: 760 / 2 = 380 across and 500 - 15
    // = 485 up, where the title's top edge sits.
    title->setPosition(engine::Vec2(box.width / 2, box.height - kTitleBelowTop));
    panel_->addChild(title);

    auto* close = screens::createFrameButton(kButtonPicture, kCloseButtonName);
    // The button is a child of the layer, not of the panel, so it is placed from the centre: 250 -
    // 65 = 185 below it.
    close->setPosition(engine::Vec2(centre.x, centre.y - box.height / 2 + kButtonAboveBottom));
    addChild(close, 2);
    screens::wireButton(close, [this] { removeFromParent(); });
    return true;
}

void NoticeBox::onEnter() {
    Layer::onEnter();
    screens::playCommonSound(kEnterSound);
}

}  // namespace frontend

/*
 * Assembles the common body of the prompts around an empty panel node placed at the visible
 * centre, so that children are positioned by their offset from that centre. initWithMessage has to
 * succeed before addButton or getMessage is called, since they use the panel and the label it
 * makes.
 */
#include "frontend/PromptBox.h"

#include "app/ButtonFeedback.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "frontend/PanelPicture.h"

namespace frontend {

namespace {

constexpr const char* kPanelPicture = "QELA_Common/qela_Tips_bg3.png";
constexpr const char* kTitlePicture = "QELA_Common/qela_tips_title_sys.png";
constexpr const char* kTextFont = "Arial";
constexpr float kTextSize = 30;
const engine::Color4B kTextColour(74, 65, 68, 255);
constexpr float kTitleBelowTop = 15;
constexpr float kTextNarrower = 100;
constexpr float kTextLower = 160;
const engine::Size kPanelSize(760, 500);

}  // namespace

bool PromptBox::initWithMessage(const std::string& message) {
    if (!ModalDialog::init()) {
        return false;
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kPromptSheet);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();

    // The node is given no size of its own, so (0, 0) in it is the middle of the panel picture.
    auto* panel = engine::Node::create();
    panel->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    addChild(panel, 0);
    // Hands the node to ModalDialog; addButton gets it back through getPanel.
    setPanel(panel);

    const engine::Size box = kPanelSize;
    panel->addChild(createPanelPicture(kPanelPicture, box), -1);

    auto* title = engine::Sprite::createWithSpriteFrameName(kTitlePicture);
    title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // The title's top edge sits 500 / 2 - 15 = 235 above the centre.
    title->setPosition(engine::Vec2(0, box.height / 2 - kTitleBelowTop));
    panel->addChild(title, 1);

    text_ = engine::Label::createWithSystemFont(message, kTextFont, kTextSize);
    text_->setName(kPromptTextName);
    text_->setTextColor(kTextColour);
    // The text area is 760 - 100 = 660 wide and 500 - 160 = 340 high; max keeps a smaller panel
    // size from giving a negative one.
    text_->setDimensions(std::max(0.0f, box.width - kTextNarrower), std::max(0.0f, box.height - kTextLower));
    text_->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    panel->addChild(text_, 1);
    return true;
}

const std::string& PromptBox::getMessage() const { return text_->getString(); }

engine::ui::Button* PromptBox::addButton(const std::string& picture, const std::string& name, float offsetX,
                                         std::function<void()> action, int sound) {
    auto* button = screens::createFrameButton(picture, name);
    // The panel sits at the visible centre, so its coordinates are offsets from it.
    button->setPosition(engine::Vec2(offsetX, -kButtonRowBelowCentre));
    getPanel()->addChild(button, 2);
    // action is moved from here, so it must not be used after this line.
    screens::wireButton(button, std::move(action), sound);
    return button;
}

}  // namespace frontend

/*
 * Builds a touch-blocking panel with a title, a confirm button and a scrolling list of table
 * texts. init lays out the fixed parts, and onEnter leaves the list to a scheduled call of
 * buildText. There rowHeightOf measures a text line by line and rowHeightFor turns each width into
 * a height, which becomes the size of both the label and its row. Confirming hides the layer
 * without removing it, so the list survives, and textBuilt_ prevents a second one when the layer
 * enters again.
 */
#include "frontend/UserAgreementLayer.h"

#include <cmath>
#include <cstring>

#include "app/ButtonFeedback.h"
#include "app/DataTable.h"
#include "app/TableRows.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/NoticeBox.h"
#include "frontend/PanelPicture.h"
#include "frontend/PromptBox.h"

namespace {

constexpr const char* kPanelPicture = "QELA_Common/qela_Tips_bg4.png";
constexpr const char* kTitlePicture = "QELA_Common/qela_tips_title_userAgree.png";
constexpr const char* kConfirmPicture = "QELA_Common/qela_com_btn_queren.png";
constexpr float kTitleBelowTop = 15;
const engine::Size kPanelSize(900, 600);
constexpr float kButtonAboveBottom = 65;
// Taken from the 900 by 600 panel, these two leave a list of 760 by 399, whose centre lies 25
// above the middle of the screen.
constexpr float kListNarrower = 140;
constexpr float kListLower = 201;
constexpr float kListAboveCentre = 25;
// Rows are counted against a width slightly below the list's, so a text that nearly fills the line
// is already given a second row: in a 760 list 757 is usable, and a width of 758 yields two rows.
constexpr float kRowSlack = 3;
const engine::Color4B kTextColour(74, 65, 68, 255);
constexpr const char* kFont = "Helvetica";
constexpr float kFontSize = 22;

// A row's height for its text: a paragraph that does not fit the width takes as many row heights
// as it needs; a text of several lines adds those of each line.
float rowHeightOf(const std::string& text, float listWidth) {
    float height = 0;
    size_t start = 0;
    // The comparison includes text.size(), so an empty text, or the empty piece after a trailing
    // newline, still goes through the loop once and takes a row of its own.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        auto* line = engine::Label::createWithSystemFont(text.substr(start, end - start), kFont, kFontSize);
        height += UserAgreementLayer::rowHeightFor(line->getContentSize().width, listWidth);
        start = end + 1;
    }
    return height;
}

// True while the node and every ancestor are shown.
bool shownAll(const engine::Node* node) {
    // A node's own flag says nothing about a hidden parent, so the whole chain up to the root is
    // checked.
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

UserAgreementLayer* UserAgreementLayer::create() {
    return engine::autoreleasedIfInitialised(new UserAgreementLayer());
}

float UserAgreementLayer::rowHeightFor(float textWidth, float listWidth) {
    const float usable = listWidth - kRowSlack;
    // A list no wider than the slack would make the division below meaningless, so it gets a
    // single row height.
    if (usable <= 0 || textWidth < usable) {
        return kRowHeight;
    }
    // Rounds up to whole rows: a width of 1600 in a 760 list is 1600 / 757 = 2.11, so three rows
    // or 120. A width exactly equal to the usable one still gives a single row.
    return kRowHeight * std::ceil(textWidth / usable);
}

bool UserAgreementLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    setName(kName);
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // The listener stays registered while the layer is hidden, so it claims a touch only when the
    // layer can be seen; otherwise a hidden agreement would block the screen beneath it.
    swallow->onTouchBegan = [this](engine::Touch*, engine::Event*) { return shownAll(this); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);

    // Sprites created by frame name are looked up in this cache, so the sheet is loaded before the
    // title is made.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(frontend::kPromptSheet);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(visible.width / 2, visible.height / 2);
    panelSize_ = kPanelSize;
    auto* panel = frontend::createPanelPicture(kPanelPicture, panelSize_);
    panel->setPosition(centre);
    addChild(panel, -1);
    auto* title = engine::Sprite::createWithSpriteFrameName(kTitlePicture);
    title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    title->setPosition(engine::Vec2(panelSize_.width / 2, panelSize_.height - kTitleBelowTop));
    panel->addChild(title);

    auto* confirm = screens::createFrameButton(kConfirmPicture, frontend::kConfirmButtonName);
    // The button is a child of the layer, not of the panel, so its place is worked out from the
    // screen centre: 300 down to the panel's bottom edge and 65 up again, 235 below the centre.
    confirm->setPosition(engine::Vec2(centre.x, centre.y - panelSize_.height / 2 + kButtonAboveBottom));
    addChild(confirm, 2);
    screens::wireButton(confirm, [this] { setVisible(false); });
    return true;
}

void UserAgreementLayer::onEnter() {
    Layer::onEnter();
    scheduleOnce([this](float) { buildText(); }, 0, "buildAgreement");
}

void UserAgreementLayer::buildText() {
    if (textBuilt_) {
        return;
    }
    auto* overlay = LoadingAnimationLayer::create(LOADING_CLOSE_AT_ONCE, true);
    addChild(overlay, LoadingAnimationLayer::kZOrder);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size listSize(std::max(0.0f, panelSize_.width - kListNarrower),
                                std::max(0.0f, panelSize_.height - kListLower));
    auto* list = engine::ui::ListView::create();
    list->setName(kListName);
    list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    list->setBounceEnabled(true);
    list->setScrollBarEnabled(true);
    list->setContentSize(listSize);
    list->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    list->setPosition(engine::Vec2(visible.width / 2, visible.height / 2 + kListAboveCentre));
    addChild(list, 3);

    for (const auto& entry : DataTable<YongHuXieYiText>::GetInstance()->GetRecords()) {
        const YongHuXieYiText& row = *entry.second;
        // The length is bounded by the field's size, so a text that fills it without a terminating
        // zero is not read past its end.
        const std::string text(row.szText, strnlen(row.szText, sizeof row.szText));
        auto* label = engine::Label::createWithSystemFont(text, kFont, kFontSize);
        label->setTextColor(kTextColour);
        label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
        const engine::Size rowSize(listSize.width, rowHeightOf(text, listSize.width));
        // The fixed width makes the label wrap long lines; the height has to come from the same
        // text and list width, or wrapped lines would not fit their row.
        label->setDimensions(rowSize.width, rowSize.height);
        auto* container = engine::ui::Layout::create();
        container->setContentSize(rowSize);
        label->setPosition(engine::Vec2(rowSize.width / 2, rowSize.height / 2));
        container->addChild(label);
        list->pushBackCustomItem(container);
    }
    // Set even when the table has no rows, in which case the empty list stays and is not built
    // again.
    textBuilt_ = true;
    overlay->removeFromParent();
}

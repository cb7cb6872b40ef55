/*
 * Builds two modal sheets from plain layouts on the running scene. Both show functions start with
 * openSheet, which clears an earlier sheet of the same name and hands back an empty panel, then
 * fill that panel with texts and buttons. Nothing is remembered between calls: a sheet is found
 * again by its node name. A press goes through the wrapper made by decidesOnce, which hides the
 * sheet and queues its removal together with the caller's action.
 */
#include "platform/SandboxPaymentSheet.h"

#include <memory>

#include "engine/core/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace platform {
namespace {

constexpr int kSheetZOrder = 99999;  // above every screen, below the host's notes
constexpr float kPanelWidth = 520.0f;
constexpr float kPanelHeight = 340.0f;
constexpr float kButtonWidth = 200.0f;
constexpr float kButtonHeight = 64.0f;
constexpr const char* kFont = "Arial";

const engine::Color3B kShade{0, 0, 0};
const engine::Color3B kPanel{247, 247, 247};
const engine::Color3B kBand{7, 193, 96};  // WeChat Pay green
const engine::Color3B kCancelButton{214, 214, 214};
const engine::Color4B kDarkText{25, 25, 25, 255};
const engine::Color4B kGreyText{120, 120, 120, 255};
const engine::Color4B kWhiteText{255, 255, 255, 255};

// The opacity goes to the background colour alone, so the shade can be see-through (150 of 255)
// while the panel added to it keeps its own full 255.
engine::ui::Layout* solidPanel(const engine::Color3B& colour, float width, float height, uint8_t opacity = 255) {
    engine::ui::Layout* panel = engine::ui::Layout::create();
    panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(colour);
    panel->setBackGroundColorOpacity(opacity);
    panel->setContentSize(engine::Size(width, height));
    return panel;
}

// The label is already a child of `parent` when it is returned; callers use the pointer only to
// name it or set its text area.
engine::ui::Text* text(engine::Node* parent, const std::string& content, float size, const engine::Color4B& colour,
                       float x, float y) {
    engine::ui::Text* label = engine::ui::Text::create(content, kFont, size);
    label->setTextColor(colour);
    label->setPosition(engine::Vec2(x, y));
    parent->addChild(label);
    return label;
}

// The row is fixed at y 62, so callers choose only x. With the anchor in the middle and a height
// of 64, a button covers 30 to 94 of the panel's height. The name is what lets other code find the
// button in the scene.
engine::ui::Layout* button(engine::Node* parent, const char* name, const std::string& caption,
                           const engine::Color3B& colour, const engine::Color4B& captionColour, float x,
                           std::function<void()> action) {
    engine::ui::Layout* button = solidPanel(colour, kButtonWidth, kButtonHeight);
    button->setName(name);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(engine::Vec2(x, 62));
    button->setTouchEnabled(true);
    // The action is called without a test, and an empty std::function would throw. The wrapper
    // from decidesOnce is never empty, even around a null action, so pass buttons that wrapper.
    button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
    text(button, caption, 28, captionColour, kButtonWidth / 2, kButtonHeight / 2);
    parent->addChild(button);
    return button;
}

// Looks in the scene that is running now. A sheet that left with an earlier scene, or is already
// removed, is simply not found and nothing happens.
void removeSheet(const char* name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    if (engine::Node* sheet = scene->getChildByName(name)) sheet->removeFromParent();
}

// Whichever button goes first decides: the sheet hides at once (another button can no longer
// be reached) and goes, with the action, on the next frame, outside the touch that is still
// being delivered to it.
std::function<void()> decidesOnce(engine::Node* sheet, const char* sheetName, std::function<void()> action) {
    // The flag is shared because std::function may be copied and each copy has to see the same
    // decision. It belongs to one wrapper: two buttons of a sheet have separate flags, and hiding
    // the sheet is what keeps the second out of reach.
    auto decided = std::make_shared<bool>(false);
    return [decided, sheet, sheetName, action = std::move(action)] {
        if (*decided) return;
        *decided = true;
        // The raw pointer is used only here, during the click, while the sheet still holds the
        // pressed button. The queued step below gets the name instead, since the sheet may be gone
        // by then. The name is kept as a bare pointer, so it must outlive the queue, as the
        // header's constants do.
        sheet->setVisible(false);
        // The action is copied into the queued call, because removing the sheet can destroy the
        // button and the handler that held it.
        engine::performFunctionInMainThread([sheetName, action] {
            // Removal comes before the action, so an action that opens a sheet of the same name
            // does not have its new sheet taken away.
            removeSheet(sheetName);
            if (action) action();
        });
    };
}

// A shade that takes every touch, with the panel and its green band in the middle; the panel
// for the caller to fill. Nothing when there is no running scene.
engine::ui::Layout* openSheet(const char* name, engine::ui::Layout** panelOut) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    // `panelOut` is left untouched here, so callers must test the returned sheet before using the
    // panel.
    if (scene == nullptr) return nullptr;
    // Keeps at most one sheet per name, which the lookup by name relies on. Sheets of different
    // names may be shown together.
    removeSheet(name);
    const engine::Size design = director->getWinSize();
    engine::ui::Layout* sheet = solidPanel(kShade, design.width, design.height, 150);
    sheet->setName(name);
    sheet->setTouchEnabled(true);
    engine::ui::Layout* panel = solidPanel(kPanel, kPanelWidth, kPanelHeight);
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel->setPosition(engine::Vec2(design.width / 2, design.height / 2));
    sheet->addChild(panel);
    engine::ui::Layout* band = solidPanel(kBand, kPanelWidth, 64);
    // The band is 64 high, so its lower edge at 340 - 64 = 276 puts its top flush with the
    // panel's. Its caption sits at 32, half that height.
    band->setPosition(engine::Vec2(0, kPanelHeight - 64));
    panel->addChild(band);
    text(band, "微信支付 · 沙箱", 28, kWhiteText, kPanelWidth / 2, 32);
    scene->addChild(sheet, kSheetZOrder);
    *panelOut = panel;
    return sheet;
}

}  // namespace

// Neither callback is run by this. A press that is already queued still runs its action, even
// though it no longer finds a sheet to remove.
void removePaymentSheet() { removeSheet(kPaymentSheetName); }

void showPaymentSheet(const PaymentSheetTexts& texts, std::function<void()> onConfirm, std::function<void()> onCancel) {
    engine::ui::Layout* panel = nullptr;
    engine::ui::Layout* sheet = openSheet(kPaymentSheetName, &panel);
    // With no scene to show the sheet on, neither callback will ever be called.
    if (sheet == nullptr) return;
    text(panel, texts.item, 28, kDarkText, kPanelWidth / 2, 232)->setName("HostPayItem");
    text(panel, texts.price, 52, kDarkText, kPanelWidth / 2, 176)->setName("HostPayPrice");
    // The other texts have fixed positions, so leaving the payer out moves nothing.
    if (!texts.payer.empty()) text(panel, "付款人：" + texts.payer, 22, kGreyText, kPanelWidth / 2, 128);
    // The centres are 260 - 120 = 140 and 260 + 120 = 380. At 200 wide the buttons cover 40 to 240
    // and 280 to 480, with a gap of 40 between them.
    button(panel, kPaymentCancelName, "取消", kCancelButton, kDarkText, kPanelWidth / 2 - 120,
           decidesOnce(sheet, kPaymentSheetName, std::move(onCancel)));
    button(panel, kPaymentConfirmName, "确认支付", kBand, kWhiteText, kPanelWidth / 2 + 120,
           decidesOnce(sheet, kPaymentSheetName, std::move(onConfirm)));
}

void showPaymentFailure(const std::string& reason) {
    engine::ui::Layout* panel = nullptr;
    engine::ui::Layout* sheet = openSheet(kPaymentFailureName, &panel);
    if (sheet == nullptr) return;
    text(panel, "支付失败", 36, kDarkText, kPanelWidth / 2, 222);
    engine::ui::Text* why = text(panel, reason, 22, kGreyText, kPanelWidth / 2, 152);
    why->setName(kPaymentFailureReasonName);
    // A fixed area of 460 by 80 lets a long reason wrap inside the panel, with 30 left free on
    // either side.
    why->setTextAreaSize(engine::Size(kPanelWidth - 60, 80));
    why->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    why->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
    // There is nothing to run after the message, so a null action is passed and the press only
    // removes the sheet.
    button(panel, kPaymentFailureOkName, "确定", kBand, kWhiteText, kPanelWidth / 2,
           decidesOnce(sheet, kPaymentFailureName, nullptr));
}

}  // namespace platform

/*
 * Keypad for a replay code: the digit keys append to code_, showCode() mirrors it into the label,
 * and confirming sends the code and removes the dialog. The answer isn't handled here; it arrives
 * as a notification at the history screen that opened the keypad.
 */
#include "replay/TAVU_ViewPlayTipsLayer.h"

#include "app/AppData.h"
#include "app/ButtonFeedback.h"
#include "app/Prompts.h"
#include "app/SessionHooks.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

constexpr int kLastDigit = 9;
constexpr int kOverlayType = 1;

}  // namespace

TAVU_ViewPlayTipsLayer* TAVU_ViewPlayTipsLayer::create() {
    return engine::autoreleasedIfInitialised(new TAVU_ViewPlayTipsLayer());
}

bool TAVU_ViewPlayTipsLayer::init() {
    if (!ModalDialog::init()) return false;
    setName(kName);
    engine::Node* view = engine::CSLoader::createNode(kLayoutFile);
    addChild(view);
    setPanel(view);
    screens::wireButton(engine::ui::Helper::seekWidgetByName(view, "BtnClose"), [this] { onCloseButtonCallback(); },
                        screens::kSoundCloseButton);
    screens::wireButton(engine::ui::Helper::seekWidgetByName(view, "BtnNum_Del"), [this] { onDeleteButtonCallback(); });
    screens::wireButton(engine::ui::Helper::seekWidgetByName(view, "BtnNum_Sure"), [this] { onSureButtonCallback(); });
    for (int digit = 0; digit <= kLastDigit; ++digit) {
        engine::ui::Widget* key = engine::ui::Helper::seekWidgetByName(view, "BtnNum_" + std::to_string(digit));
        if (key == nullptr) continue;
        key->setTag(digit);
        screens::wireButton(key, [this, key] { onInputButtonCallback(key->getTag()); });
    }
    // Stays null if the node is missing or not a text; showCode() allows for that, and the keys
    // work without the label.
    codeText_ = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(view, "TxtNum"));
    showCode();
    enterAnimation();
    return true;
}

void TAVU_ViewPlayTipsLayer::showCode() {
    if (codeText_ != nullptr) codeText_->setString(code_);
}

void TAVU_ViewPlayTipsLayer::onInputButtonCallback(int tag) {
    if (tag < 0 || tag > kLastDigit || code_.size() >= kMaxDigits || isClosing()) return;
    // Tag 7 becomes the character '7'. The code is kept as text, so leading zeros survive, and
    // kMaxDigits limits its length, not its value.
    code_ += static_cast<char>('0' + tag);
    showCode();
}

void TAVU_ViewPlayTipsLayer::onDeleteButtonCallback() {
    // pop_back() on an empty string is undefined, hence the check.
    if (!code_.empty()) code_.pop_back();
    showCode();
}

void TAVU_ViewPlayTipsLayer::onSureButtonCallback() {
    if (isClosing()) return;
    if (code_.empty()) {
        showSystemPrompt(kEmptyCodePrompt);
        return;
    }
    AppData* session = AppData::GetInstance();
    // The overlay is reached through the session because it has to outlast this dialog, which
    // removes itself below, until the history screen gets the answer.
    if (LoadingOverlayHooks* overlay = session->getLoadingOverlayHooks()) overlay->showLoadingOverlay(kOverlayType);
    session->SendRequestGetRecordQERoomOutDateByShareCode(code_);
    screens::removeAfterTouch(this);
}

void TAVU_ViewPlayTipsLayer::onCloseButtonCallback() { exitAnimation(); }

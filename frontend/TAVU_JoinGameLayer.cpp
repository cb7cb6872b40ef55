/*
 * Turns key presses into a room number and enters that room. The six text fields are the only
 * store of the typed digits: input, delete and reset write to them, while typedCount and
 * typedNumber read them back. The press that fills the last field calls autoEnterGame, which
 * closes the dialog and hands the number to GameControl.
 */
#include "frontend/TAVU_JoinGameLayer.h"

#include <string>

#include "app/ButtonFeedback.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "frontend/LoadingAnimationLayer.h"
#include "gametable/GameControl.h"

namespace {

constexpr const char* kLayoutFile = "QELA_Node_JoinRoom.csb";
constexpr int kLastDigitTag = 9;

}  // namespace

TAVU_JoinGameLayer* TAVU_JoinGameLayer::create() {
    return engine::autoreleasedIfInitialised(new TAVU_JoinGameLayer());
}

bool TAVU_JoinGameLayer::init() {
    if (!ModalDialog::init()) {
        return false;
    }
    setName(kName);
    LoadView();
    enterAnimation();
    return true;
}

void TAVU_JoinGameLayer::LoadView() {
    view_ = engine::CSLoader::createNode(kLayoutFile);
    addChild(view_);
    setPanel(view_);
    screens::wireButton(engine::ui::Helper::seekWidgetByName(view_, "BtnClose"), [this] { onCloseButtonCallback(); },
                         screens::kSoundCloseButton);
    screens::wireButton(engine::ui::Helper::seekWidgetByName(view_, "BtnNum_Redo"), [this] { onResetButtonCallback(); });
    screens::wireButton(engine::ui::Helper::seekWidgetByName(view_, "BtnNum_Del"), [this] { onDeleteButtonCallback(); });
    for (int digit = 0; digit <= kLastDigitTag; ++digit) {
        engine::ui::Widget* key = engine::ui::Helper::seekWidgetByName(view_, "BtnNum_" + std::to_string(digit));
        if (key == nullptr) continue;
        // The tag carries the digit to onInputButtonCallback; a key absent from the layout is
        // skipped.
        key->setTag(digit);
        screens::wireButton(key, [this, key] { onInputButtonCallback(key->getTag()); });
    }
    for (int i = 0; i < kDigits; ++i) {
        slots_[i] = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(view_, "TxtNum_" + std::to_string(i)));
    }
    onResetButtonCallback();
}

int TAVU_JoinGameLayer::typedCount() const {
    // Counts from the left and stops at the first empty or missing field, so the digits must be
    // filled without gaps.
    int count = 0;
    while (count < kDigits && slot(count) != nullptr && !slot(count)->getString().empty()) ++count;
    return count;
}

uint32_t TAVU_JoinGameLayer::typedNumber() const {
    uint32_t number = 0;
    for (int i = 0; i < typedCount(); ++i) {
        // Leading zeros vanish: the keys 0, 1, 2, 3, 4, 5 give 12345. The largest value, 999999,
        // fits easily.
        number = number * 10 + static_cast<uint32_t>(slot(i)->getString()[0] - '0');
    }
    return number;
}

void TAVU_JoinGameLayer::onInputButtonCallback(int tag) {
    // Presses during the closing animation are dropped, so the digits cannot change after the room
    // was requested.
    if (tag < 0 || tag > kLastDigitTag || isClosing()) {
        return;
    }
    const int next = typedCount();
    if (next >= kDigits || slot(next) == nullptr) {
        return;
    }
    slot(next)->setString(std::to_string(tag));
    if (next + 1 == kDigits) {
        autoEnterGame();
    }
}

void TAVU_JoinGameLayer::onDeleteButtonCallback() {
    const int count = typedCount();
    if (count > 0) {
        slot(count - 1)->setString("");
    }
}

void TAVU_JoinGameLayer::onResetButtonCallback() {
    for (engine::ui::Text* text : slots_) {
        if (text != nullptr) text->setString("");
    }
}

void TAVU_JoinGameLayer::onCloseButtonCallback() { closeInputView(); }

void TAVU_JoinGameLayer::autoEnterGame() {
    const uint32_t roomID = typedNumber();
    closeInputView();
    GameControl* control = GameControl::GetInstance();
    control->SetGameEnterMode(QELA_ENTER_JOIN);
    control->setJoinGameTableId(roomID);
    // Without the share information no room is requested here; the number already stored in
    // GameControl is kept while the overlay is up.
    if (!control->getIsShareInfoGeted()) {
        LoadingAnimationLayer::CreateToScene(LOADING_REQUEST_CONFIG, true);
    } else {
        control->WeChatRequestRoom(roomID);
    }
}

void TAVU_JoinGameLayer::closeInputView() { exitAnimation(); }

#pragma once
// The join dialog: a six-digit keypad for a room number. The sixth digit enters the room at
// once; the slots are the six texts, which show the digits typed so far.
#include <cstdint>

#include "app/ModalDialog.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Text;
}

class TAVU_JoinGameLayer final : public screens::ModalDialog {
public:
    static constexpr const char* kName = "TAVU_JoinGameLayer";
    static constexpr int kDigits = 6;

    static TAVU_JoinGameLayer* create();

    void LoadView();
    // The digit of a key's tag (0-9); other tags are ignored.
    void onInputButtonCallback(int tag);
    void onDeleteButtonCallback();
    void onResetButtonCallback();
    void onCloseButtonCallback();
    void autoEnterGame();
    void closeInputView();

    // The number of digits typed, and their value.
    int typedCount() const;
    uint32_t typedNumber() const;

private:
    TAVU_JoinGameLayer() = default;
    bool init() override;
    engine::ui::Text* slot(int index) const { return slots_[index]; }

    engine::Node* view_ = nullptr;
    engine::ui::Text* slots_[kDigits] = {};
};

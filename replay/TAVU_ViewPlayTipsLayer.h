#pragma once
// The keypad for another player's replay code: up to 10 digits, shown in "TxtNum" as typed;
// "BtnNum_Del" takes the last one away, "BtnNum_Sure" asks the web service for the round (an empty
// code prompts "请输入他人分享的回放码！"), "BtnClose" closes. The history screen plays the answer.
// Built from "QELA_Node_InputHuiFang.csb", with the modal dialogs' dimming and animation.
#include <string>

#include "app/ModalDialog.h"

namespace engine::ui {
class Text;
}

class TAVU_ViewPlayTipsLayer final : public screens::ModalDialog {
public:
    static constexpr const char* kName = "TAVU_ViewPlayTipsLayer";
    static constexpr const char* kLayoutFile = "QELA_Node_InputHuiFang.csb";
    static constexpr size_t kMaxDigits = 10;
    static constexpr const char* kEmptyCodePrompt = "请输入他人分享的回放码！";

    static TAVU_ViewPlayTipsLayer* create();

    void onInputButtonCallback(int tag);
    void onDeleteButtonCallback();
    void onSureButtonCallback();
    void onCloseButtonCallback();
    const std::string& getTypedCode() const { return code_; }

private:
    TAVU_ViewPlayTipsLayer() = default;
    bool init() override;
    void showCode();

    std::string code_;
    engine::ui::Text* codeText_ = nullptr;
};

#pragma once
// The create-room dialog: the owner picks the rule variant (city type), 4 or 8 rounds, the
// winning mode and the variant's extra rules; the choice is remembered in the settings for the
// next time and handed to the session controller, which finds a game server for the room.
//
// The check boxes hold the choice; the dialog reads them when the room is created.
#include <cstdint>

#include "app/ModalDialog.h"

namespace engine {
class Node;
}
namespace engine::ui {
class CheckBox;
class Text;
}

class TAVU_CreateRoomLayer final : public screens::ModalDialog {
public:
    static constexpr const char* kName = "TAVU_CreateRoomLayer";
    static constexpr const char* kPlayCountKey = "WeChatTAVU_wPlayCountSel";
    static constexpr const char* kPlayModeKey = "WeChatTAVU_wPlayMode";
    static constexpr const char* kCityTypeKey = "WeChatTAVU_wCityType";
    static constexpr const char* kQelaroOptionsKey = "WeChatTAVU_wQEPlayMode";
    static constexpr const char* kVeshoOptionsKey = "WeChatTAVU_wVeshoPlayMode";
    static constexpr int kOptionCount = 5;

    static TAVU_CreateRoomLayer* create();

    void drawCreateRoomRule();
    void SetDefaultChose();
    void OnSelectPlayCount(uint16_t selection);
    void OnSelectPlayMode(uint16_t mode);
    void OnSelectGame(uint16_t cityType);
    void OnSelectQEPlayMode(uint16_t options);
    void OnSelectVeshoPlayMode(uint16_t options);
    void conformCallback();
    void closeCreateRoomView();

    // What the boxes show now.
    uint16_t getPlayCountSelection() const;
    uint16_t getPlayMode() const;
    uint16_t getCityType() const;
    // The five option flags of the panel in charge (the main variant has only the first).
    uint16_t getOptionWord() const;

private:
    TAVU_CreateRoomLayer() = default;
    bool init() override;
    void checkBoxEvent(engine::ui::CheckBox* box, bool selected);
    void selectRadio(engine::ui::CheckBox* chosen, engine::ui::CheckBox* partner);
    void colourText(engine::ui::Text* text, bool selected);
    void refreshTexts();
    // The option boxes of a panel: CkbHu2 only for the main variant, CkbHu2..CkbHu6 for the second.
    engine::ui::CheckBox* optionBox(int panel, int index) const;
    engine::ui::Text* optionText(int panel, int index) const;

    engine::Node* view_ = nullptr;
    engine::Node* panels_[2] = {nullptr, nullptr};
    engine::ui::CheckBox* rounds_[2] = {nullptr, nullptr};
    engine::ui::CheckBox* modes_[2] = {nullptr, nullptr};
    engine::ui::CheckBox* cities_[2] = {nullptr, nullptr};
};

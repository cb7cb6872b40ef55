/*
 * Lets the player choose the rules of a new room and hands them on to be created. On opening, the
 * check boxes are looked up, wired and set from the stored settings. The boxes themselves hold the
 * current choice, and the getters read it back from them. Tapping a radio box also decides which
 * variant's options are visible. Confirming stores the choice, closes the dialog and passes the
 * rule to GameControl, which requests the room if its share information is already there.
 */
#include "frontend/TAVU_CreateRoomLayer.h"

#include <string>

#include "app/ButtonFeedback.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "frontend/LoadingAnimationLayer.h"
#include "gametable/GameControl.h"

namespace {

constexpr const char* kLayoutFile = "QELA_Node_CreateRoom.csb";
const engine::Color4B kChosenColour(167, 17, 1, 255);
const engine::Color4B kOtherColour(9, 92, 90, 255);
constexpr uint16_t kPresetPlayCount = 0;
constexpr uint16_t kPresetPlayMode = 1;
constexpr int kQelaroPanel = 0;
constexpr int kVeshoPanel = 1;
// Stands for "never stored", so that a stored 0 can be told from a missing setting.
constexpr int kNoChoice = -1;
// All sixteen bits set, so a player with no stored choice starts with every option of this variant
// ticked.
constexpr int kAllVeshoOptions = 65535;

// Gives null when the name is missing or is not a check box; the helpers below accept null, so an
// incomplete layout loses a box but does not stop the dialog.
engine::ui::CheckBox* box(engine::Node* root, const std::string& name) {
    return dynamic_cast<engine::ui::CheckBox*>(engine::ui::Helper::seekByName(root, name));
}

engine::ui::Text* text(engine::Node* root, const std::string& name) {
    return dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(root, name));
}

bool selected(const engine::ui::CheckBox* b) { return b != nullptr && b->isSelected(); }

void setSelected(engine::ui::CheckBox* b, bool on) {
    if (b != nullptr) b->setSelected(on);
}

}  // namespace

TAVU_CreateRoomLayer* TAVU_CreateRoomLayer::create() {
    return engine::autoreleasedIfInitialised(new TAVU_CreateRoomLayer());
}

bool TAVU_CreateRoomLayer::init() {
    if (!ModalDialog::init()) {
        return false;
    }
    setName(kName);
    view_ = engine::CSLoader::createNode(kLayoutFile);
    addChild(view_);
    setPanel(view_);
    panels_[kQelaroPanel] = engine::ui::Helper::seekByName(view_, "gameTypeNode1");
    panels_[kVeshoPanel] = engine::ui::Helper::seekByName(view_, "gameTypeNode2");
    screens::wireButton(engine::ui::Helper::seekWidgetByName(view_, "BtnClose"), [this] { closeCreateRoomView(); },
                         screens::kSoundCloseButton);
    screens::wireButton(engine::ui::Helper::seekWidgetByName(view_, "BtnCreate"), [this] { conformCallback(); });
    // Needs panels_ filled in, because the boxes are searched for inside the panels.
    drawCreateRoomRule();
    enterAnimation();
    return true;
}

// Options start at "CkbHu2", since "CkbHu0" and "CkbHu1" are the play modes: index 3 gives
// "CkbHu5". The main panel has only index 0, and higher ones return null there.
engine::ui::CheckBox* TAVU_CreateRoomLayer::optionBox(int panel, int index) const {
    if (panels_[panel] == nullptr || (panel == kQelaroPanel && index > 0)) {
        return nullptr;
    }
    return box(panels_[panel], "CkbHu" + std::to_string(index + 2));
}

engine::ui::Text* TAVU_CreateRoomLayer::optionText(int panel, int index) const {
    if (panels_[panel] == nullptr || (panel == kQelaroPanel && index > 0)) {
        return nullptr;
    }
    return text(panels_[panel], "TxtHu" + std::to_string(index + 2));
}

void TAVU_CreateRoomLayer::drawCreateRoomRule() {
    // Without a main panel the search falls back to the whole view.
    engine::Node* main = panels_[kQelaroPanel] != nullptr ? panels_[kQelaroPanel] : view_;
    for (int i = 0; i < 2; ++i) {
        rounds_[i] = box(main, "CkbJu" + std::to_string(i));
        modes_[i] = box(main, "CkbHu" + std::to_string(i));
        // The city boxes are numbered from 1 in the layout, the others from 0.
        cities_[i] = box(view_, "gametypebox" + std::to_string(i + 1));
    }
    auto listen = [this](engine::ui::CheckBox* b) {
        if (b == nullptr) return;
        b->addEventListener([this, b](engine::Ref*, engine::ui::CheckBox::EventType type) {
            checkBoxEvent(b, type == engine::ui::CheckBox::EventType::SELECTED);
        });
    };
    for (int i = 0; i < 2; ++i) {
        listen(rounds_[i]);
        listen(modes_[i]);
        listen(cities_[i]);
    }
    for (int panel : {kQelaroPanel, kVeshoPanel}) {
        for (int i = 0; i < kOptionCount; ++i) listen(optionBox(panel, i));
    }
    // Comes last, because it sets the boxes that were looked up above.
    SetDefaultChose();
}

void TAVU_CreateRoomLayer::SetDefaultChose() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int storedCount = settings->getIntegerForKey(kPlayCountKey, kNoChoice);
    const int storedMode = settings->getIntegerForKey(kPlayModeKey, kNoChoice);
    OnSelectPlayCount(storedCount == kNoChoice ? kPresetPlayCount : static_cast<uint16_t>(storedCount));
    OnSelectGame(static_cast<uint16_t>(settings->getIntegerForKey(kCityTypeKey, QELA_GAME_KIND_QELARO)));
    OnSelectPlayMode(storedMode == kNoChoice ? kPresetPlayMode : static_cast<uint16_t>(storedMode));
    const auto qelaro = static_cast<uint16_t>(settings->getIntegerForKey(kQelaroOptionsKey, 0));
    const auto vesho = static_cast<uint16_t>(settings->getIntegerForKey(kVeshoOptionsKey, kAllVeshoOptions));
    // The word of the variant in charge last, so that its missing-suit flag wins.
    if (getCityType() == QELA_GAME_KIND_VESHO) {
        OnSelectQEPlayMode(qelaro);
        OnSelectVeshoPlayMode(vesho);
    } else {
        OnSelectVeshoPlayMode(vesho);
        OnSelectQEPlayMode(qelaro);
    }
}

void TAVU_CreateRoomLayer::OnSelectPlayCount(uint16_t selection) {
    // Any value other than 1 counts as 0, so an odd stored number still leaves exactly one choice
    // made.
    const int chosen = selection == 1 ? 1 : 0;
    selectRadio(rounds_[chosen], rounds_[1 - chosen]);
}

void TAVU_CreateRoomLayer::OnSelectPlayMode(uint16_t mode) {
    const int chosen = mode == 1 ? 1 : 0;
    selectRadio(modes_[chosen], modes_[1 - chosen]);
}

void TAVU_CreateRoomLayer::OnSelectGame(uint16_t cityType) {
    const int chosen = cityType == QELA_GAME_KIND_VESHO ? 1 : 0;
    selectRadio(cities_[chosen], cities_[1 - chosen]);
}

void TAVU_CreateRoomLayer::OnSelectQEPlayMode(uint16_t options) {
    // Only bit 0 has a box on this panel; the other bits of the word are ignored.
    setSelected(optionBox(kQelaroPanel, 0), (options & 1u) != 0);
    refreshTexts();
}

void TAVU_CreateRoomLayer::OnSelectVeshoPlayMode(uint16_t options) {
    for (int i = 0; i < kOptionCount; ++i) {
        // Bit i belongs to option i: a word of 5 ticks options 0 and 2 and clears the rest.
        // getOptionWord is the reverse.
        setSelected(optionBox(kVeshoPanel, i), (options & (1u << i)) != 0);
    }
    refreshTexts();
}

uint16_t TAVU_CreateRoomLayer::getPlayCountSelection() const { return selected(rounds_[1]) ? 1 : 0; }
uint16_t TAVU_CreateRoomLayer::getPlayMode() const { return selected(modes_[1]) ? 1 : 0; }

uint16_t TAVU_CreateRoomLayer::getCityType() const {
    return selected(cities_[1]) ? QELA_GAME_KIND_VESHO : QELA_GAME_KIND_QELARO;
}

uint16_t TAVU_CreateRoomLayer::getOptionWord() const {
    // Only the chosen variant's panel is read, so ticks left on the other one do not reach the
    // rule. For the main panel the word can only be 0 or 1.
    const int panel = getCityType() == QELA_GAME_KIND_VESHO ? kVeshoPanel : kQelaroPanel;
    uint16_t word = 0;
    for (int i = 0; i < kOptionCount; ++i) {
        if (selected(optionBox(panel, i))) word = static_cast<uint16_t>(word | (1u << i));
    }
    return word;
}

void TAVU_CreateRoomLayer::checkBoxEvent(engine::ui::CheckBox* b, bool on) {
    screens::playCommonSound(screens::kSoundCheckBox);
    // Finds the group the tapped box belongs to; a box in none of the three is an option box.
    for (auto* group : {rounds_, modes_, cities_}) {
        if (b == group[0] || b == group[1]) {
            // A radio group: the tapped box is chosen; the chosen one cannot be cleared.
            selectRadio(b, b == group[0] ? group[1] : group[0]);
            return;
        }
    }
    (void)on;  // an option box keeps the state the tap gave it
    refreshTexts();
}

void TAVU_CreateRoomLayer::selectRadio(engine::ui::CheckBox* chosen, engine::ui::CheckBox* partner) {
    setSelected(chosen, true);
    setSelected(partner, false);
    // Read after both boxes are set, so a change of city shows in the panels at once. For the
    // other two groups this merely repeats the present state.
    const bool vesho = selected(cities_[1]);
    if (panels_[kVeshoPanel] != nullptr) {
        panels_[kVeshoPanel]->setVisible(vesho);
    }
    // The second variant's panel brings its own missing-suit box; the main one's steps aside.
    if (auto* mainOption = optionBox(kQelaroPanel, 0)) mainOption->setVisible(!vesho);
    if (auto* mainText = optionText(kQelaroPanel, 0)) mainText->setVisible(!vesho);
    refreshTexts();
}

void TAVU_CreateRoomLayer::colourText(engine::ui::Text* t, bool on) {
    if (t != nullptr) t->setTextColor(on ? kChosenColour : kOtherColour);
}

// Recolours every label from the state of its box, so callers need not track which one changed.
void TAVU_CreateRoomLayer::refreshTexts() {
    engine::Node* main = panels_[kQelaroPanel] != nullptr ? panels_[kQelaroPanel] : view_;
    for (int i = 0; i < 2; ++i) {
        colourText(text(main, "TxtJu" + std::to_string(i)), selected(rounds_[i]));
        colourText(text(main, "TxtHu" + std::to_string(i)), selected(modes_[i]));
        colourText(text(view_, "TxtGameType" + std::to_string(i + 1)), selected(cities_[i]));
    }
    for (int panel : {kQelaroPanel, kVeshoPanel}) {
        for (int i = 0; i < kOptionCount; ++i) colourText(optionText(panel, i), selected(optionBox(panel, i)));
    }
}

void TAVU_CreateRoomLayer::conformCallback() {
    // A second tap while the dialog is closing must not store the choice and request a room again.
    if (isClosing()) {
        return;
    }
    const uint16_t playCount = getPlayCountSelection();
    const uint16_t playMode = getPlayMode();
    const uint16_t city = getCityType();
    const uint16_t options = getOptionWord();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kPlayCountKey, playCount);
    settings->setIntegerForKey(kPlayModeKey, playMode);
    settings->setIntegerForKey(kCityTypeKey, city);
    // Each variant has its own options key, so the word last stored for the other one is kept.
    settings->setIntegerForKey(city == QELA_GAME_KIND_VESHO ? kVeshoOptionsKey : kQelaroOptionsKey, options);

    closeCreateRoomView();
    GameControl* control = GameControl::GetInstance();
    // The enter mode and the rule are set before the room is requested further down, so they are
    // already in place by then.
    control->SetGameEnterMode(QELA_ENTER_CREATE);
    // Splits the word into single flags: options 5 gives 1, 0, 1, 0, 0.
    auto flag = [options](int i) { return static_cast<uint16_t>((options >> i) & 1u); };
    // The first choice of rounds is sent as 4 and the second as 8, while the settings keep the
    // plain 0 or 1.
    control->SetCreateTableRule(CMD_GF_CreateTable_QE{city, static_cast<uint16_t>(playCount == 1 ? 8 : 4), playMode,
                                                      flag(0), flag(1), flag(2), flag(3), flag(4)});
    // Without the share information this method only puts up the loading overlay and does not
    // request the room itself.
    if (!control->getIsShareInfoGeted()) {
        LoadingAnimationLayer::CreateToScene(LOADING_REQUEST_CONFIG, true);
    } else {
        control->WeChatRequestRoom(0);
    }
}

void TAVU_CreateRoomLayer::closeCreateRoomView() { exitAnimation(); }

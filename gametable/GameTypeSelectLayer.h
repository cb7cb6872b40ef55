#pragma once
// The pao choice dialog: two rows of options (by the room's play mode: the bet before and after,
// or the bet after and the kong bet), one ticked per row, confirmed with "BtnSure". The choice is
// remembered per play mode for the next chip stage.
#include <string>

#include "engine/scene/Layer.h"

namespace engine::ui {
class CheckBox;
class Text;
}  // namespace engine::ui

class GameTypeSelectLayer : public engine::Layer {
public:
    static constexpr int kZOrder = 100;
    static constexpr const char* kLayoutFile = "QELA_Node_Pao.csb";

    // The settings keys of the remembered choices for a play mode.
    static std::string firstChoiceKey(int gameType);
    static std::string secondChoiceKey(int gameType);

    // The last one made, null when it is gone.
    static GameTypeSelectLayer* GetInstance() { return instance_; }
    static GameTypeSelectLayer* create();
    bool init() override;
    ~GameTypeSelectLayer() override;

    void showXiaPaoViewState(bool show);
    void hideAllSelectNode() { showXiaPaoViewState(false); }
    bool isSelectionShown() const;

    void checkBoxEvent(engine::ui::CheckBox* box);
    void onButtonCallback();

private:
    GameTypeSelectLayer() = default;
    void updateSelectLayer();

    static GameTypeSelectLayer* instance_;
    engine::Node* root_ = nullptr;
    engine::ui::CheckBox* first_[3] = {};
    engine::ui::CheckBox* second_[3] = {};
    engine::ui::Text* firstText_[3] = {};
    engine::ui::Text* secondText_[3] = {};
};

#pragma once
// The rules, opened from the lobby: one tab per variant ("Btn_Game_Qelaro", "Btn_Game_Vesho"),
// each showing its list of rules ("ListView_1", "ListView_vesho"); the chosen tab is the
// disabled one. The texts are the layout's. Takes every touch while open; opens and closes with
// the layout's timeline. Main thread only.
#include "frontend/TimelineDialog.h"

class TAVU_RuleLayer final : public frontend::TimelineDialog {
public:
    static constexpr const char* kName = "TAVU_RuleLayer";
    static constexpr const char* kLayoutFile = "QELA_Layer_Rule.csb";
    static constexpr const char* kSceneNodeName = "QELARuleLayer";

    static TAVU_RuleLayer* create();
    bool init() override;

    // true: the main variant (Qelaro), false: the second (Vesho).
    void onChangeGameListView(bool mainVariant);

private:
    TAVU_RuleLayer() = default;
};

#pragma once
// The match history, opened from the lobby: the player's matches from the web service, one tab
// per rule variant ("Btn_hs_Qelaro" city type 0, "Btn_hs_Vesho" city type 1), each row with the
// room number, the time and the four players' totals (the local player first) and a button to
// the match's rounds; "btn_hs_lookotherback" opens the keypad for another player's replay code,
// whose answer this screen plays. Built from "QELA_Layer_HistoryScore.csb", it takes every touch.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "replay/HistoryRows.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class ListView;
class Widget;
}  // namespace ui
}  // namespace engine
class ResultDictionary;

class TAVU_HistoryScoreLayer : public engine::Layer {
public:
    static constexpr const char* kName = "TAVU_HistoryScoreLayer";
    static constexpr const char* kLayoutFile = "QELA_Layer_HistoryScore.csb";
    static constexpr const char* kRowFile = "QELA_Layer_HistoryScore_cell.csb";
    static constexpr const char* kMissingPrompt = "配置消息获取失败，请稍后再试";
    static constexpr const char* kReplayMissingPrompt = "获取回放信息失败！";
    static constexpr float kDimmingFadeIn = 0.2f;
    static constexpr float kCloseFade = 0.25f;
    static constexpr float kRowFade = 0.2f;
    static constexpr int kChildZOrder = 100;

    static TAVU_HistoryScoreLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setHistoryScoreData(engine::Ref* answer);
    void responseOthersReplay(engine::Ref* answer);
    void onClickGameBtnCallback(int cityType);
    void onClickDetailButtonCallback(int tag);
    void onClickLookOtherCallback();
    void closeHistory();

    int getSelectedCityType() const { return cityType_; }
    engine::ui::ListView* getListView() const { return list_; }

private:
    TAVU_HistoryScoreLayer() = default;
    void setHistoryScoreView();
    void refreshHistoryScoreView();
    void onChangeGameView();
    engine::ui::Widget* makeRow(const ResultDictionary& match, int index, int number);

    engine::RefPtr<ResultDictionary> answer_;
    int cityType_ = 0;
    engine::Sprite* dimming_ = nullptr;
    engine::Node* root_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Node* noHistory_ = nullptr;
    engine::ui::Button* qelaroTab_ = nullptr;
    engine::ui::Button* veshoTab_ = nullptr;
    engine::ui::ListView* list_ = nullptr;
    engine::Size content_;
    history::OwnOverlay overlay_;
    bool closing_ = false;
};

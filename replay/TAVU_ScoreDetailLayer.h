#pragma once
// The rounds of one match, opened from a history row: each round's date and time and the four
// players' scores (the local player first), with buttons to replay the round ("hs_cell_btn_look")
// and to share its replay code ("hs_cell_btn_share"); a dismissed round shows "本局解散" and no
// buttons. Built from "QELA_Layer_HistoryScore_Rule.csb"; it takes every touch.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "replay/HistoryRows.h"

namespace engine::ui {
class ListView;
class Widget;
}  // namespace engine::ui
class ResultDictionary;

class TAVU_ScoreDetailLayer : public engine::Layer {
public:
    static constexpr const char* kName = "TAVU_ScoreDetailLayer";
    static constexpr const char* kLayoutFile = "QELA_Layer_HistoryScore_Rule.csb";
    static constexpr const char* kRowFile = "QELA_Layer_HistoryScore_cell_Rule.csb";
    static constexpr const char* kMissingPrompt = "配置消息获取失败，请稍后再试";
    static constexpr const char* kReplayMissingPrompt = "消息获取失败，请稍后再试";
    static constexpr const char* kShareMissingPrompt = "获取分享配置信息失败，请稍后再试";
    static constexpr const char* kDismissedRound = "本局解散";

    static TAVU_ScoreDetailLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Remembers the match, shows the overlay and asks for its rounds.
    void sendRoomGameInfoRequest(const std::string& gameNum, const std::string& roomNum);
    void setRoomGameData(engine::Ref* answer);
    void setRoomGameShareData(engine::Ref* answer);
    void ResponsGetReplay(engine::Ref* answer);
    void onClickPlayButtonCallback(int playNum);
    void onClickShareButtonCallback(int playNum);

    engine::ui::ListView* getListView() const { return list_; }

private:
    TAVU_ScoreDetailLayer() = default;
    void showRoomGameInfoView();
    engine::ui::Widget* makeRow(const ResultDictionary& round, int number);

    std::string gameNum_;
    std::string roomNum_;
    engine::RefPtr<ResultDictionary> answer_;
    engine::Node* root_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::ui::ListView* list_ = nullptr;
    engine::Size content_;
    history::OwnOverlay overlay_;
};

#pragma once
// The dismiss-vote dialog over the table: each seat's head, name and vote, the seconds before the
// players who did not act count as agreeing, and the local player's agree and refuse buttons.
// After a refusal it closes itself three seconds later. The table keeps at most one.
#include <cstdint>

#include "engine/scene/Layer.h"

namespace engine {
class Node;
namespace ui {
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

class TAVU_GameDissmissInfo;

class GameDismissLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "QELA_Layer_GameDismiss.csb";
    static constexpr const char* kName = "GameDismissLayer";
    static constexpr int kCloseSeconds = 3;
    // Vote statuses of the game server.
    static constexpr uint8_t kAgreed = 1;
    static constexpr uint8_t kRefused = 2;
    static constexpr uint8_t kApplied = 3;
    static constexpr uint8_t kOffline = 4;

    static GameDismissLayer* create();
    bool init() override;

    // Redraws every seat from a vote state and restarts the matching countdown.
    void setUserDismissStatus(const TAVU_GameDissmissInfo* info);
    void setOperatorButtonStatus(bool show);
    void setDismissCountdown(float dt);
    void setCloseCountdown(float dt);
    void closeView();
    // A head picture arrived for the user: shown in the seat that is theirs.
    void resetUserHeadIcon(uint32_t userId);

    bool isRefused() const { return refused_; }
    int getVoteSeconds() const { return voteSeconds_; }

    static const char* statusPicture(uint8_t status);

private:
    GameDismissLayer() = default;
    void showSeat(int seat, const TAVU_GameDissmissInfo* info, bool localSeat);
    static void showHead(engine::Node* holder, uint32_t userId);
    void sendVote(bool agree);

    bool refused_ = false;
    engine::Node* panel_ = nullptr;
    engine::ui::Widget* agreeButton_ = nullptr;
    engine::ui::Widget* refuseButton_ = nullptr;
    engine::ui::Text* countdownLabel_ = nullptr;
    engine::ui::Text* autoCloseLabel_ = nullptr;
    int voteSeconds_ = 0;
    int closeSeconds_ = 0;
};

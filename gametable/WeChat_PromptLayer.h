#pragma once
// The countdown over the table while a player is away: "同桌有牌友暂时离开游戏" and "MM:SS后游戏解散",
// counting down once a second to "00:00". The end of the count is kept in wall-clock seconds by
// the session controller (`CountdownEndTime`), so time the application spent in the background
// or a rebuilt table scene does not stretch it. A new count given to a prompt that is shown
// restarts it in place; the prompt stays until its parent removes it. It never takes touches.
// Main thread only.
#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
}

class WeChat_PromptLayer : public engine::Layer {
public:
    static constexpr const char* kName = "WeChat_PromptLayer";
    static constexpr const char* kCountdownName = "CountdownText";
    static constexpr int kZOrder = 99;

    // Shows the count on `parent`, or restarts the prompt already there. The text and the flag
    // do not change what is shown.
    static void createToLayer(int seconds, engine::Node* parent, const std::string& text = "", bool flag = true);
    static void removeFromLayer(engine::Node* parent);

    void reSetContDownTime(int seconds);
    static std::string getTimeToString(long seconds);
    static long getCurSystemTimeOfSeconds();

    // Tests: where wall-clock seconds come from (null: the system clock).
    static void setWallClockForTests(std::function<long()> clock);

private:
    static WeChat_PromptLayer* create(int seconds);
    bool initWithSeconds(int seconds);
    void tick(float);
    void showRemaining();

    int seconds_ = 0;
    long remaining_ = 0;
    engine::Label* countdown_ = nullptr;
};

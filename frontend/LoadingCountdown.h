#pragma once
// The 20-second time-out of the loading scene and the loading overlay: a count of whole seconds
// ticked on its owner node, ending on the twentieth tick.
#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace frontend {

class LoadingCountdown {
public:
    static constexpr int kSeconds = 20;

    // (Re)starts the count at 20 on `owner`'s scheduler; `onTimeout` runs once when it reaches 0.
    void start(engine::Node* owner, std::function<void()> onTimeout);
    void stop();
    int remaining() const { return remaining_; }

private:
    engine::Node* owner_ = nullptr;
    int remaining_ = kSeconds;
    std::function<void()> onTimeout_;
};

// The text shown when a wait times out: entry 8 of the error-code table, or "NetWork Error".
std::string loadingTimeoutText();

}  // namespace frontend

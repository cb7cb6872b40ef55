/*
 * Runs a restartable count of seconds as a repeating scheduler callback on the owner node, and
 * supplies the text for an expired wait.
 */
#include "frontend/LoadingCountdown.h"

#include <cstring>

#include "app/DataTable.h"
#include "app/TableRows.h"
#include "engine/scene/Node.h"

namespace frontend {

namespace {

constexpr const char* kTickKey = "loadingCountdown";
constexpr uint32_t kTimeoutTextEntry = 8;
constexpr const char* kTimeoutFallback = "NetWork Error";

}  // namespace

void LoadingCountdown::start(engine::Node* owner, std::function<void()> onTimeout) {
    stop();
    owner_ = owner;
    remaining_ = kSeconds;
    onTimeout_ = std::move(onTimeout);
    owner_->schedule(
        [this](float) {
            // remaining_ goes from 20 to 19 on the first tick and reaches 0 on the twentieth,
            // which ends the count.
            if (--remaining_ > 0) {
                return;
            }
            stop();
            if (onTimeout_) {
                auto timeout = onTimeout_;  // the handler may end the owner
                timeout();
            }
        },
        1.0f, kTickKey);
}

void LoadingCountdown::stop() {
    if (owner_ != nullptr) {
        owner_->unschedule(kTickKey);
        owner_ = nullptr;
    }
}

std::string loadingTimeoutText() {
    const ErrorCode* row = DataTable<ErrorCode>::GetInstance()->FindEntry(kTimeoutTextEntry);
    if (row == nullptr || row->szMessage[0] == '\0') {
        return kTimeoutFallback;
    }
    // strnlen keeps the read inside szMessage when the text fills the array and has no terminating
    // zero.
    return std::string(row->szMessage, strnlen(row->szMessage, sizeof row->szMessage));
}

}  // namespace frontend

#pragma once
// Runs actions together; it lasts as long as the longest of them.
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // Null entries are skipped, so the variadic form may end with nullptr in the usual style.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions... rest) {
        return create(std::vector<FiniteTimeAction*>{first, toAction(rest)...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
        return create(std::vector<FiniteTimeAction*>{first, second});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    static FiniteTimeAction* toAction(FiniteTimeAction* action) { return action; }
    static FiniteTimeAction* toAction(std::nullptr_t) { return nullptr; }

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> running_;
};

}  // namespace engine

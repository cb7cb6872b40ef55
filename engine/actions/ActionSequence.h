#pragma once
// Runs actions one after the other; each starts when the one before has finished, with the
// leftover time of that frame.
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped, so the variadic form may end with nullptr in the usual style.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
    static Sequence* create(FiniteTimeAction* first, Actions... rest) {
        return create(std::vector<FiniteTimeAction*>{first, toAction(rest)...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
        return create(std::vector<FiniteTimeAction*>{first, second});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    static FiniteTimeAction* toAction(FiniteTimeAction* action) { return action; }
    static FiniteTimeAction* toAction(std::nullptr_t) { return nullptr; }

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine

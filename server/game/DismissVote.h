#pragma once
// A vote to dismiss a running match. The applicant agrees by asking; one refusal ends the vote;
// when every chair agrees, or the countdown runs out (silent chairs count as agreeing), the match
// is dismissed.
#include <array>
#include <cstdint>
#include <optional>

#include "server/game/Events.h"

namespace server::game {

enum class VoteOutcome { Open, Refused, Passed };

class DismissVote {
public:
    DismissVote(uint16_t applicant, const std::array<bool, 4>& online, int64_t nowMs, int64_t durationMs);

    // False when the chair cannot vote (applicant, already voted).
    bool vote(uint16_t chair, bool agree);
    void setOnline(uint16_t chair, bool online);
    // Applies the countdown; silent chairs agree once it has run out.
    void poll(int64_t nowMs);

    VoteOutcome outcome() const { return outcome_; }
    int64_t deadlineMs() const { return deadline_; }
    bool waitsFor(uint16_t chair) const;
    // The vote state message; cbDismissing stays set after a refusal so that the clients show it.
    DismissInfo info(int64_t nowMs, const std::array<uint32_t, 4>& userIds,
                     const std::array<std::string, 4>& nicknames) const;

private:
    void settle();

    std::array<uint8_t, 4> status_{};
    int64_t deadline_;
    VoteOutcome outcome_ = VoteOutcome::Open;
};

}  // namespace server::game

/*
 * Runs the vote as a small state machine: the outcome starts Open and settles once, on a refusal
 * or when no chair is left to answer. Votes, connection changes and the countdown all edit status_
 * behind a check that the vote is still open, so nothing moves after it settles. Time comes in as
 * an argument, so the countdown takes effect only when poll is called.
 */
#include "server/game/DismissVote.h"

#include <algorithm>

namespace server::game {

DismissVote::DismissVote(uint16_t applicant, const std::array<bool, 4>& online, int64_t nowMs, int64_t durationMs)
    : deadline_(nowMs + durationMs) {
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        // The applicant is tested first, so one who is offline still counts as having applied.
        status_[chair] = chair == applicant ? kVoteApplied : online[chair] ? kVoteWaiting : kVoteOffline;
    }
}

bool DismissVote::waitsFor(uint16_t chair) const {
    return outcome_ == VoteOutcome::Open && (status_[chair] == kVoteWaiting || status_[chair] == kVoteOffline);
}

bool DismissVote::vote(uint16_t chair, bool agree) {
    if (!waitsFor(chair)) {
        return false;
    }
    status_[chair] = agree ? kVoteAgreed : kVoteRefused;
    settle();
    return true;
}

void DismissVote::setOnline(uint16_t chair, bool online) {
    if (!waitsFor(chair)) {
        return;
    }
    status_[chair] = online ? kVoteWaiting : kVoteOffline;
}

void DismissVote::poll(int64_t nowMs) {
    if (outcome_ != VoteOutcome::Open || nowMs < deadline_) {
        return;
    }
    // No refusal can be present here, since vote settles one at once, so filling in the silent
    // chairs makes settle pass the vote.
    for (uint8_t& status : status_) {
        if (status == kVoteWaiting || status == kVoteOffline) {
            status = kVoteAgreed;
        }
    }
    settle();
}

void DismissVote::settle() {
    if (std::find(status_.begin(), status_.end(), kVoteRefused) != status_.end()) {
        outcome_ = VoteOutcome::Refused;
    } else if (std::all_of(status_.begin(), status_.end(),
                           [](uint8_t s) { return s == kVoteAgreed || s == kVoteApplied; })) {
        outcome_ = VoteOutcome::Passed;
    }
}

DismissInfo DismissVote::info(int64_t nowMs, const std::array<uint32_t, 4>& userIds,
                              const std::array<std::string, 4>& nicknames) const {
    DismissInfo info;
    info.cbDismissing = outcome_ == VoteOutcome::Passed ? 0 : 1;
    int64_t leftMs = outcome_ == VoteOutcome::Open ? std::max<int64_t>(0, deadline_ - nowMs) : 0;
    // Rounds up, so a last partial second still shows as 1: 1500 ms left gives 2499 / 1000 = 2.
    info.dwLeftSeconds = static_cast<uint32_t>((leftMs + 999) / 1000);
    info.dwUserID = userIds;
    info.szNickName = nicknames;
    info.cbVoteStatus = status_;
    return info;
}

}  // namespace server::game

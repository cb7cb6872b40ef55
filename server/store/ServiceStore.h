#pragma once
// What the web service keeps besides matches: replay codes, invitation bindings, rewards and
// purchase orders. Kept small until that service needs more.
#include <optional>
#include <string>
#include <vector>

#include "server/store/StoreContext.h"
#include "server/store/StoreTypes.h"

namespace server::store {

struct Invitation {
    uint32_t inviteeUserId = 0;
    uint32_t inviterUserId = 0;
    int64_t boundAt = 0;
};

class ServiceStore {
public:
    explicit ServiceStore(StoreContext& context) : ctx_(context) {}

    // The round's share code (eight digits), made on first request and stable afterwards.
    std::optional<std::string> replayCodeFor(int64_t roundId);
    std::optional<int64_t> roundForReplayCode(const std::string& code);

    // An invitee is bound to one inviter, once; nobody invites themselves.
    bool bindInvitation(uint32_t inviteeUserId, uint32_t inviterUserId);
    std::optional<uint32_t> inviterOf(uint32_t inviteeUserId);
    // The friends who bound the inviter's code, in the order they bound.
    std::vector<Invitation> inviteesOf(uint32_t inviterUserId);
    // Binds as bindInvitation does and grants the invitee's reward in the same transaction, so
    // that a binding never exists without its reward; the reward's id, none when refused.
    std::optional<int64_t> bindInvitationWithReward(uint32_t inviteeUserId, uint32_t inviterUserId,
                                                    const std::string& rewardKind, int64_t roomCards);

    // Records the reward and credits its room cards in one step.
    std::optional<int64_t> grantReward(uint32_t userId, const std::string& kind, int64_t roomCards);
    std::vector<Reward> rewardsOf(uint32_t userId);

    bool createOrder(const PurchaseOrder& order);
    std::optional<PurchaseOrder> order(const std::string& orderId);
    // Pending -> paid, crediting the order's room cards; a second call changes nothing.
    bool completeOrder(const std::string& orderId);
    // Pending -> cancelled; a cancelled order can no longer be completed. False for an order
    // that is not pending.
    bool cancelOrder(const std::string& orderId);

private:
    StoreContext& ctx_;
};

}  // namespace server::store

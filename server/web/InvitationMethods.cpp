// The invitation programme. A player's invitation code is their public number (the game id the
// lobby shows as "ID:100001") in decimal. A new player binds an inviter's code once and gets cards
// at once; the inviter earns cards for each friend
// who bound and each friend who has played, up to a number of friends, plus a bonus when that
// many have played, and claims what is owed whenever they like. Every reward is a row of its own
// kind, so nothing is granted twice. Progress, binding and claiming act for one player and need
// that player's stored password ("pwd"); the share texts of a code are public.
#include <algorithm>
#include <set>

#include "server/web/Base64Text.h"
#include "server/web/DecimalText.h"
#include "server/web/InvitationCode.h"
#include "server/web/JsonAnswer.h"
#include "server/web/MethodHandlers.h"
#include "server/web/ServiceMethods.h"
#include "server/web/ShareAnswer.h"

namespace server::web {

namespace {

const char* const kInviteeKind = "invitee-bind";
const char* const kInviterPrefix = "inviter-";
const char* const kBonusKind = "inviter-bonus";
const char* const kNoSuchUser = "用户不存在";
const char* const kSignInRefused = "用户验证失败，请重新登录";

std::string bindKind(uint32_t friendId) { return "inviter-bind:" + std::to_string(friendId); }
std::string playedKind(uint32_t friendId) { return "inviter-played:" + std::to_string(friendId); }

bool hasPlayed(ServiceContext& context, uint32_t userId) {
    for (const store::MatchSummary& match : context.store.records().matchesOfUser(userId, 1000)) {
        if (match.playedCount > 0) {
            return true;
        }
    }
    return false;
}

struct Friend {
    store::Invitation invitation;
    std::string nickname;
    bool played = false;
};

struct PendingReward {
    std::string kind;
    int64_t roomCards = 0;
};

// What an inviter has earned, received and may claim now.
struct InviterLedger {
    std::vector<Friend> friends;
    std::vector<PendingReward> pending;
    int64_t received = 0;

    int64_t claimable() const {
        int64_t total = 0;
        for (const PendingReward& reward : pending) {
            total += reward.roomCards;
        }
        return total;
    }
};

InviterLedger ledgerOf(ServiceContext& context, uint32_t inviter) {
    const InvitationRewards& rules = context.settings.invitation;
    InviterLedger ledger;
    std::set<std::string> granted;
    for (const store::Reward& reward : context.store.service().rewardsOf(inviter)) {
        if (reward.kind.rfind(kInviterPrefix, 0) == 0) {
            granted.insert(reward.kind);
            ledger.received += reward.roomCards;
        }
    }
    auto owe = [&](const std::string& kind, int64_t cards) {
        if (cards > 0 && granted.count(kind) == 0) {
            ledger.pending.push_back({kind, cards});
        }
    };
    int64_t playedFriends = 0;
    for (const store::Invitation& invitation : context.store.service().inviteesOf(inviter)) {
        Friend entry{invitation, "", hasPlayed(context, invitation.inviteeUserId)};
        if (std::optional<store::Account> account = context.store.accounts().findById(invitation.inviteeUserId)) {
            entry.nickname = account->nickname;
        }
        if (static_cast<int64_t>(ledger.friends.size()) < rules.maxFriends) {
            owe(bindKind(invitation.inviteeUserId), rules.inviterBindCards);
            if (entry.played) {
                owe(playedKind(invitation.inviteeUserId), rules.inviterPlayedCards);
                ++playedFriends;
            }
        }
        ledger.friends.push_back(std::move(entry));
    }
    if (rules.maxFriends > 0 && playedFriends >= rules.maxFriends) {
        owe(kBonusKind, rules.inviterBonusCards);
    }
    return ledger;
}

std::string replaced(std::string text, const std::string& marker, const std::string& value) {
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
        text.replace(at, marker.size(), value);
    }
    return text;
}

std::optional<store::Account> accountOf(ServiceContext& context, const std::string& userIdText) {
    std::optional<uint32_t> userId = parseUserId(userIdText);
    return userId ? context.store.accounts().findById(*userId) : std::nullopt;
}

// The caller, when "userid" names an account and "pwd" is its current password.
std::optional<store::Account> signedInAccount(ServiceContext& context, const SoapRequest& request) {
    std::optional<uint32_t> userId = parseUserId(argument(request, "userid"));
    const std::string& password = argument(request, "pwd");
    if (!userId || password.empty() || !context.store.accounts().verifySecret(*userId, password)) {
        return std::nullopt;
    }
    return context.store.accounts().findById(*userId);
}

std::string rewardAnswer(const char* message, int64_t cards) {
    return JsonAnswer().beginObject().field("Retcode", 1).field("Messagee", message).field("cardnum", cards).endObject().text();
}

}  // namespace

std::string getBindShare(ServiceContext& context, const SoapRequest& request) {
    std::optional<store::Account> account = accountOf(context, argument(request, "userid"));
    if (!account) {
        return failureAnswer(kNoSuchUser);
    }
    const ShareTexts& texts = context.settings.inviteShare;
    std::string code = invitationCodeOf(*account);
    return shareAnswer(context, texts, replaced(texts.detail, "%CODE%", code),
                       context.addressOr(texts.url, "/share/invite") + "?code=" + code);
}

std::string getBindProgress(ServiceContext& context, const SoapRequest& request) {
    std::optional<store::Account> account = signedInAccount(context, request);
    if (!account) {
        return failureAnswer(kSignInRefused);
    }
    const InvitationRewards& rules = context.settings.invitation;
    InviterLedger ledger;
    std::optional<uint32_t> inviter;
    {
        std::lock_guard<std::mutex> lock(context.rewardMutex);
        ledger = ledgerOf(context, account->userId);
        inviter = context.store.service().inviterOf(account->userId);
    }
    // Bindings are kept by user id; the player sees the inviter's code (non-zero: bound, even when
    // the inviter's account has gone).
    std::optional<store::Account> inviterAccount = inviter ? context.store.accounts().findById(*inviter) : std::nullopt;
    JsonAnswer answer;
    answer.beginObject().field("Retcode", 1).field("Messagee", "").beginObject("userinfo").beginArray("friList");
    for (const Friend& entry : ledger.friends) {
        answer.beginObject()
            .flag("played", entry.played)
            .field("addtimeStr", context.times.date(entry.invitation.boundAt))
            .field("name", base64Encode(entry.nickname))
            .endObject();
    }
    answer.endArray()
        .beginObject("config")
        .field("reward1", rules.inviteeCards)
        .field("reward2", rules.inviterBindCards)
        .field("reward3", rules.inviterPlayedCards)
        .field("reward4", rules.inviterBonusCards)
        .field("max", rules.maxFriends)
        .endObject();
    answer.field("userid", int64_t{account->userId})
        .flag("played", hasPlayed(context, account->userId))
        .flag("showbind", rules.enabled && !inviter)
        .field("codeid", inviterAccount ? int64_t{inviterAccount->gameId} : (inviter ? int64_t{*inviter} : 0))
        .field("cardnum", ledger.received)
        .field("overnum", ledger.claimable())
        .field("gameidx16", invitationCodeOf(*account));
    return answer.endObject().endObject().text();
}

std::string getBindReward1(ServiceContext& context, const SoapRequest& request) {
    const InvitationRewards& rules = context.settings.invitation;
    if (!rules.enabled) {
        return failureAnswer("邀请活动暂未开放");
    }
    std::optional<store::Account> invitee = signedInAccount(context, request);
    if (!invitee) {
        return failureAnswer(kSignInRefused);
    }
    std::optional<store::Account> inviter = accountOfInvitationCode(context.store.accounts(), argument(request, "codeid"));
    if (!inviter || inviter->userId == invitee->userId) {
        return failureAnswer("邀请码无效，请确认后再输入");
    }
    std::lock_guard<std::mutex> lock(context.rewardMutex);
    if (context.store.service().inviterOf(invitee->userId)) {
        return failureAnswer("您已经绑定过邀请码");
    }
    if (context.store.service().inviterOf(inviter->userId) == invitee->userId) {
        return failureAnswer("不能绑定您邀请的好友");
    }
    if (!context.store.service().bindInvitationWithReward(invitee->userId, inviter->userId, kInviteeKind,
                                                          rules.inviteeCards)) {
        return failureAnswer("绑定失败，请稍后再试");
    }
    return rewardAnswer("绑定成功", rules.inviteeCards);
}

std::string getBindReward2(ServiceContext& context, const SoapRequest& request) {
    std::optional<store::Account> inviter = signedInAccount(context, request);
    if (!inviter) {
        return failureAnswer(kSignInRefused);
    }
    std::lock_guard<std::mutex> lock(context.rewardMutex);
    InviterLedger ledger = ledgerOf(context, inviter->userId);
    if (ledger.pending.empty()) {
        return failureAnswer("暂无可领取的房卡");
    }
    int64_t granted = 0;
    for (const PendingReward& reward : ledger.pending) {
        // Each reward commits on its own: one that fails stays owed and can be claimed again.
        if (context.store.service().grantReward(inviter->userId, reward.kind, reward.roomCards)) {
            granted += reward.roomCards;
        }
    }
    if (granted == 0) {
        return failureAnswer("领取失败，请稍后再试");
    }
    return rewardAnswer("领取成功", granted);
}

}  // namespace server::web

#pragma once
// Accounts: guests (by machine and account name), WeChat identities, secrets and room cards.
#include <optional>
#include <string>

#include "server/store/StoreContext.h"
#include "server/store/StoreTypes.h"

namespace server::store {

class AccountStore {
public:
    explicit AccountStore(StoreContext& context) : ctx_(context) {}

    // A new guest account with a generated name ("游客" and its public number) and secret.
    std::optional<IssuedAccount> registerGuest(const std::string& machineId);
    // The account that the WeChat code stands for, created on first use; a fresh secret is issued
    // every time, since the stored hash cannot give back the old one.
    std::optional<IssuedAccount> signInWeChat(const std::string& wechatCode, const std::string& nickname,
                                              uint8_t gender);

    // The robot player account of one robot seat number, created on first use ("机器人" and its
    // public number); robots never log on, so its secret is thrown away.
    std::optional<Account> robotAccount(int robotNumber);

    std::optional<Account> findById(uint32_t userId);
    // By the public number (kGameIdBase + user id); none for a number at or below the base.
    std::optional<Account> findByGameId(uint32_t gameId);
    std::optional<Account> findByAccountName(const std::string& accountName);
    std::optional<uint32_t> userForWeChatCode(const std::string& wechatCode);

    bool verifySecret(uint32_t userId, const std::string& secret);
    // Replaces the account's secret; the old one stops working.
    std::optional<std::string> issueSecret(uint32_t userId);

    // Adds delta (may be negative) to the balance; refused (none) when it would go below zero.
    std::optional<int64_t> adjustRoomCards(uint32_t userId, int64_t delta);

private:
    std::optional<IssuedAccount> createAccount(const std::string& namePrefix, const std::string& nickname,
                                               uint8_t gender, const std::string& machineId);

    StoreContext& ctx_;
};

}  // namespace server::store

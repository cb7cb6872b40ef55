#pragma once
// The accounts kept in the settings: the guest account the login server handed out and the
// WeChat account the web sign-in stored. Passwords live in the protected store, never in clear; a
// clear-text password an earlier installation left in the settings is read once and moved there.
#include <cstdint>
#include <string>

namespace protocol {

// Settings keys, as the rest of the client knows them.
constexpr const char* kGuestNameKey = "visrname";
constexpr const char* kGuestPasswordKey = "vispassword";
constexpr const char* kWeChatUserIdKey = "DOPR_WECHAT_LOGIN_USER_ID";
constexpr const char* kWeChatPasswordKey = "DOPR_WECHAT_LOGIN_PASSWORD";

struct GuestAccount {
    std::string name;  // UTF-8
    std::string password;
};

struct WeChatAccount {
    uint32_t userID = 0;
    std::string password;
    bool usable() const { return userID != 0 && !password.empty(); }
};

GuestAccount storedGuestAccount();
void storeGuestAccount(const GuestAccount& account);
WeChatAccount storedWeChatAccount();
void storeWeChatAccount(const WeChatAccount& account);

}  // namespace protocol

#pragma once
// The account the WeChat sign-in of the web service hands out, as the login flow reads it back:
// the user id in the settings, the password in the protected store.
#include <cstdint>
#include <string>

#include "net/protocol/StoredAccount.h"

// Stores the account; a clear-text password an earlier installation left in the settings is
// removed at the same time.
void storeWeChatLogin(uint32_t userId, const std::string& password);

// The stored account. A password found only in clear text in the settings (an earlier
// installation) is still accepted, and moved into the protected store.
protocol::WeChatAccount readStoredWeChatLogin();

/*
 * Loads and saves the guest and WeChat logon data. The name and user id go through UserDefault,
 * while both passwords pass through storedSecret and storeSecret, which prefer ProtectedStore.
 * Reading can therefore also write, because a password found only in the settings is moved on the
 * way.
 */
#include "net/protocol/StoredAccount.h"

#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"

namespace protocol {

namespace {

// A password from the protected store. One that an earlier installation left in clear text in the
// settings is still accepted, and moved into the protected store on the way.
std::string storedSecret(const char* key) {
    engine::ProtectedStore* secrets = engine::ProtectedStore::getInstance();
    std::string secret = secrets->getStringForKey(key);
    if (!secret.empty()) return secret;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    secret = settings->getStringForKey(key);
    // The settings copy is deleted only after the protected store reports success; otherwise it
    // stays, and the next read tries the move again.
    if (!secret.empty() && secrets->setString(key, secret)) {
        settings->deleteValueForKey(key);
    }
    return secret;
}

void storeSecret(const char* key, const std::string& secret) {
    engine::ProtectedStore::getInstance()->setString(key, secret);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (!settings->getStringForKey(key).empty()) settings->deleteValueForKey(key);
}

}  // namespace

GuestAccount storedGuestAccount() {
    GuestAccount account;
    account.name = engine::UserDefault::getInstance()->getStringForKey(kGuestNameKey);
    account.password = storedSecret(kGuestPasswordKey);
    return account;
}

void storeGuestAccount(const GuestAccount& account) {
    engine::UserDefault::getInstance()->setStringForKey(kGuestNameKey, account.name);
    storeSecret(kGuestPasswordKey, account.password);
}

WeChatAccount storedWeChatAccount() {
    WeChatAccount account;
    // The id is kept as a signed int and cast back: 3000000000 is stored as -1294967296 and
    // returns as 3000000000. A missing entry gives 0, which usable() rejects.
    account.userID = static_cast<uint32_t>(engine::UserDefault::getInstance()->getIntegerForKey(kWeChatUserIdKey, 0));
    account.password = storedSecret(kWeChatPasswordKey);
    return account;
}

void storeWeChatAccount(const WeChatAccount& account) {
    engine::UserDefault::getInstance()->setIntegerForKey(kWeChatUserIdKey, static_cast<int>(account.userID));
    storeSecret(kWeChatPasswordKey, account.password);
}

}  // namespace protocol

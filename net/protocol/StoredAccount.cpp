#include "net/protocol/StoredAccount.h"

#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"

namespace protocol {

GuestAccount storedGuestAccount() {
    GuestAccount account;
    account.name = engine::UserDefault::getInstance()->getStringForKey(kGuestNameKey);
    account.password = engine::ProtectedStore::getInstance()->getStringForKey(kGuestPasswordKey);
    return account;
}

void storeGuestAccount(const GuestAccount& account) {
    engine::UserDefault::getInstance()->setStringForKey(kGuestNameKey, account.name);
    engine::ProtectedStore::getInstance()->setString(kGuestPasswordKey, account.password);
}

WeChatAccount storedWeChatAccount() {
    WeChatAccount account;
    account.userID = static_cast<uint32_t>(engine::UserDefault::getInstance()->getIntegerForKey(kWeChatUserIdKey, 0));
    account.password = engine::ProtectedStore::getInstance()->getStringForKey(kWeChatPasswordKey);
    return account;
}

void storeWeChatAccount(const WeChatAccount& account) {
    engine::UserDefault::getInstance()->setIntegerForKey(kWeChatUserIdKey, static_cast<int>(account.userID));
    engine::ProtectedStore::getInstance()->setString(kWeChatPasswordKey, account.password);
}

}  // namespace protocol

/*
 * Keeps the WeChat account through the protocol helpers and, on reading, moves a password still
 * held in clear text in the settings into the protected store.
 */
#include "services/StoredWeChatLogin.h"

#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"

void storeWeChatLogin(uint32_t userId, const std::string& password) {
    protocol::storeWeChatAccount({userId, password});
    engine::UserDefault::getInstance()->deleteValueForKey(protocol::kWeChatPasswordKey);
}

protocol::WeChatAccount readStoredWeChatLogin() {
    protocol::WeChatAccount account = protocol::storedWeChatAccount();
    if (!account.password.empty()) return account;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const std::string clearText = settings->getStringForKey(protocol::kWeChatPasswordKey);
    if (clearText.empty()) return account;
    account.password = clearText;
    // The clear text is deleted only once the protected store reports success, so a failed write
    // leaves it for the next read.
    if (engine::ProtectedStore::getInstance()->setString(protocol::kWeChatPasswordKey, clearText)) {
        settings->deleteValueForKey(protocol::kWeChatPasswordKey);
    }
    return account;
}

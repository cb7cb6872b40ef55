// Random (main, sub, payload) into the login-server handler. A payload that breaks its size rule
// must change nothing; lists add at most one entry per whole record; texts are read inside their
// fields (the payload lives in a buffer of exactly its size, so the sanitizers see any overread).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/AppData.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "net/protocol/plaza/PlazaClientResponse.h"
#include "net/protocol/plaza/ServerListStore.h"
#include "net/protocol/records/SizeRules.h"

namespace {

const uint16_t kMains[] = {1, 2, 3, 4, 0, 9};
const uint16_t kSubs[] = {100, 101, 102, 103, 104, 106, 110, 111, 112, 115, 116, 117, 1, 5};

// A logon stores the account: in memory here, so that no input waits for a disk.
void useScratchSettings() {
    engine::setMinimumLogLevel(engine::LogLevel::Error);  // a logon writes warnings we do not need
    engine::UserDefault::getInstance()->setMemoryOnly();
    engine::ProtectedStore::getInstance()->setMemoryOnly();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (useScratchSettings(), true);
    (void)ready;
    if (size < 2) return 0;
    // What a frame would release: the objects a handler autoreleases go with the input.
    engine::AutoreleasePool frame;
    const uint16_t main = kMains[data[0] % (sizeof kMains / sizeof kMains[0])];
    const uint16_t sub = kSubs[data[1] % (sizeof kSubs / sizeof kSubs[0])];
    std::vector<uint8_t> payload(data + 2, data + size);

    ServerListStore& store = ServerListStore::instance();
    const size_t servers = store.getServers().size();
    const size_t kinds = store.getKinds().size();
    GlobalUserData* user = AppData::GetInstance()->getUserData();
    const uint32_t userID = user->dwUserID;

    bool accepted = PlazaClientResponse::GetInstance()->OnEventTCPSocketReadWithCommand(
        {main, sub}, payload.empty() ? nullptr : payload.data(), static_cast<uint16_t>(payload.size()));
    const auto* rule = protocol::findPlazaCommandRule(main, sub);
    if (rule != nullptr && !protocol::sizeRuleHolds(rule->rule, payload.data(), payload.size())) {
        if (accepted || store.getServers().size() != servers || store.getKinds().size() != kinds ||
            user->dwUserID != userID) {
            std::abort();
        }
    }
    if (store.getServers().size() > servers + payload.size() / 208) std::abort();
    if (user->szNickName[sizeof user->szNickName - 1] != '\0') std::abort();
    if (store.getServers().size() > 64) store.clear();  // keep the lists small between inputs
    return 0;
}

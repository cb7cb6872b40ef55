// Random (main, sub, payload) into the game-server dispatcher. Every object that reaches a
// receiver must come from a payload that met its size rule; texts must be read inside their
// fields (the payload lives in a buffer of exactly its size, so the sanitizers see any overread).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/protocol/records/Commands.h"
#include "net/protocol/records/SizeRules.h"
#include "net/protocol/room/RoomClientResponse.h"
#include "tests/net_protocol/RecordingReceivers.h"

namespace {

const uint16_t kMains[] = {1, 2, 3, 4, 10, 11, 100, 101, 106, 0, 7};
const uint16_t kSubs[] = {100, 101, 102, 103, 104, 105, 109, 110, 111, 115, 117, 118, 119, 133, 200, 300, 99, 134};

struct Harness {
    testsupport::CallLog log;
    testsupport::RecordingRoomReceiver room{log};
    testsupport::RecordingTableReceiver table{log};
    RoomClientResponse response;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness* harness = new Harness();
    if (size < 3) return 0;
    const uint16_t main = kMains[data[0] % (sizeof kMains / sizeof kMains[0])];
    const uint16_t sub = data[1] < 0xF0 ? kSubs[data[1] % (sizeof kSubs / sizeof kSubs[0])]
                                        : static_cast<uint16_t>(data[2] | (data[1] << 8));
    std::vector<uint8_t> payload(data + 3, data + size);
    uint8_t* bytes = payload.empty() ? nullptr : payload.data();
    const uint8_t statusBefore = harness->response.getGameStatus();

    harness->log.clear();
    bool accepted = harness->response.OnEventTCPSocketReadWithCommand({main, sub}, bytes,
                                                                        static_cast<uint16_t>(payload.size()));
    const auto* rule = protocol::findRoomCommandRule(main, sub);
    if (!harness->log.calls().empty()) {
        // Something was delivered: the command's rule (or the scene rule) held.
        bool scene = main == protocol::room::MDM_GF_FRAME && sub == protocol::room::SUB_GF_SCENE;
        const protocol::SizeRule* effective = scene ? protocol::findSceneRule(statusBefore) : (rule ? &rule->rule : nullptr);
        bool release = main == protocol::room::MDM_GR_LOGON && sub == protocol::room::SUB_GR_LOGON_FAILURE;
        if (effective == nullptr || !protocol::sizeRuleHolds(*effective, bytes, payload.size())) {
            if (!(release && payload.size() >= 4)) std::abort();
        }
    }
    if (!accepted && harness->response.getGameStatus() != statusBefore) std::abort();
    harness->log.clear();
    return 0;
}

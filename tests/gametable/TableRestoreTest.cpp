// A table rebuilt from the game server's status message is the table that played up to it: the
// same seats' hands, melds and rivers, the same wall, turn, stage and marks (compared as the
// scene dump's table fields and the marks a player sees).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "app/NodeDumpFields.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/SparrowCardControl.h"
#include "gametable/SparrowCardLayer.h"
#include "net/protocol/messages/TableMessages.h"
#include "rules/TileCodes.h"
#include "tests/gametable/TableFixture.h"

namespace tabletest {
namespace {

// Nodes whose visibility a player sees beside the dump's fields.
const char* const kShownNodes[] = {"cancelListenButton", "pengMenuItem",  "gangMenuItem", "listenMenuItem",
                                   "huMenuItem",         "cancelMenuItem", "shownDiscard", "tingMark",
                                   "bankerMark",         "ownerMark",      "paoLabel",     "GameTypeSelectLayer"};

// A hand is compared as the tiles it holds: which of them sits in the drawn-tile place after the
// banker's deal (the last one sorted) and after a restore (the drawn tile) may differ.
std::string fieldText(const std::string& key, const NodeDumpFields::Value& value) {
    std::ostringstream text;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::vector<long long>> || std::is_same_v<T, std::vector<std::string>>) {
                T items = v;
                if (key == "hand") std::sort(items.begin(), items.end());
                for (const auto& item : items) text << item << ",";
            } else {
                text << v;
            }
        },
        value);
    return text.str();
}

void describe(const engine::Node& node, const std::string& path, std::ostringstream& out) {
    const std::string here = path + "/" + node.getName();
    const NodeDumpFields fields = collectNodeDumpFields(node);
    for (const auto& [key, value] : fields.entries()) out << here << "." << key << "=" << fieldText(key, value) << "\n";
    for (const char* name : kShownNodes) {
        if (node.getName() == name && node.isVisibleInTree()) out << here << " shown\n";
    }
    for (const engine::Node* child : node.getChildren()) describe(*child, here, out);
}

class TableRestoreTest : public TableTest {
protected:
    std::string tableState() {
        step(1.0);  // what the restore or the live message started has settled
        std::ostringstream out;
        describe(*engine::Director::getInstance()->getRunningScene(), "", out);
        return out.str();
    }
    void restorePlay(const CMD_S_StatusPlay& status) {
        center()->GameSceneOfStatusPlay(GameStatusPlay::createWithNoAutoRelease(status));
    }
    // A table entered again: the table information, then the status.
    void enterAgain(uint16_t played = 0) {
        openTable(0);
        tableInfo(played);
        takeRequests();
    }
};

const std::vector<uint8_t> kDealt = tiles("01 01 02 05 07 11 13 15 22 24 26 31 33");

struct FirstTurn {
    const char* what;
    int gameType;
    uint8_t magic;
    std::vector<uint8_t> dealt;  // without the drawn tile
    uint8_t drawn;
};

TEST_F(TableRestoreTest, TheBankersFirstTurn) {
    const FirstTurn cases[] = {
        {"no wild tile", 0, 0, tiles("01 01 02 05 07 11 13 15 22 24 26 31 33"), 0x36},
        {"self-draw with the wild tile", 1, 0x03, tiles("03 03 04 07 08 08 08 16 22 29 32 34 37"), 0x02},
    };
    for (const FirstTurn& c : cases) {
        SCOPED_TRACE(c.what);
        session().gameType = c.gameType;
        openWaitingTable();
        // The banker's deal holds fourteen tiles, the fourteenth also as its drawn tile.
        std::vector<uint8_t> fourteen = c.dealt;
        fourteen.push_back(c.drawn);
        startRound(fourteen, 0, c.magic, 0, c.drawn);
        const std::string live = tableState();
        const int wall = center()->getCardLast();

        enterAgain();
        CMD_S_StatusPlay status{};
        status.wBankerUser = 0;
        status.wCurrentUser = 0;
        status.wOutCardUser = NetworkProcessCenter::kNoChair;
        status.cbLeftCardCount = static_cast<uint8_t>(wall);
        status.cbMagicCard = c.magic;
        std::copy(c.dealt.begin(), c.dealt.end(), status.cbCardData[0]);
        for (int chair = 0; chair < 4; ++chair) status.cbCardCount[chair] = 13;
        status.cbSendCardData = c.drawn;
        status.cbActionCard = c.drawn;
        restorePlay(status);
        const std::string restored = tableState();
        EXPECT_EQ(restored, live) << "restored:\n" << restored << "live:\n" << live;
    }
}

}  // namespace
}  // namespace tabletest

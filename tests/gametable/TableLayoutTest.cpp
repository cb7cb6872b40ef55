// The table laid out mid-round (every seat's hand, melds and river, the panels, an offer and the
// wild tile): compared with a golden picture in each tile style, and checked for tiles of
// different seats lying on each other.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gametable/CardSprite.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/SparrowCardLayer.h"
#include "net/protocol/messages/TableMessages.h"
#include "tests/engine/RenderGoldenSupport.h"
#include "tests/gametable/TableFixture.h"

namespace tabletest {
namespace {

// Copies to the start of row without a bounds check, so row must have room for all the values.
void fill(uint8_t* row, const std::vector<uint8_t>& values) {
    for (size_t i = 0; i < values.size(); ++i) row[i] = values[i];
}

// Late in a round: three melds each, long rivers reaching their second layer.
CMD_S_StatusPlay crowdedRound() {
    CMD_S_StatusPlay s{};
    s.wBankerUser = 1;
    s.wCurrentUser = 2;
    s.cbLeftCardCount = 3;
    s.wOutCardUser = 1;
    s.cbOutCardData = 0x19;
    s.cbMagicCard = 0;
    fill(s.cbCardData[0], tiles("05 06 07 35"));
    s.cbCardCount[0] = 4;
    // Three melds of three plus four tiles make 13. Chair 2 is on turn and so holds one more.
    for (int chair = 1; chair < 4; ++chair) s.cbCardCount[chair] = static_cast<uint8_t>(chair == 2 ? 5 : 4);
    const uint8_t melds[4][3] = {{0x01, 0x12, 0x23}, {0x31, 0x02, 0x13}, {0x24, 0x32, 0x03}, {0x14, 0x25, 0x33}};
    for (int chair = 0; chair < 4; ++chair) {
        s.cbWeaveCount[chair] = 3;
        for (int m = 0; m < 3; ++m) {
            // Gives each seat exactly one kong, at index 0, 1, 2 and 0 for chairs 0 to 3, so that
            // the wider meld stands in different places.
            bool kong = m == chair % 3;
            s.WeaveItemArray[chair][m] = {static_cast<uint16_t>(kong ? 0x10 : 0x08), melds[chair][m],
                                          static_cast<uint8_t>(m == 2 && kong ? 0 : 1),
                                          static_cast<uint16_t>((chair + 1 + m) % 4), {}};
        }
        std::vector<uint8_t> river;
        // The rank runs from 1 to 9 and the high digit cycles through 0, 1 and 2. For chair 1 and
        // n = 4: (28 + 3) % 9 is 4, plus 1 is 5, plus 0x10 gives 0x15. With 24 tiles the river is
        // longer than the 15 of midRoundStatus.
        for (int n = 0; n < 24; ++n) river.push_back(static_cast<uint8_t>(((n * 7 + chair * 3) % 9) + 1 + 0x10 * (n % 3)));
        fill(s.cbDiscardCard[chair], river);
        s.cbDiscardCount[chair] = static_cast<uint8_t>(river.size());
    }
    return s;
}

// Opens a table straight into a given round and collects the boxes of the tiles that a seat shows.
class TableLayoutTest : public TableTest {
protected:
    void showRound(const CMD_S_StatusPlay& status, int resType, int deskType) {
        // The session is filled before openTable, as the scene is built from it. Each call opens a
        // fresh table, so one test can go through several styles or rounds.
        session().gameType = 1;
        session().resType = resType;
        session().deskType = deskType;
        openTable(0);
        tableInfo(2, 4, 1, 0);
        center()->GameSceneOfStatusPlay(GameStatusPlay::createWithNoAutoRelease(status));
        step(0.5);
    }
    // Every tile sprite of a seat, in world coordinates.
    std::vector<engine::Rect> tileBoxes(int viewSeat) const {
        std::vector<engine::Rect> boxes;
        // Held in a std::function so that the lambda can call itself through the captured
        // reference.
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            // A hidden node ends the walk there, so tiles under a hidden parent are left out as
            // well.
            if (!node->isVisible()) return;
            // The walk stops at a tile, so sprites inside it are not added as further boxes.
            if (dynamic_cast<CardSprite*>(node)) {
                boxes.push_back(node->getWorldBoundingBox());
                return;
            }
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(seat(viewSeat));
        return boxes;
    }
};

TEST_F(TableLayoutTest, MidRoundLooksAsInTheGoldenPictureInEachTileStyle) {
    // Indexed by style, which starts at 1, so entry 0 is not read. Style 2 goes with desk 2 and
    // style 3 with desk 1.
    const int deskForStyle[4] = {0, 0, 2, 1};
    for (int style = 1; style <= 3; ++style) {
        showRound(midRoundStatus(), style, deskForStyle[style]);
        // Half size keeps the pictures small and still shows every tile's place and face.
        engine::Renderer renderer(640, 360);
        renderer.render(*engine::Director::getInstance()->getRunningScene());
        rendertest::GoldenTolerance tolerance;
        // Lets a share of 0.01 differ, so small drawing differences do not fail the comparison.
        tolerance.mismatchShare = 0.01;
        EXPECT_TRUE(rendertest::matchesGolden(renderer.frame(), "table_style_" + std::to_string(style), tolerance,
                                              "gametable"));
    }
}

TEST_F(TableLayoutTest, TilesOfDifferentSeatsNeverLieOnEachOther) {
    // One round has long hands and short rivers, the other short hands with many melds and long
    // rivers, so different areas come close to each other.
    for (const CMD_S_StatusPlay& status : {midRoundStatus(), crowdedRound()}) {
        showRound(status, 1, 0);
        std::vector<engine::Rect> seats[4];
        for (int view = 0; view < 4; ++view) {
            seats[view] = tileBoxes(view);
            // Without this, a seat with no tiles found would pass the loops below unchecked.
            EXPECT_FALSE(seats[view].empty()) << view;
        }
        engine::Rect screen(0, 0, 1280, 720);
        for (int a = 0; a < 4; ++a) {
            for (const engine::Rect& box : seats[a]) {
                // The box is parallel to the screen's edges, so two opposite corners inside mean
                // that all of it is inside.
                EXPECT_TRUE(screen.containsPoint(box.origin) &&
                            screen.containsPoint(engine::Vec2(box.getMaxX(), box.getMaxY())))
                    << "seat " << a << " tile at " << box.origin.x << "," << box.origin.y << " leaves the screen";
                // Starting at a + 1 compares each pair of seats once, six pairs in all. Tiles of
                // the same seat are not compared, as a river's second layer lies on its first.
                for (int b = a + 1; b < 4; ++b) {
                    for (const engine::Rect& other : seats[b]) {
                        EXPECT_FALSE(box.intersectsRect(other))
                            << "seat " << a << " at " << box.origin.x << "," << box.origin.y << " meets seat " << b
                            << " at " << other.origin.x << "," << other.origin.y;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tabletest

/*
 * Drives a Table through scripted rounds and turns what it did into steps that a test can compare.
 * ScriptedTable seats four players on a manual clock over a wall given as text, and its helpers
 * play moves while gathering the emitted events in a log. Steps can then be had by two separate
 * routes: stepsFromEvents works them out from events, parseReplay reads them from the replay
 * strings, and both yield ParsedStep values. start() has to come before the moves, and events
 * reach the log only through take(), so the log lags behind the table until that is called.
 */
#pragma once
// Fixtures for the game tests: a table driven by hand over a scripted wall, event filters, and an
// independent reader of the replay texts that follows the grammar the client's replay player reads.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "server/game/Table.h"

namespace gametest {

using namespace server::game;

// A four-round rule: city 0 Qelaro, 1 Vesho; type 0 wins on a discard, 1 self-drawn only.
inline TableRule testRule(uint16_t city, uint16_t type) {
    TableRule r;
    r.wGameCity = city;
    r.wPlayCount = 4;
    r.wGameType = type;
    return r;
}

// Events of one kind, with the chairs they were addressed to.
template <typename T>
std::vector<std::pair<ChairMask, T>> eventsOf(const Events& events) {
    std::vector<std::pair<ChairMask, T>> found;
    for (const Event& event : events) {
        // get_if gives null for an event of another kind, which skips it; matches keep the order
        // in which they were emitted.
        if (const T* body = std::get_if<T>(&event.body)) {
            found.emplace_back(event.to, *body);
        }
    }
    return found;
}

template <typename T>
size_t countOf(const Events& events) {
    return eventsOf<T>(events).size();
}

// The wall text for a round dealt from chair 0: the dealer's 14 tiles, the other three hands, an
// optional tile naming the wild tile, then the draws in order.
inline std::string wallText(const std::vector<std::vector<uint8_t>>& hands, const std::vector<uint8_t>& rest) {
    std::ostringstream text;
    text << std::hex;
    for (const auto& hand : hands) {
        for (uint8_t tile : hand) {
            // The cast matters: a uint8_t would stream as a character, while an unsigned under
            // std::hex writes 0x11 as "11", the form the wall parser reads.
            text << unsigned(tile) << ' ';
        }
        // The parser takes a line break as a mere gap between tiles, so all the hands and the rest
        // stay in one round.
        text << '\n';
    }
    for (uint8_t tile : rest) {
        text << unsigned(tile) << ' ';
    }
    return text.str();
}

// A table of four hand-driven seats (user ids 101-104, chair 0 the owner).
class ScriptedTable {
public:
    ScriptedTable(const TableRule& rule, const std::string& wall, int64_t claimTimeoutMs = 15000,
                  int64_t turnTimeoutMs = -1) {
        TableConfig config;
        config.roomNumber = 123456;
        config.ownerUserId = 101;
        config.rule = rule;
        // A fixed seed makes whatever the table draws at random repeat from run to run.
        config.seed = 99;
        config.claimTimeoutMs = claimTimeoutMs;
        config.turnTimeoutMs = turnTimeoutMs;
        config.dismissVoteMs = 60000;
        config.closeDelayMs = 30000;
        std::string error;
        std::optional<ScriptedWall> scripted = ScriptedWall::parse(wall, &error);
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor. After a bad wall text the table is still built, without
        // the script.
        EXPECT_TRUE(scripted) << error;
        if (scripted) {
            config.wall = std::make_shared<ScriptedWall>(*scripted);
        }
        table = std::make_unique<Table>(config, clock);
    }

    // Seats four players, readies them and makes every pao choice (first = chair % 3, second 0).
    void start(bool choosePao = true) {
        // Chair 0 gets user id 101, the owner id given to the config. Everybody sits before
        // anybody is readied.
        for (uint16_t chair = 0; chair < 4; ++chair) {
            EXPECT_TRUE(table->sit(chair, SeatInfo{101u + chair, "玩家" + std::to_string(chair)}).ok());
        }
        for (uint16_t chair = 0; chair < 4; ++chair) {
            EXPECT_TRUE(table->ready(chair).ok());
        }
        // The choices come out as 0, 1, 2, 0 for chairs 0 to 3. Rules of city 1 have no such
        // stage, so the calls are left out; pass false to make the choices by hand.
        if (choosePao && table->config().rule.hasPaoStage()) {
            for (uint16_t chair = 0; chair < 4; ++chair) {
                EXPECT_TRUE(table->choosePao(chair, static_cast<uint8_t>(chair % 3), 0).ok());
            }
        }
    }

    // Events read straight from the table instead of through here would be absent from the log.
    Events take() {
        Events events = table->takeEvents();
        log.insert(log.end(), events.begin(), events.end());
        return events;
    }

    // The current chair discards the tile it just drew; every offer that follows is passed.
    void discardDrawnAndPass() {
        uint16_t chair = current();
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_NE(chair, kNoChair);
        SeatView view = table->viewFor(chair);
        // 0 is no valid tile, so here it means that there is no drawn tile to play.
        ASSERT_NE(view.drawnTile, 0);
        ASSERT_TRUE(table->discard(chair, view.drawnTile).ok());
        passOffers();
        // passOffers() takes the events itself unless one of its assertions makes it return early;
        // this call picks up what is left then.
        take();
    }

    // The chair named by except keeps its offer open, so that a test can answer it in its own way.
    // Each view is read just before that chair answers, since an earlier pass may have changed
    // what is asked of it. Operating with code 0 and tile 0 is the pass.
    void passOffers(uint16_t except = kNoChair) {
        for (uint16_t chair = 0; chair < 4; ++chair) {
            if (chair != except && table->viewFor(chair).task == SeatTask::AnswerClaim) {
                ASSERT_TRUE(table->operate(chair, 0, 0).ok());
            }
        }
        take();
    }

    // Gives kNoChair when no seat has the task to act, so callers must check before using the
    // result as a chair.
    uint16_t current() const {
        for (uint16_t chair = 0; chair < 4; ++chair) {
            if (table->viewFor(chair).task == SeatTask::Act) {
                return chair;
            }
        }
        return kNoChair;
    }

    // Declared above the table so that it is built before it and destroyed after it; the table is
    // constructed with this clock.
    ManualClock clock;
    std::unique_ptr<Table> table;
    Events log;
};

// One move, as either route yields it. The values are usually the tile alone; T has none, and H
// has the tile, the provider's chair and then further chairs.
struct ParsedStep {
    int chair = 0;
    char kind = 0;
    std::vector<unsigned> values;
    bool operator==(const ParsedStep& o) const { return chair == o.chair && kind == o.kind && values == o.values; }
};

// gtest prints steps through this when a comparison fails: chair 2 playing 0x11 shows as 2:O:11.
// Going back to decimal after each value keeps the stream's later numbers readable.
inline std::ostream& operator<<(std::ostream& out, const ParsedStep& step) {
    out << step.chair << ':' << step.kind;
    for (unsigned v : step.values) {
        out << ':' << std::hex << v << std::dec;
    }
    return out;
}

// hasSettings and hasFinal tell a record that was absent from one whose numbers are all zero. The
// maps are keyed by chair.
struct ParsedReplay {
    std::map<int, std::vector<unsigned>> hands;
    bool hasSettings = false;
    int city = 0;
    int gameType = 0;
    unsigned magic = 0;
    unsigned flags = 0;
    std::map<int, std::pair<int, int>> pao;
    std::vector<ParsedStep> steps;
    bool hasFinal = false;
    std::array<int, 4> final{};
};

// Neighbouring separators count as one, so "0:O::11" splits into 0, O and 11, and a trailing comma
// adds no record.
inline std::vector<std::string> splitDroppingEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

inline ParsedReplay parseReplay(const std::string& deal, const std::string& steps) {
    ParsedReplay replay;
    for (const std::string& record : splitDroppingEmpty(deal, ',')) {
        std::vector<std::string> f = splitDroppingEmpty(record, ':');
        if (f[0] == "A" && f.size() >= 2) {
            std::vector<unsigned>& hand = replay.hands[std::stoi(f[1])];
            // A later A record for the same chair replaces the hand instead of adding to it. Tiles
            // after the fourteenth are ignored.
            hand.clear();
            for (size_t i = 2; i < f.size() && hand.size() < 14; ++i) {
                hand.push_back(std::stoul(f[i], nullptr, 16));
            }
        } else if (f[0] == "M" && f.size() == 5) {
            replay.hasSettings = true;
            replay.city = std::stoi(f[1]);
            replay.gameType = std::stoi(f[2]);
            replay.magic = std::stoul(f[3], nullptr, 16) & 0xFF;
            replay.flags = std::stoul(f[4], nullptr, 16) & 0xFFFF;
        } else if (f[0] == "P" && f.size() == 4 && replay.city == 0) {
            // The city starts at 0, so a P record ahead of the M record is kept too; after an M
            // record naming city 1 it is dropped.
            replay.pao[std::stoi(f[1])] = {std::stoi(f[2]), std::stoi(f[3])};
        }
    }
    for (const std::string& record : splitDroppingEmpty(steps, ',')) {
        std::vector<std::string> f = splitDroppingEmpty(record, ':');
        if (f.size() < 2 || record[0] < '0' || record[0] > '9') {
            continue;
        }
        ParsedStep step;
        // Only the first character counts: "12:O:11" is read as chair 1.
        step.chair = record[0] - '0';
        // The totals are decimal and may be negative, unlike the hex values of the other steps.
        // "0:F:10:-10" gives 10, -10, 0, 0, and the leading chair is not used.
        if (f[1] == "F") {
            replay.hasFinal = true;
            for (size_t i = 0; i < 4 && i + 2 < f.size(); ++i) {
                replay.final[i] = std::stoi(f[i + 2]);
            }
            continue;
        }
        if (f[1].size() != 1 || std::string("SOPDXAHT").find(f[1][0]) == std::string::npos) {
            continue;
        }
        step.kind = f[1][0];
        for (size_t i = 2; i < f.size(); ++i) {
            step.values.push_back(std::stoul(f[i], nullptr, 16) & 0xFF);
        }
        replay.steps.push_back(step);
    }
    return replay;
}

// The steps of one round as the events show them, worked out without the server's recorder. A
// win on a tile that was not discarded is a robbed kong: the replay shows that tile played out of
// the konger's hand first.
inline std::vector<ParsedStep> stepsFromEvents(const Events& round) {
    std::vector<ParsedStep> steps;
    // A ListenCard arrives before the discard it belongs to. It is held here so that T is written
    // directly before that chair's next O.
    std::array<bool, 4> tingPending{};
    std::array<std::vector<uint8_t>, 4> pengs;
    bool discardOnShow = false;
    for (const Event& event : round) {
        if (const SendCard* send = std::get_if<SendCard>(&event.body)) {
            discardOnShow = false;
            // A SendCard with tile 0 yields no step, yet it still ends the time the last discard
            // was on show.
            if (send->cbCardData != 0) {
                steps.push_back({send->wCurrentUser, 'S', {send->cbCardData}});
            }
        } else if (const ListenCard* listen = std::get_if<ListenCard>(&event.body)) {
            tingPending[listen->wListenUser] = true;
        } else if (const OutCard* out = std::get_if<OutCard>(&event.body)) {
            discardOnShow = true;
            if (tingPending[out->wOutCardUser]) {
                steps.push_back({out->wOutCardUser, 'T', {}});
                tingPending[out->wOutCardUser] = false;
            }
            steps.push_back({out->wOutCardUser, 'O', {out->cbOutCardData}});
        } else if (const OperateResult* op = std::get_if<OperateResult>(&event.body)) {
            discardOnShow = false;
            uint16_t chair = op->wOperateUser;
            auto& own = pengs[chair];
            auto peng = std::find(own.begin(), own.end(), op->cbOperateCard);
            char kind = 'P';
            // Any code but ACT_PENG is taken as a kong, and the order of the tests picks the
            // letter. A tile from another chair gives D. With the chair as its own provider, a
            // kong of 0x11 after its peng of 0x11 gives X and uses up that peng; without such a
            // peng it gives A.
            if (op->wOperateCode == rules::ACT_PENG) {
                own.push_back(op->cbOperateCard);
            } else if (op->wProvideUser != chair) {
                kind = 'D';
            } else if (peng != own.end()) {
                kind = 'X';
                own.erase(peng);
            } else {
                kind = 'A';
            }
            steps.push_back({chair, kind, {op->cbOperateCard}});
        } else if (const GameEnd* end = std::get_if<GameEnd>(&event.body)) {
            if (end->wHuUser == kNoChair) {
                continue;
            }
            // A win without a provider is self-drawn, and the winner then stands as the provider.
            unsigned provider = end->wProvideUser == kNoChair ? end->wHuUser : end->wProvideUser;
            // Any draw or operation since the last discard has cleared the flag, so a tile won
            // from another chair at this point cannot be that discard.
            if (provider != end->wHuUser && !discardOnShow) {
                steps.push_back({static_cast<int>(provider), 'O', {end->cbHuCard}});
            }
            ParsedStep win{end->wHuUser, 'H', {end->cbHuCard, provider}};
            // Walks the chairs in order after the provider. With provider 3 and winner 1 it visits
            // 0, 1 and 2 and skips 1; if 0 and 2 both have a non-zero dwHuKind, the values are the
            // tile, 3, 0, 2.
            for (unsigned distance = 1; distance < 4; ++distance) {
                unsigned chair = (provider + distance) % 4;
                if (chair != end->wHuUser && end->dwHuKind[chair] != 0) {
                    win.values.push_back(chair);
                }
            }
            steps.push_back(win);
        }
    }
    return steps;
}

}  // namespace gametest

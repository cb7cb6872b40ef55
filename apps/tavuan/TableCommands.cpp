// The table's UI script commands: tap-tile VALUE touches the local hand tile of that value (the
// copy nearest the end of the hand), through the same path as the mouse; wait-discard waits until
// the local player may discard.
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/tavuan/PointerInput.h"
#include "apps/tavuan/SceneQuery.h"
#include "apps/tavuan/ScriptCommand.h"
#include "apps/tavuan/TableCommands.h"
#include "gametable/CardSprite.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/SparrowCardLayer.h"
#include "rules/GameLogic.h"

namespace runner {
namespace {

// Two script commands that are stepped until they report Done or Failed, with the factories that
// check their arguments while a script is parsed and the function that registers both. A tap takes
// two steps: the first finds the tile, presses its centre and returns Running, the next releases
// at the remembered point. The wait polls the table's state against a deadline. The table is
// looked up while stepping and not in the factories, so a script can be loaded before there is a
// table.
class TapTile : public ScriptCommand {
public:
    explicit TapTile(uint8_t card) : card_(card) {}

    StepResult step(ScriptHost& host, std::string& why) override {
        if (pressed_) {
            host.pointer().release(framePoint_);
            return StepResult::Done;
        }
        // The tile is looked up on the first step only, and a missing one fails at once instead of
        // being waited for. A script that needs the local turn first has to run wait-discard
        // before this.
        HandCardSprite* tile = findTile();
        if (!tile) {
            why = "no tile " + hex() + " in the local hand";
            return StepResult::Failed;
        }
        engine::Rect rect = screenRect(*tile);
        // Kept in a member so that the release lands on the same point as the press, even if the
        // tile has moved in between.
        framePoint_ = PointerInput::designToFrame(engine::Vec2(rect.getMidX(), rect.getMidY()));
        host.pointer().press(framePoint_);
        pressed_ = true;
        return StepResult::Running;
    }

private:
    HandCardSprite* findTile() const {
        NetworkProcessCenter* center = NetworkProcessCenter::GetInstance();
        if (!center) return nullptr;
        const auto& hand = center->getCardLayer()->getLocalControl()->getHandCards();
        // Walks from the end, so of several tiles with the same value the last visible one is
        // taken.
        for (auto it = hand.rbegin(); it != hand.rend(); ++it) {
            if ((*it)->getCardNumber() == card_ && (*it)->isVisible()) return *it;
        }
        return nullptr;
    }
    std::string hex() const {
        char text[8];
        std::snprintf(text, sizeof text, "%02x", static_cast<unsigned>(card_));
        return text;
    }

    uint8_t card_;
    bool pressed_ = false;
    engine::Vec2 framePoint_;
};

// Until the local player may discard: their turn, the hand of the 14-tile shape, the tile layer
// in a discard stage; within real seconds.
class WaitDiscard : public ScriptCommand {
public:
    explicit WaitDiscard(double seconds) : seconds_(seconds) {}

    StepResult step(ScriptHost& host, std::string& why) override {
        // The clock starts at the first step, not at construction: the whole script is parsed
        // before it runs, so the time spent in earlier commands would otherwise count. -1 marks a
        // deadline not yet set.
        if (deadline_ < 0) deadline_ = host.realSeconds() + seconds_;
        NetworkProcessCenter* center = NetworkProcessCenter::GetInstance();
        if (center && center->getIsOutCard()) {
            int stage = center->getCardLayer()->getGameStage();
            int tiles = center->getCardLayer()->getLocalControl()->getHandCardCount();
            // Counts of 14, 11, 8, 5 and 2 leave a remainder of 2; 13 leaves 1 and keeps waiting.
            if ((stage == STAGE_DISCARD || stage == STAGE_TING_DISCARD) && tiles % 3 == 2) return StepResult::Done;
        }
        // Looked at after the table, so a wait of 0 seconds still succeeds when the discard is
        // possible on the first step.
        if (host.realSeconds() < deadline_) return StepResult::Running;
        why = "timed out waiting for the local player's turn to discard";
        return StepResult::Failed;
    }

private:
    double seconds_;
    double deadline_ = -1;
};

std::unique_ptr<ScriptCommand> makeWaitDiscard(const ScriptArguments& args, std::string& error) {
    double seconds = 10;
    if (args.words.size() > 1) {
        error = "expects [SECONDS]";
        return nullptr;
    }
    if (args.words.size() == 1) {
        char* end = nullptr;
        seconds = std::strtod(args.words[0].c_str(), &end);
        // strtod stops at the first character it cannot read, so "5x" is caught by the end
        // pointer. The negated comparison also turns away NaN, which seconds < 0 would let
        // through.
        if (end != args.words[0].c_str() + args.words[0].size() || !(seconds >= 0)) {
            error = "SECONDS must be a number of seconds, not \"" + args.words[0] + "\"";
            return nullptr;
        }
    }
    return std::make_unique<WaitDiscard>(seconds);
}

std::unique_ptr<ScriptCommand> makeTapTile(const ScriptArguments& args, std::string& error) {
    if (args.words.size() != 1) {
        error = "expects VALUE (a tile in hexadecimal, as tavuan-cli rules writes it)";
        return nullptr;
    }
    const std::string& word = args.words[0];
    char* end = nullptr;
    unsigned long value = std::strtoul(word.c_str(), &end, 16);
    // The range is tested before the cast to a byte: 101 in hexadecimal would otherwise be cut
    // down to 01 and pass as a tile.
    if (word.empty() || end != word.c_str() + word.size() || value > 0xFF ||
        !rules::CGameLogic::IsValidCard(static_cast<uint8_t>(value))) {
        error = "VALUE must be a tile in hexadecimal (01-09, 11-19, 21-29, 31-37), not \"" + word + "\"";
        return nullptr;
    }
    return std::make_unique<TapTile>(static_cast<uint8_t>(value));
}

}  // namespace

// Has to run before a script that uses these names is parsed, because parsing looks each command
// up in the registry.
void addTableScriptCommands() {
    addScriptCommand({"tap-tile", "VALUE", "touches the local hand tile VALUE (hexadecimal, e.g. 1a)", makeTapTile});
    addScriptCommand({"wait-discard", "[SECONDS]", "until the local player may discard (default 10 s)", makeWaitDiscard});
}

}  // namespace runner

#pragma once
// What the match history and the round list share: checking a web-service answer (a missing one
// prompts the screen's text, a refusal its "Messagee"), a row's four players with the local
// player moved to the first slot, a row's number, and the screen's own loading overlay.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

#include "engine/core/Geometry.h"

namespace engine {
class Node;
namespace ui {
class Layout;
class ListView;
}  // namespace ui
}  // namespace engine
class ResultDictionary;

namespace history {

constexpr int kSlots = 4;
constexpr int kNameBytes = 9;
constexpr const char* kOwnScoreCaption = "我的战绩: ";

// A screen's content size: its "hs_bg" less 60 in width and 100 in height.
engine::Size contentSizeOf(engine::Node* root);

// Where a screen's list sits inside its panel: as wide as `width`, `heightLess` less high than the
// content, anchored at its centre, `offsetX` right of the visible centre and `offsetY` below the
// content's lower half; drawing order 5.
struct ListPlace {
    float width = 0;
    float heightLess = 0;
    float offsetX = 0;
    float offsetY = 0;
    bool scrollBar = true;
};
engine::ui::ListView* addList(engine::Node* panel, const engine::Size& content, const ListPlace& place);

// A row of the list: the row file's widgets in a container as wide as its "hs_cell_bg" and
// `extraHeight` higher; `cell` is the file's root.
engine::ui::Layout* makeRow(const std::string& rowFile, float extraHeight, engine::Node*& cell);

// True when the answer can be shown; otherwise the prompt has been given.
bool acceptAnswer(const ResultDictionary* answer, const std::string& missingPrompt);

// Slots 0-3 ("hs_cell_text_othername%d", "hs_cell_text_otherscore%d") from "UserID_n",
// "UserName_n", "UserScore_n" (n = 1-4) of the entry; the local player's name and score go to slot
// 0 (its seat's to the local player's), slot 0 is captioned "我的战绩: ", the others' names are
// shortened to 9 bytes and followed by ": ", negative scores coloured (4,97,72), the others (167,17,1).
void fillPlayerSlots(engine::Node* row, const ResultDictionary& entry, uint32_t localUserId);
// "TxtNum" inside "ImgNum".
void setRowNumber(engine::Node* row, int number);
// A text widget named so below the root.
void setRowText(engine::Node* row, const std::string& name, const std::string& text);

// The record of a successful replay answer, played by the replay scene pushed over the running
// one; false when no record could be built.
bool pushReplay(const ResultDictionary& answer);

// A screen's own loading overlay (type 1, not swallowing), added at drawing order 100. One that
// removed itself on its time-out is left alone.
class OwnOverlay {
public:
    void show(engine::Node* screen);
    void remove();

private:
    engine::RefPtr<engine::Node> overlay_;
    engine::Node* screen_ = nullptr;
};

}  // namespace history

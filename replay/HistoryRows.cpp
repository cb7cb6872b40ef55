/*
 * Builds the parts that history screens put together: a centred list, rows loaded from a layout
 * file, the texts of a row, and the prompt for an answer that cannot be shown. Widgets are found
 * by name below a row, and the text setters skip those that are absent. A replay answer becomes a
 * record and then a scene pushed over the current one. OwnOverlay keeps track of one loading
 * overlay between show and remove.
 */
#include "replay/HistoryRows.h"

#include <array>

#include "app/AppData.h"
#include "app/Prompts.h"
#include "app/SessionHooks.h"
#include "app/Utf8Text.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "replay/RepProcessCenter.h"
#include "replay/ReplayRecord.h"
#include "services/ResultDictionary.h"

namespace history {
namespace {

constexpr int kOverlayType = 1;
constexpr float kContentLessWidth = 60;
constexpr float kContentLessHeight = 100;
constexpr int kListZOrder = 5;
constexpr int kOverlayZOrder = 100;
const engine::Color4B kNegativeScore(4, 97, 72, 255);
const engine::Color4B kOtherScore(167, 17, 1, 255);

engine::ui::Text* textNamed(engine::Node* row, const std::string& name) {
    // The cast gives null both for a missing widget and for one that is not a Text, so callers
    // test a single pointer.
    return dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(row, name));
}

struct Seat {
    int64_t userId = 0;
    std::string name;
    int32_t score = 0;
};

}  // namespace

engine::Size contentSizeOf(engine::Node* root) {
    engine::Node* background = engine::ui::Helper::seekByName(root, "hs_bg");
    // Without the background the size is zero; with one of 1000 by 700 it is 940 by 600.
    if (background == nullptr) return engine::Size();
    const engine::Size size = background->getContentSize();
    return engine::Size(size.width - kContentLessWidth, size.height - kContentLessHeight);
}

engine::ui::ListView* addList(engine::Node* panel, const engine::Size& content, const ListPlace& place) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* list = engine::ui::ListView::create();
    list->setName("_listView");
    list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    list->setBounceEnabled(true);
    list->setScrollBarEnabled(place.scrollBar);
    list->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    list->setContentSize(engine::Size(place.width, content.height - place.heightLess));
    // The height is counted from the lower edge of content centred on the screen. With a visible
    // height of 720, a content height of 600 and an offsetY of 280, the list's centre is at 360 -
    // 300 + 280 = 340.
    list->setPosition(engine::Vec2(visible.width / 2 + place.offsetX, visible.height / 2 - content.height / 2 + place.offsetY));
    panel->addChild(list, kListZOrder);
    return list;
}

engine::ui::Layout* makeRow(const std::string& rowFile, float extraHeight, engine::Node*& cell) {
    cell = engine::CSLoader::createNode(rowFile);
    engine::Node* background = engine::ui::Helper::seekByName(cell, "hs_cell_bg");
    const engine::Size cellSize = background ? background->getContentSize() : engine::Size();
    engine::ui::Layout* row = engine::ui::Layout::create();
    row->setContentSize(engine::Size(cellSize.width, cellSize.height + extraHeight));
    // Half of the extra height goes below the cell and half above: an extraHeight of 10 lifts it
    // by 5.
    cell->setPosition(0, extraHeight / 2);
    row->addChild(cell);
    return row;
}

bool acceptAnswer(const ResultDictionary* answer, const std::string& missingPrompt) {
    if (answer == nullptr) {
        showSystemPrompt(missingPrompt);
        return false;
    }
    // Only a "Retcode" of 1 counts as success.
    if (answer->getInteger("Retcode") != 1) {
        showSystemPrompt(answer->getText("Messagee"));
        return false;
    }
    return true;
}

void fillPlayerSlots(engine::Node* row, const ResultDictionary& entry, uint32_t localUserId) {
    std::array<Seat, kSlots> seats;
    for (int seat = 0; seat < kSlots; ++seat) {
        // Seats count from 0 here, but the entry's keys count from 1.
        const std::string n = std::to_string(seat + 1);
        seats[static_cast<size_t>(seat)] = {entry.getInteger("UserID_" + n), entry.getText("UserName_" + n),
                                            entry.getInteger("UserScore_" + n)};
    }
    // The local player first; the ids stay where they were.
    for (int seat = 1; seat < kSlots; ++seat) {
        if (seats[static_cast<size_t>(seat)].userId != static_cast<int64_t>(localUserId)) continue;
        std::swap(seats[0].name, seats[static_cast<size_t>(seat)].name);
        std::swap(seats[0].score, seats[static_cast<size_t>(seat)].score);
        break;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        const Seat& seat = seats[static_cast<size_t>(slot)];
        if (engine::ui::Text* name = textNamed(row, "hs_cell_text_othername" + std::to_string(slot))) {
            // Nine bytes are room for three Chinese characters, which mostly take three bytes each
            // in UTF-8.
            name->setString(slot == 0 ? kOwnScoreCaption : subTextStringForLenUTF8(seat.name, kNameBytes) + ": ");
            name->setVisible(true);
        }
        if (engine::ui::Text* score = textNamed(row, "hs_cell_text_otherscore" + std::to_string(slot))) {
            score->setString(std::to_string(seat.score));
            // A score of zero takes the same colour as a positive one.
            score->setTextColor(seat.score < 0 ? kNegativeScore : kOtherScore);
            score->setVisible(true);
        }
    }
}

void setRowNumber(engine::Node* row, int number) {
    engine::Node* badge = engine::ui::Helper::seekByName(row, "ImgNum");
    // The search starts at the badge, so a "TxtNum" elsewhere in the row is not taken by mistake.
    if (engine::ui::Text* text = badge ? textNamed(badge, "TxtNum") : nullptr) text->setString(std::to_string(number));
}

void setRowText(engine::Node* row, const std::string& name, const std::string& text) {
    if (engine::ui::Text* label = textNamed(row, name)) label->setString(text);
}

bool pushReplay(const ResultDictionary& answer) {
    // The record comes without autorelease, so the RefPtr takes over its first reference and gives
    // it up when this function returns.
    auto record = engine::RefPtr<TAVU_RepInfo>::adopt(TAVU_RepInfo::createWithNoAutoRelease(&answer));
    if (!record) return false;
    engine::Scene* scene = RepProcessCenter::create(record.get());
    if (scene == nullptr) return false;
    engine::Director::getInstance()->pushScene(scene);
    return true;
}

void OwnOverlay::show(engine::Node* screen) {
    // An overlay that has left the screen no longer has it as parent, so a new one is made. The
    // RefPtr keeps the old node alive, which makes asking for its parent valid.
    if (overlay_ && overlay_->getParent() == screen) return;
    LoadingOverlayHooks* hooks = AppData::GetInstance()->getLoadingOverlayHooks();
    engine::Node* overlay = hooks ? hooks->createLoadingOverlay(kOverlayType, false) : nullptr;
    if (overlay == nullptr) return;
    screen->addChild(overlay, kOverlayZOrder);
    overlay_ = overlay;
    screen_ = screen;
}

void OwnOverlay::remove() {
    // A detached overlay has no parent, which would equal a null screen_, hence the last test. The
    // screen_ pointer is only compared here, not dereferenced.
    if (overlay_ && overlay_->getParent() == screen_ && screen_ != nullptr) overlay_->removeFromParent();
    overlay_.reset();
    screen_ = nullptr;
}

}  // namespace history

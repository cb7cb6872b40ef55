#pragma once
// The hand analysis written out step by step the plain way: every candidate combination in
// lexicographic order, every wild substitution in its nested loops. Slow, and the reference that
// the fast searches of the rules library must agree with.
#include <functional>
#include <vector>

#include "rules/GameLogic.h"

namespace literal {

using rules::CardIndexArray;
using rules::CGameLogic;
using rules::tagAnalyseItem;
using rules::tagWeaveItem;

using ItemList = std::vector<tagAnalyseItem>;

// The plain-melds search used inside the substitution loops.
using CardSearch = std::function<bool(const CGameLogic&, const CardIndexArray&, const tagWeaveItem*,
                                      uint8_t, ItemList&, const uint8_t*)>;

bool analyseCard(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                 uint8_t weaveCount, ItemList& items, const uint8_t substitutes[4]);
// CGameLogic::AnalyseCard behind the same signature (its own agreement is tested separately).
CardSearch librarySearch();
CardSearch literalSearch();

bool analyseMagicCard(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                      uint8_t weaveCount, ItemList& items, uint8_t queYiSeCode, const CardSearch& search);
uint8_t analyseChiHuCard(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                         uint8_t weaveCount, uint8_t currentCard, uint32_t right,
                         rules::tagChiHuResult& result, const CardSearch& search);
uint8_t analyseTingCard3(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                         uint8_t weaveCount, const CardSearch& search);
uint8_t analyseTingCardEx(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                          uint8_t weaveCount, rules::tagTingCardResult& result, const CardSearch& search);
void analyseTingCard2(const CGameLogic& logic, const CardIndexArray& counts, const tagWeaveItem* weaves,
                      uint8_t weaveCount, rules::tagTingCardResult& result, const CardSearch& search);

}  // namespace literal

/*
 * Wraps one split record in a reference-counted object: create fills a new object with a copy of
 * the record, and the getters return copies too, so callers cannot change the stored split through
 * them.
 */
#include "rules/AnalyseItemClass.h"

#include <algorithm>

namespace rules {

RefHandle<AnalyseItemClass> AnalyseItemClass::create(const tagAnalyseItem& item) {
    auto handle = RefHandle<AnalyseItemClass>::adopt(new AnalyseItemClass());
    handle->initWithStruct(item);
    return handle;
}

bool AnalyseItemClass::initWithStruct(const tagAnalyseItem& item) {
    item_ = item;
    return true;
}

std::array<uint8_t, MAX_WEAVE> AnalyseItemClass::cbWeaveKindFun() const {
    std::array<uint8_t, MAX_WEAVE> kinds{};
    // The record's array must not be longer than MAX_WEAVE, the size of the target.
    std::copy(std::begin(item_.cbWeaveKind), std::end(item_.cbWeaveKind), kinds.begin());
    return kinds;
}

std::array<uint8_t, MAX_WEAVE> AnalyseItemClass::cbCenterCardFun() const {
    std::array<uint8_t, MAX_WEAVE> centres{};
    std::copy(std::begin(item_.cbCenterCard), std::end(item_.cbCenterCard), centres.begin());
    return centres;
}

}  // namespace rules

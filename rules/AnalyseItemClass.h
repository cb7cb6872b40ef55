#pragma once
// One split of a hand into melds and a pair, as a reference-counted object in a result list.
#include <array>
#include <vector>

#include "rules/RefCounted.h"
#include "rules/RuleRecords.h"

namespace rules {

class AnalyseItemClass : public RefCounted {
public:
    static RefHandle<AnalyseItemClass> create(const tagAnalyseItem& item);
    bool initWithStruct(const tagAnalyseItem& item);

    std::array<uint8_t, MAX_WEAVE> cbWeaveKindFun() const;
    std::array<uint8_t, MAX_WEAVE> cbCenterCardFun() const;
    tagAnalyseItem getStructFun() const { return item_; }

private:
    AnalyseItemClass() = default;
    tagAnalyseItem item_;
};

using AnalyseItemArray = std::vector<RefHandle<AnalyseItemClass>>;

}  // namespace rules

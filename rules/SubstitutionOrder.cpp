/*
 * Filters candidate tile indices by the counts held at or beside them.
 */
#include "rules/SubstitutionOrder.h"

namespace rules::detail {

bool isWorthSubstituting(uint8_t index, const uint8_t* counts) {
    if (index >= 27) return counts[index] > 0;
    switch (index % 9) {
        // No look below: index 0 has nothing there, and 9 would read another suit's 8.
        case 0: return counts[index] > 0 || counts[index + 1] > 0;
        case 8: return counts[index] > 0;
        default: return counts[index - 1] > 0 || counts[index] > 0 || counts[index + 1] > 0;
    }
}

}  // namespace rules::detail

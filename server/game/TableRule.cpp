/*
 * Range-checks the rule words and changes the rule only when it accepts it.
 */
#include "server/game/TableRule.h"

namespace server::game {

bool normaliseRule(TableRule& rule) {
    if (rule.wGameCity > 1 || (rule.wPlayCount != 4 && rule.wPlayCount != 8) || rule.wGameType > 1 ||
        rule.wQueMen > 1) {
        return false;
    }
    // Zeroed before the range check: wKaZi = 7 passes for city 0 and is refused for city 1.
    if (rule.wGameCity == 0) {
        rule.wKaZi = rule.wDaJiangMo = rule.wLianJiu = rule.wBanBanGao = 0;
    }
    if (rule.wKaZi > 1 || rule.wDaJiangMo > 1 || rule.wLianJiu > 1 || rule.wBanBanGao > 1) {
        return false;
    }
    return true;
}

}  // namespace server::game

/*
 * Writes an account's game id as its code and finds the account for a typed code.
 */
#include "server/web/InvitationCode.h"

#include "server/web/DecimalText.h"

namespace server::web {

std::string invitationCodeOf(const store::Account& account) { return std::to_string(account.gameId); }

std::optional<store::Account> accountOfInvitationCode(store::AccountStore& accounts, const std::string& code) {
    std::optional<uint32_t> number = parseUserId(code);
    if (!number) return std::nullopt;
    // A number equal to the base is still looked up as a user id.
    return *number > store::kGameIdBase ? accounts.findByGameId(*number) : accounts.findById(*number);
}

}  // namespace server::web

#pragma once
// Invitation codes: a player's code is their public number (store::kGameIdBase + user id, the
// "ID:100001" of the lobby). Codes given out before, the bare user id, can never be a public number
// (they are at or below the base), so a shared link or a typed code of that time still names the
// same player. Thread-safe (the store locks itself).
#include <optional>
#include <string>

#include "server/store/AccountStore.h"

namespace server::web {

std::string invitationCodeOf(const store::Account& account);

// The account a typed or linked code names; none for anything else.
std::optional<store::Account> accountOfInvitationCode(store::AccountStore& accounts, const std::string& code);

}  // namespace server::web

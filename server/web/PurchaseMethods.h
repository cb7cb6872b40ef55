#pragma once
// Completing a room-card order: what the payment provider's notice does; the local stack's test
// hook stands in for the provider.
#include <optional>
#include <string>

#include "server/web/ServiceContext.h"

namespace server::web {

// Marks the order paid and credits its cards once; the cards credited, none for an unknown or
// already completed order.
std::optional<int64_t> completePurchase(ServiceContext& context, const std::string& prepayId);

}  // namespace server::web

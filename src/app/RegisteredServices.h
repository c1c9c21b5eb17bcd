#pragma once

#include <string>

namespace ashvale {

class IPurchaseLimitService;

// Lookups of optional services in the service locator, for callers that do without them.
// The registered purchase-limit service; none without one.
IPurchaseLimitService* RegisteredPurchaseLimitService();
// The signed-in player's id; empty without an authentication service.
std::string SignedInPlayerId();

}  // namespace ashvale

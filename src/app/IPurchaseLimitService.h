#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/IService.h"

namespace ashvale {

// Purchase-limit counters on the publishing partner's server. Answers arrive on the main thread
// through the callback, with the counter's value, its limit and a status ("ok": the purchase is
// allowed and, for an increment, counted). A failed request answers (0, 0, the error text).
class IPurchaseLimitService : public IService {
 public:
  using PurchaseCountCallback = std::function<void(int count, int limit, const std::string& status)>;
  static constexpr std::string_view k_statusOk = "ok";
  static constexpr std::string_view k_statusUnknown = "unknown";

  // A counter request is in flight.
  virtual bool IsBusy() const { return false; }
  // The player's counter of the key. Without a server behind the service: (0, 0, "unknown").
  virtual void GetPurchaseCount(const std::string& /*playerId*/, const std::string& /*key*/,
                                PurchaseCountCallback callback) {
    if (callback) callback(0, 0, std::string(k_statusUnknown));
  }
  // Adds one purchase to the player's counter of the key, against the key's daily limit.
  virtual void IncPurchaseCount(const std::string& /*playerId*/, const std::string& /*key*/,
                                PurchaseCountCallback callback) {
    if (callback) callback(0, 0, std::string(k_statusUnknown));
  }
};

}  // namespace ashvale

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/IService.h"

namespace ashvale {

// One payment outcome as the game sees it.
struct PurchaseResult {
  enum class PurchaseStatus { Success = 0, UserCancelled = 1, Error = 2, Restricted = 3 };

  PurchaseStatus Status = PurchaseStatus::Error;
  std::int32_t Cost = 0;  // paid, in fen
  std::string ProductID;  // the pack id
  std::string OrderID;    // the partner's order id
  std::string CustomID;   // the pack's store product id
  std::optional<std::string> Error;
  // The purchase token the game put into the payment; empty when the result carries none.
  std::string Nonce;
};

inline const char* ToString(PurchaseResult::PurchaseStatus status) {
  switch (status) {
    case PurchaseResult::PurchaseStatus::Success:
      return "Success";
    case PurchaseResult::PurchaseStatus::UserCancelled:
      return "UserCancelled";
    case PurchaseResult::PurchaseStatus::Error:
      return "Error";
    case PurchaseResult::PurchaseStatus::Restricted:
      return "Restricted";
  }
  return "Error";
}

// Payment through the publishing partner. Results arrive on the partner's thread.
class IChinaBillingService : public IService {
 public:
  // Answers true when the goods may be confirmed to the partner at once.
  using BillingCallback = std::function<bool(const PurchaseResult&)>;

  // Keeps the first callback only.
  virtual void SetBillingCallback(BillingCallback callback) = 0;
  // Starts a payment of cost fen for the pack id; bundle is its store product id. Extra info carries
  // the pack id and the purchase token.
  virtual void MakePurchase(std::int32_t cost, const std::string& id, const std::string& bundle,
                            const std::string& name, const std::string& nonce) = 0;
  // Tells the partner the goods of an order were given; false when the order is not held (never
  // received in this run, or confirmed already).
  virtual bool ConfirmGoodsGiven(const std::string& orderId) = 0;
};

}  // namespace ashvale

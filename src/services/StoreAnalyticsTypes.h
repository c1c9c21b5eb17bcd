#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ashvale {

// What the pack fields and the revenue read of a real-money pack of the store catalogue.
struct AnalyticsPackDefinition {
  std::string productId;                    // the product id common to the stores
  float cost = 0.0f;                        // in whole units of the purchase currency
  std::optional<std::string> storeItemName; // the pack's analytics store item name
};

// A completed store purchase as the revenue reads it. The receipt's purchase token and signature
// are not part of it: they belong to the purchase verification alone and never enter an analytics map.
struct AnalyticsStoreProduct {
  std::string productId;
  std::string storeProductType;  // the member name: "Consumable", "NonConsumable", "Subscription"
  std::string currentStoreProductId;
  std::string isoCurrencyCode;
  std::string localizedPrice;  // the store's decimal price as text ("0.99")
  std::string transactionId;
  bool receiptResolved = false;  // the receipt text was read
};

// The China payment result the revenue reads.
struct AnalyticsPaymentResult {
  std::string orderId;
};

}  // namespace ashvale

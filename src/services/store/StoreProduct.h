/*
 * Holds plain data types for an app-store product, its ids and its subscription details, and
 * converts a numeric package type to a product kind. A StoreProductDefinition is made first and
 * moved into a StoreProduct. The product then starts disabled, unavailable and priced at 0 unless
 * the long constructor sets those fields.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

namespace ashvale {

enum class StoreProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// A product of an app store in the program's own terms. This edition pays through the partner store,
// so nothing makes one; the revenue events and the wallet accept it.
struct StoreProductDefinition {
  // Uses one id for both stores. The id is copied and not moved, since moving it into ProductId
  // would leave nothing for the two store ids initialised after it.
  StoreProductDefinition(std::string productId, StoreProductType type)
      : ProductId(productId), Type(type), AppleProductId(productId), GoogleProductId(productId) {}
  StoreProductDefinition(std::string productId, StoreProductType type, std::string appleId, std::string googleId)
      : ProductId(std::move(productId)), Type(type), AppleProductId(std::move(appleId)), GoogleProductId(std::move(googleId)) {}

  // This is an Android build.
  const std::string& CurrentStoreProductId() const { return GoogleProductId; }

  std::string ProductId;
  StoreProductType Type = StoreProductType::Consumable;
  std::string AppleProductId;
  std::string GoogleProductId;
};

struct StoreProduct {
  // Delegates to the constructor below with a consumable definition, so the product carries the
  // same id for both stores.
  explicit StoreProduct(const std::string& productId)
      : StoreProduct(StoreProductDefinition(productId, StoreProductType::Consumable)) {}
  explicit StoreProduct(StoreProductDefinition definition) : Definition(std::move(definition)) {}
  // Takes no transaction id or receipt, so HasReceipt stays false until a non-empty Receipt is
  // assigned.
  StoreProduct(StoreProductDefinition definition, bool enabled, bool available, std::string priceString,
               std::string title, std::string description, std::string currencyCode, double price)
      : Definition(std::move(definition)),
        Enabled(enabled),
        AvailableToPurchase(available),
        LocalizedPriceString(std::move(priceString)),
        LocalizedTitle(std::move(title)),
        LocalizedDescription(std::move(description)),
        IsoCurrencyCode(std::move(currencyCode)),
        LocalizedPrice(price) {}

  bool HasReceipt() const { return !Receipt.empty(); }

  StoreProductDefinition Definition;
  bool Enabled = false;
  bool AvailableToPurchase = false;
  std::string LocalizedPriceString;
  std::string LocalizedTitle;
  std::string LocalizedDescription;
  std::string IsoCurrencyCode;
  double LocalizedPrice = 0.0;
  std::string TransactionId;
  std::string Receipt;
};

// True is 0 and False is 1, so compare these by name: cast to bool, True would come out false and
// the other two true.
enum class SubscriptionInfoState { True = 0, False = 1, Unsupported = 2 };

struct StoreSubscriptionInfo {
  explicit StoreSubscriptionInfo(std::string productId) : ProductId(std::move(productId)) {}

  // The default has to be written out, because a zeroed value would read as True.
  SubscriptionInfoState IsSubscribed = SubscriptionInfoState::Unsupported;
  SubscriptionInfoState IsExpired = SubscriptionInfoState::Unsupported;
  SubscriptionInfoState IsCancelled = SubscriptionInfoState::Unsupported;
  SubscriptionInfoState IsFreeTrial = SubscriptionInfoState::Unsupported;
  SubscriptionInfoState IsAutoRenewing = SubscriptionInfoState::Unsupported;
  SubscriptionInfoState IsIntroductoryPricePeriod = SubscriptionInfoState::Unsupported;
  std::string ProductId;
  // A date that was not filled in is the system clock's epoch, not an empty value, so compared
  // with the present it looks long past.
  std::chrono::system_clock::time_point PurchaseDate{};
  std::chrono::system_clock::time_point SubscriptionExpireDate{};
  std::chrono::system_clock::time_point SubscriptionCancelDate{};
  std::chrono::seconds RemainedTime{0};
  std::string IntroductoryPrice;
  std::chrono::seconds IntroductoryPricePeriod{0};
  std::int64_t IntroductoryPriceCycles = 0;
  std::chrono::seconds FreeTrialPeriod{0};
  std::chrono::seconds SubscriptionPeriod{0};
  std::string FreeTrialPeriodString;
  std::string SkuDetails;
};

class StoreProductUtility {
 public:
  // Subscription (2) and NonConsumable (1) keep their kind; every other value is a consumable.
  static StoreProductType ConvertToStoreProductType(std::int32_t packageType) {
    // Comparing numbers instead of casting means a value outside the enum, such as 7 or -1, still
    // gives a named kind.
    if (packageType == 2) return StoreProductType::Subscription;
    if (packageType == 1) return StoreProductType::NonConsumable;
    return StoreProductType::Consumable;
  }
};

}  // namespace ashvale

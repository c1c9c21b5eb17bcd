#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/CRMOffer.h"
#include "app/OfferItem.h"
#include "core/DateTimeUtils.h"
#include "core/JsonRecord.h"

namespace ashvale {

// The game's form of one personalised offer: the parsed items, the texts by language, the show and
// purchase limits, the timer and whether its dialog was shown. Its JSON form is one object whose
// keys are the field names; the three computed flags are written too and ignored when read.
class AVCRMOffer {
 public:
  // Texts by language code, in the order the offer gave them.
  using Translations = std::vector<std::pair<std::string, std::string>>;

  // For reading JSON: may be bought once, counted as shown, everything else empty.
  AVCRMOffer() = default;
  // From an offer source's record, timed against the server-corrected clock (the timer service's
  // offset when one is registered).
  explicit AVCRMOffer(const CRMOffer& offer);
  // The same against the given server-corrected time.
  AVCRMOffer(const CRMOffer& offer, UtcDateTime serverNow);

  std::string ExperimentId;
  std::string Id;
  std::string OfferType;
  std::string BundleId;
  std::string Name;
  std::optional<Translations> NameTranslations;
  bool IsOneTime = false;
  TimeSpan Duration{};
  std::int32_t Price = 0;
  float Savings = 0.0f;
  std::string Description;
  std::optional<Translations> DescriptionTranslations;
  std::string ImageLink;
  std::string Currency;
  std::vector<OfferItem> OfferedItems;
  std::string TimerId;
  std::optional<UtcDateTime> StartDate;
  std::string LocalizedPrice;
  double RemainingTime = 0.0;
  std::int32_t ShowCount = 0;
  std::int32_t PurchaseCount = 1;
  std::int32_t CooldownAfterPrevious = 0;
  std::optional<std::vector<std::string>> CustomLootBundleItems;
  bool IsShowed = true;

  // Why the source's record did not read whole (its item list or its settings); none when it did.
  // Such an offer is never valid. Not part of the JSON form.
  std::optional<std::string> ReadProblem;

  bool HasCustomLootBundle() const { return CustomLootBundleItems && !CustomLootBundleItems->empty(); }
  // Bought with gems: the currency is "gem", in exactly that letter case.
  bool IsGemPurchase() const { return Currency == "gem"; }
  bool HasImage() const;

  // The text in the current language; with translations lacking it, the first one; without
  // translations, the plain text.
  std::string GetLocalizedName() const;
  std::string GetLocalizedDescription() const;
  static std::string Localized(const std::string& plain, const std::optional<Translations>& translations,
                               std::string_view languageCode);

  OrderedJson ToJson() const;
  // The offer of its JSON form; none, with the reason, for anything else.
  static std::optional<AVCRMOffer> FromJson(const OrderedJson& json, std::string* problem = nullptr);

  // A span as its JSON text: "[-][d.]hh:mm:ss[.fffffff]".
  static std::string TimeSpanText(TimeSpan span);
  static std::optional<TimeSpan> ParseTimeSpan(std::string_view text);

 private:
  void ApplyData(const std::string& data, UtcDateTime serverNow);
};

}  // namespace ashvale

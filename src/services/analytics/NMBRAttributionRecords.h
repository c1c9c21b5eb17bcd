#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ashvale {


enum class NMBRAttributionStatus { NotAttributed = 0, Attributed = 1 };
enum class NMBRAttributionSystemVersion { Version1 = 1, Version2 = 2 };

// The installation record of the attribution core (preference "nmbr-attribution-app-data").
// Version2: the installation started with this attribution system; Version1: it existed before,
// and its first-install time is the fixed OldInstallationTimestamp.
struct NMBRAppAttributionData {
  static constexpr const char* PreferenceKey = "nmbr-attribution-app-data";
  static constexpr std::int64_t OldInstallationTimestamp = 1451606400;  // 2016-01-01 00:00:00 UTC

  std::int64_t FirstInstallTimestamp = 0;
  // Kept as stored: a number that is no known version reads as itself.
  int AttributionSystemVersion = static_cast<int>(NMBRAttributionSystemVersion::Version2);

  std::string ToJson() const;
  // None for an empty, unreadable or mistyped text.
  static std::optional<NMBRAppAttributionData> FromJson(const std::string& text);
};

// What a provider keeps about its attribution (the base of the providers' records).
struct NMBRAppAttributionProviderData {
  std::string AttributionProviderId;
  std::int64_t EstimatedAttributionTimestamp = -1;  // -1: none
  NMBRAttributionStatus AttributionStatus = NMBRAttributionStatus::NotAttributed;
};

// The ad-network attribution provider's record (preference "nmbr-skan-attr-data").
struct NMBRAppleSKANAppAttributionProviderData : NMBRAppAttributionProviderData {
  static constexpr const char* PreferenceKey = "nmbr-skan-attr-data";

  bool IsSKANAttributionProcessStarted = false;
  std::int64_t SKANAttributionProcessStartTimestamp = -1;  // -1: not started
  int CurrentConversionValue = -1;                          // -1: none

  std::string ToJson() const;
  static std::optional<NMBRAppleSKANAppAttributionProviderData> FromJson(const std::string& text);
};

}  // namespace ashvale

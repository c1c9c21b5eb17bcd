/*
 * Converts the Arcadia state to and from a keyed sync object. Export and Import use the same keys
 * and must stay in step, with the date as the special case: it is stored as text and goes through
 * ReadDate on the way back.
 */
#include "save/records/SaveData_Arcadia.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "save/QVSyncErrors.h"

namespace ashvale {
namespace {

// The unlock date: written as decimal text; a 32-bit integer of an older row reads as well.
std::int64_t ReadDate(const QVSyncObject& data) {
  const QVSyncValue value = data.GetValue<QVSyncValue>(SyncData_Arcadia::FeatureUnlockDate);
  // Tested before the value is asked for as text, so that an integer row takes this path.
  if (value.IsInt()) return value.Int();
  const std::optional<std::string> text =
      data.GetValue<std::optional<std::string>>(SyncData_Arcadia::FeatureUnlockDate);
  if (!text || text->empty()) return 0;
  std::int64_t seconds = 0;
  const char* end = text->data() + text->size();
  const auto [at, error] = std::from_chars(text->data(), end, seconds);
  // The whole text has to be a number: "12a" parses as 12 but stops before the end, and is refused
  // like a value beyond 64 bits.
  if (error != std::errc() || at != end)
    throw QVSyncReadError(QVSyncReadErrorKind::Format,
                          "the unlock date \"" + *text + "\" is not a decimal number of seconds",
                          std::to_string(static_cast<int>(SyncData_Arcadia::FeatureUnlockDate)));
  return seconds;
}

}  // namespace

QVSyncObject SaveData_Arcadia::Export() const {
  using K = SyncData_Arcadia;
  SyncData_Arcadia data;
  data.SetValue(K::FeatureUnlocked, QVSyncValue(IsFeatureUnlocked));
  data.SetValue(K::TappedBeacon, QVSyncValue(HasTappedBeacon));
  data.SetValue(K::SeenBeacon, QVSyncValue(HasSeenBeacon));
  // Text keeps the full 64-bit value, where the integer form that ReadDate also accepts has 32
  // bits.
  data.SetValue(K::FeatureUnlockDate, QVSyncValue(std::to_string(FeatureUnlockDateUtc)));
  data.SetValue(K::ArcanePower, QVSyncValue(ArcanePower));
  data.SetValue(K::ArcaneLevel, QVSyncValue(ArcaneLevel));
  return data;
}

void SaveData_Arcadia::Import(const QVSyncObject& syncData) {
  using K = SyncData_Arcadia;
  IsFeatureUnlocked = syncData.GetValue<bool>(K::FeatureUnlocked);
  HasTappedBeacon = syncData.GetValue<bool>(K::TappedBeacon);
  HasSeenBeacon = syncData.GetValue<bool>(K::SeenBeacon);
  FeatureUnlockDateUtc = ReadDate(syncData);
  ArcanePower = syncData.GetValue<std::int32_t>(K::ArcanePower);
  const std::int32_t level = syncData.GetValue<std::int32_t>(K::ArcaneLevel);
  // Matches the field's default of 1, so a row without a level starts where a new object does.
  ArcaneLevel = level == 0 ? 1 : level;
}

}  // namespace ashvale

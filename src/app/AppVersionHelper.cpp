/*
 * Keeps the last played version under one preference key, fetching the store anew for each call.
 */
#include "app/AppVersionHelper.h"

#include "app/QVServices.h"

namespace ashvale {

std::optional<std::string> AppVersionHelper::LastPlayedVersion() {
  IPersistencyService& db = QVServices::GetDB();
  // The key check keeps "never stored" apart from a stored empty text.
  if (!db.HasKey(kLastPlayedVersionKey)) return std::nullopt;
  return db.GetString(kLastPlayedVersionKey, {});
}

void AppVersionHelper::SetLastPlayedVersion(std::string_view version) {
  QVServices::GetDB().SetString(kLastPlayedVersionKey, version, PreferenceFlush::Now);
}

}  // namespace ashvale

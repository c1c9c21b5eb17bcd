/*
 * Counts the stored preferences and measures their values, then hands the totals to analytics as
 * text fields. TryReportEntries drives it: it checks the remote switch, reads the entries through
 * GetAllEntries and sends what BuildPayload makes of them. No state is kept between calls.
 */
#include "save/prefs/PlayerPrefsInspector.h"

#include <algorithm>
#include <exception>

#include "app/AshvaleAppConfig.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

std::int32_t PlayerPrefsInspector::Utf16Length(const std::string& text) {
  std::int32_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    } else if (lead >= 0xE0) {
      // Bytes from 0xF5 up start no character and count alone, as do 0x80 to 0xC1 below.
      length = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
      length = 2;
    }
    // The bounds test comes first so that the loop never reads past the end of a cut-off
    // character. E2 82 at the end of the text counts as two units, while the full E2 82 AC is one.
    bool valid = length > 1 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (length > 1 && !valid) length = 1;
    // A code point above the basic plane is a surrogate pair.
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

std::map<std::string, std::string> PlayerPrefsInspector::BuildPayload(const Entries& entries) {
  std::int64_t dupes = 0, others = 0, total = 0;
  std::vector<EntryStat> stats;
  stats.reserve(entries.size());
  for (const auto& [key, value] : entries) {
    if (key.starts_with(kDupePrefix)) {
      ++dupes;
    } else {
      ++others;
    }
    const std::int32_t length = Utf16Length(value);
    total += length;
    stats.push_back(EntryStat{key, length});
  }
  // The stable sort keeps entries of equal length in their stored order: lengths 5, 12 and 5 for
  // a, b and c give "b|12;a|5;c|5". The total was summed before the cut to kLongestKept, so it
  // covers all entries.
  std::stable_sort(stats.begin(), stats.end(),
                   [](const EntryStat& a, const EntryStat& b) { return a.Length > b.Length; });
  if (stats.size() > kLongestKept) stats.resize(kLongestKept);
  std::string longest;
  for (const EntryStat& stat : stats) {
    if (!longest.empty()) longest += ';';
    longest += stat.Key + "|" + std::to_string(stat.Length);
  }
  return {{"dupe_entries", std::to_string(dupes)},
          {"other_entries", std::to_string(others)},
          {"longest_entries", longest},
          {"total_length", std::to_string(total)}};
}

std::optional<PlayerPrefsInspector::Entries> PlayerPrefsInspector::GetAllEntries() {
  try {
    platform::Engine* engine = platform::Engine::Current();
    if (engine == nullptr) return std::nullopt;
    return engine->preferences().Entries();
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    return std::nullopt;
  }
}

void PlayerPrefsInspector::TryReportEntries() {
  // Tested first, so the preferences are not read at all while the switch is off.
  if (!AshvaleAppConfig::Settings().ReportPlayerPrefsEntries) return;
  const std::optional<Entries> entries = GetAllEntries();
  if (!entries) return;
  QVAnalyticsHelper::SendPlayerPrefsEvent(BuildPayload(*entries));
}

}  // namespace ashvale

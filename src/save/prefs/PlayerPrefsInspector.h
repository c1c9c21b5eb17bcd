#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ashvale {

// Measures the app's stored preferences once at start-up and, when the remote settings ask for it
// (ReportPlayerPrefsEntries), sends their size as the analytics event "player_prefs". Only keys and
// lengths leave the device, never a value. Main thread only.
class PlayerPrefsInspector {
 public:
  static constexpr const char* kEventName = "player_prefs";
  static constexpr const char* kDupePrefix = "ProgressionDupe_Case_";
  static constexpr std::size_t kLongestKept = 10;

  struct EntryStat {
    std::string Key;
    // The length of the value text in UTF-16 units.
    std::int32_t Length = 0;
  };
  using Entries = std::vector<std::pair<std::string, std::string>>;

  // Sends the size of the stored preferences when the switch is on and they can be read.
  static void TryReportEntries();
  // Every entry of the app's stored preferences as (key, value text); none (reported) when they
  // cannot be read, and none without a running engine.
  static std::optional<Entries> GetAllEntries();

  // The event's payload for these entries: "dupe_entries", "other_entries", "longest_entries" (the
  // ten longest as key|length, longest first, joined with ";") and "total_length".
  static std::map<std::string, std::string> BuildPayload(const Entries& entries);
  // The length of UTF-8 text in UTF-16 units (a byte that is not valid UTF-8 counts as one unit).
  static std::int32_t Utf16Length(const std::string& text);
};

}  // namespace ashvale

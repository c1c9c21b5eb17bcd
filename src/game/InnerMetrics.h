#pragma once

#include <cstdint>
#include <memory>

#include "save/records/SaveData_InnerMetrics.h"

namespace ashvale {

// The player's inner metrics: the live "_InnerMetrics" record, kept from its load to every
// essential save. The wallet counts the gems it charges into it. Main thread only.
class InnerMetrics {
 public:
  // Keeps the loaded record as the live metrics (a new record when none), with an empty event set
  // when it has none.
  static void Init(std::shared_ptr<SaveData_InnerMetrics> record);
  static bool IsLoaded() { return s_record != nullptr; }
  // The live record the essential save writes; none before Init.
  static std::shared_ptr<SaveData_InnerMetrics> GetSaveDataObject() { return s_record; }

  // Gems charged by the wallet, added to the live record (held to the 32-bit range); nothing before
  // Init.
  static void AddGemsSpent(std::int64_t gems);
  static std::int32_t GemsSpent() { return s_record ? s_record->GemsSpent : 0; }
  // The time (Unix seconds) the latest ad offer was shown; nothing before Init.
  static void SetMostRecentAdDialog(std::int64_t unixSeconds) {
    if (s_record) s_record->TimeStamp_MostRecentAdDialog = SaveData_TimeStamp{static_cast<std::uint64_t>(unixSeconds)};
  }

  // Forgets the record (tests).
  static void Reset() { s_record.reset(); }

 private:
  static inline std::shared_ptr<SaveData_InnerMetrics> s_record;
};

}  // namespace ashvale

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "save/records/SaveData_InnerMetrics.h"

namespace ashvale {

// The player's inner metrics: the live "_InnerMetrics" record, kept from its load to every
// essential save, with the player's data switch and the set of once-only events already sent.
// Getters before Init read zero (the switch reads on); setters before Init do nothing. Main thread
// only.
class InnerMetrics {
 public:
  // Keeps the loaded record as the live metrics (a new record when none), with an empty event set
  // when it has none, and makes it the keeper of the data switch.
  static void Init(std::shared_ptr<SaveData_InnerMetrics> record);
  static bool HasData() { return s_record != nullptr; }
  static bool IsLoaded() { return HasData(); }
  // The live record the essential save writes; none before Init.
  static std::shared_ptr<SaveData_InnerMetrics> GetSaveDataObject() { return s_record; }

  static std::int32_t GemsSpent() { return s_record ? s_record->GemsSpent : 0; }
  static void SetGemsSpent(std::int32_t value) { Write(&SaveData_InnerMetrics::GemsSpent, value); }
  // Gems charged by the wallet, added to the live record (held to the 32-bit range).
  static void AddGemsSpent(std::int64_t gems);
  static std::int32_t GemsPurchased() { return s_record ? s_record->GemsPurchased : 0; }
  static void SetGemsPurchased(std::int32_t value) { Write(&SaveData_InnerMetrics::GemsPurchased, value); }
  static std::int32_t NumPurchasesMade() { return s_record ? s_record->NumPurchasesMade : 0; }
  static void SetNumPurchasesMade(std::int32_t value) { Write(&SaveData_InnerMetrics::NumPurchasesMade, value); }
  static std::int32_t NumAdsWatched() { return s_record ? s_record->NumAdsWatched : 0; }
  static void SetNumAdsWatched(std::int32_t value) { Write(&SaveData_InnerMetrics::NumAdsWatched, value); }
  static std::int32_t DollarsSpent() { return s_record ? s_record->DollarsSpent : 0; }
  static void SetDollarsSpent(std::int32_t value) { Write(&SaveData_InnerMetrics::DollarsSpent, value); }
  static std::int32_t DollarsSpentVerified() { return s_record ? s_record->DollarsSpentVerified : 0; }
  static void SetDollarsSpentVerified(std::int32_t value) {
    Write(&SaveData_InnerMetrics::DollarsSpentVerified, value);
  }
  static std::int32_t ChestOpenWithGem() { return s_record ? s_record->chestOpenWithGem : 0; }
  static void SetChestOpenWithGem(std::int32_t value) { Write(&SaveData_InnerMetrics::chestOpenWithGem, value); }
  static bool HasEverFailedIapVerification() { return s_record && s_record->HasEverFailedIapVerification; }
  static void SetHasEverFailedIapVerification(bool value) {
    Write(&SaveData_InnerMetrics::HasEverFailedIapVerification, value);
  }

  // The data switch of the engine's custom events: on without a record.
  static bool MetricsOn() { return !s_record || s_record->MetricsOn; }
  static void SetMetricsOn(bool value) { Write(&SaveData_InnerMetrics::MetricsOn, value); }

  // The player's first session (Unix seconds); 0 before Init.
  static std::int64_t FirstSession();
  static std::optional<SaveData_TimeStamp> MostRecentSpend();
  static void SetMostRecentSpend(std::optional<SaveData_TimeStamp> value) {
    Write(&SaveData_InnerMetrics::TimeStamp_MostRecentSpend, value);
  }
  static std::optional<SaveData_TimeStamp> MostRecentAdDialog();
  static void SetMostRecentAdDialog(std::int64_t unixSeconds) {
    Write(&SaveData_InnerMetrics::TimeStamp_MostRecentAdDialog,
          std::optional<SaveData_TimeStamp>(SaveData_TimeStamp{static_cast<std::uint64_t>(unixSeconds)}));
  }

  // The older once-only dragon-power flags, carried in the record; the milestones use the event set.
  static bool DragonPowerFlag(SyncData_InnerMetrics::Keys key);
  static void SetDragonPowerFlag(SyncData_InnerMetrics::Keys key, bool value);

  // The event set: logged at Info; an empty name is never held and never added.
  static bool HasEventBeenSent(const std::string& eventName);
  // Whether the name was new.
  static bool MarkEventSent(const std::string& eventName);

  // Forgets the record and unbinds the switch (tests).
  static void Reset();

 private:
  template <class T>
  static void Write(T SaveData_InnerMetrics::*field, T value) {
    if (s_record) (*s_record).*field = std::move(value);
  }
  static bool* DragonPowerField(SyncData_InnerMetrics::Keys key);

  static inline std::shared_ptr<SaveData_InnerMetrics> s_record;
};

}  // namespace ashvale

/*
 * Holds a player's spending, ad and event figures in memory, with the key numbers of their sync
 * form and the format number of their binary form. The constructors that read a source first run
 * the default one, so the first session and ad dialog stamps have a value even when the source
 * lacks them. Sent events are kept as plain flags and as a shared set of names, which Import fills
 * from the source or from the flags. The binary form knows only flags, so the set pointer is still
 * null in a record built from a reader.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "core/SaveData_TimeStamp.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class SyncData_InnerMetrics : public QVSyncObject {
 public:
  // The numbers are part of the stored form: Export writes under them and Import looks them up, so
  // a number in use must not be moved or given to another value. They do not follow the names, as
  // level 10 has 12 while level 20 has 10. The next free number is 38.
  enum Keys : int {
    GemsSpent = 0,
    GemsPurchased = 1,
    NumPurchasesMade = 2,
    NumAdsWatched = 3,
    MetricsOn = 4,
    TimeStampFirstSession = 5,
    TimeStampMostRecentSpend = 6,
    TimeStampMostRecentAdDialog = 7,
    HasEverFailedIapVerification = 8,
    DollarsSpent = 9,
    EventSentLevel20Complete = 10,
    EventSentLevel30Complete = 11,
    EventSentLevel10Complete = 12,
    EventSentLevel100Complete = 13,
    EventSentFirstPurchase = 14,
    EventSentDay30 = 15,
    EventSentDay7 = 16,
    DollarsSpentVerified = 17,
    EventSentLevel1Complete = 18,
    EventSentLevel5Complete = 19,
    EventSentHomeUnlocked = 20,
    ChestOpenWithGem = 21,
    EventSent5PlusChestsOpenedWithGem = 22,
    EventSent7PlusChestsOpenedWithGem = 23,
    EventSentLevel15Complete = 24,
    EventSentDragonPower30Reached = 25,
    EventSentDragonPower15Reached = 26,
    EventSentDragonPower70Reached = 27,
    EventSentDragonPower100Reached = 28,
    EventSentDragonPower150Reached = 29,
    EventSentDragonPower175Reached = 30,
    EventSentDragonPower200Reached = 31,
    EventSentDragonPower210Reached = 32,
    EventSentDragonPower250Reached = 33,
    EventSentDragonPower300Reached = 34,
    EventSentDragonPower450Reached = 35,
    EventSentDragonPower600Reached = 36,
    AnalyticsEvents = 37,
  };
};

// The player's own spending and engagement counters and the attribution events already sent: the
// file "_InnerMetrics". The eventSent flags are the older form of the event set, read only to
// migrate files that have no set.
class SaveData_InnerMetrics : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "_InnerMetrics";
  static constexpr const char* k_saveFileName = "_InnerMetrics";
  // Written at the head of the binary form. Read compares the stored number with fixed steps, so
  // raising this needs a new step there.
  static constexpr std::int32_t Format = 10;
  static constexpr const char* SaveFileName = "_InnerMetrics.txt";
  static constexpr const char* TempSaveFileName = "_InnerMetrics_TEMP.txt";
  static constexpr const char* BackupSaveFileName = "_InnerMetrics_BACKUP.txt";

  // The set of attribution events sent; names are never empty.
  class AnalyticsEventsLookup : public QVSyncObject {
   public:
    AnalyticsEventsLookup() = default;
    explicit AnalyticsEventsLookup(const QVSyncObject& syncData) { ImportEvents(syncData); }

    // False for an empty name; else whether it was new.
    bool MarkEventAsSent(const std::string& name);
    // An empty name is never found, in line with MarkEventAsSent and ImportEvents, which never
    // store one.
    bool HasEvent(const std::string& name) const { return !name.empty() && _eventSent.count(name) > 0; }
    QVSyncObject ExportEvents() const;
    void ImportEvents(const QVSyncObject& syncData);
    // A reference, not a copy: it shows later marks and is valid only while this object lives.
    const std::set<std::string>& Events() const { return _eventSent; }

   private:
    // Sorted and without duplicates, so the order of marking leaves no trace. The names are kept
    // here and not in the base sync object; ExportEvents builds a separate object from them.
    std::set<std::string> _eventSent;
  };

  SaveData_InnerMetrics();
  // Import leaves a stamp alone when its key is absent, so the default constructor has to fill the
  // stamps first.
  explicit SaveData_InnerMetrics(const QVSyncObject& syncData) : SaveData_InnerMetrics() {
    SaveData_InnerMetrics::Import(syncData);
  }
  // An older file stops early: version 1 has no ad dialog stamp, for instance, which then holds
  // the time of construction.
  explicit SaveData_InnerMetrics(QVBinaryReader& r) : SaveData_InnerMetrics() { SaveData_InnerMetrics::Read(r); }

  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Grouped; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::int32_t GemsSpent = 0, GemsPurchased = 0, NumPurchasesMade = 0, NumAdsWatched = 0;
  bool MetricsOn = true;
  std::optional<SaveData_TimeStamp> TimeStamp_FirstSession;
  // Empty until a spend is known. The binary form has a place for it only when NumPurchasesMade is
  // above 0.
  std::optional<SaveData_TimeStamp> TimeStamp_MostRecentSpend;
  std::optional<SaveData_TimeStamp> TimeStamp_MostRecentAdDialog;
  bool HasEverFailedIapVerification = false;
  std::int32_t DollarsSpent = 0;
  bool eventSentLevel10Complete = false, eventSentLevel20Complete = false, eventSentLevel30Complete = false,
       eventSentLevel100Complete = false, eventSentFirstPurchase = false, eventSentDay30 = false, eventSentDay7 = false;
  std::int32_t DollarsSpentVerified = 0;
  bool eventSentLevel1Complete = false, eventSentLevel5Complete = false, eventSentHomeUnlocked = false;
  std::int32_t chestOpenWithGem = 0;
  bool eventSent5PlusChestsOpenedWithGem = false, eventSent7PlusChestsOpenedWithGem = false,
       eventSentLevel15Complete = false;
  // The flags for power 150 and above exist only in the sync form; Write and Read end with power
  // 100.
  bool eventSentDragonPower30Reached = false, eventSentDragonPower15Reached = false,
       eventSentDragonPower70Reached = false, eventSentDragonPower100Reached = false,
       eventSentDragonPower150Reached = false, eventSentDragonPower175Reached = false,
       eventSentDragonPower200Reached = false, eventSentDragonPower210Reached = false,
       eventSentDragonPower250Reached = false, eventSentDragonPower300Reached = false,
       eventSentDragonPower450Reached = false, eventSentDragonPower600Reached = false;
  // Null until Import runs, so test it before use. Copies of the record share one set, and an
  // event marked through one copy shows in the others.
  std::shared_ptr<AnalyticsEventsLookup> AnalyticsEvents;

 private:
  // Builds the event set from the older flags of a file that has none.
  void MigrateEvents(const QVSyncObject& syncData);
};

}  // namespace ashvale

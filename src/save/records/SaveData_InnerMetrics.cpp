/*
 * Turns the spending and engagement record into two stored forms and back: a keyed sync object
 * through Export and Import, and a versioned binary stream through Write and Read. The sync form
 * can carry the set of sent event names, while the binary form carries flags only. Import takes
 * the set when the object has one; otherwise MigrateEvents reads the older flags and derives the
 * set from them. Write and Read must keep the same field order, since the stream holds no keys.
 */
#include "save/records/SaveData_InnerMetrics.h"

#include <array>
#include <chrono>

#include "core/QVDate.h"
#include "save/records/SmallRecordsBinary.h"
#include "save/records/SyncData_TimeStamp.h"

namespace ashvale {

namespace {

using MK = SyncData_InnerMetrics;
using M = SaveData_InnerMetrics;

// The current UTC time in whole seconds. It stamps a new record and stands in for an empty stamp
// in Write.
SaveData_TimeStamp Now() {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(QVDate::UtcNow().time_since_epoch()).count();
  // A clock set before the epoch gives a negative count, which would wrap to a huge unsigned
  // number; -5 becomes 0 instead.
  return SaveData_TimeStamp{static_cast<std::uint64_t>(seconds < 0 ? 0 : seconds)};
}

// One older flag: the sync key it is stored under, the member it is read into and the name it adds
// to the event set. The member pointer lets MigrateEvents treat all 25 flags in a loop.
struct Flag {
  int key;
  bool M::*field;
  const char* eventName;  // none: the flag marks no event
};

// In the order the migration marks the events.
constexpr std::array<Flag, 25> kFlags{{
    {MK::EventSentLevel10Complete, &M::eventSentLevel10Complete, "event_level_10_complete"},
    {MK::EventSentLevel15Complete, &M::eventSentLevel15Complete, "event_level_15_complete"},
    {MK::EventSentLevel20Complete, &M::eventSentLevel20Complete, "event_level_20_complete"},
    {MK::EventSentLevel30Complete, &M::eventSentLevel30Complete, "event_level_30_complete"},
    {MK::EventSentLevel100Complete, &M::eventSentLevel100Complete, "event_level_100_complete"},
    {MK::EventSentFirstPurchase, &M::eventSentFirstPurchase, "event_first_purchase"},
    {MK::EventSentDay30, &M::eventSentDay30, "event_day_30"},
    {MK::EventSentDay7, &M::eventSentDay7, "event_day_7"},
    {MK::EventSentLevel1Complete, &M::eventSentLevel1Complete, "event_level_1_complete"},
    {MK::EventSentLevel5Complete, &M::eventSentLevel5Complete, "event_level_5_complete"},
    {MK::EventSentHomeUnlocked, &M::eventSentHomeUnlocked, "event_home_unlocked"},
    {MK::EventSent5PlusChestsOpenedWithGem, &M::eventSent5PlusChestsOpenedWithGem, "event_chest_open5plus"},
    {MK::EventSent7PlusChestsOpenedWithGem, &M::eventSent7PlusChestsOpenedWithGem, "event_chest_open7plus"},
    {MK::EventSentDragonPower15Reached, &M::eventSentDragonPower15Reached, "event_15_dragon_power"},
    {MK::EventSentDragonPower30Reached, &M::eventSentDragonPower30Reached, "event_30_dragon_power"},
    {MK::EventSentDragonPower70Reached, &M::eventSentDragonPower70Reached, "event_70_dragon_power"},
    {MK::EventSentDragonPower100Reached, &M::eventSentDragonPower100Reached, "event_100_dragon_power"},
    {MK::EventSentDragonPower150Reached, &M::eventSentDragonPower150Reached, nullptr},
    {MK::EventSentDragonPower175Reached, &M::eventSentDragonPower175Reached, nullptr},
    {MK::EventSentDragonPower200Reached, &M::eventSentDragonPower200Reached, nullptr},
    {MK::EventSentDragonPower210Reached, &M::eventSentDragonPower210Reached, nullptr},
    {MK::EventSentDragonPower250Reached, &M::eventSentDragonPower250Reached, nullptr},
    {MK::EventSentDragonPower300Reached, &M::eventSentDragonPower300Reached, nullptr},
    {MK::EventSentDragonPower450Reached, &M::eventSentDragonPower450Reached, nullptr},
    {MK::EventSentDragonPower600Reached, &M::eventSentDragonPower600Reached, nullptr},
}};

// The flags that Export still writes, in key order.
constexpr std::array<std::pair<int, bool M::*>, 14> kExportedFlags{{
    {MK::EventSent5PlusChestsOpenedWithGem, &M::eventSent5PlusChestsOpenedWithGem},
    {MK::EventSent7PlusChestsOpenedWithGem, &M::eventSent7PlusChestsOpenedWithGem},
    {MK::EventSentDragonPower30Reached, &M::eventSentDragonPower30Reached},
    {MK::EventSentDragonPower15Reached, &M::eventSentDragonPower15Reached},
    {MK::EventSentDragonPower70Reached, &M::eventSentDragonPower70Reached},
    {MK::EventSentDragonPower100Reached, &M::eventSentDragonPower100Reached},
    {MK::EventSentDragonPower150Reached, &M::eventSentDragonPower150Reached},
    {MK::EventSentDragonPower175Reached, &M::eventSentDragonPower175Reached},
    {MK::EventSentDragonPower200Reached, &M::eventSentDragonPower200Reached},
    {MK::EventSentDragonPower210Reached, &M::eventSentDragonPower210Reached},
    {MK::EventSentDragonPower250Reached, &M::eventSentDragonPower250Reached},
    {MK::EventSentDragonPower300Reached, &M::eventSentDragonPower300Reached},
    {MK::EventSentDragonPower450Reached, &M::eventSentDragonPower450Reached},
    {MK::EventSentDragonPower600Reached, &M::eventSentDragonPower600Reached},
}};

// Leaves the key out for an empty stamp, so ReadStamp can tell from the missing key that there was
// none.
void SetStamp(QVSyncObject& data, int key, const std::optional<SaveData_TimeStamp>& stamp) {
  if (stamp) data.SetValue(key, SyncData_TimeStamp::Export(*stamp));
}

// Without the key the stamp keeps its present value. In a record just built that is the
// construction time for the first session and the ad dialog, and empty for the last spend.
void ReadStamp(const QVSyncObject& data, int key, std::optional<SaveData_TimeStamp>& stamp) {
  if (data.ContainsKey(key)) stamp = SyncData_TimeStamp::Import(data.GetSyncObject(key));
}

// Returns the stamp by value so that Read can assign it straight to an optional member.
SaveData_TimeStamp ReadBinaryStamp(QVBinaryReader& r) {
  SaveData_TimeStamp stamp;
  ReadBinary(r, stamp);
  return stamp;
}

}  // namespace

// The set's insert tells whether the name was added: the first mark of "event_day_7" returns true,
// a second one returns false and changes nothing.
bool SaveData_InnerMetrics::AnalyticsEventsLookup::MarkEventAsSent(const std::string& name) {
  if (name.empty()) return false;
  return _eventSent.insert(name).second;
}

// Each name becomes a key with the value true; ImportEvents gets the names back from the keys
// alone.
QVSyncObject SaveData_InnerMetrics::AnalyticsEventsLookup::ExportEvents() const {
  QVSyncObject data;
  for (const std::string& name : _eventSent)
    if (!name.empty()) data.SetValue(name, QVSyncValue(true));
  return data;
}

// Replaces the set instead of adding to it. The values under the keys are not looked at, so the
// presence of a name is what marks it as sent.
void SaveData_InnerMetrics::AnalyticsEventsLookup::ImportEvents(const QVSyncObject& syncData) {
  _eventSent.clear();
  for (const std::string& name : syncData.GetKeys())
    if (!name.empty()) _eventSent.insert(name);
}

// The last spend stamp stays empty because a new record has no purchase, and the event set stays
// null until Import creates it.
SaveData_InnerMetrics::SaveData_InnerMetrics() : TimeStamp_FirstSession(Now()), TimeStamp_MostRecentAdDialog(Now()) {}

QVSyncObject SaveData_InnerMetrics::Export() const {
  SyncData_InnerMetrics data;
  data.SetValue(MK::GemsSpent, QVSyncValue(GemsSpent));
  data.SetValue(MK::GemsPurchased, QVSyncValue(GemsPurchased));
  data.SetValue(MK::NumPurchasesMade, QVSyncValue(NumPurchasesMade));
  data.SetValue(MK::NumAdsWatched, QVSyncValue(NumAdsWatched));
  data.SetValue(MK::MetricsOn, QVSyncValue(MetricsOn));
  SetStamp(data, MK::TimeStampFirstSession, TimeStamp_FirstSession);
  SetStamp(data, MK::TimeStampMostRecentSpend, TimeStamp_MostRecentSpend);
  SetStamp(data, MK::TimeStampMostRecentAdDialog, TimeStamp_MostRecentAdDialog);
  data.SetValue(MK::HasEverFailedIapVerification, QVSyncValue(HasEverFailedIapVerification));
  data.SetValue(MK::DollarsSpent, QVSyncValue(DollarsSpent));
  data.SetValue(MK::DollarsSpentVerified, QVSyncValue(DollarsSpentVerified));
  data.SetValue(MK::ChestOpenWithGem, QVSyncValue(chestOpenWithGem));
  // These flags go out under keys 22, 23 and 25 to 36. The flags of keys 10 to 16, 18 to 20 and 24
  // are not written.
  for (const auto& [key, field] : kExportedFlags) data.SetValue(key, QVSyncValue(this->*field));
  // A null set writes no key, and an Import of that object then takes the migration branch.
  if (AnalyticsEvents) data.SetValue(MK::AnalyticsEvents, AnalyticsEvents->ExportEvents());
  return data;
}

void SaveData_InnerMetrics::Import(const QVSyncObject& syncData) {
  GemsSpent = syncData.GetInt(MK::GemsSpent);
  GemsPurchased = syncData.GetInt(MK::GemsPurchased);
  NumPurchasesMade = syncData.GetInt(MK::NumPurchasesMade);
  NumAdsWatched = syncData.GetInt(MK::NumAdsWatched);
  MetricsOn = syncData.GetBool(MK::MetricsOn);
  // Unlike the plain values above, which are overwritten in any case, a stamp changes only when
  // its key is present.
  ReadStamp(syncData, MK::TimeStampFirstSession, TimeStamp_FirstSession);
  ReadStamp(syncData, MK::TimeStampMostRecentSpend, TimeStamp_MostRecentSpend);
  ReadStamp(syncData, MK::TimeStampMostRecentAdDialog, TimeStamp_MostRecentAdDialog);
  HasEverFailedIapVerification = syncData.GetBool(MK::HasEverFailedIapVerification);
  DollarsSpent = syncData.GetInt(MK::DollarsSpent);
  DollarsSpentVerified = syncData.GetInt(MK::DollarsSpentVerified);
  chestOpenWithGem = syncData.GetInt(MK::ChestOpenWithGem);
  // With a set present the eventSent flags are not read and keep their present values. Either
  // branch leaves AnalyticsEvents non-null.
  if (syncData.ContainsKey(MK::AnalyticsEvents)) {
    AnalyticsEvents = std::make_shared<AnalyticsEventsLookup>(syncData.GetSyncObject(MK::AnalyticsEvents));
  } else {
    MigrateEvents(syncData);
  }
}

// Sets the flags first and then builds a fresh set from those that are true and have a name. For
// example, key 26 sets eventSentDragonPower15Reached and adds "event_15_dragon_power", while key
// 29 sets its flag but adds nothing, since its name is null.
void SaveData_InnerMetrics::MigrateEvents(const QVSyncObject& syncData) {
  for (const Flag& flag : kFlags) this->*flag.field = syncData.GetBool(flag.key);
  AnalyticsEvents = std::make_shared<AnalyticsEventsLookup>();
  for (const Flag& flag : kFlags)
    if (flag.eventName && this->*flag.field) AnalyticsEvents->MarkEventAsSent(flag.eventName);
}

// The order here is that of the format versions, not of the key numbers. A new field belongs at
// the end, together with a higher Format and a matching version test in Read.
void SaveData_InnerMetrics::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(GemsSpent);
  w.Write(GemsPurchased);
  w.Write(NumPurchasesMade);
  w.Write(NumAdsWatched);
  w.Write(MetricsOn);
  // The stream has a fixed place for this stamp and no mark for a missing one, so an empty stamp
  // is written as the current time.
  WriteBinary(w, TimeStamp_FirstSession.value_or(Now()));
  // The one field that may be absent. Read decides from NumPurchasesMade, written earlier, whether
  // it is there, so both conditions must change together or every later field shifts.
  if (NumPurchasesMade > 0) WriteBinary(w, TimeStamp_MostRecentSpend.value_or(Now()));
  WriteBinary(w, TimeStamp_MostRecentAdDialog.value_or(Now()));
  w.Write(DollarsSpent);
  w.Write(HasEverFailedIapVerification);
  // Level 15 is not in this run because Read takes it only from version 8 on; it is written
  // further down.
  for (bool flag : {eventSentLevel10Complete, eventSentLevel20Complete, eventSentLevel30Complete,
                    eventSentLevel100Complete, eventSentFirstPurchase, eventSentDay30, eventSentDay7})
    w.Write(flag);
  w.Write(DollarsSpentVerified);
  w.Write(eventSentLevel1Complete);
  w.Write(eventSentLevel5Complete);
  w.Write(eventSentHomeUnlocked);
  w.Write(chestOpenWithGem);
  w.Write(eventSent5PlusChestsOpenedWithGem);
  w.Write(eventSent7PlusChestsOpenedWithGem);
  w.Write(eventSentLevel15Complete);
  w.Write(eventSentDragonPower30Reached);
  w.Write(eventSentDragonPower15Reached);
  w.Write(eventSentDragonPower70Reached);
  w.Write(eventSentDragonPower100Reached);
}

// The fields come in layers, one for each version, and Read returns at the first layer the file
// does not have. Nothing is reset beforehand, so fields beyond the file's version keep what the
// record held.
void SaveData_InnerMetrics::Read(QVBinaryReader& r) {
  const std::int32_t v = r.ReadInt32();
  if (v < 1) return;
  GemsSpent = r.ReadInt32();
  GemsPurchased = r.ReadInt32();
  NumPurchasesMade = r.ReadInt32();
  NumAdsWatched = r.ReadInt32();
  MetricsOn = r.ReadBoolean();
  TimeStamp_FirstSession = ReadBinaryStamp(r);
  if (NumPurchasesMade > 0) TimeStamp_MostRecentSpend = ReadBinaryStamp(r);
  // A version 1 file ends here, so the ad dialog stamp keeps its present value.
  if (v < 2) return;
  TimeStamp_MostRecentAdDialog = ReadBinaryStamp(r);
  if (v < 3) return;
  DollarsSpent = r.ReadInt32();
  HasEverFailedIapVerification = r.ReadBoolean();
  if (v < 4) return;
  // The same seven flags in the same order as the loop in Write. Swapping two of them would
  // exchange their values without any error, as each is just a Boolean.
  for (bool M::*field : {&M::eventSentLevel10Complete, &M::eventSentLevel20Complete, &M::eventSentLevel30Complete,
                         &M::eventSentLevel100Complete, &M::eventSentFirstPurchase, &M::eventSentDay30,
                         &M::eventSentDay7})
    this->*field = r.ReadBoolean();
  if (v < 5) return;
  // With 9 dollars spent and 0 verified the estimate below gives 4, as integer division drops the
  // remainder; with 1 spent it stays 0.
  DollarsSpentVerified = r.ReadInt32();
  // Version 5 files written before verification was counted hold 0: half of the spending is taken.
  if (DollarsSpentVerified == 0 && DollarsSpent > 0) DollarsSpentVerified = DollarsSpent / 2;
  if (v < 6) return;
  eventSentLevel1Complete = r.ReadBoolean();
  eventSentLevel5Complete = r.ReadBoolean();
  eventSentHomeUnlocked = r.ReadBoolean();
  if (v < 7) return;
  chestOpenWithGem = r.ReadInt32();
  eventSent5PlusChestsOpenedWithGem = r.ReadBoolean();
  eventSent7PlusChestsOpenedWithGem = r.ReadBoolean();
  if (v < 8) return;
  // A version 8 file ends after these two flags, a version 9 file after the power 15 flag that
  // follows.
  eventSentLevel15Complete = r.ReadBoolean();
  eventSentDragonPower30Reached = r.ReadBoolean();
  if (v < 9) return;
  eventSentDragonPower15Reached = r.ReadBoolean();
  if (v < 10) return;
  eventSentDragonPower70Reached = r.ReadBoolean();
  eventSentDragonPower100Reached = r.ReadBoolean();
}

}  // namespace ashvale

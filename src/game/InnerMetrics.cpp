/*
 * Keeps one shared metrics record in s_record, which the getters and setters here read and change
 * in place. Init installs the record and then binds a switch adapter to Track; the adapter calls
 * back into this class, so the switch value lives in the record too. Reset undoes both steps.
 */
#include "game/InnerMetrics.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "net/Logger.h"
#include "services/Track.h"

namespace ashvale {

namespace {

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create<InnerMetrics>();
  return s_log;
}

// The record keeps the player's data switch, so the toggle lasts with the metrics save.
class RecordSwitch final : public IMetricsSwitch {
 public:
  // Holds no state of its own, so the same adapter stays right when Init replaces the record.
  bool MetricsOn() const override { return InnerMetrics::MetricsOn(); }
  void SetMetricsOn(bool on) override { InnerMetrics::SetMetricsOn(on); }
};

RecordSwitch& TheSwitch() {
  // Static because Track is handed its address, which must outlive the call to Init.
  static RecordSwitch s_switch;
  return s_switch;
}

}  // namespace

void InnerMetrics::Init(std::shared_ptr<SaveData_InnerMetrics> record) {
  s_record = record ? std::move(record) : std::make_shared<SaveData_InnerMetrics>();
  // Without a set, MarkEventSent would return false for every name and remember none.
  if (!s_record->AnalyticsEvents) s_record->AnalyticsEvents = std::make_shared<SaveData_InnerMetrics::AnalyticsEventsLookup>();
  Track::BindSwitch(&TheSwitch());
}

void InnerMetrics::Reset() {
  s_record.reset();
  Track::BindSwitch(nullptr);
}

void InnerMetrics::AddGemsSpent(std::int64_t gems) {
  // Zero and negative amounts are dropped, so the total never goes down here.
  if (!s_record || gems <= 0) return;
  // Added in 64 bits, then capped: 2,147,483,600 plus 100 is stored as 2,147,483,647 instead of
  // wrapping negative.
  const std::int64_t total =
      std::min<std::int64_t>(static_cast<std::int64_t>(s_record->GemsSpent) + gems, std::numeric_limits<std::int32_t>::max());
  s_record->GemsSpent = static_cast<std::int32_t>(total);
}

std::int64_t InnerMetrics::FirstSession() {
  // Zero also stands for a record that has no first-session stamp.
  if (!s_record || !s_record->TimeStamp_FirstSession) return 0;
  return static_cast<std::int64_t>(s_record->TimeStamp_FirstSession->m_timestamp);
}

std::optional<SaveData_TimeStamp> InnerMetrics::MostRecentSpend() {
  return s_record ? s_record->TimeStamp_MostRecentSpend : std::nullopt;
}

std::optional<SaveData_TimeStamp> InnerMetrics::MostRecentAdDialog() {
  return s_record ? s_record->TimeStamp_MostRecentAdDialog : std::nullopt;
}

// Maps a key to its flag inside the live record, for both the getter and the setter. The pointer
// is for immediate use: Reset or another Init can free the record behind it.
bool* InnerMetrics::DragonPowerField(SyncData_InnerMetrics::Keys key) {
  if (!s_record) return nullptr;
  SaveData_InnerMetrics& r = *s_record;
  switch (key) {
    case SyncData_InnerMetrics::EventSentDragonPower30Reached: return &r.eventSentDragonPower30Reached;
    case SyncData_InnerMetrics::EventSentDragonPower15Reached: return &r.eventSentDragonPower15Reached;
    case SyncData_InnerMetrics::EventSentDragonPower70Reached: return &r.eventSentDragonPower70Reached;
    case SyncData_InnerMetrics::EventSentDragonPower100Reached: return &r.eventSentDragonPower100Reached;
    case SyncData_InnerMetrics::EventSentDragonPower150Reached: return &r.eventSentDragonPower150Reached;
    case SyncData_InnerMetrics::EventSentDragonPower175Reached: return &r.eventSentDragonPower175Reached;
    case SyncData_InnerMetrics::EventSentDragonPower200Reached: return &r.eventSentDragonPower200Reached;
    case SyncData_InnerMetrics::EventSentDragonPower210Reached: return &r.eventSentDragonPower210Reached;
    case SyncData_InnerMetrics::EventSentDragonPower250Reached: return &r.eventSentDragonPower250Reached;
    case SyncData_InnerMetrics::EventSentDragonPower300Reached: return &r.eventSentDragonPower300Reached;
    case SyncData_InnerMetrics::EventSentDragonPower450Reached: return &r.eventSentDragonPower450Reached;
    case SyncData_InnerMetrics::EventSentDragonPower600Reached: return &r.eventSentDragonPower600Reached;
    // A key without a case reads as false and its writes are silently dropped, so a new flag needs
    // its line above.
    default: return nullptr;
  }
}

bool InnerMetrics::DragonPowerFlag(SyncData_InnerMetrics::Keys key) {
  const bool* field = DragonPowerField(key);
  return field && *field;
}

void InnerMetrics::SetDragonPowerFlag(SyncData_InnerMetrics::Keys key, bool value) {
  if (bool* field = DragonPowerField(key)) *field = value;
}

bool InnerMetrics::HasEventBeenSent(const std::string& eventName) {
  Log().Info("Event being checked - {0}", eventName);
  return s_record && s_record->AnalyticsEvents && s_record->AnalyticsEvents->HasEvent(eventName);
}

bool InnerMetrics::MarkEventSent(const std::string& eventName) {
  Log().Info("Event marked as sent - {0}", eventName);
  // False means either that the set did not take the name as new or that no record is loaded.
  return s_record && s_record->AnalyticsEvents && s_record->AnalyticsEvents->MarkEventAsSent(eventName);
}

}  // namespace ashvale

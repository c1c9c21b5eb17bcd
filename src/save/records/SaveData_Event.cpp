/*
 * Saves and loads an event, its rewards and its challenge in two forms. The binary form begins
 * with a format number, and Read takes just the fields that number covers, in the order Write puts
 * them. The sync form is keyed, so its order is free, and for an event it carries many values the
 * binary form lacks. Reward lists pass through SaveData_EventReward on their way into and out of
 * the sync form. The event and the challenge share one clock test to decide whether they are over.
 */
#include "save/records/SaveData_Event.h"

#include <algorithm>
#include <chrono>

#include "core/ITimerService.h"
#include "core/QVDate.h"
#include "save/QVSyncUtils.h"
#include "save/records/PlayerDataLegacyRecords.h"

namespace ashvale {

namespace {

using EK = SyncData_Event;
using CK = SyncData_EventChallange;

// Used for DidJoinCompetition and MainEventUnlocked, which are stored as text while the event's
// other single flags are stored as bools. Import reads both kinds with GetBool, so the spelling
// has to stay one that GetBool understands.
const char* BoolText(bool value) {
  return value ? "True" : "False";
}

// The server-adjusted UTC time of the game's timer service; the device's UTC time before one runs.
UtcDateTime ServerUtcNow() {
  // The service is asked for on each call and not remembered, so one attached later is used from
  // then on.
  if (const ITimerService* timer = QVDate::AttachedTimerService()) return timer->UtcNow();
  return QVDate::UtcNow();
}

// The comparison is strict: with an end of 1000, a clock at exactly 1000 is not yet past it. An
// end time never set is 0, which lies in 1970 and therefore counts as past.
bool IsPastEnd(std::int64_t endSeconds) {
  return ServerUtcNow() > UtcDateTime(std::chrono::seconds(endSeconds));
}

}  // namespace

// --- Event reward

void SaveData_EventReward::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  // The binary form has no mark for a missing name, so a missing and an empty one are written
  // alike.
  w.Write(m_Name.value_or(std::string()));
  w.Write(m_Count);
}

void SaveData_EventReward::Read(QVBinaryReader& r) {
  // A number below 1 ends the read with both fields unchanged and only the number consumed. A
  // higher number than 1 is read with the same layout.
  if (r.ReadInt32() < 1) return;
  m_Name = r.ReadString();
  m_Count = r.ReadInt32();
}

QVSyncObject SaveData_EventReward::Export() const {
  SyncData_EventReward data;
  data.SetValue(SyncData_EventReward::Name, QVSyncValue(m_Name));
  // The count is stored as text, although Import reads it with GetInt.
  data.SetValue(SyncData_EventReward::Count, QVSyncValue(std::to_string(m_Count)));
  return data;
}

void SaveData_EventReward::Import(const QVSyncObject& syncData) {
  m_Name = syncData.GetString(SyncData_EventReward::Name);
  m_Count = syncData.GetInt(SyncData_EventReward::Count);
}

QVSyncObject ExportEventRewardList(const EventRewardList& list) {
  std::vector<SaveData_EventReward> entries;
  entries.reserve(list.size());
  for (const auto& [name, count] : list) entries.emplace_back(name, count);
  return QVSyncUtils::SerializeSyncObjectList(entries);
}

EventRewardList ImportEventRewardList(const QVSyncObject& syncData, int key) {
  EventRewardList list;
  for (const SyncData_EventReward& entry : QVSyncUtils::TryDeserializeSyncObjectList<SyncData_EventReward>(syncData, key)) {
    const SaveData_EventReward reward(entry);
    // Entries are appended in stored order. A name that occurs twice stays as two entries, and
    // their counts are not added up.
    list.emplace_back(reward.m_Name, reward.m_Count);
  }
  return list;
}

// --- Event

void SaveData_Event::Write(QVBinaryWriter& w) const {
  // All fields are written unconditionally, and their order has to match the version blocks in
  // Read byte for byte. A new field therefore goes at the end, together with a higher Format and a
  // new block in Read; putting it in the middle would shift what follows for existing records.
  w.Write(Format);
  w.Write(m_eventId.value_or(std::string()));
  w.Write(m_eventProgress);
  w.Write(m_hasUserStartedEvent);
  w.Write(m_timeOfLastFreeGacha);
  w.Write(m_timeOfEventEnd);
  w.Write(m_hasTeaserBeenShown);
  w.Write(m_hasEventStartedBeenShown);
  w.Write(m_eventLevelId.value_or(std::string()));
  w.WriteCount(m_rewardIds.size());
  for (const std::string& id : m_rewardIds) w.Write(id);
  w.WriteCount(m_rewardProgressThresholds.size());
  for (const std::int32_t threshold : m_rewardProgressThresholds) w.Write(threshold);
  w.Write(m_hasUserSeenEventUpSellPopup);
  w.Write(m_hasUserSeenDoubleOffer);
  w.Write(m_eventAtlasName.value_or(std::string()));
  w.Write(m_eventIconName.value_or(std::string()));
  w.Write(m_userReceivedFinalMissionReward);
  w.Write(m_timeOfEventStart);
}

void SaveData_Event::Read(QVBinaryReader& r) {
  const std::int32_t v = r.ReadInt32();
  // The tests build on one another. A version 3 record passes the first three and skips the last,
  // so the final reward flag and the start time keep the values they had before the call.
  if (v >= 1) {
    m_eventId = r.ReadString();
    m_eventProgress = r.ReadInt32();
    m_hasUserStartedEvent = r.ReadBoolean();
    m_timeOfLastFreeGacha = r.ReadInt64();
    m_timeOfEventEnd = r.ReadInt64();
    m_hasTeaserBeenShown = r.ReadBoolean();
    m_hasEventStartedBeenShown = r.ReadBoolean();
  }
  if (v >= 2) {
    m_eventLevelId = r.ReadString();
    m_rewardIds = PlayerDataLegacyRecords::ReadStrings(r);
    // The sync form keeps no reward ids: they go into the reward list as import does with them.
    m_rewardMap = EventRewardList{};
    // The ids carry no counts, so each stands for one piece: the ids a, b, a become (a, 1), (b,
    // 1), (a, 1).
    for (const std::string& id : m_rewardIds) m_rewardMap->emplace_back(id, 1);
    m_rewardProgressThresholds = PlayerDataLegacyRecords::ReadInts(r);
    m_hasUserSeenEventUpSellPopup = r.ReadBoolean();
    m_hasUserSeenDoubleOffer = r.ReadBoolean();
  }
  if (v >= 3) {
    m_eventAtlasName = r.ReadString();
    m_eventIconName = r.ReadString();
  }
  // The start time was added with version 4; reading it from an older record would take the bytes
  // of whatever follows the record.
  if (v >= 4) {
    m_userReceivedFinalMissionReward = r.ReadBoolean();
    m_timeOfEventStart = r.ReadInt64();
  }
}

QVSyncObject SaveData_Event::Export() const {
  SyncData_Event data;
  data.SetValue(EK::EventId, QVSyncValue(m_eventId));
  data.SetValue(EK::EventProgress, QVSyncValue(m_eventProgress));
  data.SetValue(EK::HasUserStartedEvent, QVSyncValue(m_hasUserStartedEvent));
  // The 64-bit values are written as text and read back with GetLong, while the int32 values go in
  // as numbers.
  data.SetValue(EK::TimeOfLastFreeGacha, QVSyncValue(std::to_string(m_timeOfLastFreeGacha)));
  data.SetValue(EK::TimeOfEventEnd, QVSyncValue(std::to_string(m_timeOfEventEnd)));
  data.SetValue(EK::HasTeaserBeenShown, QVSyncValue(m_hasTeaserBeenShown));
  data.SetValue(EK::HasEventStartedBeenShown, QVSyncValue(m_hasEventStartedBeenShown));
  data.SetValue(EK::EventType, QVSyncValue(static_cast<std::int32_t>(m_eventType)));
  data.SetValue(EK::EventLevelId, QVSyncValue(m_eventLevelId));
  data.SetValue(EK::BoonPointsThisBoon, QVSyncValue(m_pointsThisBoon));
  data.SetValue(EK::HasBoonBannerBeenShown, QVSyncValue(m_bannerShownFlag));
  data.SetValue(EK::EventProgressSinceLastChecked, QVSyncValue(m_eventProgressSinceLastChecked));
  // A missing list leaves its key out, but a list that is present and empty still writes it.
  // Import makes both reward lists present, so after an import both keys are written.
  if (m_rewardMap) data.SetValue(EK::RewardMap, ExportEventRewardList(*m_rewardMap));
  if (m_nextTierRewardMap) data.SetValue(EK::NextTierRewardMap, ExportEventRewardList(*m_nextTierRewardMap));
  data.SetValue(EK::RewardProgressThresholds, QVSyncUtils::SerializeArray(m_rewardProgressThresholds));
  // The key and the field have different names here. Import pairs the same two, and the pair has
  // to stay the same on both sides.
  data.SetValue(EK::HasUserSeenEventOverPopup, QVSyncValue(m_hasUserSeenEventUpSellPopup));
  data.SetValue(EK::HasUserSeenDoubleOffer, QVSyncValue(m_hasUserSeenDoubleOffer));
  data.SetValue(EK::EventAtlasName, QVSyncValue(m_eventAtlasName));
  data.SetValue(EK::EventIconName, QVSyncValue(m_eventIconName));
  data.SetValue(EK::HasUserReceivedFinalMissionReward, QVSyncValue(m_userReceivedFinalMissionReward));
  data.SetValue(EK::HasUserClaimedEndOfCompetitionNotification, QVSyncValue(m_hasUserClaimedEndOfCompetitionNotification));
  data.SetValue(EK::LocalizedName, QVSyncValue(m_eventLocalizedName));
  data.SetValue(EK::TeaserUrl, QVSyncValue(m_eventTeaserUrl));
  data.SetValue(EK::DenEventGroupId, QVSyncValue(m_denEventGroupId));
  data.SetValue(EK::DenEventSubscore, QVSyncValue(m_denEventSubscore));
  data.SetValue(EK::DenEventCustomString, QVSyncValue(m_denEventCustomString));
  data.SetValue(EK::DenEventCustomInt, QVSyncValue(m_denEventCustomInt));
  data.SetValue(EK::DenEventCustomLong, QVSyncValue(std::to_string(m_denEventCustomLong)));
  data.SetValue(EK::DidJoinCompetition, QVSyncValue(BoolText(m_didJoinCompetition)));
  if (m_DoubleSpinCosts) data.SetValue(EK::DoubleSpinCosts, QVSyncUtils::SerializeArray(*m_DoubleSpinCosts));
  data.SetValue(EK::MainEventUnlocked, QVSyncValue(BoolText(m_mainEventUnlocked)));
  data.SetValue(EK::TimeOfEventStart, QVSyncValue(std::to_string(m_timeOfEventStart)));
  // This list, the double spin count and the doubling vector are written only when they hold
  // something, so for them a missing key stands for empty or zero.
  if (!m_pendingClientEventCurrency.empty())
    data.SetValue(EK::PendingClientEventCurrency, QVSyncUtils::SerializeArray(m_pendingClientEventCurrency));
  if (m_doubleSpinCount > 0) data.SetValue(EK::DoubleSpinCount, QVSyncValue(m_doubleSpinCount));
  if (!m_doublingVector.empty()) {
    std::vector<std::int32_t> doubled;
    // The flags are stored as numbers: true, false, true becomes 1, 0, 1. Import takes any number
    // other than 0 as true.
    for (const bool entry : m_doublingVector) doubled.push_back(entry ? 1 : 0);
    data.SetValue(EK::DoublingVector, QVSyncUtils::SerializeArray(doubled));
  }
  return data;
}

void SaveData_Event::Import(const QVSyncObject& syncData) {
  m_eventId = syncData.GetString(EK::EventId);
  m_eventProgress = syncData.GetInt(EK::EventProgress);
  m_hasUserStartedEvent = syncData.GetBool(EK::HasUserStartedEvent);
  m_timeOfLastFreeGacha = syncData.GetLong(EK::TimeOfLastFreeGacha);
  m_timeOfEventEnd = syncData.GetLong(EK::TimeOfEventEnd);
  m_hasTeaserBeenShown = syncData.GetBool(EK::HasTeaserBeenShown);
  m_hasEventStartedBeenShown = syncData.GetBool(EK::HasEventStartedBeenShown);
  // The cast does no range check, so a stored number without an enumerator ends up in m_eventType
  // as it is.
  m_eventType = static_cast<QVEventType>(syncData.GetInt(EK::EventType));
  // A missing level id becomes empty text here, whereas the event id, the atlas name and the icon
  // name are taken over as GetString returns them.
  m_eventLevelId = syncData.GetString(EK::EventLevelId).value_or(std::string());

  // Has to be read before the reward list is built below, which falls back on these ids.
  m_rewardIds = QVSyncUtils::TryDeserializeArray<std::string>(&syncData, EK::RewardIds);
  m_eventProgressSinceLastChecked = syncData.GetInt(EK::EventProgressSinceLastChecked);

  m_rewardMap = EventRewardList{};
  EventRewardList stored = ImportEventRewardList(syncData, EK::RewardMap);
  // A stored list wins over the ids. With ids x and y and no stored list the result is (x, 1), (y,
  // 1); with a stored list of (z, 5) it is (z, 5) alone, and the ids remain in m_rewardIds.
  if (!stored.empty()) {
    m_rewardMap = std::move(stored);
  } else {
    for (const std::string& id : m_rewardIds) m_rewardMap->emplace_back(id, 1);
  }
  // There is no fallback for the next tier: with nothing stored the list is present but empty.
  m_nextTierRewardMap = ImportEventRewardList(syncData, EK::NextTierRewardMap);

  m_rewardProgressThresholds = QVSyncUtils::TryDeserializeArray<std::int32_t>(&syncData, EK::RewardProgressThresholds);
  // Absent stays absent, so a record read and written again is written as it was.
  m_DoubleSpinCosts = syncData.ContainsKey(EK::DoubleSpinCosts)
                          ? std::optional(QVSyncUtils::TryDeserializeArray<std::int32_t>(&syncData, EK::DoubleSpinCosts))
                          : std::nullopt;

  m_hasUserSeenEventUpSellPopup = syncData.GetBool(EK::HasUserSeenEventOverPopup);
  m_hasUserSeenDoubleOffer = syncData.GetBool(EK::HasUserSeenDoubleOffer);
  m_eventAtlasName = syncData.GetString(EK::EventAtlasName);
  m_eventIconName = syncData.GetString(EK::EventIconName);
  m_userReceivedFinalMissionReward = syncData.GetBool(EK::HasUserReceivedFinalMissionReward);
  m_hasUserClaimedEndOfCompetitionNotification = syncData.GetBool(EK::HasUserClaimedEndOfCompetitionNotification);
  m_eventLocalizedName = syncData.GetString(EK::LocalizedName);
  m_eventTeaserUrl = syncData.GetString(EK::TeaserUrl);
  m_denEventGroupId = syncData.GetString(EK::DenEventGroupId);
  m_denEventSubscore = syncData.GetInt(EK::DenEventSubscore);
  m_denEventCustomString = syncData.GetString(EK::DenEventCustomString);
  m_denEventCustomInt = syncData.GetInt(EK::DenEventCustomInt);
  m_denEventCustomLong = syncData.GetLong(EK::DenEventCustomLong);
  m_didJoinCompetition = syncData.GetBool(EK::DidJoinCompetition);
  m_mainEventUnlocked = syncData.GetBool(EK::MainEventUnlocked);
  m_pointsThisBoon = syncData.GetInt(EK::BoonPointsThisBoon);
  m_bannerShownFlag = syncData.GetBool(EK::HasBoonBannerBeenShown);
  m_timeOfEventStart = syncData.GetLong(EK::TimeOfEventStart);
  m_pendingClientEventCurrency =
      QVSyncUtils::TryDeserializeArray<std::int32_t>(&syncData, EK::PendingClientEventCurrency);
  // A negative stored count is raised to 0, so -3 gives 0 and 4 stays 4. This agrees with Export,
  // which writes the count only above 0.
  m_doubleSpinCount = std::max(0, syncData.GetInt(EK::DoubleSpinCount));
  // The loop only appends, so flags from an earlier import have to go first.
  m_doublingVector.clear();
  for (const std::int32_t entry : QVSyncUtils::TryDeserializeArray<std::int32_t>(&syncData, EK::DoublingVector))
    m_doublingVector.push_back(entry != 0);
}

// Compares with the clock on each call, so the answer can change to true without any change to the
// record, and back again if m_timeOfEventEnd is moved later.
bool SaveData_Event::IsEventOver() const {
  return IsPastEnd(m_timeOfEventEnd);
}

// --- Event challenge

void SaveData_Event_Challenge::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_leaderboardKey.value_or(std::string()));
  w.Write(m_hasPlayerEnteredEvent);
  w.Write(m_timeOfEventEnd);
  w.Write(m_hasPlayerReceivedFinalReward);
  w.Write(m_rawJson.value_or(std::string()));
  // Written last because it belongs to version 2; a reader of version 1 data stops before it.
  w.Write(m_cumulativeScore);
}

void SaveData_Event_Challenge::Read(QVBinaryReader& r) {
  const std::int32_t v = r.ReadInt32();
  if (v >= 1) {
    m_leaderboardKey = r.ReadString();
    m_hasPlayerEnteredEvent = r.ReadBoolean();
    m_timeOfEventEnd = r.ReadInt64();
    m_hasPlayerReceivedFinalReward = r.ReadBoolean();
    m_rawJson = r.ReadString();
  }
  // A version 1 record holds no score, so m_cumulativeScore keeps its value from before the call.
  // Reading it anyway would take bytes that belong to whatever comes next.
  if (v >= 2) m_cumulativeScore = r.ReadInt32();
}

QVSyncObject SaveData_Event_Challenge::Export() const {
  SyncData_EventChallange data;
  data.SetValue(CK::LeaderboardKey, QVSyncValue(m_leaderboardKey));
  data.SetValue(CK::HasPlayerEnteredEvent, QVSyncValue(m_hasPlayerEnteredEvent));
  data.SetValue(CK::TimeOfEventEnd, QVSyncValue(std::to_string(m_timeOfEventEnd)));
  data.SetValue(CK::HasPlayerReceivedFinalReward, QVSyncValue(m_hasPlayerReceivedFinalReward));
  data.SetValue(CK::RawJson, QVSyncValue(m_rawJson));
  data.SetValue(CK::CumulativeScore, QVSyncValue(m_cumulativeScore));
  return data;
}

// Assigns each field that Export writes, whether or not its key is there, so nothing of the
// earlier contents remains. Read differs in this: it leaves the fields its version does not cover
// untouched.
void SaveData_Event_Challenge::Import(const QVSyncObject& syncData) {
  m_leaderboardKey = syncData.GetString(CK::LeaderboardKey);
  m_hasPlayerEnteredEvent = syncData.GetBool(CK::HasPlayerEnteredEvent);
  m_timeOfEventEnd = syncData.GetLong(CK::TimeOfEventEnd);
  m_hasPlayerReceivedFinalReward = syncData.GetBool(CK::HasPlayerReceivedFinalReward);
  m_rawJson = syncData.GetString(CK::RawJson);
  m_cumulativeScore = syncData.GetInt(CK::CumulativeScore);
}

// Uses this record's own end time, separate from that of a SaveData_Event. Whether the player
// entered or received the final reward plays no part.
bool SaveData_Event_Challenge::IsEventOver() const {
  return IsPastEnd(m_timeOfEventEnd);
}

}  // namespace ashvale

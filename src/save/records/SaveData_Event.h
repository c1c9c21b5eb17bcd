#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class SyncData_EventReward : public QVSyncObject {
 public:
  SyncData_EventReward() = default;
  SyncData_EventReward(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { Name = 0, Count = 1 };
};

// One reward name with a count, the entry of the event and dragon shrine reward lists.
class SaveData_EventReward : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr std::int32_t Format = 1;

  SaveData_EventReward() = default;
  SaveData_EventReward(std::optional<std::string> name, std::int32_t count) : m_Name(std::move(name)), m_Count(count) {}
  explicit SaveData_EventReward(const QVSyncObject& syncData) { SaveData_EventReward::Import(syncData); }
  explicit SaveData_EventReward(QVBinaryReader& r) { SaveData_EventReward::Read(r); }

  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The count is stored as its decimal text.
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::string> m_Name;
  std::int32_t m_Count = 0;
};

// A reward list, (name, count) pairs in tier order.
using EventRewardList = std::vector<std::pair<std::optional<std::string>, std::int32_t>>;

// The nested object keyed "0" .. n-1 of the pairs' SaveData_EventReward exports, and back.
QVSyncObject ExportEventRewardList(const EventRewardList& list);
EventRewardList ImportEventRewardList(const QVSyncObject& syncData, int key);

class SyncData_Event : public QVSyncObject {
 public:
  SyncData_Event() = default;
  SyncData_Event(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int {
    EventId = 0,
    EventProgress = 1,
    HasUserStartedEvent = 2,
    TimeOfLastFreeGacha = 3,
    TimeOfEventEnd = 4,
    HasTeaserBeenShown = 5,
    HasEventStartedBeenShown = 6,
    EventLevelId = 7,
    RewardIds = 8,
    RewardProgressThresholds = 9,
    HasUserSeenEventOverPopup = 10,
    HasUserSeenDoubleOffer = 11,
    EventAtlasName = 12,
    EventIconName = 13,
    HasUserReceivedFinalMissionReward = 14,
    HasUserClaimedEndOfCompetitionNotification = 15,
    LocalizedName = 16,
    TeaserUrl = 17,
    DenEventGroupId = 18,
    DenEventSubscore = 19,
    DenEventCustomString = 20,
    DenEventCustomInt = 21,
    DenEventCustomLong = 22,
    DidJoinCompetition = 23,
    EventType = 24,
    RewardMap = 25,
    DoubleSpinCosts = 26,
    MainEventUnlocked = 27,
    BoonPointsThisBoon = 28,
    HasBoonBannerBeenShown = 29,
    NextTierRewardMap = 30,
    EventProgressSinceLastChecked = 31,
    TimeOfEventStart = 32,
    PendingClientEventCurrency = 33,
    DoubleSpinCount = 34,
    DoublingVector = 35,
  };
};

// The kinds of live event.
enum class QVEventType : std::int32_t {
  Grinding = 0,
  Merge5 = 1,
  MergeCombo = 2,
  CampAndChill = 3,
  WishingWell = 4,
  DenChest = 5,
};

// One live event the player has taken part in, nested in the player data (keyed by its event id):
// progress, start and end, reward tiers, the popups already shown, the event level and the den values.
class SaveData_Event : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr std::int32_t Format = 4;

  SaveData_Event() = default;
  explicit SaveData_Event(const QVSyncObject& syncData) { SaveData_Event::Import(syncData); }
  explicit SaveData_Event(QVBinaryReader& r) { SaveData_Event::Read(r); }

  void Write(QVBinaryWriter& w) const override;
  // Versions 1 to 4; the trailing start time is read only from version 4, the version that wrote it.
  // The older reward ids become the reward list (id, 1), as import makes them.
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // Without a stored reward map the older reward ids become the pairs (id, 1).
  void Import(const QVSyncObject& syncData) override;

  // Whether the server-adjusted UTC time of the timer service is past the end second.
  bool IsEventOver() const;

  std::optional<std::string> m_eventId;
  std::int32_t m_eventProgress = 0;
  bool m_hasUserStartedEvent = false;
  std::int64_t m_timeOfLastFreeGacha = 0;
  std::int64_t m_timeOfEventEnd = 0;  // Unix seconds
  bool m_hasTeaserBeenShown = false;
  bool m_hasEventStartedBeenShown = false;
  std::optional<std::string> m_eventLevelId = std::string();
  std::vector<std::string> m_rewardIds;
  std::vector<std::int32_t> m_rewardProgressThresholds;
  bool m_hasUserSeenEventUpSellPopup = false;
  bool m_hasUserSeenDoubleOffer = false;
  std::optional<std::string> m_eventAtlasName;
  std::optional<std::string> m_eventIconName;
  bool m_userReceivedFinalMissionReward = false;
  bool m_hasUserClaimedEndOfCompetitionNotification = false;
  std::optional<std::string> m_eventLocalizedName;
  std::optional<std::string> m_eventTeaserUrl;
  std::optional<std::string> m_denEventGroupId;
  std::int32_t m_denEventSubscore = 0;
  std::optional<std::string> m_denEventCustomString;
  std::int32_t m_denEventCustomInt = 0;
  std::int64_t m_denEventCustomLong = 0;
  bool m_didJoinCompetition = false;
  QVEventType m_eventType = QVEventType::Grinding;
  std::optional<EventRewardList> m_rewardMap;
  std::optional<std::vector<std::int32_t>> m_DoubleSpinCosts;
  bool m_mainEventUnlocked = false;
  std::int32_t m_pointsThisBoon = 0;
  bool m_bannerShownFlag = false;
  std::optional<EventRewardList> m_nextTierRewardMap;
  std::int32_t m_eventProgressSinceLastChecked = 0;
  std::int64_t m_timeOfEventStart = 0;  // Unix seconds
  // Points of grants that were still waiting in the points queue for the client when the record was
  // saved, in queue order; they are received at the next start. Only in the sync form (not written
  // while empty).
  std::vector<std::int32_t> m_pendingClientEventCurrency;
  // The paid spins of the ended event's reward doubler not yet collected, and which reached tiers
  // the last of them doubled (one entry per reached tier). Saved with each spin's charge, so a
  // restart neither charges a spin again nor loses one; both empty again once collected. Only in
  // the sync form (not written while 0 / empty); older records read without them.
  std::int32_t m_doubleSpinCount = 0;
  std::vector<bool> m_doublingVector;
};

class SyncData_EventChallange : public QVSyncObject {
 public:
  SyncData_EventChallange() = default;
  SyncData_EventChallange(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    LeaderboardKey = 0,
    HasPlayerEnteredEvent = 1,
    TimeOfEventEnd = 2,
    HasPlayerReceivedFinalReward = 3,
    RawJson = 4,
    CumulativeScore = 5,
  };
};

// A leaderboard challenge of older events. No feature keeps it: the player data's legacy reader
// reads such records to step over them.
class SaveData_Event_Challenge : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr std::int32_t Format = 2;

  SaveData_Event_Challenge() = default;
  explicit SaveData_Event_Challenge(const QVSyncObject& syncData) { SaveData_Event_Challenge::Import(syncData); }
  explicit SaveData_Event_Challenge(QVBinaryReader& r) { SaveData_Event_Challenge::Read(r); }

  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  bool IsEventOver() const;

  std::optional<std::string> m_leaderboardKey;
  bool m_hasPlayerEnteredEvent = false;
  std::int64_t m_timeOfEventEnd = 0;
  bool m_hasPlayerReceivedFinalReward = false;
  std::optional<std::string> m_rawJson;
  std::int32_t m_cumulativeScore = -1;
};

}  // namespace ashvale

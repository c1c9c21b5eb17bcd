#include "save/records/PlayerDataLegacyRecords.h"

#include <chrono>
#include <exception>

#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "save/QVSyncUtils.h"
#include "save/records/SmallRecordsBinary.h"
#include "save/records/SyncData_TimeStamp.h"

namespace ashvale {

namespace {

// The sync forms' key numbers of the nested records (their enums live with their records).
namespace ShopKeys {
enum : int {
  UnlocksActivatedByPlayer = 0,
  HardCoinIDsPurchased = 1,
  DailyPass = 2,
  DidPurchasePremiumLand = 3,
  DidPurchaseStarterPack = 4,
  EventTimedOffersPurchased = 5,
  PurchasedTimedBundleChests = 6,
  PurchasedProgressionDupes = 7,
  SmartTimedShopEntries = 8,
  DidPurchasePremiumLand2 = 9,
  DidPurchasePremiumLand3 = 10,
  ShopLimitedItems = 11,
};
}
namespace EventKeys {
enum : int {
  EventId = 0,
  EventProgress = 1,
  HasUserStartedEvent = 2,
  TimeOfLastFreeGacha = 3,
  TimeOfEventEnd = 4,
  HasTeaserBeenShown = 5,
  HasEventStartedBeenShown = 6,
  EventLevelId = 7,
  RewardProgressThresholds = 9,
  HasUserSeenEventOverPopup = 10,
  HasUserSeenDoubleOffer = 11,
  EventAtlasName = 12,
  EventIconName = 13,
  HasUserReceivedFinalMissionReward = 14,
  TimeOfEventStart = 32,
};
}

constexpr int kFormatMarkerKey = -1;
// Ticks (100 ns) from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;

std::string LongText(std::int64_t value) {
  return std::to_string(value);
}

}  // namespace

std::vector<std::string> PlayerDataLegacyRecords::ReadStrings(QVBinaryReader& r) {
  const std::int32_t count = r.ReadCount(1);
  std::vector<std::string> list;
  list.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) list.push_back(r.ReadString());
  return list;
}

std::vector<std::int32_t> PlayerDataLegacyRecords::ReadInts(QVBinaryReader& r) {
  const std::int32_t count = r.ReadCount(4);
  std::vector<std::int32_t> list;
  list.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) list.push_back(r.ReadInt32());
  return list;
}

QVSyncObject PlayerDataLegacyRecords::ReadPermaCostIncs(QVBinaryReader& r) {
  QVSyncObject data;
  if (r.ReadInt32() < 1) return data;
  const std::int32_t count = r.ReadCount(5);
  QVSyncObject increments;
  for (std::int32_t i = 0; i < count; ++i) {
    std::string tag = r.ReadString();
    increments.SetValue(tag, QVSyncValue(r.ReadInt32()));
  }
  data.SetValue(0, increments);
  return data;
}

QVSyncObject PlayerDataLegacyRecords::ReadShop(QVBinaryReader& r) {
  const std::int32_t v = r.ReadInt32();
  std::optional<std::vector<std::string>> unlocks, hardCoins;
  std::optional<QVSyncObject> dailyPass;
  bool premiumLand = false, starterPack = false, premiumLand2 = false, premiumLand3 = false;
  std::vector<std::string> eventOffers, bundleChests, progressionDupes;
  QVSyncObject timedEntries, limitedItems;
  [&] {
    if (v < 1) return;
    unlocks = ReadStrings(r);
    if (v < 2) return;
    hardCoins = ReadStrings(r);
    if (v < 3) return;
    if (r.ReadBoolean()) dailyPass = ReadDailyPass(r);
    if (v < 4) return;
    premiumLand = r.ReadBoolean();
    if (v < 5) return;
    starterPack = r.ReadBoolean();
    if (v < 6) return;
    eventOffers = ReadStrings(r);
    if (v < 7) return;
    bundleChests = ReadStrings(r);
    if (v < 8) return;
    progressionDupes = ReadStrings(r);
    if (v < 9) return;
    const std::int32_t entries = r.ReadCount(4);
    for (std::int32_t i = 0; i < entries; ++i) {
      QVSyncObject entry;
      std::optional<std::string> id;
      if (r.ReadInt32() >= 1) {
        id = r.ReadString();
        entry.SetValue(0, QVSyncValue(*id));
        entry.SetValue(1, QVSyncValue(r.ReadString()));
        entry.SetValue(2, QVSyncValue(r.ReadInt32()));
        entry.SetValue(3, QVSyncValue(r.ReadInt32()));
      } else {
        entry.SetValue(0, QVSyncValue(nullptr));
        entry.SetValue(1, QVSyncValue(nullptr));
        entry.SetValue(2, QVSyncValue(0));
        entry.SetValue(3, QVSyncValue(0));
      }
      timedEntries.SetValue(id.value_or(""), entry);
    }
    if (v < 10) return;
    premiumLand2 = r.ReadBoolean();
    premiumLand3 = r.ReadBoolean();
    if (v < 11) return;
    const std::int32_t items = r.ReadCount(4);
    for (std::int32_t i = 0; i < items; ++i) {
      QVSyncObject item;
      std::optional<std::string> id;
      if (r.ReadInt32() >= 1) {
        id = r.ReadString();
        item.SetValue(0, QVSyncValue(*id));
        item.SetValue(1, QVSyncValue(r.ReadInt32()));
      } else {
        item.SetValue(0, QVSyncValue(nullptr));
        item.SetValue(1, QVSyncValue(0));
      }
      limitedItems.SetValue(id.value_or(""), item);
    }
  }();

  QVSyncObject data;
  if (unlocks) data.SetValue(ShopKeys::UnlocksActivatedByPlayer, QVSyncUtils::SerializeList(*unlocks));
  if (hardCoins) data.SetValue(ShopKeys::HardCoinIDsPurchased, QVSyncUtils::SerializeList(*hardCoins));
  if (dailyPass) data.SetValue(ShopKeys::DailyPass, *dailyPass);
  data.SetValue(ShopKeys::DidPurchasePremiumLand, QVSyncValue(premiumLand));
  data.SetValue(ShopKeys::DidPurchaseStarterPack, QVSyncValue(starterPack));
  data.SetValue(ShopKeys::EventTimedOffersPurchased, QVSyncUtils::SerializeList(eventOffers));
  data.SetValue(ShopKeys::PurchasedTimedBundleChests, QVSyncUtils::SerializeList(bundleChests));
  data.SetValue(ShopKeys::PurchasedProgressionDupes, QVSyncUtils::SerializeList(progressionDupes));
  if (!timedEntries.IsEmpty()) data.SetValue(ShopKeys::SmartTimedShopEntries, timedEntries);
  data.SetValue(ShopKeys::DidPurchasePremiumLand2, QVSyncValue(premiumLand2));
  data.SetValue(ShopKeys::DidPurchasePremiumLand3, QVSyncValue(premiumLand3));
  if (!limitedItems.IsEmpty()) data.SetValue(ShopKeys::ShopLimitedItems, limitedItems);
  return data;
}

QVSyncObject PlayerDataLegacyRecords::ReadDailyPass(QVBinaryReader& r) {
  std::int32_t gemsPerDay = 0, totalDays = 0, collected = 0, left = 0;
  std::int64_t created = 0, lastCollected = 0, lastUpdated = 0;
  try {
    const std::int32_t v = r.ReadInt32();
    if (v >= 1) {
      gemsPerDay = r.ReadInt32();
      totalDays = r.ReadInt32();
      collected = r.ReadInt32();
      left = r.ReadInt32();
      created = r.ReadInt64();
      lastCollected = r.ReadInt64();
      lastUpdated = v >= 2 ? r.ReadInt64() : lastCollected;
    }
  } catch (const QVBinaryException& error) {
    ErrorReporting::RecordException(error, "Failed to load Daily Pass data. Filling with defaults.");
    const std::int64_t now = kUnixEpochTicks + QVDate::UtcNow().time_since_epoch().count();
    gemsPerDay = 25;
    totalDays = 30;
    collected = 0;
    left = 30;
    created = lastCollected = lastUpdated = now;
  }
  QVSyncObject data;
  data.SetValue(kFormatMarkerKey, QVSyncValue(2));
  data.SetValue(0, QVSyncValue(gemsPerDay));
  data.SetValue(1, QVSyncValue(totalDays));
  data.SetValue(2, QVSyncValue(collected));
  data.SetValue(3, QVSyncValue(left));
  data.SetValue(4, QVSyncValue(LongText(created)));
  data.SetValue(5, QVSyncValue(LongText(lastCollected)));
  data.SetValue(6, QVSyncValue(LongText(lastUpdated)));
  return data;
}

QVSyncObject PlayerDataLegacyRecords::ReadPurpleStarManager(QVBinaryReader& r) {
  QVSyncObject data;
  if (r.ReadInt32() < 1) return data;
  const std::int32_t left = r.ReadInt32();
  SaveData_TimeStamp appointment;
  ReadBinary(r, appointment);
  data.SetValue(0, SyncData_TimeStamp::Export(appointment));
  data.SetValue(1, QVSyncValue(left));
  return data;
}

QVSyncObject PlayerDataLegacyRecords::ReadVictoryChest(QVBinaryReader& r) {
  std::optional<std::string> name;
  std::int64_t unlockStart = 0;
  bool started = false;
  if (r.ReadInt32() >= 1) {
    name = r.ReadString();
    unlockStart = r.ReadInt64();
    started = r.ReadBoolean();
  }
  QVSyncObject data;
  data.SetValue(0, QVSyncValue(name));
  data.SetValue(1, QVSyncValue(LongText(unlockStart)));
  data.SetValue(2, QVSyncValue(started));
  return data;
}

QVSyncObject PlayerDataLegacyRecords::FreshDailyQuest(bool hasFeature, bool hasDPUnlocked) {
  QVSyncObject data;
  data.SetValue(kFormatMarkerKey, QVSyncValue(1));
  data.SetValue(0, QVSyncValue(0));
  data.SetValue(1, QVSyncValue(0));
  data.SetValue(2, QVSyncValue(false));
  data.SetValue(3, QVSyncValue(hasFeature));
  data.SetValue(4, QVSyncValue(false));
  data.SetValue(5, QVSyncValue(LongText(0)));
  data.SetValue(6, QVSyncValue(nullptr));
  data.SetValue(7, QVSyncValue(false));
  data.SetValue(18, QVSyncValue(hasDPUnlocked));
  return data;
}

QVSyncObject PlayerDataLegacyRecords::ReadDailyQuest(QVBinaryReader& r) {
  r.ReadInt32();  // the version: the layout never changed
  QVSyncObject data;
  data.SetValue(kFormatMarkerKey, QVSyncValue(1));
  data.SetValue(0, QVSyncValue(r.ReadInt32()));
  data.SetValue(1, QVSyncValue(r.ReadInt32()));
  data.SetValue(2, QVSyncValue(r.ReadBoolean()));
  data.SetValue(3, QVSyncValue(r.ReadBoolean()));
  data.SetValue(4, QVSyncValue(r.ReadBoolean()));
  data.SetValue(5, QVSyncValue(LongText(r.ReadInt64())));
  data.SetValue(6, QVSyncValue(r.ReadString()));
  const bool active = r.ReadBoolean();
  data.SetValue(7, QVSyncValue(active));
  data.SetValue(18, QVSyncValue(true));  // not in the legacy form
  if (active) {
    data.SetValue(8, QVSyncValue(r.ReadString()));
    data.SetValue(9, QVSyncValue(r.ReadString()));
    data.SetValue(10, QVSyncValue(r.ReadString()));
    data.SetValue(11, QVSyncValue(r.ReadInt32()));
    data.SetValue(12, QVSyncValue(r.ReadInt32()));
    data.SetValue(13, QVSyncValue(r.ReadString()));
    data.SetValue(14, QVSyncValue(r.ReadInt32()));
    data.SetValue(15, QVSyncValue(r.ReadSingle()));
    data.SetValue(16, QVSyncValue(r.ReadString()));
    data.SetValue(17, QVSyncValue(r.ReadInt32()));
  }
  return data;
}

QVSyncObject PlayerDataLegacyRecords::ReadEvent(QVBinaryReader& r) {
  const std::int32_t v = r.ReadInt32();
  QVSyncObject data;
  if (v >= 1) {
    data.SetValue(EventKeys::EventId, QVSyncValue(r.ReadString()));
    data.SetValue(EventKeys::EventProgress, QVSyncValue(r.ReadInt32()));
    data.SetValue(EventKeys::HasUserStartedEvent, QVSyncValue(r.ReadBoolean()));
    data.SetValue(EventKeys::TimeOfLastFreeGacha, QVSyncValue(LongText(r.ReadInt64())));
    data.SetValue(EventKeys::TimeOfEventEnd, QVSyncValue(LongText(r.ReadInt64())));
    data.SetValue(EventKeys::HasTeaserBeenShown, QVSyncValue(r.ReadBoolean()));
    data.SetValue(EventKeys::HasEventStartedBeenShown, QVSyncValue(r.ReadBoolean()));
  }
  if (v >= 2) {
    data.SetValue(EventKeys::EventLevelId, QVSyncValue(r.ReadString()));
    ReadStrings(r);  // the reward ids of the oldest events: no longer stored
    data.SetValue(EventKeys::RewardProgressThresholds, QVSyncUtils::SerializeArray(ReadInts(r)));
    data.SetValue(EventKeys::HasUserSeenEventOverPopup, QVSyncValue(r.ReadBoolean()));
    data.SetValue(EventKeys::HasUserSeenDoubleOffer, QVSyncValue(r.ReadBoolean()));
  }
  if (v >= 3) {
    data.SetValue(EventKeys::EventAtlasName, QVSyncValue(r.ReadString()));
    data.SetValue(EventKeys::EventIconName, QVSyncValue(r.ReadString()));
  }
  if (v >= 4) data.SetValue(EventKeys::HasUserReceivedFinalMissionReward, QVSyncValue(r.ReadBoolean()));
  data.SetValue(EventKeys::TimeOfEventStart, QVSyncValue(LongText(r.ReadInt64())));
  return data;
}

void PlayerDataLegacyRecords::SkipEventChallenge(QVBinaryReader& r) {
  const std::int32_t v = r.ReadInt32();
  if (v >= 1) {
    r.ReadString();
    r.ReadBoolean();
    r.ReadInt64();
    r.ReadBoolean();
    r.ReadString();
  }
  if (v >= 2) r.ReadInt32();
}

}  // namespace ashvale

/*
 * Moves the dragon house's state between live records and keyed sync objects. The outer record's
 * Export asks each nested record for its own object, and its Import builds each nested record
 * anew, so an import replaces earlier content instead of merging with it. Sets travel as lists,
 * and 64-bit times as decimal text. Furniture counts are the exception to numbered keys: they are
 * stored under the template names, and AddItemAmount changes them through SetItemAmount, which
 * drops an entry that falls below 1.
 */
#include "save/records/SaveData_DragonHouse.h"

#include <algorithm>

#include "core/DateTimeUtils.h"
#include "save/QVSyncUtils.h"

namespace ashvale {

namespace {

using HK = SyncData_DragonHouse;
using DK = SyncData_DragonHouse_DailyDeals;

// Rebuilds a set from the list that Export made of its members; it starts empty, so nothing from
// the set it replaces is kept.
StringSet ReadSet(const QVSyncObject& syncData, int key) {
  StringSet set;
  for (const std::string& text : QVSyncUtils::TryDeserializeList<std::string>(syncData, key)) set.Add(text);
  return set;
}

// Mirrors Export, which writes no key for a deal that is not set: the missing key comes back as an
// empty optional, and the reset keeps a deal from before the import from surviving.
void ReadDeal(const QVSyncObject& syncData, int key, std::optional<SaveData_TimedShopEntry>& deal) {
  SyncData_TimedShopEntry entry;
  if (syncData.TryGetSyncObject(key, entry)) deal.emplace(entry);
  else deal.reset();
}

}  // namespace

// --- Inventory

QVSyncObject SaveData_DragonHouse_Inventory::Export() const {
  QVSyncObject data;
  // The item name itself is the key, so renaming a template orphans the counts saved under its old
  // name.
  for (const auto& [name, count] : m_items) data.SetValue(name, QVSyncValue(count));
  return data;
}

void SaveData_DragonHouse_Inventory::Import(const QVSyncObject& syncData) {
  m_items.Clear();
  for (const std::string& name : syncData.GetKeys()) m_items.Set(name, syncData.GetInt(name));
}

std::int32_t SaveData_DragonHouse_Inventory::GetItemAmount(const std::string& prefabName) const {
  const std::int32_t* count = m_items.Find(prefabName);
  return count ? *count : 0;
}

void SaveData_DragonHouse_Inventory::SetItemAmount(const std::string& prefabName, std::int32_t amount) {
  // Dropping the entry rather than storing 0 keeps emptied items out of Items() and out of the
  // exported object.
  if (amount < 1) {
    m_items.Remove(prefabName);
    return;
  }
  m_items.Set(prefabName, amount);
}

void SaveData_DragonHouse_Inventory::AddItemAmount(const std::string& prefabName, std::int32_t amount) {
  // The sum is taken in 64 bits because two int32 values can overflow. A count of 5 with -8 gives
  // -3, is clamped to 0 and so removed by SetItemAmount; a count at INT32_MAX with 1 added stays
  // at INT32_MAX.
  const std::int64_t sum = static_cast<std::int64_t>(GetItemAmount(prefabName)) + amount;
  SetItemAmount(prefabName, static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX)));
}

std::int64_t SaveData_DragonHouse_Inventory::GetTotalItemCount(const std::vector<std::string>& excludedNameParts) const {
  // Kept in 64 bits, since the int32 counts may together exceed int32.
  std::int64_t total = 0;
  for (const auto& [name, count] : m_items) {
    // A part matches anywhere in the name, with case respected. With chair_red 2, chair_blue 3 and
    // lamp 1, the part chair leaves a total of 1. An empty part is found in any name and would
    // exclude everything.
    const bool excluded = std::any_of(excludedNameParts.begin(), excludedNameParts.end(),
                                      [&name](const std::string& part) { return name.find(part) != std::string::npos; });
    if (!excluded) total += count;
  }
  return total;
}

// --- Daily deals

QVSyncObject SaveData_DragonHouse_DailyDeals::Export() const {
  SyncData_DragonHouse_DailyDeals data;
  if (Item1) data.SetValue(DK::Item1, Item1->Export());
  if (Item2) data.SetValue(DK::Item2, Item2->Export());
  if (Item3) data.SetValue(DK::Item3, Item3->Export());
  if (ItemX) data.SetValue(DK::ItemX, ItemX->Export());
  // Written as decimal text and read back as a number by GetLong under the same key.
  data.SetValue(DK::RefreshTimeKey, QVSyncValue(std::to_string(LastRefreshTime)));
  return data;
}

void SaveData_DragonHouse_DailyDeals::Import(const QVSyncObject& syncData) {
  ReadDeal(syncData, DK::Item1, Item1);
  ReadDeal(syncData, DK::Item2, Item2);
  ReadDeal(syncData, DK::Item3, Item3);
  ReadDeal(syncData, DK::ItemX, ItemX);
  LastRefreshTime = syncData.GetLong(DK::RefreshTimeKey);
}

void SaveData_DragonHouse_DailyDeals::SetResfreshTimeNow() {
  LastRefreshTime = DateTimeUtils::GetCurrentEpochSeconds();
}

// --- Tutorial

QVSyncObject SaveData_DragonHouse_Tutorial::Export() const {
  SyncData_DragonHouse_Tutorial data;
  data.SetValue(SyncData_DragonHouse_Tutorial::DidSpawnRiggedItem, QVSyncValue(DidSpawnRiggedItem));
  data.SetValue(SyncData_DragonHouse_Tutorial::DidPurchaseRiggedGacha, QVSyncValue(DidPurchaseRiggedGacha));
  return data;
}

void SaveData_DragonHouse_Tutorial::Import(const QVSyncObject& syncData) {
  DidSpawnRiggedItem = syncData.GetBool(SyncData_DragonHouse_Tutorial::DidSpawnRiggedItem);
  DidPurchaseRiggedGacha = syncData.GetBool(SyncData_DragonHouse_Tutorial::DidPurchaseRiggedGacha);
}

// --- Dragon house

QVSyncObject SaveData_DragonHouse::Export() const {
  SyncData_DragonHouse data;
  data.SetValue(HK::Inventory, InventoryData.Export());
  data.SetValue(HK::Basket, Basket.Export());
  data.SetValue(HK::DailyDeals, DailyDeals.Export());
  data.SetValue(HK::SeenDailyDeals, QVSyncValue(SeenDailyDeals));
  data.SetValue(HK::SeenShopItems, QVSyncUtils::SerializeList(PlayerSeenShopItems.Members()));
  data.SetValue(HK::NotSeenInventoryItems, QVSyncUtils::SerializeList(PlayerNotSeenInventoryItems.Members()));
  data.SetValue(HK::MergeRequiresOverlap, QVSyncValue(MergeRequiresOverlap));
  data.SetValue(HK::BeaconUnlocked, QVSyncValue(BeaconUnlocked));
  data.SetValue(HK::TotalMoodPoints, QVSyncValue(TotalMoodPoints));
  data.SetValue(HK::Tutorial, Tutorial.Export());
  data.SetValue(HK::DustSpawnTimestamp, QVSyncValue(std::to_string(DustSpawnTimestamp)));
  data.SetValue(HK::BunniesInHouse, dustBunniesInDragonHouse.Export());
  data.SetValue(HK::BunniesInCamp, dustBunniesInCamp.Export());
  data.SetValue(HK::MayhemStartTimestamp, QVSyncValue(std::to_string(MayhemStartTimestamp)));
  data.SetValue(HK::MayhemStampCount, QVSyncValue(MayhemStampCount));
  data.SetValue(HK::MayhemCrateCollectedCount, QVSyncValue(MayhemCrateCollectedCount));
  data.SetValue(HK::MayhemCrateCollectedDay, QVSyncValue(MayhemCrateCollectedDay));
  data.SetValue(HK::MayhemCampIntroIsPending, QVSyncValue(MayhemCampIntroIsPending));
  data.SetValue(HK::CampConnectionRewards, QVSyncUtils::SerializeList(CCRewards.Members()));
  data.SetValue(HK::MaximumMoodPoints, QVSyncValue(MaximumMoodPoints));
  return data;
}

void SaveData_DragonHouse::Import(const QVSyncObject& syncData) {
  // Scratch object shared by the four reads below. Each read tests TryGetSyncObject before using
  // it, so what a previous read left in it is not taken for a missing key's content; a
  // default-built record is used instead.
  QVSyncObject nested;
  InventoryData = syncData.TryGetSyncObject(HK::Inventory, nested) ? SaveData_DragonHouse_Inventory(nested)
                                                                    : SaveData_DragonHouse_Inventory();
  Basket = syncData.TryGetSyncObject(HK::Basket, nested) ? SaveData_DragonHouse_Inventory(nested)
                                                          : SaveData_DragonHouse_Inventory();
  DailyDeals = syncData.TryGetSyncObject(HK::DailyDeals, nested) ? SaveData_DragonHouse_DailyDeals(nested)
                                                                  : SaveData_DragonHouse_DailyDeals();
  Tutorial = syncData.TryGetSyncObject(HK::Tutorial, nested) ? SaveData_DragonHouse_Tutorial(nested)
                                                              : SaveData_DragonHouse_Tutorial();
  SeenDailyDeals = syncData.GetBool(HK::SeenDailyDeals);
  PlayerSeenShopItems = ReadSet(syncData, HK::SeenShopItems);
  PlayerNotSeenInventoryItems = ReadSet(syncData, HK::NotSeenInventoryItems);
  CCRewards = ReadSet(syncData, HK::CampConnectionRewards);
  // Presence is checked first because the default here is true: GetBool alone could not tell a
  // missing key from a stored false.
  MergeRequiresOverlap = syncData.ContainsKey(HK::MergeRequiresOverlap) ? syncData.GetBool(HK::MergeRequiresOverlap) : true;
  BeaconUnlocked = syncData.GetBool(HK::BeaconUnlocked);
  TotalMoodPoints = syncData.GetInt(HK::TotalMoodPoints);
  DustSpawnTimestamp = syncData.GetULong(HK::DustSpawnTimestamp);
  MayhemStartTimestamp = syncData.GetULong(HK::MayhemStartTimestamp);
  MayhemStampCount = syncData.GetInt(HK::MayhemStampCount);
  MayhemCrateCollectedCount = syncData.GetInt(HK::MayhemCrateCollectedCount);
  MayhemCrateCollectedDay = syncData.GetInt(HK::MayhemCrateCollectedDay);
  MayhemCampIntroIsPending = syncData.GetBool(HK::MayhemCampIntroIsPending);
  dustBunniesInCamp = SaveData_DustBunnies(syncData.GetSyncObject(HK::BunniesInCamp));
  dustBunniesInDragonHouse = SaveData_DustBunnies(syncData.GetSyncObject(HK::BunniesInHouse));
  // Has to follow the read of TotalMoodPoints, which it uses as a floor: a stored maximum of 50
  // with a total of 120 gives 120, while 200 stays 200.
  MaximumMoodPoints = std::max(syncData.GetInt(HK::MaximumMoodPoints), TotalMoodPoints);
}

}  // namespace ashvale

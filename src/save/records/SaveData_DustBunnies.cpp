/*
 * Keeps a list of dust bunnies, counts and removes entries, and converts the list and its time
 * stamp to and from sync objects. Counts are found by scanning the list on each call, so there is
 * no separate counter to keep in step. The wait is measured from m_timestamp, which only Import
 * sets here; adding or consuming a bunny leaves it alone, so restarting the wait is up to the
 * caller.
 */
#include "save/records/SaveData_DustBunnies.h"

#include <algorithm>
#include <limits>

#include "core/DateTimeUtils.h"
#include "save/QVSyncUtils.h"

namespace ashvale {

QVSyncObject SaveData_DustBunnyItem::Export() const {
  SyncData_DustBunnyItem data;
  // Stored as text so that all 64 bits of the GUID survive; Import turns it back with GetULong.
  data.SetValue(SyncData_DustBunnyItem::ObjectId, std::to_string(objectId));
  data.SetValue(SyncData_DustBunnyItem::Bunny, bunny);
  data.SetValue(SyncData_DustBunnyItem::Dust, dust);
  data.SetValue(SyncData_DustBunnyItem::IsHidden, isHidden);
  data.SetValue(SyncData_DustBunnyItem::LevelId, levelId);
  return data;
}

void SaveData_DustBunnyItem::Import(const QVSyncObject& syncData) {
  objectId = syncData.GetULong(SyncData_DustBunnyItem::ObjectId);
  bunny = syncData.GetString(SyncData_DustBunnyItem::Bunny);
  dust = syncData.GetInt(SyncData_DustBunnyItem::Dust);
  isHidden = syncData.GetBool(SyncData_DustBunnyItem::IsHidden);
  levelId = syncData.GetString(SyncData_DustBunnyItem::LevelId);
}

void SaveData_DustBunnies::AddBunnyData(std::uint64_t objectId, std::string bunny, std::int32_t dust, bool isHidden,
                                        std::string levelId) {
  SaveData_DustBunnyItem item;
  item.objectId = objectId;
  item.bunny = std::move(bunny);
  item.dust = dust;
  item.isHidden = isHidden;
  item.levelId = std::move(levelId);
  o_bunniesData.push_back(std::move(item));
}

std::int32_t SaveData_DustBunnies::GetVisibleBunniesCount() const {
  return static_cast<std::int32_t>(
      std::count_if(o_bunniesData.begin(), o_bunniesData.end(), [](const auto& item) { return !item.isHidden; }));
}

std::int32_t SaveData_DustBunnies::GetBunniesCountForGUID(std::uint64_t objectId, bool onlyVisible) const {
  return static_cast<std::int32_t>(std::count_if(o_bunniesData.begin(), o_bunniesData.end(), [&](const auto& item) {
    // With onlyVisible false the second test passes for hidden items as well. If object 7 holds
    // one hidden and one visible item, the result is 1 with the flag and 2 without it.
    return item.objectId == objectId && (!onlyVisible || !item.isHidden);
  }));
}

std::optional<SaveData_DustBunnyItem> SaveData_DustBunnies::ConsumeBunnyFor(std::uint64_t objectId) {
  // Looks at the object only, so a hidden item can be taken too. The earliest added match wins.
  const auto found = std::find_if(o_bunniesData.begin(), o_bunniesData.end(),
                                  [objectId](const SaveData_DustBunnyItem& item) { return item.objectId == objectId; });
  if (found == o_bunniesData.end()) return std::nullopt;
  // The item is moved out first, because erase destroys or overwrites that element and makes the
  // iterator invalid.
  SaveData_DustBunnyItem item = std::move(*found);
  o_bunniesData.erase(found);
  return item;
}

std::int64_t SaveData_DustBunnies::GetDustBunniesElapsedTime() const {
  // The stamp is made signed before subtracting, so a stamp ahead of the clock gives a negative
  // number where unsigned arithmetic would wrap to a huge one.
  return DateTimeUtils::GetCurrentEpochSeconds() - static_cast<std::int64_t>(m_timestamp);
}

std::int64_t SaveData_DustBunnies::GetSecondsUntilNextSpawn(std::optional<std::int64_t> dragonDustTimeDelta) const {
  if (!dragonDustTimeDelta) return std::numeric_limits<std::int64_t>::max();
  // A wait of 300 with 120 seconds elapsed gives 180; with 450 elapsed it gives -150.
  return *dragonDustTimeDelta - GetDustBunniesElapsedTime();
}

QVSyncObject SaveData_DustBunnies::Export() const {
  SyncData_DustBunnies data;
  data.SetValue(SyncData_DustBunnies::Timestamp, std::to_string(m_timestamp));
  data.SetValue(SyncData_DustBunnies::DustBunnyItems, QVSyncUtils::SerializeSyncObjectList(o_bunniesData));
  return data;
}

void SaveData_DustBunnies::Import(const QVSyncObject& syncData) {
  m_timestamp = syncData.GetULong(SyncData_DustBunnies::Timestamp);
  // The loop below only appends, so without this a second import would add to the old items.
  o_bunniesData.clear();
  for (const SyncData_DustBunnyItem& item :
       QVSyncUtils::TryDeserializeSyncObjectList<SyncData_DustBunnyItem>(syncData, SyncData_DustBunnies::DustBunnyItems))
    o_bunniesData.emplace_back(item);
}

}  // namespace ashvale

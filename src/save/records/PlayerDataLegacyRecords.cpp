/*
 * Turns the legacy binary form of nested player records into sync objects. Most readers build the
 * matching record from the reader and return its export, while the victory chest is decoded by
 * hand. All of them advance the same reader, so they must be called in the order in which the
 * records were written.
 */
#include "save/records/PlayerDataLegacyRecords.h"

#include "save/records/SaveData_DailyQuest.h"
#include "save/records/SaveData_Event.h"
#include "save/records/SaveData_Purchase.h"
#include "save/records/SaveData_Shop.h"
#include "save/records/SmallRecordsBinary.h"

namespace ashvale {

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
  // The count is known before the loop, so the list is allocated once. An int32 takes 4 bytes,
  // hence the 4 given to ReadCount, where ReadStrings gives 1 for texts of varying length.
  list.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) list.push_back(r.ReadInt32());
  return list;
}

QVSyncObject PlayerDataLegacyRecords::ReadPermaCostIncs(QVBinaryReader& r) {
  return SaveData_PermaCostIncs(r).Export();
}

QVSyncObject PlayerDataLegacyRecords::ReadShop(QVBinaryReader& r) {
  return SaveData_Shop(r).Export();
}

QVSyncObject PlayerDataLegacyRecords::ReadDailyPass(QVBinaryReader& r) {
  return SaveData_DailyPass(r).Export();
}

QVSyncObject PlayerDataLegacyRecords::ReadPurpleStarManager(QVBinaryReader& r) {
  return SaveData_PurpleStarManager(r).Export();
}

QVSyncObject PlayerDataLegacyRecords::ReadVictoryChest(QVBinaryReader& r) {
  std::optional<std::string> name;
  std::int64_t unlockStart = 0;
  bool started = false;
  // The leading int32 is the format version. Below 1 nothing more is read, and the export holds no
  // name, "0" and false.
  if (r.ReadInt32() >= 1) {
    name = r.ReadString();
    unlockStart = r.ReadInt64();
    started = r.ReadBoolean();
  }
  QVSyncObject data;
  data.SetValue(0, QVSyncValue(name));
  // The 64-bit start value is exported as decimal text, so 1500 becomes "1500".
  data.SetValue(1, QVSyncValue(std::to_string(unlockStart)));
  data.SetValue(2, QVSyncValue(started));
  return data;
}

QVSyncObject PlayerDataLegacyRecords::FreshDailyQuest(bool hasFeature, bool hasDPUnlocked) {
  // Everything except the two flags keeps the value the record's default construction gives it.
  SaveData_DailyQuest quest;
  quest.hasFeature = hasFeature;
  quest.hasDPUnlocked = hasDPUnlocked;
  return quest.Export();
}

QVSyncObject PlayerDataLegacyRecords::ReadDailyQuest(QVBinaryReader& r) {
  return SaveData_DailyQuest(r).Export();
}

QVSyncObject PlayerDataLegacyRecords::ReadEvent(QVBinaryReader& r) {
  return SaveData_Event(r).Export();
}

// The record is built only to move the reader past its bytes, so that the next read starts at the
// right place.
void PlayerDataLegacyRecords::SkipEventChallenge(QVBinaryReader& r) {
  (void)SaveData_Event_Challenge(r);
}

}  // namespace ashvale

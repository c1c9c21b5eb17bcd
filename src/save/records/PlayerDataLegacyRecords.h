#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "save/QVSyncObject.h"
#include "save/records/QVBinaryReader.h"

namespace ashvale {

// The legacy binary forms of the feature records nested in an old player file, each read into the
// sync object its record exports, so that a migrated player keeps them. Every read throws
// QVBinaryException on truncated or malformed data (the player file's read then fails as a whole).
class PlayerDataLegacyRecords {
 public:
  // Tag-to-increment map under key 0 (from version 1).
  static QVSyncObject ReadPermaCostIncs(QVBinaryReader& r);
  // Each of these reads its record (SaveData_Shop, SaveData_DailyPass ...) and returns its export.
  // The shop record with its daily pass, smart timed entries and limited items (versions 1 to 11).
  static QVSyncObject ReadShop(QVBinaryReader& r);
  // Stars left and the appointment (from version 1).
  static QVSyncObject ReadPurpleStarManager(QVBinaryReader& r);
  static QVSyncObject ReadVictoryChest(QVBinaryReader& r);
  static QVSyncObject ReadDailyQuest(QVBinaryReader& r);
  // A failed read is reported and gives the defaults of a new 30-day pass, as the daily pass does.
  static QVSyncObject ReadDailyPass(QVBinaryReader& r);
  static QVSyncObject ReadEvent(QVBinaryReader& r);
  // Reads an old leaderboard challenge record and drops it.
  static void SkipEventChallenge(QVBinaryReader& r);

  // An int32 count, then that many texts / int32 values.
  static std::vector<std::string> ReadStrings(QVBinaryReader& r);
  static std::vector<std::int32_t> ReadInts(QVBinaryReader& r);

  // The export of a fresh daily quest record: the format marker, nothing running.
  static QVSyncObject FreshDailyQuest(bool hasFeature, bool hasDPUnlocked);
};

}  // namespace ashvale

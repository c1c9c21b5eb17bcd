/*
 * Gives the save engine the functions that turn older binary records into sync objects, looked up
 * by record type. Each of them decodes one kind of record and exports it, while a separate reader
 * takes just the map version from a level record. Data that does not decode gives an empty
 * optional.
 */
#include "game/LevelRecordReaders.h"

#include <optional>
#include <span>
#include <vector>

#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "game/SaveData_Level.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_HomeStats.h"
#include "save/records/SaveData_LevelStats.h"

namespace ashvale {
namespace {

template <class T>
std::optional<QVSyncObject> ReadAs(std::span<const std::uint8_t> bytes) {
  QVBinaryResult<T> read = ReadBinaryRecord<T>(bytes);
  if (!read) return std::nullopt;
  return read.Value().Export();
}

// Failure arrives here as a QVBinaryException, not as a failed result; other exceptions pass
// through to the caller.
std::optional<std::int32_t> ReadMapVersion(const std::vector<std::uint8_t>& bytes) {
  try {
    QVBinaryReader reader(bytes);
    return SaveData_Level::ReadOnlyToMapVersion(reader);
  } catch (const QVBinaryException&) {
    return std::nullopt;
  }
}

}  // namespace

void LevelRecordReaders::Register() {
  QVSaveLoad::RegisterBinaryRecordType(QVSaveLoad::kLevelRecordType, ReadAs<SaveData_Level>);
  QVSaveLoad::RegisterBinaryRecordType(QVSaveLoad::kLevelStatsRecordType, ReadAs<SaveData_LevelStats>);
  QVSaveLoad::RegisterBinaryRecordType("SaveData_HomeStats", ReadAs<SaveData_HomeStats>);
  QVSaveLoad::RegisterBinaryRecordType("SaveData_BringHome", ReadAs<SaveData_BringHome>);
  QVSaveLoad::RegisterBinaryRecordType("SaveData_OwnedMonsters", ReadAs<SaveData_OwnedMonsters>);
  QVSaveLoad::SetLevelVersionReader(ReadMapVersion);
}

}  // namespace ashvale

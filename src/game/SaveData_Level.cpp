/*
 * Converts a level record to and from two forms: a sync object whose parts are found by key, and a
 * binary stream whose parts are found by their order alone. In the sync form a part such as the
 * board, the camera or the goals may be missing, and the exists flags and optionals carry that
 * from Import back out through Export. In the binary form the leading version number decides how
 * far Read goes, so Write and Read have to change together, with a higher Format for a new field.
 */
#include "game/SaveData_Level.h"

#include <span>

#include "core/ErrorReporting.h"
#include "core/GlobalsSceneUtils.h"
#include "core/Timer.h"
#include "platform/engine/EngineLog.h"
#include "save/SyncData_Timer.h"
#include "save/records/SmallRecordsBinary.h"

namespace ashvale {
namespace {

using LevelKeys = SyncData_Level::Keys;

// The save form of a newly made play timer, for files that carry none.
SaveData_Timer FreshPlayTimer() {
  return Timer().GetSaveDataObject();
}

// Export and Write share this test, so both forms leave out the same objects.
bool IsSaveable(const SaveData_DrawnObject& object) {
  return object.m_prefabName && !object.m_prefabName->empty();
}

QVSyncObject ExportDrawnObjects(const std::vector<SaveData_DrawnObject>& objects) {
  // The two lists run in step: guids[i] belongs to kept[i], and so does keys[i] below. The
  // pointers refer into the caller's vector, which must not change until the export is done.
  std::vector<const SaveData_DrawnObject*> kept;
  std::vector<std::uint64_t> guids;
  for (const SaveData_DrawnObject& object : objects) {
    if (!IsSaveable(object)) continue;
    kept.push_back(&object);
    guids.push_back(object.m_guid);
  }
  // The keys are made for the whole set at once, because a clash between two short keys shows only
  // when the GUIDs are seen together. Objects left out above take no part in it.
  const std::vector<std::string> keys = SaveData_DrawnObject::SaveKeysByGuid(guids);
  QVSyncObject data;
  for (std::size_t i = 0; i < kept.size(); ++i) data.SetValue(keys[i], kept[i]->Export());
  return data;
}

QVSyncObject ExportGoals(const std::vector<SaveData_Goal>& goals) {
  QVSyncObject data;
  for (const SaveData_Goal& goal : goals) {
    // A goal without an id cannot be found again; keying it by nothing would overwrite another.
    if (!goal.m_localID || goal.m_localID->empty()) {
      platform::EngineLog::LogWarning("Level save: a goal without a local id is left out");
      continue;
    }
    data.SetValue(*goal.m_localID, goal.Export());
  }
  return data;
}

}  // namespace

bool SyncData_Level::HasData(const QVSyncObject& syncData) {
  // The key is tested before the list is fetched, so an object without a list answers false and
  // logs nothing.
  if (syncData.IsEmpty() || !syncData.ContainsKey(DrawnObjects)) return false;
  return !syncData.GetSyncObject(DrawnObjects).IsEmpty();
}

QVSyncObject SaveData_Level::Export() const {
  SyncData_Level data;
  data.SetValue(LevelKeys::CurrentPoints, m_currentPoints);
  if (m_exists_boardData) data.SetValue(LevelKeys::BoardData, m_boardData.Export());
  // The flag keeps an imported but empty list in the file as an empty list. Objects added to a
  // record made in memory are written even though its flag is still false.
  if (m_exists_drawnObjectsData || !m_drawnObjectsData.empty())
    data.SetValue(LevelKeys::DrawnObjects, ExportDrawnObjects(m_drawnObjectsData));
  if (m_cameraData) data.SetValue(LevelKeys::Camera, m_cameraData->Export());
  if (m_goals) data.SetValue(LevelKeys::Goals, ExportGoals(*m_goals));
  if (m_playTimeData) data.SetValue(LevelKeys::PlayTime, SyncData_Timer::Export(*m_playTimeData));
  // The flag and the value are both needed; a director held while the flag is false is not
  // written.
  if (m_enemyDirector_exists && m_enemyDirector) data.SetValue(LevelKeys::EnemyDirector, m_enemyDirector->Export());
  data.SetValue(LevelKeys::RewardsSavedToFile, m_rewardsSavedToFile);
  data.SetValue(LevelKeys::MapVersion, m_mapVersion);
  data.SetValue(LevelKeys::IsLevelComplete, m_levelComplete);
  data.SetValue(LevelKeys::TimeRemaining, m_timeRemaining);
  data.SetValue(LevelKeys::NumTimePurchases, m_numTimePurchases);
  data.SetValue(LevelKeys::AssetMapVersion, m_assetMapVersion);
  if (m_harvestStats) data.SetValue(LevelKeys::HarvestStats, m_harvestStats->Export());
  if (m_dustBunnies) data.SetValue(LevelKeys::DustBunnies, m_dustBunnies->Export());
  return data;
}

// Replaces the parts in place and leaves m_fileId alone, since the two-argument constructor sets
// it before calling this. Read, by contrast, resets the whole record, file id included.
void SaveData_Level::Import(const QVSyncObject& syncData) {
  m_currentPoints = syncData.GetInt(LevelKeys::CurrentPoints);
  m_exists_boardData = syncData.ContainsKey(LevelKeys::BoardData);
  m_boardData = m_exists_boardData ? SaveData_Board(syncData.GetSyncObject(LevelKeys::BoardData)) : SaveData_Board();
  m_drawnObjectsData.clear();
  m_exists_drawnObjectsData = syncData.ContainsKey(LevelKeys::DrawnObjects);
  if (m_exists_drawnObjectsData) {
    for (const SyncData_DrawnObject& record :
         syncData.GetSyncObject(LevelKeys::DrawnObjects).GetUnorderedList<SyncData_DrawnObject>()) {
      if (record.IsEmpty()) continue;
      m_drawnObjectsData.emplace_back(record);
    }
  } else {
    platform::EngineLog::LogWarning(k_noDrawnObjectsWarning);
  }
  m_cameraData.reset();
  // One object is reused for the nested parts below. It is read only after a lookup that returned
  // true, so what an earlier part left in it never reaches a later one.
  QVSyncObject nested;
  if (syncData.TryGetSyncObject(LevelKeys::Camera, nested)) m_cameraData.emplace(nested);
  m_goals.reset();
  if (syncData.TryGetSyncObject(LevelKeys::Goals, nested)) {
    // The list is set before it is filled, so a stored but empty goals object stays distinct from
    // a missing one and is exported again.
    m_goals.emplace();
    for (const SyncData_Goal& goal : nested.GetUnorderedList<SyncData_Goal>()) m_goals->emplace_back(goal);
  }
  m_playTimeData.reset();
  if (syncData.TryGetSyncObject(LevelKeys::PlayTime, nested)) m_playTimeData = SyncData_Timer::Import(nested);
  m_enemyDirector.reset();
  m_enemyDirector_exists = syncData.TryGetSyncObject(LevelKeys::EnemyDirector, nested);
  if (m_enemyDirector_exists) m_enemyDirector.emplace(nested);
  m_rewardsSavedToFile = syncData.GetBool(LevelKeys::RewardsSavedToFile);
  m_mapVersion = syncData.GetInt(LevelKeys::MapVersion);
  m_levelComplete = syncData.GetBool(LevelKeys::IsLevelComplete);
  m_timeRemaining = syncData.GetFloat(LevelKeys::TimeRemaining);
  m_numTimePurchases = syncData.GetInt(LevelKeys::NumTimePurchases);
  m_assetMapVersion = syncData.GetString(LevelKeys::AssetMapVersion);
  // Both of these optionals hold a value after an import, even when their keys are missing.
  if (!m_harvestStats) m_harvestStats.emplace();
  if (syncData.TryGetSyncObject(LevelKeys::HarvestStats, nested)) m_harvestStats->Import(nested);
  if (!m_dustBunnies) m_dustBunnies.emplace();
  if (syncData.TryGetSyncObject(LevelKeys::DustBunnies, nested)) m_dustBunnies->Import(nested);
}

void SaveData_Level::DisposeLoadedData() {
  // This drops only the static reference; a caller that still holds the shared pointer keeps the
  // record alive. The reset comes before the collection so that what the record held can already
  // be released.
  CurrentLoadedData.reset();
  GlobalsSceneUtils::GarbageCollect();
}

std::int32_t SaveData_Level::ReadOnlyToMapVersion(QVBinaryReader& r) {
  const std::int32_t v = r.ReadInt32();
  // The map version came in with format 5: a head of 5, 12 gives 12, while a head of 4 gives -1
  // and leaves the next value unread. The reader has moved on afterwards, so a full Read needs one
  // placed at the start again.
  return v > 4 ? r.ReadInt32() : -1;
}

void SaveData_Level::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_mapVersion);
  w.Write(m_currentPoints);
  m_boardData.Write(w);
  // The objects are filtered before the count is written, because Read takes exactly as many
  // objects as the count says. With three objects, one of them unnamed, the count is 2.
  std::vector<const SaveData_DrawnObject*> objects;
  for (const SaveData_DrawnObject& object : m_drawnObjectsData)
    if (IsSaveable(object)) objects.push_back(&object);
  w.WriteCount(objects.size());
  for (const SaveData_DrawnObject* object : objects) object->Write(w);
  // The stream has no mark for a missing camera, goal list or timer, so a default takes its place
  // and the fields after it stay aligned. Only the enemy director has a presence flag.
  m_cameraData.value_or(SaveData_Camera()).Write(w);
  const std::vector<SaveData_Goal> goals = m_goals.value_or(std::vector<SaveData_Goal>());
  w.WriteCount(goals.size());
  // Goals without an id are kept here, unlike in ExportGoals, since this form finds them by
  // position.
  for (const SaveData_Goal& goal : goals) goal.Write(w);
  WriteBinary(w, m_playTimeData.value_or(FreshPlayTimer()));
  const bool director = m_enemyDirector_exists && m_enemyDirector;
  w.Write(director);
  if (director) m_enemyDirector->Write(w);
  w.Write(m_rewardsSavedToFile);
  w.Write(m_levelComplete);
  w.Write(m_timeRemaining);
  w.Write(m_numTimePurchases);
  w.Write(m_assetMapVersion.value_or(std::string()));
}

void SaveData_Level::Read(QVBinaryReader& r) {
  *this = SaveData_Level();
  const std::int32_t v = r.ReadInt32();
  // The map version stands before the points, so it has to be taken first or each later field
  // would be read from the wrong place.
  if (v > 4) m_mapVersion = r.ReadInt32();
  if (v > 0) {
    m_currentPoints = r.ReadInt32();
    // A binary file from version 1 on always holds a board and an object list, so both count as
    // present and a later Export writes them, even when the list is empty.
    m_exists_boardData = true;
    m_boardData.Read(r);
    const std::int32_t count = r.ReadCount(SaveData_DrawnObject::k_minBinarySize);
    m_exists_drawnObjectsData = true;
    m_drawnObjectsData.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) m_drawnObjectsData.emplace_back(r);
    if (v > 1) m_cameraData.emplace(r);
  }
  // Set for each version, so a file too old to hold goals gives an empty list, not an unset one.
  m_goals.emplace();
  // What the version does not carry keeps these defaults.
  m_timeRemaining = -1.0f;
  m_playTimeData = FreshPlayTimer();
  // A version 2 file ends here with its points, board, objects and camera, no goals, a fresh timer
  // and -1 as the time remaining.
  if (v < 3) return;

  const std::int32_t goalCount = r.ReadInt32();
  for (std::int32_t i = 0; i < goalCount; ++i) {
    try {
      // A goal that throws while being built is not added, so the list keeps the whole goals
      // before it: if the third of three fails, the report says 3 expected and 2 found.
      m_goals->emplace_back(r);
    } catch (const QVBinaryException&) {
      ErrorReporting::RecordException("LevelGoalsException",
                                      "Error loading goals for this level. Expected " + std::to_string(goalCount) +
                                          " goals, but only found " + std::to_string(m_goals->size()) +
                                          ".\nWill let the rest of the goals reset to default data.");
      break;
    }
  }
  if (v > 3) {
    // The timer, director and rewards flag stand or fall together: if the last of them fails, the
    // catch also takes back the timer and director that were already read.
    try {
      SaveData_Timer timer;
      ReadBinary(r, timer);
      m_playTimeData = timer;
      if (r.ReadBoolean()) {
        m_enemyDirector.emplace(r);
        m_enemyDirector_exists = true;
      }
      m_rewardsSavedToFile = r.ReadBoolean();
    } catch (const QVBinaryException&) {
      ErrorReporting::RecordException("LevelFormat4Exception",
                                      "Failed to load Format 4 data for current level. Using default values.");
      m_playTimeData = FreshPlayTimer();
      m_enemyDirector.reset();
      m_enemyDirector_exists = false;
      m_rewardsSavedToFile = false;
    }
  }
  if (v > 5) {
    try {
      m_levelComplete = r.ReadBoolean();
    } catch (const QVBinaryException&) {
      ErrorReporting::RecordException("LevelFormat6Exception",
                                      "Failed to load Format 6 data for current level. Using default values.");
      m_levelComplete = false;
    }
  }
  if (v > 6) {
    // Files below version 7 keep -1 and 0 here. A failure from this point on is not caught and
    // leaves Read.
    m_timeRemaining = r.ReadSingle();
    m_numTimePurchases = r.ReadInt32();
  }
  if (v > 7) m_assetMapVersion = r.ReadString();
}

QVSyncObject SaveData_LevelVersion::Export() const {
  SyncData_LevelVersion data;
  data.SetValue(SyncData_LevelVersion::Version, version);
  return data;
}

void SaveData_LevelVersion::Import(const QVSyncObject& syncData) {
  version = syncData.GetInt(SyncData_LevelVersion::Version);
}

void SaveData_LevelVersion::Write(QVBinaryWriter& /*w*/) const {}

void SaveData_LevelVersion::Read(QVBinaryReader& r) {
  version = 0;
  // Reads the same head as ReadOnlyToMapVersion but answers 0, not -1, for format 4 or lower.
  if (r.ReadInt32() > 4) version = r.ReadInt32();
}

}  // namespace ashvale

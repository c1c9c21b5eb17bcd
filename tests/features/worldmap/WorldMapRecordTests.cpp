// The world map's save record: its sync-object keys, the new player's seeded file and the older
// binary form.

#include <gtest/gtest.h>

#include "features/worldmap/SaveData_Map_World.h"
#include "save/sync/QVSyncManagerSQLite.h"

namespace ashvale {
namespace {

// Checks the world map's record by itself, with no map or engine running. A record passes through
// its two stored forms, the keyed sync object by Export and Import and the binary one by
// WriteBinaryRecord and ReadBinaryRecord, and must come back with the same values. Both fields are
// optional, so the tests also follow an absent camera or level id through each form and expect it
// to stay absent.
SaveData_Camera CameraAt(const platform::Vector3& position, float orthographicSize) {
  SaveData_Camera camera;
  camera.m_position = position;
  camera.m_orthographicSize = orthographicSize;
  return camera;
}

TEST(WorldMapRecord, ExportsKeyOneAlwaysAndTheCameraOnlyWhenThereIsOne) {
  SaveData_Map_World bare;
  const QVSyncObject exported = bare.Export();
  EXPECT_EQ(exported.GetKeys(), std::vector<std::string>{"1"});
  SaveData_Map_World back;
  // Filled beforehand to show that Import overwrites: an absent id has to remove the old value,
  // not leave it standing.
  back.m_mostRecentLevelID = "stale";
  back.Import(exported);
  EXPECT_FALSE(back.m_cameraData.has_value());
  EXPECT_FALSE(back.m_mostRecentLevelID.has_value()) << "a none id stays none";

  SaveData_Map_World full;
  full.m_cameraData = CameraAt({4.5f, 20.0f, -10.0f}, 2.5f);
  full.m_mostRecentLevelID = "Level_Start_1";
  SaveData_Map_World again;
  again.Import(full.Export());
  ASSERT_TRUE(again.m_cameraData.has_value());
  EXPECT_EQ(again.m_cameraData->m_position, (platform::Vector3{4.5f, 20.0f, -10.0f}));
  EXPECT_FLOAT_EQ(again.m_cameraData->m_orthographicSize, 2.5f);
  EXPECT_EQ(again.m_mostRecentLevelID, "Level_Start_1");
  EXPECT_EQ(full.FileID(), "_WorldMap");
  EXPECT_EQ(full.CloudSavePriority(), CloudSavePriority::Core);
}

TEST(WorldMapRecord, TheNewPlayersSeedImportsToTheSeededCameraAndNoLevel) {
  SaveData_Map_World seeded;
  // Takes the seed through the same Import as any saved record, so a change to the keys has to be
  // made in both places.
  seeded.Import(QVSyncManagerSQLite::NewPlayerWorldMap());
  ASSERT_TRUE(seeded.m_cameraData.has_value());
  EXPECT_FLOAT_EQ(seeded.m_cameraData->m_position.x, 1.96f);
  EXPECT_FLOAT_EQ(seeded.m_cameraData->m_position.y, 21.41f);
  EXPECT_FLOAT_EQ(seeded.m_cameraData->m_position.z, -10.0f);
  EXPECT_FLOAT_EQ(seeded.m_cameraData->m_orthographicSize, 3.0f);
  EXPECT_FALSE(seeded.m_mostRecentLevelID.has_value());
  // A later save replaces the seed without its metadata key.
  EXPECT_FALSE(seeded.Export().ContainsKey(SyncData_WorldMap::LevelMetadata));
}

TEST(WorldMapRecord, TheBinaryFormReadsBackAndAVersionBelowOneIsEmpty) {
  SaveData_Map_World record;
  record.m_cameraData = CameraAt({1.0f, 2.0f, -10.0f}, 4.0f);
  record.m_mostRecentLevelID = "Level_Grasslands_1";
  const auto bytes = WriteBinaryRecord(record);
  ASSERT_TRUE(bytes);
  const auto read = ReadBinaryRecord<SaveData_Map_World>(bytes.Value());
  ASSERT_TRUE(read);
  ASSERT_TRUE(read.Value().m_cameraData.has_value());
  EXPECT_EQ(read.Value().m_cameraData->m_position, (platform::Vector3{1.0f, 2.0f, -10.0f}));
  EXPECT_FLOAT_EQ(read.Value().m_cameraData->m_orthographicSize, 4.0f);
  EXPECT_EQ(read.Value().m_mostRecentLevelID, "Level_Grasslands_1");

  QVBinaryWriter writer;
  // The binary form begins with its version as a 32-bit number. Version 0 reads successfully
  // without needing any more bytes and leaves both fields empty.
  writer.Write(std::int32_t{0});
  const auto old = ReadBinaryRecord<SaveData_Map_World>(writer.Bytes());
  ASSERT_TRUE(old);
  EXPECT_FALSE(old.Value().m_cameraData.has_value());
  EXPECT_FALSE(old.Value().m_mostRecentLevelID.has_value());

  // A record cut short is refused as a whole.
  std::vector<std::uint8_t> cut = bytes.Value();
  // Only the last three bytes go, so the version and the fields before the end are still readable;
  // the read must fail rather than return those parts.
  cut.resize(cut.size() - 3);
  EXPECT_FALSE(ReadBinaryRecord<SaveData_Map_World>(cut));
}

}  // namespace
}  // namespace ashvale

// The records of a dragon's creature part, of a dragon home and of the owned-dragons file, and the
// small component records nested in an object's record, in both their forms.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/data/SaveData_Constructible.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SaveData_EnemyNexus.h"
#include "board/data/SaveData_LootBundle.h"
#include "board/data/SaveData_Monster.h"
#include "board/data/SaveData_MonsterHome.h"
#include "board/data/SaveData_ObjectLabelComponent.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "support/LogCapture.h"

namespace ashvale::board_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Parses a JSON literal, so a test can spell out stored input by hand, including shapes that
// Export would not write.
QVSyncObject Json(const char* text) {
  return QVSyncObject(std::string_view(text));
}

// Writes the record, reads the bytes back and returns the result. A failed read is reported here
// and gives a default-built record, so the caller's own comparisons still run instead of using a
// missing value.
template <class Record>
Record ThroughBinary(const Record& record) {
  const QVBinaryResult<Bytes> bytes = WriteBinaryRecord(record);
  EXPECT_TRUE(bytes.Ok());
  const QVBinaryResult<Record> back = ReadBinaryRecord<Record>(bytes.Value());
  EXPECT_TRUE(back.Ok()) << back.Error().message;
  return back.Ok() ? back.Value() : Record();
}

// Builds the smallest owned dragon the tests need. The creature is stored in its exported form
// inside the object's record, and the exists flag is set along with it because the record holds
// the two separately.
SaveData_DrawnObject Dragon(std::uint64_t guid, const std::string& name) {
  SaveData_DrawnObject record;
  record.m_guid = guid;
  record.m_prefabName = "Dragon_Red";
  SaveData_Monster creature;
  creature.SetHomeAndCurrentIDsToBaseCamp();
  creature.m_name = name;
  record.m_exists_monsterData = true;
  record.m_monsterData = creature.Export();
  return record;
}

// Unpacks the nested creature part to reach the name. The two fallback texts differ so that a
// failed comparison shows whether the whole part was lost or only its name.
std::string NameOf(const SaveData_DrawnObject& record) {
  return record.m_monsterData ? SaveData_Monster(*record.m_monsterData).m_name.value_or("<none>") : "<no dragon>";
}

TEST(ComponentRecordTest, BothFormsOfTheBuildSiteNexusAndLabel) {
  SaveData_Constructible site;
  site.m_targetPrefabName = "Hut";
  site.m_timeLeft = SaveData_Timer{12.5f, 30.0f, false, {}};
  site.m_speedUpCost = 7;
  // The timer nests under "1" with only its two numbers: its false flag and empty last field leave
  // no key, and 30.0 is written as 30.
  EXPECT_EQ(site.Export().WriteToJson(), R"({"0":"Hut","1":{"0":12.5,"1":30},"2":7})");
  const SaveData_Constructible noTimer(Json(R"({"0":"Hut","2":7})"));
  EXPECT_FALSE(noTimer.m_timeLeft.has_value());
  // An unset timer leaves key "1" out altogether; it is not written as null.
  EXPECT_EQ(noTimer.Export().WriteToJson(), R"({"0":"Hut","2":7})");
  EXPECT_EQ(ThroughBinary(site).Export().WriteToJson(), site.Export().WriteToJson());

  SaveData_EnemyNexus nexus;
  nexus.m_enemyPrefabName = "Goblin";
  nexus.m_spawned = true;
  EXPECT_TRUE(SaveData_EnemyNexus(nexus.Export()).m_spawned);
  // A missing "1" key reads as not spawned, so the flag need not be present in stored data.
  EXPECT_FALSE(SaveData_EnemyNexus(Json(R"({"0":"Goblin"})")).m_spawned);
  EXPECT_EQ(ThroughBinary(nexus).Export().WriteToJson(), R"({"0":"Goblin","1":true})");

  SaveData_ObjectLabelComponent label;
  label.m_labelText = "Script/Season_RewardsLabel";
  EXPECT_EQ(ThroughBinary(label).m_labelText, "Script/Season_RewardsLabel");

  // Version 0 of each holds nothing past its version: the defaults stay.
  const Bytes version0 = {0, 0, 0, 0};
  // The two unset values export differently here: the prefab name is written as null, while the
  // timer's key is dropped.
  EXPECT_EQ(ReadBinaryRecord<SaveData_Constructible>(version0).Value().Export().WriteToJson(), R"({"0":null,"2":0})");
  EXPECT_FALSE(ReadBinaryRecord<SaveData_EnemyNexus>(version0).Value().m_enemyPrefabName.has_value());
  EXPECT_FALSE(ReadBinaryRecord<SaveData_ObjectLabelComponent>(version0).Value().m_labelText.has_value());
}

TEST(ComponentRecordTest, LootBundleVersions) {
  // One stored form and what must come out of it. namesSet is kept apart from names because an
  // unset list and an empty one would both count as 0.
  struct Case {
    Bytes bytes;
    bool namesSet;
    std::size_t names;
    std::size_t instances;
  };
  SaveData_LootBundle full;
  full.m_lootPrefabNames = std::vector<std::string>{"Coin", "Gem"};
  // Instance loot holds whole object records through shared pointers, so an entry can carry a
  // creature part of its own.
  full.m_instanceLoot = SaveData_LootBundle::InstanceList{std::make_shared<SaveData_DrawnObject>(Dragon(4, "Kept"))};
  const Case cases[] = {
      {{0, 0, 0, 0}, false, 0, 0},
      {{1, 0, 0, 0, 0, 1, 0, 0, 0, 3, 'G', 'e', 'm'}, true, 1, 0},  // version 1: names only
      {WriteBinaryRecord(full).Value(), true, 2, 1},
  };
  for (const Case& c : cases) {
    // The byte count names the failing case: 4 for the bare version, 13 for the names-only form,
    // more for the full bundle.
    SCOPED_TRACE(c.bytes.size());
    const QVBinaryResult<SaveData_LootBundle> bundle = ReadBinaryRecord<SaveData_LootBundle>(c.bytes);
    ASSERT_TRUE(bundle.Ok()) << bundle.Error().message;
    EXPECT_EQ(bundle.Value().m_lootPrefabNames.has_value(), c.namesSet);
    EXPECT_EQ(bundle.Value().m_lootPrefabNames.value_or(std::vector<std::string>()).size(), c.names);
    // Unlike the names, the instance list must be set for every version. The older forms give an
    // empty list, so it can be read without a check for an unset value.
    ASSERT_TRUE(bundle.Value().m_instanceLoot.has_value());
    EXPECT_EQ(bundle.Value().m_instanceLoot->size(), c.instances);
  }
  // The name sits three records deep (bundle, object, creature), so this fails if any level loses
  // its nested data.
  EXPECT_EQ(NameOf(*ThroughBinary(full).m_instanceLoot->front()), "Kept");
}

TEST(DragonRecordTest, TheCreaturePartInBothForms) {
  SaveData_Monster inMemory;
  EXPECT_EQ(inMemory.m_homeLevelID, "");
  EXPECT_EQ(inMemory.m_currentLevelID, "");
  EXPECT_FALSE(inMemory.IsAtHome());  // no home level, though both ids are the empty text
  // Nothing carried is written as an empty object under "2", while the unset carry flag itself has
  // no key.
  EXPECT_EQ(inMemory.Export().WriteToJson(), R"({"0":"","1":"","2":{},"3":0,"4":""})");

  // Importing does not keep the in-memory defaults: ids missing from the JSON end up unset, not as
  // the empty text. The empty object under "2" reads back as nothing carried.
  const SaveData_Monster imported(Json(R"({"2":{},"3":5})"));
  EXPECT_FALSE(imported.m_homeLevelID.has_value());
  EXPECT_FALSE(imported.m_currentLevelID.has_value());
  EXPECT_FALSE(imported.m_exists_carryObject);
  EXPECT_EQ(imported.m_workCapacityLeft, 5);

  struct Case {
    const char* home;
    const char* current;
    bool atHome;
  };
  // Equal ids count as home only when they are not empty. The last case shows that home may be any
  // level: "Level_2" with "Level_2" is at home just as "Level_Home" is.
  for (const Case& c : {Case{"Level_Home", "Level_Home", true}, Case{"Level_Home", "Level_2", false},
                        Case{"", "", false}, Case{"Level_2", "Level_2", true}}) {
    SaveData_Monster dragon;
    dragon.m_homeLevelID = c.home;
    dragon.m_currentLevelID = c.current;
    EXPECT_EQ(dragon.IsAtHome(), c.atHome) << c.home << " / " << c.current;
  }

  SaveData_Monster carrier;
  carrier.SetHomeAndCurrentIDsToBaseCamp();
  carrier.m_name = "Ember";
  carrier.m_workCapacityLeft = 3;
  // The flag and the optional record describe the same fact and are both set by hand; filling the
  // record is a separate step.
  carrier.m_exists_carryObject = true;
  carrier.m_carryObject.emplace();
  carrier.m_carryObject->m_guid = 11;
  carrier.m_carryObject->m_prefabName = "Egg";
  // Goes through the written text, not just the exported object, so the values must also survive
  // being printed and parsed.
  const SaveData_Monster back(QVSyncObject(std::string_view(carrier.Export().WriteToJson())));
  ASSERT_TRUE(back.m_carryObject.has_value());
  EXPECT_EQ(back.m_carryObject->m_guid, 11u);
  EXPECT_TRUE(back.IsAtHome());
  const SaveData_Monster binary = ThroughBinary(carrier);
  EXPECT_EQ(binary.m_name, "Ember");
  ASSERT_TRUE(binary.m_carryObject.has_value());
  EXPECT_EQ(binary.m_carryObject->m_prefabName, "Egg");

  // Version 1 has no name: the name stays the empty text.
  const Bytes version1 = {1, 0, 0, 0, 1, 'A', 1, 'B', 0, 9, 0, 0, 0};
  // The bytes give "A" and "B" for the two levels, and the 9 is stored in four bytes, lowest
  // first.
  const SaveData_Monster old = ReadBinaryRecord<SaveData_Monster>(version1).Value();
  EXPECT_EQ(old.m_homeLevelID, "A");
  EXPECT_EQ(old.m_currentLevelID, "B");
  EXPECT_EQ(old.m_workCapacityLeft, 9);
  EXPECT_EQ(old.m_name, "");
}

TEST(DragonRecordTest, TheHomeKeepsItsGuidsAndLeavesOutBrokenOnes) {
  // The capture has to exist before the imports below, since their messages are counted
  // afterwards.
  testing_support::LogCapture log;
  SaveData_MonsterHome empty;
  EXPECT_EQ(empty.Export().WriteToJson(), R"({"0":{},"1":{}})");
  // The trip through JSON turns unset lists into set but empty ones, because the export writes {}
  // for both.
  const SaveData_MonsterHome emptyBack(empty.Export());
  ASSERT_TRUE(emptyBack.m_sleeperGuids.has_value());
  EXPECT_TRUE(emptyBack.m_sleeperGuids->empty());
  EXPECT_FALSE(emptyBack.m_existsSleepAppt);

  // GUIDs are stored as decimal text. The first one is the largest unsigned 64-bit value, so a
  // signed parse would lose it. "x1" is skipped and the rest close up, leaving two sleepers from
  // three entries; "-3" is refused rather than wrapped round to a huge number.
  const SaveData_MonsterHome home(
      Json(R"({"0":{"0":"18446744073709551615","1":"x1","2":"22"},"1":{"0":"-3"},"2":{"0":"2208988800"}})"));
  EXPECT_EQ(*home.m_sleeperGuids, (std::vector<std::uint64_t>{18446744073709551615ULL, 22}));
  EXPECT_TRUE(home.m_relaxerGuids->empty());
  EXPECT_EQ(log.Count("Failed to import sleeper guid: x1"), 1);
  EXPECT_EQ(log.Count("Failed to import relaxer guid: -3"), 1);
  ASSERT_TRUE(home.m_existsSleepAppt);
  // 2208988800 is above 2147483647, so the timestamp would not survive a signed 32-bit number.
  EXPECT_EQ(home.m_sleepTimeAppointment.m_timestamp, 2208988800u);

  const SaveData_MonsterHome binary = ThroughBinary(home);
  EXPECT_EQ(binary.Export().WriteToJson(), home.Export().WriteToJson());
  // Unset lists are written with a count of 0; version 0 leaves them unset.
  EXPECT_EQ(WriteBinaryRecord(SaveData_MonsterHome()).Value(), (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(ReadBinaryRecord<SaveData_MonsterHome>(Bytes{0, 0, 0, 0}).Value().m_sleeperGuids.has_value());
}

TEST(OwnedMonstersTest, HasDataNeedsADragonEntry) {
  struct Case {
    const char* json;
    bool hasData;
  };
  // Only an entry under "0" counts. Another key, or a "0" with nothing in it, is still no data; a
  // single entry holding just its GUID is enough.
  for (const Case& c : {Case{"{}", false}, Case{R"({"1":{}})", false}, Case{R"({"0":{}})", false},
                        Case{R"({"0":{"5":{"0":"5"}}})", true}}) {
    EXPECT_EQ(SyncData_OwnedMonsters::HasData(Json(c.json)), c.hasData) << c.json;
  }
  const SaveData_OwnedMonsters fresh;
  EXPECT_EQ(fresh.FileID(), "_ownedMonsters");
  EXPECT_EQ(fresh.CloudSavePriority(), CloudSavePriority::Grouped);
  // A fresh file still writes its "0" key, which is the very form HasData reports as empty above.
  EXPECT_EQ(fresh.Export().WriteToJson(), R"({"0":{}})");
}

TEST(OwnedMonstersTest, BrokenAndRepeatedEntriesAreDroppedAndTheRestLoad) {
  testing_support::LogCapture log;
  // The GUID comes from inside each entry, not from its key: entry "1" is dragon 30. Entry "2" is
  // empty, "3" has a GUID that is no number, and "5" repeats 30, so two of five remain.
  const SaveData_OwnedMonsters owned(Json(
      R"({"0":{"1":{"0":"30","1":"Dragon_Red","15":{"4":"Ruby"}},"2":{},"3":{"0":"thirty","1":"Dragon_Red"},)"
      R"("4":{"0":"31","1":"Dragon_Blue","15":{"4":"Jade"}},"5":{"0":"30","1":"Dragon_Red","15":{"4":"Opal"}}}})"));
  ASSERT_EQ(owned.OwnedMonsters.Count(), 2);
  EXPECT_EQ(NameOf(owned.OwnedMonsters[30]), "Ruby");  // the first of the two with GUID 30
  EXPECT_EQ(NameOf(owned.OwnedMonsters[31]), "Jade");
  // Two entries are broken, yet this message is expected only once.
  EXPECT_EQ(log.Count("Found invalid monster in owned monsters list!"), 1);
  EXPECT_EQ(log.Count("[OwnedMonsters] Found a second owned monster with guid 30"), 1);
}

TEST(OwnedMonstersTest, DragonsSharingTheirLowGuidBitsBothSurviveASaveAndLoad) {
  SaveData_OwnedMonsters owned;
  // In decimal these are 4294967303 and 8589934599. Cut to 32 bits both would be 7, and one dragon
  // would overwrite the other.
  const std::uint64_t first = 0x100000007ULL;
  const std::uint64_t second = 0x200000007ULL;
  owned.OwnedMonsters.Add(first, Dragon(first, "Ruby"));
  owned.OwnedMonsters.Add(second, Dragon(second, "Opal"));
  owned.OwnedMonsters.Add(8, Dragon(8, "Jade"));
  const QVSyncObject saved = owned.Export();
  // The keys are the full GUIDs in the order the dragons were added; sorting by number would put
  // "8" first.
  EXPECT_EQ(saved.GetSyncObject(SyncData_OwnedMonsters::Monsters).GetKeys(),
            (std::vector<std::string>{"4294967303", "8589934599", "8"}));

  const SaveData_OwnedMonsters loaded(QVSyncObject(std::string_view(saved.WriteToJson())));
  ASSERT_EQ(loaded.OwnedMonsters.Count(), 3);
  EXPECT_EQ(NameOf(loaded.OwnedMonsters[first]), "Ruby");
  EXPECT_EQ(NameOf(loaded.OwnedMonsters[second]), "Opal");
  EXPECT_EQ(NameOf(loaded.OwnedMonsters[8]), "Jade");
  // Load then save writes the file as it was.
  EXPECT_EQ(loaded.Export().WriteToJson(), saved.WriteToJson());
}

TEST(OwnedMonstersTest, TheLegacyFileDropsObjectsThatAreNoDragonsAndRepeatedGuids) {
  testing_support::LogCapture log;
  std::ifstream file(std::filesystem::path(ASHVALE_FIXTURES_DIR) / "LegacyRecords" / "owned_monsters_v1.bin",
                     std::ios::binary);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration. The file is opened in binary mode so that no byte is altered as a line ending.
  const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const QVBinaryResult<SaveData_OwnedMonsters> owned = ReadBinaryRecord<SaveData_OwnedMonsters>(bytes);
  ASSERT_TRUE(owned.Ok()) << owned.Error().message;
  ASSERT_EQ(owned.Value().OwnedMonsters.Count(), 1);
  EXPECT_EQ(NameOf(owned.Value().OwnedMonsters[30]), "Ruby");
  EXPECT_EQ(log.Count("[OwnedMonsters] Found a second owned monster with guid 30"), 1);

  // What was dropped on the first load stays dropped: the rewritten record holds the same single
  // dragon.
  const SaveData_OwnedMonsters back = ThroughBinary(owned.Value());
  EXPECT_EQ(back.Export().WriteToJson(), owned.Value().Export().WriteToJson());
  EXPECT_EQ(ReadBinaryRecord<SaveData_OwnedMonsters>(Bytes{0, 0, 0, 0}).Value().OwnedMonsters.Count(), 0);
}

}  // namespace
}  // namespace ashvale::board_test

// The drawn-object record on its own: its legacy binary versions against their current-form
// equivalents, the keys that depend on other keys, and the GUID keys of objects stored together.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/data/SaveData_Constructible.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SaveData_EnemyNexus.h"
#include "board/data/SaveData_Monster.h"
#include "board/data/SaveData_MonsterHome.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "support/LogCapture.h"

namespace ashvale::board_test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Keys = SyncData_DrawnObject::Keys;

Bytes Fixture(const std::string& name) {
  std::ifstream file(std::filesystem::path(ASHVALE_FIXTURES_DIR) / "LegacyRecords" / name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The record's export with every part it keeps as a sync object re-exported through its own record,
// so that two records holding the same state compare equal however their parts were stored.
std::string Canonical(SaveData_DrawnObject record) {
  if (record.m_constructibleData)
    record.m_constructibleData = SaveData_Constructible(*record.m_constructibleData).Export();
  if (record.m_monsterData) record.m_monsterData = SaveData_Monster(*record.m_monsterData).Export();
  if (record.m_enemyNexus) record.m_enemyNexus = SaveData_EnemyNexus(*record.m_enemyNexus).Export();
  if (record.m_monsterHomeComponent)
    record.m_monsterHomeComponent = SaveData_MonsterHome(*record.m_monsterHomeComponent).Export();
  return record.Export().WriteToJson();
}

SaveData_DrawnObject FromJson(const char* json) {
  return SaveData_DrawnObject(QVSyncObject(std::string_view(json)));
}

struct LegacyCase {
  const char* file;
  const char* currentForm;  // the same object as a current save file holds it
};

// Every part, the nested records in their legacy forms, a NaN in the position.
constexpr LegacyCase kVersion7{
    "drawn_object_v7.bin",
    R"({"0":"4294967301","1":"Shell","2":{"x":1.5,"y":0.0,"z":-2.0},"3":3,"4":5,"6":{"0":3.0,"1":5.0},"5":true,)"
    R"("7":2,"8":4,"10":{"0":"Hut","1":{"0":12.5,"1":30.0},"2":7},)"
    R"("11":{"0":{"0":"Coin","1":"Gem"},"1":{"0":{"0":"9","1":"Statue","18":1.5,"23":1,"24":1,"25":true,"27":7,)"
    R"("26":true,"28":0,"29":"","30":false}}},"12":6,"14":{"0":"Script/Event_OrbRewardsLabel"},)"
    R"("15":{"0":"Level_Home","1":"Level_3","2":{"0":"11","1":"Egg","18":0.5,"27":7,"26":false},"3":4,"4":"Ember"},)"
    R"("16":{"0":"Goblin","1":true},"18":3.5,"13":1.25,)"
    R"("17":{"0":{"0":"21","1":"22"},"1":{"0":"23"},"2":{"0":"2208988800"}},"19":false,"20":true,)"
    R"("21":"Alarm_1","22":"5000000000","23":2,"24":1,"25":true,"27":7,"26":false,"28":1,"29":"test","30":true})"};

// Version 5: alarm, size and cell placement, but no original-object flag and no item source.
constexpr LegacyCase kVersion5{
    "drawn_object_v5.bin",
    R"({"0":"7","1":"Bush","3":1,"4":2,"18":2.5,"19":true,"21":"Alarm_2","22":"1700000000","23":2,"24":2,)"
    R"("25":true,"27":7,"26":false})"};

// Version 2: the old text list between the dragon part and the nexus flag, a version 1 dragon part
// (no name) and an empty home.
constexpr LegacyCase kVersion2{
    "drawn_object_v2.bin",
    R"({"0":"12","1":"Dragon_Red","2":{"x":4.0,"y":5.0,"z":0.0},)"
    R"("15":{"0":"Level_3","1":"Level_3","2":{},"3":9,"4":""},"18":6.5,"17":{"0":{},"1":{}},"20":true,)"
    R"("27":7,"26":false})"};

class DrawnObjectLegacyTest : public testing::TestWithParam<LegacyCase> {};

TEST_P(DrawnObjectLegacyTest, ReadsIntoTheSameObjectAsItsCurrentForm) {
  const Bytes bytes = Fixture(GetParam().file);
  const QVBinaryResult<SaveData_DrawnObject> legacy = ReadBinaryRecord<SaveData_DrawnObject>(bytes);
  ASSERT_TRUE(legacy.Ok()) << legacy.Error().message;
  const SaveData_DrawnObject current = FromJson(GetParam().currentForm);
  EXPECT_EQ(Canonical(legacy.Value()), Canonical(current));

  // The writer emits what the reader reads, as version 7 (the binary form has no none text, so an
  // unset item source id comes back empty).
  const QVBinaryResult<Bytes> written = WriteBinaryRecord(legacy.Value());
  ASSERT_TRUE(written.Ok()) << written.Error().message;
  const QVBinaryResult<SaveData_DrawnObject> again = ReadBinaryRecord<SaveData_DrawnObject>(written.Value());
  ASSERT_TRUE(again.Ok()) << again.Error().message;
  SaveData_DrawnObject expected = current;
  expected.m_itemSource.Id = current.m_itemSource.Id.value_or("");
  if (expected.m_monsterData) {
    SaveData_Monster dragon(*expected.m_monsterData);
    if (dragon.m_carryObject) dragon.m_carryObject->m_itemSource.Id = dragon.m_carryObject->m_itemSource.Id.value_or("");
    expected.m_monsterData = dragon.Export();
  }
  EXPECT_EQ(Canonical(again.Value()), Canonical(expected));
  EXPECT_EQ(WriteBinaryRecord(again.Value()).Value(), written.Value());

  // Cut anywhere, the record fails as a whole: the data ends, or a text or count runs past it.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    const QVBinaryResult<SaveData_DrawnObject> result = ReadBinaryRecord<SaveData_DrawnObject>(cut);
    ASSERT_FALSE(result.Ok()) << "cut at " << length;
    const QVBinaryErrorCode code = result.Error().code;
    EXPECT_TRUE(code == QVBinaryErrorCode::EndOfStream || code == QVBinaryErrorCode::LengthTooLarge)
        << "cut at " << length << ": " << result.Error().message;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, DrawnObjectLegacyTest, testing::Values(kVersion7, kVersion5, kVersion2),
                         [](const testing::TestParamInfo<LegacyCase>& info) {
                           return std::string(info.param.file).substr(std::string("drawn_object_").size(), 2);
                         });

TEST(DrawnObjectLegacyFormTest, TheVersion7RecordKeepsItsNestedPartsAndZeroesTheNaN) {
  const SaveData_DrawnObject record = ReadBinaryRecord<SaveData_DrawnObject>(Fixture("drawn_object_v7.bin")).Value();
  EXPECT_EQ(record.m_guid, 4294967301u);
  EXPECT_EQ(record.m_position.y, 0.0f);
  ASSERT_TRUE(record.m_customLootData && record.m_customLootData->m_instanceLoot);
  ASSERT_EQ(record.m_customLootData->m_instanceLoot->size(), 1u);
  EXPECT_EQ(record.m_customLootData->m_instanceLoot->front()->m_prefabName, "Statue");
  ASSERT_TRUE(record.m_monsterData);
  const SaveData_Monster dragon(*record.m_monsterData);
  ASSERT_TRUE(dragon.m_carryObject);
  EXPECT_EQ(dragon.m_carryObject->m_prefabName, "Egg");
  EXPECT_FALSE(dragon.m_carryObject->m_isOriginalObjectInitialized);  // a version 1 record
  EXPECT_EQ(dragon.m_name, "Ember");
  // The parts with no binary form keep their defaults.
  EXPECT_FALSE(record.m_exists_hasBeenTapped);
  EXPECT_EQ(record.m_lootLeftToDrop, 0);
  EXPECT_FALSE(record.m_isFlipped);
}

TEST(DrawnObjectLegacyFormTest, ANonFiniteWrittenPositionIsZeroAndDeepNestingIsRefused) {
  SaveData_DrawnObject record;
  record.m_prefabName = "Orb";
  record.m_exists_position = true;
  record.m_position = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 2.0f};
  const SaveData_DrawnObject back = ReadBinaryRecord<SaveData_DrawnObject>(WriteBinaryRecord(record).Value()).Value();
  EXPECT_EQ(back.m_position.x, 0.0f);
  EXPECT_EQ(back.m_position.y, 0.0f);
  EXPECT_EQ(back.m_position.z, 2.0f);

  // Orbs inside orbs: as deep as the limit reads, one more is refused as a whole.
  const auto nested = [](int depth) {
    SaveData_DrawnObject outer;
    outer.m_prefabName = "Orb";
    for (int i = 1; i < depth; ++i) {
      SaveData_DrawnObject next;
      next.m_prefabName = "Orb";
      next.m_exists_customLootBundle = true;
      next.m_customLootData.emplace();
      next.m_customLootData->m_instanceLoot =
          SaveData_LootBundle::InstanceList{std::make_shared<SaveData_DrawnObject>(std::move(outer))};
      outer = std::move(next);
    }
    return WriteBinaryRecord(outer).Value();
  };
  EXPECT_TRUE(ReadBinaryRecord<SaveData_DrawnObject>(nested(SaveData_DrawnObject::k_maxBinaryNesting)).Ok());
  const auto tooDeep = ReadBinaryRecord<SaveData_DrawnObject>(nested(SaveData_DrawnObject::k_maxBinaryNesting + 1));
  ASSERT_FALSE(tooDeep.Ok());
  EXPECT_EQ(tooDeep.Error().code, QVBinaryErrorCode::TooDeep);
  // The depth count is back at zero afterwards.
  EXPECT_TRUE(ReadBinaryRecord<SaveData_DrawnObject>(nested(SaveData_DrawnObject::k_maxBinaryNesting)).Ok());
}

TEST(DrawnObjectLegacyFormTest, DamagedRecordsFailCleanlyOrReadWhatTheyHold) {
  std::mt19937 random(0xD0u);
  const Bytes seed = Fixture("drawn_object_v7.bin");
  std::uniform_int_distribution<std::size_t> at(0, seed.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  int failures = 0;
  for (int i = 0; i < 3000; ++i) {
    Bytes bytes = seed;
    for (int edits = 1 + i % 4; edits > 0; --edits) bytes[at(random)] = static_cast<std::uint8_t>(byte(random));
    const QVBinaryResult<SaveData_DrawnObject> result = ReadBinaryRecord<SaveData_DrawnObject>(bytes);
    if (result.Ok()) {
      (void)result.Value().Export().WriteToJson();
      continue;
    }
    ++failures;
    const QVBinaryErrorCode code = result.Error().code;
    ASSERT_TRUE(code == QVBinaryErrorCode::EndOfStream || code == QVBinaryErrorCode::BadLengthPrefix ||
                code == QVBinaryErrorCode::NegativeLength || code == QVBinaryErrorCode::LengthTooLarge)
        << result.Error().message;
  }
  EXPECT_GT(failures, 0);
}

TEST(DrawnObjectRecordTest, EveryKeyIsWrittenInItsExportOrder) {
  const SaveData_DrawnObject record = ReadBinaryRecord<SaveData_DrawnObject>(Fixture("drawn_object_v7.bin")).Value();
  SaveData_DrawnObject full = record;
  full.m_hasBeenTapped = true;
  full.m_exists_deathTimer = true;
  full.m_deathTimerData = SaveData_Timer{1.0f, 2.0f, false, {}};
  EXPECT_EQ(full.Export().GetKeys(),
            (std::vector<std::string>{"0",  "1",  "2",  "3",  "4",  "6",  "5",  "35", "7",  "8",  "9",  "10",
                                      "11", "12", "14", "15", "16", "18", "13", "17", "19", "20", "21", "22",
                                      "23", "24", "25", "27", "26", "28", "29", "30", "32", "31", "33", "34"}));
}

TEST(DrawnObjectRecordTest, KeysThatDependOnOtherKeys) {
  struct Case {
    const char* json;
    bool flipped;
    bool tappedExists;
    bool tapped;
    bool originalInitialized;
    const char* keysAfterExport;  // keys 26, 27, 33 and 35 as exported, in order
  };
  const Case cases[] = {
      // Key 33 only for objects that snap to cells, in both directions.
      {R"({"0":"1","25":true,"33":true,"27":7,"26":true})", true, false, false, true, "27 26 33"},
      {R"({"0":"1","25":false,"33":true,"27":7,"26":true})", false, false, false, true, "27 26"},
      // Key 35 is kept only as true; a stored false still marks its presence.
      {R"({"0":"1","35":true})", false, true, true, true, "35 27 26"},
      {R"({"0":"1","35":false})", false, true, false, true, "27 26"},
      // Without key 27 the object counts as set up; with it, key 26 decides.
      {R"({"0":"1","26":false})", false, false, false, true, "27 26"},
      {R"({"0":"1","27":7})", false, false, false, false, "27 26"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const SaveData_DrawnObject record = FromJson(c.json);
    EXPECT_EQ(record.m_isFlipped, c.flipped);
    EXPECT_EQ(record.m_exists_hasBeenTapped, c.tappedExists);
    EXPECT_EQ(record.m_hasBeenTapped, c.tapped);
    EXPECT_EQ(record.m_isOriginalObjectInitialized, c.originalInitialized);
    std::string keys;
    for (const std::string& key : record.Export().GetKeys())
      if (key == "26" || key == "27" || key == "33" || key == "35") keys += (keys.empty() ? "" : " ") + key;
    EXPECT_EQ(keys, c.keysAfterExport);
    const SaveData_DrawnObject back(record.Export());
    EXPECT_EQ(back.m_isFlipped, c.flipped);
    EXPECT_EQ(back.m_hasBeenTapped, c.tapped);
    EXPECT_EQ(back.m_isOriginalObjectInitialized, c.originalInitialized);
  }
  // The alarm start: a negative or unparsable text reads 0.
  for (const char* start : {"-5", "soon", "12x"}) {
    SCOPED_TRACE(start);
    const SaveData_DrawnObject record =
        FromJson((std::string(R"({"0":"1","21":"Alarm","22":")") + start + "\"}").c_str());
    EXPECT_TRUE(record.m_exists_alarmBonus);
    EXPECT_EQ(record.m_alarmBonusStartingTime, 0);
  }
}

TEST(DrawnObjectRecordTest, AnUnknownTemplateIsLoggedOnFirstUseAndAGuidThatDoesNotParseReadsZero) {
  testing_support::LogCapture log;
  const SaveData_DrawnObject record = FromJson(R"({"0":"18446744073709551616","1":"No_Such_Object"})");
  EXPECT_EQ(record.m_guid, 0u);
  EXPECT_EQ(log.Count("Failed to import DrawnObject guid: '18446744073709551616' -- user data is probably corrupted!"),
            1);
  EXPECT_FALSE(record.IsValid());
  EXPECT_EQ(log.Count("Couldn't find definition for "), 0);
  EXPECT_EQ(record.Definition(), nullptr);
  EXPECT_EQ(log.Count("Couldn't find definition for No_Such_Object"), 1);
}

TEST(DrawnObjectRecordTest, GuidKeysNeverCollide) {
  struct Case {
    std::vector<std::uint64_t> guids;
    std::vector<std::string> keys;
  };
  const std::uint64_t high = 1ULL << 32;
  const Case cases[] = {
      {{5, 0xFFFFFFFFULL, 0x80000000ULL}, {"5", "-1", "-2147483648"}},  // stored files' keys
      {{5, high + 5, 6}, {"5", "4294967301", "6"}},                     // a shared low half
      {{high + 5, 5}, {"4294967301", "5"}},                             // in either order
      {{high + 7, 2 * high + 7, 7, 8}, {"4294967303", "8589934599", "7", "8"}},
      {{9, 9}, {"9", "9.1"}},  // the same GUID twice
  };
  for (const Case& c : cases) {
    const std::vector<std::string> keys = SaveData_DrawnObject::SaveKeysByGuid(c.guids);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
  }
  EXPECT_EQ(SaveData_DrawnObject::LowGuidKey(high + 0xFFFFFFFEULL), "-2");
}

TEST(DrawnObjectRecordTest, TwoObjectsSharingTheirLowGuidBitsBothSurviveASaveAndLoad) {
  const std::uint64_t guids[] = {0x100000005ULL, 0x200000005ULL, 5};
  std::vector<SaveData_DrawnObject> records;
  for (const std::uint64_t guid : guids) {
    SaveData_DrawnObject record;
    record.m_guid = guid;
    record.m_prefabName = "Shell_" + std::to_string(guid);
    records.push_back(record);
  }
  // Stored as a level stores its objects: one keyed object, read back by walking its values.
  QVSyncObject stored;
  const std::vector<std::string> keys = SaveData_DrawnObject::SaveKeysByGuid(guids);
  for (std::size_t i = 0; i < records.size(); ++i) stored.SetValue(keys[i], records[i].Export());
  const QVSyncObject reloaded(std::string_view(stored.WriteToJson()));
  std::set<std::uint64_t> loaded;
  for (const SyncData_DrawnObject& entry : reloaded.GetUnorderedList<SyncData_DrawnObject>()) {
    const SaveData_DrawnObject record(entry);
    EXPECT_EQ(record.m_prefabName, "Shell_" + std::to_string(record.m_guid));
    loaded.insert(record.m_guid);
  }
  EXPECT_EQ(loaded, std::set<std::uint64_t>(std::begin(guids), std::end(guids)));
}

TEST(DrawnObjectRecordTest, LoadThenSaveKeepsThePartsNoSystemRuns) {
  // Creature, home, nexus and build-site parts as a newer version may write them, with a key this
  // version does not know: written back exactly as loaded.
  const char* json =
      R"({"0":"77","1":"Dragon_Red","5":false,"10":{"0":"Hut","2":3,"9":"later"},)"
      R"("15":{"0":"Level_Home","1":"Level_2","2":{"0":"78","1":"Egg","41":[1,2]},"3":2,"4":"Ash","7":true},)"
      R"("16":{"0":"Goblin","1":false,"5":1.5},"18":1.5,"17":{"0":{"0":"80"},"1":{},"3":"x"},"19":false,)"
      R"("20":false,"23":1,"24":1,"25":false,"27":7,"26":true,"28":0,"29":null,"30":false,"32":0,"31":0,"34":false})";
  const SaveData_DrawnObject record = FromJson(json);
  const std::string saved = record.Export().WriteToJson();
  EXPECT_EQ(saved, QVSyncObject(std::string_view(json)).WriteToJson());
  EXPECT_EQ(SaveData_DrawnObject(QVSyncObject(std::string_view(saved))).Export().WriteToJson(), saved);
}

}  // namespace
}  // namespace ashvale::board_test

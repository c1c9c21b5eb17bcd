/*
 * Pins the generated save-file tables, so that a regenerated table which gains or loses a distinct
 * entry fails here. The tables are static members, so the tests need no setup and share no state.
 * Sizes are counted without repeats, the list queries are asked about ids inside and outside the
 * lists, and the last test ties the lists to the id-to-type lookup and that lookup to the list of
 * types.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "save/records/QVSaveLoad_Generated.h"

namespace ashvale {
namespace {

using Tables = QVSaveLoad_Generated;

// The set drops repeats, so its size is the number of different entries: a table of a, b, a gives
// 2.
template <class Container>
std::set<std::string_view> Distinct(const Container& table) {
  return std::set<std::string_view>(table.begin(), table.end());
}

TEST(QVSaveLoadGeneratedTest, TablesHoldTheirDistinctEntries) {
  EXPECT_EQ(Distinct(Tables::coreFiles).size(), 22u);
  EXPECT_EQ(Distinct(Tables::groupedFiles).size(), 8u);
  EXPECT_EQ(Distinct(Tables::excludedFiles).size(), 1u);
  EXPECT_EQ(Distinct(Tables::typesIncludedInCodegen).size(), 101u);
  std::set<std::string_view> fileIds;
  // The lookup holds pairs, which Distinct cannot turn into views, so the ids are gathered by
  // hand.
  for (const auto& [id, type] : Tables::fileIdTypeLookup) fileIds.insert(id);
  EXPECT_EQ(fileIds.size(), 40u);
}

TEST(QVSaveLoadGeneratedTest, GroupedFilesAreCoreAndCloudStateStaysLocal) {
  for (std::string_view id : Tables::groupedFiles) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(Tables::IsCoreFile(id));
  }
  EXPECT_TRUE(Tables::IsExcludedFile("CloudState"));
  EXPECT_FALSE(Tables::IsCoreFile("CloudState"));
  EXPECT_FALSE(Tables::IsGroupedFile("CloudState"));
  // These ids are on neither list, so "not core" does not imply "excluded".
  for (std::string_view id : {"Level_Home", "Level_Home_stats", "_BringToLevel_Level_1", "TreasureTower", "Arcadia"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Tables::IsCoreFile(id));
    EXPECT_FALSE(Tables::IsExcludedFile(id));
  }
}

TEST(QVSaveLoadGeneratedTest, EssentialSaveOrderAndCatalogueTypes) {
  EXPECT_EQ(Tables::groupedFiles.front(), "EggBank");
  EXPECT_EQ(Tables::groupedFiles.back(), "_ownedMonsters");
  EXPECT_EQ(Tables::coreFiles.front(), "BeaconMission");
  EXPECT_EQ(Tables::coreFiles.back(), "RoyalPassBeaconSave");
  EXPECT_EQ(Tables::fileIdTypeLookup.back().first, "Arcadia");
  EXPECT_EQ(Tables::RecordTypeOf("_WorldMap"), "SaveData_Map_World");
  EXPECT_EQ(Tables::RecordTypeOf("CloudState"), "SaveData_Cloud");
  // An id outside the lookup gives an empty optional, not an empty name.
  EXPECT_EQ(Tables::RecordTypeOf("Level_Home"), std::nullopt);

  // Every listed file is catalogued, and every catalogued type is a known record type.
  const std::set<std::string_view> types = Distinct(Tables::typesIncludedInCodegen);
  for (std::string_view id : Tables::coreFiles) EXPECT_TRUE(Tables::RecordTypeOf(id).has_value()) << id;
  for (std::string_view id : Tables::excludedFiles) EXPECT_TRUE(Tables::RecordTypeOf(id).has_value()) << id;
  for (const auto& [id, type] : Tables::fileIdTypeLookup) EXPECT_TRUE(types.count(type)) << id << " " << type;
  for (std::string_view small :
       {"SaveData_Timer", "SaveData_TimeStamp", "SaveData_RangeF", "SaveData_DictionaryStringInt"})
    EXPECT_TRUE(types.count(small)) << small;
}

}  // namespace
}  // namespace ashvale

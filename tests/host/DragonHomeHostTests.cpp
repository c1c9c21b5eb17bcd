// A camp with a dragon home, played by the program itself as two processes on one data folder. The
// test builds the camp from the content: the content's home stands in the camp, and the camp's
// dragon is an older one with two actions, so it tires after two harvests, walks into the home and
// sleeps there for the home's minute of wall-clock time. The first start quits while it sleeps; the
// second restores it asleep in the home and wakes it when the saved appointment comes due.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;
using host_test::WriteText;

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// Sets one cell of a sheet row (by the row's template name and the cell's column position),
// re-encoding the row's "d:" values and "e:" runs of empty cells.
void SetSheetCell(std::string& sheet, const std::string& prefab, std::size_t column, const std::string& value) {
  std::istringstream in(sheet);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::ostringstream out;
  bool done = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("ROW:", 0) != 0) {
      out << lines[i] << '\n';
      continue;
    }
    std::vector<std::optional<std::string>> cells;
    std::size_t j = i + 1;
    for (; j < lines.size() && (lines[j].rfind("e:", 0) == 0 || lines[j].rfind("d:", 0) == 0); ++j) {
      if (lines[j][0] == 'e')
        cells.resize(cells.size() + std::stoul(lines[j].substr(2)));
      else
        cells.emplace_back(lines[j].substr(2));
    }
    if (cells.size() > 3 && cells[3] == prefab) {
      cells.at(column) = value;
      done = true;
    }
    out << lines[i] << '\n';
    std::size_t empty = 0;
    for (const auto& cell : cells) {
      if (!cell) {
        ++empty;
        continue;
      }
      if (empty > 0) out << "e:" << empty << '\n';
      empty = 0;
      out << "d:" << *cell << '\n';
    }
    if (empty > 0) out << "e:" << empty << '\n';
    i = j - 1;
  }
  ASSERT_TRUE(done) << prefab;
  sheet = out.str();
}

class DragonHomeHost : public ::testing::Test {
 protected:
  ~DragonHomeHost() override { std::filesystem::remove_all(m_dir); }

  void SetUp() override {
    const std::filesystem::path content = host_test::CopyContent(m_dir);
    // The camp's dragon an older one (no hatching bonus) with two actions; the home is the camp's own.
    std::string tiles = testing_support::ReadFileText(content / "Levels/Objects.xml");
    Replace(tiles, "value=\"Dragon_Crimson_1\"", "value=\"Dragon_Crimson_2\"");
    WriteText(content / "Levels/Objects.xml", tiles);
    std::string dragons = testing_support::ReadFileText(content / "Data/_Data_Monster_Definitions.txt");
    SetSheetCell(dragons, "Dragon_Crimson_2", 8, "2");
    WriteText(content / "Data/_Data_Monster_Definitions.txt", dragons);
    // The camp's flower without its minute of harvest time-out (column 98), so that both harvests
    // come within the first start.
    std::string objects = testing_support::ReadFileText(content / "Data/_Data_Object_Definitions.txt");
    SetSheetCell(objects, "Dreamflower_6", 98, "0");
    WriteText(content / "Data/_Data_Object_Definitions.txt", objects);
    ASSERT_TRUE(host_test::PackContent(m_dir, content));
  }

  // One start of the program in the camp; 0.1 s a frame.
  int Start(const std::string& name, int frames) {
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --level Level_Home --data-dir '" + (m_dir / "data").string() +
                                "' --content '" + (m_dir / "content").string() + "' --packaged '" +
                                (m_dir / "packaged").string() + "' > '" + (m_dir / (name + ".log")).string() +
                                "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  // A file of the save database, as JSON; none when it is not there.
  nlohmann::json SavedFile(const std::string& fileId) { return host_test::SavedFile(m_dir / "data", m_dir, fileId); }
  nlohmann::json CampFile() { return SavedFile("Level_Home"); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-homes");
};

TEST_F(DragonHomeHost, ChangedContent_ATiredDragonSleepsInTheCampsHomeAndWakesOnTheSavedAppointmentAfterARestart) {
  // Two harvests take about a minute of play: the first start quits while the dragon sleeps.
  ASSERT_EQ(Start("first", 900), 0) << Log("first");
  const std::string first = Log("first");
  EXPECT_EQ(Count(first, "] harvested Dreamflower_6 into "), 2u) << first;
  EXPECT_EQ(Count(first, "] went to sleep in MonsterHouse_1"), 1u) << first;
  EXPECT_EQ(Count(first, "] left MonsterHouse_1"), 0u) << first;
  EXPECT_EQ(Count(first, "[Error]"), 0u) << first;

  const nlohmann::json camp = CampFile();
  ASSERT_TRUE(camp.is_object());
  std::optional<nlohmann::json> home;
  std::string dragonGuid;
  for (const auto& [guid, object] : camp["2"].items())
    if (object.value("1", "") == "MonsterHouse_1") home = object;
  // The camp's dragons are kept with the owned dragons.
  const nlohmann::json owned = SavedFile("_ownedMonsters");
  if (owned.is_object() && owned.contains("0"))
    for (const auto& [guid, object] : owned["0"].items())
      if (object.value("1", "") == "Dragon_Crimson_2") dragonGuid = guid;
  ASSERT_TRUE(home.has_value()) << camp.dump();
  ASSERT_FALSE(dragonGuid.empty()) << "the sleeping dragon is kept saved: " << owned.dump();
  ASSERT_TRUE(home->contains("17")) << "the home part of the home's record: " << home->dump();
  EXPECT_NE((*home)["17"]["0"].dump().find(dragonGuid), std::string::npos) << "its sleeper: " << home->dump();
  EXPECT_TRUE((*home)["17"].contains("2")) << "the appointment";

  // The second start restores the dragon asleep; the sleep ends on the wall clock the first start
  // set, and the dragon comes out rested.
  ASSERT_EQ(Start("second", 1500), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "] went to sleep in MonsterHouse_1 (restored)"), 1u) << second;
  EXPECT_EQ(Count(second, "] left MonsterHouse_1 with 2 actions"), 1u) << second;
  EXPECT_EQ(Count(second, "[Error]"), 0u) << second;
}

}  // namespace

// The dragon house entered from a played camp, by the program itself as separate processes on one
// data folder against the loopback key-value store that serves the content's house document, whose
// beacon here opens at the sample camp's dragon power (5, where the content asks 10). The first
// start in the camp places the house's beacon, whose unlock the camp's dragon power earns
// (celebrated once) and the save keeps. At the next start the content's touch script taps the beacon
// and the entry dialog's enter button, and the house level loads and plays; the house set up, its
// attribution milestone is sent.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "ImmovableTip.h"
#include "KvStoreServer.h"
#include "SavedFiles.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;

// Error lines: none, the sample A/B variant's experiment keys included.
std::size_t UnexpectedErrors(const std::string& log) {
  return Count(log, "[Error]");
}

class DragonHouseBeaconHost : public ::testing::Test {
 protected:
  ~DragonHouseBeaconHost() override { std::filesystem::remove_all(m_dir); }

  void SetUp() override {
    m_content = host_test::CopyContent(m_dir);
    nlohmann::json document =
        nlohmann::json::parse(testing_support::ReadFileText(m_content / "Data" / "DragonHomes.json"));
    document["data"]["Beacon"]["dp_threshold"] = 5;
    host_test::WriteText(m_content / "Data" / "DragonHomes.json", document.dump());
    ASSERT_TRUE(host_test::PackContent(m_dir, m_content));
  }

  // Frame counts leave room for a slow load on a busy machine (the loads finish on worker threads).
  int Start(const std::string& name, int frames, const std::string& extra = {}) {
    host_test::KvStoreServer store(m_content);
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --level Level_Home --data-dir '" + (m_dir / "data").string() +
                                "' --content '" + m_content.string() + "' --packaged '" +
                                (m_dir / "packaged").string() + "'" + store.Argument() + " " + extra + " > '" +
                                (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  // The saved house record's beacon unlock (key 8 of the player data's house part, 68).
  bool SavedBeaconUnlock() {
    const nlohmann::json player = host_test::SavedFile(m_dir / "data", m_dir, "_playerData");
    return player.is_object() && player.contains("68") && player["68"].value("8", false);
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-dh-beacon");
  std::filesystem::path m_content;
};

TEST_F(DragonHouseBeaconHost, ChangedContent_TheCampsHouseBeaconUnlocksAndItsEntryDialogTakesThePlayerIntoTheHouse) {
  ASSERT_EQ(Start("first", 600), 0) << Log("first");
  const std::string first = Log("first");
  EXPECT_EQ(Count(first, "Beacons: DragonHome_Beacon is placed"), 1u) << first;
  EXPECT_EQ(Count(first, "Dragon house: the beacon is unlocked"), 1u) << first;
  EXPECT_EQ(UnexpectedErrors(first), 0u) << first;
  EXPECT_TRUE(SavedBeaconUnlock()) << "the celebration records the unlock and the save keeps it";

  // The first tap on the beacon (over cell 9,11), an object that stays put, brings up its tip,
  // which is read.
  const std::filesystem::path script = m_dir / "camp_dragon_house.touch";
  host_test::WriteText(script, host_test::ReadingImmovableTip(
                                   testing_support::ReadFileText(m_content / "Scripts" / "camp_dragon_house.touch"), 9, 11));
  ASSERT_EQ(Start("enter", 500, "--script '" + script.string() + "'"), 0)
      << Log("enter");
  const std::string enter = Log("enter");
  EXPECT_EQ(Count(enter, "Beacons: DragonHome_Beacon is placed"), 1u) << enter;
  EXPECT_EQ(Count(enter, "Dragon house: the beacon is unlocked"), 0u) << "unlocked once";
  EXPECT_EQ(Count(enter, "Dragon house: the beacon is tapped"), 1u) << enter;
  EXPECT_EQ(Count(enter, "Dragon house: the entry dialog shows Default with 0 stamps"), 1u) << enter;
  EXPECT_EQ(Count(enter, "Dragon house: entering Level_MonsterHouse_1"), 1u) << enter;
  EXPECT_EQ(Count(enter, "Level Level_MonsterHouse_1: state Playing"), 1u) << enter;
  EXPECT_EQ(Count(enter, "Analytics: event_played_dragon_homes "), 1u) << "the house entered, set up: " << enter;
  EXPECT_EQ(UnexpectedErrors(enter), 0u) << enter;
}

}  // namespace

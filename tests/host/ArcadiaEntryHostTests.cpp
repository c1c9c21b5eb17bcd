// The realm entered from the camp in the shipped game, from a fresh data folder beside every service
// scripts/run starts. The camp's first hatch brings the camp's dragon power to the realm beacon's
// visibility and unlock threshold and loads the realm's two bundles; at the next visit the beacon
// celebrates its unlock, and the content's touch script taps it, waits in the entry dialog until
// the bundles are there and enters the realm. A player whose
// record does not say unlocked is sent back to the camp from the realm's level.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ArcadiaPlayer.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "SeasonIntro.h"
#include "ShippedServices.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using host_test::Count;
using host_test::InOrderIn;

class ArcadiaEntryHost : public ::testing::Test {
 protected:
  ArcadiaEntryHost() { fs::create_directories(m_data); }
  ~ArcadiaEntryHost() override { fs::remove_all(m_dir); }

  // The saved realm record; null without one.
  nlohmann::json SavedRealm() { return host_test::SavedFile(m_data, m_dir, "Arcadia"); }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-arcadia-entry");
  const fs::path m_data = m_dir / "data";
  host_test::ShippedServices m_services{m_data};
};

TEST_F(ArcadiaEntryHost, TheCampsDragonPowerUnlocksTheBeaconWhoseDialogWaitsForTheBundlesAndEntersTheRealm) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  // The hatch: the camp's power reaches the download and unlock thresholds; the beacon does not
  // stand yet (the camp had 5 when it opened), the bundles load.
  int exitCode = -1;
  const std::string hatch = host_test::RunShippedGame(m_data, m_services.GameArguments(), "Level_Home", 400,
                                                      "camp_dens_unlock", m_dir / "hatch.log", &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(InOrderIn(hatch, {"Beacons: Arcadia_Beacon is not placed (dragon power 5 below 10)",
                                "unlocks the dens (threshold 10)", "Arcadia: loading the bundle arcadia_chest_bundle",
                                "Arcadia: loading the bundle arcadia_bundle",
                                "Arcadia: the bundle batch ended, bundles ready"}))
      << hatch;
  EXPECT_EQ(Count(hatch, "Arcadia: the beacon is unlocked"), 0u) << hatch;

  // The next visit: the beacon stands, saves and celebrates the unlock once, and the content's
  // touch script taps it, waits for "Loaded" and enters.
  // The camp's starter offer, made at this entry (the hatch reached its dragon power), is closed after
  // the tip; the season's button first shows under it, so the season's intro waits for a later entry.
  const std::string log = host_test::RunShippedGame(m_data, m_services.GameArguments(), "Level_Home", 600,
                                                    "camp_arcadia_entry", m_dir / "entry.log", &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(InOrderIn(log, {"Arcadia: the beacon was unlocked while away; celebrating it now",
                              "Arcadia: the beacon is unlocked", "Beacons: Arcadia_Beacon is placed",
                              "UI: dialog shown VictoryScreen_UGUI (STACK)",
                              "Arcadia: the beacon is tapped (unlocked, 10/10)", "Arcadia: the entry dialog shows Loaded",
                              "UI: dialog shown Modal_ArcadiaEntry (STACK)",
                              "Arcadia: entering the realm from its entry dialog", "UI: screen InArcadiaLevel"}))
      << log;
  EXPECT_EQ(Count(log, "Arcadia: the beacon is unlocked"), 1u) << "celebrated once";
  // Reached while the beacon was not on screen: no unlocked step in the beacon funnel.
  for (const std::string* run : {&hatch, &log})
    EXPECT_EQ(Count(*run, "\"beacon\":\"arcadia_beacon\",\"level\":\"0\",\"step\":\"unlocked\""), 0u) << *run;
  EXPECT_NE(log.find("Level background: Assets/Final Art/Arcadia/Arcadia Background/Art/Arcadia_Background.jpg"),
            std::string::npos)
      << log;
  EXPECT_EQ(Count(hatch, "[Error]") + Count(log, "[Error]"), 0u) << hatch << log;

  // The record says unlocked, seen and tapped through from the beacon's dialog.
  const nlohmann::json realm = SavedRealm();
  ASSERT_TRUE(realm.is_object()) << realm.dump();
  EXPECT_EQ(realm.value("1", false), true) << realm.dump();
  EXPECT_EQ(realm.value("2", false), true) << realm.dump();
  EXPECT_EQ(realm.value("3", false), true) << realm.dump();
}

TEST_F(ArcadiaEntryHost, ALockedPlayerSentToTheRealmsLevelIsBackInTheCamp) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  int exitCode = -1;
  const std::string log = host_test::RunShippedGame(m_data, m_services.GameArguments(), "Level_Arcadia", 300, "",
                                                    m_dir / "locked.log", &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(InOrderIn(log, {"UI: screen InArcadiaLevel", "Arcadia: the realm is not open to this player; back to the camp",
                              "UI: screen InHomeCampLevel"}))
      << log;
  EXPECT_EQ(Count(log, "[Error]"), 0u) << log;
  const nlohmann::json realm = SavedRealm();
  EXPECT_FALSE(realm.is_object() && realm.value("1", false)) << realm.dump();
}

}  // namespace

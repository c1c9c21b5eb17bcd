// Grinding event rewards sent to the realm, in the shipped game from a fresh data folder beside every
// service scripts/run starts. The player unlocks the realm in the camp (its first hatch, then a
// visit) while the game asks no event service; the services then start again, and the live event
// they serve begins after the unlock.
// The auto-play enters the event from the map, and the tiers the realm's experiment record replaces
// pay their arcane orbs into the realm's bring-home rewards, saved with the event's points. Back in
// the camp the HUD calls the player to the realm with the count; entering the realm drops the rewards
// on its board and clears the count.

#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <chrono>

#include "ArcadiaPlayer.h"
#include "ContentCopy.h"
#include "ImmovableTip.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using host_test::Count;
using host_test::InOrderIn;

class ArcadiaRewardsHost : public ::testing::Test {
 protected:
  ArcadiaRewardsHost() { fs::create_directories(m_data); }
  ~ArcadiaRewardsHost() override {
    m_services.reset();
    fs::remove_all(m_dir);
  }

  // (Re)starts the services on the folder; their live event begins now.
  bool StartServices() {
    m_services.reset();
    m_services = std::make_unique<host_test::ShippedServices>(m_data);
    return m_services->Started();
  }
  std::string Run(const std::string& name, const std::string& level, int frames, const std::string& script,
                  const std::string& extra = "") {
    int exitCode = -1;
    const std::string log = host_test::RunShippedGame(m_data, m_services->GameArguments() + extra, level, frames, script,
                                                      m_dir / (name + ".log"), &exitCode);
    EXPECT_EQ(exitCode, 0) << name;
    return log;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-arcadia-rewards");
  const fs::path m_data = m_dir / "data";
  std::unique_ptr<host_test::ShippedServices> m_services;
};

TEST_F(ArcadiaRewardsHost, TheEventsTiersPayIntoTheRealmWhoseCallToActionTheCampShowsUntilThePlayerEnters) {
  ASSERT_TRUE(StartServices()) << m_services->Output();
  ASSERT_TRUE(host_test::UnlockArcadiaInTheCamp(m_data, m_services->GameArguments(), m_dir / "camp.log"))
      << testing_support::ReadFileText(m_dir / "camp.log.visit");
  // The event of the new services starts after the unlock: their live events count from a new
  // origin, fixed at their first answer, on the game's clock, which the next start takes on from the
  // last one's end (so past the saved unlock date, however far the frames ran ahead of the wall).
  const nlohmann::json record = host_test::SavedFile(m_data, m_dir, "Arcadia");
  ASSERT_TRUE(record.is_object() && record.contains("4")) << record.dump();
  const std::int64_t unlocked = std::stoll(record["4"].get<std::string>());
  const auto wallClock = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  ASSERT_LT(unlocked - wallClock(), 120) << "the unlock date is far ahead";
  m_services.reset();
  fs::remove(m_data / "services" / "events-origin.json");
  ASSERT_TRUE(StartServices()) << m_services->Output();

  const std::string play = Run("event", "Level_Home", 6000, "", " --auto-play");
  ASSERT_NE(play.find("Session: playing Level_Event_Harvest_1"), std::string::npos) << play;
  // The first tier's two orbs go to the realm, counted, saved with the points, and the event level's
  // HUD calls to the realm at once.
  EXPECT_TRUE(InOrderIn(play, {"Arcadia: 2 rewards wait in the realm",
                               "Event tier 1 reached: Arcane_Orb_1 x2 sent to Arcadia",
                               "Bring-home rewards of Level_Arcadia: Loot_Orb_1_Root added (1 waiting)",
                               "Bring-home rewards of Level_Arcadia: Loot_Orb_1_Root added (2 waiting)",
                               "Arcadia: the HUD calls to the realm (2 rewards, 10 s)"}))
      << play;
  EXPECT_EQ(Count(play, "Event tier 1 reached: Magic_Coin_1_Root"), 0u) << "the camp's reward is replaced";
  EXPECT_EQ(Count(play, "[Error]"), 0u) << play;
  // Saved: the realm's bring-home rewards hold the orbs, none went to the camp's.
  const std::string realm = host_test::SavedFileText(m_data, m_dir, "_BringToLevel_Level_Arcadia");
  EXPECT_EQ(Count(realm, "\"Arcane_Orb_1\""), 2u) << realm;
  // The points that paid them are saved with them.
  const nlohmann::json player = host_test::SavedFile(m_data, m_dir, "_playerData");
  ASSERT_TRUE(player.is_object() && player.contains("33") && player["33"].contains("evt_harvest_1")) << player.dump();
  const nlohmann::json& points = player["33"]["evt_harvest_1"]["1"];
  EXPECT_GE(points.is_string() ? std::stoll(points.get<std::string>()) : points.get<long long>(), 50) << points.dump();
  const std::string camp = host_test::SavedFileText(m_data, m_dir, "_BringHome");
  EXPECT_EQ(Count(camp, "\"Arcane_Orb_1\""), 0u) << camp;

  // In the camp the realm's beacon shows the count (the HUD announced it once already); the realm's
  // entry drops the rewards there and clears the count.
  // The auto-play may reach further tiers, each sending its orbs too: the count the play left.
  std::string waiting;
  for (std::size_t at = play.find(" rewards wait in the realm"); at != std::string::npos;
       at = play.find(" rewards wait in the realm", at + 1)) {
    const std::size_t start = play.rfind("Arcadia: ", at);
    if (start != std::string::npos) waiting = play.substr(start + 9, at - start - 9);
  }
  ASSERT_FALSE(waiting.empty()) << play;
  EXPECT_GE(std::stoi(waiting), 2) << play;
  const std::string visit = Run("visit", "Level_Home", 300, "");
  EXPECT_NE(visit.find("Arcadia: the badge of Arcadia_Beacon(Clone) shows " + waiting + " waiting rewards"),
            std::string::npos)
      << visit;
  EXPECT_EQ(Count(visit, "Arcadia: the HUD calls to the realm"), 0u) << visit;
  // The player's entry after the auto-play's camp visits (which read the camp's tips and offers):
  // the tip of the camp's entry when it shows, the beacon's tap and the entry dialog's button.
  const std::string tip = "UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton";
  const std::string enter =
      "UIPanelManager/UI Canvas/UGUI_Modal/Modal_ArcadiaEntry(Clone)/Unlocked/EnterButtonStates/Loaded/EnterButton";
  const std::string script = (m_dir / "entry.touch").string();
  std::ofstream(script) << "1.00 tap 0 " << tip << "\n3.00 press 0 5 11\n3.10 release 0\n3.20 await " << enter
                        << "\n4.00 tap 0 " << enter << "\n";
  host_test::ReadImmovableTipIn(script, 5, 11);
  const std::string entry = Run("entry", "Level_Home", 600, script);
  EXPECT_TRUE(InOrderIn(entry, {"Arcadia: the badge of Modal_ArcadiaEntry(Clone) shows " + waiting + " waiting rewards",
                                "Arcadia: entering the realm from its entry dialog", "UI: screen InArcadiaLevel",
                                "Level Level_Arcadia: dropping " + waiting + " bring-home rewards",
                                "Arcadia: 0 rewards wait in the realm"}))
      << entry;
  EXPECT_EQ(Count(entry, "[Error]"), 0u) << entry;
}

}  // namespace

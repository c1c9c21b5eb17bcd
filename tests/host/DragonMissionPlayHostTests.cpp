// A dragon mission played from the camp and back, in runs of the program of their own on one data
// folder against the loopback A/B server (the missions on, their beacon at world 3,9 over cell 7,11
// with no threshold). Mission_01's first level takes one fire dragon, which the camp's dragon fills.
// First run: the player's taps go beacon -> map -> the island of World_01 -> its hub -> the card of
// Mission_01 -> the prep dialog -> autofill -> start.
// Second run, an hour later: beacon -> map, whose HUD card claims the finished mission; the complete
// screen reveals every free reward and claims them; the hub that follows is closed, the map's back
// button loads the camp, which drops the mission's orb on its board.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "TermsAccepted.h"
#include "host/HostAnalyticsCapture.h"
#include "ABTestModule.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "ImmovableTip.h"
#include "SeasonIntro.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "game/Game.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_DragonMissions.h"
#include "services/QVAnalyticsHelper.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using host_test::Count;

constexpr std::int64_t kStart = 1'900'000'000;
constexpr const char* kHudButton = "InLevel_UI/DragonMissionHudButton(Clone)/Content";
constexpr const char* kIsland = "DragonMissionsCanvas/IslandsScrollRect/Content/Island_World_01/Content/IslandButton";
const std::string kRoot = "UIPanelManager/UI Canvas/UGUI_DragonMissions/";
const std::string kHub = kRoot + "ModalDragonMissions/StateSwitch/Missions/";
const std::string kHubCardSelect =
    kHub +
    "MissionsScrollView/Content/ModalDragonMissions_MissionCard(Clone)/StatusStateSwitch/"
    "Available/StartButtonStateSwitch/Active/BT_SelectMission";
const std::string kAutofill = kRoot + "ModalDragonMissionPrep/BT_Autofill";
const std::string kPrepStart = kRoot +
                               "ModalDragonMissionPrep/DetailsPaneStateSwitch/MissionInfo/MissionInfoCard/"
                               "StatusStateSwitch/Available/StartButtonStateSwitch/Active/BT_SelectMission";
constexpr const char* kMapClaim =
    "DragonMissionsWorldMapHUD/ActiveMissionsStateSwitch/HasActiveMissions/ActiveMission0/StateSwitch/Ready/BT_Claim";
const std::string kScreen = kRoot + "ModalDragonMissionComplete";
const std::string kClaim = kScreen + "/ClaimButton/Claim/BT_Claim";
constexpr const char* kMapBack = "DragonMissionsWorldMapHUD/BT_Back";

std::string HiddenCard(int card) {
  return kScreen + "/Cards/Card" + std::to_string(card) + "/StateSwitch/Hidden/BT_TapToReveal";
}

// Error lines other than the settings reader's about the test's experiment members and the music
// table's unknown tracks.
std::vector<std::string> UnexpectedErrors(const std::string& log) {
  std::vector<std::string> errors;
  for (std::size_t at = log.find("[Error]"); at != std::string::npos; at = log.find("[Error]", at + 1)) {
    const std::string line = log.substr(at, log.find('\n', at) - at);
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  }
  return errors;
}

// Each line found once, in this order.
::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    if (Count(log, line) != 1)
      return ::testing::AssertionFailure() << "\"" << line << "\" found " << Count(log, line) << " times";
    const std::size_t found = log.find(line);
    if (found < at) return ::testing::AssertionFailure() << "\"" << line << "\" before the step ahead of it";
    at = found;
  }
  return ::testing::AssertionSuccess();
}

class DragonMissionPlayHost : public ::testing::Test {
 protected:
  ~DragonMissionPlayHost() override {
    server.Stop();
    fs::remove_all(m_dir);
  }

  void SetUp() override {
    m_content = host_test::CopyContent(m_dir);
    ASSERT_TRUE(host_test::PackContent(m_dir, m_content));
    std::ifstream in(m_content / "config" / "abtest" / "shop-v2.json");
    nlohmann::json offerJson = nlohmann::json::parse(in);
    nlohmann::json& variant = offerJson["variantData"];
    variant["av_basic_camp"]["Beacons"] = nlohmann::json::array();
    nlohmann::json& beacon = variant["av_dragon_missions"]["BeaconConfig"];
    beacon["InitialPosition"] = beacon["UnlockedPosition"] = {{"x", 3}, {"y", 9}, {"z", 0}};
    beacon["dp_threshold"] = 0;
    beacon["VisibilityThreshold"] = 0;
    const fs::path offerFile = m_dir / "offer.json";
    std::ofstream(offerFile) << offerJson.dump(2);
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(offerFile, problem);
    ASSERT_TRUE(offer) << problem;
    server.SetOffer(offer);
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;
  }

  // A run of the program as a process of its own at that clock (its log in <name>.log); its status.
  int Run(const std::string& name, int frames, std::int64_t utc, const std::string& script = {}) {
    std::string extra;
    if (!script.empty()) {
      const fs::path file = m_dir / (name + ".touch");
      std::ofstream(file) << script;
      extra = " --script '" + file.string() + "'";
    }
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 12 --level Level_Home --utc-start " + std::to_string(utc) +
                                " --data-dir '" + (m_dir / "data").string() + "' --content '" + m_content.string() +
                                "' --packaged '" + (m_dir / "packaged").string() + "' --ab-test-server '" +
                                server.BaseUrl() + "'" + extra + " > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }
  std::string SavedText(const std::string& fileId) { return host_test::SavedFileText(m_dir / "data", m_dir, fileId); }

  bool Seed(const std::string& fileId, const std::string& text) {
    return host_test::SeedSavedFile(m_dir / "data", fileId, text);
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-dm-play-host");
  fs::path m_content;
  loopback::ABTestModule server;
};

TEST_F(DragonMissionPlayHost,
       ChangedContentSeededState_AMissionStartedFromTheCampIsClaimedOnTheMapAnHourLaterAndItsOrbLandsInTheCamp) {
  // The camp played once: its dragon is saved as the player's own.
  ASSERT_EQ(Run("first", 1500, kStart - 600), 0) << Log("first");
  const ashvale::SaveData_OwnedMonsters owned{ashvale::QVSyncObject(SavedText(ashvale::SaveData_OwnedMonsters::ID))};
  std::uint64_t dragon = 0;
  for (const auto& [guid, record] : owned.OwnedMonsters)
    if (dragon == 0) dragon = guid;
  ASSERT_NE(dragon, 0u) << "the content's camp has a dragon";
  ashvale::SaveData_DragonMissions unlocked;
  unlocked.DidUnlockDP = true;
  unlocked.DidReceiveBoosterGrant = true;
  unlocked.FTUEState.FTUEState = ashvale::SaveData_DragonMissionFTUE::DragonMissionFTUEState::FTUEComplete;
  ASSERT_TRUE(Seed("DragonMissions", unlocked.Export().WriteToJson()));
  // The second camp entry shows the season's button and with it the season's intro, which the
  // player closes in a start of its own.
  ASSERT_EQ(Run("season_intro", 400, kStart - 300, host_test::ClosingSeasonIntro("")), 0) << Log("season_intro");
  ASSERT_EQ(Count(Log("season_intro"), host_test::kSeasonIntroClosed), 1u) << Log("season_intro");

  // The start: each tap waits for its button to show, and comes 0.8 s after it did.
  const std::string start = std::string("0.00 await ") + kHudButton + "\n0.50 press 0 7 11\n0.60 release 0\n" +
                            "0.70 await " + kIsland + "\n1.50 tap 0 " + kIsland + "\n" +  //
                            "1.60 await " + kHubCardSelect + "\n2.40 tap 0 " + kHubCardSelect + "\n" + "2.50 await " +
                            kAutofill + "\n3.30 tap 0 " + kAutofill + "\n" +  //
                            "3.40 await " + kPrepStart + "\n4.20 tap 0 " + kPrepStart + "\n";
  ASSERT_EQ(Run("start", 1200, kStart, host_test::ReadingImmovableTip(start, 7, 11)), 0) << Log("start");
  const std::string started = Log("start");
  EXPECT_TRUE(InOrder(started,
                      {
                          "DragonMissions: the beacon is tapped; the missions map is asked for",
                          "DragonMissions: the missions map shows 1 islands of 1 worlds",
                          "DragonMissions: the island of World_01 is tapped; its hub opens",
                          "DragonMissions: the hub of World_01 shows 1 missions",
                          "DragonMissions: the prep of Mission_01 shows 1 dragon slots (MissionInfo)",
                          "DragonMissions: the mission Mission_01 started",
                      }))
      << started;
  EXPECT_EQ(Count(started, "with dragons [" + std::to_string(dragon) + "] and 0 hired; 2 energy spent"), 1u) << started;
  EXPECT_EQ(Count(started, "the prep walk"), 0u) << "the first-time flow is over";
  EXPECT_TRUE(UnexpectedErrors(started).empty()) << ::testing::PrintToString(UnexpectedErrors(started));
  ashvale::SaveData_DragonMissions saved{ashvale::QVSyncObject(SavedText("DragonMissions"))};
  ASSERT_EQ(saved.ActiveMissions.size(), 1u);
  const ashvale::SaveData_DragonMissionInstance running = saved.ActiveMissions[0];
  EXPECT_EQ(running.MissionId, "Mission_01");
  EXPECT_EQ(running.AssignedDragons, (std::vector<std::string>{std::to_string(dragon)}));
  EXPECT_GE(running.StartTimeSeconds, kStart);
  EXPECT_LT(running.StartTimeSeconds, kStart + 600);
  const int freeRewards = static_cast<int>(running.FreeRewards.size());
  ASSERT_GE(freeRewards, 1);
  ASSERT_LE(freeRewards, 6);
  // The rewards the orb carries (a mastery point goes to the meter instead), as the camp holds them now.
  std::string reward;
  for (const ashvale::SaveData_DragonMissionReward& free : running.FreeRewards)
    if (reward.empty() && free.PrefabName.value_or("DragonMission_Mastery_Point") != "DragonMission_Mastery_Point")
      reward = *free.PrefabName;
  const auto inCamp = [this](const std::string& prefab) {
    return Count(SavedText(ashvale::QVSaveLoad::GetLevelFileName("Level_Home")), "\"" + prefab + "\"");
  };
  // The seed is chosen so that the mission rolls an object: the orb this test follows. Features that
  // draw random numbers before the mission starts can move the roll; a new seed then restores it.
  ASSERT_FALSE(reward.empty()) << "the mission rolled only mastery points with this seed";
  const std::size_t rewardsBefore = inCamp(reward);

  // An hour later: the map's card claims, the screen's free cards are tapped one by one (3 s apart,
  // past a mastery point's flight), the claim, the hub closed, the map's way back to the camp.
  std::string claim = std::string("0.00 await ") + kHudButton + "\n0.50 press 0 7 11\n0.60 release 0\n" +
                      "0.70 await " + kMapClaim + "\n1.50 tap 0 " + kMapClaim + "\n";
  double at = 1.6;
  const auto step = [&claim, &at](const std::string& verb, const std::string& path, double wait) {
    char line[32];
    std::snprintf(line, sizeof line, "%.2f ", at);
    claim += line + verb + " " + path + "\n";
    at += wait;
  };
  for (int card = 0; card < freeRewards; ++card) {
    step("await", HiddenCard(card), 0.8);
    step("tap 0", HiddenCard(card), 3.0);
  }
  step("await", kClaim, 3.0);
  step("tap 0", kClaim, 0.1);
  step("await", kHub + "BT_Close", 1.0);
  step("tap 0", kHub + "BT_Close", 0.1);
  step("await", kMapBack, 1.0);
  step("tap 0", kMapBack, 0.1);
  // This run in the test's own process: the map as the player sees it, and the log.
  const fs::path claimScript = m_dir / "claim.touch";
  std::ofstream(claimScript) << claim;
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.seed = 11;
  options.dataDir = m_dir / "data";
  options.contentDir = m_content;
  options.packagedDir = m_dir / "packaged";
  options.echoLog = std::getenv("DMPLAY_ECHO") != nullptr;
  options.level = "Level_Home";
  options.abTestServer = server.BaseUrl();
  options.utcStart = static_cast<double>(kStart + 3600);
  options.frames = 1800;
  options.touchScript = claimScript;
  int mapFrames = 0;
  std::string mapDump;
  options.beforeFrame = [&](int) {
    if (ashvale::Game::GameState() != ashvale::GameStateID::InDragonMissionsWorldMap) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return;
    }
    if (++mapFrames == 10) mapDump = platform::UIDump::Text(*platform::Engine::Current());
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string claimed;
  for (const auto& entry : log.Entries()) claimed += entry.message + "\n";
  // The map's card of the finished mission, with its claim button.
  EXPECT_NE(mapDump.find("ActiveMission0"), std::string::npos) << mapDump;
  EXPECT_NE(mapDump.find("BT_Claim"), std::string::npos) << mapDump;
  EXPECT_TRUE(InOrder(
      claimed,
      {
          "DragonMissions: the beacon is tapped; the missions map is asked for",
          "DragonMissions: the missions map shows 1 islands of 1 worlds",
          "DragonMissions: the map's card claims Mission_01",
          "DragonMissions: the mission complete screen of Mission_01 shows " + std::to_string(freeRewards) + " free",
          "DragonMissions: card " + std::to_string(freeRewards - 1) + " of Mission_01 reveals free reward " +
              std::to_string(freeRewards) + ": ",
          " rewards wait in the bring-home rewards of Level_Home",
          "DragonMissions: the mission Mission_01 completed: 1 orbs of ",
          "DragonMissions: Mission_01 claimed with the rewards [",
          "DragonMissions: the hub of World_01 shows 1 missions",
          "DragonMissions: the map's back button loads the camp",
          "Level Level_Home: dropping ",
      }))
      << claimed;
  for (int card = 0; card < freeRewards; ++card)
    EXPECT_EQ(Count(claimed, "DragonMissions: card " + std::to_string(card) + " of Mission_01 reveals free reward " +
                                 std::to_string(card + 1) + ": "),
              1u)
        << claimed;
  EXPECT_EQ(Count(claimed, "Level Level_Home: dropping "), 1u) << "the camp drops the orb once" << claimed;
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  saved = ashvale::SaveData_DragonMissions{ashvale::QVSyncObject(SavedText("DragonMissions"))};
  EXPECT_TRUE(saved.ActiveMissions.empty()) << "the mission is done";
  EXPECT_GT(inCamp(reward), rewardsBefore) << "the orb with " << reward << " is on the camp's board";
}

// The first mission's prep in the first-time flow, as the running program reaches it: the missions'
// record at its prep step, the beacon's tap loads the map, which opens the prep of Mission_01 once the
// scene change is over; the walk starts with the intro tip and the first slot's arrow, and the
// autofill button shows disabled. The prep stays up (the scene change does not sweep it away).
TEST_F(DragonMissionPlayHost,
       ChangedContentSeededState_TheMapOpensTheFirstMissionsPrepWhoseWalkStartsWithTheIntroTipAndTheSlotsArrow) {
  ASSERT_EQ(Run("first", 1500, kStart - 600), 0) << Log("first");
  ashvale::SaveData_DragonMissions record;
  record.DidUnlockDP = true;
  record.DidReceiveBoosterGrant = true;
  record.FTUEState.FTUEState = ashvale::SaveData_DragonMissionFTUE::DragonMissionFTUEState::MissionPrep;
  ASSERT_TRUE(Seed("DragonMissions", record.Export().WriteToJson()));
  // The second camp entry shows the season's button and with it the season's intro, which the
  // player closes in a start of its own.
  ASSERT_EQ(Run("season_intro", 400, kStart - 300, host_test::ClosingSeasonIntro("")), 0) << Log("season_intro");
  ASSERT_EQ(Count(Log("season_intro"), host_test::kSeasonIntroClosed), 1u) << Log("season_intro");

  // The missions' HUD button hides during the first-time flow: the script waits for the shop's.
  const fs::path script = m_dir / "walk.touch";
  std::ofstream(script) << "0.00 await InLevel_UI/UberShopContainer/HUD_Button_UberShop\n0.50 press 0 7 11\n"
                           "0.60 release 0\n";
  host_test::ReadImmovableTipIn(script, 7, 11);
  testing_support::LogCapture log;
  ashvale::host_tests::HostAnalyticsCapture sentAnalytics;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.seed = 11;
  options.dataDir = m_dir / "data";
  options.contentDir = m_content;
  options.packagedDir = m_dir / "packaged";
  options.echoLog = std::getenv("DMPLAY_ECHO") != nullptr;
  options.level = "Level_Home";
  options.abTestServer = server.BaseUrl();
  options.utcStart = static_cast<double>(kStart);
  options.frames = 1200;
  options.touchScript = script;
  int prepFrames = 0;
  std::string dump;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !platform::UIDump::FindObject(*engine, kRoot + "ModalDragonMissionPrep")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return;
    }
    if (++prepFrames == 20) dump = platform::UIDump::Text(*engine);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_GT(prepFrames, 100) << "the prep stays up";
  std::string logText;
  for (const auto& entry : log.Entries()) logText += entry.message + "\n";
  EXPECT_TRUE(InOrder(logText, {"DragonMissions: the beacon is tapped; the missions map is asked for",
                                "DragonMissions: the missions map shows 1 islands of 1 worlds",
                                "DragonMissions: the prep walk of Mission_01 starts",
                                "UI: tip shown Tip_DragonMissions_MissionPrep_Intro (1 page)",
                                "DragonMissions: the prep of Mission_01 shows 1 dragon slots (MissionInfo)"}))
      << logText;
  // The intro tip and the first slot's arrow on the dump.
  const std::size_t slot = dump.find("DragonSlot0 ");
  ASSERT_NE(slot, std::string::npos) << dump;
  EXPECT_NE(dump.find("TapArrow Image sprite=UI_TapArrow", slot), std::string::npos) << dump;
  EXPECT_NE(dump.find("TomeTipContainer_UGUI(Clone)"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("DragonTapArrow Image"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("StartMissionTapArrow Image"), std::string::npos) << dump;
  std::vector<std::string> ftue;
  for (const ashvale::AnalyticsEvent& event : sentAnalytics.Events())
    if (event.name == "dm_ftue") ftue.push_back(event.data.at("step") + ":" + event.data.at("type"));
  EXPECT_EQ(ftue, std::vector<std::string>{"dialog:start"});
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

}  // namespace

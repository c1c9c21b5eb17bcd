// A new player's camp as scripts/run plays it: a fresh data folder, the shipped content and every
// loopback service scripts/run starts (the live event on, the key-value store serving the camp's
// beacons and the house's document), the host run as the player's device runs it, and the touches
// of the content's own touch scripts. Each test plays one feature of the camp as far as a player
// gets by taps alone, in runs of their own on one data folder (a later run later on the device's
// clock where the game makes the player wait), and reads what the player got from the log, the UI
// dump and the saved rows.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "save/records/SaveData_BeaconMission.h"
#include "save/records/SaveData_DragonMissions.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// What a run that ended badly printed last: from its first leak report when it has one, else its tail.
std::string RunEnd(const std::string& log) {
  const std::size_t leak = log.find("Direct leak");
  const std::size_t from = leak != std::string::npos ? leak : (log.size() > 6000 ? log.size() - 6000 : 0);
  return log.substr(from, 6000);
}

namespace fs = std::filesystem;

constexpr std::int64_t kStart = 1'900'000'000;
constexpr std::uint32_t kSeed = 7;

std::size_t Count(const std::string& text, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
  return count;
}

// Error lines other than the settings reader's about the A/B variant's experiment members, which it
// does not keep as settings (they reach the experiment configuration).
std::vector<std::string> UnexpectedErrors(const std::string& log) {
  std::vector<std::string> errors;
  std::istringstream lines(log);
  // A run whose clock starts years past the services' reads the game server's session as expired,
  // so the den service's first list of the player's dens is refused.
  for (std::string line; std::getline(lines, line);)
    if (line.find("[Error]") != std::string::npos && line.find("Unregistered feature ") == std::string::npos &&
        line.find("Failed to retrieve my groups") == std::string::npos)
      errors.push_back(line);
  return errors;
}

// Each line found, in this order (a line may repeat; its first place after the one before counts).
::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = log.find(line, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "\"" << line << "\" not found after the step ahead of it";
    at = found + line.size();
  }
  return ::testing::AssertionSuccess();
}

// The text of a dump from its line naming `object` on, up to the next line as shallow (the object's
// subtree); empty when the object is not there.
std::string Subtree(const std::string& dump, const std::string& object) {
  const std::size_t at = dump.find(object + " ");
  if (at == std::string::npos) return {};
  const std::size_t lineStart = dump.rfind('\n', at) == std::string::npos ? 0 : dump.rfind('\n', at) + 1;
  const std::size_t indent = at - lineStart;
  std::size_t end = dump.find('\n', at);
  while (end != std::string::npos) {
    const std::size_t next = end + 1;
    const std::size_t text = dump.find_first_not_of(' ', next);
    if (text == std::string::npos || text - next <= indent) break;
    end = dump.find('\n', next);
  }
  return dump.substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart);
}

class NewPlayerCampHost : public ::testing::Test {
 protected:
  NewPlayerCampHost() { fs::create_directories(m_data); }
  ~NewPlayerCampHost() override { fs::remove_all(m_dir); }

  static std::string Script(const std::string& name) {
    return (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / (name + ".touch")).string();
  }

  // A run of the program as a process of its own, as scripts/run starts it with these arguments;
  // its log in <name>.log.
  std::string Run(const std::string& name, const std::string& arguments) {
    const fs::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --dt 0.1 --seed " + std::to_string(kSeed) +
                                " " + arguments + m_services.GameArguments() + " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = testing_support::ReadFileText(logFile);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << name << " ended with " << status << ":\n" << RunEnd(log);
    return log;
  }
  // A run in the camp at that clock, played by the content's touch script.
  std::string RunCamp(const std::string& name, int frames, std::int64_t utc, const std::string& script) {
    return Run(name, "--level Level_Home --frames " + std::to_string(frames) + " --utc-start " + std::to_string(utc) +
                         " --script '" + Script(script) + "'");
  }

  // The same run in this process, which looks at the UI between frames: `look` is called before
  // every frame once the game is up. Answers the run's log.
  std::string RunCampHere(int frames, std::int64_t utc, const std::string& script,
                          const std::function<void(platform::Engine&)>& look) {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.frames = frames;
    options.dt = 0.1;
    options.seed = kSeed;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = std::getenv("NEWPLAYER_ECHO") != nullptr;
    options.level = "Level_Home";
    options.utcStart = static_cast<double>(utc);
    options.touchScript = Script(script);
    const std::map<std::string, std::string> services = ServiceArguments();
    options.gameServer = services.at("--game-server");
    options.abTestServer = services.at("--ab-test-server");
    options.eventServer = services.at("--event-server");
    options.timeEndpoint = services.at("--time-endpoint");
    options.kvStoreServer = services.at("--kv-store-server");
    options.beforeFrame = [&look](int) {
      if (platform::Engine* engine = platform::Engine::Current()) look(*engine);
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.message + "\n";
    return text;
  }

  // The services' addresses as the game's arguments name them.
  std::map<std::string, std::string> ServiceArguments() const {
    std::map<std::string, std::string> named;
    std::istringstream words(m_services.GameArguments());
    for (std::string flag, value; words >> flag >> value;) named[flag] = value;
    return named;
  }

  nlohmann::json Saved(const std::string& fileId) { return host_test::SavedFile(m_data, m_dir, fileId); }
  std::string SavedText(const std::string& fileId) { return host_test::SavedFileText(m_data, m_dir, fileId); }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-new-player-camp");
  const fs::path m_data = m_dir / "data";
  host_test::ShippedServices m_services{m_data};
};

// A dump of the UI taken once, a few frames after the object at `path` first shows.
// With `within`, only a showing whose screen holds that text counts (the tip of one place, where
// another place shows the same dialog first).
struct DumpWhenShown {
  explicit DumpWhenShown(std::string shown, std::string where = {}) : path(std::move(shown)), within(std::move(where)) {}
  std::string path;
  std::string within;
  int framesAfter = 5;
  int seen = 0;
  std::string dump;
  void operator()(platform::Engine& engine) {
    if (!dump.empty()) return;
    if (!platform::UIDump::FindObject(engine, path)) {
      seen = 0;
      return;
    }
    if (++seen <= framesAfter) return;
    std::string text = platform::UIDump::Text(engine);
    if (within.empty() || text.find(within) != std::string::npos) dump = std::move(text);
  }
};

}  // namespace

namespace {

constexpr const char* kBeaconClaim =
    "UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_BeaconUpgrade(Clone)/ModalBeaconUpgradeVariant_Holdout/"
    "MainContainer/CompleteContainer/CompleteButton";

// The live-event beacon of a camp built fresh from its map, with the store's camp experiment: the
// beacons stand as the camp's dragon power shows them once its one dragon counts (5, below the
// camp-event beacon's visibility), the merge of the camp's three flowers finishes the first mission,
// whose tutorial tip says so, and the beacon's badge opens the mission screen, whose claim drops the
// reward's orb on the camp's board and counts the mission in the beacon's level.
TEST_F(NewPlayerCampHost, AFreshCampsLiveEventBeaconGivesAFirstMissionItsFlowersFinishAndItsBadgeClaims) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  DumpWhenShown screen{kBeaconClaim};
  const std::string log = RunCampHere(700, kStart, "camp_first_beacon_mission", std::ref(screen));
  EXPECT_TRUE(
      InOrder(log, {"Beacons: Grinding_Event_Beacon is placed",
                    "Beacons: Camp_Event_Beacon is not placed (dragon power 5 below 1000000)",
                    "Level Level_Home: Dreamflower_1 merged", "UI: tip shown BeaconUpgrades_Tut_BeaconUpgrades_2",
                    "Beacons: the GrindingEvent mission screen opens", "Beacons: GrindingEvent mission claimed: "}))
      << log;
  EXPECT_EQ(Count(log, "Beacons: GrindingEvent mission claimed: "), 1u) << log;
  EXPECT_EQ(Count(log, "[GrindingEventBeacon] IsEventLoaded"), 0u) << "the badge took the tap, not the beacon";
  EXPECT_TRUE(UnexpectedErrors(log).empty()) << ::testing::PrintToString(UnexpectedErrors(log));

  // The mission screen as the player saw it: the merge task done, the claim offered.
  const std::string mission = Subtree(screen.dump, "ModalBeaconUpgradeVariant_Holdout");
  ASSERT_FALSE(mission.empty()) << screen.dump;
  EXPECT_NE(mission.find("ProgressLabel TextLabel \"1/1\""), std::string::npos) << mission;
  EXPECT_NE(mission.find("CompleteButton Image+Button alpha=1.00 interactable"), std::string::npos) << mission;

  // Saved: the claim counted in the beacon's level and the day's rewards, and the reward's orb on the
  // camp's board.
  const ashvale::SaveData_BeaconMissionProgress beacon{ashvale::QVSyncObject(SavedText("BeaconMission"))};
  EXPECT_EQ(beacon.RewardCount, 1);
  EXPECT_EQ((*beacon.Progress)[ashvale::FeatureBeaconType::GrindingEvent].MissionProgressInLevel, 1);
  const nlohmann::json camp = Saved("Level_Home");
  ASSERT_TRUE(camp.is_object() && camp.contains("2"));
  int rewardOrbs = 0;
  for (const auto& [guid, object] : camp["2"].items())
    if (object.value("1", std::string()).rfind("Loot_Orb", 0) == 0 &&
        object.dump().find("Chest_Red_1") != std::string::npos)
      ++rewardOrbs;
  EXPECT_EQ(rewardOrbs, 1) << camp.dump();
}

// scripts/run on a fresh data folder, then scripts/run --level Level_Home on it: the camp's
// live-event beacon stands, with the live event of the services on.
TEST_F(NewPlayerCampHost, ScriptsRunOnAFreshFolderAndThenInTheCampPlacesTheLiveEventBeacon) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  const std::string first = Run("first", "--frames 3600 --auto-play");
  EXPECT_NE(first.find("Session: won Level_Start_1"), std::string::npos) << first;
  const std::string camp = Run("camp", "--frames 3600 --auto-play --level Level_Home");
  EXPECT_NE(camp.find("[EventManager] FinalizeEventResponse: result=Success"), std::string::npos) << camp;
  EXPECT_GE(Count(camp, "Beacons: Grinding_Event_Beacon is placed"), 1u) << camp;
}

// The dragon house of a new player: the camp's three eggs merged hatch the second dragon whose power
// unlocks the house's beacon (celebrated), its tap and the entry dialog take the player into the
// house, where the camp-connection tip shows and the dusty cushion lets out the tutorial's bunnies,
// whose dust is the player's. An hour later the house's next batch hides in the cushion: found, it
// starts a bunny mayhem with the house's tip, and back in the camp the mayhem's intro shows the
// camp's tip over the three camp bunnies.
TEST_F(NewPlayerCampHost, ANewCampsHouseLetsOutItsFirstBunniesAndAnHourLaterItsNextBatchStartsAMayhem) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  const std::string first = RunCamp("house", 2400, kStart, "camp_first_dragon_house");
  EXPECT_TRUE(InOrder(first, {"Level Level_Home: Dragon_Crimson_0 merged", "Dragon house: the beacon is unlocked",
                              "Dragon house: the beacon is tapped", "Dragon house: entering Level_MonsterHouse_1",
                              "UI: tip shown DH_CC_Tutorial_InHouse", "[DrawnObject] tapped bunny",
                              "Session: wallet in Level_MonsterHouse_1: ", ", Dust 4\n"}))
      << first;
  EXPECT_TRUE(UnexpectedErrors(first).empty()) << ::testing::PrintToString(UnexpectedErrors(first));
  nlohmann::json player = Saved("_playerData");
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player.value("67", -1), 4) << "the two tutorial bunnies' dust";
  EXPECT_EQ(player["68"]["8"], true) << "the house's beacon unlocked";
  EXPECT_EQ(player["68"]["10"]["0"], true) << "the tutorial's bunnies let out once";

  // An hour later, through the camp.
  // The house's tip, over the house's dust bar; the camp shows the merchant's tip in the same
  // container before it.
  DumpWhenShown houseTip{"UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton", "Bar_Dust"};
  const std::string later = RunCampHere(1600, kStart + 3700, "camp_house_bunny_mayhem", std::ref(houseTip));
  EXPECT_TRUE(InOrder(later, {"Dragon house: entering Level_MonsterHouse_1", "bunnies hidden in Level_MonsterHouse_1",
                              "[DrawnObject] tapped bunny", "UI: tip shown DH_BM_Tutorial_InHouse",
                              "Game: the level Level_Home is built", "bunnies hidden in Level_Home",
                              "UI: tip shown DH_BM_Tutorial_InCamp"}))
      << later;
  EXPECT_TRUE(UnexpectedErrors(later).empty()) << ::testing::PrintToString(UnexpectedErrors(later));
  EXPECT_NE(later.find("DustBunnySpawnHandler: 3 bunnies hidden in Level_Home"), std::string::npos)
      << "the mayhem's three camp bunnies";
  // The house's mayhem tip over the house, with its HUD and dust bar beneath it.
  EXPECT_NE(houseTip.dump.find("TomeTipContainer(Clone)"), std::string::npos) << houseTip.dump;
  EXPECT_NE(houseTip.dump.find("MoodPointsButton"), std::string::npos) << "in the house\n" << houseTip.dump;
  EXPECT_NE(Subtree(houseTip.dump, "Bar_Dust").find("ValueLabel"), std::string::npos) << houseTip.dump;
  player = Saved("_playerData");
  ASSERT_TRUE(player.is_object());
  EXPECT_GT(player.value("67", -1), 4) << "the batch's dust\n" << later;
  const std::uint64_t mayhemStart = std::stoull(player["68"]["14"].get<std::string>());
  EXPECT_GE(mayhemStart, static_cast<std::uint64_t>(kStart + 3700)) << "the mayhem runs";
  EXPECT_FALSE(player["68"]["13"]["1"].empty()) << "bunnies hide in the camp";
}

// The camp-connection gauge of a new player: the dusty cushion's mood points in the house unlock the
// first reward, whose tip shows; the HUD's mood points open the gauge with its fill to the first
// reward, and its claim sends that reward to the camp, where the next camp load drops it.
TEST_F(NewPlayerCampHost, TheHousesFirstMoodPointsFillTheCampConnectionGaugeWhoseClaimReachesTheCamp) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  DumpWhenShown gauge{"UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_CampConnectionRewards_UGUI(Clone)/ClaimButton"};
  const std::string log = RunCampHere(2400, kStart, "camp_first_camp_connection", std::ref(gauge));
  EXPECT_TRUE(InOrder(log, {"Dragon house: entering Level_MonsterHouse_1", "UI: tip shown DH_CC_Tutorial_InHouse",
                            "Dragon house: the camp-connection gauge shows 3 of 3 rewards, 1 unlocked",
                            "Dragon house: camp-connection reward dh_cc_1 claimed (Stone_2 x2)",
                            "Dragon house: 1 camp-connection orbs wait in the bring-home rewards of Level_Home"}))
      << log;
  EXPECT_TRUE(UnexpectedErrors(log).empty()) << ::testing::PrintToString(UnexpectedErrors(log));

  // The gauge as the player saw it: the fill, the first reward unlocked at 10 points, the others not.
  const std::string shown = Subtree(gauge.dump, "ModalDialog_CampConnectionRewards_UGUI(Clone)");
  ASSERT_FALSE(shown.empty()) << gauge.dump;
  EXPECT_NE(shown.find("ProgressBarFill Image alpha=1.00"), std::string::npos) << shown;
  const std::string first = Subtree(shown, "Reward_0");
  EXPECT_NE(first.find("Active RectTransform"), std::string::npos) << first;
  EXPECT_NE(first.find("CostText TextLabel \"10\""), std::string::npos) << first;
  EXPECT_NE(Subtree(shown, "Reward_1").find("Inactive RectTransform"), std::string::npos) << shown;
  EXPECT_NE(shown.find("ClaimButton Image+Button alpha=1.00 interactable"), std::string::npos) << shown;

  const nlohmann::json player = Saved("_playerData");
  ASSERT_TRUE(player.is_object());
  EXPECT_EQ(player["68"]["19"].dump(), R"({"0":"dh_cc_1"})") << "claimed once";
  EXPECT_NE(SavedText("_BringHome").find("Stone_2"), std::string::npos) << "the reward waits for the camp";

  const std::string camp = RunCamp("camp", 300, kStart + 600, "camp_merge");
  EXPECT_NE(camp.find("Level Level_Home: dropping "), std::string::npos) << camp;
  EXPECT_EQ(Count(camp, "camp-connection reward"), 0u) << "nothing claimed twice";
  EXPECT_EQ(SavedText("_BringHome").find("Stone_2"), std::string::npos) << "delivered";
}

constexpr const char* kMapHud = "DragonMissionsWorldMapHUD";
constexpr const char* kRunningCardSkip =
    "DragonMissionsWorldMapHUD/ActiveMissionsStateSwitch/HasActiveMissions/ActiveMission0/StateSwitch/Active/"
    "BT_PayToSkip";
constexpr const char* kIslandArrow = "DragonMissionsCanvas/IslandsScrollRect/Content/Island_World_01/Content/TapArrow";

// The first dragon mission of a new player: the camp's second dragon unlocks the missions beacon
// (celebrated, with its tip), whose tap loads the missions map; the map opens the first mission's
// prep for its first-time walk (intro tip, slot, dragon card, meter tip, add, start); the map's card
// of the running mission skips its timer for free and claims it; the complete screen reveals its
// reward and claims; the map asks for a world, whose island opens the hub, which asks for a mission;
// the mission chosen again opens its prep with the first-time flow over. The prep's back, the hub's
// close and the map's back button lead back to the camp: the map's overlay is the player's again.
TEST_F(NewPlayerCampHost, ANewCampsMissionsBeaconLeadsThroughTheFirstMissionsFirstTimeFlowToChoosingTheNext) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  DumpWhenShown running{kRunningCardSkip};
  DumpWhenShown chooseWorld{kIslandArrow};
  const std::string log = RunCampHere(2800, kStart, "camp_first_dragon_mission", [&](platform::Engine& engine) {
    running(engine);
    chooseWorld(engine);
  });
  EXPECT_TRUE(InOrder(
      log, {"Level Level_Home: Dragon_Crimson_0 merged", "DragonMissions: the beacon is unlocked",
            "UI: tip shown Tip_DragonMissions_Unlocked",
            "DragonMissions: the beacon is tapped; the missions map is asked for",
            "DragonMissions: the prep walk of Mission_01 starts", "UI: tip shown Tip_DragonMissions_MissionPrep_Intro",
            "UI: tip shown Tip_DragonMissions_MissionPrep_SuccessMeter",
            "DragonMissions: the mission Mission_01 started", "UI: tip shown Tip_DragonMissions_WorldMap_SkipTimer",
            "DragonMissions: the timer of Mission_01 was skipped for free",
            "DragonMissions: the map's card claims Mission_01", "DragonMissions: Mission_01 claimed with the rewards [",
            "UI: tip shown Tip_DragonMissions_WorldMap_SelectWorld",
            "DragonMissions: the island of World_01 is tapped; its hub opens",
            "UI: tip shown Tip_DragonMissions_WorldMap_SelectMission",
            "DragonMissions: the prep of Mission_01 shows 1 dragon slots (MissionInfo)",
            "DragonMissions: the map's back button loads the camp", "Game: the level Level_Home is built"}))
      << log;
  EXPECT_EQ(Count(log, "the prep walk of Mission_01 starts"), 1u) << "the second prep has no walk";
  EXPECT_TRUE(UnexpectedErrors(log).empty()) << ::testing::PrintToString(UnexpectedErrors(log));

  // The map after the start: the running mission's card with its free skip, the map's buttons usable.
  const std::string hud = Subtree(running.dump, kMapHud);
  ASSERT_FALSE(hud.empty()) << running.dump;
  EXPECT_NE(hud.find("MissionNameActive TextLabel"), std::string::npos) << hud;
  EXPECT_NE(hud.find("BT_PayToSkip Image+Button sprite=UI_Button alpha=1.00 interactable"), std::string::npos) << hud;
  EXPECT_NE(hud.find("BT_Back Image+Button sprite=UI_Button_Back alpha=1.00 interactable"), std::string::npos) << hud;
  // The map asking for a world after the claim: no card left of the claimed mission, the island pointed at.
  const std::string after = Subtree(chooseWorld.dump, kMapHud);
  ASSERT_FALSE(after.empty()) << chooseWorld.dump;
  EXPECT_EQ(after.find("Ready"), std::string::npos) << after;
  EXPECT_EQ(Count(after, "EmptySlot Image"), 3u) << after;
  EXPECT_NE(chooseWorld.dump.find("TapArrow Image sprite=UI_TapArrow"), std::string::npos) << chooseWorld.dump;

  const ashvale::SaveData_DragonMissions saved{ashvale::QVSyncObject(SavedText("DragonMissions"))};
  EXPECT_EQ(saved.FTUEState.FTUEState, ashvale::SaveData_DragonMissionFTUE::DragonMissionFTUEState::FTUEComplete);
  EXPECT_TRUE(saved.ActiveMissions.empty()) << "claimed";
  EXPECT_TRUE(saved.DidUnlockDP);
  const nlohmann::json record = Saved("DragonMissions");
  EXPECT_EQ(record["1"]["0"]["0"], "Mission_01") << record.dump();
}

}  // namespace

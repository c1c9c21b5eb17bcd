// The mission prep through the host's own start-up, against the loopback A/B server offering the
// content's test with the missions beacon at world 3,9 (over cell 7,11) and no threshold: the camp
// played once by the program (its dragon saved as the player's own), then a start in which the
// player's taps go beacon -> missions map -> island -> hub -> the card of "Mission_01" -> its prep
// dialog -> autofill -> start, and back to the camp. The mission's first level takes one fire
// dragon, which the camp's dragon fills.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "ImmovableTip.h"
#include "SeasonIntro.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "economy/Currencies.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions_MissionPrep.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "save/records/SaveData_DragonMissions.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::Game;
namespace fs = std::filesystem;

constexpr const char* kHudButtonPath = "InLevel_UI/DragonMissionHudButton(Clone)/Content";
// The missions beacon leads to the missions map, whose island of the first world opens its hub.
constexpr const char* kIsland = "DragonMissionsCanvas/IslandsScrollRect/Content/Island_World_01/Content/IslandButton";
constexpr const char* kRoot = "UIPanelManager/UI Canvas/UGUI_DragonMissions/";
constexpr const char* kHubCardSelect =
    "ModalDragonMissions/StateSwitch/Missions/MissionsScrollView/Content/ModalDragonMissions_MissionCard(Clone)/"
    "StatusStateSwitch/Available/StartButtonStateSwitch/Active/BT_SelectMission";
constexpr const char* kMapBack = "DragonMissionsWorldMapHUD/BT_Back";
constexpr const char* kPrep = "ModalDragonMissionPrep";
constexpr const char* kAutofill = "ModalDragonMissionPrep/BT_Autofill";
constexpr const char* kFirstSlotAssigned = "ModalDragonMissionPrep/DragonSlots/TopRow/DragonSlot0/SlotStateSwitch/Assigned";
constexpr const char* kStart =
    "ModalDragonMissionPrep/DetailsPaneStateSwitch/MissionInfo/MissionInfoCard/StatusStateSwitch/Available/"
    "StartButtonStateSwitch/Active/BT_SelectMission";

std::string Path(const char* below) {
  return std::string(kRoot) + below;
}

bool InCampOrMissionsMap() {
  Game* game = Game::Instance();
  ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return (level && level->ID() == "Level_Home" && level->State() == ashvale::LevelStateID::Playing) ||
         Game::GameState() == ashvale::GameStateID::InDragonMissionsWorldMap;
}

class DragonMissionPrepHost : public ::testing::Test {
 protected:
  ~DragonMissionPrepHost() override {
    server.Stop();
    fs::remove_all(m_dir);
  }

  void SetUp() override {
    m_content = host_test::CopyContent(m_dir);
    // The program reads its sheets from the packed bundles.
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

  // A run of the program as a process of its own (its log in <name>.log); its exit status.
  int RunProgram(const std::string& name, int frames, const fs::path& script = {}, const std::string& killPoint = {}) {
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = (killPoint.empty() ? std::string() : "ASHVALE_KILL_POINT=" + killPoint + " ") +
                                "'" + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 11 --level Level_Home --data-dir '" + (m_dir / "data").string() +
                                "' --content '" + m_content.string() + "' --packaged '" + (m_dir / "packaged").string() +
                                "' --ab-test-server '" + server.BaseUrl() +
                                "'" + (script.empty() ? std::string() : " --script '" + script.string() + "'") +
                                " > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string RunLog(const std::string& name) { return testing_support::ReadFileText(m_dir / (name + ".log")); }
  void CloseTheSeasonIntro() {
    ASSERT_EQ(RunProgram("season_intro", 400, host_test::SeasonIntroCloseScript()), 0) << RunLog("season_intro");
    ASSERT_EQ(host_test::Count(RunLog("season_intro"), host_test::kSeasonIntroClosed), 1u) << RunLog("season_intro");
  }
  void SeedUnlockedMissions() {
    ashvale::SaveData_DragonMissions record;
    record.DidUnlockDP = true;
    record.DidReceiveBoosterGrant = true;
    record.FTUEState.FTUEState = ashvale::SaveData_DragonMissionFTUE::DragonMissionFTUEState::FTUEComplete;
    ASSERT_TRUE(Seed("DragonMissions", record.Export().WriteToJson()));
  }

  std::string SavedText(const std::string& fileId) { return host_test::SavedFileText(m_dir / "data", m_dir, fileId); }

  bool Seed(const std::string& fileId, const std::string& text) {
    return host_test::SeedSavedFile(m_dir / "data", fileId, text);
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-dm-prep-host");
  fs::path m_content;
  loopback::ABTestModule server;
};

TEST_F(DragonMissionPrepHost,
       ChangedContentSeededState_TheHubsCardOpensThePrepWhoseAutofillAndStartSendTheCampDragonOnTheMission) {
  // The camp played once, as a program of its own: its dragon is saved as the player's.
  ASSERT_EQ(RunProgram("first", 1500), 0) << RunLog("first");
  const ashvale::SaveData_OwnedMonsters owned{ashvale::QVSyncObject(SavedText(ashvale::SaveData_OwnedMonsters::ID))};
  std::vector<std::uint64_t> guids;
  std::string prefab;
  for (const auto& [guid, dragon] : owned.OwnedMonsters) {
    if (guids.empty()) prefab = dragon.m_prefabName.value_or("");
    guids.push_back(guid);
  }
  ASSERT_FALSE(guids.empty()) << "the content's camp has a dragon";
  ASSERT_NO_FATAL_FAILURE(SeedUnlockedMissions());
  // The second camp entry shows the season's button and with it the season's intro, which the
  // player closes in a start of its own.
  ASSERT_NO_FATAL_FAILURE(CloseTheSeasonIntro());

  // Each tap waits for its button to show; the taps come 0.8 s after it did.
  const fs::path script = m_dir / "prep.touch";
  std::ofstream(script) << "0.00 await " << kHudButtonPath << "\n0.50 press 0 7 11\n0.60 release 0\n"
                        << "0.62 await " << kIsland << "\n1.50 tap 0 " << kIsland << "\n"
                        << "1.70 await " << Path(kHubCardSelect) << "\n2.50 tap 0 " << Path(kHubCardSelect) << "\n"
                        << "2.60 await " << Path(kAutofill) << "\n3.40 tap 0 " << Path(kAutofill) << "\n"
                        << "3.50 await " << Path(kStart) << "\n4.30 tap 0 " << Path(kStart) << "\n"
                        // the start closes the dialog onto the map; back to the camp, where the dragon on
                        // the mission leaves the board
                        << "4.40 await " << kMapBack << "\n5.20 tap 0 " << kMapBack << "\n";
  host_test::ReadImmovableTipIn(script, 7, 11);
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.seed = 11;
  options.dataDir = m_dir / "data";
  options.contentDir = m_content;
  options.packagedDir = m_dir / "packaged";
  options.echoLog = std::getenv("DMPREP_ECHO") != nullptr;
  options.level = "Level_Home";
  options.abTestServer = server.BaseUrl();
  options.frames = 900;
  options.touchScript = script;
  int prepFrames = 0;
  bool filledShown = false;
  std::int64_t energyAtPrep = -1, energyAtEnd = -1;
  options.beforeFrame = [&](int) {
    if (!InCampOrMissionsMap()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    energyAtEnd = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::DragonMission_Energy);
    platform::Engine& engine = *platform::Engine::Current();
    if (!platform::UIDump::FindObject(engine, Path(kPrep))) return;
    if (++prepFrames == 1) energyAtPrep = energyAtEnd;
    filledShown = filledShown || platform::UIDump::FindObject(engine, Path(kFirstSlotAssigned)) != nullptr;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_EQ(log.Count("DragonMissions: the hub of World_01 shows 1 missions"), 1);
  EXPECT_EQ(log.Count("DragonMissions: the prep of Mission_01 shows 1 dragon slots (MissionInfo)"), 1);
  ASSERT_GT(prepFrames, 0) << "the card's tap opened the prep dialog";
  EXPECT_TRUE(filledShown) << "the autofill put the camp's dragon into the fire slot";
  EXPECT_EQ(log.Count("DragonMissions: the mission Mission_01 started"), 1);
  EXPECT_EQ(log.Count("with dragons [" + std::to_string(guids[0]) + "] and 0 hired; 2 energy spent, " +
                      std::to_string(energyAtPrep - 2) + " left"),
            1);
  EXPECT_EQ(log.Count("DragonMissions: dragon " + std::to_string(guids[0]) + " (" + prefab +
                      ") is away on the dragon mission Mission_01"),
            1);
  EXPECT_EQ(energyAtEnd, energyAtPrep - 2);
  EXPECT_FALSE(ashvale::Component_UGUI_ModalDragonMissions_MissionPrep::IsVisible) << "the start closed the dialog";
  const ashvale::SaveData_DragonMissions saved{ashvale::QVSyncObject(SavedText("DragonMissions"))};
  ASSERT_EQ(saved.ActiveMissions.size(), 1u);
  EXPECT_EQ(saved.ActiveMissions[0].MissionId, "Mission_01");
  EXPECT_EQ(saved.ActiveMissions[0].AssignedDragons, (std::vector<std::string>{std::to_string(guids[0])}));
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// A booster bought in the prep dialog for gems, in runs of the program of their own: the player's taps
// go beacon -> map -> island -> hub -> card -> prep -> booster slot -> the unowned booster -> add ->
// the dialog's confirmation. Killed between the charge and the save, the run leaves the saved gems and boosters as
// they were; the next run buys it once, the gems and the booster saved together.
TEST_F(DragonMissionPrepHost,
       ChangedContentSeededState_ABoosterBoughtForGemsIsSavedWithTheWalletAndAKillInBetweenKeepsNeither) {
  ASSERT_EQ(RunProgram("first", 400), 0) << RunLog("first");
  ASSERT_NO_FATAL_FAILURE(SeedUnlockedMissions());
  // The second camp entry shows the season's button and with it the season's intro, which the
  // player closes in a start of its own.
  ASSERT_NO_FATAL_FAILURE(CloseTheSeasonIntro());
  const auto premium = [this] {
    return ashvale::SaveData_PlayerData{ashvale::QVSyncObject(SavedText("_playerData"))}.m_premium;
  };
  const auto boosters = [this] {
    const ashvale::SaveData_DragonMissions saved{ashvale::QVSyncObject(SavedText("DragonMissions"))};
    const ashvale::SaveData_DragonMissionBoosters* found = saved.BoosterInventory.Find("Booster_01");
    return found ? found->InventoryCount : 0;
  };
  const auto gemsBefore = premium();
  ASSERT_GE(gemsBefore, 5) << "the sample player can pay the booster's 5 gems";

  const fs::path script = m_dir / "booster.touch";
  const std::string slot = Path("ModalDragonMissionPrep/BoosterSlots/BoosterSlot0/BT_Booster");
  const std::string card = Path(
      "ModalDragonMissionPrep/DetailsPaneStateSwitch/BoosterSelect/BoosterListScrollView/Content/"
      "BoosterRow_Success/BoosterCard0/BT_BoosterCard");
  const std::string add = Path("ModalDragonMissionPrep/DetailsPaneStateSwitch/BoosterSelect/BT_AddBooster");
  const std::string confirm = Path("ModalDragonMissionPrep/ModalConfirmPurchase/ConfirmButton");
  std::ofstream(script) << "0.00 await " << kHudButtonPath << "\n0.50 press 0 7 11\n0.60 release 0\n"
                        << "0.62 await " << kIsland << "\n1.50 tap 0 " << kIsland << "\n"
                        << "1.70 await " << Path(kHubCardSelect) << "\n2.50 tap 0 " << Path(kHubCardSelect) << "\n"
                        << "2.60 await " << slot << "\n3.40 tap 0 " << slot << "\n"
                        << "3.50 await " << card << "\n4.30 tap 0 " << card << "\n"
                        << "4.40 await " << add << "\n5.20 tap 0 " << add << "\n"
                        << "5.30 await " << confirm << "\n6.10 tap 0 " << confirm << "\n";
  // The killed run taps the beacon first, which brings up its tip (about camp objects that stay
  // put), read there; the run after it finds it read.
  const fs::path reading = m_dir / "booster_tip.touch";
  host_test::WriteText(reading, host_test::ReadingImmovableTip(testing_support::ReadFileText(script), 7, 11));

  EXPECT_NE(RunProgram("killed", 700, reading, "DragonMissionBooster_Paid"), 0) << RunLog("killed");
  EXPECT_NE(RunLog("killed").find("DragonMissions: the prep of Mission_01 shows"), std::string::npos)
      << RunLog("killed");
  EXPECT_EQ(premium(), gemsBefore) << "the kill came before the save set";
  EXPECT_EQ(boosters(), 0);

  ASSERT_EQ(RunProgram("bought", 700, script), 0) << RunLog("bought");
  const std::string bought = RunLog("bought");
  EXPECT_EQ(host_test::Count(bought, "DragonMissions: the booster Booster_01 is bought for 5 gems (1 owned)"), 1u)
      << bought;
  std::size_t errors = 0;
  for (std::size_t at = bought.find("[Error]"); at != std::string::npos; at = bought.find("[Error]", at + 1)) {
    const std::string line = bought.substr(at, bought.find('\n', at) - at);
    if (line.find("Unknown music track index") == std::string::npos) ++errors;
  }
  EXPECT_EQ(errors, 0u) << bought;
  EXPECT_EQ(premium(), gemsBefore - 5);
  EXPECT_EQ(boosters(), 1);
}

// A booster the player cannot pay, in a run of the program of its own: the wallet's not-enough-gems
// flow (with the content's tabbed shop on: the shop on its gem tab) comes up over the prep dialog
// through the popup queue, its close button takes the player's tap and the prep dialog is back,
// with nothing charged or granted.
TEST_F(DragonMissionPrepHost,
       ChangedContentSeededState_TheGemShopOfTooFewGemsLiesOverThePrepAndTakesTheTapOnItsCloseButton) {
  ASSERT_EQ(RunProgram("first", 400), 0) << RunLog("first");
  ASSERT_NO_FATAL_FAILURE(SeedUnlockedMissions());
  // The second camp entry shows the season's button and with it the season's intro, which the
  // player closes in a start of its own.
  ASSERT_NO_FATAL_FAILURE(CloseTheSeasonIntro());
  ashvale::SaveData_PlayerData player{ashvale::QVSyncObject(SavedText("_playerData"))};
  player.m_premium = 2;
  ASSERT_TRUE(Seed("_playerData", player.Export().WriteToJson()));

  const fs::path script = m_dir / "nogems.touch";
  const std::string slot = Path("ModalDragonMissionPrep/BoosterSlots/BoosterSlot0/BT_Booster");
  const std::string card = Path(
      "ModalDragonMissionPrep/DetailsPaneStateSwitch/BoosterSelect/BoosterListScrollView/Content/"
      "BoosterRow_Success/BoosterCard0/BT_BoosterCard");
  const std::string add = Path("ModalDragonMissionPrep/DetailsPaneStateSwitch/BoosterSelect/BT_AddBooster");
  const std::string shopClose = "UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/CloseButton";
  std::ofstream(script) << "0.00 await " << kHudButtonPath << "\n0.50 press 0 7 11\n0.60 release 0\n"
                        << "0.70 await " << kIsland << "\n1.50 tap 0 " << kIsland << "\n"
                        << "1.60 await " << Path(kHubCardSelect) << "\n2.40 tap 0 " << Path(kHubCardSelect) << "\n"
                        << "2.50 await " << slot << "\n3.30 tap 0 " << slot << "\n"
                        << "3.40 await " << card << "\n4.20 tap 0 " << card << "\n"
                        << "4.30 await " << add << "\n5.10 tap 0 " << add << "\n"
                        << "5.20 await " << shopClose << "\n6.00 tap 0 " << shopClose << "\n"
                        << "6.10 await " << card << "\n6.90 tap 0 " << card << "\n"
                        << "7.00 await " << add << "\n7.80 tap 0 " << add << "\n";
  host_test::ReadImmovableTipIn(script, 7, 11);

  ASSERT_EQ(RunProgram("nogems", 700, script), 0) << RunLog("nogems");
  const std::string run = RunLog("nogems");
  const std::size_t tooFew = run.find("DragonMissions: too few gems for the booster Booster_01");
  ASSERT_NE(tooFew, std::string::npos) << run;
  const std::size_t shown = run.find("UI: dialog shown ModalShopV2 (STACK)", tooFew);
  ASSERT_NE(shown, std::string::npos) << run;
  const std::size_t closed = run.find("UI: dialog closed ModalShopV2", shown);
  EXPECT_NE(closed, std::string::npos) << "the tap on the shop's close button closed it\n" << run;
  EXPECT_NE(run.find("DragonMissions: too few gems for the booster Booster_01", closed), std::string::npos)
      << "the prep took the next taps\n" << run;
  EXPECT_EQ(host_test::Count(run, "is bought for"), 0u);
  std::size_t errors = 0;
  for (std::size_t at = run.find("[Error]"); at != std::string::npos; at = run.find("[Error]", at + 1)) {
    const std::string line = run.substr(at, run.find('\n', at) - at);
    if (line.find("Unknown music track index") == std::string::npos) ++errors;
  }
  EXPECT_EQ(errors, 0u) << run;
  EXPECT_EQ(ashvale::SaveData_PlayerData{ashvale::QVSyncObject(SavedText("_playerData"))}.m_premium, 2);
}

}  // namespace

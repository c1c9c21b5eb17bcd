// The dragon missions through the host's own start-up, against the loopback A/B server offering the
// content's test (which turns the missions and the newer dragon book on): the camp played once by the
// program, then a saved "DragonMissions" file holding a running mission of one of its dragons. On the
// next start the camp hides that dragon as it is entered and the log names it, the auto-play orders
// it to nothing while it plays, and the dragon book opened by a tap on its HUD button badges its
// card, not the other's.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TermsAccepted.h"
#include "host/HostAnalyticsCapture.h"
#include "ABTestModule.h"
#include "SavedFiles.h"
#include "MerchantTip.h"
#include "ImmovableTip.h"
#include "SeasonIntro.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "core/Timer.h"
#include "economy/Currencies.h"
#include "economy/rewards/RenewableCurrencyManager.h"
#include "features/dragon_missions/Component_UGUI_DragonMissionHudButton.h"
#include "features/dragon_missions/DragonMissionsFeature.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions.h"
#include "features/dragon_missions/ui/DragonMissionsEnvironmentBackground.h"
#include "features/dragon_missions/ui/ModalDragonMissions_MasteryMeter.h"
#include "features/dragon_missions/ui/ModalDragonMissions_MissionCard.h"
#include "features/dragon_missions/ui/ModalDragonMissions_SuccessMeter.h"
#include "features/dragonbook/ModalDragonBook_UGUI.h"
#include "features/dragonbook/ModalDragonBook_UGUIData.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "game/creatures/Monster.h"
#include "game/experiments/QVExperimentState.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIDump.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_DragonMissions.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"

namespace {

using ashvale::Game;

// The HUD's missions button, shown while the missions are unlocked and their first-time flow is over.
constexpr const char* kHudButtonPath = "InLevel_UI/DragonMissionHudButton(Clone)/Content";

ashvale::Level* PlayingCamp() {
  Game* game = Game::Instance();
  ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  if (!level || level->ID() != "Level_Home" || level->State() != ashvale::LevelStateID::Playing) return nullptr;
  return level;
}

ashvale::Monster* LiveDragon(std::uint64_t guid) {
  ashvale::DrawnObject* object = ashvale::GameBoardContext::CurrentRegistries().TryGetFromGuidMap(guid);
  return object ? object->AsMonster() : nullptr;
}

class DragonMissionsHost : public ::testing::Test {
 protected:
  DragonMissionsHost() {
    options.dt = 0.1;
    options.seed = 11;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
  }
  ~DragonMissionsHost() override {
    server.Stop();
    std::filesystem::remove_all(m_dir);
  }

  void SetUp() override {
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(
        std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
    ASSERT_TRUE(offer) << problem;
    server.SetOffer(offer);
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;
    options.abTestServer = server.BaseUrl();
  }

  // Writes the file as the save database stores it (the record's JSON form).
  bool Seed(const std::string& fileId, const std::string& text) {
    return host_test::SeedSavedFile(m_dir / "data", fileId, text);
  }

  std::vector<std::string> OtherErrors(const testing_support::LogCapture& log) const {
    std::vector<std::string> errors;
    for (const std::string& line : log.Errors())
      if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
    return errors;
  }

  // The camp played once by the program itself: its dragons are saved as the player's own, in the
  // owned register's order.
  void PlayTheCampOnce(std::vector<std::uint64_t>& guids, std::string& firstPrefab) {
    std::filesystem::create_directories(m_dir);
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command =
        std::string("'") + ASHVALE_EXECUTABLE + "' --frames 1500 --dt 0.1 --seed 11 --level Level_Home --data-dir '" +
        (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' --ab-test-server '" + server.BaseUrl() +
        "' > '" + (m_dir / "first.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "first.log");
    const std::string ownedText = SavedText(ashvale::SaveData_OwnedMonsters::ID);
    ASSERT_FALSE(ownedText.empty()) << testing_support::ReadFileText(m_dir / "first.log");
    const ashvale::SaveData_OwnedMonsters owned{ashvale::QVSyncObject(ownedText)};
    for (const auto& [guid, dragon] : owned.OwnedMonsters) {
      if (guids.empty()) firstPrefab = dragon.m_prefabName.value_or("");
      guids.push_back(guid);
    }
    ASSERT_FALSE(guids.empty()) << "the content's camp has a dragon";
  }

  // The camp started once, the A/B test's missions on or off, and the newer dragon book opened by the
  // player's tap on its HUD button (the content's touch script): the UI dump of the book's second
  // frame, and the badges' sprites its cards show.
  void OpenTheBook(bool missionsOn, std::string& dump, std::vector<std::string>& badges, bool& active) {
    if (!missionsOn) {
      std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json");
      nlohmann::json offerJson = nlohmann::json::parse(in);
      offerJson["variantData"]["av_dragon_missions"]["Active"] = false;
      std::filesystem::create_directories(m_dir);
      const std::filesystem::path offerFile = m_dir / "offer.json";
      std::ofstream(offerFile) << offerJson.dump(2);
      std::string problem;
      auto offer = loopback::ABTestModule::ReadOffer(offerFile, problem);
      ASSERT_TRUE(offer) << problem;
      server.SetOffer(offer);
    }
    testing_support::LogCapture log;
    options.frames = 300;
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dragon_book.touch";
    int shownFrames = 0;
    options.beforeFrame = [&](int) {
      if (!PlayingCamp()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return;
      }
      const auto& missions = ashvale::QVExperimentState::Data().DragonMissionsExperimentData;
      active = missions && missions->Active;
      auto* book = testing_support::ShownDialog<ashvale::ModalDragonBook_UGUI>();
      if (!book || ++shownFrames != 2) return;
      dump = platform::UIDump::Text(*platform::Engine::Current());
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    const std::string marker = "sprite=DragonAttribute_";
    for (std::size_t at = dump.find(marker); at != std::string::npos; at = dump.find(marker, at + 1)) {
      const std::size_t from = at + marker.size();
      badges.push_back(dump.substr(from, dump.find_first_of(" \n", from) - from));
    }
    const auto errors = OtherErrors(log);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  }

  std::string SavedText(const std::string& fileId) { return host_test::SavedFileText(m_dir / "data", m_dir, fileId); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-dm-host");
  ashvale::host::HostOptions options;
  loopback::ABTestModule server;
};

TEST_F(DragonMissionsHost, SeededState_ADragonOnASavedMissionIsHiddenInTheCampUnorderedAndBadgedInTheBook) {
  std::vector<std::uint64_t> guids;
  std::string awayPrefab;
  ASSERT_NO_FATAL_FAILURE(PlayTheCampOnce(guids, awayPrefab));

  // A running mission of the first dragon, as a start would have saved it.
  ashvale::SaveData_DragonMissions record;
  record.DidUnlockDP = true;
  record.DidReceiveBoosterGrant = true;
  ashvale::SaveData_DragonMissionInstance running;
  running.MissionId = "Mission_01";
  running.MasteryLevelConfig = "Mastery_01_1";
  running.InstanceId = "bx_1800000000";
  running.StartTimeSeconds = 1'800'000'000;
  running.AssignedDragons = {std::to_string(guids[0])};
  running.HiredDragons = {"Dragon_Crimson_2"};  // a hired dragon is never on the board
  record.ActiveMissions.push_back(running);
  ASSERT_TRUE(Seed("DragonMissions", record.Export().WriteToJson()));

  // The next start, auto-playing the camp, with a tap on the book's HUD button.
  testing_support::LogCapture log;
  options.frames = 600;
  options.autoPlay = true;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dragon_book.touch";
  bool active = false;
  int campFrames = 0;
  int awayFrames = 0;
  int shownFrames = 0;
  bool otherAway = false;
  std::optional<bool> awayBadge, homeBadge;
  options.beforeFrame = [&](int) {
    // Frames run far faster than the clock; the A/B calls take real time, so the start is given it.
    if (!PlayingCamp()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    const auto& missions = ashvale::QVExperimentState::Data().DragonMissionsExperimentData;
    active = missions && missions->Active;
    ++campFrames;
    if (ashvale::Monster* away = LiveDragon(guids[0]))
      if (away->MonsterState == ashvale::MonsterStateID::OnDragonMission && !away->RootObject().activeSelf())
        ++awayFrames;
    if (ashvale::Monster* home = guids.size() > 1 ? LiveDragon(guids[1]) : nullptr)
      otherAway = otherAway || home->MonsterState == ashvale::MonsterStateID::OnDragonMission;
    auto* book = testing_support::ShownDialog<ashvale::ModalDragonBook_UGUI>();
    if (!book || ++shownFrames != 2) return;
    for (const auto& data : *book->widgets().itemQVScrollView.Get()->Data()) {
      auto* item = dynamic_cast<ashvale::ModalDragonBook_UGUI_ItemData*>(data.get());
      if (!item) continue;
      if (item->guid == guids[0]) awayBadge = item->missionBadge;
      if (guids.size() > 1 && item->guid == guids[1]) homeBadge = item->missionBadge;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_TRUE(active) << "the A/B test turns the missions on";
  ASSERT_GT(campFrames, 100);
  EXPECT_EQ(awayFrames, campFrames) << "hidden from the camp's first frame of play to the last, auto-play included";
  EXPECT_FALSE(otherAway);
  EXPECT_EQ(log.Count("DragonMissions: dragon " + std::to_string(guids[0]) + " (" + awayPrefab +
                      ") is away on the dragon mission Mission_01"),
            1);
  EXPECT_EQ(log.Count("DragonMissions: dragon "), 1) << "no other dragon is sent";
  ASSERT_TRUE(awayBadge.has_value()) << "the book opened by the tap lists the dragon on the mission";
  EXPECT_TRUE(*awayBadge);
  if (guids.size() > 1) {
    ASSERT_TRUE(homeBadge.has_value());
    EXPECT_FALSE(*homeBadge);
  }
  const auto errors = OtherErrors(log);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// A start in the camp (called as the prep screen calls it; that screen is not in this build) with the
// camp's dragon and one hired dragon: the dragon leaves the board at once, the gems of the hire leave
// the wallet, and the "DragonMissions" file holds the running mission.
TEST_F(DragonMissionsHost, SeededState_AStartInTheCampHidesItsDragonChargesTheHireAndSavesTheMission) {
  std::vector<std::uint64_t> guids;
  std::string prefab;
  ASSERT_NO_FATAL_FAILURE(PlayTheCampOnce(guids, prefab));
  ashvale::SaveData_DragonMissions unlocked;
  unlocked.DidUnlockDP = true;
  // Mission_01 mastered to its second level, whose two slots take a fire and a plant dragon.
  ashvale::SaveData_DragonMissionProgression progression;
  progression.MissionId = "Mission_01";
  progression.MasteryScore = 5;
  unlocked.MissionProgression.Set("Mission_01", progression);
  ASSERT_TRUE(Seed("DragonMissions", unlocked.Export().WriteToJson()));

  testing_support::LogCapture log;
  options.frames = 500;
  int campFrames = 0;
  bool started = false;
  std::int64_t gemsBefore = -1, gemsAfter = -1, price = -1;
  bool hiddenAtOnce = false;
  options.beforeFrame = [&](int) {
    if (!PlayingCamp()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    if (++campFrames != 20) return;
    ashvale::DragonMissionsManager* missions = ashvale::DragonMissionsFeature::Of(Game::Instance());
    ASSERT_NE(missions, nullptr);
    ashvale::DragonMission* mission = missions->GetMissionById("Mission_01");
    ASSERT_NE(mission, nullptr) << "the content's missions sheet";
    const ashvale::DragonMissionMasteryLevelConfig* level = missions->GetCurrentMasteryMissionConfig("Mission_01");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->DragonSlots.size(), 2u);
    const auto offers = missions->GetDragonsForHire(level->DragonSlots[1].DragonAttribute, mission, level);
    ASSERT_TRUE(offers && !offers->empty()) << "the content's breeds offer a dragon for hire";
    ashvale::DragonMissionParams params;
    params.MissionId = "Mission_01";
    params.AssignedDragons = {{0, guids[0]}};
    params.HiredDragons = {{1, offers->front()}};
    price = offers->front().GetPremiumCost();
    gemsBefore = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
    started = missions->TryStartDragonMission(params);
    gemsAfter = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
    ashvale::Monster* dragon = LiveDragon(guids[0]);
    hiddenAtOnce = dragon && dragon->MonsterState == ashvale::MonsterStateID::OnDragonMission &&
                   !dragon->RootObject().activeSelf();
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_TRUE(started) << ::testing::PrintToString(log.Errors());
  EXPECT_TRUE(hiddenAtOnce);
  EXPECT_GT(price, 0);
  EXPECT_EQ(gemsAfter, gemsBefore - price);
  EXPECT_EQ(log.Count("DragonMissions: the mission Mission_01 started"), 1);
  EXPECT_EQ(log.Count("DragonMissions: dragon " + std::to_string(guids[0]) + " (" + prefab +
                      ") is away on the dragon mission Mission_01"),
            1);
  const std::string text = SavedText("DragonMissions");
  ASSERT_FALSE(text.empty());
  const ashvale::SaveData_DragonMissions saved{ashvale::QVSyncObject(text)};
  ASSERT_EQ(saved.ActiveMissions.size(), 1u);
  EXPECT_EQ(saved.ActiveMissions[0].MissionId, "Mission_01");
  EXPECT_EQ(saved.ActiveMissions[0].AssignedDragons, (std::vector<std::string>{std::to_string(guids[0])}));
  EXPECT_EQ(saved.ActiveMissions[0].HiredDragons.size(), 1u);
  EXPECT_TRUE(saved.DidReceiveBoosterGrant) << "the free booster came with the first enabled start-up";
  const ashvale::SaveData_PlayerData player{ashvale::QVSyncObject(SavedText("_playerData"))};
  EXPECT_EQ(player.m_premium, gemsAfter);
  const auto errors = OtherErrors(log);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// A seeded one-hour mission on the same data in two runs of the program, the device clock set an hour
// apart: in the first the camp's entry logs it running with its time left and skip price, in the
// second ready to claim; the completion there (called as the complete screen's claim calls it)
// brings the dragon back, puts the rewards into an orb on the camp's board and saves the missions
// without the instance together with the camp.
TEST_F(DragonMissionsHost, SeededState_AOneHourMissionRunsInTheFirstRunAndIsReadyAndPaidAnHourLater) {
  std::vector<std::uint64_t> guids;
  std::string prefab;
  ASSERT_NO_FATAL_FAILURE(PlayTheCampOnce(guids, prefab));
  constexpr std::int64_t kStart = 1'900'000'000;
  ashvale::SaveData_DragonMissions record;
  record.DidUnlockDP = true;
  record.DidReceiveBoosterGrant = true;
  ashvale::SaveData_DragonMissionInstance running;
  running.MissionId = "Mission_01";
  running.MasteryLevelConfig = "Mastery_01_2";  // one hour
  running.InstanceId = "bx_1900000000";
  running.StartTimeSeconds = kStart;
  running.AssignedDragons = {std::to_string(guids[0])};
  const auto reward = [](const char* prefabName, int quantity) {
    ashvale::SaveData_DragonMissionReward entry;
    entry.PrefabName = prefabName;
    entry.Quantity = quantity;
    return entry;
  };
  running.FreeRewards = {reward("Dreamflower_2", 3), reward("DragonMission_Mastery_Point", 2)};
  running.PremiumRewards = {reward("Stone_6", 1)};
  record.ActiveMissions.push_back(running);
  ASSERT_TRUE(Seed("DragonMissions", record.Export().WriteToJson()));
  const auto flowers = [this] {
    const std::string text = SavedText(ashvale::QVSaveLoad::GetLevelFileName("Level_Home"));
    int count = 0;
    for (std::size_t at = text.find("Dreamflower_2"); at != std::string::npos; at = text.find("Dreamflower_2", at + 1))
      ++count;
    return count;
  };
  const int flowersBefore = flowers();

  {
    // The first run is a program of its own, as a player's earlier session is.
    const std::filesystem::path runLog = m_dir / "running.log";
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command =
        std::string("'") + ASHVALE_EXECUTABLE + "' --frames 600 --dt 0.1 --seed 11 --level Level_Home --data-dir '" +
        (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' --ab-test-server '" + server.BaseUrl() +
        "' --utc-start " + std::to_string(kStart + 60) + " > '" + runLog.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(runLog);
    const std::string text = testing_support::ReadFileText(runLog);
    EXPECT_NE(text.find("DragonMissions: the mission Mission_01 is running, "), std::string::npos) << text;
    EXPECT_EQ(text.find("is ready to claim"), std::string::npos);
    // Started a minute before the device clock: about 59 minutes left, a gem a started minute.
    bool priced = false;
    for (int left = 3480; left <= 3540; ++left)
      priced = priced || text.find("is running, " + std::to_string(left) + " s left (skip: " +
                                   std::to_string((left + 59) / 60) + " gems)") != std::string::npos;
    EXPECT_TRUE(priced);
  }

  testing_support::LogCapture log;
  options.frames = 600;
  options.utcStart = static_cast<double>(kStart + 3660);
  int campFrames = 0;
  bool completed = false;
  bool backOnBoard = false;
  options.beforeFrame = [&](int) {
    if (!PlayingCamp()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    if (++campFrames != 20) return;
    ashvale::DragonMissionsManager* missions = ashvale::DragonMissionsFeature::Of(Game::Instance());
    ASSERT_NE(missions, nullptr);
    ASSERT_TRUE(missions->HasReadyToClaimMission());
    ASSERT_TRUE(missions->ShouldBadgeHUDAndBeacon());
    completed = missions->TryCompleteDragonMission(missions->GetActiveMission("Mission_01"), nullptr);
    ashvale::Monster* dragon = LiveDragon(guids[0]);
    backOnBoard =
        dragon && dragon->MonsterState != ashvale::MonsterStateID::OnDragonMission && dragon->RootObject().activeSelf();
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_EQ(log.Count("DragonMissions: the mission Mission_01 is ready to claim (2 free, 1 premium rewards)"), 1);
  EXPECT_EQ(log.Count("DragonMissions: the mission Mission_01 is running"), 0);
  ASSERT_GT(campFrames, 20) << "the camp played";
  ASSERT_TRUE(completed) << ::testing::PrintToString(log.Errors());
  EXPECT_TRUE(backOnBoard);
  EXPECT_EQ(
      log.Count("DragonMissions: the mission Mission_01 completed: 1 orbs of 4 objects, 2 mastery points (score 2)"),
      1);
  EXPECT_EQ(log.Count("DragonMissions: dragon " + std::to_string(guids[0]) + " (" + prefab +
                      ") is back from the dragon mission Mission_01"),
            1);
  const ashvale::SaveData_DragonMissions saved{ashvale::QVSyncObject(SavedText("DragonMissions"))};
  EXPECT_TRUE(saved.ActiveMissions.empty());
  const auto* progression = saved.MissionProgression.Find("Mission_01");
  ASSERT_NE(progression, nullptr);
  EXPECT_EQ(progression->MasteryScore, 2);
  EXPECT_EQ(flowers(), flowersBefore + 3)
      << "the orb (three flowers and the bonus chest of a chance of 1) is in the camp's file";
  const auto errors = OtherErrors(log);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// The experiment's missions beacon in the camp: with a seeded running mission its countdown runs down
// in the log, and the player's tap on it (a touch script) sends the "click" funnel and asks for the
// missions map. The offer is the content's own with the beacon at the live-event beacon's world point
// (3, 9: over cell 7,11 of the camp's slanted grid) and no threshold; the camp's other beacons are
// left out so nothing else stands there.
TEST_F(DragonMissionsHost,
       ChangedContentSeededState_TheCampPlacesTheMissionsBeaconWhoseTimerCountsDownAndWhoseTapAsksForTheMap) {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json");
  nlohmann::json offerJson = nlohmann::json::parse(in);
  nlohmann::json& variant = offerJson["variantData"];
  variant["av_basic_camp"]["Beacons"] = nlohmann::json::array();
  nlohmann::json& beacon = variant["av_dragon_missions"]["BeaconConfig"];
  ASSERT_EQ(beacon["Prefab"], "DragonMissions_Beacon");
  beacon["InitialPosition"] = beacon["UnlockedPosition"] = {{"x", 3}, {"y", 9}, {"z", 0}};
  beacon["dp_threshold"] = 0;
  beacon["VisibilityThreshold"] = 0;
  std::filesystem::create_directories(m_dir);
  const std::filesystem::path offerFile = m_dir / "offer.json";
  std::ofstream(offerFile) << offerJson.dump(2);
  std::string problem;
  auto offer = loopback::ABTestModule::ReadOffer(offerFile, problem);
  ASSERT_TRUE(offer) << problem;
  server.SetOffer(offer);

  std::vector<std::uint64_t> guids;
  std::string prefab;
  ASSERT_NO_FATAL_FAILURE(PlayTheCampOnce(guids, prefab));
  constexpr std::int64_t kStart = 1'900'000'000;
  ashvale::SaveData_DragonMissions record;
  record.DidUnlockDP = true;
  record.DidReceiveBoosterGrant = true;
  record.FTUEState.FTUEState = ashvale::SaveData_DragonMissionFTUE::DragonMissionFTUEState::FTUEComplete;
  ashvale::SaveData_DragonMissionInstance running;
  running.MissionId = "Mission_01";
  running.MasteryLevelConfig = "Mastery_01_2";  // one hour
  running.InstanceId = "bx_1900000000";
  running.StartTimeSeconds = kStart;
  running.AssignedDragons = {std::to_string(guids[0])};
  record.ActiveMissions.push_back(running);
  ASSERT_TRUE(Seed("DragonMissions", record.Export().WriteToJson()));

  const std::filesystem::path script = m_dir / "tap_beacon.touch";
  // The season's intro, which this second camp entry brings with the season's button, is closed
  // first, and the merchant's tip that her landing brings up next is read.
  host_test::WriteText(script, host_test::ClosingSeasonIntroAndMerchantTip(
                                   "# The missions beacon at world 3,9, over cell 7,11.\n5.00 press 0 7 11\n5.10 release 0\n"));
  host_test::ReadImmovableTipIn(script, 7, 11);
  testing_support::LogCapture log;
  ashvale::host_tests::HostAnalyticsCapture sentAnalytics;
  options.frames = 300;
  options.utcStart = static_cast<double>(kStart + 60);
  options.touchScript = script;
  // What the HUD's missions button shows a while into the camp.
  int campFrames = 0;
  bool buttonShown = false;
  std::string energyShown;
  std::string energyExpected;
  options.beforeFrame = [&](int) {
    if (!PlayingCamp() || ++campFrames != 30) return;
    const auto* button = ashvale::Component_UGUI_DragonMissionHudButton::Instance();
    ASSERT_NE(button, nullptr);
    buttonShown = button->Content.Get() && button->Content.Get()->activeInHierarchy();
    energyShown = button->EnergyLabel.Get() ? button->EnergyLabel.Get()->text() : "";
    energyExpected =
        std::to_string(ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::DragonMission_Energy)) + "/" +
        std::to_string(Game::Instance()->Renewables().GetCurrencySoftMax(ashvale::CurrencyID::DragonMission_Energy));
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_GE(campFrames, 30);
  EXPECT_TRUE(buttonShown) << "unlocked, the first-time flow over, in the camp";
  EXPECT_EQ(energyShown, energyExpected);

  EXPECT_EQ(log.Count("Beacons: DragonMissions_Beacon is placed"), 1);
  // The countdown: a new text each second, starting about 59 minutes before the end.
  std::vector<std::string> shown;
  const std::string prefix = "DragonMissions: the beacon's timer shows ";
  for (const testing_support::LogCapture::Entry& entry : log.Entries())
    if (const std::size_t at = entry.message.find(prefix); at != std::string::npos)
      shown.push_back(entry.message.substr(at + prefix.size()));
  ASSERT_GE(shown.size(), 5u);
  bool started = false;
  for (int left = 3500; left <= 3545; ++left)
    started = started || shown.front() == ashvale::Timer::GetDisplayString(left, ashvale::LeadingZeros::No);
  EXPECT_TRUE(started) << shown.front();
  EXPECT_NE(shown.front(), shown.back());

  EXPECT_EQ(log.Count("DragonMissions: the beacon is tapped; the missions map is asked for"), 1);
  EXPECT_EQ(log.Count("Game: loading the dragon missions world map") +
                log.Count("Game: the dragon missions' bundles are not loaded; the missions map is not entered"),
            1);
  std::vector<std::string> funnel;
  for (const ashvale::AnalyticsEvent& event : sentAnalytics.Events())
    if (event.name == "dm_beacon_funnel") funnel.push_back(event.data.at("type"));
  EXPECT_NE(std::find(funnel.begin(), funnel.end(), "click"), funnel.end()) << ::testing::PrintToString(funnel);
  EXPECT_EQ(std::count(funnel.begin(), funnel.end(), "pre_enter"), 0);
  const auto errors = OtherErrors(log);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// The player's way from the camp to a world's missions and back, all by taps of a touch script: the
// missions beacon loads the missions map, whose island of "World_01" opens that world's hub; there the
// seeded run counts down on its card from frame to frame until the tap on the card's skip button pays
// the skip and the card turns ready; the hub's close button leaves the map, whose back button loads the
// camp again. The offer is the content's own with the beacon at world 3,9 (over cell 7,11) and no
// threshold, the camp's other beacons left out; each tap waits for what it taps to show.
TEST_F(DragonMissionsHost,
       ChangedContentSeededState_TheBeaconLeadsToTheMapWhoseIslandOpensTheHubAndTheMapsBackButtonToTheCamp) {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json");
  nlohmann::json offerJson = nlohmann::json::parse(in);
  nlohmann::json& variant = offerJson["variantData"];
  variant["av_basic_camp"]["Beacons"] = nlohmann::json::array();
  nlohmann::json& beacon = variant["av_dragon_missions"]["BeaconConfig"];
  beacon["InitialPosition"] = beacon["UnlockedPosition"] = {{"x", 3}, {"y", 9}, {"z", 0}};
  beacon["dp_threshold"] = 0;
  beacon["VisibilityThreshold"] = 0;
  std::filesystem::create_directories(m_dir);
  const std::filesystem::path offerFile = m_dir / "offer.json";
  std::ofstream(offerFile) << offerJson.dump(2);
  std::string problem;
  auto offer = loopback::ABTestModule::ReadOffer(offerFile, problem);
  ASSERT_TRUE(offer) << problem;
  server.SetOffer(offer);

  std::vector<std::uint64_t> guids;
  std::string prefab;
  ASSERT_NO_FATAL_FAILURE(PlayTheCampOnce(guids, prefab));
  constexpr std::int64_t kStart = 1'900'000'000;
  ashvale::SaveData_DragonMissions record;
  record.DidUnlockDP = true;
  record.DidReceiveBoosterGrant = true;
  record.FTUEState.FTUEState = ashvale::SaveData_DragonMissionFTUE::DragonMissionFTUEState::FTUEComplete;
  ashvale::SaveData_DragonMissionInstance running;
  running.MissionId = "Mission_01";
  running.MasteryLevelConfig = "Mastery_01_2";  // one hour
  running.InstanceId = "bx_1900000000";
  running.StartTimeSeconds = kStart;
  running.AssignedDragons = {std::to_string(guids[0])};
  record.ActiveMissions.push_back(running);
  ASSERT_TRUE(Seed("DragonMissions", record.Export().WriteToJson()));

  const std::filesystem::path script = m_dir / "beacon_map_hub.touch";
  const std::string island = "DragonMissionsCanvas/IslandsScrollRect/Content/Island_World_01/Content/IslandButton";
  const std::string hub = "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissions/StateSwitch/Missions/";
  // The card's skip button once the hub shows it, tapped 8 s later (the countdown's frames before it).
  const std::string skip =
      hub + "MissionsScrollView/Content/ModalDragonMissions_MissionCard(Clone)/StatusStateSwitch/InProgress/BT_SkipMission";
  const std::string ready =
      hub + "MissionsScrollView/Content/ModalDragonMissions_MissionCard(Clone)/StatusStateSwitch/Ready";
  const std::string back = "DragonMissionsWorldMapHUD/BT_Back";
  // The season's intro, which this second camp entry brings with the season's button, is closed first.
  // The beacon stays put: its first tap shows the tip of such objects, which is read; the next one
  // shows its own tip (the quest giver's), read where the tap's lift has not closed it already; then
  // a tap lets go of the beacon and the next one uses it.
  const std::string tip = host_test::kImmovableTipContinue;
  host_test::SeasonIntroClosingScript(script)
      << "0.00 await " << kHudButtonPath << "\n0.50 press 0 7 11\n0.60 release 0\n0.70 await " << tip
      << "\n1.30 tap 0 " << tip << "\n2.50 press 0 7 11\n2.60 release 0\n3.30 tap 0 " << tip
      << "\n4.50 press 0 7 11\n4.60 release 0\n5.50 press 0 7 11\n5.60 release 0\n5.90 await " << island
      << "\n6.70 tap 0 " << island << "\n6.80 await " << skip << "\n13.20 tap 0 " << skip << "\n13.30 await " << ready
      << "\n14.20 tap 0 " << hub << "BT_Close\n14.30 await " << back << "\n15.20 tap 0 " << back << "\n";
  testing_support::LogCapture log;
  ashvale::host_tests::HostAnalyticsCapture sentAnalytics;
  options.frames = 900;
  options.utcStart = static_cast<double>(kStart + 60);
  options.touchScript = script;
  int hubFrames = 0, mapFrames = 0, campFramesAfterMap = 0;
  std::int64_t gemsAtHub = -1, gemsAtEnd = -1, skipPrice = -1;
  std::string world, mapDump;
  std::vector<std::string> timers;
  std::string status;
  options.beforeFrame = [&](int) {
    const bool onMap = Game::GameState() == ashvale::GameStateID::InDragonMissionsWorldMap;
    if (PlayingCamp() && mapFrames > 0) ++campFramesAfterMap;
    if (!PlayingCamp() && !onMap) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    platform::Engine& engine = *platform::Engine::Current();
    // The map as the player sees it a few frames in, before the hub opens over it.
    if (onMap && ++mapFrames == 5) mapDump = platform::UIDump::Text(engine);
    platform::GameObject* root = platform::UIDump::FindObject(engine, "UIPanelManager/UI Canvas/UGUI_DragonMissions");
    ashvale::Component_UGUI_ModalDragonMissions* shown = nullptr;
    for (platform::Transform* child : root ? root->transform().children() : std::vector<platform::Transform*>{})
      if (auto* found = child->gameObject().GetComponent<ashvale::Component_UGUI_ModalDragonMissions>()) shown = found;
    if (!shown) return;
    ashvale::DragonMissionsManager* missions = ashvale::DragonMissionsFeature::Of(Game::Instance());
    if (++hubFrames == 1 && missions) {
      gemsAtHub = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
      skipPrice = missions->GetGemCostForMissionTimerSkip(missions->GetActiveMission("Mission_01"));
    }
    gemsAtEnd = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
    world = shown->WorldID();
    // The card as the list shows it, a frame after it was laid out and then every 20 frames (2 s).
    if (hubFrames < 2 || (hubFrames - 2) % 20 != 0 || timers.size() >= 3) return;
    for (ashvale::QVScrollViewElement* element : shown->MissionsScrollView->GetVisibleElements()) {
      auto* card = dynamic_cast<ashvale::ModalDragonMissions_MissionCard*>(element);
      if (!card) continue;
      status = card->StatusStateSwitch.Get() ? card->StatusStateSwitch.Get()->State() : "";
      timers.push_back(card->InProgressDurationLabel.Get() ? card->InProgressDurationLabel.Get()->text() : "");
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  // Each step in the log, in the player's order.
  const std::vector<std::string> steps = {
      "DragonMissions: the beacon is tapped; the missions map is asked for",
      "Game: loading the dragon missions world map",
      "DragonMissions: the missions map shows 1 islands of 1 worlds",
      "*Dragon Missions World Map Load Complete.*",
      "DragonMissions: the island of World_01 is tapped; its hub opens",
      "DragonMissions: the hub of World_01 shows 1 missions",
      "DragonMissions: the card of Mission_01 is Ready",
      "DragonMissions: the map's back button loads the camp",
  };
  std::size_t at = 0;
  for (const std::string& step : steps) {
    SCOPED_TRACE(step);
    EXPECT_EQ(log.Count(step), 1);
    std::size_t found = at;
    const auto& entries = log.Entries();
    while (found < entries.size() && entries[found].message.find(step) == std::string::npos) ++found;
    EXPECT_LT(found, entries.size()) << "after the step before it";
    if (found < entries.size()) at = found;
  }
  EXPECT_EQ(log.Count("Game: the level Level_Home is built"), 2) << "the camp, and the camp again after the map";
  EXPECT_GT(campFramesAfterMap, 10) << "the camp plays again";
  // The map's island and HUD on the UI dump.
  EXPECT_NE(mapDump.find("Island_World_01"), std::string::npos) << mapDump;
  EXPECT_NE(mapDump.find("WorldNameLabel TextLabel \""), std::string::npos) << mapDump;
  EXPECT_EQ(mapDump.find("DragonMissions/World_01_Name"), std::string::npos) << "the world's name is localised";
  EXPECT_NE(mapDump.find("BT_FindAMission"), std::string::npos) << mapDump;
  EXPECT_NE(mapDump.find("ActiveMission0"), std::string::npos) << mapDump;
  // The hub over the map: its running card counts down, and the skip is charged once.
  ASSERT_GT(hubFrames, 60) << "the hub stays up";
  EXPECT_EQ(world, "World_01");
  EXPECT_EQ(status, "InProgress");
  ASSERT_EQ(timers.size(), 3u);
  EXPECT_FALSE(timers[0].empty());
  EXPECT_NE(timers[0], timers[1]) << "the card's time left follows the clock";
  EXPECT_NE(timers[1], timers[2]);
  ASSERT_GT(skipPrice, 0);
  EXPECT_GE(gemsAtHub - gemsAtEnd, skipPrice - 1) << "the price as the hub opened, less a started minute";
  EXPECT_LE(gemsAtHub - gemsAtEnd, skipPrice);
  // The map's analytics: the beacon's "success" on arrival, the island's click and the way back.
  std::vector<std::string> sent;
  for (const ashvale::AnalyticsEvent& event : sentAnalytics.Events()) {
    if (event.name == "dm_beacon_funnel") sent.push_back("beacon:" + event.data.at("type"));
    if (event.name == "dm_world_funnel") sent.push_back("world:" + event.data.at("step") + ":" + event.data.at("location_id"));
  }
  for (const char* expected : {"beacon:click", "beacon:success", "world:click:World_01"})
    EXPECT_NE(std::find(sent.begin(), sent.end(), expected), sent.end()) << expected << " " << ::testing::PrintToString(sent);
  // The skip's mission funnel: its 23 fields in order, the common fields after them.
  const std::vector<std::string> funnelKeys{
      "step", "mission_id", "mission_instance", "display_name", "island", "difficulty", "duration", "energy_cost",
      "charge", "charge_required", "charge_status", "total_badges", "dragons", "stone_1", "stone_2", "stone_3",
      "mastery_required", "mastery_reached", "start_price", "skip_price", "free_loot", "paid_loot", "remaining_loot",
      "d_power"};
  bool skipped = false;
  for (const ashvale::AnalyticsEvent& event : sentAnalytics.Events()) {
    if (event.name != "dm_mission_funnel") continue;
    std::vector<std::string> keys;
    for (const auto& [key, value] : event.data)
      if (keys.size() < funnelKeys.size()) keys.push_back(key);
    EXPECT_EQ(keys, funnelKeys) << event.data.ToJson();
    skipped = skipped || (event.data.at("step") == "skip" && event.data.at("skip_price") == std::to_string(skipPrice));
  }
  EXPECT_TRUE(skipped) << "the skip is in the mission funnel";
  const auto errors = OtherErrors(log);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// The camp's dragon cards in the book show their breed's attribute (the content's Dragon_Crimson: Fire)
// while the A/B test turns the missions on, and no badge at all while the test turns them off.
TEST_F(DragonMissionsHost, TheBooksCardShowsItsBreedsBadgeWhileTheMissionsAreOn) {
  std::string dump;
  std::vector<std::string> badges;
  bool active = false;
  ASSERT_NO_FATAL_FAILURE(OpenTheBook(true, dump, badges, active));
  ASSERT_TRUE(active) << "the A/B test turns the missions on";
  ASSERT_FALSE(dump.empty()) << "the tap opened the book";
  // The camp's dragon and its three eggs: a card each.
  EXPECT_EQ(badges, (std::vector<std::string>{"Fire", "Fire", "Fire", "Fire"})) << dump;
  EXPECT_NE(dump.find("dragonAttributeViews"), std::string::npos) << dump;
}

TEST_F(DragonMissionsHost, ChangedContent_TheBooksCardShowsNoBadgeWhileTheMissionsAreOff) {
  std::string dump;
  std::vector<std::string> badges;
  bool active = true;
  ASSERT_NO_FATAL_FAILURE(OpenTheBook(false, dump, badges, active));
  ASSERT_FALSE(active);
  ASSERT_FALSE(dump.empty()) << "the tap opened the book";
  EXPECT_NE(dump.find("dragonPowerLabel TextLabel"), std::string::npos) << "the card is up";
  EXPECT_TRUE(badges.empty()) << dump;
  EXPECT_EQ(dump.find("dragonAttributeViews"), std::string::npos) << dump;
}

// The missions' widgets as the host registers them, over the program's own manager and the content's
// missions (the dialogs that will hold them are not in this build, so the test puts them on the
// modal layer itself): the environment of Mission_01's world fills its five anchors from the content's
// templates, the success meter takes Mission_01's tiers (4, 8, 12 and the supercharge at 16) and
// lights a pip for the camp's dragon power, the mastery meter shows its two levels to reach and the
// badge counter the saved badges.
TEST_F(DragonMissionsHost, TheMissionsWidgetsDrawTheContentsMissionAndEnvironment) {
  testing_support::LogCapture log;
  options.frames = 300;
  int campFrames = 0;
  std::string dump;
  std::vector<std::int32_t> tiers;
  std::vector<std::int32_t> masteryTiers;
  std::int32_t power = -1;
  options.beforeFrame = [&](int) {
    if (!PlayingCamp()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    ++campFrames;
    platform::Engine& engine = *platform::Engine::Current();
    if (campFrames == 20) {
      ashvale::DragonMissionsManager* missions = ashvale::DragonMissionsFeature::Of(Game::Instance());
      ASSERT_NE(missions, nullptr);
      platform::GameObject* layer = platform::UIDump::FindObject(engine, "UIPanelManager/UI Canvas/UGUI_Modal");
      ASSERT_NE(layer, nullptr);
      const auto make = [&](const char* name) {
        platform::GameObject* made = engine.InstantiateTemplate(name, &layer->transform());
        EXPECT_NE(made, nullptr) << name << " is registered";
        return made;
      };
      auto* background = make(ashvale::DragonMissionsEnvironmentBackground::k_templateName)
                             ->GetComponent<ashvale::DragonMissionsEnvironmentBackground>();
      background->Render(missions->GetEnvironmentConfigFromMissionId("Mission_01"));
      const ashvale::DragonMission* mission = missions->GetMissionById("Mission_01");
      ASSERT_NE(mission, nullptr);
      auto* success = make(ashvale::ModalDragonMissions_SuccessMeter::k_templateName)
                          ->GetComponent<ashvale::ModalDragonMissions_SuccessMeter>();
      success->Init(mission, missions->GetCurrentMasteryMissionConfig("Mission_01"));
      power = ashvale::GameBoardContext::CurrentRegistries().TotalDragonPower;
      success->SetProgress(power, power, false, false);
      tiers = success->SuccessTiers();
      auto* mastery = make(ashvale::ModalDragonMissions_MasteryMeter::k_templateName)
                          ->GetComponent<ashvale::ModalDragonMissions_MasteryMeter>();
      mastery->Init(mission);
      mastery->SetProgress(missions->GetOrCreateMissionProgression("Mission_01").MasteryScore);
      masteryTiers = mastery->Tiers();
      make(ashvale::DragonMissions_MasteryBadgesWidget::k_templateName);
    }
    if (campFrames == 22) dump = platform::UIDump::Text(engine);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_FALSE(dump.empty());
  for (const char* element : {"DragonMissions_Background_01(Clone) Image", "DragonMissions_Cloud_01(Clone) Image",
                              "DragonMissions_Tree_01(Clone) Image", "DragonMissions_Tree_02(Clone) Image",
                              "DragonMissions_Rock_01(Clone) Image"})
    EXPECT_NE(dump.find(element), std::string::npos) << element << "\n" << dump;
  EXPECT_EQ(dump.find("Placeholder"), std::string::npos) << dump;
  EXPECT_EQ(tiers, (std::vector<std::int32_t>{4, 8, 12, 16}));
  ASSERT_GE(power, 4) << "the camp's dragon";
  EXPECT_NE(dump.find("Active Image sprite=DM_SuccessMeter_Pip "), std::string::npos) << dump;
  EXPECT_EQ(masteryTiers, (std::vector<std::int32_t>{5, 12}));
  EXPECT_NE(dump.find("Scroll1 RectTransform"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Scroll2 RectTransform"), std::string::npos) << dump;
  EXPECT_NE(dump.find("OwnedAmountLabel TextLabel \"0\""), std::string::npos) << dump;
  const auto errors = OtherErrors(log);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace

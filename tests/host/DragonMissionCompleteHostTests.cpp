// The mission complete screen through the program itself, on one data folder against the loopback A/B
// server offering the content's test (the missions on, their beacon at world 3,9 over cell 7,11 with
// no threshold): a saved finished mission is claimed from the hub that the map's Find a mission opens, its
// cards are tapped out of order and show the free rewards in list order, a premium reward is bought;
// a run killed right after the gems are charged keeps neither the charge nor the purchase; a run that
// buys keeps both; the next start reopens the screen with the same cards, price and picks, and the
// claim lands the rewards (the bought one once) in the camp; a later start has nothing to claim.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "ContentCopy.h"
#include "ImmovableTip.h"
#include "SavedFiles.h"
#include "SeasonIntro.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "economy/Currencies.h"
#include "features/dragon_missions/DragonMissionsFeature.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions_MissionComplete.h"
#include "features/dragon_missions/ui/DragonMissionRewardView.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_DragonMissions.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/widgets/StateSwitch.h"

namespace {

using host_test::Count;
using Screen = ashvale::Component_UGUI_ModalDragonMissions_MissionComplete;

constexpr std::int64_t kStart = 1'900'000'000;
constexpr const char* kHud = "InLevel_UI/DragonMissionHudButton(Clone)/Content";
constexpr const char* kHubClaim =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissions/StateSwitch/Missions/MissionsScrollView/"
    "Content/ModalDragonMissions_MissionCard(Clone)/StatusStateSwitch/Ready/BT_ClaimMission";
const std::string kScreen = "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionComplete";
// The map's button that opens the hub of the world with a mission to play (World_01): the map's
// strip may stand scrolled away from an island seen before.
constexpr const char* kIsland = "DragonMissionsWorldMapHUD/BT_FindAMission";

std::string HiddenCard(int card) {
  return kScreen + "/Cards/Card" + std::to_string(card) + "/StateSwitch/Hidden/BT_TapToReveal";
}
std::string OfferedCard(int card) {
  return kScreen + "/Cards/Card" + std::to_string(card) + "/StateSwitch/Premium/BT_TapPremiumItem";
}
const std::string kClaim = kScreen + "/ClaimButton/Claim/BT_Claim";

// The taps that open the hub by the beacon and the map's Find a mission and claim the ready mission there.
std::string OpenTheScreen() {
  return std::string("0.00 await ") + kHud + "\n0.50 press 0 7 11\n0.60 release 0\n0.70 await " + std::string(kIsland) + "\n1.50 tap 0 " + std::string(kIsland) + "\n1.70 await " + kHubClaim +
         "\n2.50 tap 0 " + kHubClaim + "\n";
}

// Error lines: none, the A/B test's experiment members included.
std::size_t UnexpectedErrors(const std::string& log) {
  return Count(log, "[Error]");
}

class DragonMissionCompleteHost : public ::testing::Test {
 protected:
  ~DragonMissionCompleteHost() override {
    server.Stop();
    std::filesystem::remove_all(m_dir);
  }

  void SetUp() override {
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
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;
  }

  // One start of the program as its own process; killPoint names the test kill point to end at.
  int Start(const std::string& name, int frames, const std::string& script, const std::string& killPoint = {}) {
    std::string extra;
    if (!script.empty()) {
      const std::filesystem::path file = m_dir / (name + ".touch");
      std::ofstream(file) << script;
      extra = " --script '" + file.string() + "'";
    }
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = (killPoint.empty() ? std::string() : "ASHVALE_KILL_POINT=" + killPoint + " ") +
                                std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 11 --level Level_Home --utc-start " + std::to_string(kStart + 60) +
                                " --data-dir '" + (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --ab-test-server '" + server.BaseUrl() + "'" + extra + " > '" +
                                (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }
  static bool Killed(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 137);
  }

  bool Seed(const std::string& fileId, const std::string& text) {
    return host_test::SeedSavedFile(m_dir / "data", fileId, text);
  }

  // A finished run of Mission_01 by the camp's first dragon: two free rewards (the second a mastery
  // point) and two premium ones, as a start would have saved them.
  bool SeedFinishedMission(std::uint64_t dragon) {
    const auto reward = [](const char* prefab, std::int32_t quantity) {
      ashvale::SaveData_DragonMissionReward made;
      made.PrefabName = prefab;
      made.Quantity = quantity;
      return made;
    };
    ashvale::SaveData_DragonMissions record;
    record.DidUnlockDP = true;
    record.DidReceiveBoosterGrant = true;
    record.FTUEState.FTUEState = ashvale::SaveData_DragonMissionFTUE::DragonMissionFTUEState::FTUEComplete;
    ashvale::SaveData_DragonMissionInstance running;
    running.MissionId = "Mission_01";
    running.MasteryLevelConfig = "Mastery_01_3";  // two hours: the bonus chest is certain
    running.InstanceId = "bx_1899990000";
    running.StartTimeSeconds = kStart - 10'000;
    running.AssignedDragons = {std::to_string(dragon)};
    running.FreeRewards = {reward("Stone_1", 2), reward("DragonMission_Mastery_Point", 1)};
    running.PremiumRewards = {reward("Dreamflower_2", 1), reward("Stone_6", 1)};
    record.ActiveMissions.push_back(running);
    return Seed("DragonMissions", record.Export().WriteToJson());
  }

  std::string SavedText(const std::string& fileId) { return host_test::SavedFileText(m_dir / "data", m_dir, fileId); }
  long long SavedGems() {
    const nlohmann::json player = host_test::SavedFile(m_dir / "data", m_dir, "_playerData");
    return player.is_object() ? player.value("10", -1LL) : -1;
  }
  std::optional<ashvale::SaveData_DragonMissionInstance> SavedRun() {
    const std::string text = SavedText("DragonMissions");
    if (text.empty()) return std::nullopt;
    const ashvale::SaveData_DragonMissions record{ashvale::QVSyncObject(text)};
    for (const auto& instance : record.ActiveMissions)
      if (instance.MissionId == "Mission_01") return instance;
    return std::nullopt;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-dm-complete");
  loopback::ABTestModule server;
};

TEST_F(DragonMissionCompleteHost,
       ChangedContentSeededState_AClaimFromTheHubRevealsBuysOnceResumesAfterARestartAndLandsTheRewards) {
  // The first start makes the save database and the camp's own dragons.
  ASSERT_EQ(Start("first", 1200, ""), 0) << Log("first");
  const std::string ownedText = SavedText(ashvale::SaveData_OwnedMonsters::ID);
  ASSERT_FALSE(ownedText.empty());
  const ashvale::SaveData_OwnedMonsters owned{ashvale::QVSyncObject(ownedText)};
  std::uint64_t dragon = 0;
  for (const auto& [guid, record] : owned.OwnedMonsters)
    if (dragon == 0) dragon = guid;
  ASSERT_NE(dragon, 0u) << "the content's camp has a dragon";
  ASSERT_TRUE(SeedFinishedMission(dragon));
  // The second camp entry shows the season's button and with it the season's intro, which the
  // player closes in a start of its own.
  ASSERT_EQ(Start("season_intro", 400, host_test::ClosingSeasonIntro("")), 0) << Log("season_intro");
  ASSERT_EQ(Count(Log("season_intro"), host_test::kSeasonIntroClosed), 1u) << Log("season_intro");
  const long long gems = SavedGems();
  ASSERT_GE(gems, 10);

  // Two cards tapped out of order, then the first premium offer (on the first card left, card 1).
  const std::string reveal = OpenTheScreen() + "2.60 await " + HiddenCard(3) + "\n3.50 tap 0 " + HiddenCard(3) +
                             "\n4.00 tap 0 " + HiddenCard(0) + "\n4.10 await " + OfferedCard(1) +
                             // the purchase once the mastery point's flight is over (2 s)
                             "\n7.00 tap 0 " + OfferedCard(1) + "\n";

  // Killed right after the charge: the restart holds neither the gems spent nor the purchase.
  int status = Start("killed", 1200, host_test::ReadingImmovableTip(reveal, 7, 11), "DragonMissionBonusReward_Charged");
  ASSERT_TRUE(Killed(status)) << status << Log("killed");
  EXPECT_EQ(
      Count(Log("killed"), "DragonMissions: the mission complete screen of Mission_01 shows 2 free and 2 premium"), 1u)
      << Log("killed");
  EXPECT_EQ(SavedGems(), gems) << "no gems spent";
  std::optional<ashvale::SaveData_DragonMissionInstance> run = SavedRun();
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->InProgressRewardScreen.NumRevealedPremiumRewards, 0) << "and nothing bought";
  EXPECT_LE(run->InProgressRewardScreen.RevealedSlots.size(), 2u);

  // The same play again from the screen's start: the reveals in list order and the purchase, kept.
  ASSERT_TRUE(SeedFinishedMission(dragon));
  ASSERT_EQ(Start("bought", 1200, reveal), 0) << Log("bought");
  const std::string bought = Log("bought");
  EXPECT_EQ(Count(bought, "DragonMissions: card 3 of Mission_01 reveals free reward 1: Stone_1 x2"), 1u) << bought;
  EXPECT_EQ(Count(bought, "DragonMissions: card 0 of Mission_01 reveals free reward 2: DragonMission_Mastery_Point x1"),
            1u)
      << bought;
  EXPECT_EQ(Count(bought, "DragonMissions: a mastery point of Mission_01 landed in the meter"), 1u) << bought;
  EXPECT_EQ(Count(bought, "DragonMissions: bonus reward 0 of Mission_01 (Dreamflower_2 x1) bought for "), 1u) << bought;
  EXPECT_EQ(UnexpectedErrors(bought), 0u) << bought;
  const long long afterPurchase = SavedGems();
  EXPECT_LT(afterPurchase, gems) << "the gems spent";
  run = SavedRun();
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->InProgressRewardScreen.RevealedSlots, (std::vector<std::int32_t>{3, 0, 1})) << "with the purchase";
  EXPECT_EQ(run->InProgressRewardScreen.NumRevealedPremiumRewards, 1);
  EXPECT_EQ(run->InProgressRewardScreen.RevealedMasteryPoints, 1);
  const std::size_t chestsBefore = Count(SavedText(ashvale::QVSaveLoad::GetLevelFileName("Level_Home")), "Chest_Red_1");
  const std::size_t flowersBefore =
      Count(SavedText(ashvale::QVSaveLoad::GetLevelFileName("Level_Home")), "Dreamflower_2");

  // The next start reopens the screen as it stood; the claim completes the mission.
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.seed = 11;
  options.dataDir = m_dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = std::getenv("DMDONE_ECHO") != nullptr;
  options.level = "Level_Home";
  options.abTestServer = server.BaseUrl();
  options.utcStart = static_cast<double>(kStart + 60);
  options.frames = 3000;
  const std::filesystem::path script = m_dir / "claim.touch";
  std::ofstream(script) << OpenTheScreen() << "2.60 await " << kClaim << "\n4.00 tap 0 " << kClaim << "\n";
  options.touchScript = script;
  std::vector<std::string> layout;
  std::string price, picks, claimState;
  long long gemsShown = -1;
  std::int32_t firstPrice = -1, secondPrice = -1;
  options.beforeFrame = [&](int) {
    Screen* screen = nullptr;
    if (platform::Engine* engine = platform::Engine::Current())
      if (platform::GameObject* shown = platform::UIDump::FindObject(*engine, kScreen))
        screen = shown->GetComponent<Screen>();
    if (!screen) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return;
    }
    if (!layout.empty()) return;
    for (const auto& handle : screen->RewardViews) {
      ashvale::DragonMissionRewardView* view = handle.Get();
      std::string card = view->StateSwitchRef.Get()->State();
      platform::TextLabel* quantity = view->QuantityLabel[0].Get();
      if (quantity && quantity->gameObject().activeSelf() && card != "Hidden") card += ":" + quantity->text();
      layout.push_back(card);
    }
    price = screen->RewardViews[2].Get()->PremiumCostLabel.Get()->text();
    picks = screen->RemainingAttemptsGO.Get()->activeSelf() ? "shown" : "hidden";
    claimState = screen->ButtonStateSwitch.Get()->State();
    gemsShown = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
    if (const ashvale::DragonMissionsManager* missions =
            ashvale::DragonMissionsFeature::Of(ashvale::Game::Instance())) {
      firstPrice = missions->GetGemCostForBonusReward(0);
      secondPrice = missions->GetGemCostForBonusReward(1);
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_EQ(log.Count("DragonMissions: the mission complete screen of Mission_01 shows 2 free and 2 premium rewards "
                      "(2 revealed, 1 bought)"),
            1);
  EXPECT_EQ(layout, (std::vector<std::string>{"Revealed", "Purchased", "Premium", "Revealed:x2", "Hidden", "Hidden"}));
  EXPECT_EQ(price, std::to_string(secondPrice)) << "the second purchase's price";
  EXPECT_EQ(gems - afterPurchase, firstPrice) << "the first purchase paid the base price";
  EXPECT_GT(secondPrice, firstPrice);
  EXPECT_EQ(picks, "hidden");
  EXPECT_EQ(claimState, "Claim");
  EXPECT_EQ(gemsShown, afterPurchase);
  EXPECT_EQ(
      log.Count("DragonMissions: Mission_01 claimed with the rewards [Stone_1 x2, DragonMission_Mastery_Point x1] "
                "and bought [Dreamflower_2 x1]"),
      1);
  EXPECT_EQ(log.Count("DragonMissions: the mission Mission_01 completed: 1 orbs of 4 objects, 1 mastery points"), 1);
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  EXPECT_FALSE(SavedRun().has_value()) << "the mission is done";
  EXPECT_EQ(SavedGems(), afterPurchase) << "no second charge";
  // Claimed over the map: the orb's objects wait in the camp's bring-home rewards.
  const std::string waiting = SavedText(ashvale::QVSaveLoad::GetBringItemsFilename("Level_Home"));
  EXPECT_GE(Count(waiting, "Chest_Red_1"), 1u) << "the orb holds the bonus chest";
  EXPECT_EQ(Count(waiting, "Dreamflower_2"), 1u) << "and the bought flower, once";

  // A later start: nothing to claim, nothing granted again.
  ASSERT_EQ(Start("after", 900, OpenTheScreen()), 0) << Log("after");
  const std::string after = Log("after");
  EXPECT_EQ(Count(after, "claimed with the rewards"), 0u) << after;
  // The camp of that start drops them on its board.
  EXPECT_EQ(Count(after, "Level Level_Home: dropping "), 1u) << after;
  const std::string camp = SavedText(ashvale::QVSaveLoad::GetLevelFileName("Level_Home"));
  EXPECT_GT(Count(camp, "Chest_Red_1"), chestsBefore) << "the orb in the camp holds the bonus chest";
  EXPECT_EQ(Count(camp, "Dreamflower_2"), flowersBefore + 1) << "and the bought flower, once";
  EXPECT_EQ(UnexpectedErrors(after), 0u) << after;
}

}  // namespace

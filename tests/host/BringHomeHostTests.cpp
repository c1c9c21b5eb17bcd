// The bring-home menu and the build menu through the host's own start-up.
// - A level with pick-and-choose rewards is won; after the tally's tap the menu shows its offers,
//   the player taps a free one and then Done, and the camp's bring-home file holds it.
// - In the camp the build menu (the build tab, opened as the shop would) lists the catalogue's
//   buildings; a tap on the watchtower's row puts its build site on the board and charges its coins,
//   and both are saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "economy/Currencies.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "game/LevelHudScene.h"
#include "game/LevelWinSequence.h"
#include "game/hud/Component_NGUI_BringHomeMenu.h"
#include "game/hud/Component_NGUI_BuildMenu.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"

namespace {

using ashvale::Component_NGUI_BringHomeMenu;
using ashvale::Component_NGUI_BuildMenu;
using ashvale::Game;
using ashvale::LevelStateID;
using ashvale::PointsTallyStateID;

// One touch id serves the press and its release in both halves of the tests, so the two always
// belong to the same finger.
constexpr int kFinger = 7;

// A press and its release, read by the next two frames, on the UI object at the path.
bool Tap(platform::Engine& engine, const std::string& path) {
  // The position is looked up at the moment of the call. While the path names nothing on the
  // screen the result is false and no input is queued, so a caller can keep its step and try again
  // on the next frame.
  const std::optional<platform::Vector2> point = platform::UIDump::ScreenCenterOf(engine, path);
  if (!point) return false;
  engine.input().PressAt(kFinger, *point);
  engine.input().Release(kFinger);
  return true;
}

// Gives a test its own data folder and a log capture that lives as long as the test, so the log
// lines can still be checked after the host has returned. The folder path is declared before the
// options because the constructor builds the data path from it.
class BringHomeHost : public ::testing::Test {
 protected:
  BringHomeHost() {
    options.dt = 1.0 / 30.0;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.seed = 5;
  }
  // Runs after a failed ASSERT too, since that only returns from the test body, so no run leaves
  // its folder behind.
  ~BringHomeHost() override { std::filesystem::remove_all(m_dir); }

  nlohmann::json SavedFile(const std::string& fileId) { return host_test::SavedFile(m_dir / "data", m_dir, fileId); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-bring-home");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

TEST_F(BringHomeHost, AfterAWonLevelThePlayerTapsAFreeOfferAndDoneAndTheCampsFileHoldsIt) {
  // At 1/30 s a frame, 900 frames are 30 s of game time, and all the steps below have to fit in
  // them.
  options.frames = 900;
  options.level = "Level_Grasslands_3";
  // The callback moves through these steps by at most one a frame, and a step whose condition does
  // not hold yet simply returns. The host stops on its frame count and not on Done, so a step that
  // never gets its condition shows up in the check of the step after the run.
  enum class Step { Playing, Won, Menu, Selected, Done } step = Step::Playing;
  std::string menuDump;
  std::string chosen;
  std::string offerPath;
  options.beforeFrame = [&](int) {
    Game* game = Game::Instance();
    platform::Engine* engine = platform::Engine::Current();
    // The callback can run before the game or the engine exists, and such frames are passed over.
    if (!game || !engine) return;
    ashvale::Level* level = game->CurrentLevel();
    const std::string menu = std::string(ashvale::LevelHudScene::k_hudObjectName) + "/" + Component_NGUI_BringHomeMenu::k_containerName;
    switch (step) {
      case Step::Playing: {
        const ashvale::InLevel_UIEventHandler* hud = ashvale::InLevel_UIEventHandler::Instance();
        // The Playing state is not enough by itself: the HUD must also have counted the level as
        // ready at least once before the win is forced.
        if (!level || level->State() != LevelStateID::Playing || !hud || hud->LevelReadyCount() < 1) return;
        // The win is set directly, so the test does not depend on playing out the level's goal.
        level->SetState(LevelStateID::Complete);
        step = Step::Won;
        return;
      }
      case Step::Won:
        if (!level || level->WinSequence().PointsTallyState() != PointsTallyStateID::WaitForContinueTap) return;
        // The tap is queued only when no touch is down and no earlier input is waiting, so it
        // arrives as a press and release of its own.
        if (engine->input().touchCount() > 0 || engine->input().PendingSteps() > 0) return;
        engine->input().PressAt(kFinger, {540.0f, 960.0f});
        engine->input().Release(kFinger);
        step = Step::Menu;
        return;
      case Step::Menu: {
        // The menu alone is no sign that the tally's tap has been used up, so the queue must be
        // empty too before the next tap is added.
        if (!Component_NGUI_BringHomeMenu::IsShowing() || engine->input().PendingSteps() > 0) return;
        menuDump = platform::UIDump::Text(*engine);
        // Takes the first offer that is free and not marked as collected by the victory chest. Its
        // prefab name is kept for the search in the saved file, and its object's name completes
        // the path to tap.
        for (const auto& handle : Component_NGUI_BringHomeMenu::MenuItems()) {
          const ashvale::Component_NGUI_BringHomeMenuItem* item = handle.Get();
          if (!item || !item->Offer().Free || item->Offer().VictoryChestCollected) continue;
          chosen = item->Offer().Definition->PrefabName;
          offerPath = menu + "/" + Component_NGUI_BringHomeMenu::k_gridName + "/" + item->gameObject().Name();
          break;
        }
        // The failure is recorded without leaving the test, and the step jumps to Done so that the
        // same failure is not added again on each remaining frame.
        if (offerPath.empty()) {
          ADD_FAILURE() << "no free offer:\n" << menuDump;
          step = Step::Done;
          return;
        }
        if (Tap(*engine, offerPath)) step = Step::Selected;
        return;
      }
      case Step::Selected:
        // Done is tapped only after the menu counts exactly one selected item, which shows that
        // the first tap reached the offer.
        if (engine->input().PendingSteps() > 0 || Component_NGUI_BringHomeMenu::NumSelected() != 1) return;
        if (Tap(*engine, menu + "/" + Component_NGUI_BringHomeMenu::k_doneButtonName)) step = Step::Done;
        return;
      case Step::Done:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_EQ(step, Step::Done);
  EXPECT_NE(menuDump.find("BringHomeMenu_Container"), std::string::npos) << menuDump;
  EXPECT_NE(menuDump.find("BringHomeMenu_SelectedObjectCount UILabel"), std::string::npos) << menuDump;
  EXPECT_TRUE(log.Contains("BringHomeMenu: ")) << "the menu reports its offers";
  EXPECT_TRUE(log.Contains("the level statistics are saved"));
  const nlohmann::json bringHome = SavedFile("_BringHome");
  // The whole file is searched as text, so the check does not depend on where in its layout the
  // reward is kept.
  EXPECT_NE(bringHome.dump().find(chosen), std::string::npos) << chosen << " in " << bringHome.dump();
  for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
}

TEST_F(BringHomeHost, TheBuildMenusWatchtowerRowPutsItsBuildSiteInTheCampAndChargesItsCoins) {
  options.frames = 900;
  options.level = "Level_Home";
  enum class Step { Playing, Open, Tapped, Bought } step = Step::Playing;
  std::string menuDump;
  std::int64_t coinsBefore = -1;
  std::int64_t coinsAfter = -1;
  int sitesBefore = -1;
  // Counts the build sites on the live board, leaving out emptied handles and objects already
  // dying. Taken before the purchase, the count is the base for the saved camp's count.
  const auto sites = [] {
    int count = 0;
    for (const auto& handle : ashvale::GameBoardContext::CurrentBoard()->Registries().GetAllDrawnObjects())
      if (const ashvale::DrawnObject* object = handle.Get(); object && !object->IsDying() && object->PrefabName() == "BuildSite_1")
        ++count;
    return count;
  };
  options.beforeFrame = [&](int) {
    Game* game = Game::Instance();
    platform::Engine* engine = platform::Engine::Current();
    if (!game || !engine) return;
    ashvale::Level* level = game->CurrentLevel();
    switch (step) {
      case Step::Playing: {
        const ashvale::InLevel_UIEventHandler* hud = ashvale::InLevel_UIEventHandler::Instance();
        if (!level || level->State() != LevelStateID::Playing || !hud || hud->LevelReadyCount() < 1) return;
        // Puts enough coins in the wallet for the purchase whatever a new player starts with.
        ashvale::Currencies::Current().CurrencyAmounts.Set(ashvale::CurrencyID::Emblems, 500);
        // An ASSERT inside the callback returns from the callback only. If the menu does not open,
        // the step stays at Playing and the next frame tries again.
        ASSERT_TRUE(Component_NGUI_BuildMenu::Open());
        step = Step::Open;
        return;
      }
      // Runs a frame after the menu was opened. The dump, coins and sites are read just before
      // each attempt to tap, so a retry also refreshes the values that the later checks compare
      // with.
      case Step::Open:
        menuDump = platform::UIDump::Text(*engine);
        coinsBefore = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Emblems);
        sitesBefore = sites();
        if (Tap(*engine, std::string(ashvale::LevelHudScene::k_hudObjectName) + "/BuildMenu_Container/BuildMenu_Grid/build_watchtower"))
          step = Step::Tapped;
        return;
      case Step::Tapped:
        // The purchase's own log line is the signal that it went through; the coins are not read
        // before it.
        if (!log.Contains("BuildMenu: bought build_watchtower")) return;
        coinsAfter = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Emblems);
        step = Step::Bought;
        return;
      case Step::Bought:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_EQ(step, Step::Bought) << menuDump << ::testing::PrintToString(log.Messages(platform::LogType::Log));
  EXPECT_NE(menuDump.find("build_watchtower UISprite"), std::string::npos) << menuDump;
  EXPECT_NE(menuDump.find("build_monument UISprite"), std::string::npos) << menuDump;
  // The watchtower costs 40 coins, so a wallet of 500 must end at 460.
  EXPECT_EQ(coinsAfter, coinsBefore - 40);
  // Saved on quitting: the site in the camp, the coins in the player file.
  const nlohmann::json camp = SavedFile("Level_Home");
  // Entry "2" of the camp's file holds its objects, and "1" in each is the prefab name. A file
  // without objects leaves the count at 0, which fails below because at least one site is
  // expected.
  int saved = 0;
  if (camp.is_object() && camp.contains("2"))
    for (const auto& [key, object] : camp["2"].items())
      if (object.value("1", "") == "BuildSite_1") ++saved;
  EXPECT_EQ(saved, sitesBefore + 1) << "one more build site";
  for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A kill between a paid selection and Done, or after Done

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_DrawnObject.h"
#include "game/LevelData.h"
#include "save/facade/QVSaveLoad.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"

namespace {

constexpr const char* kPaidReward = "Stone_2";
// The price also picks out the offer in the menu. With 100 gems before, a completed purchase must
// leave 75.
constexpr std::int32_t kPaidPrice = 25;

// The gems and the number of paid rewards in the camp's bring-home file, as a start reads them.
struct Saved {
  // Minus one means that nothing was read, which keeps a failed check apart from a real count of
  // zero.
  std::int64_t gems = -1;
  int paidRewards = -1;
};

// Starts this same test program again in the check stage and reads the JSON file it leaves. The
// separate process matters: it has only what is on disk, with nothing left in memory from the
// start that was killed.
Saved ReadAtStart(const std::filesystem::path& dir) {
  const std::filesystem::path result = dir / "check.json";
  // An old result must not pass for this start's answer if the start ends without writing one.
  std::filesystem::remove(result);
  const std::string command = "ASHVALE_BRING_HOME_DIR='" + dir.string() + "' ASHVALE_BRING_HOME_STAGE=check '" +
                              std::filesystem::read_symlink("/proc/self/exe").string() +
                              "' --gtest_also_run_disabled_tests --gtest_filter=BringHomeKillRun.DISABLED_OneStart > '" +
                              (dir / "check.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(dir / "check.log");
  // Exceptions are off, so text that is not JSON gives a value that is no object, and the result
  // keeps its minus ones.
  const nlohmann::json seen = nlohmann::json::parse(testing_support::ReadFileText(result), nullptr, false);
  Saved saved;
  if (seen.is_object()) {
    saved.gems = seen.value("gems", -1);
    saved.paidRewards = seen.value("paid", -1);
  }
  return saved;
}

// Kills a start at the marker it prints (after a seeded number of further milliseconds), then reads
// what the next start finds: the gems back and nothing added, or both the charge and the reward.
TEST(BringHomeKill, AKillBeforeOrAfterDoneLeavesEitherTheGemsOrTheRewardNeverOneWithoutTheOther) {
  struct Case {
    const char* stage;
    int delayMs;
  };
  // The short delays after "done" may fall on either side of the save, so both outcomes are
  // accepted there. The "select" rows must leave the gems untouched, and the 400 ms row must show
  // the purchase.
  const Case cases[] = {{"select", 0}, {"select", 150}, {"done", 0}, {"done", 5}, {"done", 40}, {"done", 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + " +" + std::to_string(c.delayMs) + " ms");
    // Each case has a folder of its own, so the saves of one killed start never reach the next
    // case.
    const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-bring-home-kill");
    std::filesystem::create_directories(dir);
    ::setenv("ASHVALE_BRING_HOME_DIR", dir.c_str(), 1);
    ::setenv("ASHVALE_BRING_HOME_STAGE", c.stage, 1);
    std::int64_t gemsBefore = -1;
    {
      // The child takes the folder and the stage from the environment set just above. The disabled
      // test needs the extra flag, or the filter would select a test that is then skipped.
      testing_support::ChildProcess child({std::filesystem::read_symlink("/proc/self/exe").string(),
                                           "--gtest_also_run_disabled_tests",
                                           "--gtest_filter=BringHomeKillRun.DISABLED_OneStart"});
      ASSERT_TRUE(child.Started());
      bool reached = false;
      child.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::seconds(120), [&](const std::string& line) {
        const std::size_t at = line.find("KILLPOINT gems=");
        if (at == std::string::npos) return false;
        // The marker text is 15 characters long, so the number starts right after it: "KILLPOINT
        // gems=120" gives 120.
        gemsBefore = std::atoll(line.c_str() + at + 15);
        reached = true;
        return true;
      });
      ASSERT_TRUE(reached) << "the start reached its kill point";
      // The child plays on during this wait, which is what moves the kill to a later point of its
      // saving.
      std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
      child.Kill();
    }
    ::unsetenv("ASHVALE_BRING_HOME_STAGE");
    const Saved saved = ReadAtStart(dir);
    ASSERT_GE(saved.gems, 0) << testing_support::ReadFileText(dir / "check.log");
    // From 100 gems the accepted pairs are 100 with no reward and 75 with one. A result of 75 with
    // none, or 100 with one, fits neither and fails.
    const bool untouched = saved.gems == gemsBefore && saved.paidRewards == 0;
    const bool bought = saved.gems == gemsBefore - kPaidPrice && saved.paidRewards == 1;
    EXPECT_TRUE(untouched || bought) << "gems " << saved.gems << " (before " << gemsBefore << "), paid rewards "
                                     << saved.paidRewards;
    if (std::string(c.stage) == "select") EXPECT_TRUE(untouched) << "nothing is paid before Done";
    // Long after Done the win's save is written.
    if (c.delayMs >= 400) EXPECT_TRUE(bought) << "the charge and the reward are saved together";
    std::filesystem::remove_all(dir);
  }
}

// One start for the kill test: "select" wins Level_Grasslands_3 (whose premium reward is made a
// sure, paid offer), selects the paid offer, saves the essentials as an auto-save would, prints the
// kill point and plays on; "done" also taps Done and prints the kill point once the win's records are
// being saved; "check" starts on the same data and writes the gems and the paid rewards it finds.
TEST(BringHomeKillRun, DISABLED_OneStart) {
  const char* dirText = std::getenv("ASHVALE_BRING_HOME_DIR");
  const char* stageText = std::getenv("ASHVALE_BRING_HOME_STAGE");
  ASSERT_TRUE(dirText);
  const std::filesystem::path dir(dirText);
  // Without a stage the start only checks and does not play the level.
  const std::string stage = stageText ? stageText : "check";
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 30.0;
  options.dataDir = dir / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.seed = 11;
  if (stage == "check") {
    options.frames = 200;
    std::int64_t gems = -1;
    options.beforeFrame = [&](int) {
      // The amount is read only once the game data is loaded and is refreshed each frame, so the
      // last frame's value is the one reported.
      if (ashvale::Game::m_gameDataLoaded) gems = ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium);
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    int paid = 0;
    const nlohmann::json bringHome = host_test::SavedFile(dir / "data", dir, "_BringHome");
    const std::string text = bringHome.dump();
    for (std::size_t at = text.find(kPaidReward); at != std::string::npos; at = text.find(kPaidReward, at + 1)) ++paid;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // process ends and the parent reads it.
    std::ofstream(dir / "check.json") << nlohmann::json{{"gems", gems}, {"paid", paid}}.dump();
    return;
  }
  // With at least 2 ms of sleep a frame, 3000 frames last 6 s or more of real time, which leaves
  // room for the longest delay before the kill.
  options.frames = 3000;
  options.level = "Level_Grasslands_3";
  enum class Step { Playing, Won, Menu, Selected, Saving, Killed } step = Step::Playing;
  options.beforeFrame = [&](int) {
    // Real time passes between frames, so the kill can come between any two of them.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Game* game = Game::Instance();
    platform::Engine* engine = platform::Engine::Current();
    if (!game || !engine) return;
    ashvale::Level* level = game->CurrentLevel();
    switch (step) {
      case Step::Playing: {
        const ashvale::InLevel_UIEventHandler* hud = ashvale::InLevel_UIEventHandler::Instance();
        if (!level || level->State() != LevelStateID::Playing || !hud || hud->LevelReadyCount() < 1) return;
        // The definition is changed in this process's memory, before the level is completed, so
        // that the win already finds the paid reward and its price.
        const std::shared_ptr<ashvale::MatchObjectDefinition> paid = ashvale::MatchObjectDefinition::Definitions[kPaidReward];
        ASSERT_TRUE(paid);
        paid->TakeHomeCost = kPaidPrice;
        level->Data()->PremiumReward = paid;
        level->Data()->PremiumRewardChance = 1.0f;
        level->SetState(LevelStateID::Complete);
        step = Step::Won;
        return;
      }
      case Step::Won:
        if (!level || level->WinSequence().PointsTallyState() != PointsTallyStateID::WaitForContinueTap) return;
        if (engine->input().touchCount() > 0 || engine->input().PendingSteps() > 0) return;
        engine->input().PressAt(kFinger, {540.0f, 960.0f});
        engine->input().Release(kFinger);
        step = Step::Menu;
        return;
      case Step::Menu: {
        if (!Component_NGUI_BringHomeMenu::IsShowing()) return;
        for (const auto& handle : Component_NGUI_BringHomeMenu::MenuItems()) {
          ashvale::Component_NGUI_BringHomeMenuItem* item = handle.Get();
          if (!item || item->Offer().Free || item->Offer().Price != kPaidPrice) continue;
          // The item's press handler is called directly, so this start needs no touch input to
          // select the offer.
          item->Event_Pressed();
          break;
        }
        // Selecting the offer must put its full price on hold; this confirms that the paid offer
        // was found and pressed before anything is saved.
        ASSERT_EQ(Component_NGUI_BringHomeMenu::HeldAmount(ashvale::CurrencyID::Premium), kPaidPrice);
        // A save while the menu shows, as the level's auto-save makes one.
        ashvale::QVSaveLoad::WaitAndSaveEssentials();
        step = Step::Selected;
        return;
      }
      case Step::Selected:
        // Once the win's statistics are saved it is too late for a kill point. None is printed
        // then, and the parent fails for want of the marker.
        if (log.Count("Level Level_Grasslands_3: the level statistics are saved") > 0) return;
        if (stage == "select") {
          static int wait = 0;
          // The first nine frames return here and the tenth prints the marker.
          if (++wait < 10) return;  // the essentials' save is written
          std::printf("KILLPOINT gems=%lld\n",
                      static_cast<long long>(ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium)));
          // Output to a pipe is buffered, so without the flush the parent could wait for a line
          // that has not left this process.
          std::fflush(stdout);
          step = Step::Killed;
          return;
        }
        std::printf("KILLPOINT gems=%lld\n",
                    static_cast<long long>(ashvale::Currencies::GetCurrencyAmount(ashvale::CurrencyID::Premium)));
        // The marker goes out before Done is called, so it carries the gems before the charge, and
        // even a delay of 0 ms can land around the click itself.
        std::fflush(stdout);
        if (ashvale::InLevel_UIEventHandler* hud = ashvale::InLevel_UIEventHandler::Instance())
          hud->DoneWithBringHomeMenuClicked();
        step = Step::Saving;
        return;
      // Nothing more is driven from here; the frames keep running so that the saves go on until
      // the parent ends the process.
      case Step::Saving:
      case Step::Killed:
        return;
    }
  };
  (void)host_test::RunHostTermsAccepted(options);
}

}  // namespace

// The wishing well in a played game, with the shipped content and every service scripts/run starts:
// a new player founds a den in the camp during the harvest week (the camp's den script), and once
// the live-event service's clock has moved past that week the wishing well's event of a den
// competition is live. The next start reopens the camp, where the den event's dialog comes up after
// the camp's tip and offer; its play button, there or again from the world map's event button,
// enters the event's level, which holds the well and two wish coins. The touch script drags both coins onto the well; the second makes the wish, whose goal
// and end are saved with the event's record. A second start of the program on the same data folder
// reopens the event's level and finds the boon still running.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

constexpr const char* kLevel = "Level_Event_WishingWell_1";
// The harvest week and an hour of the wishing well's.
constexpr std::int64_t kPastTheHarvestWeek = 7 * 86400 + 3600;

// What a run that ended badly printed last: from its first leak report when it has one, else its tail.
std::string RunEnd(const std::string& log) {
  const std::size_t leak = log.find("Direct leak");
  const std::size_t from = leak != std::string::npos ? leak : (log.size() > 6000 ? log.size() - 6000 : 0);
  return log.substr(from, 6000);
}

// The lines of a run's log that tell of a scripted tap skipped (no object, off the screen, covered).
std::string SkippedTaps(const std::string& log) {
  std::string skipped;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (line.find("Host: touch script: ") != std::string::npos && line.find("touch script: waiting for ") == std::string::npos)
      skipped += line + "\n";
  return skipped;
}

// The camp as the next start reopens it: the missions' tip is read and the starter offer that comes
// back after it closed. Then the den event's dialog comes up, whose play button enters the event's
// level; there the season's intro is closed.
constexpr const char* kEnterFromTheCamp =
    "0.00 await UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton\n"
    "0.50 tap 0 UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton\n"
    "0.60 await UIPanelManager/UI Root/NGUI_Modal/ModalDialog_CRMOffer(Clone)/CloseButton\n"
    "1.10 tap 0 UIPanelManager/UI Root/NGUI_Modal/ModalDialog_CRMOffer(Clone)/CloseButton\n"
    "1.20 await UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_LiveEvent_DenEvent(Clone)/MainContainer/ButtonOkay\n"
    "1.70 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_LiveEvent_DenEvent(Clone)/MainContainer/ButtonOkay\n"
    "2.00 await InLevel_UI/EventProgressBar\n"
    "2.10 await UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonIntro(Clone)/CloseButton\n"
    "2.60 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonIntro(Clone)/CloseButton\n";

// The same camp, its den-event dialog closed and left by the camp's exit for the world map, where
// the season's intro is closed; the map's event button opens the den event's dialog again, and its
// play button enters the event's level.
constexpr const char* kEnterFromTheMap =
    "0.00 await UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton\n"
    "0.50 tap 0 UIPanelManager/UI Canvas/UGUI_UpgradedModal/TomeTipContainer_UGUI(Clone)/ContinueButton\n"
    "0.60 await UIPanelManager/UI Root/NGUI_Modal/ModalDialog_CRMOffer(Clone)/CloseButton\n"
    "1.10 tap 0 UIPanelManager/UI Root/NGUI_Modal/ModalDialog_CRMOffer(Clone)/CloseButton\n"
    "1.20 await UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_LiveEvent_DenEvent(Clone)/MainContainer/CloseButton\n"
    "1.70 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_LiveEvent_DenEvent(Clone)/MainContainer/CloseButton\n"
    "2.50 tap 0 InLevel_UI/ExitLevelContainer/HUD_Button_ExitLevel(Clone)/ExitButton\n"
    "2.60 await UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonIntro(Clone)/CloseButton\n"
    "3.10 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalSeasonIntro(Clone)/CloseButton\n"
    "3.20 await WorldMapHUD/HUD_EventButton(Clone)/EventButton\n"
    "3.70 tap 0 WorldMapHUD/HUD_EventButton(Clone)/EventButton\n"
    "3.80 await UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_LiveEvent_DenEvent(Clone)/MainContainer/ButtonOkay\n"
    "4.30 tap 0 UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_LiveEvent_DenEvent(Clone)/MainContainer/ButtonOkay\n"
    "4.40 await InLevel_UI/EventProgressBar\n";

// In the well's level, from `at` seconds on (after the entry's steps): the coin at (0,4), then the
// one at (0,3), dragged onto the well at (0,5).
std::string ThrowBothCoins(double at) {
  std::string steps;
  const std::pair<double, const char*> parts[] = {
      {2.0, "press 0 0 4"}, {2.1, "move 0 0 5"}, {2.2, "move 0 0 5"}, {2.4, "release 0"},
      {4.0, "press 0 0 3"}, {4.1, "move 0 0 4"}, {4.2, "move 0 0 5"}, {4.3, "move 0 0 5"}, {4.5, "release 0"}};
  for (const auto& [offset, step] : parts) steps += std::to_string(at + offset) + " " + step + "\n";
  return steps;
}

// Whether the run entered the well's level by the den event's dialog after the reopened camp (and,
// for `throughTheMap`, after the world map loaded), every scripted tap landing where it was aimed.
::testing::AssertionResult EnteredByTheDenEventsDialog(const std::string& log, bool throughTheMap) {
  std::size_t from = log.find("GameLoader: reopening the level Level_Home");
  if (from == std::string::npos) return ::testing::AssertionFailure() << "the camp was not reopened";
  if (throughTheMap && (from = log.find("Game: loading the world map", from)) == std::string::npos)
    return ::testing::AssertionFailure() << "the camp was not left for the map";
  const std::size_t loading = log.find(std::string("Game: loading the level ") + kLevel, from);
  const std::size_t entered = log.find("[DenEvent] Den event entered: evt_wishing_well_1", from);
  if (loading == std::string::npos || entered == std::string::npos || entered < loading)
    return ::testing::AssertionFailure() << "the den event's dialog did not enter the level";
  if (const std::string skipped = SkippedTaps(log); !skipped.empty())
    return ::testing::AssertionFailure() << "taps were skipped:\n" << skipped;
  return ::testing::AssertionSuccess();
}

class WishingWellHost : public ::testing::Test {
 protected:
  WishingWellHost() {
    std::filesystem::create_directories(m_data);
    m_services = std::make_unique<host_test::ShippedServices>(m_data);
  }
  ~WishingWellHost() override {
    m_services.reset();
    std::filesystem::remove_all(m_dir);
  }

  // One start of the program with the services, as its own process, in `level` or, without one, where
  // a start of the player's lands; its log.
  std::string Start(const std::string& name, const std::string& level, const std::filesystem::path& script,
                    int frames, const std::string& step) {
    const std::filesystem::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --frames " + std::to_string(frames) +
                                " --dt " + step + " --seed 5" + (level.empty() ? std::string() : " --level " + level) + " --script '" + script.string() +
                                "'" + m_services->GameArguments() + " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = testing_support::ReadFileText(logFile);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << name << " ended with " << status << ":\n" << RunEnd(log);
    return log;
  }

  // The harvest week in the camp: the camp's den script founds the player's den.
  ::testing::AssertionResult FoundADen() {
    if (!m_services->Started()) return ::testing::AssertionFailure() << m_services->Output();
    const std::string log = Start("camp", "Level_Home",
                                  std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dens_create.touch", 1100,
                                  "0.1");
    const std::string requests = testing_support::ReadFileText(m_data / "services" / "game-server-requests.log");
    if (requests.find("create_group") == std::string::npos)
      return ::testing::AssertionFailure() << "no den was founded:\n" << RunEnd(log);
    return ::testing::AssertionSuccess();
  }

  // The live-event service's clock moved past the harvest week; its clock after the move.
  std::int64_t MovePastTheHarvestWeek() {
    httplib::Client client(host_test::Argument(m_services->GameArguments(), "--event-server"));
    const httplib::Result moved =
        client.Post("/clock", Json{{"moveBy", kPastTheHarvestWeek}}.dump(), "application/json");
    if (!moved || moved->status != 200) {
      ADD_FAILURE() << "the clock did not move: " << (moved ? moved->body : std::string("no answer"));
      return 0;
    }
    return Json::parse(moved->body).at("responseTimestamp").get<std::int64_t>();
  }

  // One start of the program where the player left it, with the touch script; its log.
  std::string PlayTheWell(const std::string& name, const std::string& script, int frames) {
    const std::filesystem::path scriptFile = m_dir / (name + ".touch");
    std::ofstream(scriptFile) << script;
    return Start(name, "", scriptFile, frames, "0.05");
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-wishing-well");
  const std::filesystem::path m_data = m_dir / "data";
  std::unique_ptr<host_test::ShippedServices> m_services;
};

TEST_F(WishingWellHost, CoinsDraggedOntoTheWellMakeAWishWhoseBoonOutlivesARestart) {
  ASSERT_TRUE(FoundADen());
  const std::int64_t before = MovePastTheHarvestWeek();
  ASSERT_GT(before, 0);

  const std::string first = PlayTheWell("first", kEnterFromTheCamp + ThrowBothCoins(2.6), 500);
  EXPECT_NE(first.find("[EventManager] FinalizeEventResponse: result=Success"), std::string::npos) << first;
  EXPECT_NE(first.find(std::string("level=") + kLevel), std::string::npos) << first;
  ASSERT_TRUE(EnteredByTheDenEventsDialog(first, false)) << first;
  // The well waits for coins, takes one, then the second makes the wish.
  EXPECT_NE(first.find("[WishingWell] THROW"), std::string::npos) << first;
  const std::size_t one = first.find("[EventManager] Wish: 1 of 2 coins paid, goal none until 0");
  ASSERT_NE(one, std::string::npos) << first;
  const std::regex made(R"(\[EventManager\] Wish: 0 of 2 coins paid, goal g_flowers until (\d+))");
  std::smatch wish;
  ASSERT_TRUE(std::regex_search(first, wish, made)) << first;
  const long long end = std::stoll(wish[1].str());
  // The goal's hour from the moment of the wish, on the service's clock.
  EXPECT_GE(end, before + 3600);
  EXPECT_LE(end, before + 3600 + 60);  // the program's clock runs with its frames
  EXPECT_NE(first.find("[WishingWell] GOAL_ACTIVE (goal g_flowers)"), std::string::npos) << first;
  EXPECT_EQ(first.find("[Error]"), std::string::npos) << first;
  // Saved with the event's record: the goal and its end.
  const std::string saved = host_test::SavedFileText(m_data, m_dir, "_playerData");
  EXPECT_NE(saved.find("\"evt_wishing_well_1\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"g_flowers\""), std::string::npos) << saved;
  EXPECT_NE(saved.find(std::to_string(end)), std::string::npos) << saved;

  // The second start: the well's level, left last, is reopened and the boon still runs.
  const std::string second = PlayTheWell("second", "1.00 await InLevel_UI/EventProgressBar\n", 260);
  EXPECT_NE(second.find(std::string("GameLoader: reopening the level ") + kLevel), std::string::npos) << second;
  EXPECT_NE(second.find("[WishingWell] GOAL_ACTIVE (goal g_flowers)"), std::string::npos) << second;
  EXPECT_EQ(second.find("[WishingWell] THROW"), std::string::npos) << second;
  EXPECT_EQ(second.find("[Error]"), std::string::npos) << second;
}

// The den-event hints of the wish's goal: once the goal of the Dreamflower chain runs, the hint
// controller the well made marks the level's group of Dreamflowers after its pause.
TEST_F(WishingWellHost, TheWishsGoalMarksTheLevelsDreamflowersAfterThePause) {
  ASSERT_TRUE(FoundADen());
  ASSERT_GT(MovePastTheHarvestWeek(), 0);

  // Entered from the world map this time, by its event button.
  const std::string played = PlayTheWell("hints", kEnterFromTheMap + ThrowBothCoins(4.4), 700);
  ASSERT_TRUE(EnteredByTheDenEventsDialog(played, true)) << played;
  ASSERT_NE(played.find("[WishingWell] GOAL_ACTIVE (goal g_flowers)"), std::string::npos) << played;
  const std::size_t search = played.find("HINTS: Generating Hints for ");
  ASSERT_NE(search, std::string::npos) << played;
  // The level's Dreamflowers (its five, and any the flower patch made) are one group over four.
  const std::regex marked(R"(HINTS: Targets are Dreamflower_1\S* and we have (\d+) of them)");
  std::smatch group;
  ASSERT_TRUE(std::regex_search(played, group, marked)) << played;
  EXPECT_GE(std::stoi(group[1].str()), 5);
  EXPECT_EQ(played.find("[Error]"), std::string::npos) << played;
}

}  // namespace

// What the player sees, through the host's own start-up and the content's touch scripts: the host's
// "UI: ..." lines for the screens, the dialogs and the tips, and the run's summary of them. The
// world map's settings turn the sound off for the next start; a dialog open in a level owns the
// touches under it until the back button closes it; a level's start tip is read page by page.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"

namespace {

namespace fs = std::filesystem;

// The lines of the log with the fragment in them, in order.
std::vector<std::string> LinesWith(const testing_support::LogCapture& log, const std::string& fragment) {
  std::vector<std::string> lines;
  for (const auto& entry : log.Entries())
    if (entry.message.find(fragment) != std::string::npos) lines.push_back(entry.message);
  return lines;
}

class UILogHost : public ::testing::Test {
 protected:
  ~UILogHost() override { fs::remove_all(m_dir); }

  ashvale::host::HostOptions Options(const char* script, int frames) const {
    ashvale::host::HostOptions options;
    options.dt = 1.0 / 30.0;
    options.frames = frames;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
    return options;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-ui-log");
};

// Two starts on one data folder: the world map's settings, opened from the HUD, turn the sound off and
// close with Done; the next start (the program itself) opens them again with the sound off, so even
// the dialog's opening page flip is not heard.
TEST_F(UILogHost, TheSettingsTurnTheSoundOffForTheNextStartAndTheLogTellsTheDialogsRoad) {
  {
    testing_support::LogCapture log;
    ASSERT_EQ(host_test::RunHostTermsAccepted(Options("worldmap_sound_off.touch", 600)), 0);
    EXPECT_EQ(LinesWith(log, "UI: "), (std::vector<std::string>{"UI: screen LoadingScene", "UI: screen InWorldMap",
                                                                "UI: dialog shown ModalSettings-China (STACK)",
                                                                "UI: dialog closed ModalSettings-China"}));
    EXPECT_EQ(LinesWith(log, "Session: dialogs shown"),
              std::vector<std::string>{"Session: dialogs shown: 1 (ModalSettings-China x1)"});
    EXPECT_EQ(LinesWith(log, "Session: tips completed"), std::vector<std::string>{"Session: tips completed: none"});
    const std::vector<std::string> sounds = LinesWith(log, "Session: sounds: ");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].find("Session: sounds: 0 played"), std::string::npos) << "the sound was on at first";
    EXPECT_FALSE(log.Contains("Host: touch script: no UI object")) << "every scripted tap found its button";
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  }
  const fs::path second = m_dir / "second.log";
  host_test::StoreTermsAccepted(m_dir / "data");
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 600 --dt 0.0333333 --script '" +
                              (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_settings.touch").string() +
                              "' --data-dir '" + (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' > '" + second.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = testing_support::ReadFileText(second);
  const std::size_t shown = text.find("UI: dialog shown ModalSettings-China (STACK)");
  ASSERT_NE(shown, std::string::npos) << text;
  EXPECT_NE(text.find("UI: dialog closed ModalSettings-China", shown), std::string::npos) << text;
  EXPECT_NE(text.find("Session: sounds: 0 played;"), std::string::npos) << text;
  EXPECT_EQ(text.find("[Error]"), std::string::npos) << text;
}

// The meadow's start tip comes up on entry and the content's level script confirms its three pages.
TEST_F(UILogHost, TheLevelScriptReadsTheStartTipThroughAndTheLogShowsItsPages) {
  testing_support::LogCapture log;
  ashvale::host::HostOptions options = Options("grasslands_start_tip.touch", 400);
  options.level = "Level_Grasslands_2";
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_EQ(LinesWith(log, "UI: "),
            (std::vector<std::string>{"UI: screen LoadingScene", "UI: screen InNormalLevel",
                                      "UI: tip shown Tip_Merge (3 pages)", "UI: dialog shown TomeTipContainer (STACK)",
                                      "UI: tip Tip_Merge page 2 of 3", "UI: tip Tip_Merge page 3 of 3",
                                      "UI: tip completed Tip_Merge (3 pages)", "UI: dialog closed TomeTipContainer"}));
  EXPECT_EQ(LinesWith(log, "Session: tips completed"),
            std::vector<std::string>{"Session: tips completed: 1 (Tip_Merge)"});
  EXPECT_EQ(LinesWith(log, "Session: dialogs shown"),
            std::vector<std::string>{"Session: dialogs shown: 1 (TomeTipContainer x1)"});
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

// The challenge level with two flowers at 4,0 and 5,0 and a third at 6,1: the drag from 6,1 to 6,0
// runs on cells that the exit options' buttons do not cover. The exit options are not closed by an
// outside tap: the darkened board under them takes no touch until the back button closes them.
TEST_F(UILogHost, ADialogOpenInALevelOwnsTheDragUnderItUntilTheBackButtonClosesIt) {
  const fs::path content = host_test::CopyContent(m_dir);
  const fs::path map = content / "Levels" / "Level_Challenge_1.xml";
  constexpr int kFlower = 17;     // Dreamflower_1
  constexpr int kBottomRow = 42;  // the first cell of y 0 on the 7 by 7 map, rows from the top
  constexpr int kRowAbove = 35;   // the first cell of y 1
  for (const int cell : {kBottomRow + 4, kBottomRow + 5, kRowAbove + 6})
    ASSERT_TRUE(host_test::PutOnEntityCell(map, kFlower, cell));
  ASSERT_TRUE(host_test::PackContent(m_dir, content));
  const auto dragAt = [](double at) {
    std::string steps;
    const std::pair<double, const char*> parts[] = {
        {0.0, "press 0 6 1"}, {0.1, "move 0 6 1"}, {0.2, "move 0 6 0"}, {0.3, "move 0 6 0"}, {0.5, "release 0"}};
    for (const auto& [offset, step] : parts) steps += std::to_string(at + offset) + " " + step + "\n";
    return steps;
  };
  const fs::path script = m_dir / "drag_under_dialog.touch";
  host_test::WriteText(script,
                       "0.50 await UIPanelManager/UI Root/NGUI_Modal/ModalChallengeIntro(Clone)/StartButton\n"
                       "1.00 tap 0 UIPanelManager/UI Root/NGUI_Modal/ModalChallengeIntro(Clone)/StartButton\n"
                       "1.50 await UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton\n"
                       "2.00 tap 0 UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton\n"
                       "5.50 tap 0 InLevel_UI/ExitLevelContainer/HUD_Button_ExitLevel(Clone)/ExitButton\n" +
                           dragAt(6.5) + "8.00 back\n" + dragAt(9.0));
  testing_support::LogCapture log;
  ashvale::host::HostOptions options = Options("", 900);
  options.contentDir = content;
  options.packagedDir = m_dir / "packaged";
  options.touchScript = script;
  options.level = "Level_Challenge_1";
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  // The stage's tip is read on the way in; the road is the level's own dialogs and the merge.
  EXPECT_TRUE(log.Contains("UI: tip completed Tip_Challenge_Stage1"));
  std::vector<std::string> road;
  for (const auto& entry : log.Entries())
    if ((entry.message.rfind("UI: dialog ", 0) == 0 && entry.message.find("TomeTipContainer") == std::string::npos) ||
        entry.message.find(" merged") != std::string::npos)
      road.push_back(entry.message);
  EXPECT_EQ(road, (std::vector<std::string>{
                      "UI: dialog shown ModalChallengeIntro (STACK)", "UI: dialog closed ModalChallengeIntro",
                      "UI: dialog shown ModalChallengeCountdown (STACK)", "UI: dialog closed ModalChallengeCountdown",
                      "UI: dialog shown ModalChallengeExit (STACK)", "UI: dialog closed ModalChallengeExit",
                      "Level Level_Challenge_1: Dreamflower_1 merged"}));
  // Only the last drag picked the flower up.
  const std::vector<std::string> sounds = LinesWith(log, "Session: sounds: ");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_NE(sounds[0].find("select_object_1 x1"), std::string::npos) << sounds[0];
  EXPECT_FALSE(log.Contains("Host: touch script: no UI object")) << "every scripted tap found its button";
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

// The first level's tip on its fog, ready to be opened, is read first. Then the level's options close
// on an outside tap. The press on the flower at 5,4 that closes them lands on the darkened screen: it
// is the UI's until the finger lifts, so the drag to 5,6, next to two flowers, moves nothing (nor does
// anything move once the options are gone). The back button opens the options again and closes them;
// then the same drag merges the three. A tap on a path that names nothing marks the second drag in
// the log.
TEST_F(UILogHost, ThePressThatClosesADialogByAnOutsideTapMovesNothingUnderIt) {
  testing_support::LogCapture log;
  const fs::path script = m_dir / "close_by_outside_tap.touch";
  fs::create_directories(m_dir);
  host_test::WriteText(script,
                       "0.20 tap 0 UIPanelManager/UI Root/NGUI_Modal/TomeTipContainer(Clone)/ContinueButton\n"
                       "0.50 tap 0 InLevel_UI/ExitLevelContainer/HUD_Button_ExitLevel(Clone)/ExitButton\n"
                       "1.50 press 0 5 4\n1.60 move 0 5 4\n1.70 move 0 5 6\n1.80 move 0 5 6\n2.00 release 0\n"
                       "2.50 back\n3.00 back\n3.90 tap 0 SecondDrag\n"
                       "4.00 press 0 5 4\n4.10 move 0 5 4\n4.20 move 0 5 6\n4.30 move 0 5 6\n4.50 release 0\n");
  ashvale::host::HostOptions options = Options("", 300);
  options.dt = 0.05;
  options.touchScript = script;
  options.level = "Level_Start_1";
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::vector<std::string> road;
  for (const auto& entry : log.Entries())
    if (entry.message.rfind("UI: dialog ", 0) == 0 || entry.message.find(" merged") != std::string::npos ||
        entry.message.find("SecondDrag") != std::string::npos)
      road.push_back(entry.message);
  EXPECT_EQ(road, (std::vector<std::string>{
                      "UI: dialog shown TomeTipContainer (STACK)", "UI: dialog closed TomeTipContainer",
                      "UI: dialog shown ModalDialog_LevelOptions (STACK)", "UI: dialog closed ModalDialog_LevelOptions",
                      "UI: dialog shown ModalDialog_LevelOptions (STACK)", "UI: dialog closed ModalDialog_LevelOptions",
                      "Host: touch script: no UI object SecondDrag", "Level Level_Start_1: Dreamflower_1 merged"}));
  EXPECT_EQ(log.Count("Session: 1 merges"), 1);
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

}  // namespace

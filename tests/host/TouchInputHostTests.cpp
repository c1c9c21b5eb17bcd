// A touch script's touches as a finger makes them, in a played camp with the services scripts/run
// starts: a press on the board under a dialog goes to the dialog, not the board, and the log says
// so with the step's line; a press off the screen, where no finger can touch, and one at a screen
// point under the dialog, which is for what lies beneath, are refused with their lines; an await
// whose object never comes says what it waits for after 30 s of play, and --script-timeout ends the
// run with its own exit code, saved. A UI dump asked for at a frame is written.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DefaultRun.h"
#include "host/Host.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEventClose = "UIPanelManager/UI Canvas/UGUI_Modal/ModalEventEntry_Beacon(Clone)/CloseButton";

TEST(TouchInputHost, APressUnderADialogGoesToItOneOffTheScreenIsRefusedAndALongAwaitEndsTheRun) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-touch-input");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const fs::path script = dir / "touches.touch";
  {
    std::ofstream out(script);
    out << "0.00 await " << kEventClose << "\n"
        << "0.20 press 0 9 5\n"  // the camp's castle, under the event's dialog
        << "0.30 move 0 9 6\n"
        << "0.40 release 0\n"
        << "0.42 press 2 screen 540 960\n"  // the screen's centre, on the event's dialog
        << "0.44 release 2\n"
        << "0.50 tap 0 " << kEventClose << "\n"
        << "1.50 press 1 0 8\n"  // a board cell left of the screen
        << "1.60 release 1\n"
        << "2.00 await UIPanelManager/UI Root/NGUI_Modal/NoSuchDialog(Clone)/OkButton\n";
  }
  host_test::DefaultRunServices services(data);
  ASSERT_EQ(services.Problem(), "");
  host_test::StoreTermsAccepted(data);
  const fs::path log = dir / "run.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames 900 --dt 0.1 --level Level_Home --script '" + script.string() +
                              "' --script-timeout 40 --ui-dump 300:'" + (dir / "dump.txt").string() + "'" +
                              services.Arguments() + " --data-dir '" + data.string() +
                              "' > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  services.Stop();
  const std::string text = testing_support::ReadFileText(log);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), ashvale::host::kScriptTimeoutExitCode) << text.substr(text.size() - 3000);

  EXPECT_NE(text.find("Touch script: line 2 (0.20 press 0 9 5): the press at 9,5 is under "
                      "UIPanelManager/UI Canvas/UGUI_Modal/ModalEventEntry_Beacon(Clone)"),
            std::string::npos)
      << "the press under the dialog is logged with its line";
  EXPECT_NE(text.find(": the interface there takes the press, not the board"), std::string::npos);
  EXPECT_EQ(text.find("Tip_ImmovableObjects"), std::string::npos) << "the castle was never touched";
  const std::size_t offScreen =
      text.find("Touch script: line 8 (1.50 press 1 0 8): the press at 0,8 is off the screen at ");
  ASSERT_NE(offScreen, std::string::npos);
  EXPECT_NE(text.find(", where no finger can touch; refused, with the finger's moves and release", offScreen),
            std::string::npos);
  // A press at a screen point is for what lies beneath the interface: under the dialog it is refused.
  EXPECT_NE(text.find("Touch script: line 5 (0.42 press 2 screen 540 960): the press at screen 540,960 is under "
                      "UIPanelManager/UI Canvas/UGUI_Modal/ModalEventEntry_Beacon(Clone)"),
            std::string::npos);
  EXPECT_NE(text.find("; refused, with the finger's moves and release"), std::string::npos);
  EXPECT_NE(text.find("Host: touch script still waits at line 10 (2.00 await UIPanelManager/UI "
                      "Root/NGUI_Modal/NoSuchDialog(Clone)/OkButton) after 30."),
            std::string::npos);
  EXPECT_NE(text.find("NoSuchDialog(Clone)/OkButton is not there; on top at the screen's centre: "),
            std::string::npos);
  EXPECT_NE(text.find("Host: touch script timed out at line 10"), std::string::npos);
  // The dump asked for, where a script finds the paths it taps: the camp's HUD.
  EXPECT_NE(text.find("Host: UI dump of frame 300 written to "), std::string::npos);
  EXPECT_NE(testing_support::ReadFileText(dir / "dump.txt").find("InLevel_UI"), std::string::npos);
  // The run that ends on the time-out is saved as any run's end is.
  EXPECT_NE(text.find("Host: stopped after "), std::string::npos);
  EXPECT_TRUE(fs::exists(data / "files" / "av_db.db"));
  fs::remove_all(dir);
}

// With --terms ask the terms dialog of a new install's first start is the script's: it declines
// them, as a player may, and the game quits at once without the acceptance saved.
TEST(TouchInputHost, AScriptAskedForTheTermsDeclinesThemAndTheGameQuits) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-terms-ask");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const fs::path script = dir / "decline.touch";
  {
    std::ofstream out(script);
    out << "0.00 await TermsCanvas/ModalChineseTOS(Clone)/Panel/ExitButton\n"
        << "0.50 tap 0 TermsCanvas/ModalChineseTOS(Clone)/Panel/ExitButton\n"
        << "1.00 await TermsCanvas/ModalChineseTOS(Clone)/ConfirmExitPopup/ExitButton\n"
        << "1.50 tap 0 TermsCanvas/ModalChineseTOS(Clone)/ConfirmExitPopup/ExitButton\n";
  }
  host_test::DefaultRunServices services(data);
  ASSERT_EQ(services.Problem(), "");
  const fs::path log = dir / "run.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames 900 --dt 0.1 --terms ask --script '" + script.string() + "'" +
                              services.Arguments() + " --data-dir '" + data.string() + "' > '" + log.string() +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  services.Stop();
  const std::string text = testing_support::ReadFileText(log);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
  EXPECT_EQ(text.find("tapped OK on the terms dialog"), std::string::npos) << "the host left the dialog alone";
  EXPECT_NE(text.find("Host: touch script played to its end"), std::string::npos);
  EXPECT_NE(text.find("ChinaTOS: the player declined the terms; quitting"), std::string::npos);
  // The game quit long before the run's 900 frames, and nothing of the game started.
  const std::size_t stopped = text.find("Host: stopped after ");
  ASSERT_NE(stopped, std::string::npos);
  EXPECT_LT(std::stoi(text.substr(stopped + 20)), 300);
  EXPECT_EQ(text.find("Game: state"), std::string::npos);
  EXPECT_EQ(testing_support::ReadFileText(data / "preferences.json").find("AVCN_AcceptedTOS"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace

/*
 * Runs the Android login service and the quit helper against a scripted partner SDK that answers
 * on a thread of its own. A test scripts the answers, starts the SDK, calls the game code and
 * waits with WaitIdle until the answers have been given. Login results then still sit in the main
 * thread's queue, so the engine has to be advanced before the callbacks fill the fixture's
 * counters. The exit flow is judged by the SDK's call log and its exit handler instead, without a
 * frame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "core/RunInMainThread.h"
#include "platform/android/ScriptedPartnerSdk.h"
#include "platform/engine/Engine.h"
#include "services/partner/GameTerminationHelper.h"
#include "services/YuvaloYuvanetAuthAndroidService.h"

namespace ashvale {
namespace {

using namespace std::chrono_literals;
using platform::PartnerScript;
using platform::ScriptedPartnerSdk;

class PartnerLoginTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together make the path unique, so test processes running at the
    // same time do not delete each other's files.
    m_dir = std::filesystem::temp_directory_path() /
            ("ashvale_partner_login_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    // The dispatcher exists and has seen one frame before an SDK thread can hand it work.
    engine.CreateGameObject("dispatcher")->AddComponent<RunInMainThread>();
    engine.Advance(0.02);
    YuvaloYuvanetAuthAndroidService::onExternalLogout = [this] { ++logouts; };
  }
  void TearDown() override {
    // The handler is static and captures this fixture, so it is emptied before the fixture goes; a
    // later logout would otherwise count into a dead object.
    YuvaloYuvanetAuthAndroidService::onExternalLogout = nullptr;
    sdk.reset();
    std::filesystem::remove_all(m_dir);
  }
  void StartSdk(PartnerScript script) {
    // Resetting first ends the old SDK before the new one is built. Assignment alone would build
    // the new one while the old one still used the same directory.
    sdk.reset();
    // Overwrites whatever delay the script had. The short wait leaves Login time to return before
    // its answer comes.
    script.loginDelay = 5ms;
    sdk = std::make_unique<ScriptedPartnerSdk>(std::move(script), m_dir);
  }
  // Each success becomes one string, so a single comparison checks count, status and player:
  // status 0 for p-600 is kept as "0 p-600". The thread check fails the test if the service calls
  // straight from the SDK's thread.
  IYuvanetAuthService::SuccessCallback Success() {
    return [this](AccountStatus status, const std::string& playerId) {
      successes.push_back(std::to_string(static_cast<int>(status)) + " " + playerId);
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
    };
  }
  IYuvanetAuthService::FailureCallback Failure() {
    return [this](AccountStatus, const std::string&) { ++failures; };
  }

  std::filesystem::path m_dir;
  platform::Engine engine;
  std::unique_ptr<ScriptedPartnerSdk> sdk;
  std::vector<std::string> successes;
  int failures = 0;
  int logouts = 0;
  // Taken while the fixture is constructed, which happens on the thread that later runs the test
  // body and calls Advance.
  const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(PartnerLoginTest, ALoginAnsweredLoggedInCallsItsSuccessOnceOnTheNextUpdate) {
  PartnerScript script;
  script.loginAnswers = {"LOGGED_IN"};
  script.loginPlayerId = "p-600";
  StartSdk(script);
  YuvaloYuvanetAuthAndroidService service({"ashvalecna", "u-1", "android", "1.0"}, "");
  service.Login("ignored", "login-token", Success(), Failure());
  ASSERT_TRUE(sdk->WaitIdle());
  // Reported on the SDK's thread; game code hears of it on the main thread's next update.
  EXPECT_TRUE(successes.empty());
  engine.Advance(0.02);
  EXPECT_EQ(successes, std::vector<std::string>{"0 p-600"});
  EXPECT_EQ(service.PlayerId(), "p-600");

  // A second LOGGED_IN finds nothing pending.
  Yuvalo::YuvaKit::Api::Login::DoLogin();
  ASSERT_TRUE(sdk->WaitIdle());
  // A wrongly repeated success might arrive a frame late, so three frames pass before the count is
  // read.
  for (int i = 0; i < 3; ++i) engine.Advance(0.02);
  EXPECT_EQ(successes.size(), 1u);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(logouts, 0);
}

// The account left after the login attempt decides some outcomes, so the state alone is not
// enough: LOGIN_FAILED with p-1 gives 0 logouts, without an account it gives 1. The failure
// callback is expected to stay silent in all the cases, failed logins included.
TEST_F(PartnerLoginTest, EachLoginStateReachesItsHandlerOnly) {
  struct Case {
    std::string state;
    std::optional<std::string> accountBefore;
    int successes;
    int logouts;
  };
  const std::vector<Case> cases = {
      {"LOGGED_IN", std::nullopt, 1, 0},
      {"LOGGED_IN_AS_GUEST", std::nullopt, 0, 0},
      {"LOGGED_OUT", "p-1", 0, 1},
      {"LOGOUT_RESTART", "p-1", 0, 1},
      // A failed or cancelled login with the account still there leaves the success pending.
      {"LOGIN_CANCELED", "p-1", 0, 0},
      {"LOGIN_FAILED", "p-1", 0, 0},
      // Without an account left the game is told of a logout.
      {"LOGIN_CANCELED", std::nullopt, 0, 1},
      {"LOGIN_FAILED", std::nullopt, 0, 1},
      {"LOGOUT_FAILED", "p-1", 0, 0},
      {"LOGOUT_CANCELED", "p-1", 0, 0},
      // An unknown name reads as LOGGED_OUT.
      {"SIGNED_IN", "p-1", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state + (c.accountBefore ? " with an account" : " without an account"));
    // One fixture serves the whole loop. Without the reset, the success of the LOGGED_IN case
    // would still be counted in the guest case, which expects 0.
    successes.clear();
    failures = 0;
    logouts = 0;
    PartnerScript script;
    script.playerId = c.accountBefore;
    script.loginAnswers = {c.state};
    StartSdk(script);
    YuvaloYuvanetAuthAndroidService service({"ashvalecna", "u-1", "android", "1.0"}, "");
    service.Login("", "login-token", Success(), Failure());
    ASSERT_TRUE(sdk->WaitIdle());
    for (int i = 0; i < 3; ++i) engine.Advance(0.02);
    EXPECT_EQ(static_cast<int>(successes.size()), c.successes);
    EXPECT_EQ(logouts, c.logouts);
    EXPECT_EQ(failures, 0);
  }
}

TEST_F(PartnerLoginTest, ListenerCallsAfterTheServiceIsGoneDoNothing) {
  PartnerScript script;
  script.loginAnswers = {"LOGGED_IN"};
  StartSdk(script);
  {
    // The inner block destroys the service while the login answer is still outstanding. The
    // callbacks it was given capture the fixture, which lives on, so a stray call would show up in
    // successes.
    YuvaloYuvanetAuthAndroidService service({"ashvalecna", "u-1", "android", "1.0"}, "");
    service.Login("", "login-token", Success(), Failure());
  }
  ASSERT_TRUE(sdk->WaitIdle());
  for (int i = 0; i < 3; ++i) engine.Advance(0.02);
  EXPECT_TRUE(successes.empty());
}

TEST_F(PartnerLoginTest, TheExitFlowEndsTheAppOnlyWhenTheSdkSaysSo) {
  const std::string app = "com.yuvalo.yuvakit.api.App";
  const std::string callback = "callback com.yuvalo.yuvakit.api.app.ExitCallback.onExitResult";
  struct Case {
    std::vector<std::string> answers;
    std::vector<std::string> calls;
    int exits;
  };
  // The answers are used in order, one for each question put to the SDK. NEED_TO_SHOW_DIALOG
  // followed by EXITING therefore logs exit, its callback, the default dialog, its callback and
  // exitApp: five lines and one exit.
  const std::vector<Case> cases = {
      {{"EXITING"}, {app + ".exit(com.yuvalo.yuvakit.api.app.ExitCallback)", callback + "(EXITING)", app + ".exitApp()"}, 1},
      {{"CANCELLED"}, {app + ".exit(com.yuvalo.yuvakit.api.app.ExitCallback)", callback + "(CANCELLED)"}, 0},
      {{"NEED_TO_SHOW_DIALOG", "CANCELLED"},
       {app + ".exit(com.yuvalo.yuvakit.api.app.ExitCallback)", callback + "(NEED_TO_SHOW_DIALOG)",
        app + ".showDefaultExitDialog(com.yuvalo.yuvakit.api.app.ExitCallback)", callback + "(CANCELLED)"},
       0},
      {{"NEED_TO_SHOW_DIALOG", "EXITING"},
       {app + ".exit(com.yuvalo.yuvakit.api.app.ExitCallback)", callback + "(NEED_TO_SHOW_DIALOG)",
        app + ".showDefaultExitDialog(com.yuvalo.yuvakit.api.app.ExitCallback)", callback + "(EXITING)",
        app + ".exitApp()"},
       1},
      // A name the game does not know ends the app.
      {{"EXIT_NOW"}, {app + ".exit(com.yuvalo.yuvakit.api.app.ExitCallback)", callback + "(EXIT_NOW)", app + ".exitApp()"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front());
    PartnerScript script;
    script.exit = c.answers;
    StartSdk(script);
    // Atomic because the exit handler may run on the SDK's thread while the test reads the count
    // on its own.
    std::atomic<int> exits{0};
    sdk->SetExitAppHandler([&exits] { ++exits; });
    GameTerminationHelper::QuitApp();
    // The dialog's answer comes later than the first: wait until the whole flow has run.
    ASSERT_TRUE(sdk->WaitIdle());
    ASSERT_TRUE(sdk->WaitIdle());
    EXPECT_EQ(sdk->CallLog(), c.calls);
    EXPECT_EQ(exits.load(), c.exits);
  }
}

}  // namespace
}  // namespace ashvale

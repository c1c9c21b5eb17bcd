// Moderation through the host's own start-up, in a camp of dragon power above 7 with the social
// module on through the friend service's test seam. A player reports a friend from the friends tab
// through the block-or-report and report dialogs, and the report reaches the report service. A
// player the report service has banned taps the friend hub's button and sees the ban notice with
// its countdown instead of the hub; opening it tells the service the ban was seen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "AccountModule.h"
#include "GameServerModule.h"
#include "ProfanityFilterModule.h"
#include "ReportModule.h"
#include "TermsAccepted.h"

#include "app/QVServices.h"
#include "backend/QVNakamaFriendService.h"
#include "features/friends/Component_NGUI_FriendHub.h"
#include "features/friends/Component_NGUI_FriendScrollItem.h"
#include "features/friends/Component_NGUI_FriendsTab.h"
#include "features/social/Component_NGUI_ModalReport.h"
#include "features/friends/ProfanityFilter.h"
#include "features/social/Component_NGUI_ModalReportReceived.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "board/BoardRegistries.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using ashvale::Component_NGUI_FriendHubButton;
using ashvale::Game;
using ashvale::GameStateID;
using Json = nlohmann::json;

// Runs the named test in a process of its own when this one has already started the game's
// services, since the tests need a start-up from nothing. True means the child did the work and
// the caller must return at once. In the child the services are not ready yet, so the same call
// gives false there and the test's body runs instead of starting another child.
bool RanAlone(const std::filesystem::path& dir, const std::string& filter) {
  if (!ashvale::QVServices::isReady()) return false;
  // The shell opens the log in this folder before the child starts, so the folder has to exist by
  // then.
  std::filesystem::create_directories(dir);
  // The link is resolved here, in the test's process; inside the shell the same path would name
  // the shell.
  const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=" + filter + " > '" + (dir / "alone.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(dir / "alone.log");
  // True even after a failed child: the expectation above has recorded the failure, with the
  // child's output as its message.
  return true;
}

// The loopback game server is given the key the host reads from the same content, so the two
// agree. A missing file or entry throws rather than giving an empty key.
std::string ServerKeyOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// InLevel alone is not enough: the current level must also be the camp and have reached Playing.
// Until a game and a level exist the answer is false, so this can be asked from the first frame
// on.
bool InPlayingCamp() {
  Game* game = Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return Game::GameState() == GameStateID::InLevel && level && level->ID() == "Level_Home" &&
         level->State() == ashvale::LevelStateID::Playing;
}

// Joins the names from the root down to the object with slashes, the form the host's UI path
// lookup takes.
std::string PathOf(platform::Transform& object) {
  std::string path = object.gameObject().Name();
  for (platform::Transform* up = object.parent(); up; up = up->parent()) path = up->gameObject().Name() + "/" + path;
  return path;
}

// Each preference is an object whose text is under "v". An absent key gives an empty string; the
// check comes first because reading a missing key of a const JSON object is undefined.
std::string Preference(const std::filesystem::path& data, const char* key) {
  const Json preferences = Json::parse(testing_support::ReadFileText(data / "preferences.json"));
  return preferences.contains(key) ? preferences[key]["v"].get<std::string>() : std::string();
}

// The player's tap at a UI object's centre.
bool Tap(platform::Engine& engine, platform::Transform& object) {
  // Without a screen point nothing is pressed and the result is false, which the callers assert
  // on.
  const std::optional<platform::Vector2> point = ashvale::host::ScreenPointOfUIPath(engine, PathOf(object));
  if (!point) return false;
  // Press and release are given in one call. The frame hooks below return early while a touch or a
  // pending step is left, so a tap has played out before the next step is judged.
  engine.input().PressAt(0, *point);
  engine.input().Release(0);
  return true;
}

// Empty when no dialog is current and also while the current one is not showing, so a step that
// compares names waits for a dialog that is really up.
std::string ShownDialog() {
  const auto& definition = ashvale::PopupManager::CurrentDefinition();
  const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
  return definition && dialog && dialog->IsShowing() ? definition->PrefabName : std::string();
}

// The shared secret the game checks the account service's answers with.
std::string AccountSecretOfTheContent() {
  // Parsing is told not to throw: a broken file gives a discarded value, which is no object, and
  // so ends as an empty secret.
  const nlohmann::json rest = nlohmann::json::parse(
      testing_support::ReadFileText(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "rest.json"), nullptr, false);
  const nlohmann::json::json_pointer secret("/qvAccount/sharedSecret");
  return rest.is_object() && rest.contains(secret) && rest.at(secret).is_string() ? rest.at(secret).get<std::string>()
                                                                                   : std::string();
}

// Gives each test three loopback services, a data folder of its own and host options pointing at
// both. The services run in the test's process, so a test can set their state before the host
// starts and read their records after it has ended.
class ModerationHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system pick a free port, so the addresses in the options can be filled in
    // only after the services have started.
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    ASSERT_TRUE(accounts.Start("127.0.0.1", 0));
    ASSERT_TRUE(reports.Start("127.0.0.1", 0));
    options.dt = 0.1;
    options.dataDir = dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    // An upper bound on the walk: 900 frames of 0.1 s are 90 s of game time, in which the steps
    // must reach their end.
    options.frames = 900;
    options.gameServer = "http://127.0.0.1:" + std::to_string(server.Port());
    options.accountServer = accounts.BaseUrl();
    options.reportServer = reports.BaseUrl();
  }
  void TearDown() override {
    // The seam is a static setting that outlives the fixture; emptying it keeps the choice from
    // reaching a later test in this process.
    ashvale::QVNakamaFriendService::SetSocialModuleForTests(std::nullopt);
    std::filesystem::remove_all(dir);
  }
  // A camp played before with four more dragons (the friend hub's own seed run), on this game server.
  void SeedACampAboveDragonPowerSeven() {
    // The seed run is a child process, so this process's services stay unstarted for the test's
    // own host run. The variables hand it the data folder and the address of the game server,
    // which SetUp has started; the host run later goes on from the same folder.
    std::filesystem::create_directories(dir);
    const std::string seed = "ASHVALE_FRIEND_HUB_DATA='" + (dir / "data").string() + "' ASHVALE_FRIEND_HUB_SERVER='" +
                             options.gameServer + "' '" + std::filesystem::read_symlink("/proc/self/exe").string() +
                             "' --gtest_also_run_disabled_tests --gtest_filter=FriendHubHostSeed.DISABLED_ACampWithMoreDragons > '" +
                             (dir / "seed.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(seed.c_str()), 0) << testing_support::ReadFileText(dir / "seed.log");
  }

  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-moderation");
  loopback::GameServerModule server{loopback::GameServerModule::Options{ServerKeyOfTheContent(), {}, 7200}};
  // The report service serves the player the account service signed in.
  loopback::AccountModule accounts{{{}, AccountSecretOfTheContent()}};
  // Takes its verifier from the account service, so that one must be declared before it: members
  // are built in order and destroyed in reverse.
  loopback::ReportModule reports{loopback::ReportModule::Options{accounts.Verifier()}};
  ashvale::host::HostOptions options;
};

TEST_F(ModerationHost, ABannedPlayerTappingTheHubButtonSeesTheBanNoticeWithItsCountdown) {
  // Must come before the seeding, which the child does for itself.
  if (RanAlone(dir, "ModerationHost.ABannedPlayer*")) return;
  SeedACampAboveDragonPowerSeven();
  // The seed run left the player's id in the preferences; the ban has to be filed under that same
  // id.
  const std::string userId = Preference(options.dataDir, "userService_UserId");
  ASSERT_FALSE(userId.empty());
  // Banned for 1 day, 2 hours and 3 minutes (and a minute to spare for the start-up).
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  loopback::ReportModule::State ban;
  ban.state = "BANNED";
  ban.incidentTag = "ban-7";
  ban.reasonId = "inappropriate_name";
  // 86400 + 7200 + 180 + 59 = 93839 s. The notice shows whole minutes, so "1d 2h 3m" holds while
  // at least 93780 s are left, which gives the run 59 s of real time to reach it.
  ban.expireTimestamp = now + 86400 + 2 * 3600 + 3 * 60 + 59;
  // Set before the host runs, because the start-up's state fetch is what tells the game of the
  // ban.
  reports.SetUserState(userId, ban);

  testing_support::LogCapture log;
  ashvale::QVNakamaFriendService::SetSocialModuleForTests(true);
  enum class Step { Boot, Tapped, Done } step = Step::Boot;
  int playingFrames = 0, banFrames = 0;
  int power = -1;
  std::string banDump, countdown;
  // Called before each frame; a plain return means "look again next frame". A failed ASSERT in
  // here leaves only the hook, not the test, so the check of the step after the run is what shows
  // a walk that got stuck.
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    // Game time moves by a fixed step however fast the frames run, while the services answer in
    // real time; the pause gives their answers time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (engine->input().touchCount() > 0 || engine->input().PendingSteps() > 0) return;
    if (!ashvale::QVServices::isReady()) return;
    switch (step) {
      case Step::Boot: {
        // The count goes up only in frames where the camp is playing, so 30 frames are 3 s of game
        // time in it. It stays past 30 afterwards, and the user model is then asked for frame by
        // frame.
        if (!InPlayingCamp() || ++playingFrames < 30 || !ashvale::QVServices::GetFriendService().GetMyUserModel())
          return;
        // The state fetch of the start-up has been answered.
        if (reports.Record().Count("/user/get-state") < 1) return;
        // Read while the camp's board is the current one, for the check after the run.
        power = ashvale::GameBoardContext::CurrentRegistries().TotalDragonPower;
        Component_NGUI_FriendHubButton* button =
            engine->FindObjectOfType<Component_NGUI_FriendHubButton>(platform::IncludeInactive::Yes);
        // An absent or hidden button ends the walk at once; the checks for the notice after the
        // run then fail.
        if (!button || !button->FriendHubButton->activeInHierarchy()) {
          step = Step::Done;
          return;
        }
        ASSERT_TRUE(Tap(*engine, button->FriendHubButton->transform()));
        step = Step::Tapped;
        return;
      }
      case Step::Tapped: {
        // Ten frames with the notice up go by before its text is read.
        if (ShownDialog() != "Modal_BanReceived" || ++banFrames < 10) return;
        banDump = platform::UIDump::Text(*engine);
        auto* notice = engine->FindObjectOfType<ashvale::Component_NGUI_ModalBanReceived>();
        if (notice && notice->countDownLabel.Get()) countdown = notice->countDownLabel->text();
        step = Step::Done;
        return;
      }
      case Step::Done:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_GT(power, 7) << "the seeded camp's dragon power";
  ASSERT_EQ(step, Step::Done);
  EXPECT_TRUE(log.Contains("UI: dialog shown Modal_BanReceived (STACK)"));
  // Together with the line above: the notice came in place of the hub, not on top of it.
  EXPECT_FALSE(log.Contains("UI: dialog shown " + std::string(ashvale::Component_NGUI_FriendHub::kPrefabName)));
  EXPECT_THAT(banDump, testing::HasSubstr("CountDownLabel"));
  EXPECT_EQ(countdown, "1d 2h 3m");
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
  // Opening the notice told the service, for the ban's tag.
  EXPECT_GE(reports.Record().Count("/user/informed"), 1);
  const std::optional<loopback::ReportModule::State> after = reports.UserState(userId);
  ASSERT_TRUE(after.has_value());
  EXPECT_TRUE(after->informed);
}

TEST_F(ModerationHost, APlayerReportsAFriendFromTheFriendsTabAndTheReportReachesTheReportService) {
  if (RanAlone(dir, "ModerationHost.APlayerReportsAFriend*")) return;
  SeedACampAboveDragonPowerSeven();
  // The player's camp name and a friend of theirs, as the game server keeps them.
  std::string playerId;
  // Only the seed run has called this server so far, so a user id in its record is the player's.
  for (const auto& entry : server.Record().Entries())
    if (!entry.userId.empty()) playerId = entry.userId;
  ASSERT_FALSE(playerId.empty());
  server.SetUserProfile(playerId, "Moss Camp", R"({"tag":"MOSS7"})");
  const std::string friendId = server.AddDeviceAccount("a-friends-device");
  // The row is found by the camp name, and the report must name the friend by nimbrel_id,
  // "nim-fern", not by the game server's account id.
  server.SetUserProfile(friendId, "Fern Camp", R"({"tag":"FERN1","nimbrel_id":"nim-fern","dragon_power":12})");
  server.AddFriends(playerId, friendId);
  server.SetRpc("update_user_stats", [](const loopback::GameServerModule::RpcCall&) {
    return loopback::GameServerModule::Reply(R"({"status_code":0,"payload":{}})");
  });
  // An empty list of suggestions leaves the added friend as the one to look for.
  server.SetRpc("find_random_suggestions", [](const loopback::GameServerModule::RpcCall&) {
    return loopback::GameServerModule::Reply(R"({"status_code":0,"payload":{"users":[]}})");
  });

  testing_support::LogCapture log;
  ashvale::QVNakamaFriendService::SetSocialModuleForTests(true);
  enum class Step { Boot, HubAsked, ChoiceAsked, ReportAsked, Sent, Done } step = Step::Boot;
  int playingFrames = 0, waited = 0;
  std::vector<std::string> opened;
  std::string reportDump;
  // The current dialog is known by its interface; the cast reaches the component behind it, and
  // null stays null. The steps use the result only after ShownDialog has named a dialog, so one is
  // there.
  const auto dialogObject = []() -> platform::Transform* {
    auto* dialog = dynamic_cast<platform::Component*>(ashvale::PopupManager::CurrentDialog());
    return dialog ? &dialog->transform() : nullptr;
  };
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (engine->input().touchCount() > 0 || engine->input().PendingSteps() > 0) return;
    const std::string dialog = ShownDialog();
    // A dialog is noted when it differs from the last one noted, so many frames of one make a
    // single entry, while coming back to an earlier one adds another.
    if (!dialog.empty() && (opened.empty() || opened.back() != dialog)) opened.push_back(dialog);
    if (!ashvale::QVServices::isReady()) return;
    auto& friends = ashvale::QVServices::GetFriendService();
    switch (step) {
      case Step::Boot: {
        if (!InPlayingCamp() || ++playingFrames < 30 || !friends.HasCampProfileBeenSet()) return;
        Component_NGUI_FriendHubButton* button =
            engine->FindObjectOfType<Component_NGUI_FriendHubButton>(platform::IncludeInactive::Yes);
        if (!button || !button->FriendHubButton->activeInHierarchy()) {
          step = Step::Done;
          return;
        }
        ASSERT_TRUE(Tap(*engine, button->FriendHubButton->transform()));
        step = Step::HubAsked;
        return;
      }
      case Step::HubAsked: {
        if (dialog != ashvale::Component_NGUI_FriendHub::kPrefabName) return;
        auto* tab = engine->FindObjectOfType<ashvale::Component_NGUI_FriendsTab>();
        if (!tab) return;
        // Rows still without a user, or no rows yet, leave the step as it is, and the next frame
        // looks again.
        for (ashvale::Component_NGUI_FriendScrollItem* row : tab->Rows()) {
          if (!row->User() || row->User()->Name != "Fern Camp") continue;
          if (++waited < 5) return;  // the row's buttons settle a frame after the layout
          platform::Transform* report = row->transform().Find("ReportButton");
          ASSERT_NE(report, nullptr);
          ASSERT_TRUE(Tap(*engine, *report));
          step = Step::ChoiceAsked;
        }
        return;
      }
      case Step::ChoiceAsked: {
        if (dialog != "Modal_BlockOrReport") return;
        platform::Transform* report = dialogObject()->Find("Window/ReportButton");
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(Tap(*engine, *report));
        step = Step::ReportAsked;
        return;
      }
      case Step::ReportAsked: {
        if (dialog != "Modal_Report") return;
        auto* report = engine->FindObjectOfType<ashvale::Component_NGUI_ModalReport>();
        ASSERT_NE(report, nullptr);
        platform::UIInput* input = report->detailInput.Get();
        ASSERT_NE(input, nullptr);
        // Takes two frames: the first finds the field empty, fills it and dumps the screen, the
        // next finds the text there and taps send.
        if (input->value().empty()) {
          // What the type step of a touch script does: the text as typed.
          input->SetValue("rude camp name");
          reportDump = platform::UIDump::Text(*engine);
          return;
        }
        platform::Transform* send = dialogObject()->Find("Window/ReportButton");
        ASSERT_NE(send, nullptr);
        ASSERT_TRUE(Tap(*engine, *send));
        step = Step::Sent;
        return;
      }
      case Step::Sent:
        if (dialog != "Modal_ReportOkay") return;
        step = Step::Done;
        return;
      case Step::Done:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_EQ(step, Step::Done) << "dialogs seen: " << testing::PrintToString(opened);
  // Matches the whole list in order, so an extra dialog in between fails as well as a missing one.
  EXPECT_THAT(opened, testing::ElementsAre(ashvale::Component_NGUI_FriendHub::kPrefabName, "Modal_BlockOrReport",
                                           "Modal_Report", "Modal_ReportOkay"));
  EXPECT_THAT(reportDump, testing::HasSubstr("FriendReportReason2"));
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
  const std::vector<nlohmann::json> sent = reports.Reports();
  // Asserted, since the lines below index the first report.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].value("reportedUserId", ""), "nim-fern");
  // The walk taps no reason, so the report carries the one chosen beforehand.
  EXPECT_EQ(sent[0].value("reportingReasonId", ""), "inappropriate_name") << "the first reason";
  EXPECT_EQ(reports.Record().Count("/user/report"), 1);
}

}  // namespace

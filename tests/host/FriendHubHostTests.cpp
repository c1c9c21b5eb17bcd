// The friend hub through the host's own start-up. The friend features are off in this build: the
// camp's HUD makes the hub button, which hides itself on the first frame of the camp, so the player
// sees no hub button and no inbox pip. With the social module switched on through the friend
// service's test seam before the start, the sample camp (dragon power 5) still shows no button.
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

#include "TermsAccepted.h"
#include "GameServerModule.h"
#include "MerchantTip.h"
#include "ProfanityFilterModule.h"

#include "app/QVServices.h"
#include "backend/QVNakamaFriendService.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "features/friends/Component_NGUI_FriendHub.h"
#include "features/friends/ProfanityFilter.h"
#include "game/Game.h"
#include "game/GameCustomCallServices.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "services/MockBxidService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using ashvale::Component_NGUI_FriendHubButton;
using ashvale::Game;
using ashvale::GameStateID;

// Returns true when the test has already run in a child process, so the caller must return at
// once, and false when the caller should run its own body here. The child starts with no services
// booted, so the same check is false there and the test body runs, which ends the recursion after
// one level.
bool RanAlone(const std::filesystem::path& dir, const std::string& filter) {
  if (!ashvale::QVServices::isReady()) return false;
  // The shell opens the log file before it starts the program, so the folder has to exist by then.
  std::filesystem::create_directories(dir);
  const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                              "' --gtest_filter=" + filter + " > '" + (dir / "alone.log").string() + "' 2>&1";
  // EXPECT is used because the ASSERT macros need a function that returns void. A child that exits
  // with a non-zero code therefore fails this test too, with its log as the message, and true is
  // still returned so that the body does not run a second time.
  EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(dir / "alone.log");
  return true;
}

// Reads the key from the same content folder that the host is started with, so the loopback server
// and the host agree on it without a copy in the test. A missing entry makes at() throw rather
// than return an empty key.
std::string ServerKeyOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// The profanity filter as the content's settings sign for it.
loopback::ProfanityFilterModule::Options FilterOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  const nlohmann::json settings = nlohmann::json::parse(in);
  // The values are matched by position, so their order has to follow the order of the module's
  // options.
  return {settings.at("crm").at("brellixAppId").get<std::string>(),
          settings.at("brellixViReq").at("seed").get<std::string>(),
          settings.at("brellixViReq").at("sharedSecret").get<std::string>(),
          {"darn"}};
}

// True only when the game is in a level, that level is the home camp and the level itself has
// reached Playing. The pointer checks let the frame hooks call this from the first frame, when
// there may be no game or no current level.
bool InPlayingCamp() {
  Game* game = Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return Game::GameState() == GameStateID::InLevel && level && level->ID() == "Level_Home" &&
         level->State() == ashvale::LevelStateID::Playing;
}

// Builds the slash-separated path by walking up the parents and putting each name in front. For an
// object C under B under the root A, the string grows from "C" to "B/C" to "A/B/C". The tap helper
// passes the result to ScreenPointOfUIPath.
std::string PathOf(platform::Transform& object) {
  std::string path = object.gameObject().Name();
  for (platform::Transform* up = object.parent(); up; up = up->parent()) path = up->gameObject().Name() + "/" + path;
  return path;
}

// Inactive objects are included because the button hides itself. Without that, a hidden button
// could not be told from one that was never made. Returns null when there is none.
Component_NGUI_FriendHubButton* HubButton(const platform::Engine& engine) {
  return engine.FindObjectOfType<Component_NGUI_FriendHubButton>(platform::IncludeInactive::Yes);
}

// Gives each test its own data folder, loopback game server and profanity filter, with the host
// options already pointing at them. The tests add their frame hook, and where needed more frames
// or a language, before they run the host.
class FriendHubHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system pick a free port, so Port() and BaseUrl() may be read only after
    // Start has succeeded.
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    ASSERT_TRUE(filter.Start("127.0.0.1", 0));
    ASSERT_TRUE(ashvale::ProfanityFilterConnection::Current().SetServerUrl(filter.BaseUrl(), nullptr));
    options.dt = 0.1;
    options.dataDir = dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.frames = 600;
    options.gameServer = "http://127.0.0.1:" + std::to_string(server.Port());
  }
  // The social module override is set through a static function and would outlive the test, so it
  // is cleared here even when an ASSERT ended the test early.
  void TearDown() override {
    ashvale::QVNakamaFriendService::SetSocialModuleForTests(std::nullopt);
    std::filesystem::remove_all(dir);
  }

  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-friend-hub");
  loopback::GameServerModule server{loopback::GameServerModule::Options{ServerKeyOfTheContent(), {}, 7200}};
  loopback::ProfanityFilterModule filter{FilterOfTheContent()};
  ashvale::host::HostOptions options;
};

TEST_F(FriendHubHost, WithFriendsOffTheCampShowsNoHubButtonAndNoInboxPip) {
  if (RanAlone(dir, "FriendHubHost.WithFriendsOff*")) return;
  testing_support::LogCapture log;
  // The flags start at the values that the checks below refuse, so a hook that never gets as far
  // as its sample cannot pass by accident.
  int playingFrames = 0;
  bool made = false, decided = false, social = true;
  std::string campDump;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    // A filled dump marks the one sample as taken, and later frames do nothing.
    if (!engine || !campDump.empty()) return;
    // The game's clock moves 0.1 seconds a frame whatever the real time, while sign-in waits for
    // real network calls. Over 600 frames this pause gives them at least 1.2 seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The count goes up only on frames where the camp is playing, because the left side is tested
    // first. The 30th such frame is the first to pass, about 3 seconds of game time into play.
    if (!InPlayingCamp() || ++playingFrames < 30) return;
    if (!ashvale::QVServices::GetFriendService().GetMyUserModel()) return;
    const Component_NGUI_FriendHubButton* button = HubButton(*engine);
    made = button != nullptr;
    decided = button && button->DidLoadLevel();
    social = ashvale::QVServices::GetFriendService().IsSocialModuleEnabled();
    campDump = platform::UIDump::Text(*engine);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  // This has to come first: an empty dump contains none of the names below and would satisfy every
  // one of those checks.
  ASSERT_FALSE(campDump.empty()) << "the camp never played with a signed-in friend service";
  EXPECT_FALSE(social);
  EXPECT_TRUE(made) << "the camp HUD makes the hub button";
  EXPECT_TRUE(decided) << "and it decided on the camp's first frame";
  for (const char* name : {"FriendHubButton", "FriendRequestCountPip", "FriendNoGiftCooldownPipContainer",
                           "FriendHub", "InboxTab"})
    EXPECT_THAT(campDump, testing::Not(testing::HasSubstr(name))) << name;
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(FriendHubHost, WithTheSocialModuleOnACampOfDragonPowerFiveStillShowsNoHubButton) {
  if (RanAlone(dir, "FriendHubHost.WithTheSocialModuleOnACamp*")) return;
  testing_support::LogCapture log;
  // Set before the host starts, so the camp's first frame, when the button decides whether to
  // show, already sees the module switched on.
  ashvale::QVNakamaFriendService::SetSocialModuleForTests(true);
  int playingFrames = 0;
  int power = -1;
  bool decided = false, social = false;
  std::string campDump;
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !campDump.empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!InPlayingCamp() || ++playingFrames < 30) return;
    if (!ashvale::QVServices::GetFriendService().GetMyUserModel()) return;
    power = ashvale::GameBoardContext::CurrentRegistries().TotalDragonPower;
    const Component_NGUI_FriendHubButton* button = HubButton(*engine);
    // All three are needed: the button exists, it has made its decision for this level, and its
    // own object is switched off.
    decided = button && button->DidLoadLevel() && !button->gameObject().activeSelf();
    social = ashvale::QVServices::GetFriendService().IsSocialModuleEnabled();
    campDump = platform::UIDump::Text(*engine);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  // A filled dump also proves that the power was read. The starting value of -1 would otherwise
  // pass the upper limit below.
  ASSERT_FALSE(campDump.empty());
  EXPECT_TRUE(social) << "the seam switched the module on";
  EXPECT_LE(power, 7) << "the sample camp's dragon power";
  EXPECT_TRUE(decided) << "the button hid itself for the scene";
  EXPECT_THAT(campDump, testing::Not(testing::HasSubstr("FriendHubButton")));
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

// A camp played before with enough dragons: a run of its own (the data folder in
// ASHVALE_FRIEND_HUB_DATA, the game server in ASHVALE_FRIEND_HUB_SERVER) places four dragons in the
// sample camp and saves it.
TEST(FriendHubHostSeed, DISABLED_ACampWithMoreDragons) {
  // The DISABLED_ prefix keeps this out of ordinary runs. The test of the profile editor starts it
  // in a child process and sets both variables on that command line.
  const char* data = std::getenv("ASHVALE_FRIEND_HUB_DATA");
  const char* gameServer = std::getenv("ASHVALE_FRIEND_HUB_SERVER");
  // Both are checked before use, because building a path or a string from a null pointer is
  // undefined.
  ASSERT_NE(data, nullptr);
  ASSERT_NE(gameServer, nullptr);
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  options.frames = 200;
  options.gameServer = gameServer;
  int playingFrames = 0;
  int savedAt = -1;
  options.beforeFrame = [&](int frame) {
    // The dragons are placed once, on the tenth playing frame. From then on savedAt holds a frame
    // number of zero or more and blocks a second round.
    if (savedAt >= 0 || !InPlayingCamp() || ++playingFrames < 10) return;
    ashvale::Board* board = ashvale::GameBoardContext::CurrentBoard();
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 4; ++i) {
      ashvale::DrawnObject* dragon =
          ashvale::DrawnObject::Create(*board, "Dragon_Crimson_1", ashvale::ItemSource::Untracked);
      ASSERT_NE(dragon, nullptr);
      // The four dragons stand in a row around the centre of the board, at x offsets of -1.5,
      // -0.5, 0.5 and 1.5.
      dragon->SetRootPosition(platform::Vector2{board->CenterX() + static_cast<float>(i) - 1.5f, board->CenterY()});
      dragon->MainInitialization();
    }
    // Saving explicitly puts the dragons on disk without relying on some later save before the 200
    // frames run out.
    ashvale::GameCustomCallServices::SaveNow(Game::Instance(), "the test's dragons");
    savedAt = frame;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  // The parent process sees only the exit code, so a run that never saved has to fail here.
  ASSERT_GE(savedAt, 0);
}

// In a camp of dragon power above 7 with the social module on, the player taps the hub button;
// with no camp name yet, the camp profile editor opens instead of the hub. The player saves the
// proposed name, closes the confirmation and taps the button again: now the hub opens, on its
// friends tab, with no pending entry on the inbox tab's pip.
TEST_F(FriendHubHost, AboveDragonPowerSevenTheHubButtonOpensTheProfileEditorFirstAndThenTheHub) {
  if (RanAlone(dir, "FriendHubHost.AboveDragonPowerSeven*")) return;
  // The seed run writes its log here, and the redirection needs the folder.
  std::filesystem::create_directories(dir);
  // The same game server for both runs, so the second signs in with the account of the first.
  const std::string seed = "ASHVALE_FRIEND_HUB_DATA='" + (dir / "data").string() + "' ASHVALE_FRIEND_HUB_SERVER='" +
                           options.gameServer + "' '" + std::filesystem::read_symlink("/proc/self/exe").string() +
                           "' --gtest_also_run_disabled_tests --gtest_filter=FriendHubHostSeed.DISABLED_ACampWithMoreDragons > '" +
                           (dir / "seed.log").string() + "' 2>&1";
  // The call blocks until the seed process has ended, so the saved camp is complete before this
  // process starts its own host on the same data folder.
  ASSERT_EQ(std::system(seed.c_str()), 0) << testing_support::ReadFileText(dir / "seed.log");
  // The inner lambda keeps its own copy of the reply, because the server calls it long after this
  // helper has returned.
  const auto answer = [&](const char* rpc, std::string reply) {
    server.SetRpc(rpc, [reply](const loopback::GameServerModule::RpcCall&) {
      return loopback::GameServerModule::Reply(reply);
    });
  };
  answer("create_profile", R"({"status_code":0,"payload":{"tag":"MOSS7"}})");
  answer("update_user_stats", R"({"status_code":0,"payload":{}})");
  answer("find_random_suggestions", R"({"status_code":0,"payload":{"users":[]}})");
  options.frames = 900;
  // A device in Simplified Chinese, whose profanity filter codes are "all".
  options.language = "ChineseSimplified";
  testing_support::LogCapture log;
  ashvale::QVNakamaFriendService::SetSocialModuleForTests(true);
  // Each step waits for its condition, acts once and moves on, and a frame whose condition does
  // not hold leaves the step as it is. A failed ASSERT inside the hook ends only that call of the
  // hook, so the final check on the step is what shows how far the visit got.
  enum class Step { Boot, EditorAsked, Saving, Confirmed, HubAsked, Done } step = Step::Boot;
  int playingFrames = 0, hubFrames = 0;
  host_test::MerchantTipReader merchantTip;
  int power = -1;
  std::vector<std::string> opened;
  std::string buttonDump, editorDump, hubDump;
  std::string buttonPath;
  // The player's tap at a UI object's centre.
  const auto tap = [](platform::Engine& engine, platform::Transform& object) {
    // Press and release are queued together, and the hook waits at the top until both are used up.
    // False means that the object has no point on the screen.
    const std::optional<platform::Vector2> point = ashvale::host::ScreenPointOfUIPath(engine, PathOf(object));
    if (!point) return false;
    engine.input().PressAt(0, *point);
    engine.input().Release(0);
    return true;
  };
  // The name of the dialog now showing, or an empty string when there is none, including one that
  // is current but not yet or no longer showing.
  const auto shown = []() -> std::string {
    const auto& definition = ashvale::PopupManager::CurrentDefinition();
    const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
    return definition && dialog && dialog->IsShowing() ? definition->PrefabName : std::string();
  };
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // While a tap is still being played out nothing else is looked at, so no step can act on a
    // screen that has not yet received it.
    if (engine->input().touchCount() > 0 || engine->input().PendingSteps() > 0) return;
    const std::string dialog = shown();
    // Only changes are recorded. A dialog that stays up for many frames gives one entry, so the
    // list reads as the order in which dialogs appeared.
    if (!dialog.empty() && (opened.empty() || opened.back() != dialog)) opened.push_back(dialog);
    // The merchant's tip, which this second camp entry brings up whenever no other dialog is up, is read.
    if (merchantTip.Holding(*engine)) return;
    if (!ashvale::QVServices::isReady()) return;
    auto& friends = ashvale::QVServices::GetFriendService();
    switch (step) {
      case Step::Boot: {
        if (!InPlayingCamp() || ++playingFrames < 30 || !friends.GetMyUserModel()) return;
        power = ashvale::GameBoardContext::CurrentRegistries().TotalDragonPower;
        Component_NGUI_FriendHubButton* button = HubButton(*engine);
        // Without a visible button there is nothing to tap, so the run goes straight to Done. The
        // dump stays empty, which is how the checks below tell this ending from a completed visit.
        if (!button || !button->FriendHubButton->activeInHierarchy()) {
          step = Step::Done;
          return;
        }
        buttonDump = platform::UIDump::Text(*engine);
        ASSERT_TRUE(tap(*engine, button->FriendHubButton->transform()));
        step = Step::EditorAsked;
        return;
      }
      case Step::EditorAsked: {
        if (dialog != "ModalEditCamp") return;
        editorDump = platform::UIDump::Text(*engine);
        // The dialog interface gives no transform, so the cast goes across to the component that
        // implements it. A failed cast ends as a null button and is caught by the ASSERT.
        auto* editor = dynamic_cast<platform::Component*>(ashvale::PopupManager::CurrentDialog());
        platform::Transform* save = editor ? editor->transform().Find("SaveButton") : nullptr;
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(tap(*engine, *save));
        step = Step::Saving;
        return;
      }
      case Step::Saving: {
        // Between the editor closing and the confirmation opening there may be frames with no
        // dialog. Only a stored profile together with a dialog other than the editor counts as the
        // confirmation.
        if (!friends.HasCampProfileBeenSet() || dialog.empty() || dialog == "ModalEditCamp") return;
        auto* confirmation = dynamic_cast<platform::Component*>(ashvale::PopupManager::CurrentDialog());
        platform::Transform* close =
            confirmation ? confirmation->transform().Find(ashvale::PlainDialogTemplates::kCloseBox) : nullptr;
        ASSERT_NE(close, nullptr) << dialog;
        ASSERT_TRUE(tap(*engine, *close));
        step = Step::Confirmed;
        return;
      }
      case Step::Confirmed: {
        // The second tap waits until the confirmation has gone, so that it lands on the camp's
        // HUD.
        if (!dialog.empty()) return;
        Component_NGUI_FriendHubButton* button = HubButton(*engine);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(tap(*engine, button->FriendHubButton->transform()));
        step = Step::HubAsked;
        return;
      }
      case Step::HubAsked:
        // The hub has to be up for 20 counted frames before it is dumped, which leaves it about 2
        // seconds of game time to fill its tabs.
        if (dialog != ashvale::Component_NGUI_FriendHub::kPrefabName || ++hubFrames < 20) return;
        hubDump = platform::UIDump::Text(*engine);
        step = Step::Done;
        return;
      case Step::Done:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_GT(power, 7) << "the seeded camp's dragon power";
  // Checked before the step, because Done is also reached when no button was visible.
  ASSERT_FALSE(buttonDump.empty()) << "the hub button did not show";
  EXPECT_THAT(buttonDump, testing::HasSubstr("FriendHubButton"));
  EXPECT_THAT(editorDump, testing::HasSubstr("ModalEditCamp"));
  ASSERT_EQ(step, Step::Done) << "dialogs seen: " << testing::PrintToString(opened);
  // The list cannot be empty here: with a button dump present, Done is reached only by way of the
  // editor and the hub, and both were recorded.
  EXPECT_EQ(opened.front(), "ModalEditCamp");
  EXPECT_EQ(opened.back(), ashvale::Component_NGUI_FriendHub::kPrefabName);
  for (const char* name : {"FriendHub", "FriendsTabButton", "InboxTabButton", "FindFriendsTabButton", "FriendsTab",
                           "FriendTabSelected", "InviteButton", "SocialDragonProgress"})
    EXPECT_THAT(hubDump, testing::HasSubstr(name)) << name;
  EXPECT_THAT(hubDump, testing::Not(testing::HasSubstr("FriendMessagePipContainer"))) << "no pending entry";
  EXPECT_THAT(hubDump, testing::Not(testing::HasSubstr("OfflineMode")));
  EXPECT_THAT(log.Errors(), testing::IsEmpty());
  // The proposed name went through the profanity filter, signed for the player's parent-company id.
  const auto checks = filter.Record().Entries();
  // An ASSERT, since the lines below index the first entry. Exactly one entry means that the
  // single save asked the filter once.
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].method, "GET");
  EXPECT_EQ(checks[0].path, "/profanityfilter/isProfaneID");
  EXPECT_EQ(checks[0].status, 200);
  EXPECT_TRUE(checks[0].userId.starts_with(ashvale::MockBxidService::kPrefix)) << "the install's own id";
  const nlohmann::json seen = nlohmann::json::parse(checks[0].rpcPayload);
  EXPECT_EQ(seen.at("app-id"), FilterOfTheContent().appId);
  EXPECT_EQ(seen.at("auth-type"), "user");
  EXPECT_EQ(seen.at("languageCodes"), "all") << "the device's language is Chinese (Simplified)";
  // The proposed name is kept only as its hash and length.
  EXPECT_GT(seen.at("idLength").get<std::size_t>(), 2u) << seen.dump();
  EXPECT_FALSE(seen.contains("id")) << seen.dump();
}

}  // namespace

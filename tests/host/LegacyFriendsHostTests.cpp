// The older backend's friend service in a run of the shipped game beside the loopback services.
// Its client cannot run here, so the start-up's test seams register the game-backend service with
// its social module and this friend service in place of the game server's, over a scripted client.
// In the camp the player opens the friends tab, which lists the backend's friends, and sends one a
// gift; then in the find-friends tab sends a friend request to a suggested player.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "HostAnalyticsCapture.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/QVSocialFriendsService.h"
#include "backend/gbs/ScriptedGameSparksClient.h"
#include "features/friends/Component_NGUI_FindFriendsTab.h"
#include "features/friends/Component_NGUI_FriendScrollItem.h"
#include "features/friends/Component_NGUI_FriendsTab.h"
#include "features/friends/ProfanityFilter.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIDump.h"
#include "services/analytics/sdk/SdkSettings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/shell/UIPanelManager.h"

namespace {

using Json = nlohmann::json;
using Answer = ashvale::GameSparksScript::Answer;
using ashvale::Game;
using ashvale::GameStateID;

// Wraps a payload in the nesting the scripted backend answers use, result.data.responseData. The
// text is pasted in as it is, so the argument must itself be complete JSON; a bare word would
// spoil the whole answer.
std::string Reply(const std::string& responseData) {
  return R"({"result":{"status":"ok","type":"social","data":{"responseData":)" + responseData + "}}}";
}

// Builds one player's profile as JSON text. The id and camp name go in unescaped, so they must
// hold no quotes or backslashes. The camp name doubles as the player name, and the tag is "TAG"
// plus the id: "s1" becomes "TAGs1", the value the analytics check at the end of the test looks
// for.
std::string Profile(const std::string& id, const std::string& camp, int dragonPower) {
  return R"({"qvProfileID":")" + id + R"(","playerTag":"TAG)" + id + R"(","playerName":")" + camp +
         R"(","campName":")" + camp + R"(","profilePictureURL":"Profile_picture_2","profileType":0,)"
         R"("metaProfile":{"starCount":4,"dragonPower":)" + std::to_string(dragonPower) +
         R"(,"score":100,"dragonsDiscovered":3,"bestLevelID":"Level_2"}})";
}

// The answers the scripted client gives, keyed by event name. The ids and dragon powers fix what
// the test later expects: f1 with 30 comes ahead of f2 with 20 in the friends tab, and s1 is the
// first suggestion. Changing them means changing the row checks and the request checks too.
ashvale::GameSparksScript Script() {
  ashvale::GameSparksScript script;
  script.deviceAuthentication = {Answer::Data(R"({"userId":"gs-player-1","newPlayer":true})")};
  script.logEvents["mapUserWithNimbrel"] = {Answer::Data(R"({"result":{"status":"ok","data":{}}})")};
  // The player's own profile comes with a delay, so the friend service has no user model at first;
  // the Boot step waits for it before it opens the tab.
  script.logEvents["ADHOC_avSocialEnableSocialModuleForPlayer"] = {
      Answer::Data(Reply(R"({"profileData":)" + Profile("me", "My Camp", 9) + "}")).After(0.3)};
  script.logEvents["avSocialGetFriendLists"] = {Answer::Data(
      Reply(R"({"activeFriendsList":[{"profileData":)" + Profile("f1", "Ember Camp", 30) +
            R"(,"source":"INGAME","status":0},{"profileData":)" + Profile("f2", "Moss Camp", 20) +
            R"(,"source":"INGAME","status":0}],"hiddenFriendsList":[],"blockedPlayersList":[]})"))};
  // The gift's answer is delayed as well, so a logged gift request does not yet mean an answered
  // one.
  script.logEvents["avSocialSendGift"] = {Answer::Data(Reply(R"({"giftRequestKey":"gift-1"})")).After(0.2)};
  script.logEvents["avSocialGetRandomFriendSuggestions"] = {Answer::Data(
      Reply(R"({"randomPlayersList":[)" + Profile("s1", "Fern Camp", 12) + "," + Profile("s2", "Reed Camp", 8) + "]}"))};
  script.logEvents["avSocialSendFriendRequest"] = {Answer::Data(Reply(
      R"({"friendRequestData":{"playerID_1":"me","playerID_2":"s1","status":0,"source":"INGAME","requestKey":"rq-1"}})"))};
  return script;
}

// Puts each parent's name in front while walking up, so the root ends up first: a Button in a Row
// in a Panel gives "Panel/Row/Button". Tap needs this form because the screen point is looked up
// by path.
std::string PathOf(platform::Transform& object) {
  std::string path = object.gameObject().Name();
  for (platform::Transform* up = object.parent(); up; up = up->parent()) path = up->gameObject().Name() + "/" + path;
  return path;
}

// The player's tap at the centre of the object, if it is on screen.
bool Tap(platform::Engine& engine, platform::Transform* object) {
  // A null object or one without a screen point gives false and sends no input, so a caller can
  // try again on the next frame. True says that the press and release were sent, not that a button
  // reacted; the test proves that by the backend request that follows.
  if (!object) return false;
  const std::optional<platform::Vector2> point = ashvale::host::ScreenPointOfUIPath(engine, PathOf(*object));
  if (!point) return false;
  engine.input().PressAt(0, *point);
  engine.input().Release(0);
  return true;
}

// The live event's entry dialog that the camp opens over everything: the player closes it.
bool CloseEventDialog(platform::Engine& engine) {
  // True means that the dialog was active in this frame, even if its close button had no screen
  // point yet. The caller then holds back its own step, since a tap made now would meet the dialog
  // instead of the tab.
  constexpr const char* kDialog = "UIPanelManager/UI Canvas/UGUI_Modal/ModalEventEntry_Beacon(Clone)";
  platform::GameObject* dialog = platform::UIDump::FindObject(engine, kDialog);
  if (!dialog || !dialog->activeInHierarchy()) return false;
  const std::optional<platform::Vector2> point =
      ashvale::host::ScreenPointOfUIPath(engine, std::string(kDialog) + "/CloseButton");
  if (point) {
    engine.input().PressAt(0, *point);
    engine.input().Release(0);
  }
  return true;
}

// Needs both the game state and the level's own state, so a camp that is still loading does not
// count. Without a game or a current level it answers false.
bool InPlayingCamp() {
  Game* game = Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return Game::GameState() == GameStateID::InLevel && level && level->ID() == "Level_Home" &&
         level->State() == ashvale::LevelStateID::Playing;
}

// Gives the first attribute with this name. The fallback text is not valid JSON, so parsing the
// result of an absent "requestData" throws and fails the test instead of passing as empty data.
std::string AttributeOf(const ashvale::GameSparksLogEventRequest& request, const std::string& name) {
  for (const auto& [key, value] : request.attributes)
    if (key == name) return value;
  return "<absent>";
}

// The client, the service switch and two of the server addresses are set through static or global
// setters and so outlast a run. The destructor puts them back, so that a later test in the same
// process does not start with this one's backend.
class LegacyFriendsHost : public ::testing::Test {
 protected:
  LegacyFriendsHost() { std::filesystem::create_directories(m_data); }
  ~LegacyFriendsHost() override {
    ashvale::GameServices::SetGameBackendClientForTests(nullptr);
    ashvale::GameServices::SetLegacyFriendServiceForTests(false);
    std::string ignored;
    (void)ashvale::SetAnalyticsServerUrl("", &ignored);
    (void)ashvale::ProfanityFilterConnection::Current().SetServerUrl("", &ignored);
    std::filesystem::remove_all(m_dir);
  }

  // The game runs inside this process without a command line, so each server address is picked out
  // of the services' argument string by its option name. The call also has an effect beyond its
  // result: the analytics and profanity filter addresses have no field in the options and are set
  // globally here.
  ashvale::host::HostOptions Options(const host_test::ShippedServices& services, int frames) const {
    const std::string arguments = services.GameArguments();
    const auto value = [&arguments](const char* name) { return host_test::Argument(arguments, name); };
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = frames;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.gameServer = value("--game-server");
    options.abTestServer = value("--ab-test-server");
    options.eventServer = value("--event-server");
    options.timeEndpoint = value("--time-endpoint");
    options.kvStoreServer = value("--kv-store-server");
    options.accountServer = value("--account-server");
    options.reportServer = value("--report-server");
    std::string problem;
    options.chinaBackend = value("--china-backend");
    EXPECT_TRUE(ashvale::SetAnalyticsServerUrl(value("--analytics-server"), &problem)) << problem;
    EXPECT_TRUE(ashvale::ProfanityFilterConnection::Current().SetServerUrl(value("--profanity-filter"), &problem))
        << problem;
    return options;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-legacy-friends");
  // Built from m_dir, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::filesystem::path m_data = m_dir / "data";
};

TEST_F(LegacyFriendsHost, TheFriendsTabListsTheBackendsFriendsAGiftGoesOutAndASuggestedPlayerIsInvited) {
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  auto client = std::make_shared<ashvale::ScriptedGameSparksClient>(Script());
  // Both seams must be set before the host runs, because the services are registered during its
  // start-up. The test keeps its own pointer to the client to read the logged requests afterwards.
  ashvale::GameServices::SetGameBackendClientForTests(client);
  ashvale::GameServices::SetLegacyFriendServiceForTests(true);
  ashvale::host_tests::HostAnalyticsCapture analytics;
  testing_support::LogCapture log;

  // The run is a step machine moved on by beforeFrame, at most one step a frame, so the game can
  // handle a tap before the next step looks at its result.
  enum class Step { Boot, FriendsShown, GiftTapped, FindShown, AddTapped, Done } step = Step::Boot;
  int playingFrames = 0;
  // Frames counted within the present step, shared by the steps and therefore set back to 0 when a
  // tap succeeds or a new tab opens. At 0.1 s a frame the limit of 100 is 10 s of game time.
  int waited = 0;
  int dialogsClosed = 0;
  bool legacyRegistered = false;
  int giftsLeftAfter = -1;
  std::string friendsDump;
  std::string findDump;
  platform::GameObject* tabObject = nullptr;
  ashvale::Component_NGUI_FriendsTab* tab = nullptr;
  ashvale::Component_NGUI_FindFriendsTab* find = nullptr;
  ashvale::host::HostOptions options = Options(services, 1500);
  // An ASSERT in here leaves the lambda, not the test: the failure is recorded, the frames go on
  // and the step stays where it was. The check for Done after the run is what ends the test then.
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !ashvale::QVServices::isReady()) return;
    ashvale::ISocialModuleFriendService& friends = ashvale::QVServices::GetFriendService();
    if (step != Step::Done && CloseEventDialog(*engine)) {
      ++dialogsClosed;
      return;
    }
    switch (step) {
      case Step::Boot: {
        // Frames count once the camp is playing, and the 30th, 3 s in, may pass. If the user model
        // is still absent, the step keeps trying on later frames.
        if (!InPlayingCamp() || ++playingFrames < 30 || !friends.GetMyUserModel()) return;
        // Shows that the seam took effect: the registered friend service must be the older
        // backend's class. It is noted here, while the services exist, and checked after the run.
        legacyRegistered = dynamic_cast<ashvale::QVSocialFriendsService*>(&friends) != nullptr;
        tabObject = engine->InstantiateTemplate(ashvale::Component_NGUI_FriendsTab::kPrefabName,
                                                ashvale::UIPanelManager::GetRootTransform(ashvale::UIPanelType::NGUI_Modal));
        ASSERT_NE(tabObject, nullptr);
        tab = tabObject->GetComponent<ashvale::Component_NGUI_FriendsTab>();
        ASSERT_NE(tab, nullptr);
        tab->Refresh();
        step = Step::FriendsShown;
        return;
      }
      // Three rows are the player's own, f1 and f2. The wait starts counting when they are there,
      // and 15 frames make 1.5 s, enough for that counter to tick.
      case Step::FriendsShown: {
        // The gift buttons take their state from the once-a-second counter.
        if (tab->Rows().size() < 3 || ++waited < 15) return;
        // Taken again on each try, so the kept dump shows the frame in which the tap was sent.
        friendsDump = platform::UIDump::Text(*engine);
        const auto rows = tab->Rows();
        ASSERT_EQ(rows[1]->User()->CampName, "Ember Camp");
        // The row may still be settling under the list's layout: the tap waits until it would land.
        if (!Tap(*engine, rows[1]->transform().Find("GiftVisitFriendContainer/GiftButtonContainer/GiftingButton"))) {
          ASSERT_LT(waited, 100) << "the gift button is out of reach";
          return;
        }
        waited = 0;
        step = Step::GiftTapped;
        return;
      }
      case Step::GiftTapped: {
        // Waits for the request and also for the count to leave its starting 5, since reading it
        // too early would still give 5.
        if (client->CountLogEvents("avSocialSendGift") < 1 || friends.GetNumberOfGiftsLeftToSend() == 5) {
          ASSERT_LT(++waited, 100) << "the gift did not go out";
          return;
        }
        giftsLeftAfter = friends.GetNumberOfGiftsLeftToSend();
        // The friends tab goes before the next one opens under the same modal root. Its component
        // and rows must not be used after this.
        engine->Destroy(tabObject);
        platform::GameObject* findObject = engine->InstantiateTemplate(
            ashvale::Component_NGUI_FindFriendsTab::kPrefabName,
            ashvale::UIPanelManager::GetRootTransform(ashvale::UIPanelType::NGUI_Modal));
        ASSERT_NE(findObject, nullptr);
        find = findObject->GetComponent<ashvale::Component_NGUI_FindFriendsTab>();
        ASSERT_NE(find, nullptr);
        find->Refresh();
        waited = 0;
        step = Step::FindShown;
        return;
      }
      case Step::FindShown: {
        if (find->SuggestionRows().size() < 2 || ++waited < 5) return;
        findDump = platform::UIDump::Text(*engine);
        ashvale::Component_NGUI_FriendScrollItem* first = find->SuggestionRows().front();
        ASSERT_EQ(first->User()->CampName, "Fern Camp");
        if (!Tap(*engine, first->transform().Find("AddFriendContainer/AddButton"))) {
          ASSERT_LT(waited, 100) << "the add button is out of reach";
          return;
        }
        waited = 0;
        step = Step::AddTapped;
        return;
      }
      case Step::AddTapped:
        if (client->CountLogEvents("avSocialSendFriendRequest") < 1) {
          ASSERT_LT(++waited, 100) << "the friend request did not go out";
          return;
        }
        // Frames already spent waiting for the request count here too: a request logged at once
        // still waits until the fifth frame, while one that took longer passes straight away.
        if (++waited < 5) return;
        step = Step::Done;
        return;
      // The host still plays its remaining frames up to 1500, with nothing more to do here.
      case Step::Done:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_TRUE(legacyRegistered);
  std::string reach;
  // Gathers touch script warnings for the failure message below. The size is tested before a line
  // is added, so the text can pass 2000 characters by one last line.
  for (const std::string& line : log.Messages(platform::LogType::Warning))
    if (line.find("touch script") != std::string::npos && reach.size() < 2000) reach += line + "\n";
  // Comes before the checks on dumps and requests, so a run that got stuck reports its step
  // instead of a string of follow-on failures.
  ASSERT_EQ(step, Step::Done) << reach << "event dialog frames: " << dialogsClosed;
  // The friends tab: the player's own row, then the backend's friends by dragon power.
  EXPECT_THAT(friendsDump, testing::HasSubstr("Ember Camp"));
  EXPECT_THAT(friendsDump, testing::HasSubstr("Moss Camp"));
  EXPECT_EQ(client->CountLogEvents("ADHOC_avSocialEnableSocialModuleForPlayer"), 1u);
  EXPECT_EQ(client->CountLogEvents("avSocialGetFriendLists"), 1u);

  // The gift, recorded by the backend for the in-house user.
  const auto& events = client->LogEvents();
  const auto gift = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.eventKey == "avSocialSendGift"; });
  ASSERT_NE(gift, events.end());
  const Json giftData = Json::parse(AttributeOf(*gift, "requestData"));
  // f1 is Ember Camp, the row whose gift button was tapped, so the gift reached the right friend.
  EXPECT_EQ(giftData.at("qvClientIDToSendGift"), "f1");
  EXPECT_FALSE(giftData.at("giftID").get<std::string>().empty());
  EXPECT_FALSE(giftData.at("qvClientID").get<std::string>().empty());
  EXPECT_EQ(client->CountLogEvents("avSocialSendGift"), 1u);
  // One gift out of the five: 5 - 1 = 4.
  EXPECT_EQ(giftsLeftAfter, 4);

  // The friend request to the suggested player, and its analytics event.
  EXPECT_THAT(findDump, testing::HasSubstr("Fern Camp"));
  const auto invite =
      std::find_if(events.begin(), events.end(), [](const auto& e) { return e.eventKey == "avSocialSendFriendRequest"; });
  ASSERT_NE(invite, events.end());
  const Json inviteData = Json::parse(AttributeOf(*invite, "requestData"));
  EXPECT_EQ(inviteData.at("qvClientIDToAddAsFriend"), "s1");
  EXPECT_EQ(inviteData.at("friendSource"), "INGAME");
  int addFriend = 0;
  // Looks for an add_friend event that carries the invited player's tag, so an event about another
  // player does not count.
  for (const ashvale::AnalyticsEvent& event : analytics.Events()) {
    const auto type = event.data.Find("type");
    const auto tag = event.data.Find("add_friend_type");
    if (event.name == "friends" && type && *type == std::optional<std::string>("add_friend") && tag &&
        *tag == std::optional<std::string>("TAGs1"))
      ++addFriend;
  }
  EXPECT_GE(addFriend, 1);
}

}  // namespace

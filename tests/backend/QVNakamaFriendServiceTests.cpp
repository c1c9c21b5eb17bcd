// The friend service against the loopback game server: its start, the sign-in that builds the
// player's profile, the profile and stats operations and the account operations.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FriendApiFixture.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "backend/QVNakamaFriendService.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

using loopback::GameServerModule;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_friends::FriendServerFixture;

// A preference store that keeps its texts and how each was written.
class RecordingPreferences final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  // Keeps the flush mode beside each text, so a test can check that a value was stored with Now. A
  // second write to a key replaces both, so the maps show the last write and not how many there
  // were.
  void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) override {
    texts[std::string(key)] = std::string(value);
    flushes[std::string(key)] = flush;
  }
  std::map<std::string, std::string> texts;
  std::map<std::string, PreferenceFlush> flushes;
};

// The service runs on the session and loopback server of the base fixture, with a recording
// preference store behind the locator. Tests script the server's replies, run frames until a
// callback has come, then compare recorded requests with the state of the service.
class FriendServiceTest : public FriendServerFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first because the service below is built on its session. The store is
    // registered before the service is made, so that the service's writes land in the recording
    // store.
    FriendServerFixture::SetUp();
    ServiceBatch batch;
    batch.Add<IPersistencyService>(preferences);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    service = std::make_shared<QVNakamaFriendService>(session);
  }
  void TearDown() override {
    // The locator and the game server URL are shared by the whole process. Both are reset here so
    // that a store or a URL set by one test does not reach the next.
    ServiceLocator::Instance().Destroy();
    QVServices::SetGameServerUrl("");
    FriendServerFixture::TearDown();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }
  int DeviceAuths() { return server.Record().Count("/v2/account/authenticate/device"); }
  std::string UserId() { return server.UserIdOfDevice("device-friends-0001"); }

  // The sign-in moves on as frames run, so the task is pumped to its end before its result is
  // read. A refused sign-in returns false without failing the test, which lets tests expect a
  // refusal.
  bool SignInService() {
    platform::Task<bool> signIn = service->Authenticate();
    EXPECT_TRUE(RunUntil([&] { return signIn.IsCompleted(); }));
    return signIn.Result();
  }
  // An account on the server with this camp name and metadata, and a fresh sign-in to it.
  void SignInAs(const std::string& campName, const std::string& metadata) {
    // The first sign-in makes the account exist on the server, so that there is a user id to hang
    // the camp name and metadata on.
    ASSERT_TRUE(SignInService());
    server.SetUserProfile(UserId(), campName, metadata);
    // Without this the service would still count as signed in and would not read the changed
    // account. The second sign-in builds the profile from the new data.
    session->Invalidate();
    ASSERT_TRUE(SignInService());
    server.Record().Clear();
    log.Clear();
  }

  // Runs an operation with a success and an error callback; "success" or "error", once.
  std::vector<std::string> Answers(const std::function<void(ISocialModuleFriendService::Callback,
                                                            ISocialModuleFriendService::Callback)>& operation) {
    std::vector<std::string> answers;
    operation([&] { answers.push_back("success"); }, [&] { answers.push_back("error"); });
    EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }));
    // A few frames more give a second, unwanted callback time to arrive. Stopping at the first
    // answer would hide it.
    RunFrames(5);
    return answers;
  }

  std::shared_ptr<RecordingPreferences> preferences = std::make_shared<RecordingPreferences>();
  std::shared_ptr<QVNakamaFriendService> service;
};

TEST_F(FriendServiceTest, TheStartSignsInOnlyWhenTheHostNamesAGameServerAndStoresTheTagAndUserId) {
  service->Start();
  RunFrames(50);
  EXPECT_EQ(server.Record().Entries().size(), 0u);
  EXPECT_FALSE(service->IsAuthenticated());

  ASSERT_TRUE(QVServices::SetGameServerUrl(Url()));
  service->Start();
  // The profile is waited for and not the session, because it is ready last: device sign-in, then
  // the account, then the metadata. The three expected requests follow that order.
  ASSERT_TRUE(RunUntil([&] { return service->GetMyUserModel() != nullptr; }));
  EXPECT_EQ(DeviceAuths(), 1);
  EXPECT_THAT(Requests(), ElementsAre("POST /v2/account/authenticate/device?create=true", "GET /v2/account",
                                      "rpc get_metadata "));
  EXPECT_EQ(service->GetMyUserModel()->Id, UserId());
  EXPECT_EQ(preferences->texts.at(QVNakamaFriendService::NAKAMA_USERID), UserId());
  // The tag is stored even while it is empty. The at() call throws for a key that was not written,
  // so this line also proves that the write took place.
  EXPECT_EQ(preferences->texts.at(QVNakamaFriendService::FRIEND_TAG_USERPREF), "");
  EXPECT_EQ(preferences->flushes.at(QVNakamaFriendService::FRIEND_TAG_USERPREF), PreferenceFlush::Now);
  EXPECT_EQ(preferences->flushes.at(QVNakamaFriendService::NAKAMA_USERID), PreferenceFlush::Now);
  EXPECT_TRUE(service->CanSetCampProfile());
  EXPECT_FALSE(service->HasCampProfileBeenSet());
  EXPECT_FALSE(service->IsSocialModuleEnabled());

  // Signed in already: a second start makes no call.
  const std::size_t requests = server.Record().Entries().size();
  service->Start();
  RunFrames(50);
  EXPECT_EQ(server.Record().Entries().size(), requests);
}

TEST_F(FriendServiceTest, TheSignInBuildsTheProfileFromTheAccountAndTheWindowsInWholeSeconds) {
  std::vector<std::shared_ptr<QVUserModel::Player>> loaded;
  // The delegate is a named object because the same one has to be passed to the removal at the
  // end. It is registered on the class and its lambda refers to a local, so it must not stay
  // registered after the test.
  const QVNakamaFriendService::LoadedProfileDelegate listener(
      [&](const std::shared_ptr<QVUserModel::Player>& profile) { loaded.push_back(profile); });
  QVNakamaFriendService::AddLoadedFriendProfile(listener);

  // No camp name: no event.
  ASSERT_TRUE(SignInService());
  EXPECT_TRUE(loaded.empty());
  EXPECT_TRUE(service->GetMyUserModel()->GiftRecipients.empty());

  // The server sends milliseconds and the profile holds whole seconds, cut and not rounded: 5999
  // becomes 5 and 86400999 becomes 86400, where rounding would give 6 and 86401. The answer is set
  // before the sign-in because the sign-in is what asks for it.
  Answer("get_metadata",
         R"({"status_code":0,"payload":{"gifts":{"recipients":["u-2","u-3"],"reset_timestamp":5999},)"
         R"("invite":{"rewards_claimed":2,"invites_sent":3,"reset_timestamp":86400999}}})");
  SignInAs("Ember Camp", R"({"tag":"EMB1","dragon_power":9,"stars":14,"nimbrel_id":"nb-1"})");
  const std::shared_ptr<QVUserModel::Player> me = service->GetMyUserModel();
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->CampName, "Ember Camp");
  EXPECT_EQ(me->Tag, "EMB1");
  EXPECT_EQ(me->DragonPower, 9);
  EXPECT_EQ(me->GiftResetTimestamp, 5);
  EXPECT_EQ(me->InviteResetTimestamp, 86400);
  EXPECT_EQ(me->InvitesSent, 3);
  EXPECT_EQ(me->RewardsClaimed, 2);
  EXPECT_THAT(me->GiftRecipients, ElementsAre("u-2", "u-3"));
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], me);
  EXPECT_EQ(preferences->texts.at(QVNakamaFriendService::FRIEND_TAG_USERPREF), "EMB1");
  EXPECT_TRUE(service->HasCampProfileBeenSet());

  // A window without recipients leaves an empty list.
  Answer("get_metadata", R"({"status_code":0,"payload":{"gifts":{"reset_timestamp":1000},"invite":{}}})");
  // The metadata is read during a sign-in, so the session is dropped to have the new answer
  // fetched. The old recipients u-2 and u-3 must not survive in the rebuilt profile.
  session->Invalidate();
  ASSERT_TRUE(SignInService());
  EXPECT_TRUE(service->GetMyUserModel()->GiftRecipients.empty());
  EXPECT_EQ(service->GetMyUserModel()->GiftResetTimestamp, 1);
  QVNakamaFriendService::RemoveLoadedFriendProfile(listener);
}

TEST_F(FriendServiceTest, AFailedSessionSignInForgetsTheProfileAndTheGuardedOperationsFail) {
  ASSERT_TRUE(SignInService());
  ASSERT_NE(service->GetMyUserModel(), nullptr);

  session->Invalidate();
  // Dropping the session alone would let the next sign-in succeed. The tokens are revoked and the
  // device sign-in refused as well, so that no way in is left.
  server.RevokeAllTokens();
  server.InjectFault("authenticate/device", GameServerModule::Refuse(401, 16));
  EXPECT_FALSE(SignInService());
  EXPECT_EQ(service->GetMyUserModel(), nullptr);
  EXPECT_FALSE(service->HasCampProfileBeenSet());
  EXPECT_FALSE(service->CanSetCampProfile());

  // The guard signs in again first; refused, the operation fails without its server call.
  server.Record().Clear();
  server.InjectFault("authenticate/device", GameServerModule::Refuse(401, 16));
  EXPECT_THAT(Answers([&](auto ok, auto error) { service->SetUserStats(1, 2, 3, 4, "L", ok, error); }),
              ElementsAre("error"));
  EXPECT_EQ(DeviceAuths(), 1);
  EXPECT_EQ(server.Record().Count("/v2/rpc/update_user_stats", "update_user_stats"), 0);
}

TEST_F(FriendServiceTest, AProfileThatCannotBeBuiltGivesUpTheSessionAndKeepsTheEarlierProfile) {
  ASSERT_TRUE(SignInService());
  const std::shared_ptr<QVUserModel::Player> earlier = service->GetMyUserModel();
  ASSERT_NE(earlier, nullptr);

  // Here the device sign-in itself succeeds and the metadata call after it fails. A refused
  // sign-in forgets the profile; this later failure gives up the session but leaves the earlier
  // object, compared by pointer, in place.
  session->Invalidate();
  server.InjectFault("rpc/get_metadata", GameServerModule::Refuse(500, 13));
  EXPECT_FALSE(SignInService());
  EXPECT_FALSE(service->IsAuthenticated());
  EXPECT_EQ(service->GetMyUserModel(), earlier);
  EXPECT_THAT(reports, testing::Contains("AuthenticateFriendsFailed -- Failed to authenticate friend service"));
  EXPECT_THAT(reports, testing::Contains(HasSubstr("rpc get_metadata")));
}

TEST_F(FriendServiceTest, StatsGoOutOnlyForACreatedProfile) {
  ASSERT_TRUE(SignInService());
  server.Record().Clear();
  // No tag: error, no call, nothing changed.
  EXPECT_THAT(Answers([&](auto ok, auto error) { service->SetUserStats(11, 22, 33, 44, "L_7", ok, error); }),
              ElementsAre("error"));
  EXPECT_TRUE(server.Record().Entries().empty());
  EXPECT_EQ(service->GetMyUserModel()->DragonPower, 0);

  SignInAs("Ember Camp", R"({"tag":"EMB1","score":5})");
  Answer("update_user_stats", R"({"status_code":0})");
  EXPECT_THAT(Answers([&](auto ok, auto error) { service->SetUserStats(11, 22, 33, 44, "L_7", ok, error); }),
              ElementsAre("success"));
  // The arguments are dragon power, stars, score and dragons discovered, so 11, 22, 33 and 44 must
  // each show up under the right key. The body is compared as text, which makes the order of its
  // keys part of the test.
  EXPECT_THAT(Requests(), ElementsAre(R"(rpc update_user_stats {"best_level":"L_7","dragon_power":11,)"
                                      R"("dragons_discovered":44,"score":33,"stars":22})"));

  // A refused call fails, and the local values stay as set.
  server.InjectFault("rpc/update_user_stats", GameServerModule::Refuse(500, 13));
  EXPECT_THAT(Answers([&](auto ok, auto error) { service->SetUserStats(12, 23, 34, 45, "L_8", ok, error); }),
              ElementsAre("error"));
  const std::shared_ptr<QVUserModel::Player> me = service->GetMyUserModel();
  // The model is updated without waiting for a good reply and is not rolled back. The refused 12,
  // 23, 34 and 45 therefore replace the 11, 22, 33 and 44 the server took.
  EXPECT_EQ(me->DragonPower, 12);
  EXPECT_EQ(me->StarCount, 23);
  EXPECT_EQ(me->Score, 34);
  EXPECT_EQ(me->DragonsDiscovered, 45);
  EXPECT_EQ(me->BestLevelId, "L_8");
}

TEST_F(FriendServiceTest, SavingTheProfileCreatesOrUpdatesItThenRaisesTheEvent) {
  std::vector<std::string> order;
  // Callbacks and event share one list, so their order can be checked: success comes first, then
  // the event with the new camp name. Separate lists would lose that.
  const QVNakamaFriendService::LoadedProfileDelegate listener(
      [&](const std::shared_ptr<QVUserModel::Player>& profile) { order.push_back("event " + profile->CampName); });
  QVNakamaFriendService::AddLoadedFriendProfile(listener);
  ASSERT_TRUE(SignInService());
  server.Record().Clear();

  Answer("create_profile", R"({"status_code":0,"payload":{"tag":"NEW9"}})");
  service->SetProfileInfo("Moss Camp", "pic_2", [&] { order.push_back("success"); }, [&] { order.push_back("error"); });
  ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
  EXPECT_THAT(order, ElementsAre("success", "event Moss Camp"));
  const std::shared_ptr<QVUserModel::Player> me = service->GetMyUserModel();
  // The tag comes from the reply to create_profile; the client sends just the name and the
  // picture. Once it is there, the next save goes out as an update.
  EXPECT_EQ(me->Tag, "NEW9");
  EXPECT_EQ(me->Name, "Moss Camp");
  EXPECT_EQ(me->ProfilePicUrl, "pic_2");
  EXPECT_TRUE(service->HasCampProfileBeenSet());

  // With a tag the profile is updated.
  order.clear();
  Answer("update_account", R"({"status_code":0})");
  service->SetProfileInfo("Fern Camp", "pic_3", [&] { order.push_back("success"); }, [&] { order.push_back("error"); });
  ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
  EXPECT_THAT(order, ElementsAre("success", "event Fern Camp"));
  EXPECT_THAT(Requests(), ElementsAre(R"(rpc create_profile {"display_name":"Moss Camp","avatar_url":"pic_2"})",
                                      R"(rpc update_account {"display_name":"Fern Camp","avatar_url":"pic_3"})"));

  // A refusal changes nothing and raises nothing.
  order.clear();
  Answer("update_account", R"({"status_code":4})");
  // The call is answered, but status 4 counts as a refusal. Unlike the stats, the profile takes
  // new values after a good reply, so Fern Camp stays.
  service->SetProfileInfo("Oak Camp", "pic_4", [&] { order.push_back("success"); }, [&] { order.push_back("error"); });
  ASSERT_TRUE(RunUntil([&] { return !order.empty(); }));
  RunFrames(5);
  EXPECT_THAT(order, ElementsAre("error"));
  EXPECT_EQ(service->GetMyUserModel()->CampName, "Fern Camp");
  QVNakamaFriendService::RemoveLoadedFriendProfile(listener);
}

TEST_F(FriendServiceTest, AccountOperationsCallBackOnce) {
  std::vector<std::string> answers;
  const auto note = [&](const char* what) {
    return [&answers, what](bool ok) { answers.push_back(std::string(what) + (ok ? " true" : " false")); };
  };
  service->SetAsSecondaryDevice("TAG", "nk-1", note("secondary"));
  EXPECT_THAT(answers, ElementsAre("secondary true"));
  EXPECT_TRUE(server.Record().Entries().empty());

  // Signed out, the hijack signs in and answers its result; signed in, it answers at once.
  service->HijackFacebookLink(note("hijack"));
  // The first hijack has to finish before the second is made, or both would start signed out. The
  // remaining calls then find a live session, which keeps the device sign-ins at one.
  ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
  service->HijackFacebookLink(note("hijack"));
  service->LinkFacebook(note("link"));
  service->Authenticate(note("authenticate"));
  ASSERT_TRUE(RunUntil([&] { return answers.size() == 5; }));
  RunFrames(10);
  EXPECT_THAT(answers, ElementsAre("secondary true", "hijack true", "hijack true", "link true", "authenticate true"));
  EXPECT_EQ(DeviceAuths(), 1);
}

// Without a sign-in every guarded operation fails once (with -1 for a gift, false for a claim) and
// nothing but the failed sign-in reaches the server.
TEST_F(FriendServiceTest, GuardedOperationsFailOnceWhenTheSignInFails) {
  const auto user = std::make_shared<QVUserModel>();
  user->Id = "u-1";
  const auto request = std::make_shared<QVFriendRequestModel>(user, nullptr, "n-1", "", 0);
  // The operations differ in their signatures, so each lambda reduces one to a plain success or
  // error and Answers can run them all. The index in the trace is the place in this list: 3 is the
  // gift, 13 the claim of the dragon.
  const std::vector<std::function<void(ISocialModuleFriendService::Callback, ISocialModuleFriendService::Callback)>>
      operations{
          [&](auto ok, auto error) { service->GetFriendLists([ok](const auto&) { ok(); }, error); },
          [&](auto ok, auto error) { service->VisitCamp(user, ok, error); },
          [&](auto ok, auto error) { service->GetUserByTag("T", [ok](const auto&) { ok(); }, error); },
          [&](auto ok, auto error) { service->SendGiftToUser(user, {"u", "g", ""}, ok, [error](int code) {
                                       if (code == -1) error();
                                     }); },
          [&](auto ok, auto error) { service->InviteFriend(user, "search", [ok](const auto&) { ok(); }, error); },
          [&](auto ok, auto error) { service->GetRequestsList(0, [ok](const auto&) { ok(); }, error); },
          [&](auto ok, auto error) { service->RespondGiftRequest("k", 1, [ok](const auto&) { ok(); }, error); },
          [&](auto ok, auto error) { service->RespondGiftRequestBulk({"k"}, 1, [ok](const auto&) { ok(); }, error); },
          [&](auto ok, auto error) { service->RespondFriendRequest(request, 0, [ok](const auto&) { ok(); }, error); },
          [&](auto ok, auto error) { service->BlockPlayer(user, ok, error); },
          [&](auto ok, auto error) { service->UnblockPlayer(user, ok, error); },
          [&](auto ok, auto error) { service->GetFindFriendsList(3, [ok](const auto&) { ok(); }, error); },
          [&](auto ok, auto error) { service->SetUserShowHideStatus(user, true, ok, error); },
          [&](auto ok, auto error) { service->TryClaimSocialDragon([ok, error](bool b) { b ? ok() : error(); }); },
      };
  for (std::size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE(i);
    server.InjectFault("authenticate/device", GameServerModule::Refuse(401, 16));
    server.Record().Clear();
    EXPECT_THAT(Answers(operations[i]), ElementsAre("error"));
    for (const std::string& line : Requests()) EXPECT_THAT(line, HasSubstr("authenticate/device"));
  }
  EXPECT_EQ(service->GetRequestCount(), 0);
  EXPECT_TRUE(service->GetCachedNotificationsList(10, 5).empty());
  EXPECT_TRUE(service->IsSuggestionsCacheExpired());
}

TEST(FriendService, WithoutASessionObjectItIsNeverSignedIn) {
  platform::Engine engine;
  const auto alone = std::make_shared<QVNakamaFriendService>(nullptr);
  EXPECT_FALSE(alone->IsAuthenticated());
  platform::Task<bool> signIn = alone->Authenticate();
  // The task must be complete on return. No frame is run, so a sign-in still waiting would fail
  // here and not hang.
  ASSERT_TRUE(signIn.IsCompleted());
  EXPECT_FALSE(signIn.Result());
  EXPECT_FALSE(alone->CanSetCampProfile());
}

}  // namespace
}  // namespace ashvale

namespace ashvale {
namespace {

// A visit asks the server for the camp once and ends in the failure callback whatever the reply:
// a reply is never built into a camp, however it is shaped.
TEST_F(FriendServiceTest, AVisitAsksTheServerOnceAndFailsWhateverTheReply) {
  const auto user = std::make_shared<QVUserModel>();
  user->Id = "u-visited";
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  const std::vector<std::pair<const char*, std::string>> replies{
      {"a camp", R"({"status_code":1,"payload":{"camp":"{\"m_cellsData\":[]}","dragons":"{}"}})"},
      {"refused", R"({"status_code":-1010})"},
      {"camp not a text", R"({"status_code":1,"payload":{"camp":{"m_drawnObjectsData":[1,2]},"dragons":7}})"},
      {"nested too deep", R"({"status_code":1,"payload":)" + deep + "}"},
      {"huge", R"({"status_code":1,"payload":{"camp":")" + std::string(2'000'000, 'A') + R"(","dragons":""}})"},
      {"not JSON", "<html>"},
  };
  for (const auto& [name, reply] : replies) {
    SCOPED_TRACE(name);
    Answer("friend_visit", reply);
    server.Record().Clear();
    EXPECT_THAT(Answers([&](auto ok, auto error) { service->VisitCamp(user, ok, error); }), ElementsAre("error"));
    // The first round also records the sign-in the guard makes, so the visits are picked out
    // before comparing. One entry shows that a bad reply does not lead to a second request.
    std::vector<std::string> visits;
    for (const std::string& line : Requests())
      if (line.find("friend_visit") != std::string::npos) visits.push_back(line);
    EXPECT_THAT(visits, ElementsAre(R"(rpc friend_visit {"userId":"u-visited"})"));
  }
  EXPECT_THAT(Answers([&](auto ok, auto error) { service->VisitCamp(nullptr, ok, error); }), ElementsAre("error"));
}

}  // namespace
}  // namespace ashvale

namespace ashvale {
namespace {

// The built-in friend's camp is entered from the game's own texts without a sign-in or a server
// call; a plain player carrying that friend's id, missing texts or texts the game cannot read take
// the server's way, which ends in the error callback.
TEST_F(FriendServiceTest, TheBuiltInFriendsCampIsEnteredSignedOutAndEverythingElseTakesTheServersWay) {
  std::vector<std::pair<std::string, std::string>> entered;
  bool readable = true;
  // Stands in for the game's own loading of a camp. It records both texts and returns the value of
  // readable, so a later step can play a camp the game rejects. It is set on the class and refers
  // to locals, so it is cleared at the end.
  QVNakamaFriendService::SetBuiltInCampVisit(
      [&](const std::shared_ptr<QVUserModel>&, const std::string& camp, const std::string& monsters) {
        entered.emplace_back(camp, monsters);
        return readable;
      });
  engine.resources().AddText(QVNakamaFriendService::kBuiltInCampResource, R"({"0":1})");
  engine.resources().AddText(QVNakamaFriendService::kBuiltInMonstersResource, R"({"0":{}})");
  std::shared_ptr<QVUserModel> npc;
  service->GetNPCs([&npc](const auto& list) { npc = list.front(); }, nullptr);
  ASSERT_NE(npc, nullptr);

  EXPECT_THAT(Answers([&](auto ok, auto error) { service->VisitCamp(npc, ok, error); }), ElementsAre("success"));
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].first, R"({"0":1})");
  EXPECT_EQ(entered[0].second, R"({"0":{}})");
  EXPECT_FALSE(service->IsAuthenticated());
  EXPECT_TRUE(server.Record().Entries().empty()) << "no sign-in and no server call";

  Answer("friend_visit", R"({"status_code":-1010})");
  const auto visits = [this] {
    int count = 0;
    // Each comparison adds 0 or 1. The record is not cleared in between, so the expected counts
    // run on as 1, 2 and 3.
    for (const std::string& line : Requests()) count += line.find("friend_visit") != std::string::npos;
    return count;
  };
  // Same id, but a plain model and not the object from GetNPCs. The id alone must not open the
  // built-in camp.
  auto lookalike = std::make_shared<QVUserModel>();
  lookalike->Id = QVNakamaFriendService::NPC_ID;
  EXPECT_THAT(Answers([&](auto ok, auto error) { service->VisitCamp(lookalike, ok, error); }), ElementsAre("error"));
  EXPECT_EQ(visits(), 1) << "a plain model with the friend's id asks the server";

  // The texts are found and passed on, but the game turns them down. The service then falls back
  // to the server, whose refusal gives the error.
  readable = false;
  EXPECT_THAT(Answers([&](auto ok, auto error) { service->VisitCamp(npc, ok, error); }), ElementsAre("error"));
  EXPECT_EQ(visits(), 2) << "texts the game cannot read";

  // With one of the two texts gone the hook is not called at all, which is why entered stays at 2:
  // the good visit and the unreadable one.
  engine.resources().RemoveText(QVNakamaFriendService::kBuiltInMonstersResource);
  readable = true;
  EXPECT_THAT(Answers([&](auto ok, auto error) { service->VisitCamp(npc, ok, error); }), ElementsAre("error"));
  EXPECT_EQ(visits(), 3) << "a missing text";
  EXPECT_EQ(entered.size(), 2u);
  QVNakamaFriendService::SetBuiltInCampVisit(nullptr);
  engine.resources().RemoveText(QVNakamaFriendService::kBuiltInCampResource);
}

}  // namespace
}  // namespace ashvale

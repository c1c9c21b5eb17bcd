/*
 * Runs the social friends service against a scripted GameSparks client, an in-memory preference
 * store and a clock that stands still until a test moves it. Boot builds and starts a backend from
 * canned answers, then Restart puts a new service on it, and running frames delivers the replies
 * to the callbacks. Tests count the sent events by key to tell a request that went out from one
 * the service settled by itself. The store outlives the service within a test, so gift and invite
 * state can be followed across a restart.
 */
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/QVSocialFriendsService.h"
#include "backend/gbs/AVSocialGBSModule.h"
#include "backend/gbs/AVSocialGBSModuleConsts.h"
#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/GameBackendModuleType.h"
#include "core/QVDate.h"
#include "gbs/ScriptedBackend.h"
#include "support/LogCapture.h"

namespace ashvale::gbs_test {
namespace {

using Answer = GameSparksScript::Answer;
using Json = nlohmann::json;
using Service = QVSocialFriendsService;
using namespace std::chrono_literals;

// A preference store in memory with the kinds the service keeps.
class Preferences final : public testing_support::PreferenceStoreDouble {
 public:
  using Value = std::variant<std::string, int, std::int64_t>;
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override { Put(key, std::string(value)); }
  void SetInt(std::string_view key, int value, PreferenceFlush) override { Put(key, value); }
  void SetLong(std::string_view key, std::int64_t value, PreferenceFlush) override { Put(key, value); }
  void Remove(std::string_view key) override { values.erase(std::string(key)); }
  bool HasKey(std::string_view key) const override { return values.count(std::string(key)) > 0; }
  std::string GetString(std::string_view key, std::string_view d) const override { return Get<std::string>(key, std::string(d)); }
  int GetInt(std::string_view key, int d) const override { return Get<int>(key, d); }
  std::int64_t GetLong(std::string_view key, std::int64_t d) const override { return Get<std::int64_t>(key, d); }

  std::map<std::string, Value> values;
  int writes = 0;

 private:
  void Put(std::string_view key, Value value) {
    values[std::string(key)] = std::move(value);
    ++writes;
  }
  // A key that holds another kind gives the default, as if it were missing: an int read with
  // GetLong is not converted. A value must therefore be read as the kind it was written as.
  template <class T>
  T Get(std::string_view key, T d) const {
    const auto found = values.find(std::string(key));
    return found != values.end() && std::holds_alternative<T>(found->second) ? std::get<T>(found->second) : d;
  }
};

std::string Reply(const std::string& responseData) {
  return R"({"result":{"status":"ok","data":{"responseData":)" + responseData + "}}}";
}

std::string Profile(const std::string& id, const std::string& camp = "Camp") {
  return R"({"qvProfileID":")" + id + R"(","playerTag":"T-)" + id + R"(","playerName":"N-)" + id +
         R"(","campName":")" + camp + R"(","metaProfile":{"starCount":3,"dragonPower":40,"score":500,)"
         R"("dragonsDiscovered":6,"bestLevelID":"L2"}})";
}

// The service over the game-backend service with its social module, on a scripted client and a
// clock of the test's own.
class SocialFriends : public ::testing::Test {
 protected:
  void Boot(GameSparksScript script) {
    // One backend at a time: the old one's end resets what the modules share.
    if (service) service->Destroy();
    // The service goes before the backend because it was given a plain pointer to the backend's
    // service.
    service.reset();
    backend.reset();
    // A test that does not script the enabling gets a good answer with the profile "me"; one that
    // does, for example to make it fail, keeps its own.
    if (!script.logEvents.count(Service::kEnableEventKey))
      script.logEvents[Service::kEnableEventKey] = {Answer::Data(Reply(R"({"profileData":)" + Profile("me") + "}"))};
    backend = std::make_unique<ScriptedBackend>(
        std::move(script), std::string("Gamesparks"),
        std::any(std::vector<GameBackendModuleType>{GameBackendModuleType::Of<AVSocialGBSModule>()}));
    backend->Start();
    Restart();
  }
  // A new service on the same store, as after a restart of the game.
  void Restart() {
    if (service) service->Destroy();
    service = std::make_shared<Service>();
    // Store, backend and clock go in before Awake and Start, so start-up already runs on the
    // test's own. The store is a member of the fixture and is not emptied here, which is what
    // carries state over to the new service.
    service->SetServicesForTests(&preferences, backend->service.get());
    service->SetUtcClockForTests([this] { return now; });
    service->Awake();
    service->Start();
    backend->Frames(3);
  }
  std::size_t Sent(const char* eventKey) const { return backend->client->CountLogEvents(eventKey); }
  std::shared_ptr<QVUserModel> User(const std::string& id) {
    auto user = std::make_shared<QVUserModel>();
    user->Id = id;
    user->Tag = "T-" + id;
    return user;
  }
  // One gift to `id`; what the callbacks saw: "success", "error <code>" or "" (neither).
  std::string Gift(const std::string& id) {
    // Stays empty when the service drops the gift without calling back. Two frames are enough for
    // a scripted answer, so an empty result means ignored and not late.
    std::string seen;
    service->SendGiftToUser(
        User(id), QVGiftModel(id, "Egg_1", ""), [&] { seen = "success"; },
        [&](std::int32_t code) { seen = "error " + std::to_string(code); });
    backend->Frames(2);
    return seen;
  }

  void TearDown() override {
    if (service) service->Destroy();
  }

  UtcDateTime now = QVDate::FromUnixTime(1'800'000'000);
  Preferences preferences;
  std::unique_ptr<ScriptedBackend> backend;
  // Declared last so that it is destroyed first: it was given plain pointers to the store and to
  // the backend's service, and a clock that reads now through the fixture.
  std::shared_ptr<Service> service;
};

TEST_F(SocialFriends, TheSocialModuleIsEnabledOnTheFirstSignInWithTheOwnProfile) {
  testing_support::LogCapture log;
  Boot({});
  ASSERT_EQ(Sent(Service::kEnableEventKey), 1u);
  EXPECT_EQ(Sent("avSocialEnableSocialModuleForPlayer"), 0u) << "not the module's key";
  const auto& request = backend->client->LogEvents().back();
  EXPECT_EQ(Json::parse(request.attributes.at(0).second).at("qvClientID"), "nimbrel-1");
  ASSERT_NE(service->GetMyUserModel(), nullptr);
  EXPECT_EQ(service->GetMyUserModel()->Id, "me");
  EXPECT_EQ(service->GetMyUserModel()->DragonPower, 40);
  EXPECT_TRUE(service->CanSetCampProfile());
  EXPECT_TRUE(service->HasCampProfileBeenSet());
  EXPECT_TRUE(log.Contains("Social module is enabled for current user!"));
  EXPECT_FALSE(log.Contains("T-me")) << "the profile stays out of the log";
  // Answered: a later sign-in sends nothing more.
  GameBackendModules::AuthenticationModule()->Authenticate([] {}, [](const auto&) {});
  backend->Frames(3);
  EXPECT_EQ(Sent(Service::kEnableEventKey), 1u);
}

TEST_F(SocialFriends, AFailedEnableLeavesNoProfile) {
  GameSparksScript script;
  script.logEvents[Service::kEnableEventKey] = {Answer::Errors(R"({"code":"OFF"})")};
  Boot(script);
  EXPECT_EQ(service->GetMyUserModel(), nullptr);
  EXPECT_FALSE(service->CanSetCampProfile());
  // The module still counts as enabled after the failure; the missing profile is what shows that
  // the enabling did not work.
  EXPECT_TRUE(service->IsSocialModuleEnabled());
}

TEST_F(SocialFriends, FiveGiftsCloseTheWindowForADayAndTheNextCountReopensIt) {
  GameSparksScript script;
  script.logEvents["avSocialSendGift"] = {Answer::Data(Reply(R"({"giftRequestKey":"k"})"))};
  Boot(script);
  EXPECT_EQ(service->GetNumberOfGiftsLeftToSend(), 5);
  // The limit is five gifts per window, so the number left goes from 5 to 0 here and the cooldown
  // is on afterwards. The one scripted answer serves all five sends.
  for (const char* id : {"a", "b", "c", "d", "e"}) EXPECT_EQ(Gift(id), "success") << id;
  EXPECT_EQ(service->GetNumberOfGiftsLeftToSend(), 0);
  EXPECT_TRUE(service->IsGiftingInCooldown());
  EXPECT_EQ(preferences.GetString(Service::PERSISTENCY_KEY__LOCAL_GIFT_SENT_USERS, ""), R"(["a","b","c","d","e"])");

  // A sixth gift and a repeated one call nothing and send nothing.
  EXPECT_EQ(Gift("f"), "");
  EXPECT_EQ(Sent("avSocialSendGift"), 5u);

  // Both sides of the limit are tried: one second short of 24 hours the window is still closed,
  // and at exactly 24 hours it is open. After that the stored list is an empty array and not a
  // removed key.
  now += 24h - 1s;
  EXPECT_TRUE(service->IsGiftingInCooldown());
  EXPECT_EQ(service->GetNumberOfGiftsLeftToSend(), 0);
  now += 1s;
  EXPECT_FALSE(service->IsGiftingInCooldown());
  EXPECT_EQ(service->GetNumberOfGiftsLeftToSend(), 5);
  EXPECT_EQ(preferences.GetString(Service::PERSISTENCY_KEY__LOCAL_GIFT_SENT_USERS, ""), "[]");
}

TEST_F(SocialFriends, ASecondGiftToOneUserWaitsForTheNextGiftListAndARefusedGiftIsMinusOne) {
  GameSparksScript script;
  // Answers are used in order, one per request sent. The first gift to "a" takes the good one, the
  // repeat is not sent and takes none, so "b" gets the error.
  script.logEvents["avSocialSendGift"] = {Answer::Data(Reply("{}")), Answer::Errors(R"({"code":"NO"})")};
  script.logEvents["avSocialGetGiftLists"] = {Answer::Data(Reply(R"({"receivedGiftsList":[]})"))};
  Boot(script);
  EXPECT_EQ(Gift("a"), "success");
  EXPECT_TRUE(service->HasUserBeenSentGift(User("a")));
  EXPECT_EQ(Gift("a"), "");
  EXPECT_EQ(Sent("avSocialSendGift"), 1u);
  // The backend's own code NO is not passed on; the caller gets -1. A refused gift does not count
  // against the limit either, so 5 minus 1 leaves 4.
  EXPECT_EQ(Gift("b"), "error -1");
  EXPECT_EQ(service->GetNumberOfGiftsLeftToSend(), 4);
  service->GetGiftRequestLists([](const auto&) {}, [] {});
  backend->Frames(2);
  EXPECT_FALSE(service->HasUserBeenSentGift(User("a")));
}

TEST_F(SocialFriends, InvitesCountOncePer23HoursAndFourClaimTheDragon) {
  Boot({});
  std::vector<bool> answers;
  const auto invite = [&] { service->SocialInviteSent([&](bool counted) { answers.push_back(counted); }); };
  invite();
  // 22 hours are too few, so the second invite answers false and the count stays 1. The invites in
  // the loop then fall 45 and 68 hours after the first and both count, which makes 3.
  now += 22h;
  invite();
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(service->GetSocialInvitesSent(), 1);
  for (int i = 0; i < 2; ++i) {
    now += 23h;
    invite();
  }
  EXPECT_EQ(service->GetSocialInvitesSent(), 3);
  EXPECT_FALSE(service->CanClaimSocialDragon());
  bool claimed = true;
  service->TryClaimSocialDragon([&](bool ok) { claimed = ok; });
  EXPECT_FALSE(claimed);
  EXPECT_EQ(service->GetSocialInvitesSent(), 3);
  now += 23h;
  invite();
  EXPECT_TRUE(service->CanClaimSocialDragon());
  service->TryClaimSocialDragon([&](bool ok) { claimed = ok; });
  EXPECT_TRUE(claimed);
  EXPECT_EQ(service->GetSocialInvitesSent(), 0);
}

TEST_F(SocialFriends, ARestartKeepsTheCountsAndTheirResetTimes) {
  GameSparksScript script;
  script.logEvents["avSocialSendGift"] = {Answer::Data(Reply("{}"))};
  Boot(script);
  for (const char* id : {"a", "b", "c", "d", "e"}) ASSERT_EQ(Gift(id), "success");
  service->SocialInviteSent(nullptr);
  now += 1h;
  // One hour is inside both the 24-hour gift window and the 23-hour invite window. The new service
  // starts without the old one's memory, so the counts, the cooldowns and the order of the ids
  // have to come from the store.
  Restart();
  EXPECT_EQ(service->GiftsSent(), 5);
  EXPECT_TRUE(service->IsGiftingInCooldown());
  EXPECT_EQ(service->GetNumberOfGiftsLeftToSend(), 0);
  EXPECT_TRUE(service->IsSocialInviteInCooldown());
  EXPECT_EQ(service->GetSocialInvitesSent(), 1);
  EXPECT_EQ(service->GiftedUserIds(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(SocialFriends, AnOldListUnderTheEmptyKeyMovesOnceAndAnUnreadableOneStartsEmpty) {
  // The field old is the text under the former key and kept the one under the present key; nullopt
  // leaves the key out. Valid JSON that is not a list of strings, such as [1,2], is logged as
  // unreadable, while a missing list is not.
  struct Case {
    const char* what;
    std::optional<std::string> old;
    std::optional<std::string> kept;
    std::vector<std::string> expected;
    bool logged;
  };
  const Case cases[] = {
      {"old list", R"(["x","y"])", std::nullopt, {"x", "y"}, false},
      {"kept list wins", R"(["x"])", R"(["z"])", {"z"}, false},
      {"old list unreadable", "not json", std::nullopt, {}, true},
      {"kept list of numbers", std::nullopt, "[1,2]", {}, true},
      {"nothing", std::nullopt, std::nullopt, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    preferences.values.clear();
    if (c.old) preferences.values[""] = *c.old;
    if (c.kept) preferences.values[Service::PERSISTENCY_KEY__LOCAL_GIFT_SENT_USERS] = *c.kept;
    testing_support::LogCapture log;
    Boot({});
    EXPECT_EQ(service->GiftedUserIds(), c.expected);
    EXPECT_EQ(log.Contains("The stored list of gifted players"), c.logged);
    // With no kept list the former key must be gone and the present one written, even when nothing
    // usable was found: an unreadable or missing list is stored as an empty array.
    if (!c.kept) {
      EXPECT_FALSE(preferences.HasKey("")) << "moved";
      EXPECT_EQ(preferences.GetString(Service::PERSISTENCY_KEY__LOCAL_GIFT_SENT_USERS, ""), Json(c.expected).dump());
    }
  }
}

TEST_F(SocialFriends, SuggestionsAreCachedForADayAndPrunedByInvitesAndSentRequests) {
  GameSparksScript script;
  script.logEvents["avSocialGetRandomFriendSuggestions"] = {
      Answer::Data(Reply(R"({"randomPlayersList":[)" + Profile("s1") + "," + Profile("s2") + "," + Profile("s3") + "]}"))};
  script.logEvents["avSocialGetPlayerProfileList"] = {Answer::Data(Reply(R"({"profileDataList":[)" + Profile("s3") + "]}"))};
  script.logEvents["avSocialSendFriendRequest"] = {Answer::Data(Reply(
      R"({"friendRequestData":{"playerID_1":"me","playerID_2":"s1","status":0,"source":"INGAME","requestKey":"rq"}})"))};
  script.logEvents["avSocialGetFriendRequests"] = {
      Answer::Data(Reply(R"({"activeFriendRequestsList":[],"activeSentFriendRequestsIDList":["s2"]})"))};
  Boot(script);
  std::vector<std::string> ids;
  const auto ask = [&] {
    ids = {"<none>"};
    service->GetFindFriendsList(
        3,
        [&](const std::vector<std::shared_ptr<QVUserModel>>& users) {
          ids.clear();
          for (const auto& user : users) ids.push_back(user->Id);
        },
        [] {});
    backend->Frames(2);
  };
  ask();
  EXPECT_EQ(ids, (std::vector<std::string>{"s1", "s2", "s3"}));
  std::shared_ptr<QVFriendRequestModel> request;
  // The invite takes s1 out of the cached suggestions, and the list of sent requests fetched next
  // takes out s2. Of the three, s3 is left.
  service->InviteFriend(User("s1"), "INGAME", [&](const auto& r) { request = r; }, [] {});
  backend->Frames(2);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->RequestKey, "rq");
  service->GetFriendsRequestsList([](const auto&) {}, [] {});
  backend->Frames(2);
  EXPECT_EQ(service->CachedFindFriendsIds(), (std::vector<std::string>{"s3"}));
  // Inside the day the cached ids are kept and their profiles fetched by id, here s3 alone. One
  // hour more makes 24, and a new random list is asked for, the second one.
  now += 23h;
  ask();
  EXPECT_EQ(ids, (std::vector<std::string>{"s3"}));
  ASSERT_EQ(Sent("avSocialGetPlayerProfileList"), 1u);
  EXPECT_EQ(Json::parse(backend->client->LogEvents().back().attributes.at(0).second).at("qvClientIDsToGet"),
            Json::array({"s3"}));
  now += 1h;
  ask();
  EXPECT_EQ(Sent("avSocialGetRandomFriendSuggestions"), 2u);
}

TEST_F(SocialFriends, EmptySuggestionsAnswerAtOnceWithoutARequest) {
  GameSparksScript script;
  script.logEvents["avSocialGetRandomFriendSuggestions"] = {Answer::Data(Reply(R"({"randomPlayersList":[]})"))};
  Boot(script);
  int answers = 0;
  service->GetFindFriendsList(3, [&](const auto& users) { answers += users.empty(); }, [] {});
  backend->Frames(2);
  const std::size_t sent = backend->client->LogEvents().size();
  // No frame runs after this call, so the answer cannot come from a reply. An empty list is a
  // valid cached result and leaves no id whose profile would have to be fetched.
  service->GetFindFriendsList(3, [&](const auto& users) { answers += users.empty(); }, [] {});
  EXPECT_EQ(answers, 2) << "the second answer comes inside the call";
  EXPECT_EQ(backend->client->LogEvents().size(), sent);
}

TEST_F(SocialFriends, AnAcceptedRequestAsksForARefreshUntilTheNextFriendList) {
  GameSparksScript script;
  script.logEvents["avSocialRespondFriendRequest"] = {Answer::Data(Reply(R"({"requestKey":"rk"})"))};
  // Three entries try different shapes: f1 is complete, the second has no profile and is left out,
  // and f2 has a profile but no metaProfile, so it is kept with its dragon power at 0.
  script.logEvents["avSocialGetFriendLists"] = {Answer::Data(Reply(
      R"({"activeFriendsList":[{"profileData":)" + Profile("f1") +
      R"(,"source":"INGAME","status":0},{"source":"INGAME"},{"profileData":{"qvProfileID":"f2","profileType":1}}]})"))};
  Boot(script);
  auto request = std::make_shared<QVFriendRequestModel>(User("f1"), nullptr, "rk", "INGAME", 0);
  std::string key;
  service->RespondFriendRequest(request, AVSocialGBSModuleConsts::FriendRequestResponseType::REJECT,
                                [&](const std::string& k) { key = k; }, [] {});
  backend->Frames(2);
  EXPECT_EQ(key, "rk");
  EXPECT_FALSE(service->NeedsRefresh());
  // Accepting marks the friend list as out of date, which rejecting did not. The success callback
  // is null here and the mark is set all the same.
  service->RespondFriendRequest(request, AVSocialGBSModuleConsts::FriendRequestResponseType::ACCEPT, nullptr, [] {});
  backend->Frames(2);
  EXPECT_TRUE(service->NeedsRefresh());
  bool refreshAtAnswer = false;
  std::vector<std::shared_ptr<QVUserModel::Friend>> friends;
  service->GetFriendLists(
      [&](const auto& list) {
        friends = list;
        refreshAtAnswer = service->NeedsRefresh();
      },
      [] {});
  backend->Frames(2);
  EXPECT_TRUE(refreshAtAnswer) << "cleared after the callback";
  EXPECT_FALSE(service->NeedsRefresh());
  ASSERT_EQ(friends.size(), 2u) << "the entry without a profile is skipped";
  EXPECT_EQ(friends[0]->Id, "f1");
  EXPECT_EQ(friends[0]->Name, "N-f1");
  EXPECT_EQ(friends[0]->DragonPower, 40);
  EXPECT_EQ(friends[0]->Source, "INGAME");
  EXPECT_EQ(friends[1]->ProfileType, 1);
  EXPECT_EQ(friends[1]->DragonPower, 0) << "no figures without the meta profile";
  ASSERT_EQ(Sent("avSocialGetFriendLists"), 1u);
  const Json flags = Json::parse(backend->client->LogEvents().back().attributes.at(0).second);
  EXPECT_TRUE(flags.at("fetchHiddenFriendsListFlag").get<bool>());
  EXPECT_TRUE(flags.at("fetchBlockedPlayerListFlag").get<bool>());
}

TEST_F(SocialFriends, WhatTheBackendDoesNotAnswerCallsNoCallback) {
  GameSparksScript script;
  script.logEvents["avSocialGetPlayerProfileByTag"] = {Answer::Data(Reply("{}"))};
  Boot(script);
  int calls = 0;
  // The reply is good but carries no profile, and the service then calls neither callback. Code
  // that waits for one of them gets no answer for an unknown tag.
  service->GetUserByTag("UNKNOWN", [&](const auto&) { ++calls; }, [&] { ++calls; });
  backend->Frames(2);
  EXPECT_EQ(calls, 0);
  // Success would add 1 and an error adds 10, so a total of 10 means one error and no success. No
  // frame runs before the check, so the error comes inside the call.
  service->BlockPlayer(nullptr, [&] { ++calls; }, [&] { calls += 10; });
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(Sent("avSocialBlockPlayer"), 0u);
}

}  // namespace
}  // namespace ashvale::gbs_test

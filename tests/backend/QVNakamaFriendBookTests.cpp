// The friend service's friends book against the loopback game server: its freshness, how the
// server's friend states sort, tag search, sending, answering and blocking requests, the built-in
// friend and the suggestion cache in the preferences.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "FriendServiceFixture.h"
#include "core/Timer.h"

namespace ashvale {
namespace {

using loopback::GameServerModule;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_friends::FriendServiceFixture;
using testing_friends::OtherPlayer;

// The ticks from 0001-01-01 to 1970-01-01 at 10,000,000 per second: 719,162 days of 86,400
// seconds.
constexpr std::int64_t kTicksAt1970 = 621'355'968'000'000'000LL;

// Adds the raw count with no unit conversion, so the result is right as long as UtcDateTime counts
// in steps of 100 ns from 1970. Four hours then come to 144,000,000,000 ticks.
std::int64_t TicksOf(UtcDateTime date) {
  return date.time_since_epoch().count() + kTicksAt1970;
}

// Keeps the order of the list. Callers that don't care about the order compare with
// UnorderedElementsAre.
std::vector<std::string> Ids(const std::vector<std::shared_ptr<QVUserModel::Friend>>& friends) {
  std::vector<std::string> ids;
  for (const auto& entry : friends) ids.push_back(entry->Id);
  return ids;
}

// Turns the service's callback answers into plain return values, so a test can read as a sequence
// of steps. The service, the server, the clock `now` and the collected reports come from the
// fixture and are shared by the helpers and the test bodies.
class FriendBook : public FriendServiceFixture {
 protected:
  // The friend list through the service: the list, or none on error.
  std::optional<std::vector<std::shared_ptr<QVUserModel::Friend>>> FriendList() {
    // Stays without a value when the error callback runs. A failure is therefore different from a
    // successful answer with no friends, which is an empty list.
    std::optional<std::vector<std::shared_ptr<QVUserModel::Friend>>> list;
    bool answered = false;
    service->GetFriendLists(
        [&](const auto& friends) {
          list = friends;
          answered = true;
        },
        [&] { answered = true; });
    // The callbacks write to locals of this method, so one of them has to run before it returns.
    // EXPECT is used because the ASSERT macros need a function that returns void.
    EXPECT_TRUE(RunUntil([&] { return answered; }));
    return list;
  }
  // Fills in just the id and leaves the other fields at their defaults, which is enough for the
  // calls made with it here.
  std::shared_ptr<QVUserModel> User(const std::string& id) {
    auto user = std::make_shared<QVUserModel>();
    user->Id = id;
    return user;
  }
  std::shared_ptr<QVFriendRequestModel> Request(const std::string& fromId, const std::string& key) {
    return std::make_shared<QVFriendRequestModel>(User(fromId), service->GetMyUserModel(), key, "", 0);
  }
  static constexpr const char* kListFriends = "GET /v2/friend?limit=1000";
};

// The states of the server's edges sort into friends (blocked marked) and pending; a disabled
// requester is dropped. A list younger than 10 minutes answers from memory; 10:01 asks again.
TEST_F(FriendBook, TheListSortsTheServerStatesAndIsFreshForTenMinutes) {
  const OtherPlayer mutual = MakeFriend("device-fern-0001", "Fern", R"({"tag":"FERN1"})");
  const OtherPlayer blocked = MakeFriend("device-moss-0001", "Moss", R"({"tag":"MOSS1"})");
  const OtherPlayer asked = MakePlayer("device-reed-0001", "Reed", R"({"tag":"REED1"})");
  const OtherPlayer asking = MakePlayer("device-sage-0001", "Sage", R"({"tag":"SAGE1"})");
  const OtherPlayer disabled = MakePlayer("device-void-0001", "Void", R"({"tag":"VOID1","disabled":true})");
  // These two requests go from the other player to me, while the one to Reed goes the other way
  // through InviteFriend below. Both directions have to end up as pending.
  RequestFriend(asking, me);
  RequestFriend(disabled, me);
  ASSERT_THAT(Answers([&](auto ok, auto error) { service->BlockPlayer(User(blocked.id), ok, error); }),
              ElementsAre("success"));
  ASSERT_THAT(Answers([&](auto ok, auto error) {
                // InviteFriend hands its success callback a record, while ok takes no argument, so
                // this lambda adapts one to the other. It copies ok because the answer can arrive
                // after the outer lambda has returned.
                service->InviteFriend(User(asked.id), "", [ok](const auto&) { ok(); }, error);
              }),
              ElementsAre("success"));
  // Drops the requests made by the setup, so the counts below start from zero.
  server.Record().Clear();

  const auto list = FriendList();
  ASSERT_TRUE(list);
  EXPECT_THAT(Ids(*list), testing::UnorderedElementsAre(mutual.id, blocked.id));
  // Checks the mark both ways: true for Moss, false for Fern. The streamed id tells which entry
  // failed.
  for (const auto& entry : *list) EXPECT_EQ(entry->IsBlocked, entry->Id == blocked.id) << entry->Id;
  const FriendsBook& book = service->Friends();
  EXPECT_TRUE(book.IsPending(asked.id));
  EXPECT_TRUE(book.IsPending(asking.id));
  EXPECT_FALSE(book.IsPending(disabled.id));
  EXPECT_FALSE(book.IsFriend(disabled.id));
  // A request that came in rules out an invitation just as an existing friendship does.
  EXPECT_FALSE(service->CanInvite(asking.id));
  EXPECT_FALSE(service->CanInvite(mutual.id));
  // The dropped requester is neither a friend nor pending, so nothing in the book stands in the
  // way of inviting that player.
  EXPECT_TRUE(service->CanInvite(disabled.id));
  EXPECT_TRUE(service->HasInviteBeenSent(User(asked.id)));
  EXPECT_FALSE(service->HasInviteBeenSent(User("")));
  EXPECT_EQ(Count(kListFriends), 1);

  struct Case {
    std::chrono::seconds after;
    int lists;
  };
  // Both cases count from this one moment. At exactly 600 seconds the book still answers and the
  // count stays 1; at 601 it asks again and the count becomes 2. The cases must run in this order,
  // because the second one refills the book and the counts add up.
  const UtcDateTime filled = now;
  for (const Case& c : {Case{std::chrono::seconds(600), 1}, Case{std::chrono::seconds(601), 2}}) {
    SCOPED_TRACE(c.after.count());
    now = filled + c.after;
    ASSERT_TRUE(FriendList());
    EXPECT_EQ(Count(kListFriends), c.lists);
  }

  // A failed refresh keeps the earlier book and reports the failure.
  now += std::chrono::minutes(11);
  // The clock now stands 11 minutes after the refill at 601 seconds, so the list is stale and the
  // request really meets the fault. With a fresh book the answer would come from memory and the
  // refusal would go unnoticed.
  server.InjectFault("friend", GameServerModule::Refuse(500, 13));
  EXPECT_FALSE(FriendList());
  EXPECT_THAT(Ids(service->Friends().GetList()), testing::UnorderedElementsAre(mutual.id, blocked.id));
}

// Tag search answers a known friend from the book; a blocked friend's tag goes to the server.
TEST_F(FriendBook, TagSearchFindsUnblockedFriendsInTheBookAndAsksTheServerOtherwise) {
  const OtherPlayer fern = MakeFriend("device-fern-0001", "Fern", R"({"tag":"FERN1"})");
  const OtherPlayer moss = MakeFriend("device-moss-0001", "Moss", R"({"tag":"MOSS1"})");
  ASSERT_TRUE(FriendList());
  ASSERT_THAT(Answers([&](auto ok, auto error) { service->BlockPlayer(User(moss.id), ok, error); }),
              ElementsAre("success"));
  // Blocking leaves the book as it was; the blocked mark arrives with the next list from the
  // server. The clock has to pass the ten minutes for the second FriendList to fetch it.
  now += std::chrono::minutes(11);
  ASSERT_TRUE(FriendList());
  // The id of the real player is spliced into the prepared answer, so the user found below can be
  // compared with Moss.
  Answer("find_user_by_tag",
         R"({"status_code":0,"payload":{"user":[{"id":")" + moss.id + R"(","display_name":"Moss","metadata":{"tag":"MOSS1"}}]}})");
  server.Record().Clear();

  std::shared_ptr<QVUserModel> found;
  ASSERT_THAT(Answers([&](auto ok, auto error) {
                // The user is stored before ok is called, so it is in place by the time Answers
                // sees the success.
                service->GetUserByTag("FERN1", [&, ok](const auto& user) { found = user; ok(); }, error);
              }),
              ElementsAre("success"));
  EXPECT_EQ(found->Id, fern.id);
  EXPECT_THAT(ServiceRequests(), IsEmpty());

  ASSERT_THAT(Answers([&](auto ok, auto error) {
                service->GetUserByTag("MOSS1", [&, ok](const auto& user) { found = user; ok(); }, error);
              }),
              ElementsAre("success"));
  // The variable still held Fern from the first search, so this id can only come from the second
  // answer.
  EXPECT_EQ(found->Id, moss.id);
  EXPECT_THAT(ServiceRequests(), ElementsAre(R"(rpc find_user_by_tag {"tag":"MOSS1"})"));
}

// Answering a request: each answer's calls in order and what the book keeps; an unknown answer
// fails once and makes no call.
TEST_F(FriendBook, AnsweringARequestMakesItsCallsInOrderAndUpdatesTheBook) {
  struct Case {
    const char* name;
    std::int32_t responseType;
    // Placeholders are needed because the sender's id and the notification's key are not known
    // until the loop has made the player and read the inbox.
    std::vector<std::string> calls;  // with X for the sender and K for the notification
    const char* answer;
    bool friendAfter;
  };
  // Declining deletes on the friend path twice, once by usernames and once by ids, with the
  // notification's delete in between. The sender's id takes the place of X in both parameters.
  const std::vector<Case> cases{
      {"accept", 0, {"POST /v2/friend?ids=X", "DELETE /v2/notification?ids=K"}, "success", true},
      {"decline", 1,
       {"DELETE /v2/friend?usernames=X", "DELETE /v2/notification?ids=K", "DELETE /v2/friend?ids=X"}, "success", false},
      {"decline and block", 3, {"POST /v2/friend/block?usernames=X", "DELETE /v2/notification?ids=K"}, "success", false},
      {"unknown", 2, {}, "error", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a player of its own, device-ask-0000 to device-ask-0003, so a friendship or
    // block left by one case cannot change the outcome of the next.
    const OtherPlayer asking = MakePlayer("device-ask-000" + std::to_string(n++), "Asker", "{}");
    RequestFriend(asking, me);
    Notify(-2, asking.id);
    // Eleven minutes outlast both the friend list's freshness and the inbox's polling interval, so
    // the next read fetches the new request and its sender from the server.
    now += std::chrono::minutes(11);
    const auto inbox = Requests(-2);
    ASSERT_TRUE(inbox);
    // Exactly one entry also shows that the earlier cases left nothing behind in the inbox.
    ASSERT_EQ(inbox->size(), 1u);
    // The inbox hands out entries by their base type. The cast gives null for another kind, which
    // is why the pointer is asserted before it is used.
    const auto request = std::dynamic_pointer_cast<QVFriendRequestModel>(inbox->front());
    ASSERT_NE(request, nullptr);
    ASSERT_NE(request->From, nullptr);
    EXPECT_EQ(request->From->Id, asking.id);
    // Establishes the state before the answer, so the check after it proves a change.
    EXPECT_TRUE(service->Friends().IsPending(asking.id));
    server.Record().Clear();

    EXPECT_THAT(Answers([&](auto ok, auto error) {
                  service->RespondFriendRequest(request, c.responseType, [ok](const std::string&) { ok(); }, error);
                }),
                ElementsAre(c.answer));
    std::vector<std::string> expected;
    // Works on a copy of each call, since the case is const. With the sender's id "abc", "POST
    // /v2/friend?ids=X" becomes "POST /v2/friend?ids=abc".
    for (std::string call : c.calls) {
      if (const auto x = call.find('X'); x != std::string::npos && call.ends_with("X")) call.replace(x, 1, asking.id);
      if (call.ends_with("=K")) call.replace(call.size() - 1, 1, request->RequestKey);
      expected.push_back(call);
    }
    // Comparing the vectors checks the order of the calls as well as their text. For the unknown
    // answer both are empty.
    EXPECT_EQ(ServiceRequests(), expected);
    EXPECT_EQ(service->Friends().IsFriend(asking.id), c.friendAfter);
    const bool answered = c.responseType != 2;
    EXPECT_EQ(service->Friends().IsPending(asking.id), !answered);
    EXPECT_EQ(service->GetCachedNotificationsList(-2, 10).empty(), answered);
    // Everything answered leaves the book; an unanswered request stays for the next try.
    for (const auto& entry : service->GetCachedNotificationsList(-2, 10)) {
      // Removes the request that the unknown answer left, so a case added after it would still
      // find one entry in the inbox.
      platform::Task<void> consumed = service->ConsumeNotifications({entry->RequestKey});
      ASSERT_TRUE(RunUntil([&] { return consumed.IsCompleted(); }));
    }
  }
}

// Sending a request, blocking (a missing player is reported) and unblocking.
TEST_F(FriendBook, SendingBlockingAndUnblocking) {
  const OtherPlayer fern = MakePlayer("device-fern-0001", "Fern", R"({"tag":"FERN1"})");
  std::vector<std::string> answers;
  // Starts as true so that the false expected below has to come from the callback, which is given
  // a null record on success.
  bool recordGiven = true;
  service->InviteFriend(User(fern.id), "search",
                        [&](const std::shared_ptr<QVFriendRequestModel>& record) {
                          recordGiven = record != nullptr;
                          answers.push_back("success");
                        },
                        [&] { answers.push_back("error"); });
  ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
  EXPECT_THAT(answers, ElementsAre("success"));
  EXPECT_FALSE(recordGiven);
  EXPECT_TRUE(service->HasInviteBeenSent(User(fern.id)));
  EXPECT_FALSE(service->CanInvite(fern.id));

  EXPECT_THAT(Answers([&](auto ok, auto error) { service->BlockPlayer(nullptr, ok, error); }), ElementsAre("error"));
  // Nothing earlier in this test was reported, so the single report belongs to the null player.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("BlockNullPlayer"));
  EXPECT_THAT(reports[0], HasSubstr("Tried to block a null player!"));

  const OtherPlayer moss = MakeFriend("device-moss-0001", "Moss", "{}");
  // The friendship was made on the server; the book learns of it through this list.
  ASSERT_TRUE(FriendList());
  ASSERT_TRUE(service->Friends().IsFriend(moss.id));
  server.Record().Clear();
  EXPECT_THAT(Answers([&](auto ok, auto error) { service->BlockPlayer(User(moss.id), ok, error); }),
              ElementsAre("success"));
  EXPECT_TRUE(service->Friends().IsFriend(moss.id)) << "the book waits for the next refresh";
  EXPECT_THAT(Answers([&](auto ok, auto error) { service->UnblockPlayer(User(moss.id), ok, error); }),
              ElementsAre("success"));
  // Unlike blocking, unblocking changes the book at once. It is sent as a delete of the friend
  // entry, so Moss is no longer a friend afterwards rather than a friend without the mark.
  EXPECT_FALSE(service->Friends().IsFriend(moss.id));
  EXPECT_THAT(ServiceRequests(), ElementsAre("POST /v2/friend/block?ids=" + moss.id, "DELETE /v2/friend?ids=" + moss.id));

  server.InjectFault("friend", GameServerModule::Refuse(500, 13));
  EXPECT_THAT(Answers([&](auto ok, auto error) {
                service->InviteFriend(User(moss.id), "", [ok](const auto&) { ok(); }, error);
              }),
              ElementsAre("error"));
  // A refused invitation leaves no trace, whereas the accepted one to Fern counted as sent
  // straight away.
  EXPECT_FALSE(service->Friends().IsPending(moss.id));
  // Hiding is not offered: the caller hears of it once.
  EXPECT_THAT(Answers([&](auto ok, auto error) { service->SetUserShowHideStatus(User(moss.id), true, ok, error); }),
              ElementsAre("error"));
}

TEST_F(FriendBook, TheBuiltInFriendIsAlwaysThereWithoutACall) {
  std::vector<std::shared_ptr<QVUserModel::Friend>> list;
  // There is no wait after this call: the list is checked directly, so the success callback has to
  // run before GetNPCs returns.
  service->GetNPCs([&](const auto& friends) { list = friends; }, [] { ADD_FAILURE() << "no error"; });
  ASSERT_EQ(list.size(), 1u);
  const QVUserModel::Friend& npc = *list[0];
  EXPECT_EQ(npc.ProfileType, 1);
  EXPECT_EQ(npc.Id, "10000000000000000000000000000001");
  EXPECT_EQ(npc.NimbrelId, "10000000000000000000000000000001");
  EXPECT_EQ(npc.Tag, "AAAAAAAAAA");
  EXPECT_EQ(npc.ProfilePicUrl, "Profile_picture_7");
  EXPECT_EQ(npc.Name, "Vavu's Camp");
  EXPECT_EQ(npc.CampName, "Vavu's Camp");
  EXPECT_FALSE(npc.IsHidden);
  EXPECT_FALSE(npc.IsBlocked);
  EXPECT_EQ(npc.BestLevelId, "");
  EXPECT_EQ(npc.DragonPower, 500);
  EXPECT_EQ(npc.DragonsDiscovered, 1000);
  EXPECT_EQ(npc.Score, 500);
  EXPECT_EQ(npc.StarCount, 500);
  EXPECT_THAT(ServiceRequests(), IsEmpty());
  // The friend list never holds it.
  ASSERT_TRUE(FriendList());
  // No friends were made in this test, so the built-in one is the only entry that could have
  // appeared here.
  EXPECT_TRUE(service->Friends().GetList().empty());
}

// The suggestions are kept in the preferences for 4 hours after each answer, good or bad, with
// the time in ticks since 0001-01-01; a sent request takes the user out of the cache.
TEST_F(FriendBook, SuggestionsAreCachedForFourHoursInTicks) {
  // Asks for suggestions and waits, giving each user as "id/tag". No value means the error
  // callback ran.
  const auto suggestions = [&]() -> std::optional<std::vector<std::string>> {
    std::optional<std::vector<std::string>> ids;
    bool answered = false;
    service->GetFindFriendsList(
        7,
        [&](const std::vector<std::shared_ptr<QVUserModel>>& users) {
          // Creates the list before filling it, so a successful answer without users is an empty
          // list and not a failure.
          ids.emplace();
          for (const auto& user : users) ids->push_back(user->Id + "/" + user->Tag);
          answered = true;
        },
        [&] { answered = true; });
    EXPECT_TRUE(RunUntil([&] { return answered; }));
    return ids;
  };
  EXPECT_TRUE(service->IsSuggestionsCacheExpired());
  EXPECT_EQ(service->GetFormattedFindFriendsCooldown(), Timer::GetDisplayString(0.0, LeadingZeros::No));

  Answer("find_random_suggestions",
         R"({"status_code":0,"payload":{"users":[{"id":"u-1","display_name":"Ash","metadata":{"tag":"ASH1","stars":4}},)"
         R"({"id":"u-2","display_name":"Birch","metadata":{"tag":"BIR2"}}]}})");
  EXPECT_EQ(suggestions(), (std::vector<std::string>{"u-1/ASH1", "u-2/BIR2"}));
  // The stored time is the end of the freshness, the moment of the answer plus four hours, not the
  // moment of the answer itself.
  const std::int64_t freshUntil = TicksOf(now + std::chrono::hours(4));
  EXPECT_EQ(preferences->texts.at("__friends_cache_timestamp"), std::to_string(freshUntil));
  EXPECT_EQ(preferences->flushes.at("__friends_cache_timestamp"), PreferenceFlush::Later);
  EXPECT_EQ(preferences->flushes.at("__friends_cache"), PreferenceFlush::Now);
  // The stored form has its own key names, which differ from the server's: "stars":4 in the
  // metadata is kept as StarCount 4. Disabled is written as false although the answer did not
  // mention it. Renaming a key would affect caches already stored.
  const nlohmann::json cache = nlohmann::json::parse(preferences->texts.at("__friends_cache"));
  ASSERT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache[0]["Id"], "u-1");
  EXPECT_EQ(cache[0]["Tag"], "ASH1");
  EXPECT_EQ(cache[0]["StarCount"], 4);
  EXPECT_EQ(cache[0]["Disabled"], false);
  EXPECT_EQ(server.Record().Count("/v2/rpc/find_random_suggestions"), 1);

  // Within the 4 hours: the cache, no sign-in, no call.
  now += std::chrono::hours(4);
  // The limit itself still counts as fresh, even though the time left is already shown as zero.
  EXPECT_FALSE(service->IsSuggestionsCacheExpired());
  EXPECT_EQ(service->GetFormattedFindFriendsCooldown(), Timer::GetDisplayString(0.0, LeadingZeros::No));
  // Goes back to two and a half hours after the answer, which leaves 90 minutes, or 5,400 seconds.
  now -= std::chrono::minutes(90);
  EXPECT_EQ(service->GetFormattedFindFriendsCooldown(), Timer::GetDisplayString(5400.0, LeadingZeros::No));
  EXPECT_EQ(suggestions(), (std::vector<std::string>{"u-1/ASH1", "u-2/BIR2"}));
  EXPECT_EQ(server.Record().Count("/v2/rpc/find_random_suggestions"), 1);

  // A sent request takes the user out; the time stays.
  ASSERT_THAT(Answers([&](auto ok, auto error) {
                // This user exists in the prepared answer and was never made as a player, so the
                // check asks for one answer of either kind.
                service->InviteFriend(User("u-1"), "", [ok](const auto&) { ok(); }, error);
              }),
              testing::SizeIs(1));
  EXPECT_EQ(suggestions(), (std::vector<std::string>{"u-2/BIR2"}));
  EXPECT_EQ(preferences->texts.at("__friends_cache_timestamp"), std::to_string(freshUntil));

  // Past the 4 hours a failed answer keeps the cached users and starts another 4 hours.
  now += std::chrono::minutes(91);
  // The clock stands at 2:30 plus 1:31, one minute past the four hours, so the service asks the
  // server again and meets the refusal.
  server.InjectFault("rpc/find_random_suggestions", GameServerModule::Refuse(500, 13));
  EXPECT_FALSE(suggestions());
  EXPECT_EQ(preferences->texts.at("__friends_cache_timestamp"), std::to_string(TicksOf(now + std::chrono::hours(4))));
  EXPECT_EQ(suggestions(), (std::vector<std::string>{"u-2/BIR2"}));
  // The two calls are the first answer and the refused one. The last list came from the cache,
  // because the failure had started a new waiting time.
  EXPECT_EQ(server.Record().Count("/v2/rpc/find_random_suggestions"), 2);
}

// A cache text that cannot be read is an empty cache, written again so it reads cleanly; a stored
// time that is no number counts as long past.
TEST_F(FriendBook, AnUnreadableSuggestionCacheReadsAsEmptyAndIsReplaced) {
  preferences->texts["__friends_cache"] = "[{\"Id\":";
  // An hour still to run makes the cache count as fresh, so the service reads the broken text
  // instead of asking the server.
  preferences->texts["__friends_cache_timestamp"] = std::to_string(TicksOf(now + std::chrono::hours(1)));
  std::vector<std::string> answers;
  // A value no answer here would give, so the zero below has to come from the callback.
  std::size_t count = 99;
  service->GetFindFriendsList(
      3,
      [&](const auto& users) {
        count = users.size();
        answers.push_back("success");
      },
      [&] { answers.push_back("error"); });
  ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
  EXPECT_THAT(answers, ElementsAre("success"));
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(preferences->texts.at("__friends_cache"), "[]");
  EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("the suggestion cache could not be read")));
  // Replacing the broken text does not end its freshness: the caller gets an empty list and no new
  // suggestions are fetched.
  EXPECT_THAT(ServiceRequests(), IsEmpty());

  // The 20-digit text is larger than a 64-bit signed integer can hold, at most
  // 9,223,372,036,854,775,807. It must not be read as a far future time, which would keep the
  // cache fresh and hold back new suggestions.
  for (const char* stored : {"soon", "-5", "99999999999999999999", ""}) {
    SCOPED_TRACE(stored);
    // The time was still fresh a moment ago, so an expired answer shows that the service reads the
    // preference again on each check.
    preferences->texts["__friends_cache_timestamp"] = stored;
    EXPECT_TRUE(service->IsSuggestionsCacheExpired());
  }
}

}  // namespace
}  // namespace ashvale

// The friend service's notification inbox against the loopback game server: the polling interval,
// the cursor, the sorting of a page into the books, the parse event on the deferred queue, the
// failures that are deleted and reported, and answering gifts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "FriendServiceFixture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale {
namespace {

using loopback::GameServerModule;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_friends::FriendServiceFixture;
using testing_friends::OtherPlayer;
using Competition = QVNakamaCompetitionApi;
using ParsedData = SystemEventsDataModels::OnPersistentNotificationsParsedData;

std::string GiftContent(const std::string& giftId) {
  return R"({"gift_id":")" + giftId + R"("})";
}

class FriendInbox : public FriendServiceFixture {
 protected:
  std::vector<std::string> Keys(const std::vector<std::shared_ptr<QVBaseRequestModel>>& entries) {
    std::vector<std::string> keys;
    for (const auto& entry : entries) keys.push_back(entry->RequestKey);
    return keys;
  }
  std::string NotificationsAfter(const std::string& cursor) {
    return "GET /v2/notification?cacheable_cursor=" + cursor + "&limit=100";
  }
  static constexpr const char* kFirstPage = "GET /v2/notification?limit=100";
  static constexpr const char* kListFriends = "GET /v2/friend?limit=1000";
};

// A parsed page answers every call for the next 30 s (29 s: none, 31 s: the next page after the
// cursor); the event follows the callback on a later pass, with the page.
TEST_F(FriendInbox, APageIsFreshForThePollingIntervalAndMovesTheCursor) {
  const OtherPlayer fern = MakeFriend("device-fern-0001", "Fern", R"({"tag":"FERN1"})");
  Notify(10, fern.id, GiftContent("Dreamflower_1"));
  server.Record().Clear();

  std::vector<std::string> order;
  service->GetRequestsList(
      0, [&](const auto& entries) { order.push_back("success " + std::to_string(entries.size())); },
      [&] { order.push_back("error"); });
  ASSERT_TRUE(RunUntil([&] { return !order.empty(); }));
  EXPECT_THAT(order, ElementsAre("success 1"));
  EXPECT_THAT(ServiceRequests(), ElementsAre(kListFriends, kFirstPage));
  ASSERT_TRUE(parsed.empty()) << "the event is only queued";
  DeliverEvents();
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0].EventType, SystemEventType::OnPersistentNotificationParsed);
  const ParsedData* data = parsed[0].Data.As<ParsedData>();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->IsParsedSuccessfully);
  ASSERT_NE(data->ParsedNotifications, nullptr);
  ASSERT_EQ(data->ParsedNotifications->size(), 1u);
  EXPECT_EQ(data->ParsedNotifications->front().Code, 10);

  const auto gifts = service->GetCachedNotificationsList(10, 10);
  ASSERT_EQ(gifts.size(), 1u);
  const auto gift = std::dynamic_pointer_cast<QVGiftRequestModel>(gifts[0]);
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->GiftID, "Dreamflower_1");
  ASSERT_NE(gift->From, nullptr);
  EXPECT_EQ(gift->From->Id, fern.id);
  EXPECT_EQ(gift->To, service->GetMyUserModel());
  ASSERT_TRUE(service->NotificationCursor());
  const std::string cursor = *service->NotificationCursor();

  struct Case {
    int seconds;
    std::size_t requests;
  };
  const UtcDateTime parsedAt = now;
  for (const Case& c : {Case{29, 2}, Case{30, 2}, Case{31, 3}}) {
    SCOPED_TRACE(c.seconds);
    now = parsedAt + std::chrono::seconds(c.seconds);
    ASSERT_TRUE(Requests(0));
    EXPECT_EQ(ServiceRequests().size(), c.requests);
  }
  EXPECT_EQ(ServiceRequests().back(), NotificationsAfter(cursor));
  EXPECT_EQ(service->GetCachedNotificationsList(0, 10).size(), 1u) << "an entry is added once";
  DeliverEvents();
  EXPECT_EQ(parsed.size(), 2u) << "answers from memory raise nothing";
}

// An empty page: success, the event with an empty page, and the book stays stale.
TEST_F(FriendInbox, AnEmptyPageKeepsTheBookStale) {
  const auto first = Requests(0);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->empty());
  const auto second = Requests(0);
  ASSERT_TRUE(second);
  EXPECT_THAT(ServiceRequests(), ElementsAre(kListFriends, kFirstPage, kFirstPage));
  EXPECT_FALSE(service->NotificationCursor());
  DeliverEvents();
  ASSERT_EQ(parsed.size(), 2u);
  const ParsedData* data = parsed[0].Data.As<ParsedData>();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->IsParsedSuccessfully);
  ASSERT_NE(data->ParsedNotifications, nullptr);
  EXPECT_TRUE(data->ParsedNotifications->empty());

  // Failures before the page raise nothing and leave the cursor.
  server.InjectFault("notification", GameServerModule::Refuse(500, 13));
  EXPECT_FALSE(Requests(0));
  now += std::chrono::minutes(11);
  server.InjectFault("friend", GameServerModule::Refuse(500, 13));
  EXPECT_FALSE(Requests(0));
  DeliverEvents();
  EXPECT_EQ(parsed.size(), 2u);
}

// A request from a player who is not yet pending loads that player into the pending map; a sender
// the server does not know is deleted and reported with both id lists.
TEST_F(FriendInbox, ARequestFromAnUnknownSenderLoadsThatUser) {
  const OtherPlayer sage = MakePlayer("device-sage-0001", "Sage", R"({"tag":"SAGE1"})");
  Notify(-2, sage.id);
  Notify(-2, "ghost-user");
  server.Record().Clear();

  const auto requests = Requests(-2);
  ASSERT_TRUE(requests);
  ASSERT_EQ(requests->size(), 1u);
  const auto request = std::dynamic_pointer_cast<QVFriendRequestModel>(requests->front());
  ASSERT_NE(request, nullptr);
  ASSERT_NE(request->From, nullptr);
  EXPECT_EQ(request->From->Id, sage.id);
  EXPECT_EQ(request->From->Tag, "SAGE1");
  EXPECT_EQ(request->SenderId, sage.id);
  EXPECT_EQ(request->FriendSource, "");
  EXPECT_TRUE(service->Friends().IsPending(sage.id));
  EXPECT_EQ(service->Friends().GetPending(sage.id), request->From);

  RunFrames(5);  // the unresolved request's deletion is not waited for
  const std::vector<std::string> calls = ServiceRequests();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[2], "GET /v2/user?ids=" + sage.id + "&ids=ghost-user");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("FriendsException -- Missing sender data in friend request"));
  EXPECT_EQ(reportKeys[0].at("sender_ids"), R"(["ghost-user"])");
  const nlohmann::json ids = nlohmann::json::parse(reportKeys[0].at("notification_ids"));
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(calls[3], "DELETE /v2/notification?ids=" + ids[0].get<std::string>());

  // A sender the book knows needs no look-up.
  Notify(-2, sage.id);
  server.Record().Clear();
  now += std::chrono::seconds(31);
  ASSERT_TRUE(Requests(-2));
  EXPECT_EQ(ServiceRequests().size(), 1u);
  EXPECT_EQ(service->GetCachedNotificationsList(-2, 10).size(), 2u);
}

// One of each kind counts 3 (a competition end is not counted); each code lists only its own; a
// join notice keeps its code; the den-chest results are read whole.
TEST_F(FriendInbox, CountsAndListsByCode) {
  const OtherPlayer fern = MakeFriend("device-fern-0001", "Fern", "{}");
  const OtherPlayer sage = MakePlayer("device-sage-0001", "Sage", "{}");
  Notify(10, fern.id, GiftContent("Dreamflower_1"));
  Notify(-2, sage.id);
  Notify(1002, "", R"({"r":{"id":"ev-1","s":40,"b":2,"r":3,"sr":["Chest_1"],"rr":["Egg_2"]}})");
  Notify(1004, "", R"({"r":[{"rank":1,"score":50,"owner_id":"o-1","leaderboard_id":"lb-1"}],"d":"den-7"})");
  ASSERT_TRUE(Requests(0));
  EXPECT_EQ(service->GetRequestCount(), 3);

  Notify(1003, "", R"({"r":{"id":"ev-2"}})");
  now += std::chrono::seconds(31);
  ASSERT_TRUE(Requests(0));
  EXPECT_EQ(service->GetRequestCount(), 3);
  const auto ends = service->GetCachedNotificationsList(1002, 100);
  ASSERT_EQ(ends.size(), 1u);
  const auto end = std::dynamic_pointer_cast<Competition::CompetitionEndNotificationModel>(ends[0]);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->Results.EventId, "ev-1");
  EXPECT_EQ(end->Results.Score, 40);
  EXPECT_EQ(end->Results.Subscore, 2);
  EXPECT_EQ(end->Results.Rank, 3);
  EXPECT_THAT(end->Results.ScoreRewards, ElementsAre("Chest_1"));
  EXPECT_THAT(end->Results.RankRewards, ElementsAre("Egg_2"));
  EXPECT_EQ(end->From, nullptr);
  const auto joins = service->GetCachedNotificationsList(1003, 100);
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0]->Code, 1003);
  EXPECT_NE(std::dynamic_pointer_cast<Competition::CompetitionEndNotificationModel>(joins[0]), nullptr);

  const auto chests = service->GetCachedNotificationsList(1004, 10);
  ASSERT_EQ(chests.size(), 1u);
  const auto chest = std::dynamic_pointer_cast<Competition::DenChestEndNotificationModel>(chests[0]);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->DenID, "den-7");
  ASSERT_EQ(chest->Results.size(), 1u);
  EXPECT_EQ(chest->Results[0].Rank, 1);
  EXPECT_EQ(chest->Results[0].Score, 50);
  EXPECT_EQ(chest->Results[0].OwnerId, "o-1");
  EXPECT_EQ(chest->Results[0].LeaderboardId, "lb-1");
  EXPECT_EQ(service->GetCachedNotificationsList(0, 100).size(), 5u);
}

TEST_F(FriendInbox, ListsGiveTheFirstEntriesInTheOrderAdded) {
  const OtherPlayer fern = MakeFriend("device-fern-0001", "Fern", "{}");
  for (int i = 1; i <= 11; ++i) Notify(10, fern.id, GiftContent("Gift_" + std::to_string(i)));
  Notify(1004, "", R"({"r":[],"d":"den-1"})");
  const auto first = Requests(0);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 10u);
  for (std::size_t i = 0; i < first->size(); ++i)
    EXPECT_EQ(std::dynamic_pointer_cast<QVGiftRequestModel>((*first)[i])->GiftID, "Gift_" + std::to_string(i + 1));
  const auto chests = Requests(1004);
  ASSERT_TRUE(chests);
  ASSERT_EQ(chests->size(), 1u);
  EXPECT_EQ((*chests)[0]->Code, 1004);
  EXPECT_EQ(service->GetCachedNotificationsList(0, 100).size(), 12u);
  EXPECT_EQ(service->GetCachedNotificationsList(10, 3).size(), 3u);
  EXPECT_TRUE(service->GetCachedNotificationsList(0, 0).empty());
}

// A gift from a player who is no friend is deleted on the server and reported; no gift is kept.
TEST_F(FriendInbox, AGiftFromANonFriendIsDeletedAndReported) {
  const OtherPlayer stranger = MakePlayer("device-sage-0001", "Sage", "{}");
  Notify(10, stranger.id, GiftContent("Dreamflower_3"));
  server.Record().Clear();
  const auto list = Requests(0);
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());
  const std::vector<std::string> calls = ServiceRequests();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_THAT(calls[2], testing::StartsWith("DELETE /v2/notification?ids="));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("ParseFriendNotificationFailed -- Received a gift but failed to find friend ID"));
  EXPECT_EQ(reportKeys[0].at("friend_gift_sender_id"), stranger.id);
  EXPECT_EQ(reportKeys[0].at("friend_gift_id"), "Dreamflower_3");
  // Deleted on the server: the next page is empty.
  now += std::chrono::seconds(31);
  server.Record().Clear();
  ASSERT_TRUE(Requests(0));
  DeliverEvents();
  const ParsedData* data = parsed.back().Data.As<ParsedData>();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->ParsedNotifications->empty());
}

// An accepted request moves the accepter from pending to friends once its notification is deleted.
TEST_F(FriendInbox, AnAcceptedRequestMakesTheAccepterAFriend) {
  const OtherPlayer reed = MakePlayer("device-reed-0001", "Reed", "{}");
  const auto user = std::make_shared<QVUserModel>();
  user->Id = reed.id;
  ASSERT_THAT(Answers([&](auto ok, auto error) { service->InviteFriend(user, "", [ok](const auto&) { ok(); }, error); }),
              ElementsAre("success"));
  ASSERT_TRUE(Requests(0));
  ASSERT_TRUE(service->Friends().IsPending(reed.id));
  Notify(-3, reed.id);
  server.Record().Clear();
  now += std::chrono::seconds(31);
  ASSERT_TRUE(Requests(0));
  EXPECT_TRUE(service->Friends().IsFriend(reed.id));
  EXPECT_FALSE(service->Friends().IsPending(reed.id));
  EXPECT_THAT(ServiceRequests()[1], testing::StartsWith("DELETE /v2/notification?ids="));
  EXPECT_EQ(service->GetRequestCount(), 0);
}

// A parse that cannot load new senders fails (event false), keeps the cursor and what it added;
// what is consumed leaves the book even when the server's delete fails, is deleted again at the
// next refill and left out of the page read again, so a gift is never handed out twice.
TEST_F(FriendInbox, ConsumedIdsStayOutOfAPageThatIsReadAgain) {
  const OtherPlayer fern = MakeFriend("device-fern-0001", "Fern", "{}");
  const OtherPlayer sage = MakePlayer("device-sage-0001", "Sage", "{}");
  Notify(10, fern.id, GiftContent("Dreamflower_1"));
  Notify(-2, sage.id);
  server.InjectFault("user", GameServerModule::Refuse(500, 13));
  EXPECT_FALSE(Requests(0));
  DeliverEvents();
  ASSERT_EQ(parsed.size(), 1u);
  const ParsedData* failed = parsed[0].Data.As<ParsedData>();
  ASSERT_NE(failed, nullptr);
  EXPECT_FALSE(failed->IsParsedSuccessfully);
  EXPECT_EQ(failed->ParsedNotifications, nullptr);
  EXPECT_FALSE(service->NotificationCursor());
  const auto gifts = service->GetCachedNotificationsList(10, 10);
  ASSERT_EQ(gifts.size(), 1u);
  const std::string giftKey = gifts[0]->RequestKey;

  server.InjectFault("notification", GameServerModule::Refuse(500, 13));
  platform::Task<void> consume = service->ConsumeNotifications({giftKey});
  ASSERT_TRUE(RunUntil([&] { return consume.IsCompleted(); }));
  EXPECT_TRUE(service->GetCachedNotificationsList(10, 10).empty());
  EXPECT_THAT(service->UndeletedNotifications(), ElementsAre(giftKey));

  // The delete fails again; the page from the old cursor still holds the gift, which stays out.
  server.Record().Clear();
  server.InjectFault("notification", GameServerModule::Refuse(500, 13));
  now += std::chrono::seconds(31);
  const auto reread = Requests(0);
  ASSERT_TRUE(reread);
  EXPECT_THAT(ServiceRequests(), ElementsAre("DELETE /v2/notification?ids=" + giftKey, kFirstPage,
                                             "GET /v2/user?ids=" + sage.id));
  ASSERT_EQ(reread->size(), 1u);
  EXPECT_EQ((*reread)[0]->Code, -2);
  EXPECT_TRUE(service->GetCachedNotificationsList(10, 10).empty());
  EXPECT_THAT(service->UndeletedNotifications(), ElementsAre(giftKey));

  // The next refill's delete goes through.
  server.Record().Clear();
  now += std::chrono::seconds(31);
  ASSERT_TRUE(Requests(0));
  EXPECT_THAT(ServiceRequests(), ElementsAre("DELETE /v2/notification?ids=" + giftKey,
                                             NotificationsAfter(*service->NotificationCursor())));
  EXPECT_THAT(service->UndeletedNotifications(), IsEmpty());
}

// Accepting and declining a gift both delete its notification; a refused delete keeps it.
TEST_F(FriendInbox, AnsweringGiftsDeletesThemForEitherAnswer) {
  const OtherPlayer fern = MakeFriend("device-fern-0001", "Fern", "{}");
  for (int i = 1; i <= 4; ++i) Notify(10, fern.id, GiftContent("Gift_" + std::to_string(i)));
  const auto list = Requests(10);
  ASSERT_TRUE(list);
  const std::vector<std::string> keys = Keys(*list);
  ASSERT_EQ(keys.size(), 4u);
  server.Record().Clear();

  for (const std::int32_t responseType : {1, 2}) {
    SCOPED_TRACE(responseType);
    const std::string key = keys[static_cast<std::size_t>(responseType - 1)];
    std::vector<std::string> given;
    EXPECT_THAT(Answers([&](auto ok, auto error) {
                  service->RespondGiftRequest(key, responseType, [&, ok](const auto& answered) { given = answered; ok(); },
                                              error);
                }),
                ElementsAre("success"));
    EXPECT_THAT(given, ElementsAre(key));
    EXPECT_EQ(ServiceRequests().back(), "DELETE /v2/notification?ids=" + key);
    EXPECT_FALSE(service->Notifications().Contains(key));
  }
  server.InjectFault("notification", GameServerModule::Refuse(500, 13));
  EXPECT_THAT(Answers([&](auto ok, auto error) {
                service->RespondGiftRequestBulk({keys[2], keys[3]}, 1, [ok](const auto&) { ok(); }, error);
              }),
              ElementsAre("error"));
  EXPECT_EQ(service->GetRequestCount(), 2);
  EXPECT_THAT(Answers([&](auto ok, auto error) {
                service->RespondGiftRequestBulk({keys[2], keys[3]}, 1, [ok](const auto&) { ok(); }, error);
              }),
              ElementsAre("success"));
  EXPECT_EQ(ServiceRequests().back(), "DELETE /v2/notification?ids=" + keys[2] + "&ids=" + keys[3]);
  EXPECT_EQ(service->GetRequestCount(), 0);
}

// The sorting of a page: what is read into which list, what is left out and why.
TEST(NotificationCategory, ContentsAreValidatedBeforeTheyBecomeEntries) {
  testing_support::LogCapture log;
  testing_support::OwnErrorBackend noBackend;
  const auto to = std::make_shared<QVUserModel>();
  const auto note = [](std::string id, std::int32_t code, std::string sender, std::string content) {
    platform::nakama::Notification n;
    n.Id = std::move(id);
    n.Code = code;
    n.SenderId = std::move(sender);
    n.Content = std::move(content);
    return n;
  };
  const std::vector<platform::nakama::Notification> page{
      note("n-1", 10, "u-1", R"({"gift_id":"Grass_2"})"),
      note("n-2", 10, "u-1", "not json"),
      note("n-3", 10, "u-1", R"({"gift_id":""})"),
      note("n-4", 10, "", R"({"gift_id":"Grass_2"})"),
      note("", 10, "u-1", R"({"gift_id":"Grass_2"})"),
      note("n-6", -2, "u-2", ""),
      note("n-7", -2, "", ""),
      note("n-8", -3, "u-3", ""),
      note("n-9", -3, "", ""),
      note("n-10", 1002, "", R"({"r":{"id":"ev"}})"),
      note("n-11", 1002, "", "{"),
      note("n-12", 1003, "", "{}"),
      note("n-13", 1004, "", R"({"r":[{"rank":2}],"d":"d-1"})"),
      note("n-14", 1004, "", "[1]"),
      note("n-15", 1001, "u-1", "{}"),
      note("n-16", 10, "u-1", R"({"gift_id":"Grass_3"})"),
  };
  const NotificationCategory category = NotificationCategory::CategorizeNotifications(page, to, {"n-16"});
  ASSERT_EQ(category.gifts.size(), 1u);
  EXPECT_EQ(category.gifts[0]->RequestKey, "n-1");
  EXPECT_EQ(category.gifts[0]->SenderID, "u-1");
  EXPECT_EQ(category.gifts[0]->To, to);
  ASSERT_EQ(category.pendingInvites.size(), 1u);
  EXPECT_EQ(category.pendingInvites[0]->RequestKey, "n-6");
  ASSERT_EQ(category.acceptedInvites.size(), 1u);
  EXPECT_EQ(category.acceptedInvites[0].notificationId, "n-8");
  EXPECT_EQ(category.acceptedInvites[0].friendId, "u-3");
  ASSERT_EQ(category.tournamentResults.size(), 2u);
  EXPECT_EQ(category.tournamentResults[0]->Code, 1002);
  EXPECT_EQ(category.tournamentResults[1]->Code, 1003);
  ASSERT_EQ(category.denChestEventResults.size(), 1u);
  EXPECT_EQ(category.denChestEventResults[0]->Results.at(0).Rank, 2);
  // Each left-out notification of a known kind is named once.
  int leftOut = 0;
  for (const std::string& line : log.Errors()) leftOut += line.find("left out") != std::string::npos ? 1 : 0;
  EXPECT_EQ(leftOut, 8);
}

}  // namespace
}  // namespace ashvale

// The friend service's refresh work on what the game server sends: a friend list of 1,000 records
// sorted into the friends book, and a page of 100 notifications (gifts from those friends, friend
// requests, den-chest results) sorted and added to the inbox, against reading the same JSON texts
// (user metadata, notification contents) into plain records with the JSON library alone.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "backend/QVFriendsBook.h"
#include "backend/QVNotificationsBook.h"
#include "platform/nakama/NakamaTypes.h"

namespace {

// The two counts belong together: MakePage names senders up to user-971, who must be among these
// friends. The check in BM_RefreshFriendsAndInbox expects 100 notifications as a plain number.
constexpr int kFriends = 1000;
constexpr int kNotifications = 100;

// Every tenth record is a received invitation, which gives 100 pending requests and 900 friends.
// MakePage relies on this split when it picks its senders.
std::vector<platform::nakama::Friend> MakeFriends() {
  std::vector<platform::nakama::Friend> records;
  for (int i = 0; i < kFriends; ++i) {
    platform::nakama::Friend record;
    record.user.Id = "user-" + std::to_string(i);
    record.user.DisplayName = "Camp " + std::to_string(i);
    record.user.AvatarUrl = "Profile_picture_" + std::to_string(i % 9);
    // The metadata stays JSON text, so each iteration has to parse it again. Record 25 reads
    // Level_Grasslands_1, dragon_power 175, dragons_discovered 25, score 325 and stars 25.
    record.user.Metadata = R"({"tag":"TAG)" + std::to_string(i) + R"(","best_level":"Level_Grasslands_)" +
                           std::to_string(i % 12) + R"(","nimbrel_id":"nb-)" + std::to_string(i) +
                           R"(","dragon_power":)" + std::to_string(i * 7) + R"(,"dragons_discovered":)" +
                           std::to_string(i % 90) + R"(,"score":)" + std::to_string(i * 13) + R"(,"stars":)" +
                           std::to_string(i % 300) + R"(,"disabled":false,"muted":false})";
    record.State = i % 10 == 0 ? platform::nakama::FriendState::InviteReceived : platform::nakama::FriendState::Friend;
    records.push_back(std::move(record));
  }
  return records;
}

// The last digit of i decides the kind: 0 to 7 a gift, 8 a friend request, 9 a den-chest result. A
// page of 100 holds 80, 10 and 10 of them.
std::vector<platform::nakama::Notification> MakePage() {
  std::vector<platform::nakama::Notification> page;
  for (int i = 0; i < kNotifications; ++i) {
    platform::nakama::Notification n;
    n.Id = "note-" + std::to_string(i);
    if (i % 10 == 9) {
      // A den-chest result has no sender set, and the refresh adds it to the inbox without looking
      // anyone up.
      n.Code = 1004;
      n.Content = R"({"r":[{"rank":1,"score":340,"owner_id":"o-1","leaderboard_id":"lb-1"},)"
                  R"({"rank":2,"score":120,"owner_id":"o-2","leaderboard_id":"lb-1"}],"d":"den-1"})";
    } else if (i % 10 == 8) {
      n.Code = -2;
      // i * 10 is a multiple of ten and so names a record MakeFriends marked InviteReceived: i =
      // 18 gives user-180.
      n.SenderId = "user-" + std::to_string(i * 10);  // a pending requester
      n.Content = "{}";
    } else {
      n.Code = 10;
      // i * 10 + 1 is never a multiple of ten, so the sender is an accepted friend: i = 17 gives
      // user-171.
      n.SenderId = "user-" + std::to_string(i * 10 + 1);  // a friend
      n.Content = R"({"gift_id":"Dreamflower_)" + std::to_string(i % 5) + R"("})";
    }
    page.push_back(std::move(n));
  }
  return page;
}

// The refresh: the friend list into the book, then the page sorted, gifts matched to their
// friends, requests to their pending senders, everything added to the inbox.
void BM_RefreshFriendsAndInbox(benchmark::State& state) {
  // The input is built once, before the loop. Books and categories are made anew in each
  // iteration, so no pass starts with a filled inbox.
  const auto friends = MakeFriends();
  const auto page = MakePage();
  const auto me = std::make_shared<ashvale::QVUserModel>();
  for (auto _ : state) {
    ashvale::FriendsBook book;
    ashvale::FriendsCategory sorted = ashvale::FriendsCategory::CategorizeFriends(friends);
    // The book must be filled before the notifications are matched, since gifts and requests are
    // looked up in it. The fixed, default-constructed time keeps the clock out of the work.
    book.Populate(std::move(sorted.friends), sorted.pending, ashvale::UtcDateTime{});
    ashvale::NotificationsBook inbox;
    ashvale::NotificationCategory category = ashvale::NotificationCategory::CategorizeNotifications(page, me);
    for (const auto& gift : category.gifts) {
      // A gift whose sender is not in the book is left out of the inbox, and the count check below
      // then fails.
      if (auto sender = book.GetFriendById(gift->SenderID)) {
        gift->From = sender;
        inbox.Add(gift);
      }
    }
    for (const auto& request : category.pendingInvites) {
      // Requests are looked up among the pending senders, not the friends: their senders have not
      // been accepted yet.
      if (auto sender = book.GetPending(request->SenderId)) {
        request->From = sender;
        inbox.Add(request);
      }
    }
    for (const auto& chest : category.denChestEventResults) inbox.Add(chest);
    // 80 gifts, 10 requests and 10 chest results. A lost or merged notification would make the
    // refresh look faster than it is, so the run is reported as an error instead.
    if (inbox.GetCount() != 100) {
      state.SkipWithError("the inbox does not hold the page");
      // SkipWithError does not leave a range-for loop by itself.
      break;
    }
    benchmark::DoNotOptimize(book);
    benchmark::DoNotOptimize(inbox);
  }
  // Both benchmarks count 1,100 items per iteration, so their item rates can be compared directly.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * (kFriends + kNotifications));
}

// The baseline: the same texts read into plain records.
struct PlainUser {
  std::string id, name, avatar, tag, bestLevel, nimbrelId;
  int dragonPower = 0, dragonsDiscovered = 0, score = 0, stars = 0;
  bool disabled = false;
  int state = 0;
};
struct PlainResult {
  int rank = 0;
  std::int64_t score = 0;
  std::string owner, leaderboard;
};
// One record for all three kinds of notification: the fields a kind does not use stay empty.
struct PlainNotification {
  std::string id, sender, giftId, den;
  int code = 0;
  std::vector<PlainResult> results;
};

// Parses the same texts and copies the fields, with no sorting, matching or lookup. What the
// refresh costs beyond this is the work of the books and categories.
void BM_ParsePlainRecords(benchmark::State& state) {
  const auto friends = MakeFriends();
  const auto page = MakePage();
  for (auto _ : state) {
    std::vector<PlainUser> users;
    users.reserve(friends.size());
    for (const auto& record : friends) {
      const nlohmann::json m = nlohmann::json::parse(record.user.Metadata);
      // value() gives the default for a missing key but throws if the key holds another type, so
      // the defaults here must match the types MakeFriends writes.
      users.push_back(PlainUser{record.user.Id, record.user.DisplayName, record.user.AvatarUrl, m.value("tag", ""),
                                m.value("best_level", ""), m.value("nimbrel_id", ""), m.value("dragon_power", 0),
                                m.value("dragons_discovered", 0), m.value("score", 0), m.value("stars", 0),
                                m.value("disabled", false), static_cast<int>(record.State)});
    }
    std::vector<PlainNotification> notes;
    notes.reserve(page.size());
    for (const auto& n : page) {
      const nlohmann::json c = nlohmann::json::parse(n.Content);
      // For a request the content is "{}", so gift_id and d both come out as empty strings.
      PlainNotification plain{n.Id, n.SenderId, c.value("gift_id", ""), c.value("d", ""), n.Code, {}};
      // Only den-chest results carry "r"; for gifts and requests the results stay empty.
      if (const auto r = c.find("r"); r != c.end() && r->is_array()) {
        for (const auto& entry : *r)
          plain.results.push_back(PlainResult{entry.value("rank", 0), entry.value("score", std::int64_t{0}),
                                              entry.value("owner_id", ""), entry.value("leaderboard_id", "")});
      }
      notes.push_back(std::move(plain));
    }
    benchmark::DoNotOptimize(users);
    benchmark::DoNotOptimize(notes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * (kFriends + kNotifications));
}

BENCHMARK(BM_RefreshFriendsAndInbox);
BENCHMARK(BM_ParsePlainRecords);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_RefreshFriendsAndInbox", "BM_ParsePlainRecords"}});
}

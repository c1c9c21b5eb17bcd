// The den chat service over the loopback game server: one room however many connect, the one-page
// history cache, the notices routed by the live event's state, and the removal from the den.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatServerFixture.h"
#include "backend/competition/QVNakamaCompetition.h"

namespace ashvale::testing_dens {
namespace {

using ::testing::ElementsAre;
using C = QVDensChat;

// Adds a listener and scripted competition hooks to the chat fixture, so a test can see both ends
// of the routing: what the den chat passes on to its listeners and what it hands to the
// competition service.
class DensChatTest : public ChatServerFixture {
 protected:
  void SetUp() override {
    ChatServerFixture::SetUp();
    // The listener can only be registered once the base SetUp has put a fresh den chat in its
    // slot, because the listeners belong to that slot and go with it.
    C::RegisterMessageCallback(ChatRoom::ChatMessageDelegate::Handler(
        [this](const std::string&, const ChatMessage& message) { listened.push_back(message.type); }));
  }
  void TearDown() override {
    // The base TearDown drops the den chat and its listeners while the vectors they write to still
    // exist, since members are destroyed only after TearDown has returned.
    ChatServerFixture::TearDown();
  }

  // The current live event as the competition service sees it, in a state.
  void LiveEvent(QVNakamaCompetition::EventState state) {
    // Starts from the hooks already in place and replaces two of them, so the others keep working.
    QVNakamaCompetition::Hooks hooks = QVNakamaCompetition::GetHooks();
    // The state is captured by value because the hook is called long after LiveEvent has returned.
    hooks.currentEvent = [state]() -> std::optional<QVNakamaCompetition::CurrentEvent> {
      QVNakamaCompetition::CurrentEvent event;
      event.id = "ev1";
      event.state = state;
      return event;
    };
    // Records the call as "owner=total", so one string comparison checks both arguments.
    hooks.updateDenChestMemberScore = [this](const std::string& owner, std::int32_t total) {
      denChestScores.push_back(owner + "=" + std::to_string(total));
    };
    QVNakamaCompetition::SetHooks(std::move(hooks));
  }

  // Message codes in order of arrival; the last one tells whether the marker of the notice test
  // has come.
  std::vector<std::int32_t> listened;
  std::vector<std::string> denChestScores;
  // The test's own competition service: its hooks, cache and listeners go with it.
  testing_support::OwnSlot<QVNakamaCompetition> competition;
};

// Both connects are started before either is awaited, so the second arrives while the first is
// still in progress. Room number 1 and a single open socket show that they shared one attempt.
TEST_F(DensChatTest, TwoConnectsInOneFrameMakeOneRoomAndTheNewestPageIsThenServedFromTheCache) {
  Initialize();
  server.AddDenChannelMessage(denId, 0, R"({"m":"welcome"})");
  platform::Task<RpcResponseCode> first = C::ConnectToChat();
  platform::Task<RpcResponseCode> second = C::ConnectToChat();
  EXPECT_TRUE(C::IsConnectingToChatServer());
  EXPECT_EQ(Await(first), RpcResponseCode::Success);
  EXPECT_EQ(Await(second), RpcResponseCode::Success);
  EXPECT_TRUE(C::IsConnectedToChatServer());
  EXPECT_EQ(C::MyGroupChat()->Number(), 1);
  EXPECT_EQ(server.OpenSocketCount(), 1);
  // Connecting loads the newest page by itself, so this request is already counted before the test
  // asks for any history.
  EXPECT_EQ(HistoryRequests(), 1);

  // Connected already: no new room.
  EXPECT_EQ(Await(C::ConnectToChat()), RpcResponseCode::Success);
  EXPECT_EQ(C::MyGroupChat()->Number(), 1);

  // No cursor means the newest page, which the connect has cached, so the request count stays at
  // 1. Passing true below skips the cache and raises it to 2.
  const std::optional<ChatMessageHistory> cached = Await(C::LoadChatHistoryAsync(std::nullopt, false));
  ASSERT_TRUE(cached.has_value());
  ASSERT_EQ(cached->Messages.size(), 1u);
  EXPECT_EQ(HistoryRequests(), 1);
  EXPECT_EQ(WarningCount("LoadChatHistoryAsync return from cache, cursor=''"), 1);
  ASSERT_TRUE(Await(C::LoadChatHistoryAsync(std::nullopt, true)).has_value());
  EXPECT_EQ(HistoryRequests(), 2);
}

// The messages run from n0 to n44 and pages hold 20, newest first. The first page is n44 to n25,
// so the page behind its cursor starts with n24. The load for s3 finds that one running, waits,
// and returns what it left in the cache instead of a page of its own.
TEST_F(DensChatTest, ALoadForCursorBWhileCursorALoadsWaitsAndGetsThePageOfA) {
  Initialize();
  for (int i = 0; i < 45; ++i) server.AddDenChannelMessage(denId, 0, R"({"m":"n)" + std::to_string(i) + "\"}");
  ASSERT_EQ(Await(C::ConnectToChat()), RpcResponseCode::Success);
  const std::string cursorA = Await(C::LoadChatHistoryAsync(std::nullopt, false))->Cursor;
  ASSERT_FALSE(cursorA.empty());
  platform::Task<std::optional<ChatMessageHistory>> a = C::LoadChatHistoryAsync(cursorA, false);
  platform::Task<std::optional<ChatMessageHistory>> b = C::LoadChatHistoryAsync(std::string("s3"), false);
  const std::optional<ChatMessageHistory> pageA = Await(a);
  const std::optional<ChatMessageHistory> pageB = Await(b);
  ASSERT_TRUE(pageA && pageB);
  EXPECT_EQ(pageA->Messages.front().text, "n24");
  EXPECT_EQ(pageB->Messages.front().text, "n24");
  EXPECT_EQ(WarningCount("LoadChatHistoryAsync -- waiting to load... cursor='s3'"), 1);
  EXPECT_EQ(WarningCount("LoadChatHistoryAsync finished waiting! _historyCache=20 cursor='s3'"), 1);
}

// Follows one room through a lost socket. The room object outlives its socket and blocks a new
// connect until DisconnectFromChat lets go of it; only then does the next connect make room number
// 2.
TEST_F(DensChatTest, WithoutAConnectionNothingIsSentAndAStaleRoomIsLeftOnlyByDisconnecting) {
  Initialize();
  EXPECT_EQ(Await(C::SendMessageAsync(Text("hello"))), RpcResponseCode::NetworkNotReachable);
  EXPECT_FALSE(Await(C::LoadChatHistoryAsync(std::nullopt, false)).has_value());
  ASSERT_EQ(Await(C::ConnectToChat()), RpcResponseCode::Success);
  server.DropSockets();
  // The drop is noticed over the following frames, so the test waits until the service reports no
  // connection and the room has given up its socket.
  ASSERT_TRUE(FramesUntil([] { return !C::IsConnectedToChatServer() && C::MyGroupChat()->Socket() == nullptr; }));
  // The room is still held although its socket is gone, so the connect fails and the number stays
  // 1.
  EXPECT_EQ(Await(C::ConnectToChat()), RpcResponseCode::UnknownError);
  EXPECT_EQ(C::MyGroupChat()->Number(), 1);
  C::DisconnectFromChat();
  EXPECT_EQ(C::MyGroupChat(), nullptr);
  // Leaving a room that had already lost its socket logs no such warning. It has been logged once
  // by the time the second room, whose socket was open, is disconnected.
  EXPECT_EQ(WarningCount("Found a stale group chat socket. Are you reconnecting?"), 0);
  ASSERT_EQ(Await(C::ConnectToChat()), RpcResponseCode::Success);
  EXPECT_EQ(C::MyGroupChat()->Number(), 2);
  C::DisconnectFromChat();
  EXPECT_EQ(WarningCount("Found a stale group chat socket. Are you reconnecting?"), 1);
  EXPECT_FALSE(C::IsConnectedToChatServer());
}

// One row: the event's state, the code of the notice, whether chat listeners should get it, and
// whether the den chest hook should be called.
struct NoticeCase {
  const char* name;
  QVNakamaCompetition::EventState state;
  std::int32_t code;
  bool heard;
  bool denChestScore;
};

// Codes 1001 to 1003 depend on the state: 1001 is heard while the event is Live and dropped during
// Countdown. Code 1005 and ordinary messages with code 0 get through even while it is Pending.
TEST_F(DensChatTest, EventNoticesPassOnlyWhileTheEventIsLiveAndDenChestScoresAlways) {
  using State = QVNakamaCompetition::EventState;
  const NoticeCase cases[] = {
      {"score, live", State::Live, 1001, true, false},
      {"score, countdown", State::Countdown, 1001, false, false},
      {"end, finished", State::Finished, 1002, false, false},
      {"joined the event, live", State::Live, 1003, true, false},
      {"joined the event, pending", State::Pending, 1003, false, false},
      {"den chest score, pending", State::Pending, 1005, true, true},
      {"a member's message, pending", State::Pending, 0, true, false},
  };
  Initialize();
  ASSERT_EQ(Await(C::ConnectToChat()), RpcResponseCode::Success);
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.name);
    LiveEvent(c.state);
    // Without clearing, the marker left by the previous row would end the wait below before this
    // row's notice had been routed.
    listened.clear();
    denChestScores.clear();
    const std::size_t before = server.DenChannel(denId).size();
    server.AddDenChannelMessage(denId, c.code, R"({"e":"ev1","o":")" + leaderId + R"(","s":5,"t":45})");
    // Proves that the den's channel took the notice, so a row that expects silence cannot pass
    // merely because nothing was posted.
    ASSERT_EQ(server.DenChannel(denId).size(), before + 1);
    // A marker message after it: once the marker is heard, the notice has been routed.
    server.AddDenChannelMessage(denId, -3, R"({"u":"marker"})");
    ASSERT_TRUE(FramesUntil([&] { return !listened.empty() && listened.back() == -3; }));
    const bool heard = std::find(listened.begin(), listened.end(), c.code) != listened.end();
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(denChestScores.size(), c.denChestScore ? 1u : 0u);
    // The hook receives the total from "t", which is 45, and not the 5 from "s".
    if (c.denChestScore) EXPECT_EQ(denChestScores.front(), leaderId + "=45");
  }
}

// The leader kicks the player over a separate session, so the player's side learns of it only
// through the notification from the server.
TEST_F(DensChatTest, AKickByTheLeaderLeavesTheDenLocallyClosesTheChatAndTellsTheListeners) {
  Initialize();
  ASSERT_EQ(Await(C::ConnectToChat()), RpcResponseCode::Success);
  std::vector<std::int32_t> notified;
  C::RegisterNotificationCallback(ChatRoom::ChatNotificationDelegate::Handler(
      [&](const std::string&, const platform::nakama::Notification& notification) {
        notified.push_back(notification.Code);
      }));
  // Drops the events recorded while connecting, so the LeftGroup found below must come from the
  // kick.
  events.clear();
  Await(leader->client().KickGroupUsersAsync(*leader->session(), denId, {playerId}));
  ASSERT_TRUE(FramesUntil([] { return QVNakamaGroupService::MyGroup() == nullptr && C::MyGroupChat() == nullptr; }));
  // Gives a repeated notification time to arrive; ElementsAre then proves that 999 came exactly
  // once.
  Frames(10);
  EXPECT_THAT(notified, ElementsAre(999));
  EXPECT_THAT(events, ::testing::Contains("LeftGroup:1"));
  // The den was loaded again afterwards: the player is in none.
  const std::vector<loopback::RecordedRequest> entries = server.Record().Entries();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const loopback::RecordedRequest& entry) {
    return entry.path == "/v2/user/" + playerId + "/group";
  }));
  EXPECT_FALSE(C::IsConnectedToChatServer());
}

}  // namespace
}  // namespace ashvale::testing_dens

// The chat room on the loopback game server's den channel: two members' rooms, the echo, the
// history pages, the server's close, and the refusals of a room that is not joined.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatServerFixture.h"

namespace ashvale::testing_dens {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The rooms' events are recorded as strings under the name given to Room: connects as "name:code",
// heard as "name:code:text", disconnects as the name alone.
class ChatRoomTest : public ChatServerFixture {};

TEST_F(ChatRoomTest, ASentMessageReachesBothMembersOnlyThroughTheServersEcho) {
  Initialize();
  auto mine = Room(session, "player");
  auto theirs = Room(leader, "leader");
  ASSERT_EQ(Await(mine->ConnectAsync()), RpcResponseCode::Success);
  ASSERT_EQ(Await(theirs->ConnectAsync()), RpcResponseCode::Success);
  EXPECT_THAT(connects, ElementsAre("player:1", "leader:1"));
  // Drops whatever the rooms heard while joining, so the list below holds just what follows the
  // send.
  heard.clear();

  ASSERT_EQ(Await(mine->SendMessageAsync(Text("Hello den"))), RpcResponseCode::Success);
  ASSERT_TRUE(FramesUntil([&] { return heard.size() >= 2; }));
  // The wait ends at two entries, so a few more frames give a surplus one time to arrive. If the
  // sender's room also raised its message locally, "player:0:Hello den" would appear twice.
  Frames(5);
  EXPECT_THAT(heard, UnorderedElementsAre("player:0:Hello den", "leader:0:Hello den"));
  // What the server keeps is the content the room wrote.
  EXPECT_THAT(server.DenChannel(denId),
              ::testing::Contains(std::pair<std::int32_t, std::string>(
                  0, R"({"v":"0","m":"Hello den","u":"Player","p":null,"r":"1"})")));

  // A muted member's write is refused by the server: the room answers the failure, nobody hears.
  server.MuteDenMember(denId, playerId);
  heard.clear();
  EXPECT_EQ(Await(mine->SendMessageAsync(Text("Still there?"))), RpcResponseCode::UnknownError);
  // Nothing can be waited for when nothing should come, so a fixed run of frames gives an unwanted
  // echo its chance.
  Frames(20);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(WarningCount("(1) ChatRoom.SendMessage failed: "), 1);
}

TEST_F(ChatRoomTest, AHistoryPageOfTwentyWithThreeForeignCodesGivesSeventeenAndTheNextCursor) {
  Initialize();
  for (int i = 0; i < 25; ++i) {
    // Positions 3, 9 and 14 from the newest carry codes outside the format.
    const int fromNewest = 24 - i;
    const std::int32_t code = fromNewest == 3 ? 7 : fromNewest == 9 ? 999 : fromNewest == 14 ? 1006 : 0;
    server.AddDenChannelMessage(denId, code, R"({"m":"n)" + std::to_string(i) + "\"}");
  }
  auto room = Room(session, "player");
  ASSERT_EQ(Await(room->ConnectAsync()), RpcResponseCode::Success);
  std::vector<std::string> loaded;
  room->Event_ChatHistoryLoaded.Add(ChatRoom::ChatHistoryLoadedDelegate::Handler(
      [&](const std::optional<std::string>& cursor, const ChatMessageHistory& history) {
        loaded.push_back(cursor.value_or("null") + ":" + std::to_string(history.Messages.size()));
      }));

  const std::optional<ChatMessageHistory> newest = Await(room->LoadChatHistoryAsync(std::nullopt));
  ASSERT_TRUE(newest.has_value());
  // The server's page holds twenty messages and the room drops the three it cannot convert, 20 - 3
  // = 17. A page shorter than the limit is therefore no sign that the history has ended; the
  // cursor tells that.
  ASSERT_EQ(newest->Messages.size(), 17u);
  EXPECT_EQ(newest->Messages.front().text, "n24");
  EXPECT_FALSE(newest->Cursor.empty());
  // The cursor continues after the server's twenty, not after the seventeen kept, so the second
  // page starts at n4 and nothing is repeated or skipped. Its own cursor is empty because no older
  // message remains.
  const std::optional<ChatMessageHistory> older = Await(room->LoadChatHistoryAsync(newest->Cursor));
  ASSERT_TRUE(older.has_value());
  ASSERT_EQ(older->Messages.size(), 5u);
  EXPECT_EQ(older->Messages.front().text, "n4");
  EXPECT_EQ(older->Messages.back().text, "n0");
  EXPECT_TRUE(older->Cursor.empty());
  // The event names the cursor asked for: none for the newest page.
  EXPECT_THAT(loaded, ElementsAre("null:17", newest->Cursor + ":5"));
  // Looks at the request itself: the limit of twenty and the newest-first direction are asked of
  // the server and not made up by the room afterwards.
  const std::vector<loopback::RecordedRequest> entries = server.Record().Entries();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const loopback::RecordedRequest& entry) {
    return entry.path.starts_with("/v2/channel/") && entry.query.find("limit=20") != std::string::npos &&
           entry.query.find("forward=false") != std::string::npos;
  }));
}

TEST_F(ChatRoomTest, AServerCloseGivesOneClosedWarningAndOneDisconnect) {
  Initialize();
  auto room = Room(session, "player");
  ASSERT_EQ(Await(room->ConnectAsync()), RpcResponseCode::Success);
  server.DropSockets();
  ASSERT_TRUE(FramesUntil([&] { return !disconnects.empty(); }));
  // The wait stops at the first disconnect, so further frames run before the counts are checked,
  // to let a second warning or event show itself.
  Frames(20);
  EXPECT_EQ(WarningCount("(1) Socket => Closed."), 1);
  EXPECT_THAT(disconnects, ElementsAre("player"));
  EXPECT_EQ(room->Socket(), nullptr);
  EXPECT_FALSE(room->Channel().has_value());
}

// A room whose join was refused keeps its socket; sends, loads, a second connect and a double
// disconnect each answer as the room stands, the rooms numbered in order.
TEST_F(ChatRoomTest, ARoomThatIsNotJoinedRefusesSendsAndLoadsAndClosesOnce) {
  Initialize();
  const std::string foreignDen = server.AddDen(leaderId, "Stonewatch", kOpenMeta);
  auto joined = Room(session, "first");
  ASSERT_EQ(Await(joined->ConnectAsync()), RpcResponseCode::Success);
  auto outsider = Room(session, "second", foreignDen);
  // The socket opens but the join to the other den is refused, which leaves the room half
  // connected: a socket and no channel. The checks that follow depend on this state.
  EXPECT_EQ(Await(outsider->ConnectAsync()), RpcResponseCode::UnknownError);
  EXPECT_NE(outsider->Socket(), nullptr);
  EXPECT_FALSE(outsider->Channel().has_value());
  EXPECT_EQ(WarningCount("ChatRoom.ConnectAsync failed: ConnectToChat failed, reason=UnknownError"), 1);

  EXPECT_EQ(Await(outsider->SendMessageAsync(Text("hi"))), RpcResponseCode::UnknownError);
  // The (2) is this room's number, as it was the second one made. The warning lists the three
  // conditions, and here the channel is the one that is lacking.
  EXPECT_EQ(WarningCount("(2) ChatRoom.SendMessage failed: Not connected to server! socket=True, isConnected=True, "
                         "channel=False"),
            1);
  EXPECT_FALSE(Await(outsider->LoadChatHistoryAsync(std::nullopt)).has_value());
  EXPECT_EQ(WarningCount("(2) ChatRoom.LoadChatHistory failed: socket=True, isConnected=True, channel=False"), 1);

  connects.clear();
  // A room that still has its socket refuses to connect again, even though it never joined. The
  // refusal also raises the connect event, so listeners hear of it as well as the caller.
  EXPECT_EQ(Await(outsider->ConnectAsync()), RpcResponseCode::UnknownError);
  EXPECT_THAT(connects, ElementsAre("second:-1000"));
  EXPECT_TRUE(log.Contains("Socket already initialized.  isDisconnecting=False"));

  const int socketsBefore = server.OpenSocketCount();
  outsider->Disconnect();
  // The second call comes while the first may still be closing the socket. It must add no second
  // event, and the server's count must fall by exactly one.
  outsider->Disconnect();
  ASSERT_TRUE(FramesUntil([&] { return outsider->Socket() == nullptr; }));
  Frames(20);
  EXPECT_THAT(disconnects, ElementsAre("second"));
  EXPECT_TRUE(FramesUntil([&] { return server.OpenSocketCount() == socketsBefore - 1; }));
  EXPECT_EQ(Await(outsider->SendMessageAsync(Text("hi"))), RpcResponseCode::UnknownError);
  // With the socket gone there is nothing to ask whether it is connected, so isConnected is
  // printed empty and not as False.
  EXPECT_EQ(WarningCount("(2) ChatRoom.SendMessage failed: Not connected to server! socket=False, isConnected=, "
                         "channel=False"),
            1);
}

TEST_F(ChatRoomTest, TheServersJoinLeaveAndKickNoticesReachTheRoomAndTheKickedPlayerIsNotified) {
  Initialize();
  auto room = Room(leader, "leader");
  ASSERT_EQ(Await(room->ConnectAsync()), RpcResponseCode::Success);
  std::vector<std::int32_t> notified;
  auto mine = Room(session, "player");
  // Added before connecting, so that no notification can arrive ahead of its handler.
  mine->Event_ReceivedNotification.Add(ChatRoom::ChatNotificationDelegate::Handler(
      [&](const std::string&, const platform::nakama::Notification& notification) {
        notified.push_back(notification.Code);
      }));
  ASSERT_EQ(Await(mine->ConnectAsync()), RpcResponseCode::Success);
  // The server writes this name into the leave notice, which is how "Wren" comes to stand in the
  // channel's last entry below.
  server.SetUserProfile(playerId, "Wren", "{}");
  heard.clear();

  Await(leader->client().KickGroupUsersAsync(*leader->session(), denId, {playerId}));
  // The notification and the leave notice go to different members' sockets, so either may come
  // first and both are waited for.
  ASSERT_TRUE(FramesUntil([&] { return !notified.empty() && !heard.empty(); }));
  Frames(10);
  EXPECT_THAT(notified, ElementsAre(999));
  // The leader's room hears the leave; the kicked player's socket no longer hears the den.
  EXPECT_THAT(heard, ElementsAre("leader:-5:"));
  EXPECT_EQ(server.DenChannel(denId).back(), (std::pair<std::int32_t, std::string>(-5, R"({"u":"Wren"})")));
}

}  // namespace
}  // namespace ashvale::testing_dens

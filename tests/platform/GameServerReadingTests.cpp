// The readers of the game server's HTTP answers and socket messages, fed bytes directly: numbers
// that are no whole number of the field's range, members of the wrong kind and messages that are
// not objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/nakama/GameServerAnswers.h"
#include "platform/nakama/SocketEnvelope.h"

namespace {

namespace nk = platform::nakama;

// A 32-bit count or code that does not fit reads as 0, not as its low bits or a cut fraction; a
// 64-bit field may come as a decimal text.
TEST(GameServerAnswerReading, NumbersOutsideTheFieldOrWithAFractionReadAsZero) {
  struct Case {
    const char* value;
    std::int32_t edges;
    std::int32_t code;
  };
  const Case cases[] = {
      {"12", 12, 12},        {"12.0", 12, 12}, {"\"12\"", 12, 12}, {"2.5", 0, 0},
      {"4294967297", 0, 0},  // 2^32 + 1: its low bits would read 1
      {"-2147483649", 0, 0}, {"1e300", 0, 0},  {"\"12x\"", 0, 0},  {"true", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string value = c.value;
    const nk::Users users = nk::ReadUsersAnswer(R"({"users":[{"id":"u1","edge_count":)" + value + "}]}", 200);
    ASSERT_EQ(users.users.size(), 1u);
    EXPECT_EQ(users.users[0].EdgeCount, c.edges);
    const nk::NotificationList list =
        nk::ReadNotificationListAnswer(R"({"notifications":[{"id":"n1","code":)" + value + "}]}", 200);
    ASSERT_EQ(list.Notifications.size(), 1u);
    EXPECT_EQ(list.Notifications[0].Code, c.code);
  }
  // A friend state outside the four known ones reads as a friend.
  const nk::FriendList friends = nk::ReadFriendListAnswer(
      R"({"friends":[{"state":2.0},{"state":2.5},{"state":9},{"state":"1"}],"cursor":7})", 200);
  ASSERT_EQ(friends.Friends.size(), 4u);
  EXPECT_EQ(friends.Friends[0].State, nk::FriendState::InviteReceived);
  EXPECT_EQ(friends.Friends[1].State, nk::FriendState::Friend);
  EXPECT_EQ(friends.Friends[2].State, nk::FriendState::Friend);
  EXPECT_EQ(friends.Friends[3].State, nk::FriendState::InviteSent);
  EXPECT_EQ(friends.Cursor, "");
}

// Every reader refuses a body that is no JSON object with its own error, naming the call and the
// status but never quoting the body.
TEST(GameServerAnswerReading, AnAnswerThatIsNoObjectIsTheClientsErrorWithoutItsText) {
  const std::string deep = std::string(100, '[') + "\"secret-body\"" + std::string(100, ']');
  for (const std::string& body : {std::string("\"secret-body\""), std::string("[\"secret-body\"]"), deep,
                                  std::string("{\"secret-body\":"), std::string()}) {
    SCOPED_TRACE(body.substr(0, 20));
    const auto refused = [&](const auto& read) {
      try {
        read();
        ADD_FAILURE() << "read";
      } catch (const nk::NakamaException& error) {
        EXPECT_EQ(error.StatusCode(), 200);
        EXPECT_EQ(std::string(error.what()).find("secret-body"), std::string::npos) << error.what();
      }
    };
    refused([&] { (void)nk::ReadAuthenticationAnswer("device authentication", body, 200); });
    refused([&] { (void)nk::ReadRefreshAnswer("session refresh", body, 200, "r"); });
    refused([&] { (void)nk::ReadAccountAnswer(body, 200); });
    refused([&] { (void)nk::ReadRpcAnswer("echo", body, 200); });
    refused([&] { (void)nk::ReadFriendListAnswer(body, 200); });
    refused([&] { (void)nk::ReadUsersAnswer(body, 200); });
    refused([&] { (void)nk::ReadNotificationListAnswer(body, 200); });
  }
  // A payload that is there must be a text; a token that is there must read.
  EXPECT_EQ(nk::ReadRpcAnswer("echo", R"({"id":"echo","payload":"hi"})", 200).Payload, "hi");
  EXPECT_EQ(nk::ReadRpcAnswer("echo", R"({"id":"echo"})", 200).Payload, "");
  EXPECT_THROW((void)nk::ReadRpcAnswer("echo", R"({"id":"echo","payload":{"a":1}})", 200), nk::NakamaException);
  EXPECT_THROW((void)nk::ReadAuthenticationAnswer("sign-in", R"({"token":"not.a.token"})", 200), nk::NakamaException);
  EXPECT_THROW((void)nk::ReadRefreshAnswer("refresh", R"({"refresh_token":"r"})", 200, "r"), nk::NakamaException);
  EXPECT_TRUE(nk::ReadAuthenticationAnswer("sign-in", R"({"created":true})", 200).Created);
}

// The expiry a token states is the server's to choose; one at either end of the range is asked
// about without overflowing (a sanitizer stops the test on a signed overflow).
TEST(GameServerAnswerReading, ASessionWhoseTokenStatesAnExpiryAtTheEdgeOfTheRangeIsDueAndExpired) {
  const auto token = [](const std::string& claims) {
    return nk::Base64UrlEncode(R"({"alg":"HS256"})") + "." + nk::Base64UrlEncode(claims) + ".sig";
  };
  const std::string refresh = token(R"({"uid":"u1","exp":4000000000})");
  struct Case {
    const char* exp;
    bool expired;
    bool due;
  };
  const Case cases[] = {
      {"-9223372036854775808", true, true},
      {"-9223372036854775700", true, true},
      {"9223372036854775807", false, false},
      {"1700000300", false, true},  // within the 300 s before its expiry
      {"1800000000", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    const std::string body = R"({"token":")" + token(std::string(R"({"uid":"u1","exp":)") + c.exp + "}") +
                             R"(","refresh_token":")" + refresh + "\"}";
    const nk::Session session = nk::ReadAuthenticationAnswer("device authentication", body, 200);
    EXPECT_EQ(session.IsExpired(1700000000.0), c.expired);
    EXPECT_TRUE(session.CanRefresh(1700000000.0));
    EXPECT_EQ(session.IsRefreshDue(1700000000.0), c.due);
  }
}

TEST(GameServerAnswerReading, ARefusalTakesOnlyAWholeGrpcCodeAndCapsTheServersMessage) {
  struct Case {
    const char* body;
    std::int32_t grpc;
  };
  const Case cases[] = {
      {R"({"code":5,"message":"gone"})", 5}, {R"({"code":5.0})", 5},  {R"({"code":5.5})", 16},  // the code HTTP 401
                                                                                                // stands for
      {R"({"code":4294967301})", 16},        {R"({"code":"5"})", 16}, {"no json", 16},         {"[5]", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(nk::ReadRefusal("account", 401, c.body).GrpcStatus(), c.grpc);
  }
  const nk::ApiError long_message =
      nk::ReadRefusal("account", 500, R"({"code":13,"message":")" + std::string(1000, 'm') + "\"}");
  EXPECT_EQ(long_message.ServerMessage(), std::string(200, 'm'));
  EXPECT_EQ(nk::ReadRefusal("account", 500, R"({"error":"down"})").ServerMessage(), "down");
}

TEST(SocketEnvelopeReading, EachMessageIsReadAsWhatTheSocketActsOn) {
  using Kind = nk::SocketEnvelope::Kind;
  struct Case {
    std::string text;
    Kind kind;
    std::optional<std::int32_t> errorCode;
    std::string cid;
  };
  const Case cases[] = {
      {"not json", Kind::Unreadable, -1, ""},
      {"[1]", Kind::Unreadable, -1, ""},
      {std::string(100, '[') + std::string(100, ']'), Kind::Unreadable, -1, ""},
      {R"({"cid":"3","rpc":{"id":"echo","payload":"p"}})", Kind::Answer, std::nullopt, "3"},
      {R"({"cid":"4","pong":{}})", Kind::Answer, std::nullopt, "4"},
      {R"({"cid":"5","error":{"code":3,"message":"bad"}})", Kind::Answer, 3, "5"},
      {R"({"cid":"6","error":{"code":2.5}})", Kind::Answer, 0, "6"},
      {R"({"error":{"code":1e10,"message":"m"}})", Kind::Error, 0, ""},
      {R"({"error":{"code":7}})", Kind::Error, 7, ""},
      {R"({"cid":7,"error":{"code":7}})", Kind::Error, 7, ""},  // a cid that is no text answers nothing
      {R"({"error":"text"})", Kind::Other, std::nullopt, ""},
      {R"({"notifications":{"notifications":[]}})", Kind::Notifications, std::nullopt, ""},
      {R"({"status_presence_event":{}})", Kind::Other, std::nullopt, ""},
      {R"({"channel_message":{"channel_id":"3.g..","code":-3}})", Kind::ChannelMessage, std::nullopt, ""},
      {R"({"channel_message":"text"})", Kind::Other, std::nullopt, ""},
      {R"({"cid":"8","channel_message_ack":{"message_id":"m1"}})", Kind::Answer, std::nullopt, "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    const nk::SocketEnvelope envelope = nk::ReadSocketEnvelope(c.text);
    EXPECT_EQ(envelope.kind, c.kind);
    EXPECT_EQ(envelope.cid, c.cid);
    ASSERT_EQ(envelope.error.has_value(), c.errorCode.has_value());
    if (envelope.error) EXPECT_EQ(envelope.error->Code(), *c.errorCode);
  }
  const nk::SocketEnvelope rpc = nk::ReadSocketEnvelope(R"({"cid":"3","rpc":{"id":"echo","payload":"p"}})");
  ASSERT_TRUE(rpc.rpc);
  EXPECT_EQ(rpc.rpc->Id, "echo");
  EXPECT_EQ(rpc.rpc->Payload, "p");
  EXPECT_FALSE(nk::ReadSocketEnvelope(R"({"cid":"3","rpc":"echo"})").rpc);

  // Only the objects of the list are notifications; a code that is no whole 32-bit number is 0.
  const nk::SocketEnvelope pushed = nk::ReadSocketEnvelope(
      R"({"notifications":{"notifications":[{"id":"a","code":2.5,"persistent":true},5,{"id":"b","code":-3,"subject":1}]}})");
  ASSERT_EQ(pushed.kind, Kind::Notifications);
  ASSERT_EQ(pushed.notifications.size(), 2u);
  EXPECT_EQ(pushed.notifications[0].Id, "a");
  EXPECT_EQ(pushed.notifications[0].Code, 0);
  EXPECT_TRUE(pushed.notifications[0].Persistent);
  EXPECT_EQ(pushed.notifications[1].Code, -3);
  EXPECT_EQ(pushed.notifications[1].Subject, "");
  // A channel message's members of the wrong kind read as empty; an ack answers its request.
  const nk::SocketEnvelope message = nk::ReadSocketEnvelope(
      R"({"channel_message":{"channel_id":"3.g..","message_id":"m2","code":1e12,"sender_id":"u1",)"
      R"("content":"{\"m\":\"hi\"}","create_time":5,"persistent":true,"group_id":"g"}})");
  ASSERT_TRUE(message.channelMessage);
  EXPECT_EQ(message.channelMessage->MessageId, "m2");
  EXPECT_EQ(message.channelMessage->Code, 0);
  EXPECT_EQ(message.channelMessage->Content, R"({"m":"hi"})");
  EXPECT_EQ(message.channelMessage->CreateTime, "");
  EXPECT_TRUE(message.channelMessage->Persistent);
  EXPECT_EQ(message.channelMessage->GroupId, "g");
  const nk::SocketEnvelope ack = nk::ReadSocketEnvelope(R"({"cid":"8","channel_message_ack":{"message_id":"m1"}})");
  ASSERT_TRUE(ack.ack);
  EXPECT_EQ(ack.ack->MessageId, "m1");
  // An error's message is capped.
  const nk::SocketEnvelope chatty =
      nk::ReadSocketEnvelope(R"({"error":{"code":1,"message":")" + std::string(1000, 'm') + "\"}}");
  ASSERT_TRUE(chatty.error);
  EXPECT_LT(std::string(chatty.error->what()).size(), 260u);
}

}  // namespace

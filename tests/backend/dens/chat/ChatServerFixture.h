#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../DenServerFixture.h"
#include "backend/dens/chat/ChatRoom.h"
#include "backend/dens/chat/QVDensChat.h"

namespace ashvale::testing_dens {

// The den fixture with a den the player belongs to, a second member signed in on a session of its
// own, and chat rooms counted from 1; the den chat service starts afresh over the player's session.
class ChatServerFixture : public DenServerFixture {
 protected:
  static constexpr const char* kOpenMeta = R"({"h":false,"dp":0,"pt":1,"em":"e1","mo":"hi","blk":null})";

  void SetUp() override {
    DenServerFixture::SetUp();
    ChatRoom::ResetRoomCountForTests();
    denChat.emplace();
    QVDensChat::SetSession(session);
    leaderId = OtherPlayer("device-chat-leader-001");
    denId = server.AddDen(leaderId, "Emberfall", kOpenMeta);
    server.AddDenMember(denId, playerId, 2);
    leader = SignedIn("device-chat-leader-001");
  }
  void TearDown() override {
    denChat.reset();  // closes the player's room
    for (const auto& room : rooms) room->Disconnect();
    Frames(10);
    DenServerFixture::TearDown();
  }

  // A session of another device, signed in.
  std::shared_ptr<QVNakamaSessionApi> SignedIn(const std::string& device) {
    auto other = std::make_shared<QVNakamaSessionApi>(QVNakamaSessionApi::ServerProfile{"key", "127.0.0.1", server.Port(), false});
    other->SetSession(Await(other->client().AuthenticateDeviceAsync(device)));
    other->SetAccount(Await(other->client().GetAccountAsync(*other->session())));
    return other;
  }

  // A room on the den's channel that records what it hears as "<who>:<code>:<text>".
  std::shared_ptr<ChatRoom> Room(const std::shared_ptr<QVNakamaSessionApi>& over, const std::string& who,
                                 const std::string& roomId = {}) {
    auto room = ChatRoom::Create(over, roomId.empty() ? denId : roomId, platform::nakama::ChannelType::Group);
    room->Event_ReceivedMessage.Add(ChatRoom::ChatMessageDelegate::Handler(
        [this, who](const std::string&, const ChatMessage& message) {
          heard.push_back(who + ":" + std::to_string(message.type) + ":" + message.text.value_or(""));
        }));
    room->Event_Disconnected.Add(ChatRoom::ChatDisconnectedDelegate::Handler(
        [this, who](const std::string&) { disconnects.push_back(who); }));
    room->Event_Connected.Add(ChatRoom::ChatConnectedDelegate::Handler(
        [this, who](RpcResponseCode code, const std::string&) {
          connects.push_back(who + ":" + std::to_string(static_cast<int>(code)));
        }));
    rooms.push_back(room);
    return room;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine.Advance(0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Runs frames until the condition holds (a minute at most).
  template <class F>
  bool FramesUntil(F condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frames(1);
    }
    return true;
  }

  static ChatMessage Text(const std::string& text) {
    ChatMessage message = ChatMessage::Create();
    message.text = text;
    message.username = "Player";
    message.role = ChatMessage::Rights::Member;
    return message;
  }

  int WarningCount(const std::string& fragment) const {
    return static_cast<int>(std::count_if(warnings.begin(), warnings.end(), [&](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    }));
  }

  int HistoryRequests() {
    int count = 0;
    for (const loopback::RecordedRequest& entry : server.Record().Entries())
      if (entry.path.starts_with("/v2/channel/")) ++count;
    return count;
  }

  std::string leaderId;
  std::string denId;
  std::shared_ptr<QVNakamaSessionApi> leader;
  std::vector<std::shared_ptr<ChatRoom>> rooms;
  std::vector<std::string> heard;
  std::vector<std::string> disconnects;
  std::vector<std::string> connects;
  // The test's own den chat: its room, cache, listeners, clock and session go with it.
  std::optional<testing_support::OwnSlot<QVDensChat>> denChat;
};

}  // namespace ashvale::testing_dens

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/EventHandlerList.h"
#include "app/QVNakamaSessionApi.h"
#include "app/RpcResponse.h"
#include "backend/dens/chat/ChatMessage.h"
#include "platform/async/Task.h"
#include "platform/nakama/NakamaSocket.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

// One realtime chat room on a game-server channel, with a socket of its own: it opens the socket,
// joins the channel, turns incoming channel messages into chat messages, passes the socket's
// notifications on, sends, pages the channel's history and closes the socket again. Each room
// connects once; its log lines carry its number in the process, "(1)" for the first. Main thread
// only; always held by a shared pointer (its steps keep it alive while they run).
class ChatRoom : public std::enable_shared_from_this<ChatRoom> {
 public:
  using ChatConnectedDelegate = EventHandlerList<RpcResponseCode, const std::string&>;
  using ChatDisconnectedDelegate = EventHandlerList<const std::string&>;
  using ChatMessageDelegate = EventHandlerList<const std::string&, const ChatMessage&>;
  using ChatNotificationDelegate = EventHandlerList<const std::string&, const platform::nakama::Notification&>;
  // The cursor asked for (none: the newest page) and the page.
  using ChatHistoryLoadedDelegate = EventHandlerList<const std::optional<std::string>&, const ChatMessageHistory&>;

  static constexpr std::int32_t kHistoryPageSize = 20;

  ChatConnectedDelegate Event_Connected;
  ChatDisconnectedDelegate Event_Disconnected;
  ChatMessageDelegate Event_ReceivedMessage;
  ChatNotificationDelegate Event_ReceivedNotification;
  ChatHistoryLoadedDelegate Event_ChatHistoryLoaded;

  static std::shared_ptr<ChatRoom> Create(std::shared_ptr<QVNakamaSessionApi> sessionApi, std::string chatRoomId,
                                          platform::nakama::ChannelType channelType);
  ChatRoom(std::shared_ptr<QVNakamaSessionApi> sessionApi, std::string chatRoomId,
           platform::nakama::ChannelType channelType);

  // Opens the socket and joins the channel; Event_Connected hears the outcome once.
  platform::Task<RpcResponseCode> ConnectAsync();
  // Starts closing the socket and returns; Event_Disconnected tells when it is done.
  void Disconnect();
  // Whether a room's close has not ended yet, until its coroutine is gone: cut off at exit, it
  // would stay suspended for good.
  static bool HasDisconnectUnderWay();
  // Writes the message's content to the channel; it reaches the listeners when the server echoes it.
  platform::Task<RpcResponseCode> SendMessageAsync(ChatMessage message);
  // One page of history older than the cursor (none: the newest), newest first; none on failure.
  platform::Task<std::optional<ChatMessageHistory>> LoadChatHistoryAsync(std::optional<std::string> cursor);

  const std::string& ChatRoomId() const { return m_chatRoomId; }
  const std::shared_ptr<platform::nakama::Socket>& Socket() const { return m_socket; }
  const std::optional<platform::nakama::Channel>& Channel() const { return m_channel; }
  std::int32_t Number() const { return m_guid; }

  // The room count starts again from 0. For tests.
  static void ResetRoomCountForTests();

 private:
  std::string Prefix() const;
  std::string StateText() const;
  void Subscribe();
  void Unsubscribe(platform::nakama::Socket& socket);
  void OnSocketDisconnected();
  void OnSocketError(const std::string& error);
  void OnChannelMessage(const platform::nakama::ChannelMessage& message);
  void OnNotification(const platform::nakama::Notification& notification);
  static platform::Task<void> DisconnectSteps(std::shared_ptr<ChatRoom> room);

  std::int32_t m_guid = 0;
  std::string m_chatRoomId;
  std::shared_ptr<platform::nakama::Socket> m_socket;
  std::optional<platform::nakama::Channel> m_channel;
  platform::nakama::ChannelType m_channelType;
  std::shared_ptr<QVNakamaSessionApi> m_sessionApi;
  bool m_isDisconnecting = false;
};

}  // namespace ashvale

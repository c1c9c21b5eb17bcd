#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/QVNakamaSessionApi.h"
#include "app/RpcResponse.h"
#include "backend/dens/chat/ChatRoom.h"
#include "core/ContextSlot.h"
#include "platform/async/Task.h"

namespace ashvale {

// The den chat: at most one chat room on the group channel of the player's den, the last page of
// history loaded, and the listeners of messages, notifications and loaded pages. Between the room
// and the listeners it hands the competition and den chest notices to the competition service,
// drops event notices while no live event is Live, and leaves the den when the server says the
// player was removed from it. Process-wide, main thread only: one connection and one history load
// run at a time, later callers polling the flags (33 ms and 314 ms).
class QVDensChat {
 public:
  // The chat the calls reach: the game context's in use, else the process one.
  static QVDensChat& Current() { return ContextSlot<QVDensChat>::Current(); }
  QVDensChat() = default;
  // A chat that goes closes its room's socket and drops the room's listeners.
  ~QVDensChat();
  QVDensChat(const QVDensChat&) = delete;
  QVDensChat& operator=(const QVDensChat&) = delete;
  static constexpr std::chrono::milliseconds kConnectPoll{33};
  static constexpr std::chrono::milliseconds kConnectSettle{200};
  static constexpr std::chrono::milliseconds kHistoryPoll{314};

  // The waits of the polls; none: real time, polled once per frame.
  struct Clock {
    std::function<platform::Task<void>(std::chrono::milliseconds)> wait;
  };
  static void SetClock(Clock clock);
  // The game-server session of the room; none: the services' session.
  static void SetSession(std::shared_ptr<QVNakamaSessionApi> session);

  static bool IsConnectedToChatServer();
  static bool IsConnectingToChatServer();
  // Whether a connection (with its first history page), a history page load, a message's send or a
  // room's close has not ended yet, until its coroutine is gone: cut off at exit, it would stay
  // suspended for good (and a message on its way would be lost).
  static bool HasConnectionUnderWay();
  // Connects to the den's channel, or waits for the connection under way. Called while the
  // player's den is known.
  static platform::Task<RpcResponseCode> ConnectToChat();
  static void DisconnectFromChat();
  // One page of history: the cached page when its cursor is asked again (unless forced); while a
  // page loads, a caller waits and gets that page, whatever its cursor.
  static platform::Task<std::optional<ChatMessageHistory>> LoadChatHistoryAsync(std::optional<std::string> cursor,
                                                                                bool forceUpdate);
  static platform::Task<RpcResponseCode> SendMessageAsync(ChatMessage message);

  static void RegisterMessageCallback(const ChatRoom::ChatMessageDelegate::Handler& handler);
  static void UnregisterMessageCallback(const ChatRoom::ChatMessageDelegate::Handler& handler);
  static void RegisterNotificationCallback(const ChatRoom::ChatNotificationDelegate::Handler& handler);
  static void UnregisterNotificationCallback(const ChatRoom::ChatNotificationDelegate::Handler& handler);
  static void RegisterChatHistoryLoaded(const ChatRoom::ChatHistoryLoadedDelegate::Handler& handler);
  static void UnregisterChatHistoryLoaded(const ChatRoom::ChatHistoryLoadedDelegate::Handler& handler);

  // The room, while there is one.
  static std::shared_ptr<ChatRoom> MyGroupChat();

 private:
  static platform::Task<void> Wait(std::chrono::milliseconds delay);
  static void HandleReceiveMessage(const std::string& roomId, const ChatMessage& message);
  static void HandleReceiveNotification(const std::string& roomId, const platform::nakama::Notification& notification);
  static void HandleChatHistoryLoaded(const std::optional<std::string>& cursor, const ChatMessageHistory& history);
  static platform::Task<void> LeaveRemovedDen(std::string groupId);

  // What the chat's source keeps per instance (the room, its cache, flags, listeners, clock and
  // session).
  ContextLocals m_locals;

 public:
  ContextLocals& Locals() { return m_locals; }
};

}  // namespace ashvale

/*
 * Runs the life of one chat room. ConnectAsync opens a socket, hooks its events and joins the
 * channel; from then on the socket's events become the room's own events. A closed socket, a
 * socket error and an explicit Disconnect all end in DisconnectSteps. Sending and history need
 * both m_socket and m_channel: the socket is stored first, the channel only once the join has
 * succeeded, and closing drops the channel first. Failures are logged and come back as a response
 * code or an empty result.
 */
#include "backend/dens/chat/ChatRoom.h"

#include <atomic>
#include <exception>
#include <utility>

#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "core/CallUnderWay.h"
#include "core/QVTaskExtensions.h"
#include "platform/async/MainThread.h"

namespace ashvale {
namespace {

// The constructor increments before it reads, so the first room gets number 1. The plain integer
// relies on rooms being made on the main thread only.
std::int32_t& RoomCount() {
  static std::int32_t count = 0;
  return count;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void LogConnectError(const std::string& message) {
  QVDenUtils::LogError("ChatRoomConnect", message, RpcResponseCode::UnknownError);
}

}  // namespace

// The room must be owned by a shared_ptr: shared_from_this() throws std::bad_weak_ptr on an object
// that has no such owner.
std::shared_ptr<ChatRoom> ChatRoom::Create(std::shared_ptr<QVNakamaSessionApi> sessionApi, std::string chatRoomId,
                                           platform::nakama::ChannelType channelType) {
  return std::make_shared<ChatRoom>(std::move(sessionApi), std::move(chatRoomId), channelType);
}

ChatRoom::ChatRoom(std::shared_ptr<QVNakamaSessionApi> sessionApi, std::string chatRoomId,
                   platform::nakama::ChannelType channelType)
    : m_guid(++RoomCount()),
      m_chatRoomId(std::move(chatRoomId)),
      m_channelType(channelType),
      m_sessionApi(std::move(sessionApi)) {}

void ChatRoom::ResetRoomCountForTests() { RoomCount() = 0; }

std::string ChatRoom::Prefix() const { return "(" + std::to_string(m_guid) + ")"; }

// "socket={1}, isConnected={2}, channel={3}" of the refusals: the connected state is empty
// without a socket.
std::string ChatRoom::StateText() const {
  return std::string("socket=") + TrueFalse(m_socket != nullptr) +
         ", isConnected=" + (m_socket ? TrueFalse(m_socket->IsConnected()) : "") +
         ", channel=" + TrueFalse(m_channel.has_value());
}

platform::Task<RpcResponseCode> ChatRoom::ConnectAsync() {
  // Keeps the room alive across the awaits below, even if the caller drops its pointer meanwhile.
  const std::shared_ptr<ChatRoom> self = shared_from_this();
  // Each co_return in this method goes through here, so listeners hear the same code the caller
  // gets. A new way out must do the same.
  const auto outcome = [this](RpcResponseCode code) {
    Event_Connected.Invoke(code, m_chatRoomId);
    return code;
  };
  if (m_socket) {
    LogConnectError(std::string("Socket already initialized.  isDisconnecting=") + TrueFalse(m_isDisconnecting));
    co_return outcome(RpcResponseCode::UnknownError);
  }
  RpcResponseT<std::shared_ptr<platform::nakama::Socket>> opened =
      co_await QVNakamaGroupApi::ConnectNewSocketAsync(m_sessionApi);
  if (opened.ResponseCode != RpcResponseCode::Success) {
    QVDenUtils::LogWarning(Prefix() + " ChatRoom.ConnectAsync failed: failed to create socket: " +
                           RpcResponseCodeName(opened.ResponseCode));
    co_return outcome(opened.ResponseCode);
  }
  // A success code alone is not enough: the pointer may be empty or the connection already lost.
  // m_socket is still unset here, so the room has nothing to close.
  if (!opened.Data || !opened.Data->IsConnected()) {
    LogConnectError("Socket is not ready.");
    co_return outcome(RpcResponseCode::UnknownError);
  }
  // The socket is stored before Subscribe, which dereferences m_socket, and the handlers are set
  // before the join, so that a message arriving right after it is not missed.
  m_socket = std::move(opened.Data);
  Subscribe();
  const RpcResponseT<std::optional<platform::nakama::Channel>> joined =
      co_await QVNakamaGroupApi::ConnectToChatAsync(m_sessionApi, m_socket, m_chatRoomId, m_channelType);
  // After a failed join the room still holds its socket and handlers. Closing is left to the
  // owner: QVDensChat::ConnectToChat disconnects on any code but Success.
  if (joined.ResponseCode != RpcResponseCode::Success) {
    QVDenUtils::LogWarning(std::string("ChatRoom.ConnectAsync failed: ConnectToChat failed, reason=") +
                           RpcResponseCodeName(joined.ResponseCode));
    co_return outcome(joined.ResponseCode);
  }
  if (!joined.Data) {
    LogConnectError("API returned success but Channel is null?!");
    co_return outcome(RpcResponseCode::UnknownError);
  }
  QVDenUtils::LogWarning(Prefix() + " ChatRoom.ConnectAsync: success!");
  // Set before the outcome is raised, so a listener of Event_Connected can already send or load
  // history.
  m_channel = joined.Data;
  co_return outcome(RpcResponseCode::Success);
}

// The socket raises its events on the main thread through posted calls, so one may arrive after the
// room let go of the socket: each handler acts only while the room lives and still holds that socket.
// Without a main-thread dispatcher (the game has ended) an event would run on the socket's own thread,
// which must not release its socket: it is ignored.
void ChatRoom::Subscribe() {
  platform::nakama::Socket& socket = *m_socket;
  // Weak, because a shared pointer inside the handlers would close a cycle from room to socket to
  // handler and back to the room.
  const std::weak_ptr<ChatRoom> weak = weak_from_this();
  // Used only for comparison and never dereferenced, so it does no harm if the socket is gone by
  // then.
  const platform::nakama::Socket* raising = &socket;
  const auto live = [weak, raising]() -> std::shared_ptr<ChatRoom> {
    if (!platform::HasMainThreadDispatcher()) return nullptr;
    // The returned shared pointer holds the room until the handler ends, even when a listener lets
    // go of the last other one.
    std::shared_ptr<ChatRoom> room = weak.lock();
    return room && room->m_socket.get() == raising ? room : nullptr;
  };
  socket.SetConnected([] {});
  socket.SetClosed([live](const std::string&) {
    if (auto room = live()) room->OnSocketDisconnected();
  });
  socket.SetReceivedError([live](const platform::nakama::NakamaException& error) {
    if (auto room = live()) room->OnSocketError(error.what());
  });
  socket.SetReceivedChannelMessage([live](const platform::nakama::ChannelMessage& message) {
    if (auto room = live()) room->OnChannelMessage(message);
  });
  socket.SetReceivedNotification([live](const platform::nakama::Notification& notification) {
    if (auto room = live()) room->OnNotification(notification);
  });
}

// Stops new events only. A call posted before this point can still arrive and is turned away by
// the live check in Subscribe.
void ChatRoom::Unsubscribe(platform::nakama::Socket& socket) {
  socket.SetConnected({});
  socket.SetClosed({});
  socket.SetReceivedError({});
  socket.SetReceivedChannelMessage({});
  socket.SetReceivedNotification({});
}

namespace {
std::atomic<int> s_disconnectsUnderWay{0};
}  // namespace

// The steps get an owning pointer of their own, so the caller may release the room at once, as
// QVDensChat::DisconnectFromChat does.
void ChatRoom::Disconnect() { QVTaskExtensions::DoNotAwait(DisconnectSteps(shared_from_this())); }

bool ChatRoom::HasDisconnectUnderWay() { return s_disconnectsUnderWay.load() > 0; }

platform::Task<void> ChatRoom::DisconnectSteps(std::shared_ptr<ChatRoom> room) {
  const CallUnderWay underWay(s_disconnectsUnderWay);
  // A second call while the close is pending must not close the socket again or raise
  // Event_Disconnected twice.
  if (room->m_isDisconnecting) co_return;
  // Dropped before the first await, so sending and history loading are refused from now on, even
  // while the socket is still closing.
  room->m_channel.reset();
  // A room that holds no socket ends here without Event_Disconnected.
  if (!room->m_socket) co_return;
  std::shared_ptr<platform::nakama::Socket> socket = room->m_socket;
  // Done before the close, so that the room's own close does not come back as
  // OnSocketDisconnected.
  room->Unsubscribe(*socket);
  if (socket->IsConnected()) {
    room->m_isDisconnecting = true;
    try {
      co_await socket->CloseAsync();
    } catch (const std::exception& error) {
      // The close ends here: the socket is kept and the room stays disconnecting.
      QVDenUtils::LogWarning(room->Prefix() + " ChatRoom.Disconnect failed: " + error.what());
      co_return;
    }
    room->m_isDisconnecting = false;
  }
  // Both pointers are released before the event, so listeners find Socket() empty.
  room->m_socket.reset();
  socket.reset();
  room->Event_Disconnected.Invoke(room->m_chatRoomId);
}

void ChatRoom::OnSocketDisconnected() {
  QVDenUtils::LogWarning(Prefix() + " Socket => Closed.");
  Disconnect();
}

// An error ends the room even if the socket still counts as connected; DisconnectSteps then closes
// it.
void ChatRoom::OnSocketError(const std::string& error) {
  QVDenUtils::LogWarning(Prefix() + " Socket => Error: " + error);
  Disconnect();
}

void ChatRoom::OnChannelMessage(const platform::nakama::ChannelMessage& message) {
  if (const std::optional<ChatMessage> record = ChatMessage::FromContent(message)) {
    Event_ReceivedMessage.Invoke(m_chatRoomId, *record);
  } else {
    // Also reached for message codes the chat does not know, not just for content that fails to
    // read.
    QVDenUtils::LogWarning(Prefix() + " Received corrupted chat message=" + message.Content);
  }
}

void ChatRoom::OnNotification(const platform::nakama::Notification& notification) {
  Event_ReceivedNotification.Invoke(m_chatRoomId, notification);
}

platform::Task<RpcResponseCode> ChatRoom::SendMessageAsync(ChatMessage message) {
  const std::shared_ptr<ChatRoom> self = shared_from_this();
  if (!m_socket || !m_socket->IsConnected() || !m_channel) {
    QVDenUtils::LogWarning(Prefix() + " ChatRoom.SendMessage failed: Not connected to server! " + StateText());
    co_return RpcResponseCode::UnknownError;
  }
  std::string failure;
  try {
    // A Disconnect during the write resets m_socket; this copy keeps the socket alive until the
    // write returns.
    const std::shared_ptr<platform::nakama::Socket> socket = m_socket;
    (void)co_await socket->WriteChatMessageAsync(m_channel->Id, ChatMessage::ContentJson(message.content()));
    co_return RpcResponseCode::Success;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  QVDenUtils::LogWarning(Prefix() + " ChatRoom.SendMessage failed: " + failure);
  co_return RpcResponseCode::UnknownError;
}

platform::Task<std::optional<ChatMessageHistory>> ChatRoom::LoadChatHistoryAsync(std::optional<std::string> cursor) {
  const std::shared_ptr<ChatRoom> self = shared_from_this();
  // The page is fetched through the session's client, not the socket, so a session is needed too.
  // The channel id comes from the join.
  if (!m_socket || !m_socket->IsConnected() || !m_channel || !m_sessionApi || !m_sessionApi->session()) {
    QVDenUtils::LogWarning(Prefix() + " ChatRoom.LoadChatHistory failed: " + StateText());
    co_return std::nullopt;
  }
  std::string failure;
  try {
    const platform::nakama::ChannelMessageList listed = co_await m_sessionApi->client().ListChannelMessagesAsync(
        *m_sessionApi->session(), m_channel->Id, kHistoryPageSize, /*forward=*/false, cursor.value_or(std::string()));
    ChatMessageHistory history;
    history.Cursor = listed.NextCursor;
    for (const platform::nakama::ChannelMessage& entry : listed.Messages) {
      // Entries that do not convert are left out, so 20 listed entries with 2 unknown ones give a
      // page of 18. Whether older pages exist is told by Cursor, not by the page's size.
      if (std::optional<ChatMessage> record = ChatMessage::FromContent(entry))
        history.Messages.push_back(std::move(*record));
    }
    // Listeners get the page before the awaiting caller does, so QVDensChat's cache is not yet
    // updated when they run.
    Event_ChatHistoryLoaded.Invoke(cursor, history);
    co_return history;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  QVDenUtils::LogWarning(Prefix() + " ChatRoom.LoadChatHistory failed: " + failure);
  co_return std::nullopt;
}

}  // namespace ashvale

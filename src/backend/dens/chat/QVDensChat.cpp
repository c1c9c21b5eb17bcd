/*
 * Manages the player's one den chat room and passes its events on to registered callbacks.
 * ConnectToChat creates the room for the current den, hooks the handlers, connects and loads the
 * newest history page; DisconnectFromChat lets the room go and clears the cached page. The methods
 * share one State, reached through the current QVDensChat instance. Two flags in it, one for
 * connecting and one for loading history, make overlapping calls wait by polling instead of
 * starting the same work twice.
 */
#include "backend/dens/chat/QVDensChat.h"

#include <atomic>
#include <utility>
#include <variant>

#include "app/QVServices.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/CallUnderWay.h"
#include "core/QVTaskExtensions.h"
#include "platform/engine/EngineTime.h"

namespace ashvale {
namespace {

using Code = QVNakamaCompetitionApi::NotificationCode;

struct State {
  std::shared_ptr<ChatRoom> myGroupChat;
  // True from the start of a connect until its settle wait is over; meanwhile the chat counts as
  // not connected, even with an open socket.
  bool isConnecting = false;
  // The callbacks are kept here and not on the room, so they can be registered before there is a
  // room and stay when it is replaced.
  ChatRoom::ChatHistoryLoadedDelegate historyLoaded;
  ChatRoom::ChatMessageDelegate receivedMessage;
  ChatRoom::ChatNotificationDelegate receivedNotification;
  bool isLoadingHistory = false;
  // Holds a single page, the one last loaded. It belongs to historyCursor, and the two must change
  // together.
  std::optional<ChatMessageHistory> historyCache;
  std::optional<std::string> historyCursor;
  QVDensChat::Clock clock;
  // When set, used in place of the session from QVServices.
  std::shared_ptr<QVNakamaSessionApi> session;
};

State& S() { return QVDensChat::Current().Locals().Get<State>(); }

std::string CursorText(const std::optional<std::string>& cursor) { return cursor.value_or(std::string()); }

std::string CacheSize() {
  return S().historyCache ? std::to_string(S().historyCache->Messages.size()) : std::string();
}

// Counts connects, history loads and sends alike; HasConnectionUnderWay adds the rooms' pending
// closes.
std::atomic<int> s_connectionsUnderWay{0};

}  // namespace

void QVDensChat::SetClock(Clock clock) { S().clock = std::move(clock); }

void QVDensChat::SetSession(std::shared_ptr<QVNakamaSessionApi> session) { S().session = std::move(session); }

platform::Task<void> QVDensChat::Wait(std::chrono::milliseconds delay) {
  // A clock with a wait function replaces engine time for the settle wait and both polling loops.
  if (S().clock.wait) return S().clock.wait(delay);
  return platform::WaitEngineRealtime(delay);
}

std::shared_ptr<ChatRoom> QVDensChat::MyGroupChat() { return S().myGroupChat; }

bool QVDensChat::IsConnectedToChatServer() {
  const State& state = S();
  return state.myGroupChat && state.myGroupChat->Socket() && state.myGroupChat->Socket()->IsConnected() &&
         !state.isConnecting;
}

bool QVDensChat::IsConnectingToChatServer() { return S().isConnecting; }

bool QVDensChat::HasConnectionUnderWay() {
  return s_connectionsUnderWay.load() > 0 || ChatRoom::HasDisconnectUnderWay();
}

platform::Task<RpcResponseCode> QVDensChat::ConnectToChat() {
  const CallUnderWay underWay(s_connectionsUnderWay);
  // With a room present or being connected, no second one is made. The first call's code is not
  // kept, so the answer is taken from the state once connecting is over.
  if (S().myGroupChat || S().isConnecting) {
    while (S().isConnecting) co_await Wait(kConnectPoll);
    co_return IsConnectedToChatServer() ? RpcResponseCode::Success : RpcResponseCode::UnknownError;
  }
  const std::shared_ptr<const QVNakamaGroupService::Group> den = QVNakamaGroupService::MyGroup();
  // Checked before isConnecting is raised, so this way out leaves no flag behind for others to
  // wait on.
  if (!den) {
    QVDenUtils::LogError("ConnectToChat", "No den to connect the chat to", RpcResponseCode::UnknownError);
    co_return RpcResponseCode::UnknownError;
  }
  State& state = S();
  // Raised before the first await, so a call that comes in meanwhile sees it and waits.
  state.isConnecting = true;
  std::shared_ptr<QVNakamaSessionApi> session = state.session ? state.session : QVServices::nakamaSession();
  std::shared_ptr<ChatRoom> room = ChatRoom::Create(std::move(session), den->Id, platform::nakama::ChannelType::Group);
  // Stored before connecting, so that DisconnectFromChat can find the room if the connect fails;
  // the local pointer keeps it alive until then.
  state.myGroupChat = room;
  // Hooked before ConnectAsync, because messages can arrive as soon as the channel is joined.
  room->Event_ReceivedNotification.Add(ChatRoom::ChatNotificationDelegate::Handler::FromFunction(&HandleReceiveNotification));
  room->Event_ReceivedMessage.Add(ChatRoom::ChatMessageDelegate::Handler::FromFunction(&HandleReceiveMessage));
  room->Event_ChatHistoryLoaded.Add(ChatRoom::ChatHistoryLoadedDelegate::Handler::FromFunction(&HandleChatHistoryLoaded));
  const RpcResponseCode code = co_await room->ConnectAsync();
  // Without this, the failed room would stay in place and the next ConnectToChat would find it
  // instead of making a new one.
  if (code != RpcResponseCode::Success) DisconnectFromChat();
  co_await Wait(kConnectSettle);
  // Must be cleared before the history load: IsConnectedToChatServer is false while connecting,
  // and the load would return nothing.
  S().isConnecting = false;
  std::optional<ChatMessageHistory> newest = co_await LoadChatHistoryAsync(std::nullopt, false);
  S().historyCache = std::move(newest);
  // This is the connection's code; a history page that fails to load does not change it.
  co_return code;
}

void QVDensChat::DisconnectFromChat() {
  State& state = S();
  // The cached page is dropped even when there is no room.
  state.historyCursor.reset();
  state.historyCache.reset();
  if (!state.myGroupChat) return;
  // Taken out of the state before the close starts, so from here on the chat has no room and a new
  // connect may begin while the old socket is still closing.
  std::shared_ptr<ChatRoom> room = std::move(state.myGroupChat);
  state.myGroupChat.reset();
  if (room->Socket()) QVDenUtils::LogWarning("Found a stale group chat socket. Are you reconnecting?");
  // Remove gets a handler built from the same function as the one added in ConnectToChat; the two
  // must stay in step.
  room->Event_ReceivedNotification.Remove(
      ChatRoom::ChatNotificationDelegate::Handler::FromFunction(&HandleReceiveNotification));
  room->Event_ReceivedMessage.Remove(ChatRoom::ChatMessageDelegate::Handler::FromFunction(&HandleReceiveMessage));
  room->Disconnect();
}

// Returns the cached page when it fits, joins a load that is already running, or starts one
// itself.
platform::Task<std::optional<ChatMessageHistory>> QVDensChat::LoadChatHistoryAsync(std::optional<std::string> cursor,
                                                                                   bool forceUpdate) {
  // Counted with the connections: a program that quits lets the page finish loading.
  const CallUnderWay underWay(s_connectionsUnderWay);
  if (!IsConnectedToChatServer()) co_return std::nullopt;
  // The cache answers only for the cursor it was loaded with: after loading the newest page,
  // another request without a cursor is served from it, while a request for an older page loads
  // and replaces it. forceUpdate skips this step but not the wait below.
  if (!forceUpdate && S().historyCache && S().historyCursor == cursor) {
    QVDenUtils::LogWarning("LoadChatHistoryAsync return from cache, cursor='" + CursorText(cursor) + "'");
    co_return S().historyCache;
  }
  if (S().isLoadingHistory) {
    QVDenUtils::LogWarning("LoadChatHistoryAsync -- waiting to load... cursor='" + CursorText(cursor) + "'");
    while (S().isLoadingHistory) co_await Wait(kHistoryPoll);
    QVDenUtils::LogWarning("LoadChatHistoryAsync finished waiting! _historyCache=" + CacheSize() + " cursor='" +
                           CursorText(cursor) + "'");
    co_return S().historyCache;
  }
  QVDenUtils::LogWarning("LoadChatHistoryAsync not loaded. do it now! cursor='" + CursorText(cursor) + "'");
  S().isLoadingHistory = true;
  // Set together with the flag, so it names the page on its way. If the load fails the cache ends
  // up empty, and the next request for the same cursor tries again.
  S().historyCursor = cursor;
  // DisconnectFromChat may clear myGroupChat during the await; this pointer keeps the room until
  // the page is in.
  const std::shared_ptr<ChatRoom> room = S().myGroupChat;
  std::optional<ChatMessageHistory> page = co_await room->LoadChatHistoryAsync(cursor);
  S().historyCache = std::move(page);
  S().isLoadingHistory = false;
  QVDenUtils::LogWarning("LoadChatHistoryAsync loaded history. _historyCache=" + CacheSize() + " cursor='" +
                         CursorText(cursor) + "'");
  co_return S().historyCache;
}

platform::Task<RpcResponseCode> QVDensChat::SendMessageAsync(ChatMessage message) {
  // A message on its way is let finish at quitting, as a connection is: cut off, it would be lost.
  const CallUnderWay underWay(s_connectionsUnderWay);
  // No room, a lost socket and a connect still in progress all give this code; failures past this
  // point come from the room as UnknownError.
  if (!IsConnectedToChatServer()) co_return RpcResponseCode::NetworkNotReachable;
  const std::shared_ptr<ChatRoom> room = S().myGroupChat;
  co_return co_await room->SendMessageAsync(std::move(message));
}

// Lets the competition code act on a message before the chat's callbacks see it. Score, end and
// join messages are dropped entirely while no live event is running; den chest scores do not
// depend on one. A payload of another type skips the competition call, but the message is still
// passed on.
void QVDensChat::HandleReceiveMessage(const std::string& roomId, const ChatMessage& message) {
  if (message.type == Code::CompetitionScore || message.type == Code::CompetitionEnd) {
    if (!QVNakamaCompetition::IsLiveEventRunning()) return;
    if (const auto* score = std::get_if<QVNakamaCompetitionApi::ScoreNotificationMetadata>(&message.payload))
      QVNakamaCompetition::HandleScoreNotification(*score);
  } else if (message.type == Code::CompetitionJoin) {
    if (!QVNakamaCompetition::IsLiveEventRunning()) return;
  } else if (message.type == Code::CompetitionScore_DenChest) {
    if (const auto* score = std::get_if<QVNakamaCompetitionApi::ScoreNotificationMetadata>(&message.payload))
      QVNakamaCompetition::HandleDenChestScoreNotification(*score);
  }
  S().receivedMessage.Invoke(roomId, message);
}

void QVDensChat::HandleReceiveNotification(const std::string& roomId,
                                           const platform::nakama::Notification& notification) {
  // The leave is started without being awaited, so the callbacks below may hear of the removal
  // before the den has been left.
  if (notification.Code == ChatMessage::Type::NotificationKicked) {
    QVTaskExtensions::DoNotAwait(LeaveRemovedDen(roomId));
  } else if (notification.Code >= Code::CompetitionScore && notification.Code <= Code::CompetitionScore_DenChest) {
    QVNakamaCompetition::OnReceivedNotification(roomId, notification);
  }
  S().receivedNotification.Invoke(roomId, notification);
}

// The server removed the player from the den: the den is left locally even when the server's leave
// is refused because the player is out already, and the chat of that den is closed.
platform::Task<void> QVDensChat::LeaveRemovedDen(std::string groupId) {
  (void)co_await QVNakamaGroupService::LeaveRemovedGroupAsync(groupId);
  // By the time the leave returns, the chat may belong to another den, so only a room with the
  // removed den's id is closed.
  if (S().myGroupChat && S().myGroupChat->ChatRoomId() == groupId) DisconnectFromChat();
}

void QVDensChat::HandleChatHistoryLoaded(const std::optional<std::string>& cursor, const ChatMessageHistory& history) {
  S().historyLoaded.Invoke(cursor, history);
}

// Callbacks registered here hear only what HandleReceiveMessage lets through, not each message the
// room raises.
void QVDensChat::RegisterMessageCallback(const ChatRoom::ChatMessageDelegate::Handler& handler) {
  S().receivedMessage.Add(handler);
}
void QVDensChat::UnregisterMessageCallback(const ChatRoom::ChatMessageDelegate::Handler& handler) {
  S().receivedMessage.Remove(handler);
}
void QVDensChat::RegisterNotificationCallback(const ChatRoom::ChatNotificationDelegate::Handler& handler) {
  S().receivedNotification.Add(handler);
}
void QVDensChat::UnregisterNotificationCallback(const ChatRoom::ChatNotificationDelegate::Handler& handler) {
  S().receivedNotification.Remove(handler);
}
void QVDensChat::RegisterChatHistoryLoaded(const ChatRoom::ChatHistoryLoadedDelegate::Handler& handler) {
  S().historyLoaded.Add(handler);
}
void QVDensChat::UnregisterChatHistoryLoaded(const ChatRoom::ChatHistoryLoadedDelegate::Handler& handler) {
  S().historyLoaded.Remove(handler);
}

QVDensChat::~QVDensChat() {
  // Reads its own m_locals instead of S(), which goes through Current() and need not lead to the
  // instance being destroyed.
  State& state = m_locals.Get<State>();
  if (!state.myGroupChat) return;
  // The room can outlive this object while it closes, and the handlers added in ConnectToChat work
  // through S(), so they must be gone first. Clear also drops listeners that others added through
  // MyGroupChat.
  state.myGroupChat->Event_ReceivedMessage.Clear();
  state.myGroupChat->Event_ReceivedNotification.Clear();
  state.myGroupChat->Event_ChatHistoryLoaded.Clear();
  state.myGroupChat->Disconnect();
}

}  // namespace ashvale

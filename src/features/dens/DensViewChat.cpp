/*
 * Runs the den's chat panel: it keeps a room connection, lists messages and sends typed text
 * through a profanity filter. Update drives it, checking the connection when a timer falls due and
 * otherwise moving one queued message into the list. Live messages and history pages share that
 * queue, and IsListed drops the duplicates between them. Awaiting steps hold a handle to the
 * panel, since it may be gone when they resume, and a connection attempt also compares
 * _connectionRound, which each disconnection raises. Sending goes from the button through
 * SubmitMessage and OnFilterAnswer to SendSteps, with _isSendingMessage blocking a second send
 * until EndSending.
 */
#include "features/dens/DensViewChat.h"

#include <algorithm>
#include <utility>

#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVDenAnalyticsHelper.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "backend/dens/chat/EmojiConverter.h"
#include "backend/dens/chat/QVDensChat.h"
#include "core/EventTimeSpanFormat.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "core/QVUtils.h"
#include "features/dens/DensChatItem.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewHelpers.h"
#include "features/social/PictovellReportManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

using namespace dens_view;

namespace {

using platform::Task;
using Code = QVNakamaCompetitionApi::NotificationCode;
using Self = platform::Handle<DensViewChat>;
// The y of the lowest item's bottom edge. Items are placed by their centre, so one 100 high at the
// bottom sits at -420 + 50 = -370.
constexpr float kListBottom = -420.0f;

// Built on first use from DefaultServices and shared by all panels, so SetServices also affects
// panels that already exist.
DensViewChat::Services& ServicesSlot() {
  static DensViewChat::Services services = DensViewChat::DefaultServices();
  return services;
}

// Seconds on the engine's clock. The connection and mute timers are both set and compared in it,
// while the mute's expiry is worked out in UTC.
double Now(const platform::Component& component) {
  return component.engine().clock().time();
}

// Emoji as sprite tags; without the emoji table the text stays as typed.
std::string WithEmoji(const std::string& text) {
  try {
    return EmojiConverter::ReplaceEmojis(text);
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("[DensUI] ") + error.what());
    return text;
  }
}

// Used for log text; a code without a case here, such as a competition one, comes out as its
// number.
std::string TypeName(std::int32_t code) {
  switch (code) {
    case ChatMessage::Type::Message:
      return "Message";
    case ChatMessage::Type::NotificationJoin:
      return "NotificationJoin";
    case ChatMessage::Type::NotificationLeave:
      return "NotificationLeave";
    case ChatMessage::Type::NotificationKicked:
      return "NotificationKicked";
    default:
      return std::to_string(code);
  }
}

}  // namespace

// Only the dialog is filled in. The filter is left unset, which makes SubmitMessage fall back to
// the panel's own _filter.
DensViewChat::Services DensViewChat::DefaultServices() {
  Services s;
  s.stackDialog = [](std::shared_ptr<ModalDialogDefinition> definition) {
    PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
  };
  return s;
}

void DensViewChat::SetServices(Services services) {
  ServicesSlot() = std::move(services);
}

// Without the Update tick the panel would neither connect nor move queued messages into the list.
DensViewChat::DensViewChat(ProfanityFilter filter) : _filter(filter) {
  SetTicks(platform::Ticks::Update);
}

// --- Life cycle

void DensViewChat::Awake() {
  platform::InputField* input = _inputField.Get();
  if (!input) return;
  input->SetCharacterLimit(kCharacterLimit);
  // The listeners hold a handle instead of the raw pointer, so an input event that comes after the
  // panel is destroyed finds nothing and does nothing.
  const Self self(this);
  input->onValueChanged().AddListener([self](const std::string&) {
    if (DensViewChat* chat = self.Get()) chat->RefreshEmojiInputField();
  });
  // The keyboard's Done sends; any other way of closing it keeps the text.
  input->onEndEdit().AddListener([self](const std::string&) {
    DensViewChat* chat = self.Get();
    if (!chat) return;
    const platform::InputField* field = chat->_inputField.Get();
    if (field && field->keyboardStatus() == platform::InputField::KeyboardStatus::Done) {
      chat->Event_SubmitMessage_Button();
    } else {
      chat->RefreshEmojiInputField();
    }
  });
}

// Without a connection, a check is made due at once, so the next unmuted Update starts connecting.
// With one, an overgrown list is trimmed. The trimmed messages are newer than the place the old
// cursor points to, so the cursor has to start again from the newest page for paging to reach
// them.
void DensViewChat::OnEnable() {
  _missedMessageCount = 0;
  UpdateMuteState();
  if (_isMuted || !QVDensChat::IsConnectedToChatServer()) {
    _numConnectionFailures = 0;
    _nextConnectionCheckTime = Now(*this);
  } else if (ClearOldMessages(MIN_OLD_MESSAGES, MAX_OLD_MESSAGES)) {
    // Empty until the new page answers, so LoadMoreHistory refuses in the meantime instead of
    // paging from the outdated place.
    _historyCursor.clear();
    if (QVDensChat::IsConnectedToChatServer()) QVTaskExtensions::DoNotAwait(ResetCursorSteps(Self(this)));
  }
  DensViewChatEvents::OpenDensChat_Event.Invoke();
}

void DensViewChat::OnDisable() {
  DensViewChatEvents::CloseDensChat_Event.Invoke();
}

// The chat callbacks are bound to this raw pointer, so they have to be removed before the panel
// goes. The connection itself is not closed here.
void DensViewChat::OnDestroy() {
  Listen(false);
}

// The newest page asked of the server again: a page kept from the connection would give a cursor
// older messages have since moved past.
Task<void> DensViewChat::ResetCursorSteps(Self self) {
  // Only the page's cursor is used; its messages are not queued. If no page comes, the cursor
  // stays empty and paging stays off until a later connection sets it.
  const std::optional<ChatMessageHistory> page = co_await QVDensChat::LoadChatHistoryAsync(std::nullopt, true);
  if (DensViewChat* chat = self.Get(); chat && page) chat->_historyCursor = page->Cursor;
}

void DensViewChat::Update() {
  const double now = Now(*this);
  if (!_isMuted) {
    // A frame either checks the connection or lists one message. While a check stays due, as it
    // does during a connection in progress, the queue waits.
    if (now >= _nextConnectionCheckTime) {
      CheckConnection();
    } else {
      AddNextItemFromMessageQueue();
    }
    return;
  }
  // While muted, neither connection checks nor the queue run; messages received meanwhile stay
  // queued. The countdown and the mute itself are looked at once per kMuteRefreshSeconds.
  if (now <= _updateMuteTimer) return;
  _updateMuteTimer = now + kMuteRefreshSeconds;
  RefreshMuteExpire();
  if (!PictovellReportManager::Instance().IsMuted()) {
    _isMuted = false;
    Active(_mutePanel, false);
    _numConnectionFailures = 0;
    // The time is now, so the next Update checks the connection straight away.
    _nextConnectionCheckTime = now;
  }
}

// --- Connection

void DensViewChat::CheckConnection() {
  const double now = Now(*this);
  // A mute that began while the panel was open is picked up here. UpdateMuteState sets _isMuted,
  // which sends the following Updates down the muted branch.
  if (PictovellReportManager::Instance().IsMuted()) {
    UpdateMuteState();
    _numConnectionFailures = 0;
    _nextConnectionCheckTime = now + CONNECTION_SLEEP_INTERVAL;
    return;
  }
  if (!QVDensChat::IsConnectedToChatServer()) {
    // The check time is not moved on, so this is asked again each frame until the connection is
    // made or fails, and no failure is counted for the wait.
    if (QVDensChat::IsConnectingToChatServer()) {
      Active(_connectLoadingParent, true);
      Active(_connectFailedParent, false);
      return;
    }
    // The socket went away under a connected panel: the panel connects afresh.
    if (_isConnected) DisconnectFromChat();
    // Counted before the attempt is made, and set back to 0 once a check finds the server
    // connected or ConnectInternal succeeds.
    ++_numConnectionFailures;
    if (_numConnectionFailures > MAX_CONNECTION_FAILURES) {
      GiveUp();
      return;
    }
    // The wait grows with the square of the failures: 2 + 1 = 3 s after the first, 2 + 4 = 6 s
    // after the second, 2 + 9 = 11 s after the third. It is set before the attempt starts because
    // a successful attempt writes its own next time.
    _nextConnectionCheckTime = now + 2.0 + static_cast<double>(_numConnectionFailures * _numConnectionFailures);
    StartConnection();
    return;
  }
  // The server may be connected through the den service while this panel is not yet attached.
  // ConnectSteps then registers the callbacks and loads the history; for a panel already connected
  // it returns at once.
  StartConnection();
  _numConnectionFailures = 0;
  _nextConnectionCheckTime = now + CONNECTION_CHECK_INTERVAL;
}

// The result code is dropped here, as ConnectSteps leaves the outcome in the panel's fields.
void DensViewChat::StartConnection() {
  QVTaskExtensions::DoNotAwait(ConnectSteps(Self(this)));
}

void DensViewChat::GiveUp() {
  DisconnectFromChat();
  // Stops the retries until something sets a new time, such as showing the panel again or resuming
  // the app.
  _nextConnectionCheckTime = kNever;
  Active(_connectLoadingParent, false);
  Active(_connectFailedParent, true);
  // A text kept for the connection is not sent: it stays in the input, and sending ends.
  if (!_queuedMessage.empty()) {
    QVDenUtils::LogWarning("The chat message kept while offline was not sent");
    _queuedMessage.clear();
    EndSending();
  }
  if (DensUI* ui = DensUI::Instance())
    ui->ShowErrorPopup(Text("Script/NoNetwork_Header"), Text("Dialogs/Friends_Connection_Error"));
}

Task<RpcResponseCode> DensViewChat::ConnectSteps(Self self) {
  DensViewChat* chat = self.Get();
  if (!chat) co_return RpcResponseCode::UnknownError;
  // Lets one attempt run at a time. Success here can also mean that another attempt is still under
  // way, so it does not prove there is a connection.
  if (chat->_isConnected || chat->_isConnecting) co_return RpcResponseCode::Success;
  Active(chat->_connectLoadingParent, true);
  Active(chat->_connectFailedParent, false);
  chat->_isConnecting = true;
  // Remembered to tell whether the panel was disconnected during the await. If the round was 4 and
  // a disconnection made it 5, this attempt leaves the panel's fields alone, as they may belong to
  // a newer attempt.
  const std::uint32_t round = chat->_connectionRound;
  const RpcResponseCode code = co_await ConnectInternal(self, round);
  chat = self.Get();
  // A disconnection while it connected has the last word.
  if (!chat || chat->_connectionRound != round) co_return code;
  // Cleared before the disconnection below, which would otherwise log an error about a connection
  // in progress.
  chat->_isConnecting = false;
  if (code == RpcResponseCode::Success) {
    Active(chat->_connectLoadingParent, false);
  } else if (chat->_isListeningToChat) {
    chat->DisconnectFromChat();
  }
  chat->_isConnected = code == RpcResponseCode::Success;
  // The text typed while offline goes now, through the filter as any other.
  if (chat->_isConnected && !chat->_queuedMessage.empty()) {
    // Taken out before sending so it cannot go twice. SubmitMessage refuses text while
    // _isSendingMessage is set, which the submit button did when it kept this text; the EndSending
    // in ConnectInternal has cleared it by now.
    const std::string queued = std::move(chat->_queuedMessage);
    chat->_queuedMessage.clear();
    chat->SubmitMessage(queued);
  }
  co_return code;
}

Task<RpcResponseCode> DensViewChat::ConnectInternal(Self self, std::uint32_t round) {
  // Gives the panel only while it exists and its round is unchanged. It is asked again after each
  // await, since either may have changed in between.
  const auto current = [&self, round]() -> DensViewChat* {
    DensViewChat* chat = self.Get();
    return chat && chat->_connectionRound == round ? chat : nullptr;
  };
  if (QVDensChat::IsConnectingToChatServer()) {
    QVDenUtils::LogError("ConnectToMyGroupChatAsync", "Already connected to chat.", RpcResponseCode::UnknownError);
    co_return RpcResponseCode::UnknownError;
  }
  if (!QVNakamaGroupService::MyGroup()) {
    QVDenUtils::LogError("ConnectToMyGroupChatAsync", "Not in a group.", RpcResponseCode::UnknownError);
    co_return RpcResponseCode::UnknownError;
  }
  if (!QVUtils::HasInternetConnection()) {
    QVDenUtils::LogWarning("Network not reachable.");
    co_return RpcResponseCode::NetworkNotReachable;
  }
  // Listening starts before the room is connected, so a message that arrives while the history is
  // still loading already reaches the queue.
  if (DensViewChat* chat = current()) chat->Listen(true);
  if (!QVDensChat::IsConnectedToChatServer()) {
    // A room whose socket closed is let go first: the service connects a new one.
    if (QVDensChat::MyGroupChat()) QVDensChat::DisconnectFromChat();
    const RpcResponseCode code = co_await QVDensChat::ConnectToChat();
    if (code != RpcResponseCode::Success) co_return code;
  }
  if (DensViewChat* chat = current()) chat->_historyCursor.clear();
  // A missing page does not fail the connection: the panel still counts as connected, but the
  // empty cursor leaves nothing to page.
  const std::optional<ChatMessageHistory> page = co_await QVDensChat::LoadChatHistoryAsync(std::nullopt, true);
  DensViewChat* chat = current();
  if (!chat) co_return RpcResponseCode::UnknownError;
  if (page) {
    chat->_historyCursor = page->Cursor;
    chat->LoadHistoryOnConnect(*page);
  }
  // Frees the sending state left by a text kept while offline, or by a send that a disconnection
  // cut short.
  chat->EndSending();
  Active(chat->_connectLoadingParent, false);
  Active(chat->_connectFailedParent, false);
  chat->_isConnected = true;
  chat->_numConnectionFailures = 0;
  chat->_nextConnectionCheckTime = Now(*chat) + CONNECTION_SLEEP_INTERVAL;
  co_return RpcResponseCode::Success;
}

// Repeated calls with the same value do nothing, so the callbacks are registered once however many
// attempts are made. Both directions build the same bindings, so removal names the handlers that
// were added.
void DensViewChat::Listen(bool on) {
  if (on == _isListeningToChat) return;
  _isListeningToChat = on;
  const auto message = ChatRoom::ChatMessageDelegate::Handler::Bind<&DensViewChat::OnReceivedMessage>(this);
  const auto notice = ChatRoom::ChatNotificationDelegate::Handler::Bind<&DensViewChat::OnReceivedNotification>(this);
  if (on) {
    QVDensChat::RegisterMessageCallback(message);
    QVDensChat::RegisterNotificationCallback(notice);
  } else {
    QVDensChat::UnregisterMessageCallback(message);
    QVDensChat::UnregisterNotificationCallback(notice);
  }
}

void DensViewChat::DisconnectFromChat() {
  if (_isConnecting)
    QVDenUtils::LogError("DisconnectFromChat", "Disconnected from chat while connection in progress!",
                         RpcResponseCode::UnknownError);
  // Read before the flags are cleared below, after which it would always be false.
  const bool ours = _isConnected || _isConnecting || _isListeningToChat;
  _isConnected = false;
  _isConnecting = false;
  // Makes an attempt still awaiting its answer outdated, so that it cannot mark the panel
  // connected afterwards. The listed items are kept, and the next connection joins its page to
  // them.
  ++_connectionRound;
  Listen(false);
  // The den service's own connection to a den just joined or created, still being made, is left
  // to it: the den's notices come over it before the chat is ever shown.
  if (ours || !QVDensChat::IsConnectingToChatServer()) QVDensChat::DisconnectFromChat();
}

// Pausing closes the connection. Resuming starts the failure count afresh but waits
// kResumeCheckSeconds before the first check, with the loading mark shown meanwhile unless the
// player is muted.
void DensViewChat::OnAppPauseChanged(bool paused) {
  if (paused) {
    if (QVDensChat::IsConnectedToChatServer()) DisconnectFromChat();
    return;
  }
  if (!_isMuted) {
    Active(_connectLoadingParent, true);
    Active(_connectFailedParent, false);
  }
  _numConnectionFailures = 0;
  _nextConnectionCheckTime = Now(*this) + kResumeCheckSeconds;
}

// --- Mute

void DensViewChat::UpdateMuteState() {
  // Copies the manager's answer into _isMuted, the flag Update chooses its branch by, and brings
  // the mute panel in line with it.
  PictovellReportManager& moderation = PictovellReportManager::Instance();
  _isMuted = moderation.IsMuted();
  if (!_isMuted) {
    Active(_mutePanel, false);
    return;
  }
  // Without state data the mute is shown as a temporary one with no expiry line.
  const std::optional<Pictovell::UserStateData> state = moderation.GetUserState();
  const bool permanent = state && state->IsMutedPermanently();
  SetLabel(_muteLabel, Text(permanent ? "Script/Permanently_Muted" : "Script/Warned_Muted_Description"));
  const bool expires = state && state->expireTimestamp;
  if (platform::TextLabel* label = _muteExpireLabel.Get()) label->gameObject().SetActive(expires);
  if (expires) {
    _muteExpire = QVDate::FromUnixTime(*state->expireTimestamp);
  } else {
    // Forgets an earlier mute's expiry, so RefreshMuteExpire has nothing to count down.
    _muteExpire.reset();
  }
  RefreshMuteExpire();
  Active(_mutePanel, true);
}

void DensViewChat::RefreshMuteExpire() {
  if (!_muteExpire) return;
  TimeSpan left = *_muteExpire - DateTimeUtils::UtcNowOf(engine().clock());
  // The countdown does not end the mute, the manager does. An expiry 5 s in the past would give -5
  // s, so it is shown as zero until the manager agrees.
  if (left < TimeSpan::zero()) left = TimeSpan::zero();
  SetLabel(_muteExpireLabel, EventTimeSpanFormat::FormatTimeSpan(left));
}

// --- Receiving

void DensViewChat::OnReceivedMessage(const std::string& roomId, const ChatMessage& message) {
  if (!QVDenUtils::IsMyGroup(roomId)) {
    const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
    QVDenUtils::LogWarning("Received group chat message from another group: " + roomId +
                           " != " + (den ? den->Id : std::string()));
    return;
  }
  if (!message.data) {
    QVDenUtils::LogWarning("received chat message with null data: " + message.text.value_or(std::string()));
    return;
  }
  // Types outside the list are dropped before they are queued or counted as missed.
  if (std::find(_pipWhiteList.begin(), _pipWhiteList.end(), message.type) == _pipWhiteList.end()) return;
  // A message flashes when listed only if the panel was visible on its arrival; history items are
  // queued without the flash.
  const bool shown = gameObject().activeInHierarchy();
  _messageQueueItems.push_back(MessageQueueItem{message, shown, false});
  if (shown) {
    _missedMessageCount = 0;
    return;
  }
  // The message that takes the count past the limit closes the connection and empties both list
  // and queue, itself included. Showing the panel again finds no connection, so it connects and
  // loads the newest page.
  if (++_missedMessageCount > MAX_MISSED_MESSAGES) {
    QVDenUtils::LogWarning("Player is not active in chat -- disconnect");
    DisconnectFromChat();
    ClearAllMessages();
  }
}

void DensViewChat::OnReceivedNotification(const std::string&, const platform::nakama::Notification& notification) {
  // Other notifications are ignored here; joining and leaving are listed from chat messages of
  // those types.
  if (notification.Code != ChatMessage::Type::NotificationKicked) return;
  DisconnectFromChat();
  // No den to connect to any more: no check until the chat is shown again.
  _nextConnectionCheckTime = kNever;
  const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
  // The den may already be gone, in which case the dialog's texts are filled with an empty name.
  const std::string name = den ? den->Name : std::string();
  const auto& stack = ServicesSlot().stackDialog;
  if (stack)
    stack(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
        Replace(Text("Script/Den_YouWereKicked_Header"), "{0}", name),
        Replace(Text("Script/Den_YouWereKicked_Body"), "{0}", name)));
}

// --- The list

bool DensViewChat::IsListed(const std::string& messageId) const {
  // A message without an id never counts as listed, so such messages are not checked for
  // duplicates.
  if (messageId.empty()) return false;
  return std::any_of(_chatItems.begin(), _chatItems.end(), [&](const platform::Handle<DensChatItem>& item) {
    const DensChatItem* present = item.Get();
    return present && present->MessageId() == messageId;
  });
}

void DensViewChat::LoadHistoryOnConnect(const ChatMessageHistory& page) {
  // The page runs from newest to oldest, and the queue is filled from the oldest needed message to
  // the newest, so the newest ends up at the bottom.
  const std::vector<ChatMessage>& messages = page.Messages;
  if (messages.empty()) return;
  std::size_t start = messages.size() - 1;  // the walk's first message, counted from the newest (0)
  if (!_chatItems.empty()) {
    // With its oldest message listed, the page overlaps the list and only its newer part is
    // needed. For a page e, d, c, b, a with a, b and c listed, i stops at 2 (c), start becomes 1,
    // and d then e are queued.
    if (IsListed(messages.back().id)) {
      std::size_t i = messages.size() - 1;
      while (i > 0 && IsListed(messages[i - 1].id)) --i;
      if (i == 0) return;
      start = i - 1;
    } else {
      // Messages may be missing between the list and this page, so the list starts over with the
      // whole page instead of showing a gap.
      ClearAllMessages();
    }
  }
  // The index is unsigned, so it is tested before it is lowered: the pass for 0 still runs and the
  // loop ends without wrapping.
  for (std::size_t i = start + 1; i-- > 0;) _messageQueueItems.push_back(MessageQueueItem{messages[i], false, false});
}

// Lists at most one message per call, which spreads the cost of a long page over many frames. The
// entry leaves the queue before any check, so a message that cannot be shown is dropped and does
// not hold up the rest.
void DensViewChat::AddNextItemFromMessageQueue() {
  if (_messageQueueItems.empty()) return;
  const MessageQueueItem entry = std::move(_messageQueueItems.front());
  _messageQueueItems.pop_front();
  const ChatMessage& message = entry.message;
  // The same message from the live channel and from a page is listed once.
  if (IsListed(message.id)) return;
  const char* templateName = nullptr;
  switch (message.type) {
    case ChatMessage::Type::Message: {
      if (!message.text || message.text->empty()) {
        QVDenUtils::LogError("DensViewChatEmptyMessage", "Tried to add a new empty chat message!",
                             RpcResponseCode::UnknownError);
        return;
      }
      // Without a known member no message counts as the player's own, and the other players'
      // template is used.
      const std::optional<Member> me = QVNakamaGroupService::MyMember();
      const bool mine = me && message.data && message.data->SenderId == me->User.id;
      templateName = mine ? DensChatMessageItem::kMyTemplateName : DensChatMessageItem::kTemplateName;
      break;
    }
    case Code::CompetitionScore:
    case Code::CompetitionJoin:
      // Scores and joins are dropped when no live event is running; the end notice below is listed
      // regardless.
      if (!QVNakamaCompetition::IsLiveEventRunning()) return;
      templateName = DensViewChatNotificationItem::kTemplateName;
      break;
    case Code::CompetitionEnd:
    case ChatMessage::Type::NotificationJoin:
    case ChatMessage::Type::NotificationLeave:
      templateName = DensViewChatNotificationItem::kTemplateName;
      break;
    default:
      QVDenUtils::LogWarning("Unhandled message item type: " + TypeName(message.type));
      return;
  }
  platform::GameObject* list = _messageListParent.Get();
  platform::GameObject* object = list ? engine().InstantiateTemplate(templateName, &list->transform()) : nullptr;
  DensChatItem* item = object ? object->GetComponent<DensChatItem>() : nullptr;
  if (!item) return;
  item->SetMessage(message);
  if (entry.andFlash) item->PlayFlashAnimation();
  // Placed before it joins _chatItems, so that the item does not lift itself or count its own
  // height. The message is set earlier, so the height is read with its content in place.
  PlaceNewItem(*item, entry.moveToTop);
  _chatItems.emplace_back(item);
  // Keeps the siblings ordered from oldest to newest, the order LayoutItems relies on.
  if (entry.moveToTop) object->transform().SetAsFirstSibling();
  // Emptying the cursor makes LoadMoreHistory refuse, which bounds how far the list can grow by
  // paging.
  if (_chatItems.size() > MAX_HISTORY_MESSAGES) _historyCursor.clear();
}

// A new item at the bottom lifts the listed ones by its height; one placed first goes above them.
void DensViewChat::PlaceNewItem(DensChatItem& item, bool onTop) {
  // With items of 60 and 100 listed, a new one 80 high at the bottom lifts both by 80 and is
  // centred at -420 + 40 = -380. Placed first, it moves nothing and is centred at -420 + 160 + 40
  // = -220.
  const float height = item.Height();
  float above = 0.0f;
  for (const auto& handle : _chatItems) {
    DensChatItem* listed = handle.Get();
    if (!listed) continue;
    if (onTop) {
      above += listed->Height();
    } else if (auto* rect = listed->gameObject().GetComponent<platform::RectTransform>()) {
      const platform::Vector2 at = rect->anchoredPosition();
      rect->SetAnchoredPosition({at.x, at.y + height});
    }
  }
  if (auto* rect = item.gameObject().GetComponent<platform::RectTransform>())
    rect->SetAnchoredPosition({0.0f, kListBottom + above + height / 2.0f});
}

// Newest at the bottom of the list, older ones above it, in the list's order.
void DensViewChat::LayoutItems() {
  platform::GameObject* list = _messageListParent.Get();
  if (!list) return;
  float y = kListBottom;
  const std::vector<platform::Transform*> children = list->transform().children();
  // Walks from the last sibling, the newest, upwards. Newest 100 and older 60 high give centres at
  // -420 + 50 = -370 and -320 + 30 = -290. Children that are not chat items, such as the loading
  // mark, take no space.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    platform::GameObject& child = (*it)->gameObject();
    const auto* item = child.GetComponent<DensChatItem>();
    auto* rect = child.GetComponent<platform::RectTransform>();
    if (!item || !rect) continue;
    const float height = item->Height();
    rect->SetAnchoredPosition({0.0f, y + height / 2.0f});
    y += height;
  }
}

// Trims down to min, but only once the list is above max, so it is not trimmed again for each
// further message. With min 20 and max 50, 50 items stay as they are and 51 become 20.
bool DensViewChat::ClearOldMessages(std::size_t min, std::size_t max) {
  if (_chatItems.size() <= max) return false;
  // Handles of destroyed items go first, because the sort and the loops below use each item
  // without checking it.
  std::erase_if(_chatItems, [](const platform::Handle<DensChatItem>& item) { return !item.Get(); });
  // Items paged in at the top were appended to _chatItems after newer ones, so time order has to
  // be restored before the front can be dropped as the oldest. Items of equal time keep their
  // order.
  std::stable_sort(_chatItems.begin(), _chatItems.end(),
                   [](const platform::Handle<DensChatItem>& a, const platform::Handle<DensChatItem>& b) {
                     return a.Get()->CreateTime() < b.Get()->CreateTime();
                   });
  const std::size_t drop = _chatItems.size() > min ? _chatItems.size() - min : 0;
  for (std::size_t i = 0; i < drop; ++i) {
    platform::GameObject& object = _chatItems[i].Get()->gameObject();
    object.SetActive(false);
    // Taken out of the list before it is destroyed, so LayoutItems below does not find it among
    // the children.
    object.transform().SetParent(nullptr);
    engine().Destroy(&object);
  }
  _chatItems.erase(_chatItems.begin(), _chatItems.begin() + static_cast<std::ptrdiff_t>(drop));
  // The kept items stand in time order.
  for (const auto& item : _chatItems) item.Get()->transform().SetAsLastSibling();
  LayoutItems();
  return true;
}

// Empties the queue too, so messages still waiting do not appear in the cleared list. The history
// cursor is left as it is.
void DensViewChat::ClearAllMessages() {
  for (const auto& item : _chatItems) {
    if (DensChatItem* present = item.Get()) {
      platform::GameObject& object = present->gameObject();
      object.SetActive(false);
      object.transform().SetParent(nullptr);
      engine().Destroy(&object);
    }
  }
  _chatItems.clear();
  _messageQueueItems.clear();
}

void DensViewChat::LeaveGroup() {
  // Disconnecting comes first, so no message from the old den is received after the list is
  // cleared.
  DisconnectFromChat();
  ClearAllMessages();
}

void DensViewChat::RefreshMembers(const MemberList& members) {
  // An empty list changes nothing. Items without a member id, or whose member is not in the list,
  // keep what they show.
  if (members.empty()) return;
  for (const auto& item : _chatItems) {
    DensChatItem* present = item.Get();
    if (!present) continue;
    const std::optional<std::string> id = present->MemberId();
    if (!id) continue;
    const auto found = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.User.id == *id; });
    if (found != members.end()) present->RefreshMember(*found);
  }
}

// --- Paging

// Scrolling pages nothing itself: the button above the list asks for older messages.
void DensViewChat::Event_ScrollMessages() {}

void DensViewChat::LoadMoreHistory() {
  // One page at a time: a second request would use the same cursor and fetch the same messages
  // again.
  if (_isFetchingHistory) return;
  if (!QVDensChat::IsConnectedToChatServer()) {
    platform::EngineLog::LogError("[DensUI] Failed to load more history: not connected to server!");
    return;
  }
  // The cursor is empty at the end of the history, but also when the list has passed its size
  // limit or a fresh cursor is still awaited.
  if (_historyCursor.empty()) {
    platform::EngineLog::LogWarning("[DensUI] Reached the end of history.");
    return;
  }
  Active(_historyLoadingParent, true);
  _isFetchingHistory = true;
  QVTaskExtensions::DoNotAwait(PageSteps(Self(this)));
}

Task<void> DensViewChat::PageSteps(Self self) {
  std::string cursor;
  if (DensViewChat* chat = self.Get()) cursor = chat->_historyCursor;
  const std::optional<ChatMessageHistory> page = co_await QVDensChat::LoadChatHistoryAsync(cursor, false);
  DensViewChat* chat = self.Get();
  if (!chat) co_return;
  // If no page came, the cursor is kept, so pressing the button again asks for the same page.
  if (page) {
    chat->_historyCursor = page->Cursor;
    // The whole page, its oldest message included; each item is placed first as it is made.
    for (const ChatMessage& message : page->Messages)
      if (!chat->IsListed(message.id)) chat->_messageQueueItems.push_back(MessageQueueItem{message, false, true});
  }
  Active(chat->_historyLoadingParent, false);
  if (platform::GameObject* loading = chat->_historyLoadingParent.Get()) loading->transform().SetAsFirstSibling();
  if (platform::ScrollRect* scroll = chat->_messageScrollRect.Get()) scroll->StopMovement();
  // Cleared whether or not a page came; otherwise the button would stay without effect.
  chat->_isFetchingHistory = false;
}

// --- Sending

void DensViewChat::RefreshEmojiInputField() {
  // The preview shows the trimmed text with its emoji as sprites; blank input clears it.
  const platform::InputField* input = _inputField.Get();
  const std::string trimmed = Trimmed(input ? input->text() : std::string());
  SetLabel(_textInputEmoji, trimmed.empty() ? std::string() : WithEmoji(trimmed));
}

void DensViewChat::Event_SubmitMessage_Button() {
  Click("Chat:Submit");
  if (_isSendingMessage) {
    platform::EngineLog::Log("[DensUI] already sending a message, submit button ignored...");
    return;
  }
  const platform::InputField* input = _inputField.Get();
  const std::string typed = input ? input->text() : std::string();
  // The length is counted in code points, not bytes: an é is two bytes in UTF-8 but counts as one.
  // The text is measured before trimming, so spaces count as well.
  if (input && input->characterLimit() > 0 && platform::InputField::ToUtf32(typed).size() >= input->characterLimit())
    ++QVDenAnalyticsHelper::CHAT_MESSAGE_LENGTH_LIMIT_HIT;
  const std::string trimmed = Trimmed(typed);
  if (trimmed.empty()) return;
  // Emoji become sprite tags before the filter runs, so both the filter and the sent message carry
  // the tags.
  const std::string text = WithEmoji(trimmed);
  if (QVDensChat::IsConnectedToChatServer()) {
    SubmitMessage(text);
    return;
  }
  Active(_submitLoadingParent, true);
  Active(_submitButtonParent, false);
  // Kept until a connection is made, when ConnectSteps sends it, or until GiveUp drops it. The
  // sending flag makes further presses do nothing meanwhile, so a single text is kept, and the
  // input still shows what was typed.
  _queuedMessage = text;
  _isSendingMessage = true;
}

// Takes the button's text or the one kept while offline. Each check before the sending state is
// set returns with that state unchanged; from there on, the filter's answer is what leads to
// EndSending.
void DensViewChat::SubmitMessage(const std::string& text) {
  if (!QVDensChat::IsConnectedToChatServer()) {
    if (DensUI* ui = DensUI::Instance())
      ui->ShowErrorPopup(Text("Script/CloudSave_Upload_UploadFail_Header"), Text("Script/Den_Error_Chat_NotConnected"));
    return;
  }
  if (!QVNakamaGroupService::MyMember()) {
    QVDenUtils::LogError("DensViewChatNoUser", "Tried to send a message, but we aren't a registered user.",
                         RpcResponseCode::UnknownError);
    return;
  }
  if (text.empty()) {
    platform::EngineLog::LogWarning("[DensUI] Tried to send empty message. Ignored.");
    return;
  }
  if (_isSendingMessage) {
    platform::EngineLog::LogWarning("[DensUI] Message being sent, please wait...");
    return;
  }
  // A muted player's text is neither filtered nor sent: the mute panel shows why.
  if (PictovellReportManager::Instance().IsMuted()) {
    QVDenUtils::LogWarning("A muted player's chat message is not sent");
    UpdateMuteState();
    return;
  }
  Active(_submitLoadingParent, true);
  Active(_submitButtonParent, false);
  _isSendingMessage = true;
  RefreshEmojiInputField();
  // The answer may come after the panel is gone, so it holds a handle and is then ignored.
  const Self self(this);
  auto answer = [self](const FilterResult& result) {
    if (DensViewChat* chat = self.Get()) chat->OnFilterAnswer(result);
  };
  // A filter set through SetServices takes the place of the panel's own.
  if (const auto& filter = ServicesSlot().filter) {
    filter(text, std::move(answer));
  } else {
    _filter.Filter(text, std::move(answer));
  }
}

// A refused or empty text ends the sending here and stays in the input; an accepted one ends it in
// SendSteps.
void DensViewChat::OnFilterAnswer(const FilterResult& result) {
  if (!result.Success) {
    ++QVDenAnalyticsHelper::REJECTED_CHAT_MESSAGE_COUNT;
    EndSending();
    return;
  }
  const std::string filtered = result.FilteredText.value_or(std::string());
  ++QVDenAnalyticsHelper::APPROVED_CHAT_MESSAGE_COUNT;
  // Adds the length in UTF-8 bytes with any sprite tags included, so it differs from the code
  // points counted for the input limit.
  QVDenAnalyticsHelper::APPROVED_CHAT_MESSAGE_TOTAL_LENGTH += static_cast<std::int32_t>(filtered.size());
  QVDenAnalyticsHelper::TryDumpDenChatStats();
  const std::optional<Member> me = QVNakamaGroupService::MyMember();
  // The member is asked for again because the player may have left the den while the filter ran.
  // The filter can also leave nothing but spaces.
  if (!me || Trimmed(filtered).empty()) {
    EndSending();
    return;
  }
  ChatMessage message = ChatMessage::Create();
  message.version = ChatMessage::VERSION;
  message.type = ChatMessage::Type::Message;
  message.text = filtered;
  // The name, picture and role travel inside the message, as they are at the time of sending.
  message.username = me->User.display_name;
  message.profileImage = me->User.avatar_url;
  message.role = me->Role;
  QVTaskExtensions::DoNotAwait(SendSteps(Self(this), std::move(message)));
}

// The message is taken by value because the caller returns before the send is done. It is not
// listed here: the list is fed by received messages and history pages.
Task<void> DensViewChat::SendSteps(Self self, ChatMessage message) {
  const RpcResponseCode code = co_await QVDensChat::SendMessageAsync(std::move(message));
  DensViewChat* chat = self.Get();
  if (!chat) co_return;
  // The input is cleared only on success, so after a failure the player can press send again
  // without retyping.
  if (code == RpcResponseCode::Success) {
    if (platform::InputField* input = chat->_inputField.Get()) input->SetText(std::string());
    SetLabel(chat->_textInputEmoji, std::string());
  }
  chat->EndSending();
}

// The one place that sets _isSendingMessage back to false and brings the send button back, so each
// path that began a send has to reach it. Calling it with nothing being sent does no harm.
void DensViewChat::EndSending() {
  _isSendingMessage = false;
  Active(_submitLoadingParent, false);
  Active(_submitButtonParent, true);
}

// --- Template

void DensViewChat::RegisterTemplate(platform::Engine& engine, ProfanityFilterSource filter) {
  // A second registration does nothing, so the filter source given first stays in use.
  if (engine.HasTemplate(kTemplateName)) return;
  DensChatMessageItem::RegisterTemplates(engine);
  DensViewChatNotificationItem::RegisterTemplate(engine);
  // The source is kept and asked when a panel is made, not at registration, so the service it
  // gives need not be ready yet.
  engine.RegisterTemplate(kTemplateName, [filter](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* view = root.AddComponent<DensViewChat>(ProfanityFilter(filter()));
    // These are the types AddNextItemFromMessageQueue has a case for. A new type has to be added
    // in both places: missing here it is never queued when received live, missing there it is
    // logged and dropped.
    view->_pipWhiteList = {ChatMessage::Type::Message,
                           ChatMessage::Type::NotificationJoin,
                           ChatMessage::Type::NotificationLeave,
                           Code::CompetitionScore,
                           Code::CompetitionEnd,
                           Code::CompetitionJoin};
    platform::GameObject& panel = PanelFrame(root, *view);

    // Older history on request, above the list.
    CaptionButton(panel, "MoreButton", 0.0f, 560.0f, 400.0f, 80.0f, Bound<&DensViewChat::LoadMoreHistory>(view),
                  "Older messages");
    platform::GameObject& scroll = EngineChild(panel, "Scroll", 0.0f, 40.0f, 840.0f, 940.0f);
    auto* scrollRect = scroll.AddComponent<platform::ScrollRect>();
    scrollRect->horizontal = false;
    platform::GameObject& list = EngineChild(scroll, "List", 0.0f, 0.0f, 840.0f, 940.0f);
    scrollRect->content = list.GetComponent<platform::RectTransform>();
    scrollRect->viewport = scroll.GetComponent<platform::RectTransform>();
    scrollRect->onValueChanged().AddListener([handle = Self(view)](platform::Vector2) {
      if (DensViewChat* chat = handle.Get()) chat->Event_ScrollMessages();
    });
    view->_messageScrollRect = scrollRect;
    view->_messageListParent = &list;
    // A child of the list, so it scrolls with the items; LayoutItems passes over it because it has
    // no DensChatItem.
    view->_historyLoadingParent = &Mark(list, "HistoryLoading", 0.0f, 440.0f, 100.0f, 60.0f, false);

    platform::GameObject& inputObject = EngineChild(panel, "MessageInput", -90.0f, -530.0f, 640.0f, 110.0f);
    inputObject.AddComponent<platform::Image>();
    auto* input = inputObject.AddComponent<platform::InputField>();
    input->SetTextComponent(
        EngineChild(inputObject, "Text", 0.0f, 0.0f, 620.0f, 100.0f).AddComponent<platform::TextLabel>());
    input->SetPlaceholder(&EngineChild(inputObject, "Placeholder", 0.0f, 0.0f, 620.0f, 100.0f));
    view->_inputField = input;
    view->_textInputEmoji = EngineLabel(panel, "EmojiPreview", -90.0f, -460.0f);
    view->_submitButtonParent = &CaptionButton(panel, "SendButton", 330.0f, -530.0f, 180.0f, 110.0f,
                                               Bound<&DensViewChat::Event_SubmitMessage_Button>(view), "Send");
    // Stands at the same point as the send button; SubmitMessage and EndSending switch between the
    // two.
    view->_submitLoadingParent = &Mark(panel, "Sending", 330.0f, -530.0f, 110.0f, 110.0f, false);
    view->_connectLoadingParent = &Mark(panel, "Connecting", 0.0f, 40.0f, 160.0f, 160.0f, false);
    view->_connectFailedParent = &Mark(panel, "ConnectFailed", 0.0f, 40.0f, 160.0f, 160.0f, false);

    // On the same height as the input and the send button, and wider than both together (640 + 180
    // = 820 against 840), so it takes their place while the player is muted.
    platform::GameObject& mute = Mark(panel, "MutePanel", 0.0f, -530.0f, 840.0f, 150.0f, false);
    mute.AddComponent<platform::Image>();
    view->_mutePanel = &mute;
    view->_muteLabel = EngineLabel(mute, "Label", 0.0f, 25.0f);
    view->_muteExpireLabel = EngineLabel(mute, "Expire", 0.0f, -35.0f);
  });
}

}  // namespace ashvale

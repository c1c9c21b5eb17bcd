/*
 * Counts unread den chat items and draws them as dots and numbers, with a claimable den chest
 * taking precedence over the chat dots. Start hooks the den, chat window, chest and user state
 * events, while Update watches the chat connection and, when it comes up, hooks the chat callbacks
 * and loads a page of history. Live items raise the count by one; a history page recomputes it
 * from the cursor kept in the preferences. RefreshPips then draws from count and isChatWindowOpen,
 * so a change to either has to be followed by a call to it.
 */
#include "features/dens/DensNotificationPip.h"

#include <algorithm>

#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "backend/dens/chat/QVDensChat.h"
#include "core/QVTaskExtensions.h"
#include "features/dens/DensViewPanel.h"
#include "features/social/PictovellReportManager.h"
#include "platform/engine/Engine.h"
#include "platform/async/Task.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using Pip = DensNotificationPip;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// Null when no source of deferred events has been set; the chest subscription and its removal are
// then both skipped, and the other hooks still work.
SystemEventManager<SystemEventType>* DeferredEvents() {
  const auto& events = QVDenUtils::GetServices().deferredEvents;
  return events ? events() : nullptr;
}

}  // namespace

// The flag makes a second call do nothing, so no handler is added twice and one item is not
// counted twice. A hook added here needs its match in UnregisterFromEvents, bound to the same
// method and object.
void Pip::RegisterToEvents() {
  if (registeredToEvents) return;
  registeredToEvents = true;
  _groups.Event_LeftGroup.Add(QVNakamaGroupService::GroupIdEvent::Handler::Bind<&Pip::OnLeaveGroup>(this));
  DensViewChatEvents::CloseDensChat_Event.Add(EventHandlerList<>::Handler::Bind<&Pip::HandleCloseChat>(this));
  DensViewChatEvents::OpenDensChat_Event.Add(EventHandlerList<>::Handler::Bind<&Pip::HandleOpenChat>(this));
  QVDensChat::RegisterChatHistoryLoaded(ChatRoom::ChatHistoryLoadedDelegate::Handler::Bind<&Pip::HandleHistoryLoad>(this));
  if (auto* events = DeferredEvents())
    events->Subscribe(SystemEventType::ClaimableDenChestChanged, Listener::Bind<&Pip::RefreshFromEvent>(this));
  PictovellReportManager::OnUserStateChange().AddListener(QuorAction<>::Bind<&Pip::RefreshPips>(this));
}

void Pip::UnregisterFromEvents() {
  if (!registeredToEvents) return;
  registeredToEvents = false;
  _groups.Event_LeftGroup.Remove(QVNakamaGroupService::GroupIdEvent::Handler::Bind<&Pip::OnLeaveGroup>(this));
  DensViewChatEvents::CloseDensChat_Event.Remove(EventHandlerList<>::Handler::Bind<&Pip::HandleCloseChat>(this));
  DensViewChatEvents::OpenDensChat_Event.Remove(EventHandlerList<>::Handler::Bind<&Pip::HandleOpenChat>(this));
  QVDensChat::UnregisterChatHistoryLoaded(ChatRoom::ChatHistoryLoadedDelegate::Handler::Bind<&Pip::HandleHistoryLoad>(this));
  if (auto* events = DeferredEvents())
    events->Unsubscribe(SystemEventType::ClaimableDenChestChanged, Listener::Bind<&Pip::RefreshFromEvent>(this));
  PictovellReportManager::OnUserStateChange().RemoveListener(QuorAction<>::Bind<&Pip::RefreshPips>(this));
}

// Kept apart from the other hooks because it also runs on disable. OnDestroy may call it again
// after that, and the flag turns the second call into a no-op.
void Pip::UnregisterToChatEvents() {
  if (!registeredToChatEvents) return;
  registeredToChatEvents = false;
  QVDensChat::UnregisterMessageCallback(ChatRoom::ChatMessageDelegate::Handler::Bind<&Pip::HandleMessage>(this));
  QVDensChat::UnregisterNotificationCallback(ChatRoom::ChatNotificationDelegate::Handler::Bind<&Pip::HandleNotification>(this));
}

void Pip::OnDestroy() {
  UnregisterFromEvents();
  UnregisterToChatEvents();
}

// Acts on the change of connection, not on its state: while connected it returns early, and a drop
// only clears isConnected, so the next connection is seen as new.
void Pip::Update() {
  const bool connected = QVDensChat::IsConnectedToChatServer();
  if (isConnected) {
    if (!connected) isConnected = false;
    return;
  }
  if (!connected) return;
  isConnected = true;
  // The callbacks outlive a dropped connection, so a reconnect skips this block and goes straight
  // to the history, which brings in what was posted meanwhile.
  if (!registeredToChatEvents) {
    registeredToChatEvents = true;
    QVDensChat::RegisterMessageCallback(ChatRoom::ChatMessageDelegate::Handler::Bind<&Pip::HandleMessage>(this));
    QVDensChat::RegisterNotificationCallback(ChatRoom::ChatNotificationDelegate::Handler::Bind<&Pip::HandleNotification>(this));
  }
  LoadChatHistory();
}

void Pip::RefreshPips() {
  // The chest marker wins unless the player is banned. This path returns before the labels and
  // main dots, which keep what they last showed until a refresh without a claimable chest.
  if (!PictovellReportManager::Instance().IsBanned() && QVDenUtils::DoesUserHaveClaimableDenChest()) {
    UIUtils::SafeSetActive(denChestTabButtonPip.Get(), true);
    UIUtils::SafeSetActive(denChestMainButtonPip.Get(), true);
    UIUtils::SafeSetActive(chatMainButtonPip.Get(), false);
    return;
  }
  UIUtils::SafeSetActive(denChestTabButtonPip.Get(), false);
  UIUtils::SafeSetActive(denChestMainButtonPip.Get(), false);
  // A count of 9 gives "9" and 10 gives "9+". The labels are written even while the dots are
  // hidden, so the number is right once a dot appears.
  const std::string text = count >= 10 ? "9+" : std::to_string(count);
  for (const auto& label : textMainCount)
    if (platform::TextLabel* present = label.Get()) present->SetText(text);
  const bool dots = !isChatWindowOpen && count > 0;
  for (const auto& pip : mainPips) UIUtils::SafeSetActive(pip.Get(), dots);
}

void Pip::HandleOpenChat() {
  isChatWindowOpen = true;
  count = 0;
  RefreshPips();
}

void Pip::HandleCloseChat() {
  isChatWindowOpen = false;
  count = 0;
  RefreshPips();
}

void Pip::HandleMessage(const std::string&, const ChatMessage& message) {
  if (IsWhiteListed(message.type)) HandleEvent(message.id);
}

// Notifications do not go through the type list that HandleMessage applies; apart from the two den
// chest notices, each one counts.
void Pip::HandleNotification(const std::string&, const platform::nakama::Notification& notification) {
  if (notification.Code == kDenChestEndNotice || notification.Code == kDenChestScoreNotice) return;
  HandleEvent(notification.Id);
}

// With the chat open the item is seen at once, so the cursor moves and the count stays. With it
// closed the cursor is left alone, so a later history load still finds the item newer than the
// cursor.
void Pip::HandleEvent(const std::string& id) {
  if (isChatWindowOpen) {
    SaveCursor(id);
    return;
  }
  ++count;
  RefreshPips();
}

void Pip::HandleHistoryLoad(const std::optional<std::string>& lastCursor, const ChatMessageHistory& history) {
  RefreshNotifications(lastCursor.value_or(std::string()), history);
  // What the page holds is already in front of the player when the chat is open, so the count just
  // computed is dropped.
  if (isChatWindowOpen) count = 0;
  SaveCursor(lastCursor.value_or(std::string()));
  RefreshPips();
}

// The cursor points into the chat of the den being left, so it goes together with the count.
void Pip::OnLeaveGroup(RpcResponseCode, const std::string&) {
  count = 0;
  engine().preferences().DeleteKey(CursorPlayerPrefsKey);
  RefreshPips();
}

// Adds one without an item id, so the cursor is untouched. With the chat open the count still
// rises, but RefreshPips keeps the dots hidden.
void Pip::AddPending() {
  ++count;
  RefreshPips();
}

void Pip::SaveCursor(const std::string& cursor) { engine().preferences().SetString(CursorPlayerPrefsKey, cursor); }

std::string Pip::StoredCursor() const { return engine().preferences().GetString(CursorPlayerPrefsKey, ""); }

bool Pip::IsWhiteListed(std::int32_t type) const {
  return std::find(_whiteList.begin(), _whiteList.end(), type) != _whiteList.end();
}

void Pip::LoadChatHistory() {
  QVDenUtils::LogWarning("Pip -- LoadChatHistory...");
  // The continuation holds a handle instead of this, as the pip may be destroyed before the page
  // arrives; it then finds null and drops the page. A failed load leaves the count as it was.
  const platform::Handle<Pip> self(this);
  // Taken as the page arrives (the chat service answers on the main thread), so no routine of the
  // pip's own stays waiting when the program quits.
  QVTaskExtensions::DoNotAwait(QVDensChat::LoadChatHistoryAsync(std::nullopt, false)
                                   .ContinueWith([self](const platform::Task<std::optional<ChatMessageHistory>>& loaded) {
                                     Pip* live = self.Get();
                                     if (!live || !loaded.IsCompletedSuccessfully()) return;
                                     const std::optional<ChatMessageHistory>& history = loaded.Result();
                                     if (history) live->RefreshNotifications(live->StoredCursor(), *history);
                                   }));
}

// The history is taken by value, so sorting it does not disturb the caller's page.
void Pip::RefreshNotifications(const std::string& cursor, ChatMessageHistory history) {
  history.Sort();
  // Newest first; only the counted kinds stay.
  std::vector<ChatMessage> counted;
  for (const ChatMessage& message : history.Messages)
    if (IsWhiteListed(message.type)) counted.push_back(message);
  if (!cursor.empty()) {
    for (std::size_t i = 0; i < counted.size(); ++i) {
      if (counted[i].id != cursor) continue;
      // The index equals the number of counted messages newer than the cursor: with d, c, b, a
      // newest first and the cursor at b, i is 2 and so is the count.
      count = static_cast<int>(i);
      RefreshPips();
      return;
    }
  }
  // Without a cursor, or with one that is not among the counted messages, there is no point to
  // count from: the newest message becomes the cursor and nothing is unread.
  if (!counted.empty()) SaveCursor(counted.front().id);
  count = 0;
  RefreshPips();
}

}  // namespace ashvale

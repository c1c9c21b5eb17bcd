// The friend service's notification inbox: refills from the server's notifications, the parse of a
// page into the books, the parse event, and answering gifts.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "backend/QVNakamaFriendService.h"
#include "core/CallUnderWay.h"
#include "core/ErrorReporting.h"
#include "core/JsonRecord.h"
#include "core/QVTaskExtensions.h"
#include "core/SystemEventsDataModels.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

// An empty callback is skipped, so callers may leave out success or error.
template <class F, class... Args>
void Call(const F& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

std::string JsonArrayOf(const std::vector<std::string>& texts) {
  return platform::DumpJson(OrderedJson(texts));
}

}  // namespace

// Takes the owning reference from Keep() and hands it to the coroutine, whose frame holds it as a
// parameter. The service thus outlives each co_await even if its other owners let go meanwhile.
platform::Task<void> QVNakamaFriendService::ConsumeNotifications(std::vector<std::string> ids) {
  return ConsumeNotificationsAsync(Keep(), std::move(ids));
}

platform::Task<void> QVNakamaFriendService::ConsumeNotificationsAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                                      std::vector<std::string> ids) {
  (void)keep;
  const bool deleted = co_await _friendApi.ConsumeNotifications(ids);
  // Out of the book either way, so nothing is handed out twice; what the server still holds is
  // deleted again at the next refill.
  for (const std::string& id : ids) {
    _notifications.Remove(id);
    // The set also serves as the leave-out set of CategorizeNotifications, so a notification the
    // server lists again stays out of the book until its delete has succeeded.
    if (!deleted) _undeletedNotifications.insert(id);
  }
}

platform::Task<void> QVNakamaFriendService::RetryUndeletedNotifications() {
  if (_undeletedNotifications.empty()) co_return;
  // Works on a copy, since other calls may add ids to the set while the delete is awaited. Only
  // the ids sent are erased, and a failed delete erases none.
  const std::vector<std::string> ids(_undeletedNotifications.begin(), _undeletedNotifications.end());
  if (co_await _friendApi.ConsumeNotifications(ids)) {
    for (const std::string& id : ids) _undeletedNotifications.erase(id);
  }
}

// Sorts the given page without touching the book. No leave-out set is passed, so results whose
// delete is still owed are returned too.
ISocialModuleFriendService::DenChestResults QVNakamaFriendService::GetDenChestEndNotificationList(
    const std::vector<platform::nakama::Notification>& notifications) {
  return NotificationCategory::CategorizeNotifications(notifications, _myUser).denChestEventResults;
}

std::vector<std::shared_ptr<QVBaseRequestModel>> QVNakamaFriendService::GetCachedNotificationsList(
    std::int32_t code, std::int32_t limit) {
  return _notifications.GetListOfType(code, limit);
}

void QVNakamaFriendService::GetRequestsList(std::int32_t code, RequestsCallback success, Callback error) {
  QVTaskExtensions::DoNotAwait(GetRequestsListAsync(Keep(), code, std::move(success), std::move(error)));
}

// Answers from the book while it is fresh, otherwise refills it in a fixed order: friends, owed
// deletes, next page, parse. Each path that returns calls either success or error, once.
platform::Task<void> QVNakamaFriendService::GetRequestsListAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                                 std::int32_t code, RequestsCallback success,
                                                                 Callback error) {
  const CallUnderWay underWay(s_callsUnderWay);
  if (!co_await SignInGuard()) {
    Call(error);
    co_return;
  }
  if (!_notifications.IsStale(Now(), AshvaleAppConfig::FRIENDS_NOTIFICATIONS_POLLING_INTERVAL())) {
    Call(success, _notifications.GetListOfType(code, kRequestsListLimit));
    co_return;
  }
  // Friends come first because ParseNotifications looks gift senders up in this book. With a
  // sender missing from it, the gift would be deleted from the server.
  if (!_friendsBook.isPopulated || _friendsBook.IsStale(Now())) {
    if (!co_await FetchFriends()) {
      Call(error);
      co_return;
    }
  }
  co_await RetryUndeletedNotifications();
  QVNakamaFriendApi::NotificationResponse response =
      co_await _friendApi.GetNotifications(kNotificationPageSize, _notificationCursor);
  if (!response.success) {
    Call(error);
    co_return;
  }
  const auto page =
      std::make_shared<const std::vector<platform::nakama::Notification>>(std::move(response.notifications));
  if (page->empty()) {
    // Nothing new: the cursor and the time stay, so the next call lists again.
    Call(success, _notifications.GetListOfType(code, kRequestsListLimit));
    RaiseNotificationsParsed(true, page);
    co_return;
  }
  // The cursor moves only after a complete parse. After a failed one the next call asks from the
  // same cursor again, and Add ignores the entries that already got into the book.
  if (co_await ParseNotifications(keep, *page)) {
    _notificationCursor = std::move(response.cursor);
    Call(success, _notifications.GetListOfType(code, kRequestsListLimit));
    RaiseNotificationsParsed(true, page);
  } else {
    Call(error);
    RaiseNotificationsParsed(false, nullptr);
  }
}

// Returns false only when the sender lookup fails. Gifts may be in the book by then, but friend
// requests, results and lastUpdated are still untouched.
platform::Task<bool> QVNakamaFriendService::ParseNotifications(std::shared_ptr<QVNakamaFriendService> keep,
                                                               std::vector<platform::nakama::Notification> page) {
  (void)keep;
  NotificationCategory category =
      NotificationCategory::CategorizeNotifications(page, _myUser, _undeletedNotifications);

  if (!category.acceptedInvites.empty()) {
    std::vector<std::string> ids;
    for (const AcceptedInvite& accepted : category.acceptedInvites) ids.push_back(accepted.notificationId);
    if (co_await _friendApi.ConsumeNotifications(ids)) {
      for (const AcceptedInvite& accepted : category.acceptedInvites) _friendsBook.AcceptPending(accepted.friendId);
    }
  }

  for (const std::shared_ptr<QVGiftRequestModel>& gift : category.gifts) {
    // From is set before the gift enters the book. A gift whose sender is not a friend is deleted
    // on the server and reported instead of added.
    if (const FriendsBook::FriendPtr sender = _friendsBook.GetFriendById(gift->SenderID)) {
      gift->From = sender;
      _notifications.Add(gift);
      continue;
    }
    co_await _friendApi.ConsumeNotifications({gift->RequestKey}, nullptr);
    ErrorReporting::RecordException("ParseFriendNotificationFailed", "Received a gift but failed to find friend ID",
                                    ErrorKeys{{"friend_gift_sender_id", gift->SenderID},
                                              {"friend_gift_id", gift->GiftID}});
  }

  if (!category.pendingInvites.empty()) {
    // Gathers each sender not yet pending once, so a single GetUsers call serves the page. With
    // requests from A, A and B, and B already pending, it asks for A alone; the loop further down
    // then finds A for both requests.
    std::vector<std::string> unknownSenders;
    for (const std::shared_ptr<QVFriendRequestModel>& request : category.pendingInvites) {
      if (_friendsBook.IsPending(request->SenderId)) continue;
      if (std::find(unknownSenders.begin(), unknownSenders.end(), request->SenderId) == unknownSenders.end())
        unknownSenders.push_back(request->SenderId);
    }
    if (!unknownSenders.empty()) {
      const std::optional<std::vector<platform::nakama::User>> users = co_await _friendApi.GetUsers(unknownSenders);
      if (!users) co_return false;
      for (const platform::nakama::User& user : *users)
        _friendsBook.AddPending(QVUserModel::FromApiUser<QVUserModel>(user));
    }
    // The answer may lack some of the users asked for. The two lists grow together, so the same
    // position in both belongs to one request, and a sender with two such requests appears twice.
    std::vector<std::string> unresolvedSenders;
    std::vector<std::string> unresolvedIds;
    for (const std::shared_ptr<QVFriendRequestModel>& request : category.pendingInvites) {
      if (const FriendsBook::UserPtr sender = _friendsBook.GetPending(request->SenderId)) {
        request->From = sender;
        _notifications.Add(request);
      } else {
        unresolvedSenders.push_back(request->SenderId);
        unresolvedIds.push_back(request->RequestKey);
      }
    }
    if (!unresolvedIds.empty()) {
      QVTaskExtensions::DoNotAwait(_friendApi.ConsumeNotifications(unresolvedIds));
      ErrorReporting::RecordException("FriendsException", "Missing sender data in friend request",
                                      ErrorKeys{{"sender_ids", JsonArrayOf(unresolvedSenders)},
                                                {"notification_ids", JsonArrayOf(unresolvedIds)}});
    }
  }

  for (const auto& result : category.tournamentResults) _notifications.Add(result);
  for (const auto& result : category.denChestEventResults) _notifications.Add(result);
  _notifications.lastUpdated = Now();
  co_return true;
}

void QVNakamaFriendService::RaiseNotificationsParsed(
    bool parsed, std::shared_ptr<const std::vector<platform::nakama::Notification>> page) const {
  // Both the hook and the queue it returns may be null, and the event is then dropped. Listeners
  // get a null page when parsing failed, so the flag has to be checked before the page is read.
  SystemEventManager<SystemEventType>* queue = s_deferredEvents ? s_deferredEvents() : nullptr;
  if (!queue) return;
  queue->RaiseEvent(SystemEventType::OnPersistentNotificationParsed,
                    SystemEventsDataModels::OnPersistentNotificationsParsedData(parsed, std::move(page)));
}

// Gifts: accepting and declining both delete the notification; the caller decides what the gift gives.

void QVNakamaFriendService::RespondGiftRequest(std::string giftKey, std::int32_t responseType, KeysCallback success,
                                               Callback error) {
  (void)responseType;
  RespondGifts({std::move(giftKey)}, std::move(success), std::move(error));
}

void QVNakamaFriendService::RespondGiftRequestBulk(std::vector<std::string> giftKeys, std::int32_t responseType,
                                                   KeysCallback success, Callback error) {
  (void)responseType;
  RespondGifts(std::move(giftKeys), std::move(success), std::move(error));
}

void QVNakamaFriendService::RespondGifts(std::vector<std::string> giftKeys, KeysCallback success, Callback error) {
  const std::shared_ptr<QVNakamaFriendService> keep = Keep();
  // The lambda captures nothing because a coroutine frame keeps its parameters but not the closure
  // object, which is gone once RespondGifts returns. Captures would dangle after a suspension.
  auto respond = [](std::shared_ptr<QVNakamaFriendService> self, QVNakamaFriendService* service,
                    std::vector<std::string> keys, KeysCallback onSuccess, Callback onError) -> platform::Task<void> {
    if (!co_await service->SignInGuard()) {
      Call(onError);
      co_return;
    }
    const std::vector<std::string> list = keys;
    // The coroutine ends without waiting for the answer, so the callback owns what it needs: self
    // keeps the service alive and list holds the keys.
    QVTaskExtensions::DoNotAwait(service->_friendApi.ConsumeNotifications(
        list, [self, service, list, onSuccess = std::move(onSuccess), onError = std::move(onError)](bool ok) {
          if (!ok) {
            Call(onError);
            return;
          }
          // Unlike in ConsumeNotificationsAsync, the keys leave the book only after a successful
          // delete; on failure the gifts stay and can be answered again.
          for (const std::string& key : list) service->_notifications.Remove(key);
          Call(onSuccess, list);
        }));
  };
  QVTaskExtensions::DoNotAwait(respond(keep, this, std::move(giftKeys), std::move(success), std::move(error)));
}

}  // namespace ashvale

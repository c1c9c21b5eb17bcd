/*
 * Keeps the inbox entries and turns raw server notifications into typed ones.
 * CategorizeNotifications sorts a page into lists without changing a book; the caller completes
 * the entries and passes them to Add. The book holds each entry in a map for lookup by key and in
 * a vector for order, so both must change together. Its age is measured from lastUpdated, which
 * the caller sets, as Add does not.
 */
#include "backend/QVNotificationsBook.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/QVNakamaFriendApi.h"
#include "core/QVJson.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using Competition = QVNakamaCompetitionApi;

// Logs the id, code and reason, but not the notification's content.
void LeftOut(const platform::nakama::Notification& notification, const char* reason) {
  platform::EngineLog::LogError("[Nakama] notification '" + notification.Id + "' (code " +
                                std::to_string(notification.Code) + ") left out: " + reason);
}

}  // namespace

void NotificationsBook::Add(Entry entry) {
  // Null entries are ignored, and for a repeated key the first entry stays, which lets the same
  // page be parsed twice without doubles.
  if (!entry || _notificationMap.contains(entry->RequestKey)) return;
  // The map takes a copy first, because the move on the next line leaves entry null.
  _notificationMap.emplace(entry->RequestKey, entry);
  _notifications.push_back(std::move(entry));
}

void NotificationsBook::Remove(const std::string& key) {
  const auto it = _notificationMap.find(key);
  if (it == _notificationMap.end()) return;
  // The pointer is copied out because erasing the map node destroys the one it holds, and the
  // search in the vector still needs it to compare by identity.
  const Entry entry = it->second;
  _notificationMap.erase(it);
  const auto place = std::find(_notifications.begin(), _notifications.end(), entry);
  if (place != _notifications.end()) _notifications.erase(place);
}

std::vector<NotificationsBook::Entry> NotificationsBook::GetListOfType(std::int32_t code, std::int32_t limit) const {
  std::vector<Entry> list;
  if (limit <= 0) return list;
  for (const Entry& entry : _notifications) {
    if (static_cast<std::int32_t>(list.size()) >= limit) break;
    if (code == 0 || entry->Code == code) list.push_back(entry);
  }
  return list;
}

std::int32_t NotificationsBook::GetCount() const {
  std::int32_t count = 0;
  for (const Entry& entry : _notifications) {
    if (entry->Code != Competition::NotificationCode::CompetitionEnd &&
        entry->Code != Competition::NotificationCode::CompetitionJoin)
      ++count;
  }
  return count;
}

bool NotificationsBook::IsStale(UtcDateTime now, std::int32_t pollingIntervalSeconds) const {
  // The comparison is strict: with an interval of 60, an age of exactly 60 seconds is still fresh
  // and 60.5 is stale.
  return DateTimeUtils::ToSeconds(now - lastUpdated) > static_cast<double>(pollingIntervalSeconds);
}

NotificationCategory NotificationCategory::CategorizeNotifications(
    const std::vector<platform::nakama::Notification>& page, const std::shared_ptr<QVUserModel>& to,
    const std::set<std::string>& leaveOut) {
  NotificationCategory category;
  for (const platform::nakama::Notification& notification : page) {
    if (leaveOut.contains(notification.Id)) continue;
    const std::int32_t code = notification.Code;
    // Unknown codes are dropped before the id check, so they leave no error line even when their
    // id is empty. A new kind needs both an entry here and a case below.
    const bool known = code == NotificationCode::FriendGift || code == NotificationCode::FriendRequest ||
                       code == NotificationCode::AcceptedInvite || code == Competition::NotificationCode::CompetitionEnd ||
                       code == Competition::NotificationCode::CompetitionJoin ||
                       code == Competition::NotificationCode::CompetitionEnd_DenChest;
    if (!known) continue;
    if (notification.Id.empty()) {
      LeftOut(notification, "no notification id");
      continue;
    }
    switch (code) {
      case NotificationCode::FriendGift: {
        const auto gift = QVJson::Deserialize<std::optional<QVNakamaFriendApi::Payload::Gift>>(notification.Content);
        // An unreadable content, a missing sender and an empty gift id end the same way: one log
        // line, and the loop goes on with the next notification.
        if (notification.SenderId.empty() || !gift || gift->gift_id.empty()) {
          LeftOut(notification, "a gift needs a sender and a gift id");
          break;
        }
        category.gifts.push_back(
            std::make_shared<QVGiftRequestModel>(notification.SenderId, to, notification.Id, gift->gift_id));
        break;
      }
      case NotificationCode::FriendRequest:
        if (notification.SenderId.empty()) {
          LeftOut(notification, "a friend request needs a sender");
          break;
        }
        category.pendingInvites.push_back(
            std::make_shared<QVFriendRequestModel>(notification.SenderId, to, notification.Id, std::string(), 0));
        break;
      case NotificationCode::AcceptedInvite:
        if (notification.SenderId.empty()) {
          LeftOut(notification, "an accepted request needs a sender");
          break;
        }
        // No inbox entry is made for this kind. The pair gives the caller the id to delete and the
        // friend to accept.
        category.acceptedInvites.push_back(AcceptedInvite{notification.Id, notification.SenderId});
        break;
      case Competition::NotificationCode::CompetitionEnd:
      // Both codes share one content format, so the code is passed on to the model to keep them
      // apart.
      case Competition::NotificationCode::CompetitionJoin: {
        auto content =
            QVJson::Deserialize<std::optional<Competition::CompetitionEndNotificationMetadata>>(notification.Content);
        if (!content) {
          LeftOut(notification, "unreadable competition content");
          break;
        }
        category.tournamentResults.push_back(std::make_shared<Competition::CompetitionEndNotificationModel>(
            to, notification.Id, std::move(content->Results), code));
        break;
      }
      case Competition::NotificationCode::CompetitionEnd_DenChest: {
        auto content =
            QVJson::Deserialize<std::optional<Competition::DenChestEndNotificationMetadata>>(notification.Content);
        if (!content) {
          LeftOut(notification, "unreadable den-chest content");
          break;
        }
        category.denChestEventResults.push_back(std::make_shared<Competition::DenChestEndNotificationModel>(
            to, notification.Id, std::move(content->Results), std::move(content->DenID)));
        break;
      }
      default:
        break;
    }
  }
  return category;
}

}  // namespace ashvale

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/QVNakamaCompetitionApi.h"
#include "app/QVUserModel.h"
#include "backend/QVFriendsBook.h"
#include "core/DateTimeUtils.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

// The friend codes of the server's notifications.
struct NotificationCode {
  static constexpr std::int32_t AcceptedInvite = -3;
  static constexpr std::int32_t FriendRequest = -2;
  static constexpr std::int32_t FriendGift = 10;
};

// A friend request of the player that the other player accepted.
struct AcceptedInvite {
  std::string notificationId;
  std::string friendId;
};

// The player's inbox: gifts, friend requests, competition and den-chest results, by notification
// id and in the order they came. Fresh for the polling interval after a parsed page.
class NotificationsBook {
 public:
  using Entry = std::shared_ptr<QVBaseRequestModel>;

  std::map<std::string, Entry> _notificationMap;  // by request key
  std::vector<Entry> _notifications;              // in the order added
  UtcDateTime lastUpdated = kEarliestUtcDate;

  // An entry whose key is already in the book is not added again.
  void Add(Entry entry);
  void Remove(const std::string& key);
  // The first `limit` entries of that code, in order; code 0: of any code.
  std::vector<Entry> GetListOfType(std::int32_t code, std::int32_t limit) const;
  std::vector<Entry> GetList(std::int32_t limit) const { return GetListOfType(0, limit); }
  // The entries the player answers: every one but the competition notices.
  std::int32_t GetCount() const;
  // More than the interval (seconds, fractions counted) since the last parsed page.
  bool IsStale(UtcDateTime now, std::int32_t pollingIntervalSeconds) const;
  bool Contains(const std::string& key) const { return _notificationMap.contains(key); }
};

// One page of notifications sorted by kind. Notifications without an id, friend notifications
// without a sender, gifts without a gift id and contents that cannot be read are left out (each
// named in an error line), and so are the ids given to leave out.
struct NotificationCategory {
  std::vector<std::shared_ptr<QVGiftRequestModel>> gifts;
  std::vector<std::shared_ptr<QVFriendRequestModel>> pendingInvites;
  std::vector<AcceptedInvite> acceptedInvites;
  std::vector<std::shared_ptr<QVNakamaCompetitionApi::CompetitionEndNotificationModel>> tournamentResults;
  std::vector<std::shared_ptr<QVNakamaCompetitionApi::DenChestEndNotificationModel>> denChestEventResults;

  static NotificationCategory CategorizeNotifications(const std::vector<platform::nakama::Notification>& page,
                                                      const std::shared_ptr<QVUserModel>& to,
                                                      const std::set<std::string>& leaveOut = {});
};

}  // namespace ashvale

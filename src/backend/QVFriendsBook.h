#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/QVUserModel.h"
#include "core/DateTimeUtils.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

// 0001-01-01 00:00:00 UTC: the time of a book that was never filled.
inline constexpr UtcDateTime kEarliestUtcDate{DateTicks{-621'355'968'000'000'000LL}};

// Whether a look-up by tag also finds friends the player blocked.
enum class BlockedFriends { Skip, Include };

// The player's friends (blocked ones included) and open friend requests in either direction, as
// the friend service last read them from the server, kept up to date by the player's own actions
// in between. Fresh for 10 minutes after a fill.
class FriendsBook {
 public:
  using FriendPtr = std::shared_ptr<QVUserModel::Friend>;
  using UserPtr = std::shared_ptr<QVUserModel>;

  static constexpr std::chrono::minutes kFreshFor{10};

  bool isPopulated = false;
  UtcDateTime lastUpdate = kEarliestUtcDate;
  std::map<std::string, UserPtr> pending;       // by user id
  std::map<std::string, FriendPtr> friendMap;   // by user id
  std::vector<FriendPtr> friends;               // server order

  void Populate(std::vector<FriendPtr> newFriends, const std::vector<UserPtr>& newPending, UtcDateTime now);
  void Clear();
  // More than 10 minutes since the last fill (exactly 10 is still fresh).
  bool IsStale(UtcDateTime now) const { return now - lastUpdate > kFreshFor; }
  const std::vector<FriendPtr>& GetList() const { return friends; }
  bool IsFriend(const std::string& userId) const { return friendMap.contains(userId); }
  bool IsPending(const std::string& userId) const { return pending.contains(userId); }
  FriendPtr GetFriendById(const std::string& userId) const;
  FriendPtr GetFriendByTag(const std::string& tag, BlockedFriends blocked) const;
  UserPtr GetPending(const std::string& userId) const;
  // An id already pending keeps its entry.
  void AddPending(UserPtr user);
  void RemovePending(const std::string& userId) { pending.erase(userId); }
  // Moves a pending user to the friends as a friend copy; an id that is already a friend keeps its
  // one entry.
  void AcceptPending(const std::string& userId);
  void RemoveFriend(const std::string& userId);
};

// A server friend list sorted: friends (state 0, and 3 marked blocked) and pending requests
// (states 1 and 2); disabled users and unknown states are left out.
struct FriendsCategory {
  std::vector<FriendsBook::FriendPtr> friends;
  std::vector<FriendsBook::UserPtr> pending;

  static FriendsCategory CategorizeFriends(const std::vector<platform::nakama::Friend>& records);
};

}  // namespace ashvale

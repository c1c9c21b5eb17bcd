/*
 * Holds friends twice, as a list in server order and as a map by id, beside a map of open
 * requests, and sorts server records into these two groups. Populate replaces all of it at once;
 * later changes have to touch list and map together, because IsFriend asks the map while
 * GetFriendById walks the list.
 */
#include "backend/QVFriendsBook.h"

#include <algorithm>
#include <utility>

namespace ashvale {

void FriendsBook::Populate(std::vector<FriendPtr> newFriends, const std::vector<UserPtr>& newPending,
                           UtcDateTime now) {
  friends = std::move(newFriends);
  friendMap.clear();
  for (const FriendPtr& entry : friends) {
    // The list keeps null entries, which is why the look-ups test for null. For a repeated id,
    // emplace keeps the first entry.
    if (entry) friendMap.emplace(entry->Id, entry);
  }
  pending.clear();
  for (const UserPtr& user : newPending) {
    if (user) pending.emplace(user->Id, user);
  }
  isPopulated = true;
  lastUpdate = now;
}

void FriendsBook::Clear() {
  pending.clear();
  friends.clear();
  friendMap.clear();
  // lastUpdate is left alone, so IsStale still counts from the last fill; isPopulated is what
  // marks the emptied book.
  isPopulated = false;
}

FriendsBook::FriendPtr FriendsBook::GetFriendById(const std::string& userId) const {
  for (const FriendPtr& entry : friends) {
    if (entry && entry->Id == userId) return entry;
  }
  return nullptr;
}

FriendsBook::FriendPtr FriendsBook::GetFriendByTag(const std::string& tag, BlockedFriends blocked) const {
  for (const FriendPtr& entry : friends) {
    if (!entry || entry->Tag != tag) continue;
    if (entry->IsBlocked && blocked == BlockedFriends::Skip) continue;
    return entry;
  }
  return nullptr;
}

FriendsBook::UserPtr FriendsBook::GetPending(const std::string& userId) const {
  const auto it = pending.find(userId);
  return it == pending.end() ? nullptr : it->second;
}

void FriendsBook::AddPending(UserPtr user) {
  if (!user) return;
  const std::string id = user->Id;
  pending.emplace(id, std::move(user));
}

void FriendsBook::AcceptPending(const std::string& userId) {
  const auto it = pending.find(userId);
  if (it == pending.end()) return;
  // This copy keeps the user alive once erase has dropped the map's pointer.
  const UserPtr user = it->second;
  pending.erase(it);
  if (!user || friendMap.contains(userId)) return;
  auto entry = std::make_shared<QVUserModel::Friend>(*user);
  friends.push_back(entry);
  friendMap.emplace(userId, std::move(entry));
}

void FriendsBook::RemoveFriend(const std::string& userId) {
  const auto it = friendMap.find(userId);
  if (it == friendMap.end()) return;
  // The list is searched for this same object, by pointer and not by id, so the pointer is copied
  // before the map entry goes.
  const FriendPtr entry = it->second;
  friendMap.erase(it);
  const auto place = std::find(friends.begin(), friends.end(), entry);
  if (place != friends.end()) friends.erase(place);
}

FriendsCategory FriendsCategory::CategorizeFriends(const std::vector<platform::nakama::Friend>& records) {
  using platform::nakama::FriendState;
  FriendsCategory category;
  for (const platform::nakama::Friend& record : records) {
    std::shared_ptr<QVUserModel::Friend> user = QVUserModel::FromApiUser<QVUserModel::Friend>(record.user);
    if (user->Disabled) continue;
    switch (record.State) {
      case FriendState::InviteSent:
      case FriendState::InviteReceived:
        // The direction of a request is not kept: sent and received ones share this list.
        category.pending.push_back(std::move(user));
        break;
      case FriendState::Friend:
      case FriendState::Blocked:
        user->IsBlocked = record.State == FriendState::Blocked;
        category.friends.push_back(std::move(user));
        break;
      default:
        break;
    }
  }
  return category;
}

}  // namespace ashvale

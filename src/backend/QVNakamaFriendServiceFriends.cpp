// The friend service's friends book, friend requests, the built-in friend and the suggestion cache.

#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "backend/QVNakamaFriendService.h"
#include "core/ErrorReporting.h"
#include "core/QVJson.h"
#include "core/QVTaskExtensions.h"
#include "core/Timer.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

// Keeps two local copies of server data, the friends book in memory and the suggestion list in the
// preference store, and decides when each may answer in place of the server. Most public calls
// start a coroutine that holds the service, signs in if needed, asks the server and reports
// through one of two callbacks. Book entries change after the server has confirmed, while a player
// being answered or blocked leaves the suggestions before the request is made. The stored
// suggestions carry a separate end-of-freshness time, which is also set when a request for them
// fails.
template <class F, class... Args>
void Call(const F& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

// Dates in the stored cache time are ticks since 0001-01-01 00:00:00 UTC, the latest being the last
// tick of 9999-12-31.
constexpr std::int64_t kTicksAt1970 = 621'355'968'000'000'000LL;
// Upper bound for a stored time. Values from 0 up to here can have kTicksAt1970 subtracted without
// overflowing 64 bits.
constexpr std::int64_t kLatestTicks = 3'155'378'975'999'999'999LL;

// Moves a date from the 1970 epoch to the year 1 epoch, so 1970-01-01 00:00 gives
// 621355968000000000. SuggestionCacheTime does the reverse.
std::int64_t TicksOf(UtcDateTime date) {
  return date.time_since_epoch().count() + kTicksAt1970;
}

}  // namespace

// Friends book.

platform::Task<bool> QVNakamaFriendService::FetchFriends() {
  // This coroutine can be called directly and takes no keep argument, so it holds the service
  // itself across the await.
  const std::shared_ptr<QVNakamaFriendService> keep = Keep();
  const std::optional<std::vector<platform::nakama::Friend>> records = co_await _friendApi.GetFriends();
  if (!records) co_return false;
  // The old book is cleared only after the new records have been read and sorted, so a failed
  // request costs nothing. The time passed to Populate is what IsStale later measures from.
  FriendsCategory category = FriendsCategory::CategorizeFriends(*records);
  _friendsBook.Clear();
  _friendsBook.Populate(std::move(category.friends), category.pending, Now());
  co_return true;
}

void QVNakamaFriendService::GetFriendLists(FriendsCallback success, Callback error) {
  QVTaskExtensions::DoNotAwait(GetFriendListsAsync(Keep(), std::move(success), std::move(error)));
}

platform::Task<void> QVNakamaFriendService::GetFriendListsAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                                FriendsCallback success, Callback error) {
  (void)keep;
  if (!co_await SignInGuard()) {
    Call(error);
    co_return;
  }
  // A book that is filled and still fresh answers without a request. A failed refresh ends in the
  // error callback; the stale list is not handed out instead.
  if (!_friendsBook.isPopulated || _friendsBook.IsStale(Now())) {
    if (!co_await FetchFriends()) {
      Call(error);
      co_return;
    }
  }
  // A copy: the callback may change the book while it reads the list.
  const std::vector<FriendsBook::FriendPtr> list = _friendsBook.GetList();
  Call(success, list);
}

void QVNakamaFriendService::GetUserByTag(std::string tag, UserCallback success, Callback error) {
  QVTaskExtensions::DoNotAwait(GetUserByTagAsync(Keep(), std::move(tag), std::move(success), std::move(error)));
}

platform::Task<void> QVNakamaFriendService::GetUserByTagAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                              std::string tag, UserCallback success, Callback error) {
  if (!co_await SignInGuard()) {
    Call(error);
    co_return;
  }
  // The book is searched first, whatever its age, and a hit saves the request. Blocked friends are
  // skipped here, so their tags go on to the server search.
  if (const FriendsBook::FriendPtr known = _friendsBook.GetFriendByTag(tag, BlockedFriends::Skip)) {
    Call(success, std::shared_ptr<QVUserModel>(known));
    co_return;
  }
  // The lambda uses no member, yet it captures keep so that the service, and the _friendApi inside
  // it, lives until the reply.
  _friendApi.FindUser(std::move(tag), [keep, success = std::move(success), error = std::move(error)](
                                          bool ok, const std::shared_ptr<QVUserModel>& user) {
    if (ok) {
      Call(success, user);
    } else {
      Call(error);
    }
  });
}

bool QVNakamaFriendService::HasInviteBeenSent(const std::shared_ptr<QVUserModel>& user) {
  return user && !user->Id.empty() && _friendsBook.IsPending(user->Id);
}

bool QVNakamaFriendService::CanInvite(const std::string& userId) {
  // Judged from the local book alone, without a request, so the answer is only as recent as the
  // last fetch and the changes made to the book since.
  return !_friendsBook.IsPending(userId) && !_friendsBook.IsFriend(userId);
}

// Friend requests.

void QVNakamaFriendService::InviteFriend(std::shared_ptr<QVUserModel> toUser, std::string friendSource,
                                         FriendRequestCallback success, Callback error) {
  (void)friendSource;
  QVTaskExtensions::DoNotAwait(InviteFriendAsync(Keep(), std::move(toUser), std::move(success), std::move(error)));
}

platform::Task<void> QVNakamaFriendService::InviteFriendAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                              std::shared_ptr<QVUserModel> toUser,
                                                              FriendRequestCallback success, Callback error) {
  if (!toUser) {
    Call(error);
    co_return;
  }
  if (!co_await SignInGuard()) {
    Call(error);
    co_return;
  }
  _friendApi.AddFriend(toUser->Id, [this, keep, toUser, success = std::move(success), error = std::move(error)](bool ok) {
    if (!ok) {
      Call(error);
      return;
    }
    // Recorded only once the server has accepted. From here HasInviteBeenSent and CanInvite
    // reflect the invite without a new fetch.
    _friendsBook.AddPending(toUser);
    RemoveFromSuggestionCache(toUser->Id);
    // The request model handed to success is a null pointer; callers must not dereference it.
    Call(success, std::shared_ptr<QVFriendRequestModel>());
  });
}

void QVNakamaFriendService::RespondFriendRequest(std::shared_ptr<QVFriendRequestModel> request,
                                                 std::int32_t responseType, KeyCallback success, Callback error) {
  QVTaskExtensions::DoNotAwait(
      RespondFriendRequestAsync(Keep(), std::move(request), responseType, std::move(success), std::move(error)));
}

platform::Task<void> QVNakamaFriendService::RespondFriendRequestAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                                      std::shared_ptr<QVFriendRequestModel> request,
                                                                      std::int32_t responseType, KeyCallback success,
                                                                      Callback error) {
  (void)keep;
  if (!request || !request->From) {
    Call(error);
    co_return;
  }
  if (!co_await SignInGuard()) {
    Call(error);
    co_return;
  }
  // The id and key are copied before the awaits, so all later steps use the same values even if
  // the shared request object changes meanwhile.
  const std::string fromId = request->From->Id;
  const std::string key = request->RequestKey;
  // Done before the server is asked and for any answer, so a call that fails later has still
  // removed this player from the stored suggestions.
  RemoveFromSuggestionCache(fromId);
  if (responseType == kAcceptRequest) {
    // The notification and the pending entry are touched only after the server accepts, so a
    // failed accept leaves the request in place to be answered again.
    if (!co_await _friendApi.AcceptInvitation(fromId, key)) {
      Call(error);
      co_return;
    }
    _notifications.Remove(key);
    _friendsBook.AcceptPending(fromId);
    // Success receives a default string and not the request key, so the caller has to remember
    // which request it answered.
    Call(success, std::string());
    co_return;
  }
  // Only 0, 1 and 3 are known answers; a 2, for instance, ends here without any server call.
  if (responseType != kDeclineRequest && responseType != kDeclineAndBlockRequest) {
    // An answer the service does not know is a failure of the call, not a silence.
    platform::EngineLog::LogError("[Friends] unknown friend request answer " + std::to_string(responseType));
    Call(error);
    co_return;
  }
  // Answer 1 declines and then removes the friend entry on the server; answer 3 declines with the
  // block flag and stops there.
  const bool block = responseType == kDeclineAndBlockRequest;
  if (!co_await _friendApi.DeclineInvitation(fromId, key, block)) {
    Call(error);
    co_return;
  }
  _notifications.Remove(key);
  // Skipped for a block: Nakama keeps a block as a state of the friend entry, so deleting the
  // entry would lift it. When this second call fails, the notification is already gone but the
  // pending entry stays and the caller gets an error.
  if (!block && !co_await _friendApi.RemoveFriend(fromId)) {
    Call(error);
    co_return;
  }
  _friendsBook.RemovePending(fromId);
  Call(success, std::string());
}

void QVNakamaFriendService::BlockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback error) {
  QVTaskExtensions::DoNotAwait(BlockPlayerAsync(Keep(), std::move(user), std::move(success), std::move(error)));
}

platform::Task<void> QVNakamaFriendService::BlockPlayerAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                             std::shared_ptr<QVUserModel> user, Callback success,
                                                             Callback error) {
  // A null player is reported as an error record as well as to the caller, and no sign-in is
  // attempted for it.
  if (!user) {
    ErrorReporting::RecordException("BlockNullPlayer", "Tried to block a null player!");
    Call(error);
    co_return;
  }
  if (!co_await SignInGuard()) {
    Call(error);
    co_return;
  }
  // Leaves the suggestions at once, without waiting for the outcome of the block.
  RemoveFromSuggestionCache(user->Id);
  _friendApi.BlockUser(user->Id, [keep, success = std::move(success), error = std::move(error)](bool ok) {
    if (ok) {
      Call(success);
    } else {
      Call(error);
    }
  });
}

void QVNakamaFriendService::UnblockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback error) {
  QVTaskExtensions::DoNotAwait(UnblockPlayerAsync(Keep(), std::move(user), std::move(success), std::move(error)));
}

platform::Task<void> QVNakamaFriendService::UnblockPlayerAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                               std::shared_ptr<QVUserModel> user, Callback success,
                                                               Callback error) {
  if (!user) {
    Call(error);
    co_return;
  }
  if (!co_await SignInGuard()) {
    Call(error);
    co_return;
  }
  // The id is copied because it is needed twice: for the request and again in the reply, where the
  // user object is not captured.
  const std::string id = user->Id;
  _friendApi.UnblockUser(id, [this, keep, id, success = std::move(success), error = std::move(error)](bool ok) {
    if (!ok) {
      Call(error);
      return;
    }
    // An unblocked player does not become a friend again: the entry leaves the book, but only
    // after the server has confirmed.
    _friendsBook.RemoveFriend(id);
    Call(success);
  });
}

void QVNakamaFriendService::SetUserShowHideStatus(std::shared_ptr<QVUserModel> user, bool isHidden,
                                                  Callback success, Callback error) {
  // Hiding friends is not offered by the server: the caller learns that the change did not happen.
  (void)user;
  (void)isHidden;
  (void)success;
  // Reported before this method returns, with no sign-in and no request.
  Call(error);
}

// The built-in friend.

void QVNakamaFriendService::GetNPCs(FriendsCallback success, Callback error) {
  (void)error;
  // Success is called directly inside this method, so a caller has its list by the time the call
  // returns. Without a success callback there is nothing to build.
  if (!success) return;
  auto npc = std::make_shared<QVUserModel::Friend>();
  // The profile type sets this entry apart from real players; the camp visit relies on it to pick
  // the built-in camp.
  npc->ProfileType = QVUserModel::Friend::kNonPlayerProfileType;
  npc->Id = NPC_ID;
  npc->NimbrelId = NPC_ID;
  npc->Tag = NPC_TAG;
  npc->ProfilePicUrl = NPC_PICTURE;
  npc->Name = NPC_NAME;
  npc->CampName = NPC_NAME;
  npc->IsHidden = false;
  npc->IsBlocked = false;
  npc->BestLevelId.clear();
  // Fixed display figures that need no server and do not change with play.
  npc->DragonPower = 500;
  npc->DragonsDiscovered = 1000;
  npc->Score = 500;
  npc->StarCount = 500;
  success(std::vector<FriendsBook::FriendPtr>{std::move(npc)});
}

// Suggestions and their cache.

void QVNakamaFriendService::GetFindFriendsList(std::int32_t count, UsersCallback success, Callback error) {
  (void)count;
  QVTaskExtensions::DoNotAwait(GetFindFriendsListAsync(Keep(), std::move(success), std::move(error)));
}

platform::Task<void> QVNakamaFriendService::GetFindFriendsListAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                                    UsersCallback success, Callback error) {
  // Checked before the sign-in, so a fresh cache also answers a signed-out player. After a failed
  // request the time is fresh too: calls in the next 4 hours then succeed with whatever list was
  // stored before, possibly an empty one.
  if (!IsSuggestionsCacheExpired()) {
    const std::vector<std::shared_ptr<QVUserModel>> cached = ReadSuggestionCache();
    Call(success, cached);
    co_return;
  }
  if (!co_await SignInGuard()) {
    Call(error);
    co_return;
  }
  _friendApi.FindSuggestions([this, keep, success = std::move(success), error = std::move(error)](
                                 bool ok, const std::vector<std::shared_ptr<QVUserModel>>& users) {
    // Fresh for the next hours whatever the answer, so a failing server is not asked again at once.
    SetSuggestionCacheTime();
    if (!ok) {
      Call(error);
      return;
    }
    // Stored before the callback runs, so a callback that invites one of these players finds the
    // entry in the cache and can remove it.
    WriteSuggestionCache(users);
    const std::vector<std::shared_ptr<QVUserModel>> list = users;
    Call(success, list);
  });
}

UtcDateTime QVNakamaFriendService::SuggestionCacheTime() const {
  const std::string text = QVServices::GetDB().GetString(FRIENDS_CACHE_TIMESTAMP, "");
  std::int64_t ticks = 0;
  const char* end = text.data() + text.size();
  const auto [place, failure] = std::from_chars(text.data(), end, ticks);
  // Anything but a whole number in range counts as no time at all. Parsing "12x" stops before the
  // x, so place differs from end; "-5" parses but is negative; a number too large for 64 bits sets
  // failure. Each gives the earliest date, which reads as expired and leads to a new request.
  if (text.empty() || failure != std::errc() || place != end || ticks < 0 || ticks > kLatestTicks)
    return kEarliestUtcDate;
  return UtcDateTime{DateTicks{ticks - kTicksAt1970}};
}

bool QVNakamaFriendService::IsSuggestionsCacheExpired() {
  // Strictly earlier, so the cache is still fresh at its exact end tick.
  return TicksOf(SuggestionCacheTime()) < TicksOf(Now());
}

std::string QVNakamaFriendService::GetFormattedFindFriendsCooldown() {
  double seconds = 0.0;
  // An expired or missing time shows as zero. The subtraction is left out then, since the earliest
  // date would give a huge negative span.
  if (!IsSuggestionsCacheExpired()) seconds = DateTimeUtils::ToSeconds(SuggestionCacheTime() - Now());
  return Timer::GetDisplayString(seconds, LeadingZeros::No);
}

std::vector<std::shared_ptr<QVUserModel>> QVNakamaFriendService::ReadSuggestionCache() {
  std::vector<std::shared_ptr<QVUserModel>> users;
  IPersistencyService& db = QVServices::GetDB();
  const std::string text = db.GetString(FRIENDS_CACHE, "");
  // Nothing stored yet is a normal state and returns an empty list without an error log.
  if (text.empty()) return users;
  // The optional separates text that cannot be read (no value) from a valid list with no entries;
  // only the first is logged and overwritten.
  const auto read = QVJson::Deserialize<std::optional<std::vector<QVUserModel>>>(text);
  if (!read) {
    // An unreadable cache (reported by the reader) counts as empty and is replaced, so it is read
    // as empty from now on instead of failing every time.
    platform::EngineLog::LogError("[Friends] the suggestion cache could not be read; it is emptied");
    db.SetString(FRIENDS_CACHE, "[]", PreferenceFlush::Now);
    return users;
  }
  users.reserve(read->size());
  // Each read builds new objects, so changing a returned user does not alter the cache until
  // WriteSuggestionCache stores it.
  for (const QVUserModel& user : *read) users.push_back(std::make_shared<QVUserModel>(user));
  return users;
}

void QVNakamaFriendService::WriteSuggestionCache(const std::vector<std::shared_ptr<QVUserModel>>& users) {
  OrderedJson list = OrderedJson::array();
  for (const std::shared_ptr<QVUserModel>& user : users) {
    // Null entries are left out, and the others are written as QVUserModel, the type
    // ReadSuggestionCache reads back.
    if (user) list.push_back(OrderedJson(static_cast<const QVUserModel&>(*user)));
  }
  QVServices::GetDB().SetString(FRIENDS_CACHE, platform::DumpJson(list), PreferenceFlush::Now);
}

void QVNakamaFriendService::SetSuggestionCacheTime() {
  // The stored value is the end of the freshness and not the time of the request: a request
  // answered at 10:00 stores 14:00, which is 144000000000 ticks later.
  const std::int64_t ticks = TicksOf(Now() + kSuggestionsFreshFor);
  QVServices::GetDB().SetString(FRIENDS_CACHE_TIMESTAMP, std::to_string(ticks), PreferenceFlush::Later);
}

void QVNakamaFriendService::RemoveFromSuggestionCache(const std::string& userId) {
  std::vector<std::shared_ptr<QVUserModel>> users = ReadSuggestionCache();
  for (auto it = users.begin(); it != users.end(); ++it) {
    // Only the first match is removed. The method returns straight after erase, which has
    // invalidated the loop's iterator. The list is written back only when something was removed,
    // and its freshness time stays as it was.
    if ((*it)->Id == userId) {
      users.erase(it);
      WriteSuggestionCache(users);
      return;
    }
  }
}

}  // namespace ashvale

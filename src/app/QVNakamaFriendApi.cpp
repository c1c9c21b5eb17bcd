/*
 * Carries profile, friend, gift and notification requests to the game server, either as named RPC
 * functions with JSON payloads or as direct client calls. The member functions mostly just pass
 * the shared session object and their arguments to a coroutine in the unnamed namespace, then
 * return its task or start it through DoNotAwait and answer by callback. An RPC reply goes through
 * CallRpc, then Envelope, then, where data is wanted, PayloadOf; these throw on failure, and the
 * calling coroutine turns the exception into a negative result. GetMetadata is different: its
 * exceptions reach whoever awaits it. What counts as success differs between functions, so each
 * coroutine judges the status code itself.
 */
#include "app/QVNakamaFriendApi.h"

#include <stdexcept>
#include <utility>

#include "app/QVUserModel.h"
#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

using platform::Task;
using Api = std::shared_ptr<QVNakamaSessionApi>;
using Payload = QVNakamaFriendApi::Payload;

// The session every call goes out with; a call without one fails like any other.
const platform::nakama::Session& SessionOf(const Api& api) {
  // The session is looked up for each request, not kept by the caller. The throw happens inside
  // the calling coroutine, so it takes the same path as a network failure.
  if (!api || !api->session()) throw std::runtime_error("no game-server session");
  return *api->session();
}

template <class Record>
std::string Written(const Record& record) {
  return platform::DumpJson(OrderedJson(record));
}

// The reply text of the function.
Task<std::string> CallRpc(Api api, std::string id, std::optional<std::string> payload) {
  // The parameters are taken by value because a coroutine outlives the full expression that
  // started it; the Api copy in the frame keeps the session object alive while the call is
  // suspended.
  const platform::nakama::Session& session = SessionOf(api);
  // Only nullopt selects the call without a payload; an empty string would still be sent as one.
  platform::nakama::RpcResult reply = payload ? co_await api->client().RpcAsync(session, id, *payload)
                                              : co_await api->client().RpcAsync(session, id);
  // A member of a local is not moved implicitly on return, so without the explicit move the text
  // would be copied.
  co_return std::move(reply.Payload);
}

// The reply envelope; a text that is not one fails like the call.
RpcResponse Envelope(const std::string& id, const std::string& text) {
  // Only the shape of the reply is checked here. A well-formed envelope with an error status is
  // returned like any other, and the caller has to look at status_code.
  std::string reason;
  std::optional<RpcResponse> envelope = RpcResponse::Parse(text, &reason);
  if (!envelope) throw std::runtime_error("the answer of \"" + id + "\" is not an RPC response: " + reason);
  return std::move(*envelope);
}

// Throws on a null payload, and get throws when the JSON does not fit T; both derive from
// std::exception and land in the callers' handlers. The status code is not considered.
template <class T>
T PayloadOf(const RpcResponse& envelope) {
  if (envelope.payload.is_null()) throw std::runtime_error("the reply has no payload");
  return envelope.payload.get<T>();
}

// The exception text is appended directly, so failureText has to bring its own separator, as in
// "[Nakama] find user failed: ".
void LogFailure(const char* failureText, const std::exception& error) {
  platform::EngineLog::LogError(std::string(failureText) + error.what());
}

// Calling an empty std::function would throw, so a caller may pass no callback. The coroutines use
// this after their try blocks: an exception from the callback itself is therefore not mistaken for
// a failed request and does not cause a second answer.
template <class F, class... Args>
void Call(const F& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

// The tag alone decides the outcome: it stays empty after an exception, an error status or a reply
// whose tag is empty. A status of 5, for example, throws, is recorded in the handler and then
// recorded again as CreateProfileFail, while status 0 with an empty tag gives only the second
// report.
Task<void> CreateProfileAsync(Api api, std::string displayName, std::string avatarUrl,
                              QVNakamaFriendApi::TagCallback callback) {
  std::string tag;
  try {
    const std::string text = co_await CallRpc(
        api, "create_profile", Written(QVNakamaFriendApi::Request::CreateProfile{displayName, avatarUrl}));
    const RpcResponse envelope = Envelope("create_profile", text);
    // The report names the status, not the reply: the reply may carry what the player typed.
    if (envelope.status_code != 0 || envelope.payload.is_null())
      throw std::runtime_error("create_profile returned error: status_code " + std::to_string(envelope.status_code));
    tag = PayloadOf<Payload::UpdateInfoResponse>(envelope).tag;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    tag.clear();
  }
  if (tag.empty()) {
    ErrorReporting::RecordException("CreateProfileFail", "[Friends] Failed to create_profile: missing tag");
    Call(callback, false, std::string());
  } else {
    Call(callback, true, tag);
  }
}

// There is no handler here, so a missing session, a failed call or an unusable payload surfaces at
// the caller's co_await. The payload alone decides; the status code is not consulted.
Task<Payload::Metadata> GetMetadataAsync(Api api) {
  const std::string text = co_await CallRpc(api, "get_metadata", std::nullopt);
  co_return PayloadOf<Payload::Metadata>(Envelope("get_metadata", text));
}

// The reply is discarded unread, so true means that the call came back without an exception, not
// that a particular status was returned.
Task<void> UpdateStatsAsync(Api api, Payload::Stats stats, QVNakamaFriendApi::OkCallback callback) {
  bool ok = false;
  try {
    (void)co_await CallRpc(api, "update_user_stats", Written(stats));
    ok = true;
  } catch (const std::exception& error) {
    LogFailure("[Nakama] update stats failed: ", error);
  }
  Call(callback, ok);
}

// An exception goes to the error reporting, unlike most of the calls below, which write a log
// line. A nonzero status answers false without a report.
Task<void> UpdateInfoAsync(Api api, std::string displayName, std::string avatarUrl,
                           QVNakamaFriendApi::OkCallback callback) {
  bool ok = false;
  try {
    const std::string text = co_await CallRpc(
        api, "update_account", Written(QVNakamaFriendApi::Request::UpdateInfo{displayName, avatarUrl}));
    ok = Envelope("update_account", text).status_code == 0;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  Call(callback, ok);
}

// The function takes no input, hence no payload. A nonzero status answers false without a log
// line; only an exception is logged.
Task<void> ClaimSocialRewardAsync(Api api, QVNakamaFriendApi::OkCallback callback) {
  bool ok = false;
  try {
    const std::string text = co_await CallRpc(api, "claim_social_reward", std::nullopt);
    ok = Envelope("claim_social_reward", text).status_code == 0;
  } catch (const std::exception& error) {
    LogFailure("[Nakama] claim social reward failed: ", error);
  }
  Call(callback, ok);
}

Task<void> SendSocialNetworkInviteAsync(Api api, QVNakamaFriendApi::TimestampCallback callback) {
  bool ok = false;
  std::int64_t timestamp = 0;
  try {
    const std::string text = co_await CallRpc(api, "send_social_network_invite", std::nullopt);
    const RpcResponse envelope = Envelope("send_social_network_invite", text);
    // The payload is read before the status, so a reply without one fails even with status 0. A
    // reply with status 7 and timestamp 500 calls back with false and 500, whereas an exception
    // gives false and 0. Neither is logged.
    timestamp = PayloadOf<Payload::Invite>(envelope).timestamp;
    ok = envelope.status_code == 0;
  } catch (const std::exception&) {
    ok = false;
    timestamp = 0;
  }
  Call(callback, ok, timestamp);
}

Task<void> FindSuggestionsAsync(Api api, QVNakamaFriendApi::UsersCallback callback) {
  bool ok = false;
  std::vector<std::shared_ptr<QVUserModel>> users;
  try {
    const std::string text = co_await CallRpc(api, "find_random_suggestions", std::nullopt);
    const RpcResponse envelope = Envelope("find_random_suggestions", text);
    if (envelope.status_code != 0) {
      platform::EngineLog::LogError("[Nakama] find suggestions returned code=" + std::to_string(envelope.status_code));
    } else {
      // A payload without "users" is a success with an empty list, so callers can tell "no
      // suggestions" from a failure by the flag.
      if (envelope.payload.is_object() && envelope.payload.contains("users")) {
        // The vector returned by get is the range itself, so it lives until the loop ends and the
        // reference to each user stays valid.
        for (const Payload::User& user : envelope.payload.at("users").get<std::vector<Payload::User>>())
          users.push_back(QVUserModel::FromNakamaUser<QVUserModel>(user));
      }
      ok = true;
    }
  } catch (const std::exception& error) {
    LogFailure("[Nakama] find suggestions failed: ", error);
    // An exception in the middle of the loop may leave some users already converted; a partial
    // list is not handed out.
    users.clear();
  }
  Call(callback, ok, ok ? users : std::vector<std::shared_ptr<QVUserModel>>{});
}

// A null user is the sole sign of failure. A nonzero status leads there silently, while status 0
// with a malformed payload throws and is logged.
Task<void> FindUserAsync(Api api, std::string tag, QVNakamaFriendApi::UserCallback callback) {
  std::shared_ptr<QVUserModel> found;
  try {
    const std::string text =
        co_await CallRpc(api, "find_user_by_tag", platform::DumpJson(OrderedJson{{"tag", tag}}));
    const RpcResponse envelope = Envelope("find_user_by_tag", text);
    if (envelope.status_code == 0) {
      if (!envelope.payload.is_object() || !envelope.payload.contains("user"))
        throw std::runtime_error("the reply has no member \"user\"");
      const nlohmann::json& list = envelope.payload.at("user");
      // An empty list has to be refused before front() is called, which is undefined on it. A
      // longer list is accepted, and only its first entry is used.
      if (!list.is_array() || list.empty()) throw std::runtime_error("the reply's \"user\" is no list of one user");
      found = QVUserModel::FromNakamaUser<QVUserModel>(list.front().get<Payload::User>());
    }
  } catch (const std::exception& error) {
    LogFailure("[Nakama] find user failed: ", error);
    found.reset();
  }
  Call(callback, found != nullptr, found);
}

Task<void> SendGiftAsync(Api api, std::string toUserId, std::string giftId, QVNakamaFriendApi::ReplyCallback callback) {
  RpcResponse reply;
  try {
    const std::string text =
        co_await CallRpc(api, "send_gift", platform::DumpJson(OrderedJson{{"user_id", toUserId}, {"gift_id", giftId}}));
    reply = Envelope("send_gift", text);
  } catch (const std::exception& error) {
    LogFailure("[Nakama] send gift failed: ", error);
    // The callback receives the whole envelope, so a failure before one could be read needs a
    // stand-alone value: status -1 with a null payload. A status from the server is passed on
    // unchanged.
    reply = RpcResponse{-1, nullptr};
  }
  Call(callback, reply);
}

Task<QVNakamaFriendApi::VisitResponse> VisitFriendAsync(Api api, std::string userId) {
  QVNakamaFriendApi::VisitResponse response;
  try {
    // The key is "userId" here but "user_id" in send_gift; each function is sent its own spelling.
    const std::string text = co_await CallRpc(api, "friend_visit", platform::DumpJson(OrderedJson{{"userId", userId}}));
    const RpcResponse envelope = Envelope("friend_visit", text);
    // This function alone signals success with 1.
    if (envelope.status_code == 1) {
      // The data is read before success is set, so an unreadable payload cannot leave a response
      // marked successful. Any status other than 1 returns the default response without a log
      // line.
      response.data = PayloadOf<QVNakamaFriendApi::VisitData>(envelope);
      response.success = true;
    }
  } catch (const std::exception& error) {
    LogFailure("[Nakama] visit friend failed: ", error);
    response = {};
  }
  co_return response;
}

Task<bool> AcceptInvitationAsync(Api api, std::string username, std::string notificationId) {
  try {
    co_await api->client().AddFriendsAsync(SessionOf(api), {username});
    // The notification is deleted only after the friend request went through, so a failure there
    // leaves the invitation in the inbox. If this deletion is what fails, the result is false
    // although the first step has already taken effect.
    co_await api->client().DeleteNotificationsAsync(SessionOf(api), {notificationId});
    co_return true;
  } catch (const std::exception& error) {
    LogFailure("[Nakama] accept invitation failed: ", error);
  }
  co_return false;
}

// The tag goes into the second list and the first, which takes user ids in EditFriendAsync, stays
// empty. As with accepting, the notification goes last, so false may also mean that only the
// clean-up failed.
Task<bool> DeclineInvitationAsync(Api api, std::string tag, std::string notificationId, bool block) {
  try {
    if (block) {
      co_await api->client().BlockFriendsAsync(SessionOf(api), {}, {tag});
    } else {
      co_await api->client().DeleteFriendsAsync(SessionOf(api), {}, {tag});
    }
    co_await api->client().DeleteNotificationsAsync(SessionOf(api), {notificationId});
    co_return true;
  } catch (const std::exception& error) {
    LogFailure("[Nakama] decline invitation failed: ", error);
  }
  co_return false;
}

// An absent cursor is sent as an empty string. The cursor returned is the cacheable one, which a
// caller can pass back to continue after this batch. On failure the whole response is reset to its
// defaults.
Task<QVNakamaFriendApi::NotificationResponse> GetNotificationsAsync(Api api, std::int32_t limit,
                                                                    std::optional<std::string> cursor) {
  QVNakamaFriendApi::NotificationResponse response;
  try {
    platform::nakama::NotificationList list =
        co_await api->client().ListNotificationsAsync(SessionOf(api), limit, cursor.value_or(std::string()));
    response.success = true;
    response.cursor = std::move(list.CacheableCursor);
    response.notifications = std::move(list.Notifications);
  } catch (const std::exception& error) {
    LogFailure("[Nakama] get notifications failed: ", error);
    response = {};
  }
  co_return response;
}

// Only the pointer to failureText is kept across the suspension, so the text must outlive the
// task; the callers here pass string literals.
Task<bool> ConsumeAsync(Api api, std::vector<std::string> ids, const char* failureText) {
  try {
    co_await api->client().DeleteNotificationsAsync(SessionOf(api), ids);
    co_return true;
  } catch (const std::exception& error) {
    LogFailure(failureText, error);
  }
  co_return false;
}

// ConsumeAsync turns failures into false, so the callback is reached in that case too.
Task<void> ConsumeWithCallbackAsync(Api api, std::vector<std::string> ids, QVNakamaFriendApi::OkCallback callback) {
  const bool ok = co_await ConsumeAsync(std::move(api), std::move(ids), "[Nakama] consume gifts failed: ");
  Call(callback, ok);
}

// No value means that the request failed; an empty vector means that it succeeded and matched
// nobody.
Task<std::optional<std::vector<platform::nakama::User>>> GetUsersAsync(Api api, std::vector<std::string> ids) {
  try {
    platform::nakama::Users users = co_await api->client().GetUsersAsync(SessionOf(api), ids, {}, {});
    co_return std::move(users.users);
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("[Nakama] get user failed: ") + error.what());
  }
  co_return std::nullopt;
}

Task<std::optional<std::vector<platform::nakama::Friend>>> GetFriendsAsync(Api api) {
  try {
    // No state filter is given, so the list is not limited to confirmed friends. One page is
    // requested and no further one is fetched, which caps the result at 1000 entries.
    platform::nakama::FriendList list = co_await api->client().ListFriendsAsync(SessionOf(api), std::nullopt, 1000, {});
    co_return std::move(list.Friends);
  } catch (const std::exception& error) {
    LogFailure("[Nakama] get friends failed: ", error);
  }
  co_return std::nullopt;
}

// Delete serves both RemoveFriend and UnblockUser, which differ in their failure text and in how
// they answer.
enum class FriendEdit { Add, Delete, Block };

// Like ConsumeAsync, this keeps only the pointer to failureText, so it needs a text that outlives
// the task.
Task<bool> EditFriendAsync(Api api, FriendEdit edit, std::string userId, const char* failureText) {
  try {
    const platform::nakama::Session& session = SessionOf(api);
    const platform::nakama::Client& client = api->client();
    switch (edit) {
      case FriendEdit::Add:
        co_await client.AddFriendsAsync(session, {userId});
        break;
      case FriendEdit::Delete:
        co_await client.DeleteFriendsAsync(session, {userId});
        break;
      case FriendEdit::Block:
        co_await client.BlockFriendsAsync(session, {userId});
        break;
    }
    co_return true;
  } catch (const std::exception& error) {
    LogFailure(failureText, error);
  }
  co_return false;
}

Task<void> EditFriendWithCallbackAsync(Api api, FriendEdit edit, std::string userId, const char* failureText,
                                       QVNakamaFriendApi::OkCallback callback) {
  const bool ok = co_await EditFriendAsync(std::move(api), edit, std::move(userId), failureText);
  Call(callback, ok);
}

}  // namespace

// Text that is not JSON, or does not fit the structure, yields default metadata instead of an
// exception, so one bad record does not stop the conversion of a user.
Payload::UserMetadata Payload::UserMetadata::ParsedMetadata(const std::string& text) {
  try {
    return platform::ParseJson<OrderedJson>(text).get<UserMetadata>();
  } catch (const std::exception&) {
    platform::EngineLog::LogError("[Nakama] failed to parse UserMetadata: " + text);
  }
  return UserMetadata{};
}

// The values are given by position, so their order has to follow that of the User members.
Payload::User Payload::User::ConvertFromIApiUser(const platform::nakama::User& user) {
  return User{user.Id, user.DisplayName, user.AvatarUrl, UserMetadata::ParsedMetadata(user.Metadata)};
}

// The coroutine gets its own copy of the session pointer and owns its arguments, so it does not
// refer back to this object once started. The same holds for the other calls started through
// DoNotAwait.
void QVNakamaFriendApi::CreateProfile(std::string displayName, std::string avatarUrl, TagCallback callback) const {
  QVTaskExtensions::DoNotAwait(CreateProfileAsync(_sessionApi, std::move(displayName), std::move(avatarUrl),
                                                  std::move(callback)));
}

// The caller must be ready to catch, since no failure is converted into a value on this path.
Task<Payload::Metadata> QVNakamaFriendApi::GetMetadata() const {
  return GetMetadataAsync(_sessionApi);
}

void QVNakamaFriendApi::UpdateStats(Payload::Stats stats, OkCallback callback) const {
  QVTaskExtensions::DoNotAwait(UpdateStatsAsync(_sessionApi, std::move(stats), std::move(callback)));
}

void QVNakamaFriendApi::UpdateInfo(std::string displayName, std::string avatarUrl, OkCallback callback) const {
  QVTaskExtensions::DoNotAwait(
      UpdateInfoAsync(_sessionApi, std::move(displayName), std::move(avatarUrl), std::move(callback)));
}

void QVNakamaFriendApi::ClaimSocialReward(OkCallback callback) const {
  QVTaskExtensions::DoNotAwait(ClaimSocialRewardAsync(_sessionApi, std::move(callback)));
}

void QVNakamaFriendApi::SendSocialNetworkInvite(TimestampCallback callback) const {
  QVTaskExtensions::DoNotAwait(SendSocialNetworkInviteAsync(_sessionApi, std::move(callback)));
}

Task<bool> QVNakamaFriendApi::AcceptInvitation(std::string username, std::string notificationId) const {
  return AcceptInvitationAsync(_sessionApi, std::move(username), std::move(notificationId));
}

Task<bool> QVNakamaFriendApi::DeclineInvitation(std::string tag, std::string notificationId, bool block) const {
  return DeclineInvitationAsync(_sessionApi, std::move(tag), std::move(notificationId), block);
}

Task<QVNakamaFriendApi::NotificationResponse> QVNakamaFriendApi::GetNotifications(
    std::int32_t limit, std::optional<std::string> cursor) const {
  return GetNotificationsAsync(_sessionApi, limit, std::move(cursor));
}

Task<bool> QVNakamaFriendApi::ConsumeNotifications(std::vector<std::string> ids) const {
  return ConsumeAsync(_sessionApi, std::move(ids), "[Nakama] consume notification failed: ");
}

// Unlike the other methods that take a callback, this one returns its task, so the caller can also
// await the end; the task itself carries no result, which goes to the callback alone.
Task<void> QVNakamaFriendApi::ConsumeNotifications(std::vector<std::string> notificationIds,
                                                   OkCallback callback) const {
  return ConsumeWithCallbackAsync(_sessionApi, std::move(notificationIds), std::move(callback));
}

void QVNakamaFriendApi::FindSuggestions(UsersCallback callback) const {
  QVTaskExtensions::DoNotAwait(FindSuggestionsAsync(_sessionApi, std::move(callback)));
}

Task<std::optional<std::vector<platform::nakama::User>>> QVNakamaFriendApi::GetUsers(std::vector<std::string> ids) const {
  return GetUsersAsync(_sessionApi, std::move(ids));
}

void QVNakamaFriendApi::FindUser(std::string tag, UserCallback callback) const {
  QVTaskExtensions::DoNotAwait(FindUserAsync(_sessionApi, std::move(tag), std::move(callback)));
}

Task<std::optional<std::vector<platform::nakama::Friend>>> QVNakamaFriendApi::GetFriends() const {
  return GetFriendsAsync(_sessionApi);
}

void QVNakamaFriendApi::AddFriend(std::string userId, OkCallback callback) const {
  QVTaskExtensions::DoNotAwait(EditFriendWithCallbackAsync(_sessionApi, FriendEdit::Add, std::move(userId),
                                                           "[Nakama] add friend failed: ", std::move(callback)));
}

Task<bool> QVNakamaFriendApi::RemoveFriend(std::string userId) const {
  return EditFriendAsync(_sessionApi, FriendEdit::Delete, std::move(userId), "[Nakama] remove friend failed: ");
}

void QVNakamaFriendApi::BlockUser(std::string userId, OkCallback callback) const {
  QVTaskExtensions::DoNotAwait(EditFriendWithCallbackAsync(_sessionApi, FriendEdit::Block, std::move(userId),
                                                           "[Nakama] block user failed: ", std::move(callback)));
}

// On a Nakama server a block is a state of the friend relation, so deleting the relation lifts it.
// The user is not a friend afterwards and has to be added again.
void QVNakamaFriendApi::UnblockUser(std::string userId, OkCallback callback) const {
  QVTaskExtensions::DoNotAwait(EditFriendWithCallbackAsync(_sessionApi, FriendEdit::Delete, std::move(userId),
                                                           "[Nakama] unblock user failed: ", std::move(callback)));
}

void QVNakamaFriendApi::SendGift(std::string toUserId, std::string giftId, ReplyCallback callback) const {
  QVTaskExtensions::DoNotAwait(SendGiftAsync(_sessionApi, std::move(toUserId), std::move(giftId), std::move(callback)));
}

Task<QVNakamaFriendApi::VisitResponse> QVNakamaFriendApi::VisitFriend(std::string userId) const {
  return VisitFriendAsync(_sessionApi, std::move(userId));
}

void QVNakamaFriendApi::Log(const std::string& message) {
  platform::EngineLog::Log("[Nakama] " + message);
}

}  // namespace ashvale

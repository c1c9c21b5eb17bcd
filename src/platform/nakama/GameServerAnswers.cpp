/*
 * Turns the text bodies of game server answers into the client's plain structs. Each success
 * reader passes the body through ParseObject, which throws NakamaException unless it is a JSON
 * object within the nesting cap, then copies members out one by one. Below that top level the
 * reading is lenient: a missing or wrongly typed member generally becomes an empty text, 0 or
 * false, and only an unreadable session token or a non-text rpc payload throws. ReadRefusal
 * handles failed calls and hands back an ApiError instead of throwing. The functions share no
 * state, so they may be called in any order.
 */
#include "platform/nakama/GameServerAnswers.h"

#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/JsonInteger.h"
#include "platform/engine/TextNesting.h"
#include "platform/nakama/NakamaClient.h"
#include "platform/nakama/SocketEnvelope.h"

namespace platform::nakama {
namespace {

using Json = nlohmann::json;

// In bytes. A longer server message is cut to this length by ReadRefusal, not rejected.
constexpr std::size_t kMaxServerMessage = 200;

// Gives an empty text when the member is missing, null or of another type, so callers cannot tell
// an absent member from an empty one.
std::string TextMember(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Integers may come as numbers or, for 64-bit fields, as decimal texts.
std::int64_t IntMember(const Json& object, const char* name) {
  const auto it = object.find(name);
  // Absence and a true 0 look the same to the caller; NumberText is the reader that keeps them
  // apart.
  if (it == object.end()) return 0;
  // A number that has no std::int64_t value by this conversion counts as 0.
  if (it->is_number()) return JsonIntegerOf<std::int64_t>(*it).value_or(0);
  if (it->is_string()) {
    try {
      std::size_t used = 0;
      const std::string text = it->get<std::string>();
      // Throws on a text without leading digits and on one outside the 64-bit range; the catch
      // below turns both into the final 0.
      const long long value = std::stoll(text, &used);
      // The whole text must be the number: "12" gives 12, while "12ab" stops at used = 2 of 4
      // characters and falls through to 0.
      if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
  }
  return 0;
}

// A 32-bit member: 0 when it does not fit rather than its low bits.
std::int32_t Int32Member(const Json& object, const char* name) {
  // Read at 64 bits first so the range test sees the full value: 4294967297 gives 0 here, where a
  // plain cast would give 1.
  const std::int64_t value = IntMember(object, name);
  return std::in_range<std::int32_t>(value) ? static_cast<std::int32_t>(value) : 0;
}

// Only a JSON true counts; the number 1 and the text "true" both read as false.
bool BoolMember(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

// The members of the array `name` that are objects; none when it is missing or not an array.
std::vector<const Json*> ObjectArray(const Json& object, const char* name) {
  // The pointers lead into the parsed document, so the caller must keep that document alive and
  // unchanged while it uses them. Callers therefore hold it in a named local.
  std::vector<const Json*> out;
  const auto it = object.find(name);
  if (it == object.end() || !it->is_array()) return out;
  for (const Json& item : *it) {
    // Items of other types are dropped silently, so the result can be shorter than the array; the
    // order of the rest is kept.
    if (item.is_object()) out.push_back(&item);
  }
  return out;
}

// Never fails: a user object without any of these members gives a User with empty texts, false and
// 0.
User ReadUser(const Json& object) {
  User user;
  user.Id = TextMember(object, "id");
  user.Username = TextMember(object, "username");
  user.DisplayName = TextMember(object, "display_name");
  user.AvatarUrl = TextMember(object, "avatar_url");
  user.LangTag = TextMember(object, "lang_tag");
  user.Location = TextMember(object, "location");
  user.Timezone = TextMember(object, "timezone");
  // Metadata is taken as a text and not parsed here; if it came as a nested JSON object it would
  // read as empty.
  user.Metadata = TextMember(object, "metadata");
  user.FacebookId = TextMember(object, "facebook_id");
  user.Online = BoolMember(object, "online");
  user.EdgeCount = Int32Member(object, "edge_count");
  user.CreateTime = TextMember(object, "create_time");
  user.UpdateTime = TextMember(object, "update_time");
  return user;
}

// Follows the same lenient rules as ReadUser; a count beyond 32 bits becomes 0.
Group ReadGroup(const Json& object) {
  Group group;
  group.Id = TextMember(object, "id");
  group.CreatorId = TextMember(object, "creator_id");
  group.Name = TextMember(object, "name");
  group.Description = TextMember(object, "description");
  group.LangTag = TextMember(object, "lang_tag");
  group.Metadata = TextMember(object, "metadata");
  group.AvatarUrl = TextMember(object, "avatar_url");
  group.Open = BoolMember(object, "open");
  group.EdgeCount = Int32Member(object, "edge_count");
  group.MaxCount = Int32Member(object, "max_count");
  group.CreateTime = TextMember(object, "create_time");
  group.UpdateTime = TextMember(object, "update_time");
  return group;
}

// Reads an answer body as a JSON object within the nesting cap; the message never quotes the body.
Json ParseObject(const std::string& what, const std::string& body, long status) {
  // Checked on the raw text before parsing, so no tree is built for a body that nests past the
  // limit.
  if (FindJsonNestingPastLimit(body, Client::kMaxAnswerNesting))
    throw NakamaException("Nakama " + what + ": the answer nests too deep", status);
  // Without exceptions a malformed or empty body gives a discarded value, which is not an object,
  // so the next line reports it together with valid JSON of the wrong kind, such as an array.
  Json parsed = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) throw NakamaException("Nakama " + what + ": the answer is not a JSON object", status);
  return parsed;
}

}  // namespace

// An answer without a token is accepted and gives a default Session that carries only the created
// flag; a token that is present must be readable or the call throws.
Session ReadAuthenticationAnswer(const std::string& what, const std::string& body, long status) {
  const Json parsed = ParseObject(what, body, status);
  const std::string token = TextMember(parsed, "token");
  Session session;
  if (!token.empty()) {
    std::optional<Session> restored = Session::Restore(token, TextMember(parsed, "refresh_token"));
    if (!restored) throw NakamaException("Nakama " + what + ": the answer's token cannot be read", status);
    session = std::move(*restored);
  }
  // Set after the restored session is moved in, since that assignment replaces the whole object
  // and would overwrite the flag.
  session.Created = BoolMember(parsed, "created");
  return session;
}

// Unlike the authentication reader, this one has no branch for a missing token: whatever was read
// goes to Session::Restore, and its refusal throws.
Session ReadRefreshAnswer(const std::string& what, const std::string& body, long status,
                          const std::string& previousRefreshToken) {
  const Json parsed = ParseObject(what, body, status);
  const std::string token = TextMember(parsed, "token");
  std::string refresh = TextMember(parsed, "refresh_token");
  // The answer need not bring a new refresh token; the one already held then stays in use, so the
  // session does not lose it.
  if (refresh.empty()) refresh = previousRefreshToken;
  std::optional<Session> restored = Session::Restore(token, refresh);
  if (!restored) throw NakamaException("Nakama " + what + ": the answer's token cannot be read", status);
  // The explicit move is needed because the expression names the optional's content, not a local
  // variable, and would otherwise be copied.
  return std::move(*restored);
}

Account ReadAccountAnswer(const std::string& body, long status) {
  const Json parsed = ParseObject("account", body, status);
  Account account;
  // Without a user object the account keeps a default User and the remaining members are still
  // read.
  if (const auto user = parsed.find("user"); user != parsed.end() && user->is_object()) account.user = ReadUser(*user);
  account.Wallet = TextMember(parsed, "wallet");
  account.Email = TextMember(parsed, "email");
  // A device object without an id still adds an entry, with an empty id.
  for (const Json* device : ObjectArray(parsed, "devices")) account.Devices.push_back({TextMember(*device, "id")});
  account.CustomId = TextMember(parsed, "custom_id");
  account.VerifyTime = TextMember(parsed, "verify_time");
  account.DisableTime = TextMember(parsed, "disable_time");
  return account;
}

// The id argument serves only the error messages; the result's Id is what the answer itself says.
RpcResult ReadRpcAnswer(const std::string& id, const std::string& body, long status) {
  const Json parsed = ParseObject("rpc " + id, body, status);
  RpcResult rpc;
  rpc.Id = TextMember(parsed, "id");
  const auto found = parsed.find("payload");
  // A missing payload is fine and leaves Payload as constructed, but one that is present must be a
  // text: even a JSON null throws. This is stricter than TextMember, which would pass such an
  // answer off as an empty payload.
  if (found != parsed.end() && !found->is_string())
    throw NakamaException("Nakama rpc " + id + ": the answer's payload is not a text", status);
  if (found != parsed.end()) rpc.Payload = found->get<std::string>();
  return rpc;
}

FriendList ReadFriendListAnswer(const std::string& body, long status) {
  const Json parsed = ParseObject("friends", body, status);
  FriendList list;
  for (const Json* item : ObjectArray(parsed, "friends")) {
    Friend entry;
    // An entry without a user object stays in the list with a default User.
    if (const auto user = item->find("user"); user != item->end() && user->is_object()) entry.user = ReadUser(*user);
    const std::int64_t state = IntMember(*item, "state");
    // Only 0 to 3 are cast to the enum. A value such as 7 becomes FriendState::Friend, while a
    // missing state reads as 0 and is cast as 0. The test runs on the 64-bit value, so nothing is
    // narrowed into the range by accident.
    entry.State = state >= 0 && state <= 3 ? static_cast<FriendState>(state) : FriendState::Friend;
    entry.UpdateTime = TextMember(*item, "update_time");
    list.Friends.push_back(std::move(entry));
  }
  list.Cursor = TextMember(parsed, "cursor");
  return list;
}

// A body without a users array gives an empty list, not an error; the other list readers treat
// their arrays the same way.
Users ReadUsersAnswer(const std::string& body, long status) {
  const Json parsed = ParseObject("users", body, status);
  Users users;
  for (const Json* item : ObjectArray(parsed, "users")) users.users.push_back(ReadUser(*item));
  return users;
}

NotificationList ReadNotificationListAnswer(const std::string& body, long status) {
  const Json parsed = ParseObject("notifications", body, status);
  NotificationList list;
  for (const Json* item : ObjectArray(parsed, "notifications")) {
    Notification n;
    n.Id = TextMember(*item, "id");
    n.Subject = TextMember(*item, "subject");
    n.Content = TextMember(*item, "content");
    n.Code = Int32Member(*item, "code");
    n.SenderId = TextMember(*item, "sender_id");
    n.CreateTime = TextMember(*item, "create_time");
    n.Persistent = BoolMember(*item, "persistent");
    list.Notifications.push_back(std::move(n));
  }
  // Empty when the answer gives no cursor.
  list.CacheableCursor = TextMember(parsed, "cacheable_cursor");
  return list;
}

ChannelMessageList ReadChannelMessageListAnswer(const std::string& body, long status) {
  const Json parsed = ParseObject("channel messages", body, status);
  ChannelMessageList list;
  for (const Json* item : ObjectArray(parsed, "messages")) list.Messages.push_back(ReadChannelMessage(*item));
  list.NextCursor = TextMember(parsed, "next_cursor");
  list.PrevCursor = TextMember(parsed, "prev_cursor");
  list.CacheableCursor = TextMember(parsed, "cacheable_cursor");
  return list;
}

UserGroupList ReadUserGroupListAnswer(const std::string& body, long status) {
  const Json parsed = ParseObject("user groups", body, status);
  UserGroupList list;
  for (const Json* item : ObjectArray(parsed, "user_groups")) {
    UserGroup entry;
    if (const auto group = item->find("group"); group != item->end() && group->is_object()) entry.group = ReadGroup(*group);
    // Kept as the plain number, without the range check friend states get; missing or too large
    // gives 0.
    entry.State = Int32Member(*item, "state");
    list.UserGroups.push_back(std::move(entry));
  }
  list.Cursor = TextMember(parsed, "cursor");
  return list;
}

GroupUserList ReadGroupUserListAnswer(const std::string& body, long status) {
  const Json parsed = ParseObject("group users", body, status);
  GroupUserList list;
  for (const Json* item : ObjectArray(parsed, "group_users")) {
    GroupUser entry;
    if (const auto user = item->find("user"); user != item->end() && user->is_object()) entry.user = ReadUser(*user);
    // As for user groups, the number is passed on unchecked and an entry without a user is still
    // listed.
    entry.State = Int32Member(*item, "state");
    list.GroupUsers.push_back(std::move(entry));
  }
  list.Cursor = TextMember(parsed, "cursor");
  return list;
}

namespace {

// A 64-bit number the server sends as a decimal text; a JSON number is kept as its text.
std::string NumberText(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) return {};
  // Passed on exactly as sent, without checking that it is a number.
  if (it->is_string()) return it->get<std::string>();
  // Covers signed and unsigned integers; 1500 becomes "1500". A fractional number such as 1.5
  // fails this test and gives an empty text.
  if (it->is_number_integer()) return std::to_string(IntMember(object, name));
  return {};
}

LeaderboardRecord ReadRecord(const Json& object) {
  LeaderboardRecord record;
  record.LeaderboardId = TextMember(object, "leaderboard_id");
  record.OwnerId = TextMember(object, "owner_id");
  record.Username = TextMember(object, "username");
  // Score, subscore and rank stay texts, so a missing one is empty and not "0"; the two counts are
  // plain integers, where missing reads as 0.
  record.Score = NumberText(object, "score");
  record.Subscore = NumberText(object, "subscore");
  record.NumScore = Int32Member(object, "num_score");
  record.Metadata = TextMember(object, "metadata");
  record.CreateTime = TextMember(object, "create_time");
  record.UpdateTime = TextMember(object, "update_time");
  record.ExpiryTime = TextMember(object, "expiry_time");
  record.Rank = NumberText(object, "rank");
  record.MaxNumScore = Int32Member(object, "max_num_score");
  return record;
}

}  // namespace

LeaderboardRecord ReadLeaderboardRecordAnswer(const std::string& body, long status) {
  // Here the record is the body's top-level object, not a member of it. The temporary document
  // lives until the end of this expression and the record holds its own copies.
  return ReadRecord(ParseObject("tournament record write", body, status));
}

TournamentRecordList ReadTournamentRecordListAnswer(const std::string& body, long status) {
  const Json parsed = ParseObject("tournament records", body, status);
  TournamentRecordList list;
  for (const Json* item : ObjectArray(parsed, "records")) list.Records.push_back(ReadRecord(*item));
  // Read separately from records and not merged: a record the server sends in both arrays appears
  // in both lists.
  for (const Json* item : ObjectArray(parsed, "owner_records")) list.OwnerRecords.push_back(ReadRecord(*item));
  list.NextCursor = TextMember(parsed, "next_cursor");
  list.PrevCursor = TextMember(parsed, "prev_cursor");
  return list;
}

TournamentList ReadTournamentListAnswer(const std::string& body, long status) {
  const Json parsed = ParseObject("tournaments", body, status);
  TournamentList list;
  for (const Json* item : ObjectArray(parsed, "tournaments")) {
    Tournament t;
    t.Id = TextMember(*item, "id");
    t.Title = TextMember(*item, "title");
    t.Description = TextMember(*item, "description");
    t.Category = Int32Member(*item, "category");
    t.SortOrder = Int32Member(*item, "sort_order");
    t.Size = Int32Member(*item, "size");
    t.MaxSize = Int32Member(*item, "max_size");
    t.MaxNumScore = Int32Member(*item, "max_num_score");
    t.CanEnter = BoolMember(*item, "can_enter");
    // The activity times, the reset time and the duration are read at 64 bits, so a value past the
    // 32-bit range is kept, unlike the counts above, which would become 0.
    t.EndActive = IntMember(*item, "end_active");
    t.NextReset = IntMember(*item, "next_reset");
    t.Metadata = TextMember(*item, "metadata");
    t.CreateTime = TextMember(*item, "create_time");
    t.StartTime = TextMember(*item, "start_time");
    t.EndTime = TextMember(*item, "end_time");
    t.Duration = IntMember(*item, "duration");
    t.StartActive = IntMember(*item, "start_active");
    list.Tournaments.push_back(std::move(t));
  }
  list.Cursor = TextMember(parsed, "cursor");
  return list;
}

ApiError ReadRefusal(const std::string& what, long status, const std::string& body) {
  // The fallback from the HTTP status comes first, so a body that cannot be read still yields a
  // code: a 404 with an HTML page gives 5.
  std::int32_t grpc = ApiError::GrpcStatusOfHttp(status);
  std::string serverMessage;
  // A body past the nesting cap is simply ignored here, as is one that does not parse; throwing
  // would hide the refusal being reported.
  if (!FindJsonNestingPastLimit(body, Client::kMaxAnswerNesting)) {
    const Json parsed = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_object()) {
      // A code in the body wins over the fallback: HTTP 400 with code 5 reports 5, not 3. If the
      // code does not convert to 32 bits, the fallback stays.
      if (const auto code = parsed.find("code"); code != parsed.end())
        grpc = JsonIntegerOf<std::int32_t>(*code).value_or(grpc);
      serverMessage = TextMember(parsed, "message");
      // The error member is used only when message is missing, empty or not a text.
      if (serverMessage.empty()) serverMessage = TextMember(parsed, "error");
      if (serverMessage.size() > kMaxServerMessage) serverMessage.resize(kMaxServerMessage);
    }
  }
  // The exception's own message holds only the call, the HTTP status and the gRPC code; the
  // server's text travels separately in ServerMessage, which keeps body content out of what().
  return ApiError(
      "Nakama " + what + " failed with HTTP " + std::to_string(status) + " (gRPC " + std::to_string(grpc) + ")", status,
      grpc, std::move(serverMessage));
}

}  // namespace platform::nakama

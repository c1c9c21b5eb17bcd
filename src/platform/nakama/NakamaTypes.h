#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::nakama {

// A user as the game server describes one. Times are the server's RFC 3339 texts.
struct User {
  std::string Id;
  std::string Username;
  std::string DisplayName;
  std::string AvatarUrl;
  std::string LangTag;
  std::string Location;
  std::string Timezone;
  std::string Metadata;  // a JSON object as text
  std::string FacebookId;
  bool Online = false;
  std::int32_t EdgeCount = 0;
  std::string CreateTime;
  std::string UpdateTime;
};

// One device linked to an account.
struct AccountDevice {
  std::string Id;
};

// The account of the authenticated user. The device ids, the custom id and the e-mail identify the
// player to the server and are never written to a log (see ToString).
struct Account {
  User user;
  std::string Wallet;  // a JSON object as text
  std::string Email;
  std::vector<AccountDevice> Devices;
  std::string CustomId;
  std::string VerifyTime;
  std::string DisableTime;
};

// The text form of an account for logs: the user's id, names and times, and how many devices are
// linked; no device id, custom id, e-mail or Facebook id.
std::string ToString(const Account& account);

// The state of a friend edge.
enum class FriendState : std::int32_t { Friend = 0, InviteSent = 1, InviteReceived = 2, Blocked = 3 };

struct Friend {
  User user;
  FriendState State = FriendState::Friend;
  std::string UpdateTime;
};

struct FriendList {
  std::vector<Friend> Friends;
  std::string Cursor;  // empty on the last page
};

struct Users {
  std::vector<User> users;
};

struct Notification {
  std::string Id;
  std::string Subject;
  std::string Content;  // a JSON object as text
  std::int32_t Code = 0;
  std::string SenderId;
  std::string CreateTime;
  bool Persistent = false;
};

struct NotificationList {
  std::vector<Notification> Notifications;
  std::string CacheableCursor;  // hand back to get only what is newer
};

// A group (a clan of players) as the server describes one. Times are RFC 3339 texts.
struct Group {
  std::string Id;
  std::string CreatorId;
  std::string Name;
  std::string Description;
  std::string LangTag;
  std::string Metadata;  // a JSON object as text
  std::string AvatarUrl;
  bool Open = false;
  std::int32_t EdgeCount = 0;
  std::int32_t MaxCount = 0;
  std::string CreateTime;
  std::string UpdateTime;
};

// A membership state: 0 superadmin, 1 admin, 2 member, 3 join request. The server leaves a 0
// state out of its answers, so a missing state reads as 0.
struct UserGroup {
  Group group;
  std::int32_t State = 0;
};

struct UserGroupList {
  std::vector<UserGroup> UserGroups;
  std::string Cursor;  // empty on the last page
};

struct GroupUser {
  User user;
  std::int32_t State = 0;
};

struct GroupUserList {
  std::vector<GroupUser> GroupUsers;
  std::string Cursor;  // empty on the last page
};

// The kinds of chat channel of the realtime socket.
enum class ChannelType : std::int32_t { Room = 1, DirectMessage = 2, Group = 3 };

// A joined chat channel.
struct Channel {
  std::string Id;
  std::string RoomName;
  std::string GroupId;
  std::string UserIdOne;
  std::string UserIdTwo;
};

// One message of a chat channel, as the server keeps and delivers it. The code tells a member's
// message (0) from the notices the server writes itself; times are RFC 3339 texts.
struct ChannelMessage {
  std::string ChannelId;
  std::string MessageId;
  std::int32_t Code = 0;
  std::string SenderId;
  std::string Username;
  std::string Content;  // a JSON object as text
  std::string CreateTime;
  std::string UpdateTime;
  bool Persistent = false;
  std::string RoomName;
  std::string GroupId;
  std::string UserIdOne;
  std::string UserIdTwo;
};

// The server's acknowledgement of a written chat message.
struct ChannelMessageAck {
  std::string ChannelId;
  std::string MessageId;
  std::int32_t Code = 0;
  std::string Username;
  std::string CreateTime;
  std::string UpdateTime;
  bool Persistent = false;
};

// A page of a channel's stored messages, in the order asked for.
struct ChannelMessageList {
  std::vector<ChannelMessage> Messages;
  std::string NextCursor;  // empty on the last page
  std::string PrevCursor;
  std::string CacheableCursor;
};

// One record of a leaderboard or tournament. The 64-bit numbers are the server's decimal texts
// (a number sent as a JSON number is kept as its text); times are RFC 3339 texts.
struct LeaderboardRecord {
  std::string LeaderboardId;
  std::string OwnerId;
  std::string Username;
  std::string Score;
  std::string Subscore;
  std::int32_t NumScore = 0;
  std::string Metadata;  // a JSON object as text
  std::string CreateTime;
  std::string UpdateTime;
  std::string ExpiryTime;
  std::string Rank;
  std::int32_t MaxNumScore = 0;
};

// A page of a tournament's records: the records asked for and the owners' own records.
struct TournamentRecordList {
  std::vector<LeaderboardRecord> Records;
  std::vector<LeaderboardRecord> OwnerRecords;
  std::string NextCursor;
  std::string PrevCursor;
};

// A tournament as the server lists one. Times are Unix seconds where the server gives numbers.
struct Tournament {
  std::string Id;
  std::string Title;
  std::string Description;
  std::int32_t Category = 0;
  std::int32_t SortOrder = 0;
  std::int32_t Size = 0;
  std::int32_t MaxSize = 0;
  std::int32_t MaxNumScore = 0;
  bool CanEnter = false;
  std::int64_t EndActive = 0;
  std::int64_t NextReset = 0;
  std::string Metadata;  // a JSON object as text
  std::string CreateTime;
  std::string StartTime;
  std::string EndTime;
  std::int64_t Duration = 0;
  std::int64_t StartActive = 0;
};

struct TournamentList {
  std::vector<Tournament> Tournaments;
  std::string Cursor;  // empty on the last page
};

// The answer of a server function: its id and the text it returned.
struct RpcResult {
  std::string Id;
  std::string Payload;
};

}  // namespace platform::nakama

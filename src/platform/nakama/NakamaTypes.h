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

// The answer of a server function: its id and the text it returned.
struct RpcResult {
  std::string Id;
  std::string Payload;
};

}  // namespace platform::nakama

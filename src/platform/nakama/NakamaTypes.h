#pragma once

#include <string>

namespace platform::nakama {

// An authenticated session with the game server: the bearer token of later calls and the user it
// belongs to.
struct Session {
  std::string AuthToken;
  std::string UserId;
  std::string Username;
  bool Created = false;  // the account was created by this authentication
};

// The user of an account.
struct User {
  std::string Id;
  std::string Username;
};

// The account of the authenticated user.
struct Account {
  User user;
};

// The answer of a server function: its id and the JSON text it returned.
struct RpcResult {
  std::string Id;
  std::string Payload;
};

}  // namespace platform::nakama

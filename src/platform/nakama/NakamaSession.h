#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace platform::nakama {

// An authenticated session with the game server: the bearer token of later calls and what its
// claims say (the user, the expiry, the session variables). The tokens are secrets: never log them.
struct Session {
  std::string AuthToken;
  std::string RefreshToken;
  std::string UserId;
  std::string Username;
  std::int64_t ExpireTime = 0;  // Unix seconds
  std::int64_t IssuedAt = 0;    // Unix seconds; 0 when the token does not say
  std::map<std::string, std::string> Vars;
  bool Created = false;  // the account was created by the authentication that gave this session

  // True when the token is expired at the given Unix time.
  bool IsExpired(double nowUnixSeconds) const { return nowUnixSeconds >= static_cast<double>(ExpireTime); }

  // A session from a token alone, its claims read from the token's payload part. None when the
  // text is not a token of three dot-separated base64url parts whose middle is a JSON object with
  // a user id ("uid") and an expiry ("exp"). The signature is the server's to check.
  static std::optional<Session> Restore(const std::string& authToken, const std::string& refreshToken = {});
};

// base64url without padding, as tokens use it; Decode gives none for a text outside the alphabet.
std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace platform::nakama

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

  std::int64_t RefreshExpireTime = 0;  // Unix seconds; 0 without a readable refresh token

  // True when the token is expired at the given Unix time.
  bool IsExpired(double nowUnixSeconds) const { return nowUnixSeconds >= static_cast<double>(ExpireTime); }
  // A refresh token that has not expired yet.
  bool CanRefresh(double nowUnixSeconds) const {
    return !RefreshToken.empty() && nowUnixSeconds < static_cast<double>(RefreshExpireTime);
  }
  // Whether the session is due for a refresh: it expires within kRefreshAheadSeconds (a quarter of
  // its life for a shorter-lived token), or has, and its refresh token is still good.
  static constexpr std::int64_t kRefreshAheadSeconds = 300;
  bool IsRefreshDue(double nowUnixSeconds) const;

  // A session from a token alone, its claims read from the token's payload part. None when the
  // text is not a token of three dot-separated base64url parts whose middle is a JSON object with
  // a user id ("uid") and an expiry ("exp"). The signature is the server's to check.
  static std::optional<Session> Restore(const std::string& authToken, const std::string& refreshToken = {});
};

// base64url without padding, as tokens use it; Decode gives none for a text outside the alphabet.
std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace platform::nakama

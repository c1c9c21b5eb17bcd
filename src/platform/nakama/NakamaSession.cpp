/*
 * Turns a token text into a Session by reading the claims in its middle part, and carries the
 * base64url coding this needs. Session::Restore splits the token, decodes and parses the claims,
 * and reads a refresh token through a second call of itself to learn when that one expires.
 * IsRefreshDue then works on the times Restore stored. Bad input gives an empty optional, and the
 * signature part is not looked at.
 */
#include "platform/nakama/NakamaSession.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/JsonInteger.h"
#include "platform/engine/TextNesting.h"

namespace platform::nakama {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// A token's claims are small; a longer token is not one this server issues.
constexpr std::size_t kMaxTokenLength = 8192;
constexpr std::size_t kMaxClaimsNesting = 8;

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
  std::string out;
  // Room for whole groups of four; a tail of one or two bytes uses less, as no padding is written.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                            (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  // One byte left gives two characters, two bytes give three. "M" (0x4D) becomes n = 0x4D0000,
  // sextets 19 and 16, so "TQ".
  if (i < bytes.size()) {
    std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    if (i + 1 < bytes.size()) out += kAlphabet[(n >> 6) & 63];
  }
  return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // A last group of one character holds 6 bits, too few for a byte, so no encoder produces it.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : text) {
    const int value = Sextet(c);
    if (value < 0) return std::nullopt;
    // Old bits run off the top of the unsigned buffer harmlessly, as only the newest `bits` are
    // still wanted. "TQ" gives 19 * 64 + 16 = 1232; shifted right by 4 that is 77, "M", and the 4
    // bits left over are dropped.
    buffer = (buffer << 6) | std::uint32_t(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xff);
    }
  }
  return out;
}

bool Session::IsRefreshDue(double nowUnixSeconds) const {
  if (!CanRefresh(nowUnixSeconds)) return false;
  std::int64_t ahead = kRefreshAheadSeconds;
  // A token issued at 1000 and expiring at 1600 is due from 1450 (600 / 4 = 150 ahead); from a
  // life of 1200 seconds on, the fixed 300 applies.
  if (IssuedAt > 0 && ExpireTime > IssuedAt) ahead = std::min(ahead, (ExpireTime - IssuedAt) / 4);
  // In doubles: an expiry the token put near the low end of the range must not overflow.
  return nowUnixSeconds >= static_cast<double>(ExpireTime) - static_cast<double>(ahead);
}

std::optional<Session> Session::Restore(const std::string& authToken, const std::string& refreshToken) {
  if (authToken.empty() || authToken.size() > kMaxTokenLength) return std::nullopt;
  const std::size_t first = authToken.find('.');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t second = authToken.find('.', first + 1);
  if (second == std::string::npos || authToken.find('.', second + 1) != std::string::npos) return std::nullopt;
  const std::optional<std::string> claimsText = Base64UrlDecode(std::string_view(authToken).substr(first + 1, second - first - 1));
  if (!claimsText || FindJsonNestingPastLimit(*claimsText, kMaxClaimsNesting)) return std::nullopt;
  // Without exceptions a malformed text yields a discarded value, which the object check below
  // refuses.
  const nlohmann::json claims = nlohmann::json::parse(*claimsText, nullptr, /*allow_exceptions=*/false);
  if (!claims.is_object()) return std::nullopt;
  const auto uid = claims.find("uid");
  const auto exp = claims.find("exp");
  if (uid == claims.end() || !uid->is_string() || uid->get<std::string>().empty()) return std::nullopt;
  const std::optional<std::int64_t> expires = exp == claims.end() ? std::nullopt : JsonIntegerOf<std::int64_t>(*exp);
  if (!expires) return std::nullopt;

  Session session;
  session.AuthToken = authToken;
  session.RefreshToken = refreshToken;
  // The refresh token's own expiry, when it is a token this client can read; the server decides.
  if (!refreshToken.empty() && refreshToken != authToken) {
    // The inner call passes no refresh token, so the recursion ends after one level. An unreadable
    // one leaves the expiry at 0, and CanRefresh then says no for any present time.
    if (const std::optional<Session> refresh = Restore(refreshToken)) session.RefreshExpireTime = refresh->ExpireTime;
  }
  session.UserId = uid->get<std::string>();
  session.ExpireTime = *expires;
  // From here on claims are optional: a missing one or one of the wrong type leaves the field's
  // default instead of failing the restore.
  if (const auto usn = claims.find("usn"); usn != claims.end() && usn->is_string()) session.Username = *usn;
  if (const auto iat = claims.find("iat"); iat != claims.end()) {
    if (const std::optional<std::int64_t> issued = JsonIntegerOf<std::int64_t>(*iat)) session.IssuedAt = *issued;
  }
  if (const auto vrs = claims.find("vrs"); vrs != claims.end() && vrs->is_object()) {
    for (const auto& [key, value] : vrs->items()) {
      if (value.is_string()) session.Vars[key] = value.get<std::string>();
    }
  }
  return session;
}

}  // namespace platform::nakama

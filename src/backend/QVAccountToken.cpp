#include "backend/QVAccountToken.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/Base64.h"
#include "core/JsonInteger.h"

namespace ashvale {

std::optional<std::string> QVAccountToken::JwtUnpack(const std::string& token) {
  if (std::count(token.begin(), token.end(), '.') != 2) return std::nullopt;
  const std::size_t first = token.find('.');
  const std::size_t second = token.find('.', first + 1);
  std::string payload = token.substr(first + 1, second - first - 1);
  payload.append((4 - payload.size() % 4) % 4, '=');
  std::replace(payload.begin(), payload.end(), '-', '+');
  std::replace(payload.begin(), payload.end(), '_', '/');
  CodecResult<Bytes> decoded = Base64::Decode(payload);
  if (!decoded || decoded.Value().empty()) return std::nullopt;
  return std::string(decoded.Value().begin(), decoded.Value().end());
}

std::optional<QVAccountToken::Claims> QVAccountToken::JwtToClaims(const std::string& token) {
  const std::optional<std::string> payload = JwtUnpack(token);
  if (!payload) return std::nullopt;
  const nlohmann::json json = nlohmann::json::parse(*payload, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  Claims claims;
  const auto readInteger = [&json](const char* key, std::int64_t& into) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return true;
    const std::optional<std::int64_t> number = JsonIntegerOf<std::int64_t>(*found);
    if (!number) return false;
    into = *number;
    return true;
  };
  const auto readText = [&json](const char* key, std::optional<std::string>& into) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return true;
    if (!found->is_string()) return false;
    into = found->get<std::string>();
    return true;
  };
  if (!readInteger("iat", claims.IssuedAt) || !readInteger("exp", claims.ExpiresAt) ||
      !readText("iss", claims.Issuer) || !readText("sub", claims.Subject))
    return std::nullopt;
  return claims;
}

std::optional<std::string> QVAccountToken::GetGameAccountId(const std::string& token) {
  if (token.empty()) return std::nullopt;
  const std::optional<Claims> claims = JwtToClaims(token);
  if (!claims) return std::nullopt;
  return claims->Subject;
}

}  // namespace ashvale

/*
 * Builds signed tokens: Generate chooses the expiry and joins secret and seed into one key, and
 * Sign computes the signature and encodes it together with the message.
 */
#include "game/experiments/VireqToken.h"

#include <cctype>
#include <chrono>
#include <span>

#include "core/EncodeUtils.h"
#include "platform/engine/EngineTime.h"

namespace ashvale {

namespace {

// The span only points into the string, so the string must outlive its use.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The game's clock: the A/B server judges the token's expiry by the same one.
std::int64_t VireqToken::NowUnixSeconds() { return static_cast<std::int64_t>(platform::EngineUtcNow()); }

std::string VireqToken::Sign(const std::string& key, const std::string& duv, const std::string& appId,
                             std::int64_t expiryUnixSeconds) {
  const std::string message = "quor|" + duv + "|" + appId + "|" + std::to_string(expiryUnixSeconds);
  // The key's characters are hashed as they stand; hex digits in it are not decoded to bytes
  // first.
  std::string signature = EncodeUtils::ToHexString(EncodeUtils::ComputeHMACSHA256Hash(BytesOf(key), BytesOf(message)));
  // The service expects lower-case hex digits.
  for (char& c : signature) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return EncodeUtils::Base64Encode(signature + "|" + message);
}

std::string VireqToken::Generate() const {
  return Generate(NowUnixSeconds() + kLifetimeSeconds);
}

// The same expiry and fields give the same token, as nothing random goes in.
std::string VireqToken::Generate(std::int64_t expiryUnixSeconds) const {
  return Sign(SharedSecret + "|" + Seed, DUv, AppId, expiryUnixSeconds);
}

}  // namespace ashvale

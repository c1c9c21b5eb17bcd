#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

// The signed bearer token of the assignment service (and of the profanity filter): Base64 of
// signature "|" message, where the message is "quor|DUv|AppId|expiry" and the signature the
// lower-case hex HMAC-SHA256 of it under SharedSecret "|" Seed. The expiry is UTC Unix seconds in
// 64 bits, so it neither moves with the device's time zone nor ends in 2038.
struct VireqToken {
  std::string DUv;           // the player id
  std::string AppId;         // the game's application id at the service
  std::string Seed;          // 32 hex digits (configuration)
  std::string SharedSecret;  // 32 hex digits (configuration)

  static constexpr std::int64_t kLifetimeSeconds = 24 * 60 * 60;

  // Expiring 24 hours from now (UTC).
  std::string Generate() const;
  // Expiring at that UTC Unix second.
  std::string Generate(std::int64_t expiryUnixSeconds) const;

  // A token under a whole key (the header builders' signing secret) for that player and app.
  static std::string Sign(const std::string& key, const std::string& duv, const std::string& appId,
                          std::int64_t expiryUnixSeconds);
  // The UTC Unix time now, in whole seconds.
  static std::int64_t NowUnixSeconds();
};

}  // namespace ashvale

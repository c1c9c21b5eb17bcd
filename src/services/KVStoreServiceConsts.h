#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "net/Environment.h"

namespace ashvale {

class KVStoreServiceConsts {
 public:
  static constexpr const char* ServiceModuleName = "CHINA-KVSTORE-SERVICE-SDK";
  static constexpr const char* SdkVersion = "1.0.0";

  class Api {
   public:
    static constexpr const char* EndpointGetNamespaceKeyPair = "/get";
    static constexpr float HttpTimeout = 15.0f;
  };

  class ErrorCode {
   public:
    static constexpr std::int32_t NamespaceOrKeyNotFound = 10000001;
    static constexpr std::int32_t ValueNotFound = 10000002;
  };

  // An answer longer than this is refused while it downloads; an experiment value stays far below.
  static constexpr std::size_t kMaxAnswerBytes = 1u << 20;
};

// Where the key-value store is: its shared secret (the answer check; never logged) and its base
// address per environment (Development, Test and Staging: the sandbox; Production: production).
struct KVStoreServiceSettings {
  std::string sharedSecret;
  std::map<Environment, std::string> urlMappings;
  EnvironmentSource environment;
};

// Reads the "kvStore" entry of the REST settings file:
//   {"kvStore": {"sharedSecret": "...", "urls": {"Development": "https://...", ...}}}
// A missing entry, an unknown environment or a refused address is an error naming the entry.
struct [[nodiscard]] KVStoreSettingsResult {
  std::optional<KVStoreServiceSettings> settings;
  std::string error;
};
KVStoreSettingsResult ParseKVStoreServiceSettings(std::string_view jsonText);

}  // namespace ashvale

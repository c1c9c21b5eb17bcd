#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// The client's version text.
struct NkSdkVersion {
  static constexpr const char* Major = "4";
  static constexpr const char* Minor = "7";
  static constexpr const char* Hotfix = "33";
  static std::string Version() { return "4.7.33"; }
};

// The threshold of the storage client's diagnostic lines: a line is written when its level is at
// most the current one.
enum class NkLogLevel { None = 0, Runtime = 1, Test = 2, Info = 3 };

// One named entry of a cluster list: where the storage client connects. The list is a JSON array
// of {"name", "url", "server_key", "https", "port"}; names and strings may be in single quotes.
// The server key is a secret: nothing here writes it to a log or an error.
class NkCluster {
 public:
  NkCluster() = default;
  // The members of the last entry named `name` (exact comparison); with none they stay empty, false
  // and 0. A list that is not a JSON array of cluster objects raises NkJsonError.
  NkCluster(const std::string& name, std::string_view cfg);

  std::string Name;
  std::string Url;
  std::string Key;
  bool Secure = false;
  int Port = 0;
};

// The whole client configuration: server, identity and diagnostics. Its JSON form has the ten
// members named as the fields (not the log callback and level). The server key is a secret.
class NkConf {
 public:
  NkConf() = default;

  // The ten members, unindented, null for a text that is not set.
  static std::string ToJson(const NkConf& conf);
  // Reads the ten members (absent ones keep their defaults); raises NkJsonError for a text that is
  // not a JSON object of them.
  static NkConf FromJson(std::string_view text);

  std::optional<std::string> ServerName;
  int ServerPort = 0;
  std::optional<std::string> ServerKey;
  bool IsHttps = false;
  std::optional<std::string> ApiVersion;
  std::optional<std::string> AppId;
  std::optional<std::string> AppVersion;
  std::optional<std::string> Platform;
  std::optional<std::string> NimbrelUserId;
  std::optional<std::string> DeviceId;
  std::function<void(const std::string&)> LogCb;
  NkLogLevel LogLevel = NkLogLevel::None;
};

}  // namespace ashvale

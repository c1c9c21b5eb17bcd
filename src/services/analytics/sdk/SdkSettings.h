#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// The event SDK's build settings (content/config/settings.json, section "eventSdk"): the key and
// initialisation vector of its encrypted files and the two base addresses of the analytics service. Secrets: never
// logged or shown.
// The cipher of every encrypted file of the SDK.
struct SdkFileCipher {
  std::string keyHex;                 // 32 hex digits: the AES-128 key
  std::array<std::uint8_t, 16> iv{};  // from 32 hex digits
};

struct SdkSettings {
  SdkFileCipher fileCipher;
  std::string productionUrl;  // base address of the production analytics service, ending with "/"
  std::string sandboxUrl;     // the same of the sandbox service
};

struct SdkSettingsResult {
  std::optional<SdkSettings> settings;
  std::string error;  // why there are none; never holds a secret
  bool Ok() const { return settings.has_value(); }
};

// Parses the settings file's text. A missing section or field, a key or IV that is not 32 hex
// digits, or a base address without its trailing "/" is an error.
SdkSettingsResult ParseSdkSettings(std::string_view settingsJson);
// The settings file's "eventSdk" section, both base addresses replaced by the one
// SetAnalyticsServerUrl named.
SdkSettingsResult ReadSdkSettings(const std::filesystem::path& settingsFile);
// An analytics service for both environments in place of the settings' addresses (empty: none);
// a "/" is added when missing. False with the reason for an address that is neither https nor http
// to a loopback host.
bool SetAnalyticsServerUrl(const std::string& url, std::string* problem);

}  // namespace ashvale

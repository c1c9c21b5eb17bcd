/*
 * Turns the settings text into a checked cipher and two service addresses, or into an error text.
 * Parsing stops at the first problem and fills in the result's settings only at the end, so a
 * caller never sees a half-read set. A process-wide address override is applied afterwards, when
 * the settings are read from a file. Error texts name the field and never quote its value.
 */
#include "services/analytics/sdk/SdkSettings.h"

#include <cctype>
#include <exception>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "net/SignedServiceSettings.h"

namespace ashvale {

namespace {

bool IsHex32(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}

// Empty means no override. There is no lock, so setting it must not overlap with a read on another
// thread.
std::string& ServerOverride() {
  static std::string url;
  return url;
}

// Expects a digit that IsHex32 has already accepted; any other character gives a meaningless
// number. Both cases work: F gives 15.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

}  // namespace

SdkSettingsResult ParseSdkSettings(std::string_view settingsJson) {
  SdkSettingsResult result;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test turns into an error.
  const nlohmann::json root = nlohmann::json::parse(settingsJson, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    result.error = "the settings are not a JSON object";
    return result;
  }
  const auto section = root.find("eventSdk");
  if (section == root.end() || !section->is_object()) {
    result.error = "the settings have no \"eventSdk\" section";
    return result;
  }
  SdkSettings settings;
  for (const auto& [name, target] : {std::pair<const char*, std::string*>{"fileKey", &settings.fileCipher.keyHex},
                                     {"productionUrl", &settings.productionUrl},
                                     {"sandboxUrl", &settings.sandboxUrl}}) {
    const auto field = section->find(name);
    if (field == section->end() || !field->is_string() || field->get_ref<const std::string&>().empty()) {
      result.error = std::string("\"eventSdk\" has no text \"") + name + "\"";
      return result;
    }
    *target = field->get<std::string>();
  }
  for (const auto& [name, url] : {std::pair<const char*, const std::string*>{"productionUrl", &settings.productionUrl},
                                  {"sandboxUrl", &settings.sandboxUrl}}) {
    // back() needs a non-empty string, which the loop above has ensured for both addresses.
    if (url->back() != '/') {
      result.error = std::string("\"eventSdk.") + name + "\" does not end with \"/\"";
      return result;
    }
  }
  const auto iv = section->find("fileIV");
  if (!IsHex32(settings.fileCipher.keyHex)) {
    result.error = "\"eventSdk.fileKey\" is not 32 hex digits";
    return result;
  }
  if (iv == section->end() || !iv->is_string() || !IsHex32(iv->get<std::string>())) {
    result.error = "\"eventSdk.fileIV\" is not 32 hex digits";
    return result;
  }
  const std::string ivHex = iv->get<std::string>();
  // Two digits make one byte, high half first: 1f gives 1 * 16 + 15 = 31. The 32 digits checked
  // above fill the 16 bytes exactly.
  for (std::size_t i = 0; i < settings.fileCipher.iv.size(); ++i)
    settings.fileCipher.iv[i] = static_cast<std::uint8_t>(HexDigit(ivHex[2 * i]) * 16 + HexDigit(ivHex[2 * i + 1]));
  result.settings = std::move(settings);
  return result;
}

SdkSettingsResult ReadSdkSettings(const std::filesystem::path& settingsFile) {
  std::ifstream in(settingsFile, std::ios::binary);
  if (!in) return SdkSettingsResult{std::nullopt, "the settings file cannot be read"};
  SdkSettingsResult result = ParseSdkSettings(std::string(std::istreambuf_iterator<char>(in), {}));
  // The override does not rescue a bad file: both addresses must still be present and well formed
  // in it.
  if (result.Ok() && !ServerOverride().empty()) {
    result.settings->productionUrl = ServerOverride();
    result.settings->sandboxUrl = ServerOverride();
  }
  return result;
}

bool SetAnalyticsServerUrl(const std::string& url, std::string* problem) {
  if (!url.empty() && !IsSecureOrLoopbackUrl(url)) {
    if (problem) *problem = "an analytics service address is https, or http to 127.0.0.1, [::1] or localhost";
    return false;
  }
  // Affects only later ReadSdkSettings calls; settings already returned keep their addresses. A
  // refused address leaves the earlier override in place.
  ServerOverride() = url.empty() || url.back() == '/' ? url : url + "/";
  return true;
}

}  // namespace ashvale

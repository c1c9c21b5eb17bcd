#include "net/TimerServiceSettings.h"
#include "platform/engine/TextNesting.h"

#include <nlohmann/json.hpp>
#include <string>

namespace ashvale {

namespace {

bool StartsWith(std::string_view url, std::string_view prefix) {
  if (url.size() <= prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = url[i] >= 'A' && url[i] <= 'Z' ? static_cast<char>(url[i] - 'A' + 'a') : url[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

bool StartsWithHttps(std::string_view url) {
  return StartsWith(url, "https://");
}

// Plain HTTP to this machine's own loopback address never leaves the machine (a local time server
// of a test or a developer): the host must end where the port or the path begins.
bool IsLoopbackHttp(std::string_view url) {
  for (const std::string_view prefix : {std::string_view("http://127.0.0.1"), std::string_view("http://localhost")}) {
    if (!StartsWith(url, prefix)) continue;
    const char next = url[prefix.size()];
    if (next == ':' || next == '/') return true;
  }
  return false;
}

}  // namespace

TimerServiceSettingsResult ParseTimerServiceSettings(std::string_view settingsJson) {
  TimerServiceSettingsResult result;
  nlohmann::json root;
  try {
    root = platform::ParseJson<nlohmann::json>(settingsJson);
  } catch (const nlohmann::json::exception&) {
    result.error = "The build settings are not valid JSON";
    return result;
  }
  if (!root.is_object() || !root.contains("timer") || !root["timer"].is_object()) {
    result.error = "The build settings have no \"timer\" object";
    return result;
  }
  const auto& timer = root["timer"];
  if (!timer.contains("timeEndpointUrl") || !timer["timeEndpointUrl"].is_string()) {
    result.error = "The setting /timer/timeEndpointUrl is missing or not a text";
    return result;
  }
  const auto& url = timer["timeEndpointUrl"].get_ref<const std::string&>();
  // The empty text names no time host: the service then measures nothing and keeps the offset dirty.
  if (!url.empty() && !StartsWithHttps(url) && !IsLoopbackHttp(url)) {
    result.error = "The setting /timer/timeEndpointUrl is not an https URL";
    return result;
  }
  result.settings = TimerServiceSettings{url};
  return result;
}

}  // namespace ashvale

#include "net/TimerServiceSettings.h"
#include "platform/engine/TextNesting.h"

#include <nlohmann/json.hpp>

namespace ashvale {

namespace {

bool StartsWithHttps(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    const char c = url[i] >= 'A' && url[i] <= 'Z' ? static_cast<char>(url[i] - 'A' + 'a') : url[i];
    if (c != kScheme[i]) return false;
  }
  return true;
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
  if (!StartsWithHttps(url)) {
    result.error = "The setting /timer/timeEndpointUrl is not an https URL";
    return result;
  }
  result.settings = TimerServiceSettings{url};
  return result;
}

}  // namespace ashvale

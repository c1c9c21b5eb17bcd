#include "services/ChinaEventServiceConsts.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace ashvale {

bool IsAllowedEventServiceUrl(std::string_view url) {
  if (url.starts_with("https://")) return url.size() > 8;
  if (!url.starts_with("http://")) return false;
  const std::string_view rest = url.substr(7);
  if (rest.starts_with("[::1]")) return rest.size() == 5 || rest[5] == ':' || rest[5] == '/';
  const std::size_t end = rest.find_first_of(":/?#");
  const std::string_view host = rest.substr(0, end == std::string_view::npos ? rest.size() : end);
  return host == "127.0.0.1" || host == "localhost";
}

ChinaEventSettingsResult ParseChinaEventServiceSettings(std::string_view jsonText) {
  const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
  const nlohmann::json::json_pointer pointer("/chinaEvent");
  if (!root.is_object() || !root.contains(pointer) || !root.at(pointer).is_object())
    return {std::nullopt, "the REST settings have no object at /chinaEvent"};
  const nlohmann::json& entry = root.at(pointer);
  ChinaEventServiceSettings settings;
  const auto secret = entry.find("sharedSecret");
  if (secret == entry.end() || !secret->is_string())
    return {std::nullopt, "the REST settings have no text at /chinaEvent/sharedSecret"};
  settings.sharedSecret = secret->get<std::string>();
  const auto urls = entry.find("urls");
  if (urls == entry.end() || !urls->is_object())
    return {std::nullopt, "the REST settings have no object at /chinaEvent/urls"};
  for (const auto& [name, url] : urls->items()) {
    const std::optional<Environment> environment = ParseEnvironment(name);
    if (!environment || *environment == Environment::Unknown)
      return {std::nullopt, "the REST settings name an unknown environment at /chinaEvent/urls/" + name};
    if (!url.is_string() || !IsAllowedEventServiceUrl(url.get<std::string>()))
      return {std::nullopt, "the REST settings have no usable address at /chinaEvent/urls/" + name +
                                " (https, or http to a loopback host)"};
    settings.urlMappings[*environment] = url.get<std::string>();
  }
  return {std::move(settings), {}};
}

}  // namespace ashvale

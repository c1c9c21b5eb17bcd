#include "services/KVStoreServiceConsts.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "services/ChinaEventServiceConsts.h"

namespace ashvale {

bool IsAllowedKVStoreUrl(std::string_view url) {
  return IsAllowedEventServiceUrl(url);
}

KVStoreSettingsResult ParseKVStoreServiceSettings(std::string_view jsonText) {
  const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
  const nlohmann::json::json_pointer pointer("/kvStore");
  if (!root.is_object() || !root.contains(pointer) || !root.at(pointer).is_object())
    return {std::nullopt, "the REST settings have no object at /kvStore"};
  const nlohmann::json& entry = root.at(pointer);
  KVStoreServiceSettings settings;
  const auto secret = entry.find("sharedSecret");
  if (secret == entry.end() || !secret->is_string() || secret->get<std::string>().empty())
    return {std::nullopt, "the REST settings have no text at /kvStore/sharedSecret"};
  settings.sharedSecret = secret->get<std::string>();
  const auto urls = entry.find("urls");
  if (urls == entry.end() || !urls->is_object())
    return {std::nullopt, "the REST settings have no object at /kvStore/urls"};
  for (const auto& [name, url] : urls->items()) {
    const std::optional<Environment> environment = ParseEnvironment(name);
    if (!environment || *environment == Environment::Unknown)
      return {std::nullopt, "the REST settings name an unknown environment at /kvStore/urls/" + name};
    if (!url.is_string() || !IsAllowedKVStoreUrl(url.get<std::string>()))
      return {std::nullopt, "the REST settings have no usable address at /kvStore/urls/" + name +
                                " (https, or http to a loopback host)"};
    settings.urlMappings[*environment] = url.get<std::string>();
  }
  return {std::move(settings), {}};
}

}  // namespace ashvale

#include "net/SignedServiceSettings.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace ashvale {

bool IsSecureOrLoopbackUrl(std::string_view url) {
  if (url.starts_with("https://")) return url.size() > 8;
  if (!url.starts_with("http://")) return false;
  const std::string_view rest = url.substr(7);
  if (rest.starts_with("[::1]")) return rest.size() == 5 || rest[5] == ':' || rest[5] == '/';
  const std::size_t end = rest.find_first_of(":/?#");
  const std::string_view host = rest.substr(0, end == std::string_view::npos ? rest.size() : end);
  return host == "127.0.0.1" || host == "localhost";
}

SignedServiceSettingsResult ParseSignedServiceSettings(std::string_view jsonText, std::string_view entryName) {
  const std::string place = "/" + std::string(entryName);
  const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
  const nlohmann::json::json_pointer pointer(place);
  if (!root.is_object() || !root.contains(pointer) || !root.at(pointer).is_object())
    return {std::nullopt, "the REST settings have no object at " + place};
  const nlohmann::json& entry = root.at(pointer);
  SignedServiceSettings settings;
  const auto secret = entry.find("sharedSecret");
  if (secret == entry.end() || !secret->is_string() || secret->get<std::string>().empty())
    return {std::nullopt, "the REST settings have no text at " + place + "/sharedSecret"};
  settings.sharedSecret = secret->get<std::string>();
  const auto urls = entry.find("urls");
  if (urls == entry.end() || !urls->is_object()) return {std::nullopt, "the REST settings have no object at " + place + "/urls"};
  for (const auto& [name, url] : urls->items()) {
    const std::optional<Environment> environment = ParseEnvironment(name);
    if (!environment || *environment == Environment::Unknown)
      return {std::nullopt, "the REST settings name an unknown environment at " + place + "/urls/" + name};
    if (!url.is_string() || !IsSecureOrLoopbackUrl(url.get<std::string>()))
      return {std::nullopt, "the REST settings have no usable address at " + place + "/urls/" + name +
                                " (https, or http to a loopback host)"};
    settings.urlMappings[*environment] = url.get<std::string>();
  }
  return {std::move(settings), {}};
}

}  // namespace ashvale

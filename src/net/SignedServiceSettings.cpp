#include "net/SignedServiceSettings.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>

namespace ashvale {

namespace {

// One part of a parsed address; empty when it has none.
std::string UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string value(text);
  curl_free(text);
  return value;
}

}  // namespace

bool IsSecureOrLoopbackUrl(std::string_view url) {
  // Read as libcurl reads it, so the host checked is the host a request goes to (in
  // "http://localhost:1@elsewhere/" that is "elsewhere"); an address with a user part is refused.
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return false;
  if (!UrlPart(parsed.get(), CURLUPART_USER).empty() || !UrlPart(parsed.get(), CURLUPART_PASSWORD).empty())
    return false;
  const std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
  const std::string host = UrlPart(parsed.get(), CURLUPART_HOST);
  if (host.empty()) return false;
  if (scheme == "https") return true;
  return scheme == "http" && (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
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

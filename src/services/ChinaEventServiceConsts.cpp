/*
 * Fits the shared signed-service helpers to the event service: the URL test is passed on as it is,
 * and settings are parsed under the name "chinaEvent".
 */
#include "services/ChinaEventServiceConsts.h"

#include "net/SignedServiceSettings.h"

#include <utility>

namespace ashvale {

bool IsAllowedEventServiceUrl(std::string_view url) { return IsSecureOrLoopbackUrl(url); }

ChinaEventSettingsResult ParseChinaEventServiceSettings(std::string_view jsonText) {
  SignedServiceSettingsResult parsed = ParseSignedServiceSettings(jsonText, "chinaEvent");
  // On failure the parser's error text is handed on without settings; on success the error is
  // empty.
  if (!parsed.settings) return {std::nullopt, std::move(parsed.error)};
  ChinaEventServiceSettings settings;
  settings.sharedSecret = std::move(parsed.settings->sharedSecret);
  settings.urlMappings = std::move(parsed.settings->urlMappings);
  return {std::move(settings), {}};
}

}  // namespace ashvale

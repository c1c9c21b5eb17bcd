/*
 * Turns the "kvStore" entry of the signed-service settings into the store's own settings, passing
 * a parse error on unchanged.
 */
#include "services/KVStoreServiceConsts.h"

#include <utility>

#include "net/SignedServiceSettings.h"

namespace ashvale {

KVStoreSettingsResult ParseKVStoreServiceSettings(std::string_view jsonText) {
  SignedServiceSettingsResult parsed = ParseSignedServiceSettings(jsonText, "kvStore");
  if (!parsed.settings) return {std::nullopt, std::move(parsed.error)};
  // Only the secret and the addresses are filled in; environment keeps its default.
  KVStoreServiceSettings settings;
  settings.sharedSecret = std::move(parsed.settings->sharedSecret);
  settings.urlMappings = std::move(parsed.settings->urlMappings);
  return {std::move(settings), {}};
}

}  // namespace ashvale

#include "services/CRMServiceConsts.h"

#include <functional>
#include <utility>

#include "app/Context.h"
#include "core/UberDictionary.h"
#include "net/SignedServiceSettings.h"

namespace ashvale {

std::map<std::string, std::string> CRMServiceConsts::Config::Payload() {
  using Providers = UberDictionary<std::string, std::function<std::string()>>;
  std::map<std::string, std::string> payload;
  const Providers* providers = Context::GetInstance().GetDataAs<Providers>(ContextName, PayloadKey);
  if (!providers) return payload;
  for (const auto& [name, provider] : *providers) payload[name] = provider ? provider() : std::string();
  return payload;
}

CRMSettingsResult ParseCRMServiceSettings(std::string_view jsonText) {
  SignedServiceSettingsResult parsed = ParseSignedServiceSettings(jsonText, "crm");
  if (!parsed.settings) return {std::nullopt, std::move(parsed.error)};
  CRMServiceSettings settings;
  settings.sharedSecret = std::move(parsed.settings->sharedSecret);
  settings.urlMappings = std::move(parsed.settings->urlMappings);
  return {std::move(settings), {}};
}

}  // namespace ashvale

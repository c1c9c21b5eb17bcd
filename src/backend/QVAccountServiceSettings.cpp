#include "backend/QVAccountServiceSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

#include "backend/QVAccountServiceConsts.h"
#include "net/SignedServiceSettings.h"

namespace ashvale {

std::optional<std::string> QVAccountSecretFromEnvironment() {
  const char* value = std::getenv(QVAccountServiceConsts::Api::SharedSecretEnvironmentVariable);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

QVAccountSettingsResult ParseQVAccountServiceSettings(std::string_view jsonText) {
  const std::optional<std::string> fromEnvironment = QVAccountSecretFromEnvironment();
  std::string text(jsonText);
  if (fromEnvironment) {
    // The file's secret may be left empty where the environment gives it.
    nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    const char* entry = QVAccountServiceConsts::Api::SettingsEntry;
    if (root.is_object() && root.contains(entry) && root[entry].is_object()) {
      root[entry]["sharedSecret"] = *fromEnvironment;
      text = root.dump();
    }
  }
  SignedServiceSettingsResult parsed = ParseSignedServiceSettings(text, QVAccountServiceConsts::Api::SettingsEntry);
  if (!parsed.settings) return {std::nullopt, std::move(parsed.error)};
  QVAccountServiceSettings settings;
  settings.sharedSecret = std::move(parsed.settings->sharedSecret);
  settings.urlMappings = std::move(parsed.settings->urlMappings);
  return {std::move(settings), {}};
}

}  // namespace ashvale

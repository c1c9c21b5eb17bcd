#include "services/abtest/QuorABTestApiAdapter.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/RoutineController.h"
#include "net/NetExtensions.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"

namespace ashvale {

namespace {

std::optional<Environment> EnvironmentNamed(std::string_view name) {
  if (name == "Development") return Environment::Development;
  if (name == "Test") return Environment::Test;
  if (name == "Staging") return Environment::Staging;
  if (name == "Production") return Environment::Production;
  return std::nullopt;
}

}  // namespace

bool IsAllowedABTestBaseUrl(std::string_view url) { return IsSecureOrLoopbackUrl(url); }

ABTestSettingsResult ParseABTestServerSettings(std::string_view jsonText) {
  const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
  const nlohmann::json::json_pointer pointer("/abtest/urls");
  if (!root.is_object() || !root.contains(pointer) || !root.at(pointer).is_object())
    return {std::nullopt, "the REST settings have no object at /abtest/urls"};
  ABTestServerSettings settings;
  for (const auto& [name, url] : root.at(pointer).items()) {
    const std::optional<Environment> environment = EnvironmentNamed(name);
    if (!environment) return {std::nullopt, "the REST settings name an unknown environment at /abtest/urls/" + name};
    if (!url.is_string() || !IsAllowedABTestBaseUrl(url.get<std::string>()))
      return {std::nullopt, "the REST settings have no usable address at /abtest/urls/" + name +
                                " (https, or http to a loopback host)"};
    settings.urls[*environment] = url.get<std::string>();
  }
  return {std::move(settings), {}};
}

RestAdapterData QuorABTestApiAdapter::AdapterData(const ABTestServerSettings& settings) {
  RestAdapterData data;
  data.ServiceModuleName = ABTestServiceConsts::ServiceModuleName;
  data.SdkVersion = ABTestServiceConsts::SdkVersion;
  data.DisableResponseValidation = false;
  // Refused addresses never reach the adapter; the environment then has no address (60400018).
  for (const auto& [environment, url] : settings.urls)
    if (IsAllowedABTestBaseUrl(url)) data.urlMapping[environment] = url;
  data.environment = settings.environment;
  return data;
}

QuorABTestApiAdapter::QuorABTestApiAdapter(const ABTestServerSettings& settings, float timeoutSeconds)
    : QuorABTestApiAdapter(settings,
                           std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), timeoutSeconds)) {}

QuorABTestApiAdapter::QuorABTestApiAdapter(const ABTestServerSettings& settings, std::unique_ptr<IHttpAdapter> http)
    : AbstractApiAdapter(TypeKey::Of<QuorABTestApiAdapter>(), AdapterData(settings), std::move(http)) {}

std::string QuorABTestApiAdapter::TestPath(std::string_view pattern, std::string_view testKey) {
  std::string path(pattern);
  const std::size_t at = path.find("{0}");
  if (at != std::string::npos) path.replace(at, 3, NetExtensions::EscapeQueryComponent(testKey));
  return path;
}

void QuorABTestApiAdapter::Register(const ABTestRegisterRequest& request,
                                    InternalSuccessHandler<ABTestRegisterResponse> success,
                                    InternalErrorHandler error) {
  Post<ABTestRegisterRequest, ABTestRegisterResponse>(request, ABTestServiceConsts::PathRegister, std::move(success),
                                                      std::move(error), ResponseValidation::Skip);
}

void QuorABTestApiAdapter::NotifyStatus(const ABTestNotifyStatusRequest& request,
                                        InternalSuccessHandler<ABTestNotifyStatusResponse> success,
                                        InternalErrorHandler error) {
  Post<ABTestNotifyStatusRequest, ABTestNotifyStatusResponse>(
      request, TestPath(ABTestServiceConsts::PathNotifyStatus, request.testKey), std::move(success), std::move(error),
      ResponseValidation::Skip);
}

void QuorABTestApiAdapter::GetTestStatus(const ABTestGetStatusRequest& request,
                                         InternalSuccessHandler<ABTestGetStatusResponse> success,
                                         InternalErrorHandler error) {
  Get<ABTestGetStatusResponse>(TestPath(ABTestServiceConsts::PathTestStatus, request.testKey),
                               {{"appVersion", request.appVersion.value_or("")}}, std::move(success), std::move(error),
                               ResponseValidation::Skip);
}

}  // namespace ashvale

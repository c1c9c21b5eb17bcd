#include "services/ChinaEventService.h"

#include <exception>
#include <utility>

namespace ashvale {

ChinaEventService::ChinaEventService(ChinaRemoteService::Config config, ChinaEventServiceSettings settings,
                                     float timeoutSeconds)
    : m_config(std::move(config)),
      m_settings(std::move(settings)),
      m_adapter(std::make_unique<QuorChinaServiceApiAdapter>(m_settings, timeoutSeconds)),
      m_logger(Logger::Factory::Create<ChinaEventService>()) {}

ChinaEventService::ChinaEventService(ChinaRemoteService::Config config, ChinaEventServiceSettings settings,
                                     std::unique_ptr<IHttpAdapter> http)
    : m_config(std::move(config)),
      m_settings(std::move(settings)),
      m_adapter(std::make_unique<QuorChinaServiceApiAdapter>(m_settings, std::move(http))),
      m_logger(Logger::Factory::Create<ChinaEventService>()) {}

GetActiveEventRequest ChinaEventService::NewActiveEventRequest() const {
  std::string userId = m_userService ? m_userService->GetUserId() : std::string();
  if (userId.empty()) userId = m_config.UserId;
  return GetActiveEventRequest(m_config.AppId, m_config.AppVersion, userId, m_config.Platform,
                               ChinaEventServiceConsts::SdkVersion, "");
}

namespace {

void FailWith(Logger& logger, const IChinaEventService::ErrorAction& error, const std::string& reason) {
  logger.Error("{0}", "ChinaEventService: the active event request failed: " + reason);
  if (error) error();
}

// A service that cannot be reached or answers badly is a condition of the network or the server,
// not a fault of the game (a start without network meets it every time): a warning.
void WarnWith(Logger& logger, const IChinaEventService::ErrorAction& error, const std::string& reason) {
  logger.Warn("{0}", "ChinaEventService: the active event request failed: " + reason);
  if (error) error();
}

}  // namespace

void ChinaEventService::Fail(const ErrorAction& error, const std::string& reason) const {
  FailWith(m_logger, error, reason);
}

std::optional<std::string> ChinaEventService::PictureBaseUrl() const {
  const auto url = m_settings.urlMappings.find(m_adapter->adapterData().CurrentEnvironment());
  if (url == m_settings.urlMappings.end() || url->second.empty() || !IsAllowedEventServiceUrl(url->second))
    return std::nullopt;
  std::string base = url->second;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/pictures/";
}

void ChinaEventService::GetActiveEvent(SuccessAction success, ErrorAction error) {
  const Environment environment = m_adapter->adapterData().CurrentEnvironment();
  const auto url = m_settings.urlMappings.find(environment);
  if (url == m_settings.urlMappings.end() || url->second.empty()) {
    Fail(error, std::string("no event service address for the environment ") + EnvironmentName(environment));
    return;
  }
  if (!IsAllowedEventServiceUrl(url->second)) {
    // The address itself is not repeated: it may carry user info.
    Fail(error, "the event service address is neither https nor http to a loopback host");
    return;
  }
  // The answer may come after this service is gone: the handlers hold only the process-wide logger.
  Logger* logger = &m_logger;
  auto onSuccess = [logger, success, error](const GetActiveEventResponse& response) {
    EventData event;
    if (response.data && !response.data->is_null()) {
      if (!response.data->is_object()) {
        WarnWith(*logger, error, "the answer's data is not a JSON object");
        return;
      }
      event.data = nlohmann::json::parse(response.data->dump());
    }
    if (success) success(event);
  };
  auto onError = [logger, error](const RestErrorResponse& failure) { WarnWith(*logger, error, failure.errorMessage); };
  try {
    m_adapter->GetActiveEvent(NewActiveEventRequest(), std::move(onSuccess), std::move(onError),
                              ResponseValidation::Check);
  } catch (const std::exception& exception) {
    Fail(error, exception.what());
  }
}

}  // namespace ashvale

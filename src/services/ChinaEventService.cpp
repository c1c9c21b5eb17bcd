/*
 * Fetches events from the event service, either the active one or one by id. Both calls take the
 * same path: the address is checked first, then the envelope is filled with the player's id, and
 * the adapter sends it with a pair of handlers made by AnswerHandlers. These turn the answer into
 * an EventData or a warning, while a refused address or an exception from the adapter goes through
 * Fail and is logged as an error.
 */
#include "services/ChinaEventService.h"

#include <exception>
#include <utility>

namespace ashvale {

// The adapter is built from the member m_settings, since the parameter has been moved from by
// then; m_settings must therefore stay declared before m_adapter.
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

std::string ChinaEventService::RequestUserId() const {
  std::string userId = m_userService ? m_userService->GetUserId() : std::string();
  // The configured id steps in both when no user service is bound and when it returns an empty id.
  if (userId.empty()) userId = m_config.UserId;
  return userId;
}

GetActiveEventRequest ChinaEventService::NewActiveEventRequest() const {
  return GetActiveEventRequest(m_config.AppId, m_config.AppVersion, RequestUserId(), m_config.Platform,
                               ChinaEventServiceConsts::SdkVersion, "");
}

namespace {

void FailWith(Logger& logger, const IChinaEventService::ErrorAction& error, const std::string& what,
              const std::string& reason) {
  // The text is passed as an argument to "{0}", so braces in it, as in a quoted piece of JSON, are
  // not read as placeholders.
  logger.Error("{0}", "ChinaEventService: the " + what + " request failed: " + reason);
  if (error) error();
}

// A service that cannot be reached or answers badly is a condition of the network or the server,
// not a fault of the game (a start without network meets it every time): a warning.
void WarnWith(Logger& logger, const IChinaEventService::ErrorAction& error, const std::string& what,
              const std::string& reason) {
  logger.Warn("{0}", "ChinaEventService: the " + what + " request failed: " + reason);
  if (error) error();
}

// The handlers of either answer: its data, when there is some, must be a JSON object. They may run
// after the service is gone, so they hold only the process-wide logger.
template <typename Response>
std::pair<InternalSuccessHandler<Response>, InternalErrorHandler> AnswerHandlers(
    Logger* logger, std::string what, IChinaEventService::SuccessAction success,
    IChinaEventService::ErrorAction error) {
  auto onSuccess = [logger, what, success, error](const Response& response) {
    EventData event;
    // Absent and null data both count as success and hand on a default EventData; a string or an
    // array is refused below.
    if (response.data && !response.data->is_null()) {
      if (!response.data->is_object()) {
        WarnWith(*logger, error, what, "the answer's data is not a JSON object");
        return;
      }
      // Written out and parsed again to obtain a plain nlohmann::json value from the response's
      // own JSON value.
      event.data = nlohmann::json::parse(response.data->dump());
    }
    if (success) success(event);
  };
  auto onError = [logger, what, error](const RestErrorResponse& failure) {
    WarnWith(*logger, error, what, failure.errorMessage);
  };
  return {std::move(onSuccess), std::move(onError)};
}

constexpr const char* kActiveEvent = "active event";
constexpr const char* kEventById = "event by id";

}  // namespace

void ChinaEventService::Fail(const ErrorAction& error, const std::string& what, const std::string& reason) const {
  FailWith(m_logger, error, what, reason);
}

bool ChinaEventService::UsableAddress(const ErrorAction& error, const std::string& what) const {
  const Environment environment = m_adapter->adapterData().CurrentEnvironment();
  const auto url = m_settings.urlMappings.find(environment);
  // No entry and an empty address are the same case: there is nothing to send to.
  if (url == m_settings.urlMappings.end() || url->second.empty()) {
    Fail(error, what, std::string("no event service address for the environment ") + EnvironmentName(environment));
    return false;
  }
  if (!IsAllowedEventServiceUrl(url->second)) {
    // The address itself is not repeated: it may carry user info.
    Fail(error, what, "the event service address is neither https nor http to a loopback host");
    return false;
  }
  return true;
}

std::optional<std::string> ChinaEventService::PictureBaseUrl() const {
  // The same tests as in UsableAddress, but silent: a refusal shows only as an empty optional,
  // with no log line and no error action.
  const auto url = m_settings.urlMappings.find(m_adapter->adapterData().CurrentEnvironment());
  if (url == m_settings.urlMappings.end() || url->second.empty() || !IsAllowedEventServiceUrl(url->second))
    return std::nullopt;
  // Trailing slashes are removed so that exactly one precedes the folder: an address ending in
  // /ev// becomes one ending in /ev/pictures/.
  std::string base = url->second;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/pictures/";
}

void ChinaEventService::GetActiveEvent(SuccessAction success, ErrorAction error) {
  if (!UsableAddress(error, kActiveEvent)) return;
  // success and error are copied into the handlers, which leaves error usable in the catch below.
  auto [onSuccess, onError] = AnswerHandlers<GetActiveEventResponse>(&m_logger, kActiveEvent, success, error);
  try {
    m_adapter->GetActiveEvent(NewActiveEventRequest(), std::move(onSuccess), std::move(onError),
                              ResponseValidation::Check);
  } catch (const std::exception& exception) {
    Fail(error, kActiveEvent, exception.what());
  }
}

void ChinaEventService::GetEventById(const std::string& eventId, SuccessAction success, ErrorAction error) {
  if (!UsableAddress(error, kEventById)) return;
  GetEventByIdRequest request(m_config.AppId, m_config.AppVersion, RequestUserId(), m_config.Platform,
                              ChinaEventServiceConsts::SdkVersion, "");
  request.eventId = eventId;
  auto [onSuccess, onError] = AnswerHandlers<GetEventByIdResponse>(&m_logger, kEventById, success, error);
  try {
    m_adapter->GetEventById(request, std::move(onSuccess), std::move(onError), ResponseValidation::Check);
  } catch (const std::exception& exception) {
    // An exception from the adapter reaches the caller as the error action, just like a failed
    // answer.
    Fail(error, kEventById, exception.what());
  }
}

}  // namespace ashvale

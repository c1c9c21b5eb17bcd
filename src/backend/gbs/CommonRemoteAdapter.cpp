/*
 * Turns each question to the older backend into one log event and its JSON answer into typed
 * values for the success action. The three adapter methods differ only in the event, its
 * attributes and the reader they hand to Ask, which does the sending, the error handling and the
 * logging for all of them. A reader reports an unusable answer by throwing, and Ask turns that
 * into the error action. The factory at the end chooses between this adapter, the mock and none.
 */
#include "backend/gbs/CommonRemoteAdapter.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "backend/gbs/GameBackendServiceConsts.h"
#include "backend/gbs/GameSparksReplies.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using gamesparks_replies::Json;
using Events = CommonGBSModuleConsts::GameSparksEvent;
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Sends one question; an error list, an unreadable answer or the time-out ends in onError, a
// readable result.data in `read` (which may throw std::exception for a field of the wrong kind).
void Ask(const GameBackendModuleHost& host, const char* eventKey, Attributes attributes,
         std::function<void(const Json& data)> read, ICommonRemoteAdapter::ErrorAction onError) {
  // The reply handler captures this string by value, because the answer may arrive after Ask has
  // returned and its messages still name the event.
  const std::string event = eventKey;
  if (!host.sender) {
    onError(GameBackendServiceException("There is no GameSparks client to send the event \"" + event + "\"."));
    return;
  }
  // Both handlers keep their own copy of onError, since either the reply or the time-out may be
  // the one that ends the question.
  gamesparks_replies::SendLogEventOnce(
      *host.sender, GameSparksLogEventRequest{event, std::move(attributes)}, host.requestTimeoutSeconds,
      [event, read = std::move(read), onError](const GameSparksResponse& response) {
        // Errors are checked first, so script data that comes along with them is not read. The raw
        // error text goes both into the message and, by itself, into the exception's second
        // argument.
        if (response.errorsJson) {
          onError(GameBackendServiceException(
              "Error received from GameSparks event \"" + event + "\". Error details: " + *response.errorsJson,
              *response.errorsJson));
          return;
        }
        std::string problem;
        // The reason in problem comes either from ResultData, when there is no usable data, or
        // from the exception the reader throws; both cases share the log line and the error below.
        if (const std::optional<Json> data = gamesparks_replies::ResultData(response.scriptDataJson, problem)) {
          try {
            read(*data);
            return;
          } catch (const std::exception& error) {
            problem = error.what();
          }
        }
        // The log line gets a summary of the script data instead of the data itself.
        Logger::Factory::Create("ashvale.GameSparksCommonRemoteAdapter")
            .Error("The answer to GameSparks event \"{0}\" cannot be read: {1} ({2})", event, problem,
                   gamesparks_replies::Summary(response.scriptDataJson));
        onError(GameBackendServiceException("The answer to GameSparks event \"" + event + "\" cannot be read: " +
                                            problem + "."));
      },
      [onError](const std::string& message) { onError(GameBackendServiceException(message)); });
}

// Only the "settings" object is required. For example,
// {"settings":{"currentVersion":"1.2","dataMap":{"a":"1"}}} gives version "1.2", forceUpdate false
// and one map entry, while {"a":1} as the dataMap throws. The result is built in a local, so a
// throw part of the way leaves the caller no half-read settings.
RemoteApplicationSettings ReadSettings(const Json& data) {
  const auto found = data.find(Events::GetApplicationSettingsAttrSettings);
  if (found == data.end() || !found->is_object())
    throw std::invalid_argument(std::string("its data has no object \"") + Events::GetApplicationSettingsAttrSettings +
                                "\"");
  const Json& settings = *found;
  RemoteApplicationSettings read;
  read.currentVersion = gamesparks_replies::OptionalText(settings, "currentVersion").value_or("");
  read.forceUpdate = gamesparks_replies::OptionalBool(settings, "forceUpdate").value_or(false);
  // A missing or null "dataMap" leaves the map empty; any other value that is not an object is an
  // error.
  if (const auto map = settings.find("dataMap"); map != settings.end() && !map->is_null()) {
    if (!map->is_object()) throw std::invalid_argument("\"dataMap\" is not an object");
    for (const auto& item : map->items()) {
      if (!item.value().is_string())
        throw std::invalid_argument("\"dataMap\".\"" + item.key() + "\" is not a text");
      read.dataMap[item.key()] = item.value().get<std::string>();
    }
  }
  return read;
}

[[noreturn]] void NotImplemented(const char* method) {
  throw std::logic_error(std::string("MockCommonRemoteAdapter.") + method + " is not implemented.");
}

}  // namespace

void GameSparksCommonRemoteAdapter::GetCurrentServerUTC(const std::string& callbackPayload, ServerUtcAction onSuccess,
                                                        ErrorAction onError) {
  Ask(m_host, Events::GetCurrentServerUtc, {{Events::GetCurrentServerUtcAttrCallbackPayload, callbackPayload}},
      [onSuccess = std::move(onSuccess)](const Json& data) {
        // All three fields are read before onSuccess is called, so a reader that throws on one of
        // them does so before the action has run. Seconds and milliseconds are read independently:
        // neither is worked out from the other, and either may be none.
        const std::optional<std::string> payload =
            gamesparks_replies::OptionalText(data, Events::GetCurrentServerUtcAttrCallbackPayload);
        const std::optional<double> seconds =
            gamesparks_replies::OptionalNumber(data, Events::GetCurrentServerUtcAttrServerUtcAsS);
        const std::optional<double> milliseconds =
            gamesparks_replies::OptionalNumber(data, Events::GetCurrentServerUtcAttrServerUtcAsMs);
        onSuccess(payload, seconds, milliseconds);
      },
      std::move(onError));
}

void GameSparksCommonRemoteAdapter::GetApplicationSettings(const std::string& applicationId, SettingsAction onSuccess,
                                                           ErrorAction onError) {
  Ask(m_host, Events::GetApplicationSettings, {{Events::GetApplicationSettingsAttrAppid, applicationId}},
      [onSuccess = std::move(onSuccess)](const Json& data) { onSuccess(ReadSettings(data)); }, std::move(onError));
}

void GameSparksCommonRemoteAdapter::GetClientIp(ClientIpAction onSuccess, ErrorAction onError) {
  Ask(m_host, Events::GetClientIp, {},
      [onSuccess = std::move(onSuccess)](const Json& data) {
        // This answer uses the same "callbackPayload" key as the server time's, hence the constant
        // of that event; the request itself sends no attributes.
        const std::optional<std::string> payload =
            gamesparks_replies::OptionalText(data, Events::GetCurrentServerUtcAttrCallbackPayload);
        const std::optional<std::string> ip = gamesparks_replies::OptionalText(data, Events::GetClientIpClientIp);
        onSuccess(payload, ip);
      },
      std::move(onError));
}

// The exception is thrown during the call itself and passes through CommonGBSModule, which does
// not catch it, to whoever asked the question.
void MockCommonRemoteAdapter::GetCurrentServerUTC(const std::string&, ServerUtcAction, ErrorAction) {
  NotImplemented("GetCurrentServerUTC");
}

void MockCommonRemoteAdapter::GetApplicationSettings(const std::string&, SettingsAction, ErrorAction) {
  NotImplemented("GetApplicationSettings");
}

void MockCommonRemoteAdapter::GetClientIp(ClientIpAction, ErrorAction) { NotImplemented("GetClientIp"); }

std::shared_ptr<ICommonRemoteAdapter> CommonRemoteAdapterFactory::GetCommonServiceAdapter(
    const std::optional<std::string>& type, const GameBackendModuleHost& host) {
  Logger& log = Logger::Factory::Create("ashvale.CommonRemoteAdapterFactory");
  if (type && *type == GameBackendServiceConsts::Adapter::GameSparks)
    return std::make_shared<GameSparksCommonRemoteAdapter>(host);
  // In a release build "Mock" fails this test and falls through to the error line and null.
  if (type && *type == GameBackendServiceConsts::Adapter::Mock && platform::EngineLog::IsDevelopmentBuild()) {
    log.Debug("Using the mock adapter for the Common Remote Adapter.");
    return std::make_shared<MockCommonRemoteAdapter>();
  }
  log.Error("No common adapter for the game-backend adapter \"{0}\"; the module stays without one.",
            type.value_or("<none>"));
  return nullptr;
}

}  // namespace ashvale

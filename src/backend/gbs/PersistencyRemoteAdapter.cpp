#include "backend/gbs/PersistencyRemoteAdapter.h"

#include "backend/gbs/GameSparksReplies.h"

#include <nlohmann/json.hpp>

#include "backend/gbs/GameBackendServiceUtils.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Attributes = std::vector<std::pair<std::string, std::string>>;

// "result" -> "data" of a log-event answer's script data; throws when it is not there.
Json ResultData(const std::string& scriptData) {
  const Json parsed = Json::parse(scriptData);
  return parsed.at("result").at("data");
}

std::string AsText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

std::string IPersistencyRemoteAdapter::NamespacedKey(const std::string& key, const Namespace& ns,
                                                     const Namespace& fallback) {
  const Namespace& used = ns ? ns : fallback;
  return used ? *used + "_" + key : key;
}

// --- The backend's adapter ---

GameSparksPersistencyRemoteAdapter::GameSparksPersistencyRemoteAdapter(
    std::shared_ptr<IGameSparksSender> sender, std::function<std::optional<std::string>()> nimbrelUserId,
    double timeoutSeconds)
    : m_sender(std::move(sender)),
      m_nimbrelUserId(std::move(nimbrelUserId)),
      m_timeoutSeconds(timeoutSeconds),
      _logger(Logger::Factory::Create("ashvale.GameSparksPersistencyRemoteAdapter")) {}

void GameSparksPersistencyRemoteAdapter::Send(const char* eventKey, Attributes attributes,
                                              const std::string& missingIdMessage, EmptyId emptyId,
                                              ResponseHandler onResponse, ErrorAction onError) {
  if (!m_sender || !m_sender->IsAuthenticated()) {
    onError(GameBackendServiceException(kNotAuthenticated));
    return;
  }
  const std::optional<std::string> userId = m_nimbrelUserId ? m_nimbrelUserId() : std::nullopt;
  if (!userId || (emptyId == EmptyId::Refused && userId->empty())) {
    onError(GameBackendServiceException(missingIdMessage));
    return;
  }
  GameSparksLogEventRequest request{eventKey, {{Events::NimbrelIdAttr, *userId}}};
  for (auto& attribute : attributes) request.attributes.push_back(std::move(attribute));

  // Exactly one of the answer and the time-out ends the request.
  auto answered = std::make_shared<bool>(false);
  m_sender->SendLogEvent(request, [answered, onResponse](const GameSparksResponse& response) {
    if (*answered) return;
    *answered = true;
    onResponse(response);
  });
  if (*answered) return;
  const std::string event = eventKey;
  const double timeout = m_timeoutSeconds;
  Logger* logger = &_logger;
  gamesparks_replies::AfterRealSeconds(timeout, [answered, onError, event, timeout, logger] {
    if (*answered) return;
    *answered = true;
    const std::string message =
        "The backend did not answer the request " + event + " within " + std::to_string(timeout) + " s.";
    logger->Warn(message);
    onError(GameBackendServiceException(message));
  });
}

void GameSparksPersistencyRemoteAdapter::GetData(const std::string& key, GetDataSuccess onSuccess,
                                                 ErrorAction onError) {
  GetGameData(key, key, std::nullopt,
              [onSuccess = std::move(onSuccess)](const Namespace&, const std::string& k,
                                                 const std::optional<std::string>& value) { onSuccess(k, value); },
              std::move(onError));
}

void GameSparksPersistencyRemoteAdapter::GetData(const std::string& key, const Namespace& ns,
                                                 GetDataNamespacedSuccess onSuccess, ErrorAction onError) {
  GetGameData(key, NamespacedKey(key, ns, m_namespace), ns, std::move(onSuccess), std::move(onError));
}

void GameSparksPersistencyRemoteAdapter::GetGameData(const std::string& key, const std::string& dataKey,
                                                     const Namespace& ns, GetDataNamespacedSuccess onSuccess,
                                                     ErrorAction onError) {
  Send(
      Events::GetGameData, {{Events::DataKeyAttr, dataKey}},
      "Failed to get data for " + key + ", because Nimbrel User Id could not be get from the user service.",
      EmptyId::Refused,
      [ns, key, dataKey, onSuccess, onError](const GameSparksResponse& response) {
        if (response.errorsJson) {
          onError(GameBackendServiceException(
              "Could not get game data for " + dataKey + ". Error details: " + *response.errorsJson,
              response.errorsJson));
          return;
        }
        std::optional<std::string> value;
        try {
          const Json data = ResultData(response.scriptDataJson);
          if (const auto found = data.find(dataKey); found != data.end() && !found->is_null())
            value = found->get<std::string>();
        } catch (const std::exception& error) {
          onError(GameBackendServiceException(std::string("Could not read response of GetData. Error details: ") +
                                              error.what()));
          return;
        }
        onSuccess(ns, key, value);
      },
      onError);
}

void GameSparksPersistencyRemoteAdapter::SetGameData(const char* eventKey, const std::string& key,
                                                     const std::string& value, const std::string& message,
                                                     SuccessAction onSuccess, ErrorAction onError) {
  Send(
      eventKey, {{Events::DataKeyAttr, key}, {Events::DataValueAttr, value}}, message, EmptyId::Refused,
      [key, onSuccess, onError](const GameSparksResponse& response) {
        if (response.errorsJson) {
          onError(GameBackendServiceException(
              "Could not set game data for " + key + ". Error details: " + *response.errorsJson, response.errorsJson));
          return;
        }
        onSuccess();
      },
      onError);
}

namespace {
std::string SetMessage(const std::string& key) {
  return "Failed to set data for " + key + ", because Nimbrel User Id could not be get from the user service.";
}
std::string SetPartiallyMessage(const std::string& key) {
  return "Failed to set data partially for " + key +
         ", because Nimbrel User Id could not be get from the user service.";
}
}  // namespace

void GameSparksPersistencyRemoteAdapter::SetData(const std::string& key, const std::string& value,
                                                 SuccessAction onSuccess, ErrorAction onError) {
  SetGameData(Events::SetGameData, key, value, SetMessage(key), std::move(onSuccess), std::move(onError));
}

void GameSparksPersistencyRemoteAdapter::SetData(const std::string& key, const std::string& value, const Namespace& ns,
                                                 SuccessAction onSuccess, ErrorAction onError) {
  const std::string dataKey = NamespacedKey(key, ns, m_namespace);
  SetGameData(Events::SetGameData, dataKey, value, SetMessage(dataKey), std::move(onSuccess), std::move(onError));
}

void GameSparksPersistencyRemoteAdapter::SetDataPartially(const std::string& key, const std::string& value,
                                                          SuccessAction onSuccess, ErrorAction onError) {
  SetGameData(Events::SetGameDataPartially, key, value, SetPartiallyMessage(key), std::move(onSuccess),
              std::move(onError));
}

void GameSparksPersistencyRemoteAdapter::SetDataPartially(const std::string& key, const std::string& value,
                                                          const Namespace& ns, SuccessAction onSuccess,
                                                          ErrorAction onError) {
  const std::string dataKey = NamespacedKey(key, ns, m_namespace);
  SetGameData(Events::SetGameDataPartially, dataKey, value, SetPartiallyMessage(dataKey), std::move(onSuccess),
              std::move(onError));
}

void GameSparksPersistencyRemoteAdapter::ClearData(const std::string& key, SuccessAction onSuccess,
                                                   ErrorAction onError) {
  SetData(key, std::string(), std::move(onSuccess), std::move(onError));
}

void GameSparksPersistencyRemoteAdapter::ClearData(const std::string& key, const Namespace& ns,
                                                   SuccessAction onSuccess, ErrorAction onError) {
  SetData(key, std::string(), ns, std::move(onSuccess), std::move(onError));
}

void GameSparksPersistencyRemoteAdapter::Sync(const char* eventKey, Attributes attributes,
                                              const std::string& missingIdMessage, EmptyId emptyId,
                                              std::function<std::string(const std::string&)> errorText,
                                              SyncSuccess onSuccess, ErrorAction onError) {
  Logger* logger = &_logger;
  Send(
      eventKey, std::move(attributes), missingIdMessage, emptyId,
      [errorText, onSuccess, onError, logger](const GameSparksResponse& response) {
        if (response.errorsJson) {
          onError(GameBackendServiceException(errorText(*response.errorsJson), response.errorsJson));
          return;
        }
        std::map<std::string, std::string> data;
        try {
          const Json members = ResultData(response.scriptDataJson);
          for (auto it = members.begin(); it != members.end(); ++it) data[it.key()] = AsText(it.value());
        } catch (const std::exception& error) {
          // An unreadable answer counts as a player without game data.
          logger->Error(std::string("Could not parse response data. Error details: ") + error.what());
          data.clear();
        }
        onSuccess(data);
      },
      onError);
}

void GameSparksPersistencyRemoteAdapter::SyncDataWithFacebookAuth(const std::string& accessToken,
                                                                  SyncSuccess onSuccess, ErrorAction onError) {
  // The access token is a secret: it goes out in the request only, never into a message.
  Sync(
      Events::SyncDataWithFacebookAuth, {{Events::AccessTokenAttr, accessToken}},
      "Failed to sync data using Facebook Authentication, because Nimbrel User Id could not be get from the user "
      "service.",
      EmptyId::Refused,
      [](const std::string& errors) {
        return "Could not sync game data with Facebook Authentication. Error details: " + errors;
      },
      std::move(onSuccess), std::move(onError));
}

void GameSparksPersistencyRemoteAdapter::SyncDataWithAppleAuth(const std::optional<std::string>& appleUserId,
                                                               SyncSuccess onSuccess, ErrorAction onError) {
  const std::string id = appleUserId.value_or("");
  Sync(
      Events::SyncDataWithAppleAuth, {{Events::AppleUserIdAttr, id}},
      "Failed to sync data using Apple Authentication, because Nimbrel User ID could not be get from the user "
      "service.",
      EmptyId::Accepted,
      [id](const std::string& errors) {
        return "Could not sync game data for Apple Id " + id + ". Error details: " + errors;
      },
      std::move(onSuccess), std::move(onError));
}

// --- The mock ---

void MockPersistencyRemoteAdapter::GetData(const std::string& key, GetDataSuccess onSuccess, ErrorAction) {
  const auto found = _db.find(key);
  onSuccess(key, found == _db.end() ? std::nullopt : std::optional<std::string>(found->second));
}

void MockPersistencyRemoteAdapter::GetData(const std::string& key, const Namespace& ns,
                                           GetDataNamespacedSuccess onSuccess, ErrorAction) {
  const auto found = _db.find(NamespacedKey(key, ns, m_namespace));
  onSuccess(ns, key, found == _db.end() ? std::nullopt : std::optional<std::string>(found->second));
}

void MockPersistencyRemoteAdapter::SetData(const std::string& key, const std::string& value, SuccessAction onSuccess,
                                           ErrorAction) {
  _db[key] = value;
  onSuccess();
}

void MockPersistencyRemoteAdapter::SetData(const std::string& key, const std::string& value, const Namespace& ns,
                                           SuccessAction onSuccess, ErrorAction) {
  _db[NamespacedKey(key, ns, m_namespace)] = value;
  onSuccess();
}

void MockPersistencyRemoteAdapter::Merge(const std::string& key, const std::string& value,
                                         const SuccessAction& onSuccess, const ErrorAction& onError) {
  const auto found = _db.find(key);
  if (found == _db.end()) {
    _db[key] = value;
    onSuccess();
    return;
  }
  // Members of the new object replace or join those stored; a text that is no JSON object is
  // refused so that the stored value is never lost.
  const Json stored = Json::parse(found->second, nullptr, false);
  const Json update = Json::parse(value, nullptr, false);
  if (!stored.is_object() || !update.is_object()) {
    onError(GameBackendServiceException("Could not merge game data for " + key +
                                        ": the stored and the new value must both be JSON objects."));
    return;
  }
  Json merged = stored;
  merged.update(update);
  found->second = merged.dump();
  onSuccess();
}

void MockPersistencyRemoteAdapter::SetDataPartially(const std::string& key, const std::string& value,
                                                    SuccessAction onSuccess, ErrorAction onError) {
  Merge(key, value, onSuccess, onError);
}

void MockPersistencyRemoteAdapter::SetDataPartially(const std::string& key, const std::string& value,
                                                    const Namespace& ns, SuccessAction onSuccess,
                                                    ErrorAction onError) {
  Merge(NamespacedKey(key, ns, m_namespace), value, onSuccess, onError);
}

void MockPersistencyRemoteAdapter::ClearData(const std::string& key, SuccessAction onSuccess, ErrorAction) {
  _db.erase(key);
  onSuccess();
}

void MockPersistencyRemoteAdapter::ClearData(const std::string& key, const Namespace& ns, SuccessAction onSuccess,
                                             ErrorAction) {
  _db.erase(NamespacedKey(key, ns, m_namespace));
  onSuccess();
}

void MockPersistencyRemoteAdapter::SyncDataWithFacebookAuth(const std::string&, SyncSuccess onSuccess, ErrorAction) {
  onSuccess(_db);
}

void MockPersistencyRemoteAdapter::SyncDataWithAppleAuth(const std::optional<std::string>&, SyncSuccess onSuccess,
                                                         ErrorAction) {
  onSuccess(_db);
}

// --- The factory ---

std::unique_ptr<IPersistencyRemoteAdapter> PersistencyRemoteAdapterFactory::GetPersistencyAdapter(
    const std::optional<std::string>& type, std::shared_ptr<IGameSparksSender> sender,
    std::function<std::optional<std::string>()> nimbrelUserId, double timeoutSeconds) {
  if (type && *type == GameBackendServiceUtils::kAdapterGameSparks)
    return std::make_unique<GameSparksPersistencyRemoteAdapter>(std::move(sender), std::move(nimbrelUserId),
                                                                timeoutSeconds);
  Logger::Factory::Create("ashvale.PersistencyRemoteAdapterFactory")
      .Debug("Using the mock adapter for Persistency Remote Adapter.");
  return std::make_unique<MockPersistencyRemoteAdapter>();
}

}  // namespace ashvale

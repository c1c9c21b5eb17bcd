/*
 * Signs the device in to GameSparks, preferring a locally stored device id, and then links the
 * player to the host's user id. Authenticate() stores the callbacks and runs AuthenticateStep() at
 * once or when the client reports its availability; the reply goes to OnAuthenticationReply(),
 * which starts the mapping and reports success. Replies to the sign-in and the mapping reach the
 * adapter through a weak pointer, so a shared_ptr has to own it, as the factory arranges. The mock
 * answers immediately without a backend.
 */
#include "backend/gbs/AuthenticationRemoteAdapter.h"

#include <exception>
#include <utility>

#include "app/IPersistencyService.h"
#include "backend/gbs/GameBackendServiceConsts.h"
#include "backend/gbs/GameBackendServiceUtils.h"
#include "backend/gbs/GameSparksReplies.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using gamesparks_replies::Json;
using Consts = GameBackendServiceConsts;
using Events = AuthenticationGBSModuleConsts::GameSparksEvent;

constexpr const char* kNotAvailable = "GameSparks core is not available yet!";

}  // namespace

// --- The backend's adapter ---

void GameSparksAuthenticationRemoteAdapter::ModifiedDeviceAuthentication::SetDeviceId(const std::string& deviceId) {
  // The data is a list of pairs, so appending alone could leave two device ids. Removing first
  // leaves exactly one: an entry with "A" is replaced by one with "B" at the end.
  std::erase_if(m_request.data, [](const auto& field) { return field.first == "deviceId"; });
  m_request.data.emplace_back("deviceId", deviceId);
}

GameSparksAuthenticationRemoteAdapter::GameSparksAuthenticationRemoteAdapter(GameBackendModuleHost host)
    : m_host(std::move(host)), _logger(Logger::Factory::Create("ashvale.GameSparksAuthenticationRemoteAdapter")) {}

GameSparksAuthenticationRemoteAdapter::~GameSparksAuthenticationRemoteAdapter() {
  // The subscription lives as long as the adapter: the client must not call a destroyed one.
  if (m_subscribed && m_host.sender) m_host.sender->RemoveAvailabilityCallback(AvailabilityCallback());
}

// Built anew on each call from the same method and object. Checking for and removing the
// subscription rely on such values comparing equal.
IGameSparksSender::AvailabilityCallback GameSparksAuthenticationRemoteAdapter::AvailabilityCallback() {
  return IGameSparksSender::AvailabilityCallback::Bind<&GameSparksAuthenticationRemoteAdapter::AuthenticateStep>(this);
}

void GameSparksAuthenticationRemoteAdapter::Authenticate(SuccessAction onSuccess, ErrorAction onError) {
  // One pair of callbacks is kept: a later call replaces it, and a reply still pending then uses
  // the new pair.
  _onSuccess = std::move(onSuccess);
  _onError = std::move(onError);
  if (!m_host.sender) {
    // No client in this build: it never becomes available.
    AuthenticateStep(false);
    return;
  }
  // The step runs inside this call, so a callback may fire before Authenticate() returns, for
  // instance when the client is already signed in.
  if (m_host.sender->IsAvailable()) {
    AuthenticateStep(true);
    return;
  }
  const IGameSparksSender::AvailabilityCallback callback = AvailabilityCallback();
  // Repeated calls while the client is unavailable must not subscribe twice. Only a subscription
  // added here sets m_subscribed, which tells the destructor to remove it.
  if (!m_host.sender->HasAvailabilityCallback(callback)) {
    m_host.sender->AddAvailabilityCallback(callback);
    m_subscribed = true;
  }
}

void GameSparksAuthenticationRemoteAdapter::AuthenticateStep(bool isAvailable) {
  // Both actions are required. If either is missing, the sign-in stops with a log entry and no
  // callback runs.
  if (!_onSuccess || !_onError) {
    _logger.Error("You should have defined onSuccess and onError actions.");
    return;
  }
  if (!isAvailable) {
    // A copy: the callback may start a new sign-in that replaces the stored one.
    const ErrorAction onError = _onError;
    onError(GameBackendServiceException(kNotAvailable));
    return;
  }

  IPersistencyService* store = m_host.Preferences();
  std::optional<std::string> deviceId = GameBackendServiceUtils::GetStoredDeviceId(store);
  const std::optional<std::string> current = m_host.sender->DeviceId();
  // The stored id wins. Stored "A" with current "B" logs the difference and sends "A"; nothing
  // stored with current "B" saves and sends "B". Without a store, a missing id stays missing and
  // the request keeps what the sender put into it.
  if (!deviceId) {
    _logger.Debug("Device id is not stored locally, will try to save it now");
    if (!current) {
      _logger.Debug("Current device id is null, which is weird. Won't save it like this");
    } else if (store) {
      store->SetString(Consts::LocalDBDeviceId, *current, PreferenceFlush::Now);
      _logger.Debug("Saved the device id");
      deviceId = current;
    } else {
      _logger.Error("Can't save the device id because the DB instance is null");
    }
  } else if (*deviceId != current.value_or("")) {
    _logger.Debug(
        "Device id seems to be changed for some reason, but will still use the stored one for the "
        "DeviceAuthenticationRequest. Stored device id: {0} | current device id: {1}",
        *deviceId, current.value_or("null"));
  }

  // Tested after the device id has been handled, so the id is saved even when no request follows.
  // This path skips OnAuthenticationReply(), so it neither reads a player id nor tries the
  // mapping.
  if (m_host.sender->IsAuthenticated()) {
    _logger.Debug("Already authenticated with GameSparks, so won't try to do another DeviceAuthenticationRequest");
    const SuccessAction onSuccess = _onSuccess;
    onSuccess();
    return;
  }

  ModifiedDeviceAuthentication request(m_host.sender->NewDeviceAuthentication());
  // An empty stored id counts as none, so it does not replace the sender's own value.
  if (deviceId && !deviceId->empty()) {
    _logger.Debug("There is a device id stored locally, so will use it to complete the DeviceAuthenticationRequest");
    request.SetDeviceId(*deviceId);
  }
  // The reply can arrive after the adapter is gone. Locking the weak pointer then fails and the
  // reply is dropped, where a raw pointer would dangle.
  std::weak_ptr<GameSparksAuthenticationRemoteAdapter> weak = weak_from_this();
  gamesparks_replies::SendDeviceAuthenticationOnce(
      *m_host.sender, request.Request(), m_host.requestTimeoutSeconds,
      [weak](const GameSparksResponse& response) {
        if (auto self = weak.lock()) self->OnAuthenticationReply(response);
      },
      [weak](const std::string& message) {
        auto self = weak.lock();
        if (!self || !self->_onError) return;
        self->_logger.Warn(message);
        const ErrorAction onError = self->_onError;
        onError(GameBackendServiceException(message));
      });
}

void GameSparksAuthenticationRemoteAdapter::OnAuthenticationReply(const GameSparksResponse& response) {
  const SuccessAction onSuccess = _onSuccess;
  const ErrorAction onError = _onError;
  // The presence of errorsJson decides failure, even if its text is empty. The raw text goes into
  // the message and also separately into the exception.
  if (response.errorsJson) {
    _logger.Error("Authentication failed! Response Error: {0}", *response.errorsJson);
    if (onError)
      onError(GameBackendServiceException("Authentication failed! Error details: " + *response.errorsJson,
                                          *response.errorsJson));
    return;
  }
  const std::string summary = gamesparks_replies::Summary(response.scriptDataJson);
  _logger.Debug("Authentication succeeded. Response: {0}", summary);
  // With exceptions turned off, malformed text gives a discarded value that the checks below
  // detect. An unreadable body does not undo the sign-in: the problem is logged and onSuccess
  // still runs.
  const Json reply = Json::parse(response.scriptDataJson, nullptr, false);

  IPersistencyService* store = m_host.Preferences();
  if (store) {
    try {
      if (reply.is_discarded() || !reply.is_object()) throw std::invalid_argument("the reply is not a JSON object");
      _playerId = gamesparks_replies::OptionalText(reply, Consts::GameSparksEvent::PlayerIdKey);
      // A stored player id is not overwritten. With "P1" stored and "P2" in the reply, the
      // difference is logged, the store keeps "P1" and _playerId becomes "P2".
      if (const std::optional<std::string> stored = GameBackendServiceUtils::GetGameSparksDeviceAuthPlayerId(store)) {
        _logger.Debug("Stored GameSparks Player Id is: {0} ", *stored);
        if (*stored != _playerId.value_or("")) {
          _logger.Debug("GameSparks Player Id found in the response is: {0}", _playerId.value_or("null"));
          _logger.Debug("Stored GameSparks Player Id is different from the one found in the response. This is not normal.");
        }
      } else if (_playerId) {
        _logger.Debug("Saving GameSparks Player Id to the local database. Player Id is: {0}", *_playerId);
        // The inner try keeps a failed save from being logged as an unreadable reply; _playerId is
        // already set and stays.
        try {
          store->SetString(Consts::LocalDBGamesparksPlayerId, *_playerId, PreferenceFlush::Now);
        } catch (const std::exception& error) {
          _logger.Error("Could not save GameSparks Player Id to the local database. Response was: {0}", summary, error);
        }
      } else {
        throw std::invalid_argument("the reply has no \"userId\"");
      }
    } catch (const std::exception& error) {
      _logger.Error("Could not read GameSparks Player Id from the response. Response was: {0}", summary, error);
    }
  }

  // Counts as new unless the reply says otherwise: a missing or unreadable flag is later sent as
  // "True", and an explicit false as "False".
  bool newUser = true;
  try {
    if (reply.is_object())
      if (const std::optional<bool> newPlayer = gamesparks_replies::OptionalBool(reply, Consts::GameSparksEvent::NewUserKey))
        newUser = *newPlayer;
  } catch (const std::exception& error) {
    _logger.Error("Could not read GameSparks newPlayer from the response. Response was: {0}", summary,
                  std::string(error.what()));
  }

  // Only starts the mapping; onSuccess does not wait for its reply, and a failed mapping does not
  // fail the sign-in.
  SetNimbrelUserIdMapping(store, newUser);
  if (onSuccess) onSuccess();
}

// The flag that ends the mapping is saved only after the backend has confirmed it, so a failed
// attempt is repeated at a later sign-in. Without a store the flag cannot be read, so the event
// may be sent again for a player who is already mapped.
void GameSparksAuthenticationRemoteAdapter::SetNimbrelUserIdMapping(IPersistencyService* store, bool newUser) {
  if (store) {
    if (store->GetBool(Consts::LocalDBGamesparksPlayerAlreadyMappedWithNimbrelUser, false)) {
      _logger.Debug("GameSparks Player is already mapped with Nimbrel User");
      return;
    }
    _logger.Debug("GameSparks Player is not mapped with Nimbrel User yet. This will be done now (for the first and only time).");
  } else {
    _logger.Debug("Could not verify whether GameSparks Player is mapped with Nimbrel user or not; so will do the mapping just to be sure.");
  }
  const std::optional<std::string> userId = m_host.NimbrelUserId();
  if (!userId || userId->empty()) {
    _logger.Debug("Failed to map Nimbrel User Id with the GameSparks Id. Will try next time.");
    return;
  }
  const GameSparksLogEventRequest request{Events::NimbrelUserIdMapping,
                                          {{Consts::GameSparksEvent::NimbrelIdAttr, *userId},
                                           {Consts::GameSparksEvent::NewUserAttr, newUser ? "True" : "False"}}};
  std::weak_ptr<GameSparksAuthenticationRemoteAdapter> weak = weak_from_this();
  gamesparks_replies::SendLogEventOnce(
      *m_host.sender, request, m_host.requestTimeoutSeconds,
      [weak](const GameSparksResponse& response) {
        auto self = weak.lock();
        if (!self) return;
        if (response.errorsJson) {
          self->_logger.Error(
              "Failed to map Nimbrel User Id with the GameSparks Id due to an error from the backend. Response Error: {0}",
              *response.errorsJson);
          return;
        }
        self->_logger.Debug("Successfully mapped Nimbrel User Id with the GameSparks Id. Response: {0}",
                            gamesparks_replies::Summary(response.scriptDataJson));
        // Fetched again instead of captured, because the reply comes later and the store may have
        // become available or gone away meanwhile.
        if (IPersistencyService* current = self->m_host.Preferences()) {
          current->SetBool(Consts::LocalDBGamesparksPlayerAlreadyMappedWithNimbrelUser, true, PreferenceFlush::Now);
        } else {
          self->_logger.Debug("DB is not ready; so cannot save the mapping status.");
        }
      },
      [weak](const std::string& message) {
        // Not confirmed: the next sign-in maps again.
        if (auto self = weak.lock()) self->_logger.Warn(message);
      });
}

void GameSparksAuthenticationRemoteAdapter::IsPlayerActive(ActiveAction onSuccess, ErrorAction onError) {
  // This check and the next one call onError before the method returns, so the caller must be
  // ready for an immediate answer.
  if (!IsAuthenticated()) {
    onError(GameBackendServiceException("Device must be authenticated before checking whether the user is active or not."));
    return;
  }
  const std::optional<std::string> userId = m_host.NimbrelUserId();
  if (!userId || userId->empty()) {
    onError(GameBackendServiceException(
        "Failed to tell whether the player is active or not; because Nimbrel User Id is null."));
    return;
  }
  const GameSparksLogEventRequest request{Events::IsPlayerActive, {{Consts::GameSparksEvent::NimbrelIdAttr, *userId}}};
  // These handlers hold copies of the callbacks and do not touch the adapter, so they need no weak
  // pointer.
  gamesparks_replies::SendLogEventOnce(
      *m_host.sender, request, m_host.requestTimeoutSeconds,
      [onSuccess, onError](const GameSparksResponse& response) {
        if (response.errorsJson) {
          onError(GameBackendServiceException(
              "Failed to tell whether the player is active or not due to an error from the backend. Error details: " +
                  *response.errorsJson,
              *response.errorsJson));
          return;
        }
        // Trouble is reported either in this text or by an exception, and both end up here.
        // Testing it after the try block keeps the callbacks outside, so an exception thrown by a
        // callback is not mistaken for an unreadable answer.
        std::string problem;
        const std::optional<Json> data = gamesparks_replies::ResultData(response.scriptDataJson, problem);
        std::optional<bool> isActive;
        std::optional<std::string> reason;
        try {
          if (data) {
            isActive = gamesparks_replies::OptionalBool(*data, Events::IsPlayerActiveAttrIsActive);
            reason = gamesparks_replies::OptionalText(*data, Events::IsPlayerActiveAttrInactiveReason);
          }
        } catch (const std::exception& error) {
          problem = error.what();
        }
        if (!problem.empty()) {
          onError(GameBackendServiceException(std::string("The answer to GameSparks event \"") +
                                              Events::IsPlayerActive + "\" cannot be read: " + problem + "."));
          return;
        }
        // A missing flag counts as inactive, not as an error, and the reason may then be empty.
        // For an active player a reason in the reply is ignored.
        if (isActive.value_or(false)) {
          onSuccess(true, std::nullopt);
        } else {
          onSuccess(false, reason);
        }
      },
      [onError](const std::string& message) { onError(GameBackendServiceException(message)); });
}

// --- The mock ---

void MockAuthenticationRemoteAdapter::Authenticate(SuccessAction onSuccess, ErrorAction) {
  // The state is set before the callback, so a callback that asks the adapter already sees the
  // signed-in player. There is no failure path, hence the unnamed error action.
  m_authenticated = true;
  m_playerId = "mockPlayerId";
  onSuccess();
}

// Reports an active player even before Authenticate(), unlike the GameSparks adapter, which
// demands a sign-in first.
void MockAuthenticationRemoteAdapter::IsPlayerActive(ActiveAction onSuccess, ErrorAction) {
  onSuccess(true, std::nullopt);
}

// --- The factory ---

std::shared_ptr<IAuthenticationRemoteAdapter> AuthenticationRemoteAdapterFactory::GetAuthenticationAdapter(
    const std::optional<std::string>& type, const GameBackendModuleHost& host) {
  Logger& log = Logger::Factory::Create("ashvale.AuthenticationRemoteAdapterFactory");
  // Shared ownership is essential: without it weak_from_this() would be empty and sign-in replies
  // would be dropped.
  if (type && *type == Consts::Adapter::GameSparks) return std::make_shared<GameSparksAuthenticationRemoteAdapter>(host);
  // Outside a development build the mock's name is treated like an unknown one and falls through
  // to the error below.
  if (type && *type == Consts::Adapter::Mock && platform::EngineLog::IsDevelopmentBuild()) {
    log.Debug("Using the mock adapter for Authentication Remote Adapter.");
    return std::make_shared<MockAuthenticationRemoteAdapter>();
  }
  log.Error("No authentication adapter for the game-backend adapter \"{0}\"; the module stays without one.",
            type.value_or("<none>"));
  // Null is a valid result: AuthenticationGBSModule then answers its requests with kAdapterNotSet.
  return nullptr;
}

}  // namespace ashvale

/*
 * Keeps the state of the cloud-save link (login type, token, active flag, pending files) and
 * drives attempts to establish it. OnFirstSceneLoad loads the state and the cluster settings,
 * after which PerFrameUpdate starts an attempt from stored credentials or from a live login.
 * BuildCloudStorageAsync runs the attempt, and its failures end in Deactivate, which clears the
 * link and lets TryFactoryReset arm the wait for the next login. The boolean flags keep attempts
 * from overlapping. Coroutines hold a strong reference to the manager and callbacks a weak one, so
 * it has to be owned by a shared_ptr.
 */
#include "save/cloud/QVCloudSaveManager.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "app/APromiseGameLoadModule.h"
#include "app/IAppleSignInService.h"
#include "app/IAuthenticationService.h"
#include "app/IPersistencyService.h"
#include "app/PromiseUtility.h"
#include "board/data/CategoryID.h"
#include "core/CurrencyID.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/QVTaskExtensions.h"
#include "core/SceneAttachment.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/cloud/QVCloudSaveLogging.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupAdditionMode.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using L = QVCloudSaveLogging;
using AuthType = NkAuthType;

// A term's text once the terms are there; the term itself before.
std::string Localized(const std::string& term) {
  return ScriptLocalization::Has(term) ? ScriptLocalization::Get(term) : term;
}

const char* TrueFalse(bool value) {
  return value ? "True" : "False";
}

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  std::string hex;
  hex.reserve(2 * SHA256_DIGEST_LENGTH);
  // Two hex digits and the terminator; the padding matters, as 10 must give "0a" and not "a".
  char byte[3];
  for (unsigned char value : digest) {
    std::snprintf(byte, sizeof(byte), "%02x", value);
    hex += byte;
  }
  return hex;
}

// Keeps three cases apart: no token stays none, an empty one stays empty, and any other is
// replaced by its hash, so the token itself does not leave through the help-desk queries.
std::optional<std::string> Digest(const std::optional<std::string>& token) {
  if (!token) return std::nullopt;
  if (token->empty()) return std::string();
  return "sha256:" + Sha256Hex(*token);
}

// Cloud save's dialogs whose screen is "cloud_settings".
constexpr const char* kCloudSettingsDialogs[] = {"ModalCloudSettings", "ModalCloudSettings-China",
                                                 "ModalCloudSaveFound", "ModalCloudLocalChoice"};

// The reasons of a deactivation the player asked for, whose sign-out may delete the local data as
// the login service decides. Every other deactivation (a failure, a cancellation, the keep-local
// choice) keeps the local data.
bool PlayerAskedToSignOut(const std::string& reason) {
  // The whole text has to match: "apple_logout" or "facebook_logout" is not "logout", so those
  // sign-outs keep the local data.
  return reason == "logout" || reason == "data deletion";
}

}  // namespace

const char* ClusterConfigIndexName(ClusterConfigIndex index) {
  switch (index) {
    case ClusterConfigIndex::Dev1:
      return "Dev1";
    case ClusterConfigIndex::Qa1:
      return "Qa1";
    case ClusterConfigIndex::ProdA:
      return "ProdA";
    case ClusterConfigIndex::ProdB:
      return "ProdB";
  }
  return "Unknown";
}

const char* BootstrapResultName(BootstrapResult result) {
  switch (result) {
    case BootstrapResult::Success:
      return "Success";
    case BootstrapResult::ErrorUnknown:
      return "ErrorUnknown";
    case BootstrapResult::ErrorCancelled:
      return "ErrorCancelled";
    case BootstrapResult::ErrorUnsupportedAuth:
      return "ErrorUnsupportedAuth";
    case BootstrapResult::ErrorMissingToken:
      return "ErrorMissingToken";
    case BootstrapResult::ErrorMissingId:
      return "ErrorMissingId";
    case BootstrapResult::ErrorAlreadyLinked:
      return "ErrorAlreadyLinked";
    case BootstrapResult::ErrorBackendException:
      return "ErrorBackendException";
  }
  return "ErrorUnknown";
}

// --- Construction and the cluster list ---

QVCloudSaveManager::QVCloudSaveManager(CloudSaveServices services, CloudClusterSettings cluster)
    : m_services(std::move(services)),
      m_cluster(std::move(cluster)),
      m_clusterConfJson(BuildClusterConfJson(m_cluster)) {}

QVCloudSaveManager::~QVCloudSaveManager() = default;

// Writes one entry per cluster name, all with the same host, key and port, so a look-up by any of
// the names leads to the configured server. An entry reads
// {'name':'...','url':'...','server_key':'...','https':true,'port':443} when the port is 443.
std::string QVCloudSaveManager::BuildClusterConfJson(const CloudClusterSettings& cluster) {
  // The JSON reader takes single-quoted strings; a quote or backslash in a setting would end the
  // string early, so such settings give an entry the storage client refuses (empty host).
  const auto quoted = [](const std::string& text) {
    const bool plain = text.find_first_of("'\\\"") == std::string::npos;
    return "'" + (plain ? text : std::string()) + "'";
  };
  std::string json = "[";
  for (std::size_t i = 0; i < std::size(ClusterConfNames); ++i) {
    if (i > 0) json += ",";
    json += "{'name':" + quoted(ClusterConfNames[i]) + ",'url':" + quoted(cluster.host) +
            ",'server_key':" + quoted(cluster.serverKey) + ",'https':" + (cluster.https ? "true" : "false") +
            ",'port':" + std::to_string(cluster.port) + "}";
  }
  return json + "]";
}

// --- Queries ---

std::optional<std::string> QVCloudSaveManager::ActiveStorageType() const {
  if (!StorageAdapter) return std::nullopt;
  const BaseCloudStorage& adapter = *StorageAdapter;
  // Taking typeid of the reference gives the adapter's actual class, because the base has virtual
  // methods. The text is the compiler's own spelling of the name, so it can differ between
  // platforms.
  return std::string(typeid(adapter).name());
}

std::optional<std::string> QVCloudSaveManager::HelpDeskAuthToken() const {
  return _saveData ? Digest(_saveData->AuthToken) : std::nullopt;
}

std::optional<std::string> QVCloudSaveManager::HelpDeskLastAuthToken() const {
  return _saveData ? Digest(_saveData->LastAuthToken) : std::nullopt;
}

std::optional<std::string> QVCloudSaveManager::HelpDeskBackend() const {
  return _saveData ? _saveData->Backend : std::nullopt;
}

// An open cloud dialog wins over the screen beneath it, so events sent while one is showing are
// counted for "cloud_settings".
std::string QVCloudSaveManager::GetCurrentScreenId() const {
  for (const char* dialog : kCloudSettingsDialogs) {
    if (PopupManager::IsShowing(dialog)) return "cloud_settings";
  }
  return QVAnalyticsHelper::GetCurrentScreenId();
}

// The provider is asked on each call and may be unset, so callers have to expect null and should
// not assume the service is the same as before.
IAuthenticationService* QVCloudSaveManager::AuthService() const {
  return m_services.authService ? m_services.authService() : nullptr;
}

void QVCloudSaveManager::SendCloudEvent(const std::string& type, const std::optional<std::string>& details) {
  QVAnalyticsHelper::SendCloudSaveEvent(type, GetCurrentScreenId(), details);
}

void QVCloudSaveManager::FlushPreferences() const {
  if (IPersistencyService* preferences = m_services.preferences ? m_services.preferences() : nullptr)
    preferences->PersistData();
}

// --- Activation flag and state ---

void QVCloudSaveManager::SetIsActive(bool value) {
  if (!_saveData) _saveData = std::make_shared<SaveData_Cloud>();
  const bool old = _saveData->IsActive;
  _saveData->IsActive = value;
  ErrorReporting::RecordKey("has_cloud_save", TrueFalse(value));
  // An unchanged value stops here, without event, adapter call or write. LoadCloudState relies on
  // this: passing the loaded flag back in just refreshes the error-report key.
  if (old == value) return;
  if (value) {
    SendCloudEvent("activate", std::string(NkAuthTypeName(_saveData->AuthType)));
    if (StorageAdapter) StorageAdapter->_OnActivated();
  } else if (StorageAdapter) {
    // The adapter has to exist at this point, which is why Deactivate changes the flag before it
    // releases the adapter.
    StorageAdapter->_OnDeactivated();
  }
  PersistCloudState();
}

void QVCloudSaveManager::PersistCloudState() {
  if (!_saveData) return;
  // The save takes a copy: later changes in memory are not part of this write.
  platform::Task<bool> task = QVSaveLoad::SaveCloudData(std::make_shared<SaveData_Cloud>(*_saveData));
  QVTaskExtensions::DoNotAwait(task);
  // Holds the latest write; an earlier task still running is no longer reachable through this
  // member.
  m_lastPersist = std::move(task);
}

void QVCloudSaveManager::LoadCloudState() {
  _saveData = QVSaveLoad::LoadCloudData();
  if (!_saveData) {
    L::Log("Player has no SaveData_Cloud, creating a new save file.");
    _saveData = std::make_shared<SaveData_Cloud>();
  }
  SetIsActive(_saveData->IsActive);
}

std::optional<NkConf> QVCloudSaveManager::FetchConfig(ClusterConfigIndex index) {
  L::Log(TextFormat::Format("Fetch cluster config: {0}", ClusterConfigIndexName(index)));
  try {
    // The index is used as a position in the name array, so the enum's numbers and the array's
    // order must stay in step.
    m_storageCluster = NkCluster(ClusterConfNames[static_cast<int>(index)], m_clusterConfJson);
    platform::Engine* engine = platform::Engine::Current();
    NkConf conf;
    conf.ServerName = m_storageCluster.Url;
    conf.ServerPort = m_storageCluster.Port;
    conf.ServerKey = m_storageCluster.Key;
    conf.IsHttps = m_storageCluster.Secure;
    conf.ApiVersion = NkSdkVersion::Version();
    // Without a running engine the application fields keep their defaults, and the configuration
    // is still returned.
    if (engine) {
      conf.AppId = engine->application().identifier;
      conf.AppVersion = engine->application().version;
      conf.Platform = engine->application().platform;
      conf.DeviceId = engine->application().deviceUniqueIdentifier;
    }
    conf.NimbrelUserId = m_services.userId ? m_services.userId() : std::string();
    conf.LogCb = [](const std::string& message) { L::Log("[NK][Storage] " + message); };
    conf.LogLevel = NkLogLevel::Info;
    return conf;
  } catch (const std::exception& error) {
    L::LogException(
        TextFormat::Format("Failed to fetch cluster config '{0}': {1}", ClusterConfigIndexName(index), error.what()));
    // A failed fetch leaves the caller without a configuration, and BootstrapAsync then stops at
    // its waiting branch instead of failing the link.
    return std::nullopt;
  }
}

// --- The game's moments ---

void QVCloudSaveManager::OnServicesReady() {
  SubscribeAnalytics();
}

void QVCloudSaveManager::SubscribeAnalytics() {
  IAppleSignInService* apple = m_services.appleAdapter ? m_services.appleAdapter() : nullptr;
  if (!apple) return;
  // The listener is handed to the Apple service and may outlive the manager. Once the manager is
  // gone, lock gives null and the event is dropped.
  const std::weak_ptr<QVCloudSaveManager> self = weak_from_this();
  const auto send = [self](const char* type, std::optional<std::string> details = std::nullopt) {
    if (const auto manager = self.lock())
      QVAnalyticsHelper::SendCloudSaveEvent(type, manager->GetCurrentScreenId(), details);
  };
  IAppleSignInService::Listener listener;
  listener.loggedIn = [send] { send("apple_success"); };
  listener.loggedOut = [send] { send("apple_logout"); };
  listener.error = [send](AppleSignInErrors error, const std::string&) {
    send("apple_error", std::string(AppleSignInErrorName(error)));
  };
  listener.credentialsRevoked = [send] { send("apple_revoked"); };
  apple->AddListener(std::move(listener));
}

void QVCloudSaveManager::OnFirstSceneLoad() {
  IAppleSignInService* apple = m_services.appleAdapter ? m_services.appleAdapter() : nullptr;
  // The flag keeps a second call from adding the handlers again, which would run the login and
  // logout handling twice per event. The state and the configuration are loaded on each call.
  if (apple && !m_subscribedApple) {
    m_subscribedApple = true;
    const std::weak_ptr<QVCloudSaveManager> self = weak_from_this();
    IAppleSignInService::Listener listener;
    listener.loggedIn = [self] {
      if (const auto manager = self.lock()) manager->OnAppleLogin();
    };
    listener.error = [self](AppleSignInErrors error, const std::string& message) {
      if (const auto manager = self.lock()) manager->OnAppleLoginFailed(error, message);
    };
    listener.loggedOut = [self] {
      if (const auto manager = self.lock()) manager->OnAppleLogout();
    };
    // Revoked credentials are handled exactly like a logout. The copy has to be taken before the
    // listener is moved away below.
    listener.credentialsRevoked = listener.loggedOut;
    apple->AddListener(std::move(listener));
  }
  // PerFrameUpdate does nothing until this has created the state. The configuration follows before
  // the wait is armed, so a login found on the next frame can be bootstrapped with it.
  LoadCloudState();
  m_storageConfig = FetchConfig(DefaultCluster);
  _isWaitingForAuth = true;
}

void QVCloudSaveManager::PerFrameUpdate() {
  if (!_saveData) return;
  // Decides once what becomes of the stored link. Later frames just look for a new login to pick
  // up.
  if (_isFirstUpdate) {
    _isFirstUpdate = false;
    if (IsActive()) {
      const bool loggedIn = m_authentication.IsLoggedIn(AuthType::Custom);
      const bool cached =
          _saveData->AuthType != AuthType::None && _saveData->AuthToken && !_saveData->AuthToken->empty();
      const bool matches = loggedIn && _saveData->AuthType == AuthType::Custom &&
                           m_authentication.GetActiveAuthToken(AuthType::Custom) == _saveData->AuthToken;
      // With a stored Custom token "u1", a live login "u1" or no login at all reconnects. A live
      // login "u2" does not match, so the old link is dropped; since Deactivate arms the wait
      // again and leaves the "u2" login alone, the block at the end of this method can link "u2"
      // in the same frame.
      if (cached && (matches || !loggedIn)) {
        _isWaitingForAuth = false;
        L::Log("Auto-reconnect with cached credentials");
        QVTaskExtensions::DoNotAwait(BuildCloudStorageAsync(_saveData->AuthType, _saveData->AuthToken));
      } else {
        L::LogWarning(TextFormat::Format("Lost auth between sessions: lastAuth={0}, active={1}, matches={2}",
                                         TrueFalse(cached), TrueFalse(loggedIn), TrueFalse(matches)));
        Deactivate("lost_auth");
        // With nobody logged in there is nothing to link next, so the player is told and the wait
        // that Deactivate armed is switched off again.
        if (!loggedIn) {
          Show_GenericConnection_Fail();
          _isWaitingForAuth = false;
          return;
        }
      }
    } else {
      // Leftover credentials of an inactive link are dropped, because the check below starts a
      // link for a live login just when the stored type is None.
      _saveData->AuthType = AuthType::None;
      _saveData->AuthToken.reset();
    }
  }
  if (_isWaitingForAuth && !_isBootstrapping && !_isConnecting && !_isSyncing &&
      _saveData->AuthType == AuthType::None && m_authentication.IsLoggedIn(AuthType::Custom)) {
    // Lowered before the attempt starts, so one login gives one attempt; TryFactoryReset raises it
    // again after a failure.
    _isWaitingForAuth = false;
    QVTaskExtensions::DoNotAwait(
        BuildCloudStorageAsync(AuthType::Custom, m_authentication.GetActiveAuthToken(AuthType::Custom)));
  }
}

// --- Linking ---

platform::Task<void> QVCloudSaveManager::BuildCloudStorageAsync(AuthType authType, std::optional<std::string> token) {
  // The callers do not await this task, so it holds its own reference to keep the manager alive
  // across the suspension.
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  SendCloudEvent("bootstrap", std::string(NkAuthTypeName(authType)));
  _saveData->AuthType = authType;
  _saveData->AuthToken = std::move(token);
  // Stored as active while the attempt runs, so a relaunch during it retries these credentials.
  const bool wasActive = _saveData->IsActive;
  // Set directly, since SetIsActive would send the "activate" event for a link that does not exist
  // yet. PersistCloudState copies the state, so putting the old value back afterwards does not
  // reach that write.
  _saveData->IsActive = true;
  PersistCloudState();
  _saveData->IsActive = wasActive;

  _isBootstrapCancelled = false;
  _isBootstrapping = true;
  const std::optional<BootstrapResult> result = co_await BootstrapAsync();
  // Lowered before the result is handled: Deactivate ends in TryFactoryReset, which refuses to arm
  // the wait while a bootstrap is marked as running.
  _isBootstrapping = false;
  // Read now because Deactivate resets the type to None, and the messages below should name the
  // type that was tried.
  const std::string typeName = NkAuthTypeName(_saveData->AuthType);
  if (!result) {
    // The connect and the storage back ends come with the link pipeline; until then the attempt
    // ends with the storage client prepared.
    platform::EngineLog::Log(TextFormat::Format(
        "Cloud save: storage client prepared for auth type={0}; the link would connect now", typeName));
    co_return;
  }
  switch (*result) {
    case BootstrapResult::Success:
      // No back end can connect before the storage back ends exist.
      L::LogException(TextFormat::Format("Bootstrap failed with unsupported auth type={0}", typeName));
      Deactivate("cant_connect");
      Show_GenericConnection_Fail();
      break;
    case BootstrapResult::ErrorCancelled:
      L::LogWarning("Bootstrap was cancelled!");
      Deactivate("bootstrap_cancelled");
      Show_GenericConnection_Fail();
      break;
    case BootstrapResult::ErrorUnsupportedAuth:
      L::LogException(TextFormat::Format("Bootstrap failed with unsupported auth type={0}", typeName));
      Deactivate("unsupported_auth");
      Show_GenericConnection_Fail();
      break;
    case BootstrapResult::ErrorMissingToken:
      L::LogException(TextFormat::Format("Auth token is missing for auth type={0}", typeName));
      Deactivate("missing_token");
      Show_GenericConnection_Fail();
      break;
    case BootstrapResult::ErrorAlreadyLinked:
      Deactivate("already_linked");
      Show_AlreadyLinked_Fail();
      break;
    // These results have no dialog or wording of their own, so the result's name becomes the
    // reason in the log and in analytics. Renaming one in BootstrapResultName changes what is
    // reported.
    case BootstrapResult::ErrorUnknown:
    case BootstrapResult::ErrorMissingId:
    case BootstrapResult::ErrorBackendException:
      Deactivate(BootstrapResultName(*result));
      Show_GenericConnection_Fail();
      break;
  }
}

// Checks the credentials, then prepares the storage client and tells it which identity to use. A
// failure comes back as a result. An empty result means that no failure was found, either because
// the configuration is still absent or because the preparation went through to the end.
platform::Task<std::optional<BootstrapResult>> QVCloudSaveManager::BootstrapAsync() {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  const AuthType type = _saveData->AuthType;
  if (!m_authentication.IsAdapterSupported(type)) co_return BootstrapResult::ErrorUnknown;
  if (!_saveData->AuthToken || _saveData->AuthToken->empty()) co_return BootstrapResult::ErrorMissingToken;
  if (!m_storageConfig) {
    L::LogWarning("Waiting for cluster config...");
    co_return std::nullopt;
  }
  // Applies to a live login. Stored credentials without one skip both checks, and so do Apple and
  // Facebook, for which IsLoggedIn gives false here. For Custom, the live id must be accepted by
  // the saved state, or the link is refused as belonging to another account.
  if (m_authentication.IsLoggedIn(type)) {
    const std::optional<std::string> uniqueId = m_authentication.GetUniqueId(type);
    if (!uniqueId || uniqueId->empty()) co_return BootstrapResult::ErrorMissingId;
    if (!_saveData->IsUniqueId(type, *uniqueId)) co_return BootstrapResult::ErrorAlreadyLinked;
  }
  if (type != AuthType::Facebook && type != AuthType::Custom && type != AuthType::Apple)
    co_return BootstrapResult::ErrorUnsupportedAuth;

  // The first attempt creates the client and registers the callbacks. Later ones reuse both and
  // just wipe the previous credentials, so the callbacks are not registered twice.
  if (NkBootstrap) {
    NkStorageUtility::WipeLocalCredentials();
  } else {
    NkBootstrap = std::make_unique<NkStorageUtility>();
    const NkError init = NkBootstrap->Initialize(*m_storageConfig);
    if (init != NkError::ErrorOk) {
      L::LogNakamaException("Failed to init storage bootstrap", init);
      co_return BootstrapResult::ErrorBackendException;
    }
    // The manager owns the client that stores these callbacks. A strong reference in them would
    // form a cycle and keep both alive for good.
    const std::weak_ptr<QVCloudSaveManager> weak = weak_from_this();
    (void)NkBootstrap->SetConnectStatusNotification([weak](const NkStorageConnectionStatus& status) {
      if (const auto manager = weak.lock()) manager->OnBootstrapConnectNotification(status);
    });
    NkBootstrap->SetNotifyDisconnect([weak] {
      if (const auto manager = weak.lock()) manager->OnBootstrapDisconnectNotification();
    });
  }
  const NkError client = NkBootstrap->MakeClientClearToken();
  // An existing client is fine: it is what a repeated attempt can expect to find.
  if (client != NkError::ErrorOk && client != NkError::ErrorIClientExists) {
    L::LogNakamaException("NKStorage.MakeClient failed", client);
    co_return BootstrapResult::ErrorBackendException;
  }
  // Moving from Facebook to Custom authenticates with the last Facebook token first, so that the
  // new login can be attached to the same account. A first link (last type None) or a repeat of
  // the same type uses the current token directly.
  const bool isChangeAuth = _saveData->LastAuthType != AuthType::None && _saveData->LastAuthType != type;
  NkError identity = NkError::PlainCopyOf(NkError::ErrorOk);
  if (isChangeAuth) {
    L::Log(TextFormat::Format("Detected auth change from {0} to {1}, connect with last creds so we can link",
                              NkAuthTypeName(_saveData->LastAuthType), NkAuthTypeName(type)));
    identity = NkStorageUtility::SetAuthenticatingId(_saveData->LastAuthToken.value_or(""), _saveData->LastAuthType);
  } else {
    // The token can be dereferenced because a missing or empty one was turned away at the top.
    identity = NkStorageUtility::SetAuthenticatingId(*_saveData->AuthToken, type);
  }
  if (identity != NkError::ErrorOk) {
    L::LogNakamaException("SetAuthenticatingId failed", identity);
    co_return BootstrapResult::ErrorBackendException;
  }
  co_return std::nullopt;
}

void QVCloudSaveManager::OnBootstrapConnectNotification(const NkStorageConnectionStatus&) {
  _isBootstrapCancelled = false;
  _isBootstrapConnected = true;
}

// Changes flags and nothing else. Deactivate is not called, so a dropped connection leaves the
// stored credentials and the active flag as they are.
void QVCloudSaveManager::OnBootstrapDisconnectNotification() {
  L::LogWarning("Received disconnect notification from NkStorage backend!");
  _isConnectCancelled = true;
  _isBootstrapCancelled = true;
  _isBootstrapConnected = false;
}

platform::Task<void> QVCloudSaveManager::SimulateSlowConnectionAsync(const std::string&) {
  return platform::Task<void>::FromResult();
}

// --- Deactivation and reset ---

void QVCloudSaveManager::Deactivate(const std::string& reason) {
  if (!_saveData) _saveData = std::make_shared<SaveData_Cloud>();
  L::LogWarning(TextFormat::Format(
      "Deactivate. reason='{0}', IsActive={1}, _isActivating={2}, _isAuthenticating={3}, "
      "_isSyncing={4}",
      reason, TrueFalse(IsActive()), TrueFalse(_isActivating), TrueFalse(_isConnecting), TrueFalse(_isSyncing)));
  // Taken before the fields are cleared: the analytics text, the comparison with the live login
  // and the sign-out below all need the link as it was.
  const bool wasActive = IsActive();
  const AuthType authType = _saveData->AuthType;
  const std::optional<std::string> authToken = _saveData->AuthToken;
  if (wasActive) ErrorReporting::RecordKey("nkstorage_deactivate", reason);
  QVAnalyticsHelper::SendCloudSaveEvent(
      "deactivate", GetCurrentScreenId(),
      TextFormat::Format("{0} active={1} auth={2}", reason, TrueFalse(wasActive), NkAuthTypeName(authType)),
      AnalyticsCommonFields::No);
  // Marks the running step as cancelled but leaves its running flag up, so TryFactoryReset at the
  // end will not arm a new attempt on top of it.
  if (_isBootstrapping) _isBootstrapCancelled = true;
  if (_isConnecting) _isConnectCancelled = true;
  _isActivating = false;
  _isConnected = false;
  _saveData->AuthType = AuthType::None;
  _saveData->AuthToken.reset();
  _saveData->PendingFiles.clear();
  _saveData->FailedFiles.clear();
  // Comes after the fields are cleared, so the write it makes already holds the empty link, and
  // before the adapter is released, so the adapter still hears of the change.
  SetIsActive(false);
  StorageAdapter.reset();
  // SetIsActive writes when the flag changes, so this covers the case where it was already false.
  // It matters after a failed first attempt: the stored copy says active while memory does not,
  // and without this write a relaunch would retry the refused credentials.
  if (!wasActive) PersistCloudState();
  NkStorageUtility::WipeLocalCredentials();
  // The China login is signed out only when it is the link's own account: a login of another
  // account (a lost link at launch) stays, so that it is linked next.
  const bool otherChinaLogin = authType == AuthType::Custom && m_authentication.GetActiveAuthToken(AuthType::Custom) &&
                               !m_authentication.GetActiveAuthToken(AuthType::Custom)->empty() &&
                               m_authentication.GetActiveAuthToken(AuthType::Custom) != authToken;
  // Logout throws for types other than these three, and a deactivation can happen with type None,
  // when there is no login to end.
  if ((authType == AuthType::Apple || authType == AuthType::Custom || authType == AuthType::Facebook) &&
      !otherChinaLogin) {
    // Only a sign-out the player asked for may take the local data with it.
    if (!PlayerAskedToSignOut(reason)) {
      // Has to be set before Logout, which is where the choice takes effect.
      if (IAuthenticationService* auth = AuthService()) auth->SetDeleteDataOnLogout(false);
    }
    m_authentication.Logout(authType);
  }
  TryFactoryReset();
}

// Despite its name it deletes no save data: it arms the wait for a new login and clears the
// credentials that would block it. An active link or a running attempt leaves everything as it is.
void QVCloudSaveManager::TryFactoryReset() {
  L::Log(TextFormat::Format("TryFactoryReset active={0} boot={1}, connect={2}", TrueFalse(IsActive()),
                            TrueFalse(_isBootstrapping), TrueFalse(_isConnecting)));
  if (IsActive()) return;
  if (_isBootstrapping || _isConnecting) {
    L::LogWarning(TextFormat::Format("Factory reset blocked, connection already in progress: boot={0}, connect={1}",
                                     TrueFalse(_isBootstrapping), TrueFalse(_isConnecting)));
    return;
  }
  _isWaitingForAuth = true;
  if (_saveData) {
    _saveData->AuthType = AuthType::None;
    _saveData->AuthToken.reset();
  }
}

platform::Task<bool> QVCloudSaveManager::ClearAllData() {
  if (!StorageAdapter) {
    L::LogWarning("Tried to ClearAllData while StorageAdapter is null!");
    // Having no storage to clear counts as done, so the caller gets true.
    return platform::Task<bool>::FromResult(true);
  }
  L::LogWarning("Clear all data from the cloud!");
  return StorageAdapter->_ClearAllDataAsync();
}

void QVCloudSaveManager::HardDelete() {
  if (!StorageAdapter) return;
  StorageAdapter->HardDelete();
  // Emptied, not removed. An empty token does not count as cached, so if the link is still active
  // at the next launch, PerFrameUpdate ends it as "lost_auth" instead of reconnecting to the
  // deleted collection.
  if (_saveData) _saveData->AuthToken = std::string();
  PersistCloudState();
}

// --- Dialogs ---

void QVCloudSaveManager::ShowOneButton(const std::string& headerTerm, const std::string& bodyTerm) {
  // Other popups are closed first, so the message does not end up among dialogs that belong to the
  // lost link.
  PopupManager::CloseAll();
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(Localized(headerTerm), Localized(bodyTerm)),
                     PopupAdditionMode::STACK);
}

void QVCloudSaveManager::Show_GenericConnection_Fail() {
  // Before the first scene is up a failure stays silent: neither the dialog nor the HUD error
  // appears. The already-linked message has no such condition.
  if (!m_services.didFirstSceneLoad || !m_services.didFirstSceneLoad()) return;
  ShowOneButton("Script/Cloud_Modal_CannotConnectGeneric_Header", "Script/Cloud_Modal_CannotConnectGeneric_Body");
  Show_HudError();
}

void QVCloudSaveManager::Show_AlreadyLinked_Fail() {
  ShowOneButton("Script/CloudSave_Upload_UploadFail_Header", "Dialogs/Cloud_Modal_AccountLinked");
  Show_HudError();
}

void QVCloudSaveManager::Show_OwnershipLost() {
  PopupManager::CloseAll();
  PopupManager::Show(std::string("Modal_OwnershipLost"), PopupAdditionMode::STACK);
  Show_HudError();
}

void QVCloudSaveManager::Show_HudError() {
  lastSyncInfo = SyncInfo{std::chrono::system_clock::now(), true};
}

void QVCloudSaveManager::Show_AppleConnection_Fail() {
  // The header term is shared with the Facebook dialog, so editing its text changes both.
  ShowOneButton("Script/Cloud_Modal_DisconnectFB_Success_Header", "Dialogs/Cloud_Modal_DisconnectApple_Success_Body");
}

void QVCloudSaveManager::Show_FacebookConnection_Fail() {
  ShowOneButton("Script/Cloud_Modal_DisconnectFB_Success_Header", "Script/Cloud_Modal_DisconnectFB_Success_Body");
}

// --- Sign-in events ---

void QVCloudSaveManager::OnAppleLogin() {
  // A login event does not start a link. It warns when a link type is already set and flushes the
  // preferences; new links start from PerFrameUpdate.
  if (CachedAuthType() != AuthType::None)
    L::LogWarning(TextFormat::Format("Received Apple login event but we already logged in, authType={0}",
                                     NkAuthTypeName(CachedAuthType())));
  FlushPreferences();
}

void QVCloudSaveManager::OnAppleLoginFailed(AppleSignInErrors, const std::string&) {
  // A failed Apple login matters just to a link made through Apple; a link of another type goes on
  // untouched.
  if (CachedAuthType() == AuthType::Apple) {
    Deactivate("apple_login_failed");
    Show_AppleConnection_Fail();
  }
  FlushPreferences();
}

void QVCloudSaveManager::OnAppleLogout() {
  const AuthType type = CachedAuthType();
  // Custom links end on an Apple logout too, unlike on a Facebook logout, where the link has to be
  // Facebook's own.
  if (type == AuthType::Apple || type == AuthType::Custom) {
    Deactivate("apple_logout");
    Show_AppleConnection_Fail();
  } else if (StorageAdapter && _isConnected) {
    L::LogWarning(
        TextFormat::Format("Logged out of Apple, but cloud save was not linked to Apple. IsActive={0}, "
                           "_authType={1}",
                           TrueFalse(IsActive()), NkAuthTypeName(type)));
  }
  FlushPreferences();
}

void QVCloudSaveManager::OnFacebookLogin() {
  if (CachedAuthType() != AuthType::None)
    L::LogWarning(TextFormat::Format("Received Facebook login event but we already logged in, authType={0}",
                                     NkAuthTypeName(CachedAuthType())));
  FlushPreferences();
}

void QVCloudSaveManager::OnFacebookSelfFailed() {
  if (CachedAuthType() == AuthType::Facebook) {
    Deactivate("facebook_self_failed");
    Show_FacebookConnection_Fail();
  }
  FlushPreferences();
}

void QVCloudSaveManager::OnFacebookLoginFailed() {
  if (CachedAuthType() == AuthType::Facebook) {
    Deactivate("facebook_login_failed");
    Show_FacebookConnection_Fail();
  }
  FlushPreferences();
}

void QVCloudSaveManager::OnFacebookLogout() {
  const AuthType type = CachedAuthType();
  if (type == AuthType::Facebook) {
    Deactivate("facebook_logout");
    Show_FacebookConnection_Fail();
  } else if (StorageAdapter && _isConnected) {
    L::LogWarning(
        TextFormat::Format("Logged out of Facebook, but cloud save was not linked to Facebook. IsActive={0}, "
                           "_authType={1}",
                           TrueFalse(IsActive()), NkAuthTypeName(type)));
  }
  FlushPreferences();
}

// --- The storage-capacity repair ---

void QVCloudSaveManager::OnEnterCamp() {
  // The repair waits for an active link. Until then its done flag stays unset, so it still runs on
  // a later visit.
  if (!IsActive()) return;
  AVRG18172();
}

void QVCloudSaveManager::AVRG18172() {
  // The flag lives in the saved cloud state, so the repair runs once per saved state and not once
  // per session.
  if (!_saveData || _saveData->AVRG18172) return;
  const CapacityRestore coin = AVRG18172_RestoreCapacity(CategoryID::CoinStorage, CurrencyID::Emblems);
  const CapacityRestore stone = AVRG18172_RestoreCapacity(CategoryID::StoneStorage, CurrencyID::Stone);
  // Reported when at least one cap was raised. Coins lifted from 500 to 800 with stone unchanged
  // at 300 give "coin=500/800, stone=300/300".
  if (coin.restored || stone.restored) {
    ErrorReporting::RecordException(
        "AVRG18172", "Restored capacities to expected values",
        ErrorKeys{{"AVRG18172", TextFormat::Format("coin={0}/{1}, stone={2}/{3}", coin.before, coin.after, stone.before,
                                                   stone.after)}});
  }
  // Set even when nothing had to be raised, so the check is not repeated.
  _saveData->AVRG18172 = true;
  PersistCloudState();
}

QVCloudSaveManager::CapacityRestore QVCloudSaveManager::AVRG18172_RestoreCapacity(CategoryID category,
                                                                                  CurrencyID currency) {
  // The expected cap is the base amount plus what the board's storage buildings add. With base
  // 1000 and buildings 500, a cap of 1200 is raised to 1500, while 1600 is kept: the repair does
  // not lower a cap. A currency without a base amount starts from 0.
  std::int64_t expected =
      Globals::CurrencyBaseStorageAmounts.ContainsKey(currency) ? Globals::CurrencyBaseStorageAmounts[currency] : 0;
  if (m_services.boardStorageOfCategory) expected += m_services.boardStorageOfCategory(category);
  CapacityRestore result;
  result.before = Currencies::GetCurrencyCapWithoutBoost(currency);
  if (result.before >= expected) {
    result.after = result.before;
    return result;
  }
  Currencies::ForceSetCurrencyCap(currency, expected);
  // Read back instead of assumed, so the report shows the cap that is really in force.
  result.after = Currencies::GetCurrencyCapWithoutBoost(currency);
  result.restored = true;
  return result;
}

// --- What the save engine asks ---

bool QVCloudSaveManager::CanSave() const {
  // An unset provider counts as not loaded, which keeps saving off until the game data is known to
  // be there.
  const bool loaded = m_services.gameDataLoaded && m_services.gameDataLoaded();
  return _saveData && IsReady() && IsActive() && loaded && !IsBusy();
}

platform::Task<void> QVCloudSaveManager::SetPendingAsync(std::vector<std::string> fileIds) {
  if (_saveData) {
    // The ids are moved in and then written once for the whole batch. Without a state they are
    // dropped, and the caller still gets a finished task.
    for (std::string& id : fileIds) _saveData->PendingFiles.insert(std::move(id));
    PersistCloudState();
  }
  return platform::Task<void>::FromResult();
}

platform::Task<CloudSaveResult> QVCloudSaveManager::SavePendingFilesAsync(DataHandler) {
  // Uploads run through a storage back end; none is built before a link connects.
  return platform::Task<CloudSaveResult>::FromResult(IsActive() ? CloudSaveResult::ErrorNotReady
                                                                : CloudSaveResult::ErrorNotActive);
}

platform::Task<CloudSaveResult> QVCloudSaveManager::SaveAllFilesAsync() {
  return SavePendingFilesAsync(nullptr);
}

std::vector<std::string> QVCloudSaveManager::GetPending() const {
  if (!_saveData) return {};
  // Returns a copy, so a caller can go through it while ClearPending removes the same ids from the
  // state.
  return {_saveData->PendingFiles.begin(), _saveData->PendingFiles.end()};
}

void QVCloudSaveManager::ClearPending(const std::vector<std::string>& fileIds) {
  if (!_saveData) return;
  for (const std::string& id : fileIds) _saveData->PendingFiles.erase(id);
  PersistCloudState();
}

// --- Authentication ---

using Auth = QVCloudSaveManager::Authentication;

AuthType Auth::GetActiveAuthType() const {
  return IsLoggedIn(AuthType::Custom) ? AuthType::Custom : AuthType::None;
}

// For Custom the player id serves as the token, and GetUniqueId returns the same text. None means
// that there is no service or another type; an empty text means that the service has no player.
// Callers have to test for both.
std::optional<std::string> Auth::GetActiveAuthToken(AuthType type) const {
  if (type != AuthType::Custom) return std::nullopt;
  const IAuthenticationService* auth = m_manager.AuthService();
  return auth ? std::optional<std::string>(auth->PlayerId()) : std::nullopt;
}

std::optional<std::string> Auth::GetUniqueId(AuthType type) const {
  return GetActiveAuthToken(type);
}

bool Auth::IsAdapterSupported(AuthType type) const {
  switch (type) {
    case AuthType::Facebook:
    case AuthType::Custom:
      return true;
    case AuthType::Apple: {
      // Apple needs the setting, the adapter and the device's support together; an unset provider
      // for either of the first two counts as no.
      const bool enabled = m_manager.m_services.appleSignInEnabled && m_manager.m_services.appleSignInEnabled();
      IAppleSignInService* apple = m_manager.m_services.appleAdapter ? m_manager.m_services.appleAdapter() : nullptr;
      return enabled && apple && apple->IsSupported();
    }
    default:
      return false;
  }
}

bool Auth::IsBound(AuthType type) const {
  if (type != AuthType::Custom) return false;
  const IAuthenticationService* auth = m_manager.AuthService();
  if (!auth || auth->PlayerId().empty()) return false;
  // A local login has a player id but no account behind it, so it is not bound. IsLoggedIn then
  // gives false and no link is started for it.
  return auth->LoginVendorName() != IAuthenticationService::kLocalLoginVendor;
}

bool Auth::IsLoggedIn(AuthType type) const {
  const std::optional<std::string> id = GetUniqueId(type);
  const std::optional<std::string> token = GetActiveAuthToken(type);
  return id && !id->empty() && token && !token->empty() && IsBound(type);
}

void Auth::Login(AuthType type, std::function<void()> onSuccess, std::function<void()> onFailure) {
  switch (type) {
    case AuthType::Apple: {
      IAppleSignInService* apple = m_manager.m_services.appleAdapter ? m_manager.m_services.appleAdapter() : nullptr;
      if (!apple) {
        if (onFailure) onFailure();
        return;
      }
      // The adapter's bool is ignored, as callers just need to know that it failed. The callback
      // may be empty, so it is tested before the call.
      apple->Login(std::move(onSuccess), [onFailure = std::move(onFailure)](bool) {
        if (onFailure) onFailure();
      });
      return;
    }
    case AuthType::Custom: {
      // The old storage credentials and the old user go before the routine starts, so the sign-in
      // does not begin with the previous account.
      NkStorageUtility::WipeLocalCredentials();
      if (IAuthenticationService* auth = m_manager.AuthService()) auth->ClearUser();
      (void)SceneAttachment::AttachRoutine(LoginAndActivateCloudsave(std::move(onSuccess)));
      return;
    }
    case AuthType::Facebook:
      // The social-network adapter is not registered in this edition.
      L::LogWarning("Facebook login is not available in this build");
      if (onFailure) onFailure();
      return;
    default:
      throw std::invalid_argument(TextFormat::Format("Login not supported for type={0}", NkAuthTypeName(type)));
  }
}

platform::Routine Auth::LoginAndActivateCloudsave(std::function<void()> onSuccess) {
  return ChinaSignIn(m_manager.shared_from_this(), std::move(onSuccess));
}

// Static, with the manager as a parameter: the routine's frame keeps the pointer, so the manager
// lives until the sign-in ends even if its other owners let go.
platform::Routine QVCloudSaveManager::ChinaSignIn(std::shared_ptr<QVCloudSaveManager> self,
                                                  std::function<void()> onSuccess) {
  std::shared_ptr<APromiseGameLoadModule> module =
      self->m_services.chinaAuthModule ? self->m_services.chinaAuthModule() : nullptr;
  if (!module) co_return;
  GameLoadModuleWait wait = PromiseUtility::WaitForGameLoadModule(module, [](APromiseGameLoadModule& failed) {
    ErrorReporting::RecordException(std::runtime_error(failed.ModuleName() + " failed"));
  });
  // Checks once per frame and passes on the frame's duration; without an engine it reports no
  // elapsed time.
  while (true) {
    const platform::Engine* engine = platform::Engine::Current();
    if (!wait.KeepWaiting(engine ? engine->clock().deltaTime() : 0.0)) break;
    co_await platform::NextFrame{};
  }
  // A failed module ends the sign-in unless it is optional; in that case the vendor check below
  // still decides whether there is an account service to use.
  if (!module->Successful() && !module->IsOptionalModule()) co_return;
  // Fetched after the wait, so that it is the service in place once the module has finished.
  IAuthenticationService* auth = self->AuthService();
  if (!auth || auth->LoginVendorName() == IAuthenticationService::kLocalLoginVendor) co_return;
  UIPanelManager::ShowLoadTransition(kLoadTransitionText);
  if (IQVSyncManager* sync = QVSyncManager::Peek()) {
    if (!sync->IsEnabled()) sync->SetEnabled(true, true);
  }
  // The sync manager is looked up again on each frame because it may not exist yet. The login
  // waits here until one is connected.
  while (true) {
    IQVSyncManager* sync = QVSyncManager::Peek();
    if (sync && sync->IsConnected()) break;
    co_await platform::NextFrame{};
  }
  if (self->m_services.gameDataLoaded && self->m_services.gameDataLoaded()) auth->Login(std::move(onSuccess));
}

void Auth::Logout(AuthType type) {
  switch (type) {
    case AuthType::Apple:
      if (IAppleSignInService* apple =
              m_manager.m_services.appleAdapter ? m_manager.m_services.appleAdapter() : nullptr)
        apple->Logout();
      return;
    case AuthType::Custom:
      if (IAuthenticationService* auth = m_manager.AuthService()) auth->Logout();
      return;
    // Accepted without doing anything, because Deactivate passes Facebook here and the default
    // branch would throw.
    case AuthType::Facebook:
      return;
    default:
      throw std::invalid_argument(TextFormat::Format("Logout not supported for type={0}", NkAuthTypeName(type)));
  }
}

// --- The bonus flag and the inert fix ---

bool QVCloudSaveBonus::CollectedFirstTimeGemBonus(const IPersistencyService& preferences) {
  return preferences.GetBool(kCollectedPreference, false);
}

void QVCloudSaveBonus::SetCollectedFirstTimeGemBonus(IPersistencyService& preferences, bool collected) {
  // The flag is set without a flush of its own and written by the explicit call that follows, so
  // there is one write.
  preferences.SetBool(kCollectedPreference, collected, PreferenceFlush::Later);
  preferences.PersistData();
}

// Each level is checked before it is opened, so text that is not JSON, an array, or {"result":"x"}
// gives false instead of an exception.
bool QVCloudSaveFix::IsUserDataNotFoundException(const std::string& rawJson) {
  const nlohmann::json response = nlohmann::json::parse(rawJson, nullptr, false);
  if (!response.is_object()) return false;
  const auto result = response.find("result");
  if (result == response.end() || !result->is_object()) return false;
  const auto type = result->find("type");
  return type != result->end() && type->is_string() && type->get<std::string>() == kResponseUserDataNotFound;
}

namespace {

platform::Preferences* EnginePreferences() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->preferences() : nullptr;
}

bool PreferenceSet(const char* key) {
  const platform::Preferences* preferences = EnginePreferences();
  // Just the number 1 means set: a missing key reads 0, and another number or an absent engine
  // also gives false.
  return preferences && preferences->GetInt(key, 0) == 1;
}

void SetPreference(const char* key, bool value) {
  platform::Preferences* preferences = EnginePreferences();
  // Without an engine the change is dropped silently, and a later read gives the old answer.
  if (!preferences) return;
  preferences->SetInt(key, value ? 1 : 0);
  (void)preferences->Save();
}

}  // namespace

bool QVCloudSaveFix::canApplyFix() {
  return PreferenceSet(kAlreadyMappedPreference);
}
bool QVCloudSaveFix::didApplyFix() {
  return PreferenceSet(kFixAppliedPreference);
}
void QVCloudSaveFix::SetCanApplyFix(bool value) {
  SetPreference(kAlreadyMappedPreference, value);
}
void QVCloudSaveFix::SetDidApplyFix(bool value) {
  SetPreference(kFixAppliedPreference, value);
}

}  // namespace ashvale

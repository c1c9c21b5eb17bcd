/*
 * Runs the life of a cloud save link, from the stored credentials or a new login to the uploads
 * and the sign-out. PerFrameUpdate starts an attempt in BuildCloudStorageAsync, which goes through
 * BootstrapAsync and ConnectAsync to ActivateAsync for a first link or ReactivateAsync for an
 * existing one. Deactivate is the common way out, while KeepLinkThroughOutage keeps an existing
 * link and plans a retry. The steps share _saveData, whose changes last beyond the run once
 * PersistCloudState has written them, and a set of flags that tell which step is under way.
 * Coroutines look at those flags again after their waits, because a sign-out or a lost socket can
 * come in between. Uploads go from SavePendingFilesAsync through SaveAsync to the storage adapter.
 */
#include "backend/cloud/QVCloudSaveManager.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <utility>

#include "app/APromiseGameLoadModule.h"
#include "app/IAppleSignInService.h"
#include "app/IAuthenticationService.h"
#include "app/IFacebookService.h"
#include "app/IPersistencyService.h"
#include "app/PromiseUtility.h"
#include "app/ServiceLocator.h"
#include "backend/cloud/CloudSaveDialogs.h"
#include "backend/cloud/CloudSaveMismatchPopupDefinition.h"
#include "backend/cloud/GamesparkCloudStorage.h"
#include "backend/cloud/NakamaCloudStorage.h"
#include "backend/cloud/QVCloudSaveLogging.h"
#include "backend/cloud/SaveData_CloudSaveGift.h"
#include "board/data/CategoryID.h"
#include "core/CurrencyID.h"
#include "core/DateTimeUtils.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/QVTaskExtensions.h"
#include "core/SceneAttachment.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVRowSetAside.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/QVSaveLoad_Generated.h"
#include "save/sync/QVSyncManager.h"
#include "services/IdLinkEvent.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupAdditionMode.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {

namespace {

// A sync's time on the device's clock, which in a fixed-step run is the game's.
std::chrono::system_clock::time_point SyncTimeNow() {
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(DateTimeUtils::DeviceUtcNow());
}

}  // namespace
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

// The 32 bytes of the digest become 64 lowercase digits. The width in "%02x" keeps leading zeros,
// so the byte 10 gives "0a"; without it two digests could run into the same text.
std::string Sha256Hex(const std::string& text) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  std::string hex;
  hex.reserve(2 * SHA256_DIGEST_LENGTH);
  char byte[3];
  for (unsigned char value : digest) {
    std::snprintf(byte, sizeof(byte), "%02x", value);
    hex += byte;
  }
  return hex;
}

// Three answers stay distinct for the help desk: no token gives nothing, an empty token (as
// HardDelete leaves behind) gives an empty text, and a real one gives "sha256:" and its digest.
// Two tokens can thus be compared while neither is shown.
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

// The text is more than a log label: BuildCloudStorageAsync hands it to Deactivate as the reason,
// which goes on to analytics and the error reports. Renaming a value here changes what those
// record.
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

// ConnectAsync uses this text as the reason of a deactivation or of a kept link. No default case
// stands in the switch, so a compiler can warn about a new value; one outside the enum reads
// "ErrorUnknown".
const char* ConnectResultName(ConnectResult result) {
  switch (result) {
    case ConnectResult::Success:
      return "Success";
    case ConnectResult::ErrorUnknown:
      return "ErrorUnknown";
    case ConnectResult::ErrorCancelled:
      return "ErrorCancelled";
    case ConnectResult::ErrorLostOwnership:
      return "ErrorLostOwnership";
    case ConnectResult::ErrorTimeout:
      return "ErrorTimeout";
    case ConnectResult::ErrorPlayerNotActive:
      return "ErrorPlayerNotActive";
    case ConnectResult::ErrorDeviceMapping:
      return "ErrorDeviceMapping";
    case ConnectResult::ErrorBackendException:
      return "ErrorBackendException";
    case ConnectResult::ErrorBackendNotReady:
      return "ErrorBackendNotReady";
    case ConnectResult::ErrorMissingToken:
      return "ErrorMissingToken";
  }
  return "ErrorUnknown";
}

// SaveAsync passes this text to Deactivate when the device has lost the remote save, so it ends up
// in the same reason field as the names above.
const char* CloudSaveResultName(CloudSaveResult result) {
  switch (result) {
    case CloudSaveResult::Success:
      return "Success";
    case CloudSaveResult::ErrorUnknown:
      return "ErrorUnknown";
    case CloudSaveResult::ErrorNotReady:
      return "ErrorNotReady";
    case CloudSaveResult::ErrorNotActive:
      return "ErrorNotActive";
    case CloudSaveResult::ErrorNotOwner:
      return "ErrorNotOwner";
    case CloudSaveResult::ErrorCantSave:
      return "ErrorCantSave";
    case CloudSaveResult::ErrorCurrentlySyncing:
      return "ErrorCurrentlySyncing";
    case CloudSaveResult::ErrorBackendException:
      return "ErrorBackendException";
    case CloudSaveResult::ErrorDeactivatedDevice:
      return "ErrorDeactivatedDevice";
    case CloudSaveResult::ErrorSerialization:
      return "ErrorSerialization";
    case CloudSaveResult::ErrorAlreadyLinked:
      return "ErrorAlreadyLinked";
  }
  return "ErrorUnknown";
}

// --- Construction and the cluster list ---

QVCloudSaveManager::QVCloudSaveManager(CloudSaveServices services, CloudClusterSettings cluster)
    : m_services(std::move(services)),
      m_cluster(std::move(cluster)),
      m_clusterConfJson(BuildClusterConfJson(m_cluster)) {}

QVCloudSaveManager::~QVCloudSaveManager() = default;

// The entries share one host, key, port and https setting and differ just in their name. The
// constructor calls this with the member m_cluster, since its parameter has been moved from by
// then, so m_cluster must stay declared before m_clusterConfJson.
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
  // The typeid of a reference to a polymorphic object names the object's own class, so this tells
  // the storage types apart although the pointer is to their base. The form of the name depends on
  // the compiler.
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

// The popups come first because a cloud dialog lies over some other screen: while one shows,
// events are booked on "cloud_settings" and not on the screen below it.
std::string QVCloudSaveManager::GetCurrentScreenId() const {
  for (const char* dialog : kCloudSettingsDialogs) {
    if (PopupManager::IsShowing(dialog)) return "cloud_settings";
  }
  return QVAnalyticsHelper::GetCurrentScreenId();
}

// Each service is reached through a function that may be unset or may return null, so callers
// check the result. It is asked for again at each use, and no pointer is kept across a wait.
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
  // The key is recorded before the early return below, so a load that merely confirms the stored
  // value still marks the session's error reports.
  ErrorReporting::RecordKey("has_cloud_save", TrueFalse(value));
  // Everything after this line belongs to a real change. Deactivating an inactive link therefore
  // writes nothing here, and Deactivate makes up for that with its own PersistCloudState.
  if (old == value) return;
  if (value) {
    SendCloudEvent("activate", std::string(NkAuthTypeName(_saveData->AuthType)));
    if (StorageAdapter) StorageAdapter->_OnActivated();
  } else if (StorageAdapter) {
    // The adapter has to be there still for this call, which is why Deactivate resets
    // StorageAdapter after SetIsActive(false) and not before.
    StorageAdapter->_OnDeactivated();
  }
  PersistCloudState();
}

void QVCloudSaveManager::PersistCloudState() {
  if (!_saveData) return;
  // The save takes a copy: later changes in memory are not part of this write.
  platform::Task<bool> task = QVSaveLoad::SaveCloudData(std::make_shared<SaveData_Cloud>(*_saveData));
  QVTaskExtensions::DoNotAwait(task);
  // The write runs on unawaited; keeping its task lets its end be looked up later. A newer write
  // takes the place of the older task here.
  m_lastPersist = std::move(task);
}

void QVCloudSaveManager::LoadCloudState() {
  try {
    _saveData = QVSaveLoad::LoadCloudData();
  } catch (const QVUnreadableRowError& error) {
    // Reported by the load. The row is kept aside and cloud save starts from a new state, which is
    // then saved over it: a row that never reads would otherwise keep cloud save off at every start.
    const bool kept = SetAsideUnreadableRow(error.Row().fileId);
    platform::EngineLog::LogError(
        TextFormat::Format("[QVCloudSave] The cloud state does not read ({0}); {1}", error.Row().Describe(),
                           kept ? "it is kept aside and cloud save starts anew" : "cloud save starts anew"));
  }
  if (!_saveData) {
    L::Log("Player has no SaveData_Cloud, creating a new save file.");
    _saveData = std::make_shared<SaveData_Cloud>();
  }
  if (_saveData->IsActive && _saveData->FirstLinkPending) {
    // The last run stopped during a first link: it is linked again from the start.
    L::LogWarning("A first link did not finish in the last run; it starts again");
    // AuthType and AuthToken stay as they were stored, because the first PerFrameUpdate needs them
    // to repeat the link. With IsActive false that attempt ends in ActivateAsync, where a remote
    // save can still be offered as a choice, and not in ReactivateAsync.
    _saveData->IsActive = false;
    m_resumeFirstLink = true;
  }
  // The value passed is the one already held, so this records the error report key but sends no
  // event and writes nothing.
  SetIsActive(_saveData->IsActive);
}

std::optional<NkConf> QVCloudSaveManager::FetchConfig(ClusterConfigIndex index) {
  L::Log(TextFormat::Format("Fetch cluster config: {0}", ClusterConfigIndexName(index)));
  try {
    // The enum value is used as a position in ClusterConfNames, so the two must keep the same
    // order. The constructor of NkCluster may throw on an entry it refuses; the catch below turns
    // that into an empty result.
    m_storageCluster = NkCluster(ClusterConfNames[static_cast<int>(index)], m_clusterConfJson);
    platform::Engine* engine = platform::Engine::Current();
    NkConf conf;
    conf.ServerName = m_storageCluster.Url;
    conf.ServerPort = m_storageCluster.Port;
    conf.ServerKey = m_storageCluster.Key;
    conf.IsHttps = m_storageCluster.Secure;
    conf.ApiVersion = NkSdkVersion::Version();
    // Without an engine the four application fields keep their defaults, and the rest of the
    // configuration is still filled in.
    if (engine) {
      conf.AppId = engine->application().identifier;
      conf.AppVersion = engine->application().version;
      conf.Platform = engine->application().platform;
      conf.DeviceId = engine->application().deviceUniqueIdentifier;
    }
    conf.NimbrelUserId = m_services.userId ? m_services.userId() : std::string();
    // The callback captures nothing, so it does not depend on how long the manager lives.
    conf.LogCb = [](const std::string& message) { L::Log("[NK][Storage] " + message); };
    conf.LogLevel = NkLogLevel::Info;
    return conf;
  } catch (const std::exception& error) {
    L::LogException(
        TextFormat::Format("Failed to fetch cluster config '{0}': {1}", ClusterConfigIndexName(index), error.what()));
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
  // The listener holds a weak pointer, so the Apple service does not keep the manager alive, and
  // an event that comes after its end is dropped. This listener just sends analytics; the one that
  // acts on the link is added in OnFirstSceneLoad.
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
  // The flag keeps a second call from adding a second listener, which would handle each Apple
  // event twice. The state and the configuration below are loaded again on every call.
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
    // Revoked credentials are handled as a sign-out, so a link made with Apple ends in both cases.
    listener.credentialsRevoked = listener.loggedOut;
    apple->AddListener(std::move(listener));
  }
  LoadCloudState();
  m_storageConfig = FetchConfig(DefaultCluster);
  // From here on PerFrameUpdate may act: _saveData exists, and a login that turns up will be
  // linked.
  _isWaitingForAuth = true;
}

// Three questions are settled in order: what to do with the stored link (first call only), whether
// a retry after an outage is due, and whether a new login waits to be linked. The order matters,
// since the first step can clear the stored credentials and so open the way for the last one in
// the same frame.
void QVCloudSaveManager::PerFrameUpdate() {
  if (!_saveData) return;
  if (_isFirstUpdate) {
    _isFirstUpdate = false;
    if (IsActive()) {
      const bool loggedIn = m_authentication.IsLoggedIn(AuthType::Custom);
      const bool cached =
          _saveData->AuthType != AuthType::None && _saveData->AuthToken && !_saveData->AuthToken->empty();
      const bool matches = loggedIn && _saveData->AuthType == AuthType::Custom &&
                           m_authentication.GetActiveAuthToken(AuthType::Custom) == _saveData->AuthToken;
      // A stored link resumes when nobody is logged in or when the login is the link's own. With a
      // stored Custom token "p1" and a login "p2", matches is false and loggedIn true, so the link
      // is ended; Deactivate leaves the "p2" login in place, and the last check of this method can
      // link it in the same frame.
      if (cached && (matches || !loggedIn)) {
        _isWaitingForAuth = false;
        L::Log("Auto-reconnect with cached credentials");
        QVTaskExtensions::DoNotAwait(BuildCloudStorageAsync(_saveData->AuthType, _saveData->AuthToken));
      } else {
        L::LogWarning(TextFormat::Format("Lost auth between sessions: lastAuth={0}, active={1}, matches={2}",
                                         TrueFalse(cached), TrueFalse(loggedIn), TrueFalse(matches)));
        Deactivate("lost_auth");
        if (!loggedIn) {
          Show_GenericConnection_Fail();
          // This has to follow Deactivate, whose TryFactoryReset turns the flag on. Leaving it off
          // here means that no new login is picked up until a later reset.
          _isWaitingForAuth = false;
          return;
        }
      }
    } else if (m_resumeFirstLink && _saveData->AuthType != AuthType::None && _saveData->AuthToken &&
               !_saveData->AuthToken->empty() &&
               (!m_authentication.IsLoggedIn(AuthType::Custom) ||
                m_authentication.GetActiveAuthToken(AuthType::Custom) == _saveData->AuthToken)) {
      // The repeat of an interrupted first link is taken when no login is there or when the login
      // still has the stored token. A different login goes to the branch below, which forgets the
      // old credentials.
      _isWaitingForAuth = false;
      QVTaskExtensions::DoNotAwait(BuildCloudStorageAsync(_saveData->AuthType, _saveData->AuthToken));
    } else {
      // No link is active, so leftover credentials are dropped. The last check of this method asks
      // for AuthType None and would otherwise pass over a new login.
      _saveData->AuthType = AuthType::None;
      _saveData->AuthToken.reset();
    }
    m_resumeFirstLink = false;
  }
  if (m_relinkRetryAt && IsActive() && !IsBusy() && !_isConnected) {
    platform::Engine* engine = platform::Engine::Current();
    // The tiny allowance absorbs floating point rounding, so a clock that stands at the planned
    // moment counts as having reached it. Without an engine there is no clock, and the retry
    // starts at once.
    if (!engine || engine->clock().realtimeSinceStartup() >= *m_relinkRetryAt - 1e-9) {
      // Cleared before the attempt starts, so the following frames do not start a second one.
      // KeepLinkThroughOutage sets a new time if this try fails too.
      m_relinkRetryAt.reset();
      // Must be set before the call, as BuildCloudStorageAsync reads it right at its start to
      // decide on the loading transition.
      m_quietRelink = true;
      L::Log(TextFormat::Format("Relink try {0} after an outage", m_relinkFailures + 1));
      QVTaskExtensions::DoNotAwait(BuildCloudStorageAsync(_saveData->AuthType, _saveData->AuthToken));
    }
  } else if (m_relinkRetryAt && !IsActive()) {
    m_relinkRetryAt.reset();
  }
  if (_isWaitingForAuth && !_isBootstrapping && !_isConnecting && !_isSyncing &&
      _saveData->AuthType == AuthType::None && m_authentication.IsLoggedIn(AuthType::Custom)) {
    // Switched off before the attempt, so one login starts one attempt. TryFactoryReset switches
    // it on again once a link has ended.
    _isWaitingForAuth = false;
    QVTaskExtensions::DoNotAwait(
        BuildCloudStorageAsync(AuthType::Custom, m_authentication.GetActiveAuthToken(AuthType::Custom)));
  }
}

// --- Linking ---

platform::Task<void> QVCloudSaveManager::BuildCloudStorageAsync(AuthType authType, std::optional<std::string> token) {
  // The local pointer lives in the coroutine's frame and keeps the manager alive across the waits,
  // even if its owner lets go meanwhile. The other coroutines here do the same.
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  // A retry after an outage must not cover the running game, so it neither shows the transition
  // nor notes a state to return to. HideLinkTransition then finds m_linkTransitionShown false and
  // leaves the screen alone.
  if (!m_quietRelink) {
    m_transitionReturnState = UIPanelManager::ActiveState();
    UIPanelManager::ShowLoadTransition(kLoadTransitionText);
    m_linkTransitionShown = true;
  }
  SendCloudEvent("bootstrap", std::string(NkAuthTypeName(authType)));
  _saveData->AuthType = authType;
  _saveData->AuthToken = std::move(token);
  // Stored as active while the attempt runs, so a relaunch during it retries these credentials;
  // a first link is marked as such, so that the retry is a first link again and never a relink.
  const bool wasActive = _saveData->IsActive;
  if (!wasActive) _saveData->FirstLinkPending = true;
  _saveData->IsActive = true;
  PersistCloudState();
  // PersistCloudState has already taken its copy, so the disk says active while memory goes back
  // to the old value. For a first link the disk holds IsActive and FirstLinkPending both true, the
  // pair LoadCloudState looks for after a relaunch. SetIsActive is not used here, as it would send
  // the activation event.
  _saveData->IsActive = wasActive;

  _isBootstrapCancelled = false;
  // Set before the first wait, so that a Deactivate during the attempt knows there is something to
  // cancel and PerFrameUpdate does not start another link.
  _isBootstrapping = true;
  BootstrapResult result = BootstrapResult::ErrorUnknown;
  try {
    result = co_await BootstrapAsync();
  } catch (...) {
    _isBootstrapping = false;
    throw;
  }
  // Has to be false before the switch: the branches call Deactivate, whose TryFactoryReset refuses
  // to work while a bootstrap is marked as running. The catch above clears it for the same reason.
  _isBootstrapping = false;
  const std::string typeName = NkAuthTypeName(_saveData->AuthType);
  switch (result) {
    case BootstrapResult::Success:
      if (CanConnect()) {
        SendCloudEvent("bootstrap_success", typeName);
        // Not awaited: this coroutine ends here and ConnectAsync carries the link on, with
        // _isConnecting taking over from _isBootstrapping.
        QVTaskExtensions::DoNotAwait(ConnectAsync());
        break;
      }
      L::LogException(TextFormat::Format("Bootstrap failed with unsupported auth type={0}", typeName));
      Deactivate("cant_connect");
      Show_GenericConnection_Fail();
      break;
    case BootstrapResult::ErrorCancelled:
      L::LogWarning("Bootstrap was cancelled!");
      // A socket that closed under the attempt is an outage; a deactivation ended the link already.
      if (KeepLinkThroughOutage("bootstrap_cancelled", true)) break;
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
    case BootstrapResult::ErrorUnknown:
    case BootstrapResult::ErrorMissingId:
    case BootstrapResult::ErrorBackendException:
      // Only connect attempts that found no server are an outage; a failure to prepare the client or
      // to link a new login is not.
      if (result == BootstrapResult::ErrorBackendException &&
          KeepLinkThroughOutage(BootstrapResultName(result), m_lastConnectError && !m_lastConnectError->Success()))
        break;
      // A failed LinkConnect arrives here even for an active link: the socket was up, so
      // m_lastConnectError holds a success and the failure does not count as an outage.
      Deactivate(BootstrapResultName(result));
      Show_GenericConnection_Fail();
      break;
  }
}

// The checks that need no network come first, then the waits, then the client, the socket and the
// adapter. The stored Last values are changed at the very end, after every step has worked. Each
// wait is followed by a look at _isBootstrapCancelled, since Deactivate or a lost socket may have
// set it meanwhile.
platform::Task<BootstrapResult> QVCloudSaveManager::BootstrapAsync() {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  const AuthType type = _saveData->AuthType;
  // Emptied so that a failure before the first connect try is not judged by the error of an
  // earlier attempt.
  m_lastConnectError.reset();
  if (!m_authentication.IsAdapterSupported(type)) co_return BootstrapResult::ErrorUnknown;
  if (!_saveData->AuthToken || _saveData->AuthToken->empty()) co_return BootstrapResult::ErrorMissingToken;
  // With no engine to ask, the network counts as reachable, so the wait below is skipped.
  const auto reachable = [] {
    platform::Engine* engine = platform::Engine::Current();
    return !engine || engine->application().internetReachability != platform::NetworkReachability::NotReachable;
  };
  if (!reachable()) {
    L::LogWarning("Internet is not reachable");
    // The wait has no time limit. It ends when the network is back or when the attempt is
    // cancelled, and the cancel flag is read after each step, so a cancellation takes effect
    // within one kWaitStepMs.
    while (!reachable()) {
      co_await WaitAsync(kWaitStepMs).ResumeOn(platform::Executor::AnyThread);
      if (_isBootstrapCancelled) {
        L::LogWarning("[Bootstrap] Cancelled while waiting for internet");
        co_return BootstrapResult::ErrorCancelled;
      }
    }
  }
  if (!m_storageConfig) {
    L::LogWarning("Waiting for cluster config...");
    while (!m_storageConfig) {
      co_await WaitAsync(kWaitStepMs).ResumeOn(platform::Executor::AnyThread);
      if (_isBootstrapCancelled) {
        L::LogWarning("[Bootstrap] Cancelled while waiting for config");
        co_return BootstrapResult::ErrorCancelled;
      }
    }
  }
  // Stays empty unless a login of this type is there. IsLoggedIn answers yes for Custom alone, so
  // the id checks below concern that type, and an Apple link goes on without an id to store.
  std::optional<std::string> uniqueId;
  if (m_authentication.IsLoggedIn(type)) {
    uniqueId = m_authentication.GetUniqueId(type);
    if (!uniqueId || uniqueId->empty()) co_return BootstrapResult::ErrorMissingId;
    if (!_saveData->IsUniqueId(type, *uniqueId)) co_return BootstrapResult::ErrorAlreadyLinked;
  }
  if (type != AuthType::Facebook && type != AuthType::Custom && type != AuthType::Apple)
    co_return BootstrapResult::ErrorUnsupportedAuth;

  if (NkBootstrap) {
    NkStorageUtility::WipeLocalCredentials();
  } else {
    NkBootstrap = std::make_unique<NkStorageUtility>();
    const NkError init = NkBootstrap->Initialize(*m_storageConfig);
    if (init != NkError::ErrorOk) {
      L::LogNakamaException("Failed to init storage bootstrap", init);
      co_return BootstrapResult::ErrorBackendException;
    }
    // The manager owns NkBootstrap and NkBootstrap holds these callbacks, so a shared pointer in
    // them would form a ring that keeps both alive for good.
    const std::weak_ptr<QVCloudSaveManager> weak = weak_from_this();
    (void)NkBootstrap->SetConnectStatusNotification([weak](const NkStorageConnectionStatus& status) {
      if (const auto manager = weak.lock()) manager->OnBootstrapConnectNotification(status);
    });
    NkBootstrap->SetNotifyDisconnect([weak] {
      if (const auto manager = weak.lock()) manager->OnBootstrapDisconnectNotification();
    });
  }
  const NkError client = NkBootstrap->MakeClientClearToken();
  // A client that exists already is accepted, as it happens when an earlier attempt made one in
  // this run.
  if (client != NkError::ErrorOk && client != NkError::ErrorIClientExists) {
    L::LogNakamaException("NKStorage.MakeClient failed", client);
    co_return BootstrapResult::ErrorBackendException;
  }
  // A first link has LastAuthType None and counts as no change. If the last link used Apple and
  // the new login is Custom, the client first signs in with the stored Apple token and LinkConnect
  // then joins the Custom login to that same account; signing in with the new token directly would
  // not reach the old save through it.
  const bool isChangeAuth = _saveData->LastAuthType != AuthType::None && _saveData->LastAuthType != type;
  NkError identity = NkError::PlainCopyOf(NkError::ErrorOk);
  if (isChangeAuth) {
    L::Log(TextFormat::Format("Detected auth change from {0} to {1}, connect with last creds so we can link",
                              NkAuthTypeName(_saveData->LastAuthType), NkAuthTypeName(type)));
    identity = NkStorageUtility::SetAuthenticatingId(_saveData->LastAuthToken.value_or(""), _saveData->LastAuthType);
  } else {
    identity = NkStorageUtility::SetAuthenticatingId(*_saveData->AuthToken, type);
  }
  if (identity != NkError::ErrorOk) {
    L::LogNakamaException("SetAuthenticatingId failed", identity);
    co_return BootstrapResult::ErrorBackendException;
  }

  const BootstrapResult connected = co_await ConnectAttemptsAsync(isChangeAuth);
  if (connected != BootstrapResult::Success) co_return connected;
  // A connected socket means the game server's store holds the save.
  const std::string backendName = BackendNameOf(NkRespUserStore::RedirectionReturn::NakamaProduction);
  ErrorReporting::RecordKey("nkstorage_backend", backendName);

  if (isChangeAuth) {
    L::LogWarning(TextFormat::Format("Link and connect from {0} to {1}", NkAuthTypeName(_saveData->LastAuthType),
                                     NkAuthTypeName(type)));
    const NkError linked = co_await NkStorageUtility::LinkConnect(*_saveData->AuthToken, type, nullptr, {});
    co_await SimulateSlowConnectionAsync("LinkConnect");
    // Checked before the result of LinkConnect, because a cancelled attempt must not go on to
    // create an adapter, whatever the server answered.
    if (_isBootstrapCancelled) {
      L::LogWarning("[Bootstrap] Cancelled during LinkConnect");
      co_return BootstrapResult::ErrorCancelled;
    }
    if (linked != NkError::ErrorOk) {
      // The gRPC code 6 is ALREADY_EXISTS, so an error that carries it is treated like the
      // library's own ErrorAlreadyLinked. The player then gets the message about the linked
      // account and not the general one.
      if (linked == NkError::ErrorAlreadyLinked || linked.NakamaGrpcCode == 6)
        co_return BootstrapResult::ErrorAlreadyLinked;
      L::LogNakamaException(TextFormat::Format("Failed to link and connect from {0} to {1}",
                                               NkAuthTypeName(_saveData->LastAuthType), NkAuthTypeName(type)),
                            linked);
      co_return BootstrapResult::ErrorBackendException;
    }
  }

  StorageAdapter = CreateStorageAdapter(backendName);
  if (!StorageAdapter || !StorageAdapter->_Initialize()) {
    // An adapter that does not initialise is dropped at once, so StorageAdapter does not point to
    // one that cannot work while the caller deactivates.
    StorageAdapter.reset();
    co_return BootstrapResult::ErrorUnknown;
  }
  _saveData->Backend = backendName;
  // The Last values change only after the adapter is ready. A failed change of login thus keeps
  // the credentials of the last good link, which the next attempt needs to sign in before it can
  // join a new login.
  _saveData->LastAuthType = type;
  _saveData->LastAuthToken = _saveData->AuthToken;
  if (uniqueId && !uniqueId->empty()) _saveData->SetUniqueId(type, *uniqueId);
  PersistCloudState();
  co_return BootstrapResult::Success;
}

// The one redirect to GameSparks production gives GAMESPARK, and any other value falls to NAKAMA.
// BootstrapAsync passes NakamaProduction, so its links use the Nakama storage.
std::string QVCloudSaveManager::BackendNameOf(NkRespUserStore::RedirectionReturn redirect) {
  return redirect == NkRespUserStore::RedirectionReturn::GamesparksProduction ? GAMESPARK : NAKAMA;
}

std::shared_ptr<BaseCloudStorage> QVCloudSaveManager::CreateStorageAdapter(const std::string& backendName) {
  if (backendName == GAMESPARK) {
    L::Log("Disconnect from NkStorage bootstrap");
    NkStorageUtility::WipeLocalCredentials();
    L::Log("Enable GameSparks cloud save adapter");
    return std::make_shared<GamesparkCloudStorage>(weak_from_this());
  }
  if (!NkBootstrap) return nullptr;
  L::Log("Enable NKStorage cloud save adapter");
  // The adapter keeps a reference to the object NkBootstrap owns, not a share in it, so that
  // object must not be replaced while an adapter made from it lives.
  return std::make_shared<NakamaCloudStorage>(weak_from_this(), *NkBootstrap);
}

// One try is good when Connect succeeds and the socket's notification arrives as well. A try that
// fails in either way goes to the shared counting and waiting at the end of the loop, while a
// cancellation leaves at once.
platform::Task<BootstrapResult> QVCloudSaveManager::ConnectAttemptsAsync(bool isChangeAuth) {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  constexpr int maxTries = 3;
  int numTries = 0;
  int retryDelay = kRetryDelayMs;
  m_connectAttempts = 0;
  m_lastConnectError.reset();
  while (true) {
    ++m_connectAttempts;
    // Reset before Connect, since the notification may come in while Connect is still awaited; a
    // reset afterwards would lose it and end in a timeout.
    _isBootstrapConnected = false;
    NkError bootResult = co_await NkBootstrap->Connect("Bootstrap");
    m_lastConnectError = bootResult;
    co_await SimulateSlowConnectionAsync("Connect");
    if (_isBootstrapCancelled) {
      L::LogWarning("[Bootstrap] Cancelled while connecting");
      co_return BootstrapResult::ErrorCancelled;
    }
    // During a change of login the old credentials are being used. If the server refuses them, the
    // same token is not tried again and the attempt ends here.
    if (isChangeAuth && (bootResult == NkError::ErrorAuthException || bootResult == NkError::ErrorAuthApiException))
      co_return BootstrapResult::ErrorBackendException;
    if (bootResult == NkError::ErrorOk) {
      // A good answer from Connect does not yet mean an open socket, which
      // OnBootstrapConnectNotification reports. When that has already happened, the polling is
      // skipped.
      if (!_isBootstrapConnected) {
        co_await SimulateSlowConnectionAsync("Socket");
        int totalWaitTime = 0;
        while (!_isBootstrapConnected) {
          // The sum counts planned steps, not measured time, so slow frames stretch the real wait.
          // The test stands before the wait and asks for more than the limit: with steps of 100
          // and a limit of 1000, the wait at 1000 still takes place and 1100 ends it.
          if (totalWaitTime > NK_CONNECT_TIMEOUT) {
            // The good result of Connect is replaced, so that the final report after the last try
            // names the timeout and not a success.
            bootResult = NkError::PlainCopyOf(NkError::ErrorCallerTimeout);
            break;
          }
          co_await WaitAsync(kSocketPollMs).ResumeOn(platform::Executor::AnyThread);
          totalWaitTime += kSocketPollMs;
          if (_isBootstrapCancelled) {
            L::LogWarning("[Bootstrap] Cancelled while waiting for socket connection");
            co_return BootstrapResult::ErrorCancelled;
          }
        }
      }
      if (_isBootstrapConnected) {
        if (_isBootstrapCancelled) {
          L::LogWarning("[Bootstrap] Cancelled while waiting for GetUserStore");
          co_return BootstrapResult::ErrorCancelled;
        }
        co_return BootstrapResult::Success;
      }
    }
    ++numTries;
    // The count goes up before the test, so the limit of 3 allows four connect tries in all: the
    // first one and three repeats.
    if (numTries > maxTries) {
      L::LogNakamaException("GetUserStore failed to resolve", bootResult);
      co_return BootstrapResult::ErrorBackendException;
    }
    co_await WaitAsync(retryDelay).ResumeOn(platform::Executor::AnyThread);
    // The delay is multiplied after it was used. With a start of D the three waits are D, D and
    // 2D: the first failure multiplies by 1 and the second by 2, and the product of the third is
    // waited when no try remains between it and the end, that is, not at all.
    retryDelay *= numTries;
    if (_isBootstrapCancelled) {
      L::LogWarning("[Bootstrap] Cancelled while waiting to retry");
      co_return BootstrapResult::ErrorCancelled;
    }
  }
}

platform::Task<void> QVCloudSaveManager::ConnectAsync() {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  // The local copy keeps the adapter alive during the wait below, although Deactivate may reset
  // StorageAdapter in that time.
  const std::shared_ptr<BaseCloudStorage> adapter = StorageAdapter;
  if (!adapter || !_saveData) co_return;
  _isConnectCancelled = false;
  _isConnecting = true;
  ConnectResult result = ConnectResult::ErrorUnknown;
  try {
    result = co_await adapter->_ConnectAsync(_saveData->AuthType, _saveData->AuthToken.value_or(""));
    co_await SimulateSlowConnectionAsync("ConnectAsync");
  } catch (...) {
    _isConnecting = false;
    throw;
  }
  // Cleared before the results are handled, for TryFactoryReset inside Deactivate does nothing
  // while a connect is marked as running.
  _isConnecting = false;
  switch (result) {
    case ConnectResult::Success:
      break;
    // Losing the ownership has its own dialog, and no retry is planned: the link ends here even if
    // it was active.
    case ConnectResult::ErrorLostOwnership:
      Deactivate("lost_ownership");
      Show_OwnershipLost();
      co_return;
    case ConnectResult::ErrorCancelled:
      L::LogWarning("[Connect] Deactivated during adapter connect");
      if (KeepLinkThroughOutage("connect_cancelled", true)) co_return;
      Deactivate("connect_cancelled");
      Show_GenericConnection_Fail();
      co_return;
    case ConnectResult::ErrorTimeout:
    case ConnectResult::ErrorBackendException:
    case ConnectResult::ErrorBackendNotReady:
      // An active link survives these three results and is tried again later. For a first link
      // KeepLinkThroughOutage returns false, and the attempt ends with the dialog.
      if (KeepLinkThroughOutage(ConnectResultName(result), true)) co_return;
      Deactivate(ConnectResultName(result));
      Show_GenericConnection_Fail();
      co_return;
    default:
      Deactivate(ConnectResultName(result));
      Show_GenericConnection_Fail();
      co_return;
  }
  _isConnected = true;
  const AuthType type = _saveData->AuthType;
  // This test parts the two ways on: a link that was active before goes to ReactivateAsync and
  // skips the choice between saves, while a new one goes through ActivateAsync below.
  if (IsActive()) {
    if (m_relinkFailures > 0) L::Log(TextFormat::Format("Relinked after {0} failed tries", m_relinkFailures));
    m_relinkFailures = 0;
    m_relinkRetryAt.reset();
    // Copied before the flag is cleared, since it still decides below whether the player is moved
    // to the world map.
    const bool quiet = m_quietRelink;
    m_quietRelink = false;
    SendCloudEvent("reactivate", std::string(NkAuthTypeName(type)));
    QVTaskExtensions::DoNotAwait(ReactivateAsync(adapter));
    // A retry after an outage runs under the game being played: it leaves the player where they are.
    if (quiet) co_return;
    // The world map's own scene change replaces the link's transition.
    HideLinkTransition(false);
    if (m_services.loadWorldMap) m_services.loadWorldMap();
    co_return;
  }
  switch (type) {
    case AuthType::Custom: {
      // The id event is sent before the activation is known to succeed, as the connection with
      // this account already stands.
      if (const IAuthenticationService* auth = AuthService()) IdLinkEvent::LinkCustom(auth->PlayerId());
      QVTaskExtensions::DoNotAwait(ActivateAsync(type, _saveData->AuthToken.value_or("")));
      break;
    }
    case AuthType::Facebook: {
      ServiceLocator& locator = ServiceLocator::Instance();
      if (locator.HasService<IFacebookService>())
        if (const auto fbId = locator.GetService<IFacebookService>().GetUserId()) IdLinkEvent::LinkFacebook(*fbId);
      QVTaskExtensions::DoNotAwait(ActivateAsync(type, _saveData->AuthToken.value_or("")));
      break;
    }
    case AuthType::Apple: {
      // The Apple user's id, never the sign-in token the link keeps.
      IAppleSignInService* apple = m_services.appleAdapter ? m_services.appleAdapter() : nullptr;
      if (const AppleUser* me = apple ? apple->GetMe() : nullptr) IdLinkEvent::LinkApple(me->UserId);
      QVTaskExtensions::DoNotAwait(ActivateAsync(type, _saveData->AuthToken.value_or("")));
      break;
    }
    default:
      Deactivate("unsupported_auth");
      break;
  }
}

platform::Task<void> QVCloudSaveManager::ReactivateAsync(std::shared_ptr<BaseCloudStorage> adapter) {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  ++m_uploadsUnderWay;
  // The destructor lowers the count on a normal end and on an exception alike, so a failed
  // reactivation does not leave uploads marked as under way.
  struct Done {
    int& count;
    ~Done() { --count; }
  } done{m_uploadsUnderWay};
  co_await adapter->_ReactivateAsync();
}

platform::Task<void> QVCloudSaveManager::ActivateAsync(AuthType authType, std::string token) {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  const std::shared_ptr<BaseCloudStorage> adapter = StorageAdapter;
  if (!adapter) co_return;
  // The flag doubles as the sign of a cancellation: Deactivate clears it, so if it is false after
  // the wait, the answer belongs to a link that was given up and is not handled as a result.
  _isActivating = true;
  const ActivationResult result = co_await adapter->_ActivateAsync(authType, std::move(token));
  if (_isActivating) {
    HandleActivateResult(authType, result);
  } else {
    Deactivate("activation_cancelled");
    Show_GenericConnection_Fail();
  }
}

// Each outcome ends in one of three ways: the link is made active, it is taken down through
// Deactivate with a dialog, or the choice between two saves is put to the player. The analytics
// calls name "cloud_settings" directly, whatever dialog is open at that moment.
void QVCloudSaveManager::HandleActivateResult(AuthType authType, const ActivationResult& result) {
  HideLinkTransition(true);
  const auto send = [](const char* type, const std::optional<std::string>& details) {
    QVAnalyticsHelper::SendCloudSaveEvent(type, "cloud_settings", details);
  };
  const auto keepLocalData = [this] {
    if (IAuthenticationService* auth = AuthService()) auth->SetDeleteDataOnLogout(false);
  };
  switch (result.result) {
    case ActivationResultType::ErrorAlreadyLinked:
      send("cloud_fail", result.error);
      keepLocalData();
      Deactivate("already_linked");
      Show_AlreadyLinked_Fail();
      return;
    case ActivationResultType::Mismatch: {
      std::string detail = "mismatch_error";
      if (result.mismatch) {
        // The verdict is taken on the app version that wrote the remote save. Error ends the link
        // with "version_req_fail"; any other verdict shows the choice, and the popup is told
        // whether syncing the remote copy is allowed.
        const QVCloudSaveVersionChecker::Result verdict = CanSyncRemoteVersion(result.mismatch->remoteMetadata.appVersion);
        if (verdict != QVCloudSaveVersionChecker::Result::Error) {
          // The player chooses; the activation stays under way until the choice comes back.
          send("cloud_success", std::nullopt);
          auto definition = std::make_shared<CloudSaveMismatchPopupDefinition>(
              CloudSaveMismatchPopupDefinition::Type::SAVE_FOUND, *result.mismatch,
              verdict == QVCloudSaveVersionChecker::Result::Allowed);
          // A tap outside must not close the popup, because the activation stays open until an
          // answer comes back.
          definition->SetExternalTapClose(false);
          m_awaitingChoice = true;
          PopupManager::Show(std::move(definition), PopupAdditionMode::ENQUEUE);
          return;
        }
        detail = "version_req_fail";
      }
      send("cloud_fail", detail);
      keepLocalData();
      Deactivate(detail);
      Show_GenericConnection_Fail();
      return;
    }
    case ActivationResultType::Success:
      send("cloud_success", std::string(NkAuthTypeName(authType)));
      if (authType == AuthType::Custom || authType == AuthType::Apple) {
        if (!_isActivating) {
          Show_GenericConnection_Fail();
          return;
        }
        // Cleared ahead of SetIsActive(true), which writes the state. The other way round, the
        // stored copy would still say that the first link is pending, and the next launch would
        // begin it anew.
        _saveData->FirstLinkPending = false;
        SetIsActive(true);
        _isActivating = false;
        Modal_CloudSaveSettings::ShowCloudConnectedPopupAndAwardBonus(*this, nullptr);
        // Started after the link is active, as the manager's upload calls refuse to work before
        // that. Nothing waits for it, so the popup is not held up.
        QVTaskExtensions::DoNotAwait(QVSaveLoad::CloudSaveAll());
        return;
      }
      if (authType == AuthType::Facebook) {
        // No social-network adapter is registered in this edition, so nothing can be linked to it.
        Deactivate("link_fb_fail");
        return;
      }
      throw std::invalid_argument(TextFormat::Format("Unsupported auth type={0}", NkAuthTypeName(authType)));
    case ActivationResultType::ErrorGeneric:
    default: {
      send("cloud_fail", result.error);
      keepLocalData();
      // An empty error text is replaced, so that the logs and reports get a readable reason.
      Deactivate(result.error.empty() ? std::string("unknown_error") : result.error);
      Show_GenericConnection_Fail();
      return;
    }
  }
}

void QVCloudSaveManager::HideLinkTransition(bool toWorldMap) {
  // Every way out of a link calls this, some of them twice. The flag makes the second call do
  // nothing, and it also protects a loading screen that some other part of the game has put up.
  if (!m_linkTransitionShown) return;
  m_linkTransitionShown = false;
  // The place the attempt started in; a link starts only once the game has loaded, so a place not
  // known yet is the world map.
  const UIPanelManager::State previous = m_transitionReturnState;
  const bool known =
      previous != UIPanelManager::State::Uninitialized && previous != UIPanelManager::State::LoadingScene;
  UIPanelManager::HideLoadTransition(toWorldMap || !known ? UIPanelManager::State::InWorldMap : previous);
}

// Waits without blocking the main thread: a small function object posts itself to that thread
// again each time it runs, until the engine's real time clock has reached the end time, and then
// completes the task. Without an engine, or for zero or less, the task is complete from the start.
platform::Task<void> QVCloudSaveManager::WaitAsync(int milliseconds) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || milliseconds <= 0) return platform::Task<void>::FromResult();
  platform::TaskCompletionSource<void> source;
  struct Wait {
    double until;
    // Marked mutable because the call operator is const and still has to complete the task. The
    // copies of the source that travel with each post stand for the same task as the one returned
    // below.
    mutable platform::TaskCompletionSource<void> source;
    void operator()() const {
      platform::Engine* current = platform::Engine::Current();
      // A vanished engine also completes the task, so that the waiting coroutine can resume and
      // does not hang.
      if (!current || current->clock().realtimeSinceStartup() >= until - 1e-9) {
        source.TrySetResult();
      } else {
        current->PostToMainThread(*this);
      }
    }
  };
  engine->PostToMainThread(Wait{engine->clock().realtimeSinceStartup() + milliseconds / 1000.0, source});
  return source.GetTask();
}

std::string QVCloudSaveManager::NewGenerationId() {
  std::random_device seed;
  // The distribution draws unsigned values, as the standard does not define it for character
  // types. Sixteen draws from 0 to 255 with two digits each give an id of 32 hexadecimal digits.
  std::uniform_int_distribution<unsigned> byte(0, 255);
  std::string id;
  char hex[3];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(hex, sizeof(hex), "%02x", byte(seed));
    id += hex;
  }
  return id;
}

void QVCloudSaveManager::OnBootstrapConnectNotification(const NkStorageConnectionStatus&) {
  // A disconnect sets the cancel flag, so a socket that opens afterwards takes it back, and the
  // attempt in progress may go on.
  _isBootstrapCancelled = false;
  _isBootstrapConnected = true;
}

// This just sets flags and ends no link by itself. A running bootstrap sees them at its next check
// and returns ErrorCancelled, after which KeepLinkThroughOutage decides; with no attempt running,
// the next one resets them at its start.
void QVCloudSaveManager::OnBootstrapDisconnectNotification() {
  L::LogWarning("Received disconnect notification from NkStorage backend!");
  _isConnectCancelled = true;
  _isBootstrapCancelled = true;
  _isBootstrapConnected = false;
}

// Completes at once, so the calls to it in the link steps add no delay.
platform::Task<void> QVCloudSaveManager::SimulateSlowConnectionAsync(const std::string&) {
  return platform::Task<void>::FromResult();
}

bool QVCloudSaveManager::LastSignInRefusedTheAccount() const {
  // With no connect result on record nothing was refused, so the failure may still count as an
  // outage. One matching code of either kind is enough for a refusal.
  if (!m_lastConnectError) return false;
  const std::int64_t http = m_lastConnectError->NakamaStatusCode;
  const std::int32_t grpc = m_lastConnectError->NakamaGrpcCode;
  // Unauthenticated, not found, permission denied: the server answered, and refused the login.
  return http == 401 || http == 403 || http == 404 || grpc == 16 || grpc == 5 || grpc == 7;
}

// Returns true when the link stays and a retry is planned, and the caller must then leave out
// Deactivate, which would clear the pending files. False leaves the failure to the caller.
bool QVCloudSaveManager::KeepLinkThroughOutage(const std::string& reason, bool transport) {
  // A first link is not kept, since it has no earlier success to go back to. After a Deactivate
  // during the attempt IsActive is false, so a link the player has ended is not revived here.
  if (!transport || !_saveData || !IsActive() || _saveData->FirstLinkPending) return false;
  if (LastSignInRefusedTheAccount()) {
    L::LogWarning(TextFormat::Format("Relink refused by the server for the account ({0})", reason));
    return false;
  }
  // The count is read before it goes up, so the first failure waits the base time, the second
  // twice and the fourth eight times as long, up to the maximum. Holding the shift at 6, a factor
  // of 64, keeps the product from overflowing however long the outage lasts.
  const int shift = std::min(m_relinkFailures, 6);
  const int delayMs = std::min(kRelinkRetryMaxMs, kRelinkRetryBaseMs << shift);
  ++m_relinkFailures;
  L::LogWarning(TextFormat::Format(
      "Relink failed ({0}), try {1}; the link and its {2} pending files are kept, the next try in {3} s", reason,
      m_relinkFailures, _saveData->PendingFiles.size() + _saveData->FailedFiles.size(), delayMs / 1000));
  m_quietRelink = false;
  _isConnected = false;
  // The adapter goes although the link stays active; the next attempt builds a new one. The
  // pending and failed sets are left alone, so their files go up after the relink.
  StorageAdapter.reset();
  HideLinkTransition(false);
  platform::Engine* engine = platform::Engine::Current();
  m_relinkRetryAt = (engine ? engine->clock().realtimeSinceStartup() : 0.0) + delayMs / 1000.0;
  PersistCloudState();
  return true;
}

// --- Deactivation and reset ---

void QVCloudSaveManager::Deactivate(const std::string& reason) {
  if (!_saveData) _saveData = std::make_shared<SaveData_Cloud>();
  L::LogWarning(TextFormat::Format(
      "Deactivate. reason='{0}', IsActive={1}, _isActivating={2}, _isAuthenticating={3}, "
      "_isSyncing={4}",
      reason, TrueFalse(IsActive()), TrueFalse(_isActivating), TrueFalse(_isConnecting), TrueFalse(_isSyncing)));
  // These three are copied now, because the fields are cleared below and the sign-out further down
  // still has to know whose link it was.
  const bool wasActive = IsActive();
  const AuthType authType = _saveData->AuthType;
  const std::optional<std::string> authToken = _saveData->AuthToken;
  if (wasActive) ErrorReporting::RecordKey("nkstorage_deactivate", reason);
  QVAnalyticsHelper::SendCloudSaveEvent(
      "deactivate", GetCurrentScreenId(),
      TextFormat::Format("{0} active={1} auth={2}", reason, TrueFalse(wasActive), NkAuthTypeName(authType)),
      AnalyticsCommonFields::No);
  // A running attempt is not stopped on the spot. It meets the flag after its current wait,
  // returns as cancelled and calls Deactivate again, this time with its running flag cleared, so
  // that the reset at the end goes through.
  if (_isBootstrapping) _isBootstrapCancelled = true;
  if (_isConnecting) _isConnectCancelled = true;
  m_relinkRetryAt.reset();
  m_relinkFailures = 0;
  m_quietRelink = false;
  _isActivating = false;
  m_awaitingChoice = false;
  _isConnected = false;
  _isFetchingCatalog = false;
  // Cleared before the write below, so that the next launch does not take an ended first link for
  // an interrupted one.
  _saveData->FirstLinkPending = false;
  HideLinkTransition(false);
  _saveData->AuthType = AuthType::None;
  _saveData->AuthToken.reset();
  _saveData->PendingFiles.clear();
  _saveData->FailedFiles.clear();
  SetIsActive(false);
  // Comes after SetIsActive(false), which still tells the adapter about the deactivation.
  StorageAdapter.reset();
  // SetIsActive writes the state when the value changed. An inactive link had no change, and the
  // cleared credentials and file sets would otherwise stay on disk.
  if (!wasActive) PersistCloudState();
  NkStorageUtility::WipeLocalCredentials();
  // The China login is signed out only when it is the link's own account: a login of another
  // account (a lost link at launch) stays, so that it is linked next.
  const bool otherChinaLogin = authType == AuthType::Custom && m_authentication.GetActiveAuthToken(AuthType::Custom) &&
                               !m_authentication.GetActiveAuthToken(AuthType::Custom)->empty() &&
                               m_authentication.GetActiveAuthToken(AuthType::Custom) != authToken;
  // With a link of "p1" and a login of "p1" the login is signed out; with a login of "p2" it
  // stays.
  if ((authType == AuthType::Apple || authType == AuthType::Custom || authType == AuthType::Facebook) &&
      !otherChinaLogin) {
    // Only a sign-out the player asked for may take the local data with it.
    if (!PlayerAskedToSignOut(reason)) {
      // Set before Logout, which is the call that could act on it.
      if (IAuthenticationService* auth = AuthService()) auth->SetDeleteDataOnLogout(false);
    }
    m_authentication.Logout(authType);
  }
  TryFactoryReset();
}

void QVCloudSaveManager::TryFactoryReset() {
  L::Log(TextFormat::Format("TryFactoryReset active={0} boot={1}, connect={2}", TrueFalse(IsActive()),
                            TrueFalse(_isBootstrapping), TrueFalse(_isConnecting)));
  // An active link keeps its credentials; the reset is for a link that has ended or never came
  // about.
  if (IsActive()) return;
  // Clearing the credentials under a running coroutine would change the login it is working with.
  // The attempt brings this method up again through Deactivate when it ends.
  if (_isBootstrapping || _isConnecting) {
    L::LogWarning(TextFormat::Format("Factory reset blocked, connection already in progress: boot={0}, connect={1}",
                                     TrueFalse(_isBootstrapping), TrueFalse(_isConnecting)));
    return;
  }
  // Lets PerFrameUpdate pick up the next login; that check also asks for AuthType None, hence the
  // clearing below.
  _isWaitingForAuth = true;
  if (_saveData) {
    _saveData->AuthType = AuthType::None;
    _saveData->AuthToken.reset();
  }
}

platform::Task<bool> QVCloudSaveManager::ClearAllData() {
  if (!StorageAdapter) {
    L::LogWarning("Tried to ClearAllData while StorageAdapter is null!");
    // With no adapter there is nothing to clear from here, and the caller gets true just as after
    // a completed deletion.
    return platform::Task<bool>::FromResult(true);
  }
  L::LogWarning("Clear all data from the cloud!");
  return StorageAdapter->_ClearAllDataAsync();
}

void QVCloudSaveManager::HardDelete() {
  if (!StorageAdapter) return;
  StorageAdapter->HardDelete();
  // The empty token stops a later reconnect: PerFrameUpdate does not count it as cached, and
  // BootstrapAsync returns ErrorMissingToken for it. The pending deletion itself is left to the
  // adapter.
  if (_saveData) _saveData->AuthToken = std::string();
  PersistCloudState();
}

// --- Dialogs ---

void QVCloudSaveManager::ShowOneButton(const std::string& headerTerm, const std::string& bodyTerm) {
  // Open popups go first, so the notice does not lie over a cloud dialog whose link has just
  // ended.
  PopupManager::CloseAll();
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(Localized(headerTerm), Localized(bodyTerm)),
                     PopupAdditionMode::STACK);
}

void QVCloudSaveManager::Show_GenericConnection_Fail() {
  // Failures during the launch show nothing: before the first scene there is no place for a
  // dialog, and the sync mark set by Show_HudError is left out as well.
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
  PopupManager::Show(std::make_shared<Modal_OwnershipLostDefinition>(), PopupAdditionMode::STACK);
  Show_HudError();
}

void QVCloudSaveManager::Show_HudError() {
  // The second value means failed, as in SaveAsync, so a lost link shows as a failed sync although
  // no upload ran.
  lastSyncInfo = SyncInfo{SyncTimeNow(), true};
}

void QVCloudSaveManager::Show_AppleConnection_Fail() {
  ShowOneButton("Script/Cloud_Modal_DisconnectFB_Success_Header", "Dialogs/Cloud_Modal_DisconnectApple_Success_Body");
}

void QVCloudSaveManager::Show_FacebookConnection_Fail() {
  ShowOneButton("Script/Cloud_Modal_DisconnectFB_Success_Header", "Script/Cloud_Modal_DisconnectFB_Success_Body");
}

// --- Sign-in events ---

void QVCloudSaveManager::OnAppleLogin() {
  if (CachedAuthType() != AuthType::None)
    L::LogWarning(TextFormat::Format("Received Apple login event but we already logged in, authType={0}",
                                     NkAuthTypeName(CachedAuthType())));
  FlushPreferences();
}

void QVCloudSaveManager::OnAppleLoginFailed(AppleSignInErrors, const std::string&) {
  // A failed Apple sign-in matters only to a link made with Apple. A link of another type, or
  // none, is left as it is and just the preferences are written.
  if (CachedAuthType() == AuthType::Apple) {
    Deactivate("apple_login_failed");
    Show_AppleConnection_Fail();
  }
  FlushPreferences();
}

void QVCloudSaveManager::OnAppleLogout() {
  const AuthType type = CachedAuthType();
  // Only a link made with Apple ends with the Apple sign-out; a China link is no Apple account's.
  if (type == AuthType::Apple) {
    // Deactivate sets the stored type to None before it signs out of Apple. A sign-out event
    // raised by that call would find None and not end the link a second time.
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

// The same pattern as for Apple: a link of this type is ended first and the dialog follows, since
// the dialog closes every other popup. The preferences are written whichever way the test goes.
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
  // A sign-out from an account the link does not use is just logged, and only if a connected
  // adapter is there to make it worth noting.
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
  if (!IsActive()) return;
  AVRG18172();
}

void QVCloudSaveManager::AVRG18172() {
  // The flag is part of the stored cloud state, so the repair runs once for that state and not at
  // every visit to the camp.
  if (!_saveData || _saveData->AVRG18172) return;
  const CapacityRestore coin = AVRG18172_RestoreCapacity(CategoryID::CoinStorage, CurrencyID::Emblems);
  const CapacityRestore stone = AVRG18172_RestoreCapacity(CategoryID::StoneStorage, CurrencyID::Stone);
  if (coin.restored || stone.restored) {
    ErrorReporting::RecordException(
        "AVRG18172", "Restored capacities to expected values",
        ErrorKeys{{"AVRG18172", TextFormat::Format("coin={0}/{1}, stone={2}/{3}", coin.before, coin.after, stone.before,
                                                   stone.after)}});
  }
  // Set even when both capacities were already right, so the comparison is not repeated and a
  // later, intended difference is not touched.
  _saveData->AVRG18172 = true;
  PersistCloudState();
}

// Raises a capacity that is too low and lets a higher one stand. With a base of 1000 and 500 from
// the board the expected value is 1500: a cap of 1200 becomes 1500, a cap of 2000 is left alone
// and restored stays false.
QVCloudSaveManager::CapacityRestore QVCloudSaveManager::AVRG18172_RestoreCapacity(CategoryID category,
                                                                                  CurrencyID currency) {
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
  // Read back after the change, so the report shows the capacity that is in force and not just the
  // one asked for.
  result.after = Currencies::GetCurrencyCapWithoutBoost(currency);
  result.restored = true;
  return result;
}

// --- What the save engine asks ---

bool QVCloudSaveManager::CanSave() const {
  // A missing function counts as not loaded, so nothing is uploaded before the game data is known
  // to be there; uploading earlier could replace a good remote save with an unfinished one.
  const bool loaded = m_services.gameDataLoaded && m_services.gameDataLoaded();
  return _saveData && IsReady() && IsActive() && loaded && !IsBusy();
}

platform::Task<void> QVCloudSaveManager::SetPendingAsync(std::vector<std::string> fileIds) {
  const std::shared_ptr<BaseCloudStorage> adapter = StorageAdapter;
  // With no active link the ids are dropped and the task is already complete; the caller sees no
  // error.
  if (!adapter || !_saveData || !IsActive()) return platform::Task<void>::FromResult();
  return adapter->_SetPendingAsync(std::move(fileIds));
}

void QVCloudSaveManager::AddPending(const std::vector<std::string>& fileIds) {
  if (!_saveData) return;
  // The set takes an id once however often it is marked, and the write below carries it over a
  // restart.
  for (const std::string& id : fileIds) _saveData->PendingFiles.insert(id);
  PersistCloudState();
}

// Uploads batch after batch until nothing is pending, gives the failed files one more chance, and
// then has the metadata written. Files marked during that write start another round.
platform::Task<CloudSaveResult> QVCloudSaveManager::SavePendingFilesAsync(DataHandler provider) {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  ++m_uploadsUnderWay;
  // The guard lowers the count at every co_return and on an exception, of which this method has
  // many.
  struct Done {
    int& count;
    ~Done() { --count; }
  } done{m_uploadsUnderWay};
  bool retriedFailed = false;
  CloudSaveResult result = CloudSaveResult::Success;
  // Files saved while the metadata was being written are marked meanwhile: the pass goes on with
  // them (and writes the metadata again), a few rounds at most should saves keep coming.
  constexpr int kRounds = 3;
  for (int round = 1;; ++round) {
    while (true) {
      if (!CanSave()) co_return CloudSaveResult::ErrorCantSave;
      const int pendingBefore = GetPendingCount();
      result = co_await SaveAsync(provider, true);
      if (!retriedFailed && !HasPending()) {
        // Failed files come back once per call. If "a" fails all its tries, it leaves the pending
        // set, is put back here and goes through SaveAsync again; if it fails once more, it stays
        // in the failed set and the loop ends, where without the flag it would go round forever.
        retriedFailed = true;
        SetFailedFilesPending();
      }
      if (!HasPending()) break;
      if (result == CloudSaveResult::Success && !m_lastBatchHadIds && GetPendingCount() >= pendingBefore) {
        // The provider gave nothing while files wait: asking again would give nothing again.
        L::LogWarning(
            TextFormat::Format("The upload provider gave no file while {0} files are pending", GetPendingCount()));
        break;
      }
      // These results mean the link is gone, so further batches are pointless. After other errors
      // the loop goes on, because SaveAsync has moved the batch it gave up on out of the pending
      // set.
      if (result == CloudSaveResult::ErrorNotOwner || result == CloudSaveResult::ErrorDeactivatedDevice || !IsActive())
        co_return result;
    }
    // The pass emptied the pending set: the remote save is one whole generation now, and the metadata
    // that names it is written last.
    if (HasPending() || !IsActive()) break;
    // The cast gives null for a storage of another type, which keeps no such metadata, and the
    // pass is then complete.
    const auto nakama = std::dynamic_pointer_cast<NakamaCloudStorage>(StorageAdapter);
    if (!nakama || !nakama->MetadataOwed() || _isSyncing) break;
    // Held during the write so that no batch can start meanwhile: SaveAsync returns
    // ErrorCurrentlySyncing while it is set. Both ways out must clear it, or uploads would stay
    // blocked.
    _isSyncing = true;
    CloudSaveResult committed = CloudSaveResult::ErrorUnknown;
    try {
      committed = co_await nakama->CommitGenerationAsync();
    } catch (...) {
      _isSyncing = false;
      throw;
    }
    _isSyncing = false;
    if (committed != CloudSaveResult::Success) {
      lastSyncInfo = SyncInfo{SyncTimeNow(), true};
      // The files are up, but the pass still counts as failed, since the remote copy has no
      // metadata that fits them. The storage goes by MetadataOwed to know whether a later pass has
      // to write it.
      co_return committed;
    }
    if (!HasPending() || !IsActive() || round == kRounds) break;
  }
  co_return result;
}

// Sends one batch and repeats it after a failure, up to kMaxSaveTries. Success clears the ids,
// lost ownership ends the link and the game, and the last failure moves the ids to the failed set.
platform::Task<CloudSaveResult> QVCloudSaveManager::SaveAsync(DataHandler provider, bool isPartial) {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  if (!IsReady()) co_return CloudSaveResult::ErrorNotReady;
  if (!IsActive()) co_return CloudSaveResult::ErrorNotActive;
  if (_isSyncing) co_return CloudSaveResult::ErrorCurrentlySyncing;
  int tries = 0;
  while (true) {
    // Read again on each try, as the link may have been ended or rebuilt during the wait. A
    // missing adapter gives ErrorDeactivatedDevice and is handled like a lost device.
    const std::shared_ptr<BaseCloudStorage> adapter = StorageAdapter;
    _isSyncing = true;
    BatchResult batch;
    try {
      batch = adapter ? co_await adapter->_SaveAsync(provider, isPartial)
                      : BatchResult{CloudSaveResult::ErrorDeactivatedDevice, {}, {}};
    } catch (...) {
      _isSyncing = false;
      throw;
    }
    _isSyncing = false;
    m_lastBatchHadIds = !batch.ids.empty();
    // Noted after every try, good or bad, while LastSuccessfulSync further down moves only on
    // success.
    lastSyncInfo = SyncInfo{SyncTimeNow(), batch.result != CloudSaveResult::Success};
    // The link may have ended during the upload. Deactivate has emptied the file sets then, and
    // adding ids to them now would carry old work into the next link.
    if (!IsActive()) co_return CloudSaveResult::ErrorDeactivatedDevice;
    const std::vector<std::string> ids(batch.ids.begin(), batch.ids.end());
    if (batch.result == CloudSaveResult::Success) {
      std::vector<std::string> done;
      for (const std::string& id : ids) {
        // For the ids a and b with b in changedSince, just a is cleared: b was saved again while
        // its older text was on the way, so it stays pending and goes up in a later batch.
        if (!batch.changedSince.contains(id)) done.push_back(id);
      }
      ClearPending(done);
      for (const std::string& id : ids) _saveData->FailedFiles.erase(id);
      LastSuccessfulSync = SyncInfo{SyncTimeNow(), false};
      co_return CloudSaveResult::Success;
    }
    if (batch.result == CloudSaveResult::ErrorNotOwner || batch.result == CloudSaveResult::ErrorDeactivatedDevice) {
      // The link is taken down and written off before the game is stopped, so the next launch does
      // not start with this device as an active one.
      Deactivate(CloudSaveResultName(batch.result));
      TerminateForLostOwnership();
      co_return batch.result;
    }
    ++tries;
    if (tries < kMaxSaveTries) {
      // The mark stays on during the pause, so no other batch slips in between two tries. The
      // pauses grow with the count: one delay after the first failure, two after the second.
      _isSyncing = true;
      co_await WaitAsync(tries * kRetryDelayMs).ResumeOn(platform::Executor::AnyThread);
      _isSyncing = false;
      if (!IsActive()) co_return CloudSaveResult::ErrorDeactivatedDevice;
      continue;
    }
    for (const std::string& id : ids) {
      // Moving the ids out of the pending set lets the caller's loop come to an end. The failed
      // set is stored too, so the files are not forgotten after a restart.
      _saveData->PendingFiles.erase(id);
      _saveData->FailedFiles.insert(id);
    }
    PersistCloudState();
    co_return batch.result;
  }
}

platform::Task<CloudSaveResult> QVCloudSaveManager::SaveAllFilesAsync() {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  // The adapter is used below without a null check, so this test has to come first.
  if (!CanSave()) co_return CloudSaveResult::ErrorCantSave;
  const std::shared_ptr<BaseCloudStorage> adapter = StorageAdapter;
  ++m_uploadsUnderWay;
  CloudSaveResult result = CloudSaveResult::ErrorUnknown;
  try {
    result = co_await adapter->_SaveAllFilesAsync();
  } catch (...) {
    // Lowered here as well as on the normal way, or an exception would leave an upload marked as
    // running.
    --m_uploadsUnderWay;
    throw;
  }
  --m_uploadsUnderWay;
  co_return result;
}

std::vector<std::string> QVCloudSaveManager::GetPending() const {
  if (!_saveData) return {};
  return {_saveData->PendingFiles.begin(), _saveData->PendingFiles.end()};
}

void QVCloudSaveManager::ClearPending(const std::vector<std::string>& fileIds) {
  if (!_saveData) return;
  for (const std::string& id : fileIds) _saveData->PendingFiles.erase(id);
  PersistCloudState();
}

void QVCloudSaveManager::ClearPendingAll() {
  if (!_saveData) return;
  _saveData->PendingFiles.clear();
  PersistCloudState();
}

void QVCloudSaveManager::SetFailedFilesPending() {
  if (!_saveData || _saveData->FailedFiles.empty()) return;
  // An id in both sets ends up pending once. The failed set is emptied afterwards, so that a file
  // is not counted twice.
  _saveData->PendingFiles.insert(_saveData->FailedFiles.begin(), _saveData->FailedFiles.end());
  _saveData->FailedFiles.clear();
  PersistCloudState();
}

std::vector<std::string> QVCloudSaveManager::GetAllCloudSaveFilenames() const {
  const IQVSyncManager* sync = QVSyncManager::Peek();
  if (!sync) return {};
  std::vector<std::string> names = sync->GetFilenames();
  // The cloud state itself is left out along with the excluded files: it holds this device's link
  // and credentials, and its upload bookkeeping would change with each upload.
  std::erase_if(names, [](const std::string& id) {
    return QVSaveLoad_Generated::IsExcludedFile(id) || id == SaveData_Cloud::ID;
  });
  return names;
}

std::optional<std::string> QVCloudSaveManager::PreferenceText(const char* key) const {
  const IPersistencyService* preferences = m_services.preferences ? m_services.preferences() : nullptr;
  // A missing key gives nothing, while a stored empty text comes back as an empty text, so the
  // metadata can tell the two apart.
  if (!preferences || !preferences->HasKey(key)) return std::nullopt;
  return preferences->GetString(key, "");
}

QVSaveMetaData QVCloudSaveManager::CreateMetaData() const {
  QVSaveMetaData metadata;
  // Without an engine the date, the offset and the version keep their defaults, and the totals and
  // ids are still added.
  if (platform::Engine* engine = platform::Engine::Current()) {
    metadata.dateUnixSeconds = static_cast<std::int64_t>(engine->clock().UtcNowSeconds());
    metadata.utcOffsetSeconds = engine->clock().UtcOffsetSeconds();
    metadata.appVersion = engine->application().version;
  }
  if (m_services.saveTotals) {
    const SaveTotals totals = m_services.saveTotals();
    metadata.stars = totals.stars;
    metadata.dragonPower = totals.dragonPower;
    metadata.moodPoints = totals.moodPoints;
  }
  metadata.friendTag = PreferenceText(kFriendTagPreference);
  metadata.nakamaId = PreferenceText(kNakamaUserIdPreference);
  return metadata;
}

void QVCloudSaveManager::OnAppPause() {
  // Just a pause in the middle of an upload counts. The mark is provisional: if the batch still
  // finishes, SaveAsync writes its own result over it.
  if (!StorageAdapter || !IsActive() || !_isSyncing) return;
  L::LogWarning("Application got paused while syncing. Flagging sync failed for current session");
  lastSyncInfo = SyncInfo{SyncTimeNow(), true};
}

void QVCloudSaveManager::TerminateForLostOwnership() {
  if (m_services.terminateForLostOwnership) m_services.terminateForLostOwnership();
}

platform::Task<void> QVCloudSaveManager::BeginCatalogFetchAsync() {
  const std::shared_ptr<QVCloudSaveManager> self = shared_from_this();
  while (_isSyncing) co_await WaitAsync(kSocketPollMs).ResumeOn(platform::Executor::AnyThread);
  // No wait lies between the last look at _isSyncing and this line, so on the main thread no
  // upload can start in the gap. Deactivate clears the flag too.
  _isFetchingCatalog = true;
}

// --- The save metadata ---

// --- Authentication ---

using Auth = QVCloudSaveManager::Authentication;

AuthType Auth::GetActiveAuthType() const {
  return IsLoggedIn(AuthType::Custom) ? AuthType::Custom : AuthType::None;
}

std::optional<std::string> Auth::GetActiveAuthToken(AuthType type) const {
  if (type != AuthType::Custom) return std::nullopt;
  const IAuthenticationService* auth = m_manager.AuthService();
  // The player id serves as the token, and it may be empty for a login that is not bound. Callers
  // therefore test for an empty text as well as for no value, as Deactivate does.
  return auth ? std::optional<std::string>(auth->PlayerId()) : std::nullopt;
}

std::optional<std::string> Auth::GetUniqueId(AuthType type) const {
  // The id and the token are the same text for a Custom login, and both are absent for the other
  // types.
  return GetActiveAuthToken(type);
}

bool Auth::IsAdapterSupported(AuthType type) const {
  switch (type) {
    case AuthType::Facebook:
    case AuthType::Custom:
      return true;
    case AuthType::Apple: {
      const bool enabled = m_manager.m_services.appleSignInEnabled && m_manager.m_services.appleSignInEnabled();
      IAppleSignInService* apple = m_manager.m_services.appleAdapter ? m_manager.m_services.appleAdapter() : nullptr;
      // Apple needs all three: the setting switched on, an adapter present and a device that
      // supports it. BootstrapAsync refuses the type otherwise.
      return enabled && apple && apple->IsSupported();
    }
    default:
      return false;
  }
}

bool Auth::IsBound(AuthType type) const {
  if (type != AuthType::Custom) return false;
  const IAuthenticationService* auth = m_manager.AuthService();
  // The vendor first: a guest login (asked every frame while the manager waits for a bound one) is
  // told without copying its player id.
  if (!auth || auth->LoginVendorName() == IAuthenticationService::kLocalLoginVendor) return false;
  return !auth->PlayerId().empty();
}

bool Auth::IsLoggedIn(AuthType type) const {
  // The unique id and the token of a login are both its player id, which a bound login has: the
  // check, made every frame, copies neither.
  return type == AuthType::Custom && IsBound(type);
}

void Auth::Login(AuthType type, std::function<void()> onSuccess, std::function<void()> onFailure) {
  switch (type) {
    case AuthType::Apple: {
      IAppleSignInService* apple = m_manager.m_services.appleAdapter ? m_manager.m_services.appleAdapter() : nullptr;
      if (!apple) {
        if (onFailure) onFailure();
        return;
      }
      // The adapter's failure callback carries a flag that callers of Login have no use for, so it
      // is dropped here. An empty onFailure is allowed.
      apple->Login(std::move(onSuccess), [onFailure = std::move(onFailure)](bool) {
        if (onFailure) onFailure();
      });
      return;
    }
    case AuthType::Custom: {
      // Old credentials and the old user go before the sign-in routine starts, so that it does not
      // find the earlier account and take it for the new login.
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
  // The routine gets a share in the manager, not a reference to this nested object, so both are
  // still there when it resumes in a later frame.
  return ChinaSignIn(m_manager.shared_from_this(), std::move(onSuccess));
}

// Runs over several frames: it waits for the login module, checks that a bound login came out of
// it, makes sure the sync connection is up and then logs in. It can stop quietly at several
// points, and onSuccess is then not called.
platform::Routine QVCloudSaveManager::ChinaSignIn(std::shared_ptr<QVCloudSaveManager> self,
                                                  std::function<void()> onSuccess) {
  std::shared_ptr<APromiseGameLoadModule> module =
      self->m_services.chinaAuthModule ? self->m_services.chinaAuthModule() : nullptr;
  if (!module) co_return;
  GameLoadModuleWait wait = PromiseUtility::WaitForGameLoadModule(module, [](APromiseGameLoadModule& failed) {
    ErrorReporting::RecordException(std::runtime_error(failed.ModuleName() + " failed"));
  });
  while (true) {
    const platform::Engine* engine = platform::Engine::Current();
    // The wait is fed the time of each frame, so it can follow its own time limits. Without an
    // engine it gets 0.
    if (!wait.KeepWaiting(engine ? engine->clock().deltaTime() : 0.0)) break;
    co_await platform::NextFrame{};
  }
  // A failed module stops the routine unless it is optional; in that case the vendor check below
  // decides.
  if (!module->Successful() && !module->IsOptionalModule()) co_return;
  IAuthenticationService* auth = self->AuthService();
  // A local guest login is no account to link a save to. The transition is shown after this test,
  // so leaving here leaves no loading screen behind.
  if (!auth || auth->LoginVendorName() == IAuthenticationService::kLocalLoginVendor) co_return;
  UIPanelManager::ShowLoadTransition(kLoadTransitionText);
  if (IQVSyncManager* sync = QVSyncManager::Peek()) {
    // Must come before the loop below, which waits for a connection that a disabled sync manager
    // would not make.
    if (!sync->IsEnabled()) sync->SetEnabled(true, true);
  }
  while (true) {
    // Looked up anew in each frame, since the manager may be created or replaced while the routine
    // waits.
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
    // Nothing to do for this type, but it must not reach the default: Deactivate calls Logout for
    // Facebook links too, and the exception would break off the clean-up.
    case AuthType::Facebook:
      return;
    default:
      throw std::invalid_argument(TextFormat::Format("Logout not supported for type={0}", NkAuthTypeName(type)));
  }
}

// --- The bonus flag and the inert fix ---

bool QVCloudSaveBonus::CollectedFirstTimeGemBonus(const IPersistencyService& preferences) {
  // The preference is the quick answer; the saved gift is read only when it is not set.
  if (preferences.GetBool(kCollectedPreference, false)) return true;
  // The saved gift (written with its gems) counts before its preference follows; one that does not
  // read (logged by the load) counts as collected, so the gems are never given twice.
  const QVSaveLoad::LoadResult<SaveData_CloudSaveGift> saved =
      QVSaveLoad::TryLoad<SaveData_CloudSaveGift>(SaveData_CloudSaveGift::ID);
  return saved.unreadable.has_value() || (saved.record && saved.record->collected);
}

void QVCloudSaveBonus::SetCollectedFirstTimeGemBonus(IPersistencyService& preferences, bool collected) {
  // The value is set without a flush of its own, and PersistData on the next line writes it, so
  // one write does for both.
  preferences.SetBool(kCollectedPreference, collected, PreferenceFlush::Later);
  preferences.PersistData();
}

bool QVCloudSaveFix::IsUserDataNotFoundException(const std::string& rawJson) {
  // With exceptions turned off, broken text gives a discarded value, which is no object, so the
  // next line answers false. An accepted answer has the shape {"result":{"type":"..."}}, and a
  // missing or differently typed part also gives false.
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
  // A key that was not set reads 0 and so counts as false, as does having no engine. Any number
  // other than 1 is false too.
  return preferences && preferences->GetInt(key, 0) == 1;
}

void SetPreference(const char* key, bool value) {
  platform::Preferences* preferences = EnginePreferences();
  if (!preferences) return;
  preferences->SetInt(key, value ? 1 : 0);
  // Asks for a write soon and does not wait for it, so the new value is readable at once but may
  // reach the disk a little later.
  preferences->SaveSoon();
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

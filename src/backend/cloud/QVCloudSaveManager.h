#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/cloud/BaseCloudStorage.h"
#include "backend/cloud/QVCloudSaveVersionChecker.h"
#include "backend/cloud/QVSaveMetaData.h"
#include "platform/async/Task.h"
#include "platform/engine/Routine.h"
#include "save/NkStorageUtility.h"
#include "save/facade/IQVCloudSaveManager.h"
#include "save/records/SaveData_Cloud.h"
#include "save/remote/NkConf.h"
#include "save/remote/NkResp.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {

class APromiseGameLoadModule;
class IAppleSignInService;
class IAuthenticationService;
class IPersistencyService;
class NkStorageConnectionStatus;
class SaveData_Experiment;
enum class AppleSignInErrors : std::int32_t;
enum class CategoryID : std::int32_t;
enum class CurrencyID;

enum class ClusterConfigIndex { Dev1, Qa1, ProdA, ProdB };
enum class BootstrapResult {
  Success,
  ErrorUnknown,
  ErrorCancelled,
  ErrorUnsupportedAuth,
  ErrorMissingToken,
  ErrorMissingId,
  ErrorAlreadyLinked,
  ErrorBackendException,
};
const char* ClusterConfigIndexName(ClusterConfigIndex index);
const char* BootstrapResultName(BootstrapResult result);

// An upload attempt (or a shown error) and whether it failed.
struct SyncInfo {
  std::chrono::system_clock::time_point Time;
  bool Failed = false;
};

// The totals of the local save that the save metadata reports.
struct SaveTotals {
  int stars = 0;
  int dragonPower = 0;
  int moodPoints = 0;
};

// Where the remote store is: the build's settings (content/config/settings.json, "cloudStorage"),
// with host, port and scheme replaced by the host's game server when it names one. The server key
// is a secret and is never logged.
struct CloudClusterSettings {
  std::string host;
  std::string serverKey;
  int port = 443;
  bool https = true;
};

// What cloud save takes from the layers around it; a member left empty reads as absent or false.
struct CloudSaveServices {
  // The edition's login (the China partner's); none while it is not registered.
  std::function<IAuthenticationService*()> authService;
  // Sign in with Apple; none while it is not registered.
  std::function<IAppleSignInService*()> appleAdapter;
  // The preference store (the first-connect bonus flag); none while it is not registered.
  std::function<IPersistencyService*()> preferences;
  // The in-house user id.
  std::function<std::string()> userId;
  // The game loaded its first scene; the game data is loaded.
  std::function<bool()> didFirstSceneLoad;
  std::function<bool()> gameDataLoaded;
  // Whether Apple sign-in is switched on (the app setting EnableAppleSignIn).
  std::function<bool()> appleSignInEnabled;
  // The China sign-in load module, run on demand by the China sign-in.
  std::function<std::shared_ptr<APromiseGameLoadModule>()> chinaAuthModule;
  // The storage capacity the live board objects of the category add: the sum over its definitions
  // of the whole part of each one's strength times its live objects.
  std::function<std::int64_t(CategoryID category)> boardStorageOfCategory;
  // Stars, dragon power of all camps and mood points of all dragon houses.
  std::function<SaveTotals()> saveTotals;
  // The game goes back to the world map without saving the scene (a relink).
  std::function<void()> loadWorldMap;
  // The game stops in its error scene with the ownership-failure popup.
  std::function<void()> terminateForLostOwnership;
  // The experiment record by id; empty while there is no experiment service.
  std::function<const SaveData_Experiment*(const std::string& experimentId)> experiment;
  // An installed remote save: every game system reloads from it and the game returns to the map.
  std::function<void()> reloadFromSave;
  // The levels the local game has won (the save-found dialog's test for a brand-new game).
  std::function<int()> numLevelsWon;
  // The China partner's SDK signs in inside the game.
  std::function<bool()> inGameLoginSupported;
};

// Links the player's save to an account on the remote store and keeps that link across launches:
// the local cloud state ("CloudState", never uploaded), the cluster configuration, the flags and
// phases of a link, the per-frame update that relinks at launch or links a new China login,
// deactivation, and the failure dialogs. One per game root; main thread only.
//
// A link attempt runs bootstrap (the storage client prepared, signed in and its socket connected),
// the back end's connect, then a relink or a first activation. Uploads run one batch at a time
// through the back end with retries; their outcomes are CloudSaveResult values, never exceptions.
// Every timed wait runs on the engine's clock, so tests drive it frame by frame.
class QVCloudSaveManager final : public IQVCloudSaveManager, public std::enable_shared_from_this<QVCloudSaveManager> {
 public:
  using AuthType = NkAuthType;

  static constexpr int NK_CONNECT_TIMEOUT = 10000;
  // The waits of a link and an upload, in milliseconds of the engine's real-time clock.
  static constexpr int kWaitStepMs = 5000;
  static constexpr int kRetryDelayMs = 2000;
  static constexpr int kSocketPollMs = 200;
  static constexpr int kMaxSaveTries = 3;
  // The wait before a relink is tried again after an outage: 5 s, doubled per failure up to 5 min.
  static constexpr int kRelinkRetryBaseMs = 5000;
  static constexpr int kRelinkRetryMaxMs = 300000;
  static constexpr const char* kFriendTagPreference = "FRIEND_TAG";
  static constexpr const char* kNakamaUserIdPreference = "__NAKAMA_USERID";
  static constexpr const char* NAKAMA = "nakama";
  static constexpr const char* GAMESPARK = "gamespark";
  static constexpr const char* SAVE_DATA_KEY = "save_data";
  static constexpr const char* SAVE_METADATA_KEY = "save_metadata";
  static constexpr const char* INIT_RECORD_KEY = "InitializationRecord";
  static constexpr const char* ClusterConfNames[4] = {"nkstorage-dev1", "nkstorage-qa1", "nkstorage-prodA",
                                                      "nkstorage-prodB"};
  static constexpr ClusterConfigIndex DefaultCluster = ClusterConfigIndex::ProdB;
  // The text of the China sign-in's and a link's load transition.
  static constexpr const char* kLoadTransitionText = "正在获取云端保存状态";

  // Per auth type: the queries of the signed-in account and signing in and out through the
  // matching adapter. Only Custom (the China login) can be logged in.
  class Authentication {
   public:
    explicit Authentication(QVCloudSaveManager& manager) : m_manager(manager) {}
    AuthType GetActiveAuthType() const;
    std::optional<std::string> GetActiveAuthToken(AuthType type) const;
    std::optional<std::string> GetUniqueId(AuthType type) const;
    bool IsAdapterSupported(AuthType type) const;
    bool IsBound(AuthType type) const;
    bool IsLoggedIn(AuthType type) const;
    // Raises std::invalid_argument "Login not supported for type={0}" for another type.
    void Login(AuthType type, std::function<void()> onSuccess, std::function<void()> onFailure);
    // The China sign-in, advanced once a frame.
    platform::Routine LoginAndActivateCloudsave(std::function<void()> onSuccess);
    // Raises std::invalid_argument "Logout not supported for type={0}" for another type.
    void Logout(AuthType type);

   private:
    QVCloudSaveManager& m_manager;
  };

  QVCloudSaveManager(CloudSaveServices services, CloudClusterSettings cluster);
  ~QVCloudSaveManager() override;

  // --- The cluster list: four entries of the configured host and key, in single quotes.
  static std::string BuildClusterConfJson(const CloudClusterSettings& cluster);
  const std::string& ClusterConfJson() const { return m_clusterConfJson; }

  // --- Queries.
  bool IsActive() const { return _saveData && _saveData->IsActive; }
  // Stores the flag; on a change sends "activate" (or tells the back end) and writes the state.
  void SetIsActive(bool value);
  bool DidBuildStorage() const { return StorageAdapter != nullptr; }
  bool IsReady() const { return _isConnected && StorageAdapter && StorageAdapter->_IsReady(); }
  bool IsBusy() const { return _isSyncing || _isActivating || _isConnecting || _isBootstrapping || _isFetchingCatalog; }
  bool IsConnected() const { return _isConnected; }
  // A link step, an upload pass (marking included) or a request nobody awaits (the hard delete) has
  // not ended yet.
  // A first link waiting for the player's choice between two saves is no work under way.
  bool HasWorkUnderWay() const {
    return (IsBusy() && !m_awaitingChoice) || m_uploadsUnderWay > 0 ||
           (StorageAdapter && StorageAdapter->HasRequestUnderWay());
  }
  bool IsAwaitingChoice() const { return m_awaitingChoice; }
  bool IsConnectCancelled() const { return _isConnectCancelled; }
  bool IsConnecting() const { return _isConnecting; }
  bool IsActivating() const { return _isActivating; }
  bool IsSyncing() const { return _isSyncing; }
  bool IsBootstrapping() const { return _isBootstrapping; }
  bool IsWaitingForAuth() const { return _isWaitingForAuth; }
  bool CanConnect() const { return StorageAdapter && !_isConnecting && !_isConnected; }
  bool didLastSyncFail() const { return lastSyncInfo && lastSyncInfo->Failed; }
  const std::optional<SyncInfo>& LastSyncInfo() const { return lastSyncInfo; }
  const std::optional<SyncInfo>& GetLastSuccessfulSync() const { return LastSuccessfulSync; }
  std::optional<std::string> ActiveStorageType() const;
  AuthType CachedAuthType() const { return _saveData ? _saveData->AuthType : AuthType::None; }
  // The help desk sees the state's token, last token and back end; the tokens only as a SHA-256
  // digest, never in the clear.
  std::optional<std::string> HelpDeskAuthToken() const;
  std::optional<std::string> HelpDeskLastAuthToken() const;
  std::optional<std::string> HelpDeskBackend() const;
  const NkCluster& StorageCluster() const { return m_storageCluster; }
  const std::optional<NkConf>& StorageConfig() const { return m_storageConfig; }
  std::string GetCurrentScreenId() const;
  bool Initialize() const { return StorageAdapter && StorageAdapter->_Initialize(); }
  const SaveData_Cloud* CloudState() const { return _saveData.get(); }
  Authentication& Auth() { return m_authentication; }
  const CloudSaveServices& Services() const { return m_services; }
  IPersistencyService* Preferences() const { return m_services.preferences ? m_services.preferences() : nullptr; }

  // --- The game's moments.
  // The app services are registered: the analytics of the Apple sign-in.
  void OnServicesReady();
  void SubscribeAnalytics();
  // Once, when the game loads its first scene.
  void OnFirstSceneLoad();
  // In every late frame pass once the game data is loaded (outside the loading and error states).
  void PerFrameUpdate();
  // A camp level finished loading: the storage-capacity repair, once per cloud state.
  void OnEnterCamp();

  void LoadCloudState();
  std::optional<NkConf> FetchConfig(ClusterConfigIndex index);
  // Writes the state locally; nothing without a state.
  void PersistCloudState();
  // The task of the last write (for a caller that must see it on disk).
  const std::optional<platform::Task<bool>>& LastPersist() const { return m_lastPersist; }

  // Starts a link or relink with these credentials.
  platform::Task<void> BuildCloudStorageAsync(AuthType authType, std::optional<std::string> token);
  platform::Task<BootstrapResult> BootstrapAsync();
  // The back end a bootstrap builds for the store the user's save is redirected to: "gamespark"
  // for the older backend, "nakama" otherwise.
  static std::string BackendNameOf(NkRespUserStore::RedirectionReturn redirect);
  // None for "nakama" before the storage client exists.
  std::shared_ptr<BaseCloudStorage> CreateStorageAdapter(const std::string& backendName);
  platform::Task<void> ConnectAsync();
  // The relink's catalogue fetch and uploads, counted as work under way until the adapter's pass
  // has ended (its last await resumes a frame after the uploads themselves).
  platform::Task<void> ReactivateAsync(std::shared_ptr<BaseCloudStorage> adapter);
  platform::Task<void> ActivateAsync(AuthType authType, std::string token);
  void HandleActivateResult(AuthType authType, const ActivationResult& result);
  BaseCloudStorage* Backend() const { return StorageAdapter.get(); }
  // The connect attempts of the last bootstrap (for diagnostics and tests).
  int BootstrapConnectAttempts() const { return m_connectAttempts; }
  // When the next relink after an outage starts (the engine's real-time clock); none when no relink
  // waits to be tried again.
  const std::optional<double>& RelinkRetryAt() const { return m_relinkRetryAt; }
  int RelinkFailures() const { return m_relinkFailures; }

  // Completes on the main thread after `milliseconds` of the engine's real-time clock (at once
  // without an engine). Awaited with ResumeOn(AnyThread), the waiter goes on in the same frame.
  static platform::Task<void> WaitAsync(int milliseconds);
  static std::string NewGenerationId();

  // Drops the link (never the local save) and signs out of the link's provider.
  void Deactivate(const std::string& reason);
  void TryFactoryReset();
  platform::Task<bool> ClearAllData();
  void HardDelete();

  void Show_GenericConnection_Fail();
  void Show_AlreadyLinked_Fail();
  void Show_OwnershipLost();
  void Show_HudError();
  void Show_AppleConnection_Fail();
  void Show_FacebookConnection_Fail();

  // --- Sign-in events.
  void OnAppleLogin();
  void OnAppleLoginFailed(AppleSignInErrors error, const std::string& message);
  void OnAppleLogout();
  void OnFacebookLogin();
  void OnFacebookSelfFailed();
  void OnFacebookLoginFailed();
  void OnFacebookLogout();

  // --- The storage-capacity repair.
  void AVRG18172();
  struct CapacityRestore {
    bool restored = false;
    std::int64_t before = 0;
    std::int64_t after = 0;
  };
  CapacityRestore AVRG18172_RestoreCapacity(CategoryID category, CurrencyID currency);
  static platform::Task<void> SimulateSlowConnectionAsync(const std::string& message);

  // --- What the save engine asks (IQVCloudSaveManager).
  bool CanSave() const override;
  platform::Task<void> SetPendingAsync(std::vector<std::string> fileIds) override;
  platform::Task<CloudSaveResult> SavePendingFilesAsync(DataHandler provider) override;
  platform::Task<CloudSaveResult> SaveAllFilesAsync() override;
  std::vector<std::string> GetPending() const override;
  void ClearPending(const std::vector<std::string>& fileIds) override;

  // --- A remote save found at the first link (QVCloudSaveMismatch.cpp).
  using ResolveCallback = BaseCloudStorage::ResolveCallback;
  struct InstallResult {
    bool success = false;
    std::optional<std::string> error;
  };
  // Decoded remote files by id (none when nothing decoded) and the ids converted from the older
  // binary form (none when there were none).
  struct ConvertedRemoteData {
    std::optional<std::map<std::string, QVSyncObject>> files;
    std::optional<std::vector<std::string>> migrated;
  };
  // The record of the remote save, with the local save's metadata of now; none without a readable
  // "save_metadata" that names an app version.
  std::optional<QVCloudSaveMismatch> CreateMismatchData(const std::map<std::string, std::string>& records) const;
  // The player's choice; the callback (may be empty) gets success and an error text.
  void ResolveMismatch(QVCloudSaveMismatch mismatch, QVCloudSaveMismatch::Action action, ResolveCallback callback);
  void ResolveMismatchKeepLocal(ResolveCallback callback);
  void ResolveMismatchUploadLocal(ResolveCallback callback);
  void ResolveMismatchDownloadRemote(QVCloudSaveMismatch mismatch, ResolveCallback callback);
  platform::Task<void> ResolveMismatchDownloadRemoteAsync(QVCloudSaveMismatch mismatch, ResolveCallback callback);
  // Replaces the local save by the remote one in one database transaction, with the cloud state
  // marked active in the same commit; on a failure every local row stays as it was.
  platform::Task<InstallResult> InstallRemoteDataAsync(QVCloudSaveMismatch mismatch);
  static ConvertedRemoteData GetSyncObjectsFromRemoteData(const std::map<std::string, std::string>& records);
  static ConvertedRemoteData ConvertLegacyRemoteDataToSyncObjects(const std::map<std::string, std::string>& records);
  // The load transition while a chosen remote save is installed; a failure or a cancellation hides
  // it again (a successful install's reload replaces it with the world map).
  void ShowRetrievalTransition(const std::string& text);
  // The version check of a remote save's app version against this app's.
  QVCloudSaveVersionChecker::Result CanSyncRemoteVersion(const std::string& remoteVersion) const;

  // --- Uploads.
  // One batch with up to three tries (2 s, then 4 s apart).
  platform::Task<CloudSaveResult> SaveAsync(DataHandler provider, bool isPartial);
  void ClearPendingAll();
  bool HasPending() const { return _saveData && !_saveData->PendingFiles.empty(); }
  bool IsPendingFile(const std::string& fileId) const { return _saveData && _saveData->PendingFiles.contains(fileId); }
  // Adds the ids to the pending set and writes the state.
  void AddPending(const std::vector<std::string>& fileIds);
  void SetFailedFilesPending();
  int GetPendingCount() const { return _saveData ? static_cast<int>(_saveData->PendingFiles.size()) : 0; }
  int GetFailedCount() const { return _saveData ? static_cast<int>(_saveData->FailedFiles.size()) : 0; }
  std::vector<std::string> GetAllCloudSaveFilenames() const;
  QVSaveMetaData CreateMetaData() const;
  // The app is paused (after the game saved) or shuts down.
  void OnAppPause();
  // The ownership of the remote save moved to another device: the game stops.
  void TerminateForLostOwnership();
  // A reactivation replaces the back end's catalogue: it waits for a running upload to end and
  // keeps new uploads out until EndCatalogFetch.
  platform::Task<void> BeginCatalogFetchAsync();
  void EndCatalogFetch() { _isFetchingCatalog = false; }

 private:
  friend class Authentication;

  void OnBootstrapConnectNotification(const NkStorageConnectionStatus& status);
  void OnBootstrapDisconnectNotification();
  static platform::Routine ChinaSignIn(std::shared_ptr<QVCloudSaveManager> self, std::function<void()> onSuccess);
  void ShowOneButton(const std::string& headerTerm, const std::string& bodyTerm);
  void SendCloudEvent(const std::string& type, const std::optional<std::string>& details);
  IAuthenticationService* AuthService() const;
  void FlushPreferences() const;
  // Hides a link attempt's load transition (a failure or the end of an activation).
  void HideLinkTransition(bool toWorldMap);
  void HideRetrievalTransition();
  platform::Task<BootstrapResult> ConnectAttemptsAsync(bool isChangeAuth);
  std::optional<std::string> PreferenceText(const char* key) const;
  // A relink that failed for want of the server (no answer, a server failure, a dropped socket)
  // keeps the link, its pending and failed files and its login, and is tried again after a wait
  // that doubles with every failure; true when that is what happens. A first link, and an answer
  // that says the account changed (the sign-in refused as unauthenticated, not found or not
  // permitted), are no outage: false, and the caller deactivates. `transport`: the failure came from
  // reaching the server (connect attempts, the storage status), not from preparing the client.
  bool KeepLinkThroughOutage(const std::string& reason, bool transport);
  // Whether the last connect attempt's sign-in was refused for the account itself.
  bool LastSignInRefusedTheAccount() const;

  CloudSaveServices m_services;
  CloudClusterSettings m_cluster;
  std::string m_clusterConfJson;
  Authentication m_authentication{*this};

  std::optional<NkConf> m_storageConfig;
  std::shared_ptr<BaseCloudStorage> StorageAdapter;
  std::optional<SyncInfo> lastSyncInfo;
  std::optional<SyncInfo> LastSuccessfulSync;
  std::shared_ptr<SaveData_Cloud> _saveData;
  bool _isBootstrapping = false;
  bool _isBootstrapConnected = false;
  bool _isBootstrapCancelled = false;
  bool _isConnecting = false;
  bool _isConnected = false;
  bool _isConnectCancelled = false;
  bool _isActivating = false;
  bool _isSyncing = false;
  bool _isWaitingForAuth = false;
  bool _isFetchingCatalog = false;
  bool m_linkTransitionShown = false;
  bool m_awaitingChoice = false;
  bool m_retrievalTransitionShown = false;
  UIPanelManager::State m_transitionReturnState = UIPanelManager::State::Uninitialized;
  bool m_resumeFirstLink = false;
  bool m_lastBatchHadIds = false;
  int m_uploadsUnderWay = 0;
  int m_connectAttempts = 0;
  // The last connect attempt's error, with the statuses of a refused sign-in.
  std::optional<NkError> m_lastConnectError;
  // Relinks that failed in a row for want of the server, and when (the engine's real-time clock)
  // the next one starts; a retry is quiet: no load transition, no return to the world map.
  int m_relinkFailures = 0;
  std::optional<double> m_relinkRetryAt;
  bool m_quietRelink = false;
  bool _isFirstUpdate = true;
  NkCluster m_storageCluster;
  std::unique_ptr<NkStorageUtility> NkBootstrap;
  std::optional<platform::Task<bool>> m_lastPersist;
  bool m_subscribedApple = false;
};

// The first-connect gem bonus and its flag: the preference, or the saved gift record written with
// the gems (the preference follows once that save is written).
class QVCloudSaveBonus {
 public:
  static constexpr int FirstTimeConnectGemBonus = 25;
  static constexpr const char* kCollectedPreference = "collected_fb_first_time_gem_bonus";
  static bool CollectedFirstTimeGemBonus(const IPersistencyService& preferences);
  // Writes the flag and persists the store at once.
  static void SetCollectedFirstTimeGemBonus(IPersistencyService& preferences, bool collected);
};

// The device-mapping fix for accounts of the older back end. Nothing starts it: it stays inert.
class QVCloudSaveFix {
 public:
  static constexpr const char* kFixAppliedPreference = "cloud_save_fix_applied";
  static constexpr const char* kAlreadyMappedPreference = "nimbrel_id_was_already_mapped_on_launch";
  static constexpr const char* kRequestKey = "fixDeviceMappings";
  static constexpr const char* kResponseOk = "ok";
  static constexpr const char* kResponseNotRequired = "WARNING_MAPPING_NOT_REQUIRED";
  static constexpr const char* kResponseUserDataNotFound = "ERROR_USER_DATA_NOT_FOUND";

  // Once the app services exist: nothing to do.
  static void OnLaunch(IPersistencyService&) {}
  static bool ShouldApplyFix() { return false; }
  static void OnSuccessfullRequest() {}
  // True for an older back-end error whose raw JSON says the user's data was not found.
  static bool IsUserDataNotFoundException(const std::string& rawJson);
  static bool canApplyFix();
  static bool didApplyFix();
  static void SetCanApplyFix(bool value);
  static void SetDidApplyFix(bool value);
};

}  // namespace ashvale

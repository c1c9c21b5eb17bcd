#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/cloud/BaseCloudStorage.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace ashvale {

class GameBackendServiceException;
class PersistencyGBSModule;
class QVCloudSaveManager;

namespace gamesparks {
// The component that hosts the socket grace period's per-frame routine. In a namespace of its own:
// the event SDK has a scene adapter of the same name, and two classes of one name break the link.
class SceneAdapter final : public platform::Component {
 public:
  SceneAdapter() : platform::Component(platform::Ticks::None) {}
};
}  // namespace gamesparks

// The storage back end on the older game backend: the whole save is one game-data record
// "save_data" of the player, a JSON object of file id to the file's JSON packed as gzip and Base64,
// plus "save_metadata" (the metadata JSON as a string). It does not connect in this game (connect
// always answers ErrorUnknown), so a bootstrap that selects it ends in a deactivation; activation,
// uploads and the grace period work whenever they are called.
//
// Every wait on the backend ends: the persistency module answers each request once, the backend's
// adapter with a time-out of its own, and the waits here stop after kWaitLimitMs in any case.
// Clearing and hard delete cannot delete anything remote here and say so instead of answering success.
class GamesparkCloudStorage final : public BaseCloudStorage, public std::enable_shared_from_this<GamesparkCloudStorage> {
 public:
  using ModuleSource = std::function<PersistencyGBSModule*()>;

  static constexpr const char* kAlreadyLinkedType = "ALREADY_CONNECTED_WITH_SAME_AUTH_TYPE_DIFFERENT_ID";
  static constexpr const char* kDeactivatingTypes[4] = {"ERROR_GAME_DATA_NOT_FOUND", "ERROR_INVALID_PLAYER_ID",
                                                        "ERROR_PLAYER_NOT_FOUND", "ERROR_USER_DATA_NOT_FOUND"};
  static constexpr const char* kGracePeriodObjectName = "__cloudsave_sceneadapter";
  static constexpr int kPollMs = 100;
  static constexpr int kWaitLimitMs = 60000;

  // The module comes from the game-backend service in the service locator at every use, unless a
  // source is given.
  explicit GamesparkCloudStorage(std::weak_ptr<QVCloudSaveManager> manager, ModuleSource module = nullptr);
  ~GamesparkCloudStorage() override;

  bool _IsReady() const override { return false; }
  bool _Initialize() override { return true; }
  platform::Task<ConnectResult> _ConnectAsync(NkAuthType authType, std::string authToken) override;
  platform::Task<void> _SetPendingAsync(std::vector<std::string> fileIds) override;
  platform::Task<bool> _ClearAllDataAsync() override;
  platform::Task<CloudSaveResult> _SaveAllFilesAsync() override;
  platform::Task<BatchResult> _SaveAsync(IQVCloudSaveManager::DataHandler provider, bool isPartial) override;
  platform::Task<ActivationResult> _ActivateAsync(NkAuthType authType, std::string authToken) override;
  platform::Task<void> _ReactivateAsync() override;
  void _OnActivated() override {}
  void _OnDeactivated() override {}
  platform::Task<void> _ResolveMismatchAsync(QVCloudSaveMismatch mismatch, QVCloudSaveMismatch::Action option,
                                             ResolveCallback callback) override;
  void _ResolveMismatchUploadLocal(ResolveCallback callback) override;
  void HardDelete() override;

  void _ActivateInternal(NkAuthType authType, const std::string& authToken,
                         std::function<void(ActivationResult)> callback);
  void _SyncDataSuccess(NkAuthType authType, const std::map<std::string, std::string>& remoteData,
                        const std::function<void(ActivationResult)>& callback);
  void _SyncDataError(NkAuthType authType, const GameBackendServiceException& exception,
                      const std::function<void(ActivationResult)>& callback);
  static bool IsDataValid(const std::map<std::string, std::string>& data);
  static bool HasData(const std::map<std::string, std::string>& data);
  static bool IsMultipleAccountLinkError(const GameBackendServiceException& exception);
  static bool ShouldDeactivatePlayer(const GameBackendServiceException& exception, std::optional<std::string>& reason);
  void UploadGamesparksSaveData(std::map<std::string, std::string> data, bool isPartial,
                                std::function<void(CloudSaveResult)> callback);
  // The core files and the camp, in the order of the cloud-save file list, as JSON (packed when
  // asked); none when a file does not pack.
  static platform::Task<CloudBatch> FullSaveData(std::vector<std::string> cloudFileIds, bool applyCompression);

  // The socket grace period: after the time-out (the app setting GameSparksSocketReconnectTimeout,
  // in seconds of frames) onTimeout runs, unless the period is ended first.
  void StartSocketGracePeriod(std::function<void()> onTimeout);
  void KillSocketGracePeriodIfActive();
  bool IsGracePeriodRunning() const { return _socketGracePeriodRoutine.has_value(); }

 private:
  void KillSocketGracePeriodObjects();
  static platform::Routine SocketGracePeriodLoop(std::function<void()> onTimeout);
  PersistencyGBSModule* Module() const;

  std::weak_ptr<QVCloudSaveManager> m_manager;
  ModuleSource m_module;
  platform::Handle<gamesparks::SceneAdapter> _socketGracePeriodSceneAdapter;
  std::optional<platform::RoutineHandle> _socketGracePeriodRoutine;
};

}  // namespace ashvale

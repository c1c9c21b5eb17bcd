/*
 * Adapts the callback-based persistency module to the awaitable storage interface. Activation and
 * upload share one shape: the request is started with a callback that fills a shared holder, and
 * the coroutine polls that holder until it is resolved or the wait limit is reached. Activation
 * sorts the downloaded records into success, mismatch or error, while an upload adds fresh
 * metadata to the batch and sends it as one JSON text. The manager is held weakly and locked when
 * needed, so its absence has to be handled. Separately, a game object hosts a per-frame countdown
 * for socket reconnection; its handle and its routine are cleared together.
 */
#include "backend/cloud/GamesparkCloudStorage.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/AshvaleAppConfig.h"
#include "app/ServiceLocator.h"
#include "backend/cloud/QVCloudSaveLogging.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "backend/gbs/PersistencyGBSModule.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {
namespace {

using L = QVCloudSaveLogging;
using Json = nlohmann::json;

const char* AuthName(NkAuthType type) { return NkAuthTypeName(type); }

// The backend's error type from the raw JSON of an error ({"result":{"type":...}}); none when it
// is absent or unreadable.
std::optional<std::string> ErrorType(const GameBackendServiceException& exception) {
  if (!exception.rawAsJson || exception.rawAsJson->empty()) return std::nullopt;
  // With exceptions switched off, malformed text parses to a discarded value, which is not an
  // object and so ends at the next check instead of throwing.
  const Json parsed = Json::parse(*exception.rawAsJson, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  const auto result = parsed.find("result");
  if (result == parsed.end() || !result->is_object()) return std::nullopt;
  const auto type = result->find("type");
  // An empty type counts as no type: {"result":{"type":""}} gives none, just like {"result":{}}.
  if (type == result->end() || !type->is_string() || type->get<std::string>().empty()) return std::nullopt;
  return type->get<std::string>();
}

}  // namespace

GamesparkCloudStorage::GamesparkCloudStorage(std::weak_ptr<QVCloudSaveManager> manager, ModuleSource module)
    : m_manager(std::move(manager)), m_module(std::move(module)) {}

// The countdown's host object is kept across scene loads, so it has to be destroyed explicitly
// when the storage goes.
GamesparkCloudStorage::~GamesparkCloudStorage() { KillSocketGracePeriodObjects(); }

PersistencyGBSModule* GamesparkCloudStorage::Module() const {
  // A given source decides alone: when it answers null, the locator is not tried as a fallback.
  // Callers must check for null, and both of them turn it into an ordinary backend error.
  if (m_module) return m_module();
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<IGameBackendService>()) return nullptr;
  return locator.GetService<IGameBackendService>().GetModule<PersistencyGBSModule>();
}

platform::Task<ConnectResult> GamesparkCloudStorage::_ConnectAsync(NkAuthType, std::string) {
  return platform::Task<ConnectResult>::FromResult(ConnectResult::ErrorUnknown);
}

platform::Task<void> GamesparkCloudStorage::_SetPendingAsync(std::vector<std::string> fileIds) {
  // No catalogue to compare with: every id asked for becomes pending.
  if (const auto manager = m_manager.lock()) manager->AddPending(fileIds);
  return platform::Task<void>::FromResult();
}

platform::Task<bool> GamesparkCloudStorage::_ClearAllDataAsync() {
  L::LogWarning("[GS][Clear] Gamesparks does not support clearing all data from the cloud in this way.");
  // Nothing remote was deleted, so the answer is that the data was not cleared.
  return platform::Task<bool>::FromResult(false);
}

void GamesparkCloudStorage::HardDelete() {
  L::LogException("[GS][HardDelete] Gamesparks cannot delete the remote save: nothing remote was deleted.");
}

platform::Task<void> GamesparkCloudStorage::_ResolveMismatchAsync(QVCloudSaveMismatch, QVCloudSaveMismatch::Action,
                                                                  ResolveCallback callback) {
  // No request is made and the chosen action is ignored, so the callback hears success before this
  // method returns.
  if (callback) callback(true, std::nullopt);
  return platform::Task<void>::FromResult();
}

void GamesparkCloudStorage::_ResolveMismatchUploadLocal(ResolveCallback callback) {
  if (callback) callback(true, std::nullopt);
}

platform::Task<void> GamesparkCloudStorage::_ReactivateAsync() {
  // The strong reference sits in the coroutine's frame and keeps this object alive while it is
  // suspended, even if its owner lets go of it meanwhile.
  const auto self = shared_from_this();
  const auto manager = m_manager.lock();
  // Only files already pending are sent; unlike a full save, nothing is newly marked here.
  if (!manager || !manager->HasPending()) co_return;
  (void)co_await QVSaveLoad::CloudSavePendingAsync();
}

// --- Activation ---

platform::Task<ActivationResult> GamesparkCloudStorage::_ActivateAsync(NkAuthType authType, std::string authToken) {
  const auto self = shared_from_this();
  // _ActivateInternal treats everything that is not Apple as Facebook, so other types have to be
  // stopped before it is called.
  if (authType != NkAuthType::Apple && authType != NkAuthType::Facebook)
    throw std::logic_error(TextFormat::Format("Unsupported auth type={0}", AuthName(authType)));
  struct Holder {
    bool resolved = false;
    ActivationResult result;
  };
  // Shared between this coroutine and the callback, so an answer that arrives after the coroutine
  // has finished still writes to live memory. The first outcome wins: once resolved is set, by an
  // answer or by the time-out, a later answer is dropped.
  const auto holder = std::make_shared<Holder>();
  _ActivateInternal(authType, authToken, [holder](ActivationResult result) {
    if (holder->resolved) return;
    holder->result = std::move(result);
    holder->resolved = true;
  });
  int waited = 0;
  // An answer given during the call above, such as the one for a missing module, skips the loop.
  // Otherwise the limit is reached after 60000 / 100 = 600 waits. The count adds up the requested
  // waits, not measured time, so slow frames can stretch it.
  while (!holder->resolved) {
    if (waited >= kWaitLimitMs) {
      L::LogGamesparksException(TextFormat::Format("Exception while downloading from Gamesparks with auth={0}",
                                                   AuthName(authType)),
                                "the backend did not answer in time");
      holder->resolved = true;
      holder->result = ActivationResult{ActivationResultType::ErrorGeneric, std::nullopt, "timeout"};
      break;
    }
    co_await QVCloudSaveManager::WaitAsync(kPollMs);
    waited += kPollMs;
  }
  co_return holder->result;
}

void GamesparkCloudStorage::_ActivateInternal(NkAuthType authType, const std::string& authToken,
                                              std::function<void(ActivationResult)> callback) {
  // The handlers hold the storage weakly, so a request in flight does not keep it alive. If it is
  // gone when the answer comes, the callback is not called; _ActivateAsync avoids that by holding
  // its own strong reference while it waits.
  const std::weak_ptr<GamesparkCloudStorage> weak = weak_from_this();
  auto onSuccess = [weak, authType, callback](const std::map<std::string, std::string>& data) {
    if (const auto self = weak.lock()) self->_SyncDataSuccess(authType, data, callback);
  };
  auto onError = [weak, authType, callback](const GameBackendServiceException& exception) {
    if (const auto self = weak.lock()) self->_SyncDataError(authType, exception, callback);
  };
  PersistencyGBSModule* module = Module();
  if (!module) {
    // A missing module takes the same route as a failed request, so the waiting caller gets its
    // answer at once instead of running into the time-out.
    onError(GameBackendServiceException(PersistencyGBSModule::kAdapterNotSet));
    return;
  }
  if (authType == NkAuthType::Apple) {
    module->SyncDataWithAppleAuth(authToken, onSuccess, onError);
  } else {
    module->SyncDataWithFacebookAuth(authToken, onSuccess, onError);
  }
}

bool GamesparkCloudStorage::IsDataValid(const std::map<std::string, std::string>& data) {
  // The two records belong together: both present or both absent is valid, one without the other
  // is not. An empty map therefore passes here, and HasData tells it apart from a complete save.
  return data.contains(QVCloudSaveManager::SAVE_DATA_KEY) == data.contains(QVCloudSaveManager::SAVE_METADATA_KEY);
}

bool GamesparkCloudStorage::HasData(const std::map<std::string, std::string>& data) {
  return data.contains(QVCloudSaveManager::SAVE_DATA_KEY) && data.contains(QVCloudSaveManager::SAVE_METADATA_KEY);
}

void GamesparkCloudStorage::_SyncDataSuccess(NkAuthType, const std::map<std::string, std::string>& remoteData,
                                             const std::function<void(ActivationResult)>& callback) {
  if (!IsDataValid(remoteData)) {
    std::string keys;
    // Only the key names go into the log, joined by commas, and not the save contents.
    for (const auto& [key, value] : remoteData) keys += (keys.empty() ? "" : ",") + key;
    L::LogGamesparksException("Remote data is not valid", keys);
    callback(ActivationResult{ActivationResultType::ErrorGeneric, std::nullopt, "invalid_data"});
    return;
  }
  // The validity check has already ruled out a lone record, so no data here means that neither
  // record exists. That is a player without a remote save: success, with nothing to choose
  // between.
  if (!HasData(remoteData)) {
    callback(ActivationResult{ActivationResultType::Success, std::nullopt, {}});
    return;
  }
  const auto manager = m_manager.lock();
  // A manager that is gone and a mismatch that cannot be built end in the same error below.
  std::optional<QVCloudSaveMismatch> mismatch = manager ? manager->CreateMismatchData(remoteData) : std::nullopt;
  if (!mismatch) {
    L::LogGamesparksException("Failed to create mismatch data", "failed_mismatch");
    callback(ActivationResult{ActivationResultType::ErrorGeneric, std::nullopt, "failed_mismatch"});
    return;
  }
  // A complete remote save is reported as a mismatch without comparing it with the local files
  // here.
  callback(ActivationResult{ActivationResultType::Mismatch, std::move(mismatch), {}});
}

void GamesparkCloudStorage::_SyncDataError(NkAuthType authType, const GameBackendServiceException& exception,
                                           const std::function<void(ActivationResult)>& callback) {
  // Tested first because it has a result of its own, which the caller can tell from a general
  // failure, and it returns before the exception is logged.
  if (IsMultipleAccountLinkError(exception)) {
    callback(ActivationResult{ActivationResultType::ErrorAlreadyLinked, std::nullopt, "already_linked"});
    return;
  }
  L::LogGamesparksException(
      TextFormat::Format("Exception while downloading from Gamesparks with auth={0}", AuthName(authType)),
      exception.what());
  callback(ActivationResult{ActivationResultType::ErrorGeneric, std::nullopt, "unhandled_exception"});
}

bool GamesparkCloudStorage::IsMultipleAccountLinkError(const GameBackendServiceException& exception) {
  const std::optional<std::string> type = ErrorType(exception);
  return type && *type == kAlreadyLinkedType;
}

bool GamesparkCloudStorage::ShouldDeactivatePlayer(const GameBackendServiceException& exception,
                                                   std::optional<std::string>& reason) {
  // The reason receives whatever type the error carries, even when the answer is false. It is
  // certain to hold a value only when the answer is true, which is when the upload's error handler
  // reads it.
  reason = ErrorType(exception);
  if (!reason) return false;
  return std::any_of(std::begin(kDeactivatingTypes), std::end(kDeactivatingTypes),
                     [&reason](const char* type) { return *reason == type; });
}

// --- Uploads ---

platform::Task<CloudBatch> GamesparkCloudStorage::FullSaveData(std::vector<std::string> cloudFileIds,
                                                               bool applyCompression) {
  // Read once before the loop, so all files of one batch are packed the same way even if the
  // setting changes during a wait.
  const bool async = AshvaleAppConfig::Settings().UseAsyncCompressCloudsave;
  std::map<std::string, std::string> data;
  for (const std::string& id : cloudFileIds) {
    // Other files are left out of this batch; _SaveAllFilesAsync follows it with a save of the
    // pending files.
    if (!QVSaveLoad::IsCoreFile(id) && id != QVSaveLoad::kHomeLevel) continue;
    std::string json = QVSaveLoad::GetFileJson(id);
    if (!applyCompression) {
      data.emplace(id, std::move(json));
      continue;
    }
    std::optional<std::string> packed = async ? co_await QVSaveLoad::CompressAsync(std::move(json))
                                              : QVSaveLoad::Compress(json);
    // One file that does not pack voids the whole batch, so a full save is not put together with a
    // file missing.
    if (!packed) {
      L::LogException("Cloud save failed to compress file", ErrorKeys{{"filename", id}});
      co_return std::nullopt;
    }
    data.emplace(id, std::move(*packed));
  }
  co_return data;
}

platform::Task<CloudSaveResult> GamesparkCloudStorage::_SaveAllFilesAsync() {
  const auto self = shared_from_this();
  const auto manager = m_manager.lock();
  if (!manager) co_return CloudSaveResult::ErrorNotActive;
  // The pending list is emptied and refilled from the complete file list before the first upload
  // reads from it.
  manager->ClearPendingAll();
  const std::vector<std::string> all = manager->GetAllCloudSaveFilenames();
  co_await manager->SetPendingAsync(all);
  // The full, non-partial save goes first and the pending files follow only if it succeeded; any
  // other result is returned as it is. FullSaveData takes the list by value, so its coroutine owns
  // a copy and does not depend on the lambda.
  const CloudSaveResult full = co_await manager->SaveAsync(
      [all](bool applyCompression) { return FullSaveData(all, applyCompression); }, false);
  if (full != CloudSaveResult::Success) co_return full;
  co_return co_await manager->SavePendingFilesAsync(
      [](bool applyCompression) { return QVSaveLoad::GetCloudPendingData(applyCompression); });
}

platform::Task<BatchResult> GamesparkCloudStorage::_SaveAsync(IQVCloudSaveManager::DataHandler provider,
                                                              bool isPartial) {
  const auto self = shared_from_this();
  // The argument asks for packed file contents, the form in which this back end stores them.
  const CloudBatch batch = provider ? co_await provider(true) : CloudBatch{};
  if (!batch || batch->empty()) co_return BatchResult{CloudSaveResult::Success, {}, {}};
  std::set<std::string> keys;
  for (const auto& [key, value] : *batch) keys.insert(key);
  // The upload adds the metadata to its own copy of the batch, so the key is added here by hand to
  // make the returned set name everything that was sent.
  keys.insert(QVCloudSaveManager::SAVE_METADATA_KEY);
  struct Holder {
    bool resolved = false;
    CloudSaveResult result = CloudSaveResult::ErrorUnknown;
  };
  // Works like the holder in _ActivateAsync: it outlives the coroutine if the answer is late, and
  // only the first outcome counts.
  const auto holder = std::make_shared<Holder>();
  UploadGamesparksSaveData(*batch, isPartial, [holder](CloudSaveResult result) {
    if (holder->resolved) return;
    holder->result = result;
    holder->resolved = true;
  });
  int waited = 0;
  while (!holder->resolved) {
    if (waited >= kWaitLimitMs) {
      L::LogGamesparksException("Exception while uploading data to backend", "the backend did not answer in time");
      holder->resolved = true;
      // A time-out gives the same result as a backend failure, so the caller needs no separate
      // case for it.
      holder->result = CloudSaveResult::ErrorBackendException;
      break;
    }
    co_await QVCloudSaveManager::WaitAsync(kPollMs);
    waited += kPollMs;
  }
  // The keys are returned on failure too. The last member stays empty because this back end does
  // not check whether a file was saved again during the upload.
  co_return BatchResult{holder->result, std::move(keys), {}};
}

void GamesparkCloudStorage::UploadGamesparksSaveData(std::map<std::string, std::string> data, bool isPartial,
                                                     std::function<void(CloudSaveResult)> callback) {
  L::Log(TextFormat::Format("[GS][Upload] Uploading save data, isPartial={0}", isPartial ? "True" : "False"));
  const auto manager = m_manager.lock();
  std::string metadata;
  if (manager) {
    // The older back end's metadata carries no generation of its own.
    Json record = Json::parse(manager->CreateMetaData().ToJson({}, {}), nullptr, false);
    if (record.is_object()) {
      record.erase("generation");
      record.erase("files");
      metadata = record.dump();
    }
  }
  // Covers both a manager that is gone and metadata that did not parse as an object. The save is
  // not sent without its metadata.
  if (metadata.empty()) {
    callback(CloudSaveResult::ErrorSerialization);
    return;
  }
  // Assigned rather than inserted, so metadata already in the batch is replaced by the fresh text.
  data[QVCloudSaveManager::SAVE_METADATA_KEY] = metadata;
  std::string serialized;
  try {
    // Each value stays a string inside the object: a file {"x":1} under the id a becomes
    // {"a":"{\"x\":1}"}. The dump throws when a string is not valid UTF-8; the empty text left by
    // the handler then becomes ErrorSerialization.
    serialized = Json(data).dump();
  } catch (const std::exception&) {
    serialized.clear();
  }
  if (serialized.empty()) {
    callback(CloudSaveResult::ErrorSerialization);
    return;
  }
  // These handlers capture the callback but not the storage, so a late answer still gets through
  // when this object is gone.
  auto onSuccess = [callback] { callback(CloudSaveResult::Success); };
  auto onError = [callback](const GameBackendServiceException& exception) {
    std::optional<std::string> reason;
    if (ShouldDeactivatePlayer(exception, reason)) {
      L::LogGamesparksException("Gamesparks instructed us to deactivate cloud save for this device.", *reason);
      callback(CloudSaveResult::ErrorDeactivatedDevice);
      return;
    }
    L::LogGamesparksException("Exception while uploading data to backend", exception.what());
    callback(CloudSaveResult::ErrorBackendException);
  };
  PersistencyGBSModule* module = Module();
  if (!module) {
    onError(GameBackendServiceException(PersistencyGBSModule::kAdapterNotSet));
    return;
  }
  // The payload and key are the same in both cases; only the module's method differs.
  if (isPartial) {
    module->SetDataPartially(QVCloudSaveManager::SAVE_DATA_KEY, serialized, onSuccess, onError);
  } else {
    module->SetData(QVCloudSaveManager::SAVE_DATA_KEY, serialized, onSuccess, onError);
  }
}

// --- The socket grace period ---

void GamesparkCloudStorage::StartSocketGracePeriod(std::function<void()> onTimeout) {
  // One period runs at a time. A second failure neither restarts the countdown nor replaces its
  // time-out handler; the new handler is dropped.
  if (_socketGracePeriodRoutine) {
    L::LogWarning("[GS] Socket connection failed again while in the grace period!");
    return;
  }
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  platform::GameObject* host = engine->CreateGameObject(kGracePeriodObjectName);
  gamesparks::SceneAdapter* adapter = host->AddComponent<gamesparks::SceneAdapter>();
  _socketGracePeriodSceneAdapter = adapter;
  const std::weak_ptr<GamesparkCloudStorage> weak = weak_from_this();
  auto onTimedOut = [weak, onTimeout = std::move(onTimeout)] {
    L::LogWarning("[GS] Socket reconnect grace period timed out!");
    // The cleanup comes before the handler, so the period no longer counts as running when
    // onTimeout is called and the handler may start a new one.
    if (const auto self = weak.lock()) self->KillSocketGracePeriodObjects();
    if (onTimeout) onTimeout();
  };
  _socketGracePeriodRoutine = adapter->StartRoutine(SocketGracePeriodLoop(std::move(onTimedOut)));
  // Without this a scene change would destroy the host and the countdown with it.
  engine->DontDestroyOnLoad(host);
}

platform::Routine GamesparkCloudStorage::SocketGracePeriodLoop(std::function<void()> onTimeout) {
  const double duration = AshvaleAppConfig::Settings().GameSparksSocketReconnectTimeout;
  double elapsed = 0.0;
  // Time is counted in frames: with a duration of 10 and frames of 0.5 seconds the loop ends after
  // 20 frames. A frame without an engine adds nothing, and a duration of zero or less runs the
  // handler without waiting for a frame.
  while (elapsed < duration) {
    platform::Engine* engine = platform::Engine::Current();
    elapsed += engine ? engine->clock().deltaTime() : 0.0;
    co_await platform::NextFrame{};
  }
  onTimeout();
}

void GamesparkCloudStorage::KillSocketGracePeriodIfActive() {
  if (!_socketGracePeriodRoutine) return;
  L::Log("[GS] We've established connection while in the socket reconnect grace period!");
  // The routine is stopped before its host is destroyed, so the time-out handler does not run
  // after a successful reconnect.
  if (gamesparks::SceneAdapter* adapter = _socketGracePeriodSceneAdapter.Get()) adapter->StopRoutine(*_socketGracePeriodRoutine);
  KillSocketGracePeriodObjects();
}

void GamesparkCloudStorage::KillSocketGracePeriodObjects() {
  // Reached from the destructor, the time-out and a reconnect, so it has to cope with a host that
  // is already gone. Clearing both members makes a repeated call harmless and lets the next period
  // start.
  if (gamesparks::SceneAdapter* adapter = _socketGracePeriodSceneAdapter.Get())
    adapter->engine().Destroy(&adapter->gameObject());
  _socketGracePeriodSceneAdapter = nullptr;
  _socketGracePeriodRoutine.reset();
}

}  // namespace ashvale

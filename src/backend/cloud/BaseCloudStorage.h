#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backend/cloud/QVSaveMetaData.h"
#include "platform/async/Task.h"
#include "save/facade/IQVCloudSaveManager.h"
#include "save/remote/NkAuthType.h"

namespace ashvale {

enum class ConnectResult {
  Success,
  ErrorUnknown,
  ErrorCancelled,
  ErrorLostOwnership,
  ErrorTimeout,
  ErrorPlayerNotActive,
  ErrorDeviceMapping,
  ErrorBackendException,
  ErrorBackendNotReady,
  ErrorMissingToken,
};
enum class ActivationResultType { Success, Mismatch, ErrorAlreadyLinked, ErrorGeneric };

const char* ConnectResultName(ConnectResult result);
const char* CloudSaveResultName(CloudSaveResult result);

// A remote save found at the first link: the local save's metadata when the record was made, the
// remote "save_metadata", and every downloaded record (file ids, "save_metadata",
// "InitializationRecord") as its text.
struct QVCloudSaveMismatch {
  enum class Action { LoadFromRemote = 0, OverrideRemoteWithLocal = 1, KeepLocalAndDisconnect = 2 };
  QVSaveMetaData localMetadata;
  QVSaveMetaData remoteMetadata;
  std::map<std::string, std::string> remoteData;
};

struct ActivationResult {
  ActivationResultType result = ActivationResultType::ErrorGeneric;
  std::optional<QVCloudSaveMismatch> mismatch;  // only with Mismatch
  std::string error;                            // a short reason with the error types
};

// An upload attempt's answer and the ids it concerned. `changedSince` names the sent files saved
// again while the batch was in flight: their acknowledged copy is not the current one, so they
// stay pending and go in a later batch.
struct BatchResult {
  CloudSaveResult result = CloudSaveResult::ErrorUnknown;
  std::set<std::string> ids;
  std::set<std::string> changedSince;
};

// A storage back end of cloud save: the remote side of connect, activation, reactivation,
// marking files pending, uploads, clearing, mismatch resolution and remote deletion. The manager
// holds exactly one, built by a successful bootstrap and dropped by a deactivation.
class BaseCloudStorage {
 public:
  using ResolveCallback = std::function<void(bool success, std::optional<std::string> error)>;

  virtual ~BaseCloudStorage() = default;

  virtual bool _IsReady() const = 0;
  // Once, right after the back end is built; false makes the bootstrap fail.
  virtual bool _Initialize() = 0;
  virtual platform::Task<ConnectResult> _ConnectAsync(NkAuthType authType, std::string authToken) = 0;
  // On completion the ids that need an upload are pending and the cloud state is written.
  virtual platform::Task<void> _SetPendingAsync(std::vector<std::string> fileIds) = 0;
  // Clears every remote record; true when they were cleared.
  virtual platform::Task<bool> _ClearAllDataAsync() = 0;
  virtual platform::Task<CloudSaveResult> _SaveAllFilesAsync() = 0;
  // One batch from the provider.
  virtual platform::Task<BatchResult> _SaveAsync(IQVCloudSaveManager::DataHandler provider, bool isPartial) = 0;
  virtual platform::Task<ActivationResult> _ActivateAsync(NkAuthType authType, std::string authToken) = 0;
  virtual platform::Task<void> _ReactivateAsync() = 0;
  virtual void _OnActivated() = 0;
  virtual void _OnDeactivated() = 0;
  // The callback runs exactly once.
  virtual platform::Task<void> _ResolveMismatchAsync(QVCloudSaveMismatch mismatch, QVCloudSaveMismatch::Action option,
                                                     ResolveCallback callback) = 0;
  virtual void _ResolveMismatchUploadLocal(ResolveCallback callback) = 0;
  // Starts deleting the whole remote collection.
  virtual void HardDelete() = 0;
  // A request started without anyone awaiting it (the hard delete) has not ended yet.
  virtual bool HasRequestUnderWay() const { return false; }
};

}  // namespace ashvale

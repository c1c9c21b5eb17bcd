#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Task.h"

namespace ashvale {

// What a cloud upload of saved files answered.
enum class CloudSaveResult : std::int32_t {
  Success = 0,
  ErrorUnknown = 1,
  ErrorNotReady = 2,
  ErrorNotActive = 3,
  ErrorNotOwner = 4,
  ErrorCantSave = 5,
  ErrorCurrentlySyncing = 6,
  ErrorBackendException = 7,
  ErrorDeactivatedDevice = 8,
  ErrorSerialization = 9,
  ErrorAlreadyLinked = 10,
};

// One batch of pending files: file id -> its JSON text or its compressed cloud form. None: nothing
// is pending.
using CloudBatch = std::optional<std::map<std::string, std::string>>;

// What the save engine needs of cloud save: the pending set it marks and drains, and the uploads.
// Cloud save installs its manager with QVSaveLoad::SetCloudSaveManager; without one nothing can be
// uploaded.
class IQVCloudSaveManager {
 public:
  // Gives the next batch of pending files (compressed or not, as the back end asks).
  using DataHandler = std::function<platform::Task<CloudBatch>(bool applyCompression)>;

  virtual ~IQVCloudSaveManager() = default;

  // Loaded, ready, active, the game loaded and not busy.
  virtual bool CanSave() const = 0;
  // Marks the ids pending for upload.
  virtual platform::Task<void> SetPendingAsync(std::vector<std::string> fileIds) = 0;
  // While it can save, asks the provider for the next batch and uploads it until nothing is pending.
  virtual platform::Task<CloudSaveResult> SavePendingFilesAsync(DataHandler provider) = 0;
  // Uploads every local file.
  virtual platform::Task<CloudSaveResult> SaveAllFilesAsync() = 0;
  // The pending ids in the order they were marked.
  virtual std::vector<std::string> GetPending() const = 0;
  // Removes the ids from the pending set and stores the cloud state.
  virtual void ClearPending(const std::vector<std::string>& fileIds) = 0;
};

}  // namespace ashvale

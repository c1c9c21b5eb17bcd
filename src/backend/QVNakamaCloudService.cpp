/*
 * Passes the camp files to and from the storage API once the session checks hold. Awake creates
 * that API, so calls made before it fail.
 */
#include "backend/QVNakamaCloudService.h"

#include "backend/QVNakamaCloudSave.h"

namespace ashvale {

platform::Task<bool> QVNakamaCloudService::Upload(Files data) {
  if (!_sessionApi || !_sessionApi->isAuthenticated() || !_storageApi) co_return false;
  // Tested after the sign-in check, so an empty map still gives false when signed out.
  if (data.empty()) co_return true;
  co_return co_await _storageApi->Upload(std::move(data), {QVNakamaCloudSave::kCampFileId, QVNakamaCloudSave::kDragonsFileId});
}

platform::Task<std::optional<ICloudService::Files>> QVNakamaCloudService::Download(std::vector<std::string> keys) {
  if (!_sessionApi || !_sessionApi->isAuthenticated() || !_storageApi || keys.empty()) co_return std::nullopt;
  co_return co_await _storageApi->Download(std::move(keys));
}

}  // namespace ashvale

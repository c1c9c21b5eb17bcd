#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ICloudService.h"
#include "app/QVNakamaSessionApi.h"
#include "backend/QVNakamaStorageApi.h"
#include "core/AbstractService.h"

namespace ashvale {

// The camp copy for visitors on the game server. It never signs in by itself: without an
// authenticated session every call fails at once, without a request.
class QVNakamaCloudService final : public AbstractService, public ICloudService {
 public:
  explicit QVNakamaCloudService(std::shared_ptr<QVNakamaSessionApi> sessionApi) : _sessionApi(std::move(sessionApi)) {}

  // False when not signed in or given nothing; true without a request for an empty map.
  platform::Task<bool> Upload(Files data) override;
  // None when not signed in or given no keys.
  platform::Task<std::optional<Files>> Download(std::vector<std::string> keys) override;

  void Awake() override { _storageApi = std::make_shared<QVNakamaStorageApi>(_sessionApi); }
  void Start() override {}
  void Destroy() override {}

  const std::shared_ptr<QVNakamaSessionApi>& SessionApi() const { return _sessionApi; }

 private:
  std::shared_ptr<QVNakamaSessionApi> _sessionApi;
  std::shared_ptr<QVNakamaStorageApi> _storageApi;
};

}  // namespace ashvale

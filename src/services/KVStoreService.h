#pragma once

#include <memory>
#include <vector>

#include "app/IKVStoreService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "net/Logger.h"
#include "services/ChinaRemoteService.h"
#include "services/KVStoreApiAdapter.h"
#include "services/KVStoreServiceConsts.h"

namespace ashvale {

// The key-value experiment store client: one POST of "/get" per request, with the partner
// envelope (app id, app version, platform), the player's user id and SDK "1.0.0". Every answer goes
// through the answer check (the response timestamp and the shared secret of the settings). An
// answer whose "value" is not {"data": object or null} counts as no data and is reported.
class KVStoreService final : public AbstractService, public IKVStoreService {
 public:
  KVStoreService(ChinaRemoteService::Config config, KVStoreServiceSettings settings,
                 float timeoutSeconds = KVStoreServiceConsts::Api::HttpTimeout);
  // Over a caller's HTTP adapter (tests).
  KVStoreService(ChinaRemoteService::Config config, KVStoreServiceSettings settings,
                 std::unique_ptr<IHttpAdapter> http);

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IUserService>(m_userService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void GetValueForNamespaceKeyPair(const std::string& contextNamespace, const std::string& variantKey,
                                   const std::string& key, SuccessCallback successCallback,
                                   ErrorCallback errorCallback) override;

  // The answer's experiment values: none for a null or missing "data"; an answer of another shape
  // is reported (naming the key) and gives none as well.
  static KVStoreData GetKeyPairData(const GetNamespaceKeyPairResponse& response, const std::string& key);

  // Tests set the user service the locator fills.
  void SetUserService(IUserService* userService) { m_userService = userService; }

 private:
  GetNamespaceKeyPairRequest NewRequest(const std::string& contextNamespace, const std::string& variantKey,
                                        const std::string& key) const;

  ChinaRemoteService::Config m_config;
  std::unique_ptr<KVStoreApiAdapter> m_adapter;
  IUserService* m_userService = nullptr;
};

}  // namespace ashvale

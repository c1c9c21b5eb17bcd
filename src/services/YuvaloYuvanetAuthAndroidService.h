#pragma once

#include <utility>

#include "app/IYuvanetAuthService.h"
#include "core/AbstractService.h"
#include "services/ChinaRemoteService.h"

namespace ashvale {

// Login with the publishing partner's account system.
class YuvaloYuvanetAuthAndroidService final : public AbstractService, public IYuvanetAuthService {
 public:
  explicit YuvaloYuvanetAuthAndroidService(ChinaRemoteService::Config config) : m_config(std::move(config)) {}

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  const ChinaRemoteService::Config& Config() const { return m_config; }

 private:
  ChinaRemoteService::Config m_config;
};

}  // namespace ashvale

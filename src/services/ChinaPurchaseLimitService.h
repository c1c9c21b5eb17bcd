#pragma once

#include <utility>

#include "app/ErrorDescription.h"
#include "app/IPurchaseLimitService.h"
#include "core/AbstractService.h"
#include "services/ChinaRemoteService.h"

namespace ashvale {

// Purchase-limit counters on the publishing partner's server. Errors to show go to uiCallback.
class ChinaPurchaseLimitService final : public AbstractService, public IPurchaseLimitService {
 public:
  explicit ChinaPurchaseLimitService(ChinaRemoteService::Config config) : m_config(std::move(config)) {}

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  const ChinaRemoteService::Config& Config() const { return m_config; }

  ErrorDescriptionCallback uiCallback;

 private:
  ChinaRemoteService::Config m_config;
};

}  // namespace ashvale

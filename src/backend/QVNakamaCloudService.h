#pragma once

#include <memory>
#include <utility>

#include "app/ICloudService.h"
#include "app/QVNakamaSessionApi.h"
#include "core/AbstractService.h"

namespace ashvale {

// The cloud service over the game-server session.
class QVNakamaCloudService final : public AbstractService, public ICloudService {
 public:
  explicit QVNakamaCloudService(std::shared_ptr<QVNakamaSessionApi> sessionApi) : m_sessionApi(std::move(sessionApi)) {}

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  const std::shared_ptr<QVNakamaSessionApi>& SessionApi() const { return m_sessionApi; }

 private:
  std::shared_ptr<QVNakamaSessionApi> m_sessionApi;
};

}  // namespace ashvale

#pragma once

#include <memory>
#include <utility>

#include "app/ISocialModuleFriendService.h"
#include "app/QVNakamaSessionApi.h"
#include "core/AbstractService.h"

namespace ashvale {

// The friends service over the game-server session.
class QVNakamaFriendService final : public AbstractService, public ISocialModuleFriendService {
 public:
  explicit QVNakamaFriendService(std::shared_ptr<QVNakamaSessionApi> sessionApi)
      : m_sessionApi(std::move(sessionApi)) {}

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  const std::shared_ptr<QVNakamaSessionApi>& SessionApi() const { return m_sessionApi; }

 private:
  std::shared_ptr<QVNakamaSessionApi> m_sessionApi;
};

}  // namespace ashvale

#pragma once

#include <memory>
#include <utility>

#include "app/IBXIDService.h"
#include "core/AbstractService.h"
#include "core/IService.h"
#include "services/IAssignementsAdapter.h"

namespace ashvale {

// The game-wide experiment resolver, registered under its own class, over an assignment adapter
// and the parent company's player-id service.
class QVExperimentService final : public AbstractService, public IService {
 public:
  QVExperimentService(std::shared_ptr<IAssignementsAdapter> adapter, std::shared_ptr<IBXIDService> bxidService)
      : m_adapter(std::move(adapter)), m_bxidService(std::move(bxidService)) {}

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  // Told that the saved game has been loaded.
  bool SaveLoaded = false;

 private:
  std::shared_ptr<IAssignementsAdapter> m_adapter;
  std::shared_ptr<IBXIDService> m_bxidService;
};

}  // namespace ashvale

#pragma once

#include "app/INMBRPersonalDataAccessService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The personal-data access sub-service of the core compliance service.
class NMBRPersonalDataAccessService final : public AbstractService, public INMBRPersonalDataAccessService {
 public:
  NMBRPersonalDataAccessService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
};

}  // namespace ashvale

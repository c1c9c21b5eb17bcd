#pragma once

#include "app/IBundleService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The offer-bundle service. No bundle definitions exist yet, so a refresh has nothing to rebuild.
class BundleService final : public AbstractService, public IBundleService {
 public:
  BundleService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void RefreshBundleData() override {}
};

}  // namespace ashvale

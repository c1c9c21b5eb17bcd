#pragma once

#include "core/IService.h"

namespace ashvale {

// The offer-bundle service.
class IBundleService : public IService {
 public:
  // Rebuilds the bundle map and the bundle status map.
  virtual void RefreshBundleData() = 0;
};

}  // namespace ashvale

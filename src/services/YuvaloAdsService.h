#pragma once

#include "app/IAdsService.h"
#include "core/AbstractService.h"

namespace ashvale {

// Rewarded video through the publishing partner's SDK.
class YuvaloAdsService final : public AbstractService, public IAdsService {
 public:
  YuvaloAdsService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
};

}  // namespace ashvale

#pragma once

#include <string_view>

#include "app/IAssetBundleService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The asset-bundle service. No asset map is loaded yet, so no asset lives in a bundle.
class AssetBundleService final : public AbstractService, public IAssetBundleService {
 public:
  AssetBundleService() = default;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  bool IsAssetBundled(std::string_view) const override { return false; }
};

}  // namespace ashvale

#pragma once

#include <string_view>

#include "core/IService.h"

namespace ashvale {

// The asset-bundle service.
class IAssetBundleService : public IService {
 public:
  // True when the asset map lists an asset bundle for the asset.
  virtual bool IsAssetBundled(std::string_view assetName) const = 0;
};

}  // namespace ashvale

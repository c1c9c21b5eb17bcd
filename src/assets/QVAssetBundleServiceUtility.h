#pragma once

#include <functional>
#include <memory>
#include <string>

#include "assets/AssetBundleLogger.h"

namespace ashvale {

// The game's side of the asset-bundle service: its logger (for the game's own asset reports) and
// the one-bundle preload.
class QVAssetBundleServiceUtility {
 public:
  // Once at start-up, before the bundle service is created: makes the game's logger and points
  // level-map reading at the bundle service.
  static void Init();
  static const AssetBundleServiceConfig& Config() { return s_config; }
  // The game's logger (a fallback logger until Init).
  static AssetBundleLoggerWrapper& Logger();
  // Undoes Init's logger and configuration, as before start-up (the level-map sources are
  // LoadedXmlData's own to reset).
  static void Reset() {
    s_config = {};
    _logger.reset();
  }

  // Loads one bundle through the registered service; calls back true once it is loaded, false (and
  // reports "BundlePreloadException") when it does not load.
  static void PreLoadAssetBundleAsync(const std::string& bundleName, std::function<void(bool)> callback);

 private:
  static inline AssetBundleServiceConfig s_config;
  static inline std::shared_ptr<AssetBundleLoggerWrapper> _logger;
};

}  // namespace ashvale

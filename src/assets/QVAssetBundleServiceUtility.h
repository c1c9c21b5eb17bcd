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
  static const AssetBundleServiceConfig& Config() { return Held().config; }
  // The game's logger (a fallback logger until Init).
  static AssetBundleLoggerWrapper& Logger();

  // What Init made: the configuration and the logger of the game context in use, else the process
  // ones; new ones are as before start-up.
  struct Kept {
    AssetBundleServiceConfig config;
    std::shared_ptr<AssetBundleLoggerWrapper> logger;
  };

  // Loads one bundle through the registered service; calls back true once it is loaded, false (and
  // reports "BundlePreloadException") when it does not load.
  static void PreLoadAssetBundleAsync(const std::string& bundleName, std::function<void(bool)> callback);

 private:
  static Kept& Held();
};

}  // namespace ashvale

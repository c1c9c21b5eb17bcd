/*
 * Prepares logging and level-text reading for the asset-bundle service and loads single bundles
 * ahead of need. Init fills the context's Kept record and installs callbacks that find the service
 * when they are called, so it can run before the service is registered. Preloading uses the same
 * registered service and reports failures through the shared logger.
 */
#include "assets/QVAssetBundleServiceUtility.h"

#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "core/ContextSlot.h"
#include "core/LoadedXmlData.h"

namespace ashvale {

QVAssetBundleServiceUtility::Kept& QVAssetBundleServiceUtility::Held() { return ContextSlot<Kept>::Current(); }

void QVAssetBundleServiceUtility::Init() {
  auto logger = std::make_shared<AssetBundleLogger>();
  // The wrapper and the service configuration share one logger object, so reports from both reach
  // the same place.
  Held().logger = std::make_shared<AssetBundleLoggerWrapper>(logger);
  Held().config = AssetBundleServiceConfig{logger};
  // Level maps and tilesets the asset map lists are read from their loaded bundles.
  LoadedXmlData::InstallSources(XmlTextSources{
      [](std::string_view name) {
        return ServiceLocator::Instance().HasService<IAssetBundleService>() &&
               ServiceLocator::Instance().GetService<IAssetBundleService>().IsAssetBundled(name);
      },
      [](std::string_view name) -> std::optional<std::string> {
        if (!ServiceLocator::Instance().HasService<IAssetBundleService>()) return std::nullopt;
        auto asset = ServiceLocator::Instance().GetService<IAssetBundleService>().GetAsset(name, BundleAssetType::Text);
        if (!asset) return std::nullopt;
        return asset->data;
      },
      LoadedXmlData::GetCurrentEventLevelSource()});
}

AssetBundleLoggerWrapper& QVAssetBundleServiceUtility::Logger() {
  // The fallback is stored, so later calls reuse it until Init replaces it. Do not keep the
  // returned reference across Init.
  if (!Held().logger) Held().logger = AssetBundleLoggerWrapper::CreateFallback();
  return *Held().logger;
}

void QVAssetBundleServiceUtility::PreLoadAssetBundleAsync(const std::string& bundleName,
                                                          std::function<void(bool)> callback) {
  if (!ServiceLocator::Instance().HasService<IAssetBundleService>()) {
    if (callback) callback(false);
    return;
  }
  auto& service = ServiceLocator::Instance().GetService<IAssetBundleService>();
  if (service.IsAssetBundleLoaded(bundleName)) {
    if (callback) callback(true);
    return;
  }
  service.LoadAssetBundleAsync(
      bundleName, nullptr,
      [bundleName, callback = std::move(callback)](const AssetBundleMap& bundles,
                                                   const std::optional<std::string>& error) {
        const auto it = bundles.find(bundleName);
        const bool missing = it == bundles.end() || !it->second;
        // Success needs the bundle itself and no error text. A present bundle with error ""
        // succeeds; a present bundle with error "timeout" fails, as does a null entry without any
        // error.
        if (missing || (error && !error->empty())) {
          const std::string text = error.value_or("");
          ErrorReporting::RecordException("BundlePreloadException", "Asset bundle couldn't be preloaded",
                                          ErrorKeys{{"bundle_name", bundleName}, {"error", text}});
          Logger().LogError("Error loading Asset Bundle " + bundleName + ": " + text);
          if (callback) callback(false);
          return;
        }
        if (callback) callback(true);
      },
      BundlePriority::Medium);
}

}  // namespace ashvale

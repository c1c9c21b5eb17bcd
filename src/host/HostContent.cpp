#include "host/HostContent.h"

#include <memory>

#include "app/Context.h"
#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetMap.h"
#include "assets/PrefabDB.h"
#include "core/LoadedXmlData.h"
#include "core/SceneAttachment.h"
#include "platform/engine/EngineLog.h"

namespace ashvale::host {
namespace {

bool s_packagedContent = false;

platform::Routine LoadContent(QVServices::ConfigurationFunction onServicesReady) {
  auto& service = ServiceLocator::Instance().GetService<IAssetBundleService>();
  AssetMap::Load();
  co_await platform::WaitUntil{[] { return AssetMap::IsLoaded(); }};
  platform::EngineLog::Log("Host: asset map " + AssetMap::VersionText() + " loaded");

  auto done = std::make_shared<bool>(false);
  service.LoadAssetBundlesAsync(
      PrefabDB::CoreAssetBundleNames(), nullptr,
      [done](const AssetBundleMap& bundles, const std::optional<std::string>& error) {
        *done = true;
        if (error) {
          platform::EngineLog::LogError("Host: core asset bundles did not load (" + *error +
                                        ")");
          return;
        }
        platform::EngineLog::Log("Host: " + std::to_string(bundles.size()) + " core asset bundles loaded");
      },
      BundlePriority::High);
  co_await platform::WaitUntil{[done] { return *done; }};

  LoadedXmlData::InstallSources(XmlTextSources{
      [](std::string_view name) {
        return ServiceLocator::Instance().HasService<IAssetBundleService>() &&
               ServiceLocator::Instance().GetService<IAssetBundleService>().IsAssetBundled(name);
      },
      [](std::string_view name) -> std::optional<std::string> {
        auto asset =
            ServiceLocator::Instance().GetService<IAssetBundleService>().GetAsset(name, BundleAssetType::Text);
        if (!asset) return std::nullopt;
        return asset->data;
      },
      nullptr});
  if (onServicesReady) (void)onServicesReady();
}

}  // namespace

bool InstallPackagedContent(const std::filesystem::path& packagedDir) {
  s_packagedContent = !packagedDir.empty() && AssetBundleUtility::InstallPackagedContent(packagedDir);
  if (!s_packagedContent) {
    platform::EngineLog::LogWarning("Host: no packaged bundles in '" + packagedDir.string() +
                                    "'; content is read from the content folder");
  }
  return s_packagedContent;
}

void AllowContentNetwork(bool allow) {
  Context& context = Context::GetInstance();
  context.CreateContext(AssetBundleUtility::kContext, ForceOverride::No);
  (void)context.PutData(AssetBundleUtility::kContext, "downloadEnabledByProject", allow, IfExists::Update);
}

QVServices::ConfigurationFunction LoadContentThen(QVServices::ConfigurationFunction onServicesReady) {
  return [onServicesReady = std::move(onServicesReady)]() mutable {
    if (!s_packagedContent || !ServiceLocator::Instance().HasService<IAssetBundleService>())
      return onServicesReady ? onServicesReady() : true;
    SceneAttachment::AttachRoutine(LoadContent(std::move(onServicesReady)));
    return true;
  };
}

}  // namespace ashvale::host

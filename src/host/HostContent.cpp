#include "host/HostContent.h"

#include "app/Context.h"
#include "assets/AssetBundleUtility.h"
#include "platform/engine/EngineLog.h"

namespace ashvale::host {

bool InstallPackagedContent(const std::filesystem::path& packagedDir) {
  const bool installed = !packagedDir.empty() && AssetBundleUtility::InstallPackagedContent(packagedDir);
  if (!installed) {
    platform::EngineLog::LogWarning("Host: no packaged bundles in '" + packagedDir.string() +
                                    "'; content is read from the content folder");
  }
  return installed;
}

void AllowContentNetwork(bool allow) {
  Context& context = Context::GetInstance();
  context.CreateContext(AssetBundleUtility::kContext, ForceOverride::No);
  (void)context.PutData(AssetBundleUtility::kContext, "downloadEnabledByProject", allow, IfExists::Update);
}

}  // namespace ashvale::host

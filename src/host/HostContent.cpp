/*
 * Installs a packaged folder as the built-in content, reporting the first failed check in one
 * error line, and separately records in the shared Context whether downloads are allowed.
 */
#include "host/HostContent.h"

#include <string>
#include <system_error>

#include "app/Context.h"
#include "assets/AssetBundleUtility.h"
#include "platform/engine/EngineLog.h"

namespace ashvale::host {

bool InstallPackagedContent(const std::filesystem::path& packagedDir) {
  // With an error_code, is_directory returns false instead of throwing, so an unreadable path or a
  // plain file also ends in the "does not exist" message.
  std::error_code ec;
  std::string problem;
  if (packagedDir.empty()) {
    problem = "no packaged content folder is set";
  } else if (!std::filesystem::is_directory(packagedDir, ec)) {
    problem = "the packaged content folder '" + packagedDir.string() + "' does not exist";
  } else if (!AssetBundleUtility::InstallPackagedContent(packagedDir)) {
    problem = "the packaged content folder '" + packagedDir.string() + "' holds no asset map (" +
              AssetBundleUtility::GetAssetMapFilename() + ")";
  }
  // Still empty only when the last check in the chain, the install itself, succeeded.
  if (problem.empty()) return true;
  // The game reads its content only through the asset map and its bundles: without them no load
  // step could finish.
  platform::EngineLog::LogError("Host: " + problem + "; the built-in content cannot be read (pack it with the " +
                                "build, or name the folder with --packaged)");
  return false;
}

void AllowContentNetwork(bool allow) {
  Context& context = Context::GetInstance();
  // This runs before the services put their keys, so the context is created here rather than
  // assumed to exist.
  context.CreateContext(AssetBundleUtility::kContext, ForceOverride::No);
  (void)context.PutData(AssetBundleUtility::kContext, "downloadEnabledByProject", allow, IfExists::Update);
}

}  // namespace ashvale::host

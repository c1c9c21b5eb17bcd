#include "app/ApplicationInfo.h"

#include "app/AndroidApplicationInfo.h"

namespace ashvale {

std::unique_ptr<IApplicationInfo> ApplicationInfo::s_platformApplicationInfo;

IApplicationInfo& ApplicationInfo::GetPlatformApplicationInfo() {
  // Assigned only once the creation has succeeded: a failed creation leaves nothing behind.
  if (!s_platformApplicationInfo) s_platformApplicationInfo = std::make_unique<AndroidApplicationInfo>();
  return *s_platformApplicationInfo;
}

void ApplicationInfo::Reset() {
  s_platformApplicationInfo.reset();
}

}  // namespace ashvale

#include "app/ApplicationInfo.h"

#include "app/AndroidApplicationInfo.h"
#include "core/ContextSlot.h"

namespace ashvale {

IApplicationInfo& ApplicationInfo::GetPlatformApplicationInfo() {
  std::unique_ptr<IApplicationInfo>& kept = ContextSlot<Kept>::Current().platform;
  // Assigned only once the creation has succeeded: a failed creation leaves nothing behind.
  if (!kept) kept = std::make_unique<AndroidApplicationInfo>();
  return *kept;
}

}  // namespace ashvale

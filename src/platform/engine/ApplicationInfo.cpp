#include "platform/engine/ApplicationInfo.h"

#include <unistd.h>

#include <algorithm>
#include <thread>

namespace platform {

Rect ApplicationInfo::SafeArea() const {
  if (safeArea) return *safeArea;
  return {0.0f, 0.0f, static_cast<float>(std::max(1, screenWidth)), static_cast<float>(std::max(1, screenHeight))};
}

void FillFromHost(ApplicationInfo& info) {
  info.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) {
    info.systemMemorySizeMB = static_cast<int>((static_cast<long long>(pages) * pageSize) / (1024 * 1024));
  }
  char host[256] = {};
  if (::gethostname(host, sizeof(host) - 1) == 0 && host[0] != '\0') info.deviceName = host;
}

}  // namespace platform

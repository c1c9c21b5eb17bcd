#include "platform/engine/ApplicationInfo.h"

#include <unistd.h>

#include <thread>

namespace platform {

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

/*
 * Keeps the links given to OpenURL in one process-wide list, whose mutex is held for every access.
 */
#include "platform/engine/Application.h"

#include <mutex>

namespace platform {
namespace {

struct OpenedLinks {
  std::mutex mutex;
  std::vector<std::string> urls;
};

OpenedLinks& Links() {
  static OpenedLinks links;
  return links;
}

}  // namespace

void Application::OpenURL(std::string_view url) {
  auto& links = Links();
  const std::lock_guard lock(links.mutex);
  links.urls.emplace_back(url);
}

std::vector<std::string> Application::OpenedUrls() {
  auto& links = Links();
  const std::lock_guard lock(links.mutex);
  // The returned copy is made before the lock is released, so callers never share the guarded
  // list.
  return links.urls;
}

void Application::ClearOpenedUrls() {
  auto& links = Links();
  const std::lock_guard lock(links.mutex);
  links.urls.clear();
}

}  // namespace platform

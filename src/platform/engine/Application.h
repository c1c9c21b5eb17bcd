#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Hand-over of links to the system (browser, mail program). Headless, opened links are only
// recorded, in order. Safe to call from any thread.
class Application {
 public:
  static void OpenURL(std::string_view url);
  static std::vector<std::string> OpenedUrls();
  static void ClearOpenedUrls();
};

}  // namespace platform

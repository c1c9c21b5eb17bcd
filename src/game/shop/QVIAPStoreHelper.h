#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ashvale {

// Decides which gem-pack rows of the catalogue are offered, by the store tags an A/B test can make
// active: the registered test's variant value "iap_tags", split at every comma (pieces as they stand,
// empty ones kept). The tags are read once, at the first call, and kept for the process.
class QVIAPStoreHelper {
 public:
  static constexpr const char* k_defaultTag = "default";

  QVIAPStoreHelper() = delete;

  // Prepares the store tags (reads them now).
  static void Init() { (void)GetIapTags(); }
  static const std::vector<std::string>& GetIapTags();
  // No list or an empty one; else, without active tags, a list holding "default"; else a list
  // holding one of the active tags.
  static bool IsValidTag(const std::optional<std::vector<std::string>>& tags);
  static bool IsDefaultPack(const std::optional<std::vector<std::string>>& tags);

  // Where the variant value comes from: the registered A/B test's "iap_tags" text, none without one.
  // Set before the first read; tests reset the cache with it.
  using TagSource = std::function<std::optional<std::string>()>;
  static void SetTagSource(TagSource source);
  static std::vector<std::string> SplitAtCommas(const std::string& text);
};

}  // namespace ashvale

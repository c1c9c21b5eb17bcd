/*
 * Decides whether a pack's tags match the active store tags, which come from a replaceable source
 * and are cached after the first read. Both the source and the cached list sit in one process-wide
 * object, so setting a source also drops the list read from the earlier one.
 */
#include "game/shop/QVIAPStoreHelper.h"

#include <algorithm>
#include <utility>

namespace ashvale {
namespace {

struct Cache {
  QVIAPStoreHelper::TagSource source;
  // No value means not read yet; an empty list means read, with no tags active.
  std::optional<std::vector<std::string>> tags;
};

Cache& Shared() {
  static Cache cache;
  return cache;
}

bool Holds(const std::vector<std::string>& list, const std::string& tag) {
  return std::find(list.begin(), list.end(), tag) != list.end();
}

}  // namespace

// Ends the life of the list GetIapTags returned by reference, so callers must not keep that
// reference across this call.
void QVIAPStoreHelper::SetTagSource(TagSource source) {
  Shared().source = std::move(source);
  Shared().tags.reset();
}

// "a,,b" gives "a", "" and "b"; text without a comma comes back as one piece.
std::vector<std::string> QVIAPStoreHelper::SplitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

const std::vector<std::string>& QVIAPStoreHelper::GetIapTags() {
  Cache& cache = Shared();
  if (!cache.tags) {
    const std::optional<std::string> value = cache.source ? cache.source() : std::nullopt;
    cache.tags = value ? SplitAtCommas(*value) : std::vector<std::string>{};
  }
  return *cache.tags;
}

bool QVIAPStoreHelper::IsValidTag(const std::optional<std::vector<std::string>>& tags) {
  if (!tags || tags->empty()) return true;
  const bool isDefault = Holds(*tags, k_defaultTag);
  const std::vector<std::string>& active = GetIapTags();
  // Once tags are active, "default" gets no special treatment: a pack tagged only "default" fails
  // unless that tag is itself active.
  if (active.empty()) return isDefault;
  return std::any_of(active.begin(), active.end(), [&](const std::string& tag) { return Holds(*tags, tag); });
}

bool QVIAPStoreHelper::IsDefaultPack(const std::optional<std::vector<std::string>>& tags) {
  return tags && Holds(*tags, k_defaultTag);
}

}  // namespace ashvale

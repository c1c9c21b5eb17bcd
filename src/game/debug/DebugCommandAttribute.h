#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>

namespace ashvale {

// Tags a developer command with its category, its order inside the category and where it is
// written: the source path from its "Assets/" folder on, or the whole path without one.
class DebugCommandAttribute {
 public:
  explicit DebugCommandAttribute(std::string category, std::int32_t innerSort = 0,
                                 std::source_location where = std::source_location::current());
  DebugCommandAttribute(std::string category, std::int32_t innerSort, std::string_view file, std::int32_t line);

  static std::string CutToAssets(std::string_view path);

  std::string Category;
  std::int32_t InnerSort = 0;
  std::string File;
  std::int32_t Line = 0;
};

// Tags a category of developer commands with its order among the categories.
class DebugCommandCategoryAttribute {
 public:
  explicit DebugCommandCategoryAttribute(std::string category, std::int32_t outerSort = 0)
      : Category(std::move(category)), OuterSort(outerSort) {}

  std::string Category;
  std::int32_t OuterSort = 0;
};

}  // namespace ashvale

/*
 * Stores a developer command's category, order and source position, with both constructors ending
 * in the one that shortens the path.
 */
#include "game/debug/DebugCommandAttribute.h"

#include <utility>

namespace ashvale {

DebugCommandAttribute::DebugCommandAttribute(std::string category, std::int32_t innerSort, std::source_location where)
    : DebugCommandAttribute(std::move(category), innerSort, where.file_name(),
                            static_cast<std::int32_t>(where.line())) {}

DebugCommandAttribute::DebugCommandAttribute(std::string category, std::int32_t innerSort, std::string_view file,
                                             std::int32_t line)
    : Category(std::move(category)), InnerSort(innerSort), File(CutToAssets(file)), Line(line) {}

std::string DebugCommandAttribute::CutToAssets(std::string_view path) {
  constexpr std::string_view k_marker = "/Assets/";
  const std::size_t at = path.find(k_marker);
  if (at == std::string_view::npos) return std::string(path);
  // Skipping one character drops the leading slash: "/work/Assets/A.cpp" becomes "Assets/A.cpp".
  return std::string(path.substr(at + 1));
}

}  // namespace ashvale

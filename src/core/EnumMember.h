#pragma once

#include <string_view>

namespace ashvale {

// One named member of an enumeration. An enumeration opts in to name lookups (sheet cells,
// EnumUtils) with a free function next to it, found by argument-dependent lookup, that lists its
// members in declaration order: `std::span<const EnumMember<T>> EnumMembers(T)` or a constexpr
// function returning a std::array of them.
template <class T>
struct EnumMember {
  std::string_view name;
  T value;
};

}  // namespace ashvale

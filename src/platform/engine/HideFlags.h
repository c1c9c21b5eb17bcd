#pragma once

#include <cstdint>

namespace platform {

class Object;

// Editor visibility flags of an engine object. Headless there is no hierarchy view; the flags are
// recorded so editor-side components can be checked.
enum class HideFlags : std::uint8_t { None = 0, HideInHierarchy = 1 };

void SetHideFlags(const Object& object, HideFlags flags);
// None for an object whose flags were never set.
HideFlags GetHideFlags(const Object& object);

}  // namespace platform

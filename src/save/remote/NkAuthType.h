#pragma once

#include <cstdint>

namespace ashvale {

// The login kind used for authentication and linking; None forbids authentication.
enum class NkAuthType : std::int32_t { None = 0, Facebook = 1, Custom = 2, Apple = 3, Device = 4 };

}  // namespace ashvale

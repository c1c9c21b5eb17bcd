#pragma once

#include <cstdint>

namespace ashvale {

// How the attribution adapter is run where the device asks for tracking consent.
enum class ATTAttributionAdapterRunMode : std::int32_t { Normal = 0, Off = 1, RunOffline = 2, RunDisabled = 3 };

}  // namespace ashvale

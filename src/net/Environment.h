#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// The build environment an app runs against; the REST adapters pick their base URL by it.
enum class Environment : std::int32_t { Unknown = 0, Development = 1, Test = 2, Staging = 3, Production = 4 };

// The member's name ("Staging").
const char* EnvironmentName(Environment environment);
std::string FormatText(Environment environment);
// The member named exactly by the text; none for any other text.
std::optional<Environment> ParseEnvironment(std::string_view name);

// Answers the current build environment (the application info's); injected into the REST layer so
// that it does not depend on the app layer.
using EnvironmentSource = std::function<Environment()>;

}  // namespace ashvale

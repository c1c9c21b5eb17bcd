#pragma once

#include <string>

namespace ashvale {

// A random (version 4) GUID in its standard text form: 32 lower-case hexadecimal digits in groups
// of 8, 4, 4, 4 and 12. Safe from any thread.
std::string NewGuidText();

}  // namespace ashvale

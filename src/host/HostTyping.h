#pragma once

#include <string>
#include <string_view>

namespace platform {
class Engine;
}  // namespace platform

namespace ashvale::host {

// What the keyboard gives the text input at a UI path (the touch script's type step): its whole
// text, as typed. False when no active object there has a text input.
bool TypeIntoUIPath(platform::Engine& engine, std::string_view path, const std::string& text);

}  // namespace ashvale::host

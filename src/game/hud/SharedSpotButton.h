#pragma once

#include <string>

namespace platform {
class GameObject;
class UIButton;
}  // namespace platform

namespace ashvale {

// A button of the HUD's shared spot: a toolkit sprite named `name` at the right edge of the safe
// area, below the top strip of the currency bars and clear of the board's middle, that takes taps.
// Made under `holder`; the caller adds its click listener.
platform::UIButton& AddSharedSpotButton(platform::GameObject& holder, const std::string& name);

}  // namespace ashvale

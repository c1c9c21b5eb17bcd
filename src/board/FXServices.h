#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class FXPoolObject;

// A floating text asked for by an effect step.
struct FloatingTextRequest {
  std::string text;  // plain text
  std::string templateName;
  platform::Vector3 position;
  float riseDistance = 0.0f;
  float randomHorizontalMovement = 0.0f;
  float randomRotation = 0.0f;
  float growToScale = 1.0f;
  float lifetime = 1.0f;
  bool randomiseHorizontalMovement = false;
};

// What the effects ask of the features around them: the live event's HUD bar and wishing well, the
// floating texts of the interface and the game's quality switch. The game installs them; every hook
// may stay unset, and the comment says what stands in for it then.
struct FXServices {
  // The scene object of the HUD's event bar, or none. Unset: none.
  std::function<platform::GameObject*()> eventBar;
  // The scene object of the board's wishing well, or none. Unset: none.
  std::function<platform::GameObject*()> wishingWell;
  // A floating text made from its template, or none. Unset: none (no floating texts).
  std::function<FXPoolObject*(const FloatingTextRequest& request)> createFloatingText;
  // Sends a floating text to an interface element, extending its life by the extra travel time.
  // Unset: the text stays where it is.
  std::function<void(FXPoolObject& text, platform::GameObject& uiElement, float extraTravelTime)> flyToUIElement;
  // The game-wide low-quality switch (effects behind a toggler stay hidden). Unset: off.
  std::function<bool()> isOnLowQuality;
  // The localised text of a term. Unset: the term itself.
  std::function<std::string(std::string_view term)> localize;

  platform::GameObject* EventBar() const { return eventBar ? eventBar() : nullptr; }
  platform::GameObject* WishingWell() const { return wishingWell ? wishingWell() : nullptr; }
  bool IsOnLowQuality() const { return isOnLowQuality && isOnLowQuality(); }
  std::string Localize(std::string_view term) const { return localize ? localize(term) : std::string(term); }

  // The hooks of the game context in use, else the process's (ContextSlot).
  static FXServices& Installed();
};

}  // namespace ashvale

#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The in-world labels over the board: the immune land's label, which keeps its size on screen
// whatever the zoom, and its popup, which scales in when it appears and removes itself when its
// animation has played.
class InWorldLabelTemplates {
 public:
  static constexpr const char* k_popupState = "Popup";
  static constexpr const char* k_popupDoneState = "Done";
  static constexpr float k_popupSeconds = 1.0f;
  static constexpr float k_popupScaleInSeconds = 0.2f;

  static void RegisterFor(platform::Engine& engine);
};

}  // namespace ashvale

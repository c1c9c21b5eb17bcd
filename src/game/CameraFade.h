#pragma once

namespace platform {
class CameraFadeOverlay;
}

namespace ashvale {

// The game's camera fades: the tweening library's full-screen overlay, made once per scene (a second
// fade re-uses it) and drawn in front of everything (depth -9).
class CameraFade {
 public:
  static constexpr const char* k_overlayName = "CameraFade";
  static constexpr int k_drawDepth = -9;

  // The screen becomes fully covered over the seconds.
  static void FadeCameraOut(float seconds);
  // The screen is uncovered over the seconds.
  static void FadeCameraIn(float seconds);
  // The scene's overlay, made when it is missing or was destroyed; none without an engine.
  static platform::CameraFadeOverlay* TryAddCameraFadeObject();
  // The overlay while it exists, else none.
  static platform::CameraFadeOverlay* Overlay();
};

}  // namespace ashvale

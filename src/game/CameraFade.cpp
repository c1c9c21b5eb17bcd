/*
 * Fades the whole screen through a single overlay that is found or created on demand. Both fades
 * go through TryAddCameraFadeObject and do nothing when there is no engine.
 */
#include "game/CameraFade.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/CameraFadeOverlay.h"

namespace ashvale {

namespace {

platform::Handle<platform::CameraFadeOverlay>& FadeObject() {
  static platform::Handle<platform::CameraFadeOverlay> overlay;
  return overlay;
}

}  // namespace

platform::CameraFadeOverlay* CameraFade::Overlay() { return FadeObject().Get(); }

platform::CameraFadeOverlay* CameraFade::TryAddCameraFadeObject() {
  if (platform::CameraFadeOverlay* existing = Overlay()) return existing;
  platform::Engine* engine = platform::Engine::Current();
  if (engine == nullptr) return nullptr;
  auto* overlay = engine->CreateGameObject(k_overlayName)->AddComponent<platform::CameraFadeOverlay>();
  overlay->SetDrawDepth(k_drawDepth);
  FadeObject() = overlay;
  return overlay;
}

// Starts from whatever cover the overlay has now, so it can take over from a fade in progress.
void CameraFade::FadeCameraOut(float seconds) {
  if (platform::CameraFadeOverlay* overlay = TryAddCameraFadeObject()) overlay->FadeTo(1.0f, seconds);
}

// Starts from full cover, even if no fade out came before.
void CameraFade::FadeCameraIn(float seconds) {
  if (platform::CameraFadeOverlay* overlay = TryAddCameraFadeObject()) overlay->FadeFromTo(1.0f, 0.0f, seconds);
}

}  // namespace ashvale

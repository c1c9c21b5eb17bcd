/*
 * Each shake here ends in one ObjectTween::ShakePosition call. The named shakes only pick numbers,
 * and the target is looked up anew on each call, so no state is kept between shakes.
 */
#include "game/CameraShake.h"

#include "board/Component_ShakeWatcher.h"
#include "board/ObjectTween.h"
#include "game/CameraManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void CameraShake::ShakeCamera(float amount, float seconds) {
  platform::Camera* camera = CameraManager::Camera();
  if (!camera) return;
  ObjectTween::ShakePosition(camera->gameObject(), {}, seconds, amount, amount);
}

void CameraShake::ShakeCamera() {
  ShakeCamera(k_defaultAmount, k_defaultSeconds);
}

void CameraShake::ShakeCamera(float scale) {
  // The scale stretches strength and length together: 2 gives 0.1 for 1 s, not a stronger shake of
  // the same length.
  ShakeCamera(k_defaultAmount * scale, k_defaultSeconds * scale);
}

void CameraShake::ShakeCamera_LandKilled() {
  ShakeCamera(0.05f, 1.0f);
}

void CameraShake::ShakeCamera_Defeated() {
  ShakeCamera(0.12f, 5.0f);
}

void CameraShake::ShakeCamera_VerticalImpact() {
  ShakeCamera_VerticalImpact(k_verticalImpactAmount);
}

void CameraShake::ShakeCamera_VerticalImpact(float amount) {
  platform::GameObject* target = nullptr;
  if (Component_ShakeWatcher* watcher = CameraManager::ShakeHandler()) {
    target = &watcher->gameObject();
  } else if (platform::Camera* camera = CameraManager::Camera()) {
    target = &camera->gameObject();
  }
  // The zero is the horizontal amount, which keeps the impact vertical. With neither probe nor
  // camera the target is still null and nothing starts.
  if (target) ObjectTween::ShakePosition(*target, {}, 0.5f, 0.0f, amount);
}

}  // namespace ashvale

#include "board/BoardServices.h"

#include "board/BoardContext.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

float BoardServices::MinDragonPowerMultiplierToDropT2ProxyChest(const BoardContext& context) const {
  // LOCKED_CHEST_TIER_CONST defaults to 2.
  return 2.0f * context.Settings().LOCKED_CHEST_APPEARANCE_MULTIPLIER();
}

platform::Vector3 BoardServices::GetWorldPositionOfGUI(platform::GameObject& uiObject) const {
  return uiObject.transform().position();
}

float BoardServices::ScreenWidthHeightFactorInWorldCoords() const {
  const platform::Camera* camera = platform::Camera::Main();
  if (!camera) return 1.0f;
  // An orthographic camera sees 2 x size high and aspect times that wide.
  const float height = 2.0f * camera->orthographicSize();
  return (height * camera->aspect() + height) * 0.5f;
}

// The context's board services, the defaults when it was given none.
BoardServices& BoardContext::Services() const {
  static BoardServices defaults;
  return services ? *services : defaults;
}

}  // namespace ashvale

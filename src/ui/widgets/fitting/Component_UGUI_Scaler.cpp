/*
 * Records the scale and size of each listed rectangle when the component wakes, then applies
 * either the tablet pair or the recorded pair by one test of the screen's aspect.
 */
#include "ui/widgets/fitting/Component_UGUI_Scaler.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {

void Component_UGUI_Scaler::Awake() {
  // Recording finishes before the writes below begin, so a rectangle listed twice keeps its
  // untouched values in both entries.
  for (ObjectScaler& scaler : ObjectsToScale) {
    platform::RectTransform* rect = scaler.objectToScale.Get();
    if (!rect) continue;
    scaler.originalScale = rect->transform().localScale();
    scaler.originalSize = rect->sizeDelta();
  }
  const platform::ApplicationInfo& app = engine().application();
  // 2048 by 1536 gives 1.33, a tablet; 1920 by 1080 gives 1.78, a phone. The divisor is at least
  // 1, so a height of 0 cannot divide by zero.
  const bool tablet =
      static_cast<float>(app.screenWidth) / static_cast<float>(std::max(1, app.screenHeight)) < kTabletAspectBelow;
  for (const ObjectScaler& scaler : ObjectsToScale) {
    platform::RectTransform* rect = scaler.objectToScale.Get();
    if (!rect) continue;
    const platform::Vector3 scale = tablet ? scaler.iPadScale : scaler.originalScale;
    const platform::Vector2 size = tablet ? scaler.iPadSize : scaler.originalSize;
    rect->transform().SetLocalScale(scale);
    rect->SetSizeDelta(size);
  }
}

}  // namespace ashvale

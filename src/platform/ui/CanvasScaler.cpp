/*
 * Sets the scale factor of the canvas on the same object so that the reference resolution fits
 * whole within the screen.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISpace.h"

namespace platform {

// One bad side refuses the pair, which keeps ScaleFor's divisors above zero.
void CanvasScaler::SetReferenceResolution(Vector2 resolution) {
  if (resolution.x > 0.0f && resolution.y > 0.0f) m_referenceResolution = resolution;
}

// The tighter axis wins: 1600x900 against 800x600 gives min(2, 1.5) = 1.5.
float CanvasScaler::ScaleFor(const Vector2& screen, const Vector2& reference) {
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

void CanvasScaler::Apply() {
  Canvas* canvas = gameObject().GetComponent<Canvas>();
  if (!canvas) return;
  const Rect screen = UISpace::ScreenArea(engine());
  const float scale = ScaleFor({screen.width, screen.height}, m_referenceResolution);
  // An unchanged scale is not written again.
  if (canvas->scaleFactor() != scale) canvas->SetScaleFactor(scale);
}

std::unique_ptr<Component> CanvasScaler::CloneComponent() const {
  auto copy = std::make_unique<CanvasScaler>();
  copy->m_referenceResolution = m_referenceResolution;
  return copy;
}

}  // namespace platform

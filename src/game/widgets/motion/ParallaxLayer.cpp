/*
 * Places a layer relative to the camera and carries its children round a window that follows the
 * view. Start records the resting position and measures the window, and both must be there before
 * LateUpdate uses them. LateUpdate works out the position afresh from the resting one, so no error
 * builds up, and wraps only after that because Wrap compares the children's world positions, which
 * move with the layer. Wrapped children keep their new local positions from then on.
 */
#include "game/widgets/motion/ParallaxLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void ParallaxLayer::Start() {
  if (!m_cameraOriginPoint) {
    engine().Destroy(this);
    return;
  }
  m_startingLocalPosition = transform().localPosition();
  SetUpBounds();
}

// The extent is taken from the children's positions, not their sizes. Children at x 0 and 20 give
// a window from -6 to 26, 32 wide. With no children there is nothing to measure, so both wrap
// flags are switched off for good.
void ParallaxLayer::SetUpBounds() {
  m_bounds.reset();
  if (!m_wrapX && !m_wrapY) return;
  const std::vector<platform::Transform*>& children = transform().children();
  if (children.empty()) {
    m_wrapX = false;
    m_wrapY = false;
    return;
  }
  float left = std::numeric_limits<float>::max();
  // For floats, min() is the smallest positive value, so lowest() is needed for children at
  // negative positions.
  float right = std::numeric_limits<float>::lowest();
  float bottom = std::numeric_limits<float>::max();
  float top = std::numeric_limits<float>::lowest();
  for (const platform::Transform* child : children) {
    const platform::Vector3 at = child->position();
    left = std::min(left, at.x);
    right = std::max(right, at.x);
    bottom = std::min(bottom, at.y);
    top = std::max(top, at.y);
  }
  const float half = k_wrapBuffer * 0.5f;
  m_bounds = UberBounds(left - half, right + half, bottom - half, top + half);
}

void ParallaxLayer::LateUpdate() {
  if (!_mainCamera) _mainCamera = platform::Camera::Main(engine());
  const platform::Camera* camera = _mainCamera.Get();
  if (!camera) return;
  const platform::GameObject* origin = m_cameraOriginPoint.Get();
  if (!origin) return;
  const platform::Vector3 cameraPosition = camera->transform().position();
  const platform::Vector3 d = cameraPosition - origin->transform().position();
  // With a factor of 0.5 and the camera 4 to the right of the origin point, a background layer
  // moves by 2 and a foreground layer by -2.
  float ox = m_movementFactor * (m_lockX ? 0.0f : d.x);
  float oy = m_movementFactor * (m_lockY ? 0.0f : d.y);
  if (m_parallaxType == ParallaxTypeID::Foreground) {
    ox = -ox;
    oy = -oy;
  }
  const platform::Vector3& start = m_startingLocalPosition;
  transform().SetLocalPosition({start.x + ox, start.y + oy, start.z});
  if (m_wrapX || m_wrapY) Wrap(cameraPosition);
}

namespace {

bool Within(float value, float low, float high) { return low <= value && value <= high; }

}  // namespace

// A child that leaves on the left comes back near the right edge, so it is the right edge that
// must lie in the region; the other three tests mirror this. They read m_bounds unchecked and rely
// on Wrap having tested it.
bool ParallaxLayer::AllowedFromLeft() const {
  return !m_limitWrappingToRegionX || Within(m_bounds->Right, m_wrapLimitLeft, m_wrapLimitRight);
}
bool ParallaxLayer::AllowedFromRight() const {
  return !m_limitWrappingToRegionX || Within(m_bounds->Left, m_wrapLimitLeft, m_wrapLimitRight);
}
bool ParallaxLayer::AllowedFromBottom() const {
  return !m_limitWrappingToRegionY || Within(m_bounds->Top, m_wrapLimitBottom, m_wrapLimitTop);
}
bool ParallaxLayer::AllowedFromTop() const {
  return !m_limitWrappingToRegionY || Within(m_bounds->Bottom, m_wrapLimitBottom, m_wrapLimitTop);
}

void ParallaxLayer::Wrap(const platform::Vector3& cameraPosition) {
  if (!m_bounds) return;
  UberBounds& bounds = *m_bounds;
  bounds.CenterOn(cameraPosition.x, cameraPosition.y);
  const float width = bounds.Width();
  const float height = bounds.Height();
  for (platform::Transform* child : transform().children()) {
    platform::Vector3 local = child->localPosition();
    const platform::Vector3 at = child->position();
    if (m_wrapX && width > 0.0f) {
      if (at.x < bounds.Left && AllowedFromLeft()) {
        // Enough whole widths are added in one go, however far the camera jumped. With Left at
        // -16, a width of 32 and a child at -50, 34 / 32 rounds down to 1, so it moves by 2 * 32
        // to 14.
        local.x += width * (std::floor((bounds.Left - at.x) / width) + 1.0f);
        child->SetLocalPosition(local);
      } else if (at.x > bounds.Right && AllowedFromRight()) {
        local.x -= width * (std::floor((at.x - bounds.Right) / width) + 1.0f);
        child->SetLocalPosition(local);
      }
    }
    // `local` already holds any step made in x, so a child past a corner is moved on both axes.
    if (m_wrapY && height > 0.0f) {
      if (at.y < bounds.Bottom && AllowedFromBottom()) {
        local.y += height * (std::floor((bounds.Bottom - at.y) / height) + 1.0f);
        child->SetLocalPosition(local);
      } else if (at.y > bounds.Top && AllowedFromTop()) {
        local.y -= height * (std::floor((at.y - bounds.Top) / height) + 1.0f);
        child->SetLocalPosition(local);
      }
    }
  }
}

}  // namespace ashvale

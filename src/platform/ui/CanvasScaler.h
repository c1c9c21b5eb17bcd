#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// Sizes the root canvas on its object to the screen: the canvas's units are chosen so that the
// reference resolution fits the screen on both axes (the screen's pixels per unit are the smaller of
// its width and height shares of the reference), so a screen laid out for the reference shows whole
// on every screen, the axis with room to spare growing. Follows the screen every frame.
class CanvasScaler final : public Component {
 public:
  static constexpr Vector2 kDefaultReferenceResolution{1080.0f, 1920.0f};

  CanvasScaler() : Component(Ticks::Update) {}

  Vector2 referenceResolution() const { return m_referenceResolution; }
  // Sizes that are not above zero are refused.
  void SetReferenceResolution(Vector2 resolution);

  // The screen pixels per canvas unit the screen gets: min(width / reference width, height /
  // reference height).
  static float ScaleFor(const Vector2& screen, const Vector2& reference);
  // Sets the canvas's scale factor now.
  void Apply();

  std::unique_ptr<Component> CloneComponent() const override;

 protected:
  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }

 private:
  Vector2 m_referenceResolution = kDefaultReferenceResolution;
};

}  // namespace platform

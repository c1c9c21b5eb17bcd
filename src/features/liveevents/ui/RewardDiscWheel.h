#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

// The number wheel of a slot disc (both UI generations): two textures of one vertical strip of
// numbers, blurred while spinning and sharp at rest, and the frame glow of a doubled reward. The
// wheel at 5.0 shows the doubled face, at 5.5 the plain one.
class RewardDiscWheel {
 public:
  static constexpr float kDoubledPosition = 5.0f;
  static constexpr float kPlainPosition = 5.5f;
  // Where the spin switches from the blurred to the sharp strip.
  static constexpr float kSharpFrom = 0.8f;

  platform::Handle<platform::GameObject> FrameGlow;
  platform::Handle<platform::UITexture> BlurredNumbers;
  platform::Handle<platform::UITexture> UnblurredImage;

  // At rest: the sharp strip.
  void Start();
  // Both strips show the window at y, half the strip high.
  void SetWheel(float y);
  void SetDoubled(bool doubled);
  // Spins the wheel on the owner to the target's face (0: doubled, glowing), the slot's index
  // later than the one before it; onComplete (may be none) runs when it stops. The tween's id.
  int SpinTheWheel(platform::GameObject& owner, std::int32_t targetNumber, std::function<void()> onComplete,
                   std::int32_t slotIndex);
  float Position() const { return m_position; }

  // The spin's length: 1.2 s, 0.2 s more per slot and a jitter of up to 0.1 s.
  static float SpinSeconds(std::int32_t slotIndex, float jitter) {
    return 1.2f + 0.2f * static_cast<float>(slotIndex) + jitter;
  }

 private:
  void ShowSharp(bool sharp);
  float m_position = kPlainPosition;
};

}  // namespace ashvale

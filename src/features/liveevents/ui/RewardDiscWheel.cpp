/*
 * Moves one UV window over a sharp and a blurred copy of a number strip, and swaps the copies near
 * the end of a tween. SetDoubled sets a face at once, while SpinTheWheel reaches it over time and
 * settles the glow at the end.
 */
#include "features/liveevents/ui/RewardDiscWheel.h"

#include <random>
#include <utility>

#include "platform/tween/Tweening.h"

namespace ashvale {
namespace {

// The jitter has its own generator: the spins take no draws from the game's shared one.
float Jitter() {
  // The seed is fixed and the generator is shared by all wheels, so a run repeats the same
  // sequence of jitters.
  static std::minstd_rand generator(0x5107u);
  return std::uniform_real_distribution<float>(0.0f, 0.1f)(generator);
}

}  // namespace

void RewardDiscWheel::Start() { ShowSharp(true); }

void RewardDiscWheel::ShowSharp(bool sharp) {
  if (platform::UITexture* image = UnblurredImage.Get()) image->gameObject().SetActive(sharp);
  if (platform::UITexture* blurred = BlurredNumbers.Get()) blurred->gameObject().SetActive(!sharp);
}

void RewardDiscWheel::SetWheel(float y) {
  m_position = y;
  const platform::Rect window{0.0f, y, 1.0f, 0.5f};
  if (platform::UITexture* image = UnblurredImage.Get()) image->SetUVRect(window);
  if (platform::UITexture* blurred = BlurredNumbers.Get()) blurred->SetUVRect(window);
}

void RewardDiscWheel::SetDoubled(bool doubled) {
  SetWheel(doubled ? kDoubledPosition : kPlainPosition);
  if (platform::GameObject* glow = FrameGlow.Get()) glow->SetActive(doubled);
}

int RewardDiscWheel::SpinTheWheel(platform::GameObject& owner, std::int32_t targetNumber,
                                  std::function<void()> onComplete, std::int32_t slotIndex) {
  if (platform::GameObject* glow = FrameGlow.Get()) glow->SetActive(false);
  const float final = targetNumber == 0 ? kDoubledPosition : kPlainPosition;
  // OutBack overshoots 1 before it settles, so the wheel runs slightly past its face and comes
  // back. For the doubled face, a value of 0.8 puts the window at 4.0 and brings in the sharp
  // strip.
  return platform::Tweening::Value(
      owner, 0.0f, 1.0f, SpinSeconds(slotIndex, Jitter()), platform::Ease::OutBack,
      [this, final](float value) {
        SetWheel(final * value);
        ShowSharp(value >= kSharpFrom);
      },
      [this, targetNumber, onComplete = std::move(onComplete)] {
        if (platform::GameObject* glow = FrameGlow.Get()) glow->SetActive(targetNumber == 0);
        if (onComplete) onComplete();
      });
}

}  // namespace ashvale

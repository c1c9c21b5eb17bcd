/*
 * Drives small timed effects from engine updates: a blinking overlay, an object that expires, and
 * an action put off by some frames. The blinker alternates two timers, a pause and a blink length,
 * and Unblink is the one place that renews both, so each blink has to end there before the next
 * pause can begin. A random point in a box is computed here as well and shares no state with the
 * rest.
 */
#include "board/SmallBehaviours.h"

#include <utility>

#include "core/SceneAttachment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {

// ---------------------------------------------------------------------------------------------
// Blinking

const ChanceBag<RangeF>& Component_Blinker::k_blinkChances() {
  static const ChanceBag<RangeF> chances{{k_blinkTimeShort, 0.3f}, {k_blinkTimeMedium, 0.5f}, {k_blinkTimeLong, 0.7f}};
  return chances;
}

void Component_Blinker::Awake() {
  m_renderer = gameObject().GetComponent<platform::SpriteRenderer>();
  if (!m_renderer.Get()) {
    engine().Destroy(this);
    return;
  }
  ShowOverlay(false);
}

void Component_Blinker::Start() {
  m_blinkDelay = Timer(k_blinkTimeLong);
}

void Component_Blinker::ShowOverlay(bool shown) {
  if (platform::SpriteRenderer* sprite = m_renderer.Get()) sprite->SetEnabled(shown);
}

void Component_Blinker::TryFirstUnblink() {
  // Starting from 3, the first two updates leave 2 and 1 and return; the third reaches 0 and
  // unblinks.
  if (--m_updatesToFirstUnblink > 0) return;
  m_firstUnblinkHappened = true;
  Unblink();
}

void Component_Blinker::Update() {
  if (!m_firstUnblinkHappened) {
    TryFirstUnblink();
    return;
  }
  const float deltaTime = engine().clock().deltaTime();
  m_blinkDelay.Update(deltaTime);
  if (m_blinkDelay.Going()) return;
  // The pause stays run out until Unblink renews it, so later updates pass this point and advance
  // the blink's own timer.
  if (!m_blinking) {
    Blink();
    return;
  }
  m_blinkDuration.Update(deltaTime);
  if (m_blinkDuration.Done()) Unblink();
}

void Component_Blinker::Blink() {
  ShowOverlay(true);
  m_blinking = true;
}

void Component_Blinker::Unblink() {
  ShowOverlay(false);
  m_blinkDuration = Timer(k_blinkSeconds);
  m_blinkDelay = Timer(k_blinkChances().Random());
  m_blinking = false;
}

// ---------------------------------------------------------------------------------------------
// Timed removal and delayed calls

void Component_AutoKillTimer::Update() {
  // The count is not renewed here: an object switched off and on again needs a new Init, or its
  // next update switches it off once more.
  SecondsLeftToLive -= engine().clock().deltaTime();
  if (SecondsLeftToLive > 0.0f) return;
  if (DisableOnDeath) {
    gameObject().SetActive(false);
  } else {
    engine().Destroy(&gameObject());
  }
}

namespace {

// The action is taken by value so that it lives in the coroutine's frame across the waits; a
// reference could dangle by the time it is called.
platform::Routine RunFramesLater(int frames, std::function<void()> action) {
  for (int i = 0; i < frames; ++i) co_await platform::NextFrame{};
  action();
}

}  // namespace

void DelayedCall::CallFrameDelayed(int frames, std::function<void()> action) {
  if (!action) return;
  if (frames <= 0) {
    action();
    return;
  }
  if (SceneAttachment* host = SceneAttachment::GetInstance()) host->StartRoutine(RunFramesLater(frames, std::move(action)));
}

platform::Vector2 QVBoundsExtensions::RandomPoint(const platform::Bounds& bounds) {
  const platform::Vector3 lo = bounds.min();
  const platform::Vector3 hi = bounds.max();
  // Each axis takes its own draw: with x from 2 to 6, a draw of 0.25 gives 3. The depth of the box
  // is ignored.
  return {lo.x + (hi.x - lo.x) * platform::Random::Value(), lo.y + (hi.y - lo.y) * platform::Random::Value()};
}

}  // namespace ashvale

/*
 * The animator compares its slide share with the last one it handled and, when it is in charge,
 * pushes the scaled value to a static list of callbacks. Listener components join that list in
 * Awake and turn each value into a camera rectangle. Because the list belongs to no single
 * animator, subscriptions carry over when another takes charge.
 */
#include "game/CameraViewportAnimator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

// Clears the shared pointer only if it still names this animator, so destroying a replaced one
// leaves its successor in charge.
CameraViewportAnimator::~CameraViewportAnimator() {
  if (s_activeInstance == this) s_activeInstance = nullptr;
}

void CameraViewportAnimator::Awake() {
  if (s_activeInstance && s_activeInstance != this)
    platform::EngineLog::LogWarning("CameraViewportAnimator was just hijacked! (was " +
                                    s_activeInstance->gameObject().Name() + ")");
  s_activeInstance = this;
}

void CameraViewportAnimator::OnDestroy() {
  if (s_activeInstance == this) s_activeInstance = nullptr;
}

float CameraViewportAnimator::Lerp() const {
  if (!_referenceTransform || _referenceTransform->width == 0.0f) return 0.0f;
  // With _lerp 0.5, a panel 300 wide and a reference 1200 wide, this gives 0.125.
  return _lerp * (_uiWidth / _referenceTransform->width);
}

int CameraViewportAnimator::ListenForUpdates(UpdateViewportDelegate callback) {
  // Real subscriptions count up from 1, so 0 can stand for none.
  if (!callback) return 0;
  if (s_activeInstance) callback(s_activeInstance->Lerp());
  const int subscription = s_nextSubscription++;
  s_listeners.emplace_back(subscription, std::move(callback));
  return subscription;
}

void CameraViewportAnimator::StopListeningForUpdates(int subscription) {
  std::erase_if(s_listeners, [subscription](const auto& entry) { return entry.first == subscription; });
}

void CameraViewportAnimator::LateUpdate() {
  // The comparison is with the last accepted share, not last frame's, so slow drift still adds up
  // to an update. A change of width alone raises none.
  if (std::fabs(_lastLerp - _lerp) <= 0.0001f) return;
  _lastLerp = _lerp;
  if (s_activeInstance != this || s_listeners.empty()) return;
  const float lerp = Lerp();
  // A copy: a listener may stop listening while it is called.
  const auto listeners = s_listeners;
  for (const auto& [subscription, callback] : listeners) callback(lerp);
}

void CameraViewportListener::Awake() {
  // The callback captures this, so OnDestroy has to unsubscribe before the component goes away.
  m_subscription = CameraViewportAnimator::ListenForUpdates([this](float value) { OnUpdateViewport(value); });
}

void CameraViewportListener::OnDestroy() {
  CameraViewportAnimator::StopListeningForUpdates(m_subscription);
  m_subscription = 0;
}

void CameraViewportListener::OnUpdateViewport(float value) {
  // Inverted, a share of 0.125 leaves a width of 0.875.
  _rect.width = _invertLerp ? 1.0f - value : value;
  if (_camera) _camera->SetRect(_rect);
}

}  // namespace ashvale

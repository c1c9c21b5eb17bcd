#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {
class Camera;
}  // namespace platform

namespace ashvale {

// Publishes how far a side panel of the interface has slid in, so that the cameras narrow their
// viewports by it. The animator in charge (the last created) raises the shared event in its late
// pass whenever the panel's share moved; one taking over from another logs a warning.
class CameraViewportAnimator final : public platform::Component {
 public:
  using UpdateViewportDelegate = std::function<void(float lerp)>;

  CameraViewportAnimator() : platform::Component(platform::Ticks::LateUpdate) {}
  ~CameraViewportAnimator() override;

  static CameraViewportAnimator* Instance() { return s_activeInstance; }
  // Calls the callback at once with the animator in charge's share, then on every change. The
  // answer names the subscription for StopListeningForUpdates.
  static int ListenForUpdates(UpdateViewportDelegate callback);
  static void StopListeningForUpdates(int subscription);
  static std::size_t ListenerCount() { return s_listeners.size(); }

  // 0 without a reference rectangle, else the panel's share scaled by its width over the reference's.
  float Lerp() const;

  // Scene data: the panel's slide share (driven by its animation, only read here), its width and the
  // rectangle whose width is the reference.
  float _lerp = 0.0f;
  float _uiWidth = 0.0f;
  std::optional<platform::Rect> _referenceTransform;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  static inline CameraViewportAnimator* s_activeInstance = nullptr;
  static inline std::vector<std::pair<int, UpdateViewportDelegate>> s_listeners;
  static inline int s_nextSubscription = 1;

  float _lastLerp = 0.0f;
};

// Narrows its camera's viewport width by the share the viewport animator publishes (inverted: a
// panel fully in leaves 1 − share of the screen).
class CameraViewportListener final : public platform::Component {
 public:
  CameraViewportListener() : platform::Component(platform::Ticks::None) {}

  void OnUpdateViewport(float value);
  platform::Rect ViewportRect() const { return _rect; }

  platform::Camera* _camera = nullptr;
  bool _invertLerp = true;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Rect _rect{0.0f, 0.0f, 1.0f, 1.0f};
  int m_subscription = 0;
};

}  // namespace ashvale

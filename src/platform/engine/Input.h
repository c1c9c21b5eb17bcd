#pragma once

#include <cstddef>
#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

// The phase of a touch in the frame it is read in.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen: its id, its position in screen pixels (origin bottom-left), how far it
// moved since the last frame, and its phase.
struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// The engine's touch input, headless. Touches are scripted: a test (or a host feeding real events)
// says where fingers go down, move and lift, and each frame of the engine takes the next step of
// that script when it begins. A finger that did nothing new reads as Stationary; a finger that
// ended or was cancelled is gone in the frame after. At most one step per finger is taken per
// frame, so a press and a release of the same finger always fall into two frames.
//
// Besides the touch screen the device has a mouse wheel and named buttons, scripted the same way:
// a wheel turn is read for one frame, a button goes down or up at the start of the next frame. The
// named axes are "MouseScrollWheel" (the wheel's vertical turn this frame), "MouseX" and "MouseY"
// (the pointer's motion this frame in pixels) and, for every button, the button's name (1 while
// held). Names the device does not know read 0 and false.
class Input {
 public:
  // Touches of the current frame, in the order the fingers went down.
  int touchCount() const { return static_cast<int>(m_touches.size()); }
  const std::vector<Touch>& touches() const { return m_touches; }
  // The touch at that index of this frame; a default touch for an index out of range.
  Touch GetTouch(int index) const;
  // The mouse position in screen pixels (no touch: the last position a finger had).
  Vector2 mousePosition() const { return m_mousePosition; }

  // The wheel's turn this frame (x sideways, y the usual vertical wheel); zero when it rests.
  Vector2 mouseScrollDelta() const { return m_scrollDelta; }
  // The named button is held / went down this frame / went up this frame.
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  // The named axis this frame (see above).
  float GetAxis(std::string_view name) const;

  // Script steps, taken by the next frames.
  void PressAt(int fingerId, const Vector2& position);
  void MoveTo(int fingerId, const Vector2& position);
  void Release(int fingerId);
  void Cancel(int fingerId);
  // A wheel turn read by the next frame only (vertical, as a wheel notch gives).
  void ScrollWheel(float delta);
  // The named button goes down or up at the start of the next frame.
  void PressButton(std::string_view name);
  void ReleaseButton(std::string_view name);
  // Script steps not yet taken by a frame.
  std::size_t PendingSteps() const { return m_pending.size(); }
  // Forgets the script and every touch.
  void Reset();

  // Called by the engine at the start of every frame.
  void BeginFrame();

  // The motion sensors, scripted. The gyroscope is one device-wide switch, off at start; a device
  // without one never switches it on. While it is off it reports no rotation. Rates are in radians
  // per second, the attitude in Euler angles (degrees), the acceleration in units of gravity
  // (gravity included: a device lying face up reads (0, 0, -1)).
  bool gyroSupported() const { return m_gyroSupported; }
  void SetGyroSupported(bool supported) {
    m_gyroSupported = supported;
    if (!supported) m_gyroEnabled = false;
  }
  bool gyroEnabled() const { return m_gyroEnabled; }
  void SetGyroEnabled(bool enabled) { m_gyroEnabled = enabled && m_gyroSupported; }
  Vector3 gyroRotationRateUnbiased() const { return m_gyroEnabled ? m_gyroRate : Vector3{}; }
  void SetGyroRotationRateUnbiased(const Vector3& radiansPerSecond) { m_gyroRate = radiansPerSecond; }
  Vector3 gyroAttitudeEuler() const { return m_gyroEnabled ? m_gyroAttitude : Vector3{}; }
  void SetGyroAttitudeEuler(const Vector3& degrees) { m_gyroAttitude = degrees; }
  Vector3 acceleration() const { return m_acceleration; }
  void SetAcceleration(const Vector3& acceleration) { m_acceleration = acceleration; }

  // Keys (the back button reads as Escape): a scripted release is read as released in the next
  // frame only.
  enum class Key { Escape };
  void ReleaseKey(Key key);
  bool GetKeyUp(Key key) const;

 private:
  struct Step {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
  };

  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
  };

  Touch* Find(int fingerId);
  const ButtonState* FindButton(std::string_view name) const;

  std::vector<Touch> m_touches;
  std::deque<Step> m_pending;
  Vector2 m_mousePosition;
  Vector2 m_mouseDelta;
  Vector2 m_scrollDelta;
  float m_pendingScroll = 0.0f;
  std::map<std::string, ButtonState, std::less<>> m_buttons;
  std::vector<std::pair<std::string, bool>> m_pendingButtons;
  std::vector<Key> m_keysReleased;
  std::vector<Key> m_pendingKeyReleases;
  bool m_gyroSupported = false;
  bool m_gyroEnabled = false;
  Vector3 m_gyroRate;
  Vector3 m_gyroAttitude;
  Vector3 m_acceleration{0.0f, 0.0f, -1.0f};
};

}  // namespace platform

#include "platform/engine/Input.h"

#include <algorithm>
#include <set>

namespace platform {

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return m_touches[static_cast<std::size_t>(index)];
}

void Input::PressAt(int fingerId, const Vector2& position) {
  m_pending.push_back({fingerId, position, TouchPhase::Began});
}

void Input::MoveTo(int fingerId, const Vector2& position) {
  m_pending.push_back({fingerId, position, TouchPhase::Moved});
}

void Input::Release(int fingerId) {
  m_pending.push_back({fingerId, {}, TouchPhase::Ended});
}

void Input::Cancel(int fingerId) {
  m_pending.push_back({fingerId, {}, TouchPhase::Canceled});
}

void Input::ScrollWheel(float delta) {
  m_pendingScroll += delta;
}

void Input::PressButton(std::string_view name) {
  m_pendingButtons.emplace_back(std::string(name), true);
}

void Input::ReleaseButton(std::string_view name) {
  m_pendingButtons.emplace_back(std::string(name), false);
}

const Input::ButtonState* Input::FindButton(std::string_view name) const {
  const auto it = m_buttons.find(name);
  return it == m_buttons.end() ? nullptr : &it->second;
}

bool Input::GetButton(std::string_view name) const {
  const ButtonState* button = FindButton(name);
  return button && button->held;
}

bool Input::GetButtonDown(std::string_view name) const {
  const ButtonState* button = FindButton(name);
  return button && button->down;
}

bool Input::GetButtonUp(std::string_view name) const {
  const ButtonState* button = FindButton(name);
  return button && button->up;
}

float Input::GetAxis(std::string_view name) const {
  if (name == "MouseScrollWheel") return m_scrollDelta.y;
  if (name == "MouseX") return m_mouseDelta.x;
  if (name == "MouseY") return m_mouseDelta.y;
  return GetButton(name) ? 1.0f : 0.0f;
}

void Input::Reset() {
  m_touches.clear();
  m_pending.clear();
  m_buttons.clear();
  m_pendingButtons.clear();
  m_pendingScroll = 0.0f;
  m_scrollDelta = {};
  m_mouseDelta = {};
  m_keysReleased.clear();
  m_pendingKeyReleases.clear();
}

Touch* Input::Find(int fingerId) {
  for (Touch& touch : m_touches)
    if (touch.fingerId == fingerId) return &touch;
  return nullptr;
}

void Input::ReleaseKey(Key key) { m_pendingKeyReleases.push_back(key); }

bool Input::GetKeyUp(Key key) const {
  return std::find(m_keysReleased.begin(), m_keysReleased.end(), key) != m_keysReleased.end();
}

void Input::BeginFrame() {
  // The wheel turns for one frame; buttons change at the start of a frame.
  m_scrollDelta = {0.0f, m_pendingScroll};
  m_pendingScroll = 0.0f;
  for (auto& [name, button] : m_buttons) button.down = button.up = false;
  // One change per button a frame, so a press and a release always fall into two frames.
  std::vector<std::pair<std::string, bool>> later;
  std::set<std::string> changed;
  for (auto& [name, held] : m_pendingButtons) {
    if (changed.contains(name)) {
      later.emplace_back(std::move(name), held);
      continue;
    }
    ButtonState& button = m_buttons[name];
    if (button.held == held) continue;
    changed.insert(name);
    button.held = held;
    (held ? button.down : button.up) = true;
  }
  m_pendingButtons = std::move(later);
  const Vector2 mouseBefore = m_mousePosition;

  m_keysReleased = std::move(m_pendingKeyReleases);
  m_pendingKeyReleases.clear();
  // Fingers lifted last frame are gone; the others rest unless a step moves them.
  std::erase_if(m_touches, [](const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  });
  for (Touch& touch : m_touches) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {};
  }

  // The pending steps in order, one per finger; a second step of a finger waits for the next frame
  // and so do the steps queued behind it.
  std::set<int> stepped;
  while (!m_pending.empty()) {
    const Step step = m_pending.front();
    if (stepped.contains(step.fingerId)) break;
    m_pending.pop_front();
    stepped.insert(step.fingerId);
    Touch* touch = Find(step.fingerId);
    switch (step.phase) {
      case TouchPhase::Began:
        if (!touch) {
          m_touches.push_back({step.fingerId, step.position, {}, TouchPhase::Began});
          break;
        }
        // A press of a finger that is already down is a move to the new point.
        [[fallthrough]];
      case TouchPhase::Moved:
        if (touch) {
          touch->deltaPosition = step.position - touch->position;
          touch->position = step.position;
          touch->phase = TouchPhase::Moved;
        }
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (touch) touch->phase = step.phase;
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
  if (!m_touches.empty()) m_mousePosition = m_touches.front().position;
  m_mouseDelta = m_mousePosition - mouseBefore;
}

}  // namespace platform

#include "game/InputManager.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardSceneUtils.h"
#include "board/DrawnObject.h"
#include "core/GlobalsSceneUtils.h"
#include "game/MasterObjectMover.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace ashvale {

platform::Input* InputManager::EngineInput() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->input() : nullptr;
}

int InputManager::MouseFingerX() {
  return static_cast<int>(MouseFingerPosition().x);
}

int InputManager::MouseFingerY() {
  return static_cast<int>(MouseFingerPosition().y);
}

platform::Vector2 InputManager::MouseFingerPosition() {
  const platform::Input* input = EngineInput();
  if (!input) return {};
  const platform::Vector2 raw = input->touchCount() > 0 ? input->GetTouch(0).position : input->mousePosition();
  return {static_cast<float>(static_cast<int>(raw.x)), static_cast<float>(static_cast<int>(raw.y))};
}

platform::Vector3 InputManager::MouseFingerPositionWorldSpace() {
  const platform::Camera* camera = platform::Camera::Main();
  if (!camera) return {};
  const float depth = -camera->transform().position().z;
  return camera->ScreenToWorldPoint({static_cast<float>(MouseFingerX()), static_cast<float>(MouseFingerY()), depth});
}

float InputManager::MouseFingerXPercent() {
  platform::Engine* engine = platform::Engine::Current();
  const int width = engine ? std::max(1, engine->application().screenWidth) : 1;
  return static_cast<float>(MouseFingerX()) / static_cast<float>(width);
}

float InputManager::MouseFingerYPercent() {
  platform::Engine* engine = platform::Engine::Current();
  const int height = engine ? std::max(1, engine->application().screenHeight) : 1;
  return static_cast<float>(MouseFingerY()) / static_cast<float>(height);
}

bool InputManager::IsDown(KeyInputID key) {
  const platform::Input* input = EngineInput();
  if (key == KeyInputID::MainAction && input && input->touchCount() > 0) {
    const platform::TouchPhase phase = input->GetTouch(0).phase;
    return phase != platform::TouchPhase::Ended && phase != platform::TouchPhase::Canceled;
  }
  return false;
}

bool InputManager::InputJustPressed(KeyInputID key) {
  const platform::Input* input = EngineInput();
  if (key == KeyInputID::MainAction && input && input->touchCount() > 0)
    return input->GetTouch(0).phase == platform::TouchPhase::Began;
  return false;
}

bool InputManager::InputJustReleased(KeyInputID key) {
  const platform::Input* input = EngineInput();
  if (key == KeyInputID::MainAction && input && input->touchCount() > 0) {
    const platform::TouchPhase phase = input->GetTouch(0).phase;
    return phase == platform::TouchPhase::Ended || phase == platform::TouchPhase::Canceled;
  }
  return false;
}

bool InputManager::MainActionDown() {
  const platform::Input* input = EngineInput();
  if (input && input->touchCount() == 1) return true;
  return IsDown(KeyInputID::MainAction);
}

DrawnObject* InputManager::ObjectUnderCursor() {
  if (!m_objectUnderCursorSet) {
    m_objectUnderCursor = BoardSceneUtils::GetObjectUnderScreenPoint(static_cast<float>(MouseFingerX()),
                                                                     static_cast<float>(MouseFingerY()));
    m_objectUnderCursorSet = true;
  }
  return m_objectUnderCursor;
}

Cell* InputManager::CellUnderCursor() {
  if (!Board::Exists()) return nullptr;
  const platform::Vector3 world = MouseFingerPositionWorldSpace();
  return Board::Instance()->GetCell(world.x, world.y);
}

float InputManager::ScreenToInches(float pixels) {
  platform::Engine* engine = platform::Engine::Current();
  const float dpi = engine ? engine->application().screenDpi : 0.0f;
  return dpi > 0.0f ? pixels / dpi : 0.0f;
}

void InputManager::LateUpdate_PlayingState() {
  UpdateTouches();
  if (allowDrag) MasterObjectMover::Instance().LateUpdate_Custom();
  FinalUpdate();
}

void InputManager::UpdateTouches() {
  const platform::Input* input = EngineInput();
  m_fingerCount = input ? input->touchCount() : 0;
  if (m_fingerCount >= 1) m_touch0 = input->GetTouch(0);
  if (m_fingerCount >= 2) m_touch1 = input->GetTouch(1);
}

void InputManager::FinalUpdate() {
  m_lastMouseFingerPosition = MouseFingerPosition();
  m_lastMouseFingerPositionWorldSpace = MouseFingerPositionWorldSpace();
  m_objectUnderCursor = nullptr;
  m_objectUnderCursorSet = false;
}

void InputManager::ResetState() {
  allowDrag = true;
  m_fingerCount = 0;
  m_touch0 = {};
  m_touch1 = {};
  m_objectUnderCursor = nullptr;
  m_objectUnderCursorSet = false;
  m_lastMouseFingerPosition = {};
  m_lastMouseFingerPositionWorldSpace = {};
}

}  // namespace ashvale

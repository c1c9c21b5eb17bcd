/*
 * Places a board object beyond the left of the screen once, then pushes it right frame by frame
 * until it has left the board. Awake keeps the handle that Update works through, so without a
 * board object neither has any effect. A paused simulation skips both the drift and the removal
 * test, while an object that is not idle skips only the drift.
 */
#include "board/Component_WindCarried.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "core/Globals.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

namespace ashvale {
namespace {

// The world rectangle (min corner, max corner) the main camera sees over the screen area between the
// start and end ratios of its size; none without a camera.
bool WorldRectOfScreenByRatio(const platform::Engine& engine, platform::Vector2 start, platform::Vector2 end,
                              platform::Vector2& min, platform::Vector2& max) {
  const platform::Camera* camera = platform::Camera::Main(engine);
  if (!camera) return false;
  const auto width = static_cast<float>(camera->pixelWidth());
  const auto height = static_cast<float>(camera->pixelHeight());
  const platform::Vector3 a = camera->ScreenToWorldPoint({start.x * width, start.y * height, 0.0f});
  const platform::Vector3 b = camera->ScreenToWorldPoint({end.x * width, end.y * height, 0.0f});
  // The caller's start is higher than its end (0.75 against 0.45), so the corners are sorted to
  // keep min at or below max.
  min = {std::min(a.x, b.x), std::min(a.y, b.y)};
  max = {std::max(a.x, b.x), std::max(a.y, b.y)};
  return true;
}

}  // namespace

void Component_WindCarried::Awake() {
  DrawnObject* object = gameObject().GetComponent<DrawnObject>();
  m_drawnObject = object;
  if (!object) return;
  platform::Vector2 min;
  platform::Vector2 max;
  if (!WorldRectOfScreenByRatio(engine(), {-0.3f, 0.75f}, {-0.1f, 0.45f}, min, max)) return;
  const platform::Renderer* renderer = gameObject().GetComponentInChildren<platform::Renderer>();
  // The start height is lowered by the local offset plus the drawn height; without a renderer only
  // the offset counts.
  const float h = transform().localPosition().y + (renderer ? renderer->bounds().size().y : 0.0f);
  object->SetRootPosition(Globals::Random(min.x, max.x), Globals::Random(min.y - h, max.y - h));
}

void Component_WindCarried::Update() {
  DrawnObject* object = m_drawnObject.Get();
  if (!object || object->IsDestroyPending()) return;
  const BoardContext& context = BoardContextOf(*this);
  if (context.Services().IsSimulationPaused()) return;
  if (object->Idle()) object->MoveRootPositionAtSpeedInDirection(k_WindDirection, m_speed);
  const Board* board = BoardOf(*this);
  if (!board) return;
  const GridBounds& bounds = board->Bounds();
  const float rightEdge = bounds.center.x + bounds.size.x * 0.5f;
  // With a center at 10 and a width of 20 the right edge is 20, so X must exceed 20 + 0.35 x 20 =
  // 27.
  if (object->X() > rightEdge + k_killWhenThisFarPastBoardRatio * bounds.size.x)
    object->DestroyDrawnObject(DeathReasonID::None);
}

}  // namespace ashvale

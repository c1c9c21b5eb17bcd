// The drawn object's positions and motions: the root and its animation target, frame-time moves,
// restoring the resting drawing, and the floating label.

#include <cmath>
#include <string>

#include "board/Board.h"
#include "board/Component_ObjectLabel.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

float FrameTime(const DrawnObject& object) {
  return object.engine().clock().deltaTime();
}

float Length(const platform::Vector2& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// The coordinates pass the infinity and NaN check before they reach the transform, and the root
// keeps its depth.
void DrawnObject::SetLocalRootPosition(float x, float y) {
  WakeIfRestingWhileClaimed();
  const platform::Vector2 safe = Globals::InfinityAndNaNCheck(platform::Vector2{x, y});
  platform::Transform& root = Root().transform();
  root.SetLocalPosition({safe.x, safe.y, root.localPosition().z});
}

// Moves the root so that the animation target lands on the point: for point (5, 3) and a target
// offset of (0, 1) the root goes to (5, 2). The point's z is not used.
void DrawnObject::SetDrawnPosition(const platform::Vector3& point) {
  const platform::GameObject* target = m_localPositionAnimTarget.Get();
  const platform::Vector3 local = target ? target->transform().localPosition() : platform::Vector3{};
  SetRootPosition(platform::Vector2{point.x - local.x, point.y - local.y});
}

void DrawnObject::SetLocalPosition(float x, float y) {
  SetLocalPosition(x, y, Z());
}

void DrawnObject::SetLocalPosition(float x, float y, float z) {
  if (platform::GameObject* target = m_localPositionAnimTarget.Get()) target->transform().SetLocalPosition({x, y, z});
}

void DrawnObject::MoveRootPosition(const platform::Vector2& delta) {
  SetRootPosition(Position2D() + delta);
}

// The direction needs no normalising: (3, 4) at speed 10 over a 0.02 s frame moves by 0.2 in
// total, as (0.12, 0.16).
void DrawnObject::MoveRootPositionAtSpeedInDirection(const platform::Vector2& direction, float speed) {
  const float length = Length(direction);
  // A zero direction, as when already at the destination, would divide by zero below.
  if (length <= 0.0f) return;
  MoveRootPosition(direction * (speed * FrameTime(*this) / length));
}

// The step depends on speed and frame time, not on the distance left, so the caller decides when
// the object has arrived.
void DrawnObject::MoveRootTowardAtSpeed(const platform::Vector2& destination, float speed) {
  MoveRootPositionAtSpeedInDirection(destination - Position2D(), speed);
}

// Covers a share of the remaining distance, so the motion slows near the end. At distance 10 with
// ratio 0.5 the step is 5; over 0.1 s that is speed 50, and a maximum of 20 scales the step to 2.
void DrawnObject::MoveRootToward_WithRubberBand(const platform::Vector2& destination,
                                                float ratioOfDistanceToCoverPerFrame, float maxSpeed) {
  const platform::Vector2 position = Position2D();
  platform::Vector2 step = (destination - position) * ratioOfDistanceToCoverPerFrame;
  const float frameTime = FrameTime(*this);
  if (frameTime > 0.0f) {
    const float speed = std::fabs(Length(destination - position) - Length(destination - (position + step))) / frameTime;
    if (speed > maxSpeed && speed > 0.0f) step = step * (maxSpeed / speed);
  }
  MoveRootPosition(step);
}

void DrawnObject::MoveOffGridObjInBoundsIfNeeded() {
  const Board* board = GetBoard();
  if (RequiresCellPlacement() || !board) return;
  const GridBounds& bounds = board->Bounds();
  const platform::Vector3 position = Root().transform().position();
  if (bounds.Contains(position)) return;
  const platform::Vector3 half = bounds.size * 0.5f;
  // An object outside the bounds goes to a random point inside them, not to the nearest edge.
  SetRootPosition(platform::Vector2{Globals::Random(bounds.center.x - half.x, bounds.center.x + half.x),
                                    Globals::Random(bounds.center.y - half.y, bounds.center.y + half.y)});
}

void DrawnObject::RestoreLocalPositionScaleRotation() {
  platform::Transform& own = transform();
  own.SetLocalScale(m_restingScale);
  own.SetLocalRotationZ(m_originalRotation);
  if (platform::GameObject* target = m_localPositionAnimTarget.Get())
    target->transform().SetLocalPosition(m_originalPosition);
  const platform::Vector3 local = own.localPosition();
  // Offsets belong to the animation target, so this object's own local position is expected to be
  // zero; DrawOnly objects are exempt.
  if (_matchState != MatchStateID::DrawOnly && (local.x != 0.0f || local.y != 0.0f || local.z != 0.0f))
    platform::EngineLog::LogWarning("Drawn Object's local position is non-zero: " + gameObject().Name());
}

void DrawnObject::RestoreLocalRotation() {
  transform().SetLocalRotationZ(m_originalRotation);
}

void DrawnObject::RestoreLocalScale() {
  transform().SetLocalScale(m_restingScale);
}

// Factors accumulate: 0.5 twice gives 0.25. The drawn size changes when a restore method next
// applies it.
void DrawnObject::ScaleRestingScale(float factor) {
  m_restingScale = m_restingScale * factor;
}

void DrawnObject::SetLabel(std::string_view label) {
  Component_ObjectLabel* current = m_objectLabel.Get();
  // An empty label removes the component; otherwise an existing one is reused, so the object has
  // one at most.
  if (label.empty()) {
    if (current) current->Destroy();
    m_objectLabel.Reset();
    return;
  }
  if (current) {
    current->SetLabel(label);
    return;
  }
  m_objectLabel = Component_ObjectLabel::Create(*this, label);
}

}  // namespace ashvale

/*
 * Finds which board objects lie under a screen or world point, and brings positions that have left
 * the board back onto it. A screen point is checked against the interface first, then turned into
 * a world point by the main camera and tried on the 2D colliders; only when no collider is hit
 * does the board's grid answer. A collider hit is then led, where possible, to an object whose
 * root has no parent, so callers get the outer object and not a nested part. The methods share no
 * state.
 */
#include "board/BoardSceneUtils.h"

#include <string>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/TextFormat.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

// The dragon on the object or one of its ancestors.
DrawnObject* FindMonsterInParent(const GameObject& object) {
  // The walk starts at the object itself and goes up, so the closest monster wins. Board objects
  // that are not monsters are passed over.
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (DrawnObject* candidate : t->gameObject().GetComponents<DrawnObject>()) {
      if (candidate->IsMonster()) return candidate;
    }
  }
  return nullptr;
}

bool RootHasNoParent(const DrawnObject& drawnObject) {
  return drawnObject.RootObject().transform().parent() == nullptr;
}

// The board object itself when its root has no parent; else the first board object in the tree of
// its top-most ancestor whose root has no parent, or the board object itself when there is none.
DrawnObject* TopLevelDrawnObject(DrawnObject& hit) {
  if (RootHasNoParent(hit)) return &hit;
  const GameObject& top = hit.transform().root().gameObject();
  // The search covers the whole tree under the top ancestor, so the answer can sit in another
  // branch than the hit.
  for (DrawnObject* candidate : top.GetComponentsInChildren<DrawnObject>()) {
    if (RootHasNoParent(*candidate)) return candidate;
  }
  return &hit;
}

}  // namespace

DrawnObject* BoardSceneUtils::GetObjectUnderScreenPoint(const Board* board, float screenX, float screenY) {
  if (GlobalsSceneUtils::IsScreenPosOverUgui({screenX, screenY})) return nullptr;
  const platform::Camera* camera = GlobalsSceneUtils::GetMainCamera();
  if (!camera) return nullptr;
  const Vector3 p = camera->ScreenToWorldPoint({screenX, screenY, 0.0f});
  // A hit settles the answer: a collider that leads to no board object gives null and does not
  // fall through to the cell lookup below.
  if (platform::Collider2D* hit = platform::Physics2D::OverlapPoint(p.XY())) {
    DrawnObject* drawnObject = hit->gameObject().GetComponent<DrawnObject>();
    // The collider's own object may be a board object of any kind, but its ancestors are searched
    // for monsters only.
    if (!drawnObject) drawnObject = FindMonsterInParent(hit->gameObject());
    return drawnObject ? TopLevelDrawnObject(*drawnObject) : nullptr;
  }
  if (GlobalsSceneUtils::IsInLevelOrHome() && board) {
    const Cell* cell = board->GetCell(p.x, p.y);
    return cell ? cell->Occupant() : nullptr;
  }
  return nullptr;
}

std::vector<DrawnObject*> BoardSceneUtils::GetObjectsUnderWorldPoint(float worldX, float worldY) {
  std::vector<DrawnObject*> found;
  for (platform::Collider2D* hit : platform::Physics2D::OverlapPointAll({worldX, worldY})) {
    // Only the collider's own object is asked, with no walk to a parent or top-level object, and
    // repeated objects are not filtered out.
    if (DrawnObject* drawnObject = hit->gameObject().GetComponent<DrawnObject>()) found.push_back(drawnObject);
  }
  return found;
}

Vector3 BoardSceneUtils::WideLevelBoundsCheck(const Board* board, const MatchObjectDefinition& definition,
                                              const Vector3& position) {
  return WideLevelBoundsCheckFor(board, definition.CanDropFarOutOfBounds, definition.PrefabName, position);
}

Vector3 BoardSceneUtils::WideLevelBoundsCheckFor(const Board* board, bool canDropFarOutOfBounds, std::string_view prefabName,
                                                 const Vector3& position) {
  if (!GlobalsSceneUtils::IsInLevelOrHome()) return position;
  // Without a board there is nothing to check against, nor a grid to move the position to.
  if (!board) return position;
  const RangeF& range = Globals::k_CRAZY_FLOAT_POSITION_CHECK_RANGE;
  const char* what = nullptr;
  if (canDropFarOutOfBounds) {
    // One axis out of range is enough to replace the whole position.
    if (range.Contains(position.x) && range.Contains(position.y) && range.Contains(position.z)) return position;
    what = "Fixing a position that seems crazy for ";
  } else {
    if (board->InWideBounds_WorldSpace(position)) return position;
    what = "Fixing a position that is out of level bounds for ";
  }
  platform::EngineLog::LogError(what + std::string(prefabName) + " with position: " +
                                TextFormat::Format("({0:F2}, {1:F2}, {2:F2})", position.x, position.y, position.z));
  const platform::Vector2 joint = board->GetRandomPointOnInternalGridJoint();
  return {joint.x, joint.y, 0.0f};
}

void BoardSceneUtils::RemoveShadows(const DrawnObject& drawnObject) {
  GlobalsSceneUtils::RemoveShadows(drawnObject.RootObject());
}

}  // namespace ashvale

/*
 * Carries a fog area from set-up through clearing to removal. Its fog objects are added first;
 * then the area can be centred on them and its neighbours recorded. StartClearing arms a timer,
 * and from then on Update opens cells through UnfogATile, which leaves the work on each single
 * cell to UnfogATile_ClearAt; an empty list leads to DestroyFogArea. Cells are not stored as
 * coordinates but worked out from the fog objects' positions each time, so those objects must stay
 * in place. The fog map pointer can become null, and the helpers that go through it check for
 * that.
 */
#include "board/BaseFogArea.h"

#include <cmath>
#include <limits>

#include "board/BoardContext.h"
#include "board/BoardGrid.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/FogMapCalls.h"
#include "board/FogServices.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

constexpr const char* k_tipHomeInventory = "SD_HomeInventory";
constexpr const char* k_tipScreenDragLock = "Tip_ScreenDragLock";
constexpr const char* k_tipFirstUnfog = "Tip_FirstUnfog";
constexpr const char* k_arrowExitLevel = "ExitLevel";
constexpr const char* k_arrowScrollLock = "ScrollLock";

}  // namespace

// The drawn object's position wins over the scene object's. With both gone the result is the
// origin, which looks like a real position; Empty() tells the two apart.
platform::Vector2 BaseFogArea::FogRef::Position2D() const {
  if (const DrawnObject* drawn = drawnObject.Get()) return drawn->Position2D();
  if (const platform::GameObject* go = object.Get()) {
    const platform::Vector3 p = go->transform().position();
    return {p.x, p.y};
  }
  return {};
}

platform::Vector3 BaseFogArea::FogRef::Position3D() const {
  if (const DrawnObject* drawn = drawnObject.Get()) return {drawn->X(), drawn->Y(), drawn->Z()};
  if (const platform::GameObject* go = object.Get()) return go->transform().position();
  return {};
}

BaseFogArea::BaseFogArea() : platform::Component(platform::Ticks::Update) {}

BaseFogArea::~BaseFogArea() = default;

BaseFogArea* BaseFogArea::Of(DrawnObject& object) {
  // The component may sit on the object itself or on a child, and a hidden child must be found
  // too, hence the search through inactive ones.
  if (BaseFogArea* area = object.gameObject().GetComponent<BaseFogArea>()) return area;
  return object.Root().GetComponentInChildren<BaseFogArea>(platform::IncludeInactive::Yes);
}

void BaseFogArea::TakeGoalAndGroup(FogGroupID group, FogMap& map) {
  // The map is held by plain pointer and not owned, so ForgetFogMap has to be called before the
  // map goes away.
  m_fogMap = &map;
  m_fogGroup = group;
  m_fogGoal = fog_map_calls::FogGoalShared(map, group);
  isKeyedFog = m_fogGoal == nullptr;
}

bool BaseFogArea::GoalKindIs(FogGoalKind kind) const {
  return !isKeyedFog && m_fogGoal && m_fogGoal->FogGoalType() == kind;
}

Board* BaseFogArea::GetBoard() const {
  return m_fogMap ? fog_map_calls::GetBoard(*m_fogMap) : nullptr;
}

BoardGrid* BaseFogArea::Grid() const {
  return m_fogMap ? fog_map_calls::Grid(*m_fogMap) : nullptr;
}

// The last fallback means that callers get a usable reference even when both the map and the
// object are gone.
const BoardContext& BaseFogArea::Context() const {
  if (const BoardGrid* board = Grid()) return board->Context();
  if (const DrawnObject* object = m_drawnObject.Get()) return object->Context();
  return BoardContext::Defaults();
}

bool BaseFogArea::IsUnfoggedAndNonNull(std::int32_t x, std::int32_t y) const {
  const BoardGrid* board = Grid();
  return board && board->GetCell(x, y) != nullptr;
}

void BaseFogArea::Add(platform::GameObject& object, DrawnObject* drawnObject) {
  m_fog.push_back(FogRef{platform::Handle<platform::GameObject>(&object), platform::Handle<DrawnObject>(drawnObject)});
}

std::pair<std::int32_t, std::int32_t> BaseFogArea::GridCellOf(const platform::Vector2& position) {
  const platform::Vector2 grid = BoardGrid::MapWorldToGrid(position.x, position.y);
  // The cast drops any fraction toward zero: 3.9 would become 3.
  return {static_cast<std::int32_t>(grid.x), static_cast<std::int32_t>(grid.y)};
}

// Takes the mean of the fog positions, so it belongs after the last Add. Fog at (0, 0) and (2, 0)
// puts the object at (1, 0.4), the 0.4 being the upward nudge. An empty list returns early, which
// also avoids a division by zero.
void BaseFogArea::LockInFinalPosition() {
  DrawnObject* area = m_drawnObject.Get();
  if (!area || m_fog.empty()) return;
  platform::Vector2 sum;
  for (const FogRef& fog : m_fog) {
    const platform::Vector2 p = fog.Position2D();
    sum.x += p.x;
    sum.y += p.y;
  }
  const float count = static_cast<float>(m_fog.size());
  area->SetRootPosition(sum.x / count, sum.y / count + k_verticalNudge);
}

void BaseFogArea::FindNeighborFogAreas() {
  const BoardGrid* board = Grid();
  if (!board || !m_fogMap) return;
  for (const FogRef& fog : m_fog) {
    const auto [x, y] = GridCellOf(fog.Position2D());
    if (!board->InBounds(x, y)) continue;
    // Only cells that share a side count; diagonal ones do not make two areas neighbours.
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
      const std::int32_t nx = x + dx;
      const std::int32_t ny = y + dy;
      if (!board->InBounds(nx, ny)) continue;
      const FogGroupID other = fog_map_calls::GetFogGroupId(*m_fogMap, nx, ny);
      if (other == FogGroupID::NONE || other == m_fogGroup) continue;
      bool known = false;
      // Two areas usually touch along several cells, so a group already recorded is skipped to
      // keep one entry per neighbour.
      for (const auto& [group, area] : m_fogAreaNeighbors) known = known || group == other;
      if (known) continue;
      // A group for which the map gives no area is left out and is not looked up later by this
      // code, so the areas should exist before this runs.
      if (BaseFogArea* area = fog_map_calls::GetFogArea(*m_fogMap, other)) m_fogAreaNeighbors.emplace_back(other, area);
    }
  }
}

void BaseFogArea::SetVisibilityBasedOnNeighbors() {
  const DrawnObject* area = m_drawnObject.Get();
  if (!area || area->IsDestroyPending() || m_destroyed) return;
  // Premium areas show their indicator wherever they lie, even when closed in by fog on all sides.
  if (IsAnyPremiumType()) {
    EnableFogAreaVisibility();
    return;
  }
  const BoardGrid* board = Grid();
  bool touchesOpenLand = false;
  for (const FogRef& fog : m_fog) {
    const auto [x, y] = GridCellOf(fog.Position2D());
    if (!board || !board->InBounds(x, y)) continue;
    // One open side of one cell is enough. Fog at (4, 7) asks about (3, 7), (5, 7), (4, 8) and (4,
    // 6).
    if (IsUnfoggedAndNonNull(x - 1, y) || IsUnfoggedAndNonNull(x + 1, y) || IsUnfoggedAndNonNull(x, y + 1) ||
        IsUnfoggedAndNonNull(x, y - 1)) {
      touchesOpenLand = true;
      break;
    }
  }
  if (touchesOpenLand) {
    EnableFogAreaVisibility();
  } else {
    DisableFogAreaVisibility();
  }
}

void BaseFogArea::NotifyNeighborsToCheckVisibility() {
  // In a dragon house the map is asked to refresh the fog display, and the recorded neighbours are
  // not used.
  const bool dragonHouse = Context().Game().InADragonHouseArea();
  if (dragonHouse) {
    if (m_fogMap) fog_map_calls::SetVisibilityOfFogUI(*m_fogMap);
    return;
  }
  for (const auto& [group, neighbor] : m_fogAreaNeighbors)
    if (BaseFogArea* area = neighbor.Get()) area->SetVisibilityBasedOnNeighbors();
}

bool BaseFogArea::TryGetFogAtCellLoc(std::int32_t x, std::int32_t y, FogRef& found) const {
  for (const FogRef& fog : m_fog) {
    if (GridCellOf(fog.Position2D()) == std::pair{x, y}) {
      found = fog;
      return true;
    }
  }
  // A miss also resets the result, so a value from an earlier search cannot be mistaken for a hit.
  found = FogRef{};
  return false;
}

// Calling this again would start the wait afresh, which is why UnfogATile first checks that
// another area is not already clearing.
void BaseFogArea::StartClearing() {
  m_inCompletionPhase = true;
  m_healDelayTimer.emplace(k_clearingDelay);
  // A clearing area ignores taps: touches go to the land opening under its object.
  SetHitBoxEnabled(false);
}

void BaseFogArea::SetHitBoxEnabled(bool enabled) {
  if (DrawnObject* area = m_drawnObject.Get())
    for (platform::Collider2D* box : area->gameObject().GetComponents<platform::Collider2D>()) box->SetEnabled(enabled);
}

void BaseFogArea::Update() {
  // An area whose fog map is gone (its board was rebuilt) has nothing left to clear.
  if (!m_inCompletionPhase || m_destroyed || !m_healDelayTimer || !m_fogMap) return;
  // Tested before the timer moves, so paused time does not count toward the next cell.
  if (Context().Services().IsSimulationPaused()) return;
  m_healDelayTimer->Update(engine().clock().deltaTime());
  if (m_healDelayTimer->Going()) return;
  m_healDelayTimer->Set(k_clearingDelay);
  // Runs at most once per frame, however long the frame was: after a frame of 1 s one step is
  // taken, not five.
  UnfogATile();
  if (m_fog.empty()) DestroyFogArea();
}

void BaseFogArea::UnfogATile() {
  if (m_fog.empty()) return;
  // A copy, because the erase below invalidates references into the list. Taking the entry out
  // before the work also keeps the search for dependent cells from finding it again.
  const FogRef first = m_fog.front();
  m_fog.erase(m_fog.begin());
  const auto [x, y] = GridCellOf(first.Position2D());

  // A big object anchored here: the rest of its rectangle opens with it, silently.
  if (BoardGrid* board = Grid()) {
    if (const auto dependents = board->Fog_PreLoadCellEntity_GetDependentCellCoords(x, y)) {
      // These cells are opened before the anchor, whose own clearing comes after the loop. For a
      // 2x2 object anchored at (4, 7) they might be (5, 7), (4, 8) and (5, 8).
      for (const IntCoordinate2D& cell : *dependents) {
        BaseFogArea* owner = nullptr;
        if (const FogMap* fogMap = board->GetFogMap()) owner = fog_map_calls::GetFogAreaAt(*fogMap, cell.X, cell.Y);
        if (!owner)
          if (const FogMap* relic = board->GetRelicFogMap())
            owner = fog_map_calls::GetFogAreaAt(*relic, cell.X, cell.Y);
        // A cell that no area fogs in either map needs no clearing.
        if (!owner) continue;
        FogRef other;
        if (!owner->TryGetFogAtCellLoc(cell.X, cell.Y, other)) continue;
        auto& list = owner->m_fog;
        for (auto it = list.begin(); it != list.end(); ++it) {
          // Both handles must match, since either of them alone can be empty.
          if (it->object == other.object && it->drawnObject == other.drawnObject) {
            list.erase(it);
            break;
          }
        }
        // The owner does the clearing, so that its own kind decides which map is marked and which
        // effect is played.
        owner->UnfogATile_ClearAt(other, cell.X, cell.Y, false);
        // Another area emptied by this step is finished at its next frame.
        if (owner != this && owner->m_fog.empty() && !owner->m_inCompletionPhase) owner->StartClearing();
      }
    }
  }
  UnfogATile_ClearAt(first, x, y, true);
  if (m_fog.empty() && IsArcaneFogArea())
    Context().Services().RaiseSystemEvent(SystemEventType::OnArcaneFogUnlocked, BoxedValue());
}

void BaseFogArea::UnfogATile_ClearAt(const FogRef& fog, std::int32_t x, std::int32_t y, bool withSound) {
  BoardGrid* board = Grid();
  FogMap* relic = board ? board->GetRelicFogMap() : nullptr;
  // The cell is marked open before it loads: its land and object then see it clear.
  if (IsRelicFogArea()) {
    if (relic) fog_map_calls::Set(*relic, x, y, FogGroupID::NONE);
  } else if (m_fogMap) {
    fog_map_calls::Set(*m_fogMap, x, y, FogGroupID::NONE);
  }
  if (board) {
    // The land loads only when no relic fog is left over the cell. An ordinary area that clears
    // under relic fog marks its own map but leaves the land unloaded.
    if (IsRelicFogArea() || !relic || fog_map_calls::IsClearAt(*relic, x, y)) {
      board->LoadCellDuringGameplay_Unfogged(x, y);
    } else if (BaseFogArea* relicArea = fog_map_calls::GetFogAreaAt(*relic, x, y); relicArea && fog.drawnObject.Get()) {
      // Still under relic fog: the relic fog object nearest this one shows again.
      const platform::Vector2 from = fog.Position2D();
      const FogRef* nearest = nullptr;
      float best = std::numeric_limits<float>::max();
      for (const FogRef& candidate : relicArea->m_fog) {
        if (!candidate.drawnObject.Get()) continue;
        const platform::Vector2 p = candidate.Position2D();
        // Squared distances are enough to compare: offsets (1, 0) and (1, 1) give 1 and 2, so the
        // first is nearer. On a tie the earlier candidate stays.
        const float d = (p.x - from.x) * (p.x - from.x) + (p.y - from.y) * (p.y - from.y);
        if (d < best) {
          best = d;
          nearest = &candidate;
        }
      }
      if (nearest) nearest->drawnObject.Get()->Root().SetActive(true);
    }
  }

  FogServices& services = Context().Fog();
  if (DrawnObject* drawn = fog.drawnObject.Get()) {
    // The position is read before the object is destroyed, as the effect and the sound both need
    // it.
    const platform::Vector3 at{drawn->X(), drawn->Y(), drawn->Z()};
    BoardPrefabs::CreateFromPrefabAt(GetFogClearParticlePrefabName(), at);
    if (withSound) services.PlaySound(FogSoundId::SFX_FogUnitCleared, {at.x, at.y, 0.0f});
    drawn->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  } else if (platform::GameObject* object = fog.object.Get()) {
    const platform::Vector3 at = object->transform().position();
    BoardPrefabs::CreateFromPrefabAt(k_dragonHouseGroundClearedEffect, at);
    if (withSound) services.PlaySound(FogSoundId::SFX_FogUnitCleared, {at.x, at.y, 0.0f});
    object->engine().Destroy(object);
  }
}

void BaseFogArea::DestroyFogArea() {
  if (m_destroyed) return;
  // Set before anything else, so that a call coming back here during the removal returns at once,
  // and Update and the visibility check leave this area alone.
  m_destroyed = true;
  // Taken while the map and the object can still lead to it, because the steps below remove the
  // area from the one and destroy the other.
  const BoardContext& context = Context();
  DrawnObject* area = m_drawnObject.Get();
  if (area) context.Services().RegisterGameAction(BoardActionID::FogUnloked, *area, 1);
  FogMap* owner = m_fogMap;
  if (owner) fog_map_calls::RemoveFogArea(*owner, m_fogGroup);
  if (area) area->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  // Neighbours are asked last, when this area's cells are open and it has left the map, so they
  // see the new open land.
  NotifyNeighborsToCheckVisibility();

  FogServices& fog = context.Fog();
  // While the tutorial is on, one of three hints follows: the inventory tip in a dragon house, the
  // first-unfog tip if the drag-lock tip has been viewed, and otherwise the scroll-lock arrow.
  if (!fog.TutorialOn()) return;
  if (context.Game().InADragonHouseArea()) {
    context.Services().ShowGameTip(k_tipHomeInventory);
  } else if (fog.TomeTipViewed(k_tipScreenDragLock)) {
    fog.SetHelpArrow(k_arrowExitLevel, false);
    fog.ShowTomeTip(k_tipFirstUnfog);
  } else {
    fog.SetHelpArrow(k_arrowScrollLock, true);
  }
}

}  // namespace ashvale

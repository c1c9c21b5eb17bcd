// The drawn object's side of selection, dragging and dropping: the selection highlight, the
// re-targeting of a dragged object onto the meta cell under the finger, the push preview and the
// push-out on release, the drop onto an impossible target, tap-to-swap, the blue drop-target
// feedback and the swap of a placeholder for its real object.

#include "board/ObjectDragAndDrop.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardSceneUtils.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/CloudDungeon.h"
#include "board/Component_DragMomentum.h"
#include "board/Component_KeyIndicator.h"
#include "board/Component_KeyObject.h"
#include "board/DrawnObject.h"
#include "board/DropTargetInfo.h"
#include "board/IDragAndDropDriver.h"
#include "board/LootOrb.h"
#include "board/MetaCell.h"
#include "board/ObjectAnim.h"
#include "board/ObjectPlacement.h"
#include "board/data/MatchGameContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/GlobalsSceneUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// A base name: SetGridObjectHighlight appends the footprint and falls back to the bare name. The
// circle below is used as it stands.
constexpr std::string_view kSelectedHighlight = "Highlight_SelectedObject";
constexpr std::string_view kCircleHighlight = "Highlight Circle";
constexpr std::string_view kTipImmovableObjects = "Tip_ImmovableObjects";
constexpr std::string_view kTipNonMatchingObjects = "Tip_NonMatchingObjects";
constexpr std::string_view kActivateTerm = "Activate";

// The six footprints that have highlight templates of their own.
bool HasSizedHighlight(std::int32_t width, std::int32_t height) {
  // The pairs are width first, and orientation matters: 3x2 is listed but 2x3 is not, so a 2x3
  // object gets the circle.
  constexpr std::array<std::pair<std::int32_t, std::int32_t>, 6> kSizes{
      {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}};
  return std::find(kSizes.begin(), kSizes.end(), std::make_pair(width, height)) != kSizes.end();
}

std::string SizeSuffix(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// "Highlight_<Colour><W>x<H>" for a cell object of one of the six sizes, else "Highlight Circle_<Colour>1x1".
std::string ColouredHighlightName(const DrawnObject& object, std::string_view colour) {
  const std::int32_t w = object.WidthInTiles();
  const std::int32_t h = object.HeightInTiles();
  // A 2x2 cell object asked for "Yellow" gives "Highlight_Yellow2x2". A 1x3 one, or an object that
  // needs no cell, gives "Highlight Circle_Yellow1x1" whatever its real size.
  if (object.RequiresCellPlacement() && HasSizedHighlight(w, h))
    return "Highlight_" + std::string(colour) + SizeSuffix(w, h);
  return "Highlight Circle_" + std::string(colour) + "1x1";
}

bool Contains(const DrawnObject::ObjectList& list, const DrawnObject* object) {
  // Compares the objects behind the handles, not the handles themselves, so a null argument
  // matches an entry whose handle yields null.
  return std::any_of(list.begin(), list.end(), [object](const auto& handle) { return handle.Get() == object; });
}

// The free rectangle of the object's size nearest the meta cell, for an object that lost its place.
std::optional<MetaCell> FreePlaceNear(const Board& board, const MetaCell& around, std::int32_t radius,
                                      std::int32_t width, std::int32_t height, AllowCenterOverlap overlap,
                                      AllowSticky sticky) {
  // The callers choose how far to look: 0 when the object must fit at the given place, 2 for a
  // spot close to an obstruction, and -1 where failure is taken to mean that the board has no
  // room.
  return board.GetEmptyMetaCellNear(around, overlap, radius, width, height, CellProximitySearchTypeID::PreferCloser,
                                    CellAdjacencySearchTypeID::PreferAdjacent, AllowDead::No, sticky);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Selection

void ObjectDragAndDrop::Select(DrawnObject& self) {
  BoardServices& services = self.Context().Services();
  // This comes before the refusal below, so the camera stops following even when the object cannot
  // be selected.
  services.ClearCameraFollowTarget();
  // A mood-giving object with dust bunnies refuses selection: m_selected is not set and neither
  // sound nor highlight follows.
  if (self.m_definition && self.m_definition->HasMoodPoints() && services.HasDustBunnies(self.m_guid)) return;

  self.m_selected = true;
  services.RegisterGameAction(BoardActionID::Select, self, 1);
  ObjectAnim::PlayGrabbed(self);
  services.PlaySoundAt(BoardSoundId::SFX_SelectObject1, &self.gameObject(), self.Root().transform().position());

  // An object without a definition is still selected, grabbed and heard. It just has no highlight,
  // info bar or tips.
  if (!self.m_definition) return;
  if (!self.m_definition->HideInfoAndHighlight) {
    self.HighlightGreen();
    services.ShowObjectInfoBar(self);
    // Enemies are left out, and the tip is confined to home areas, so tapping an immovable object
    // elsewhere stays quiet.
    if (!self.m_definition->Draggable && !self.IsAnEnemy() && self.Context().Game().InAHomeArea())
      services.ShowGameTip(kTipImmovableObjects);
  }
  // Stands outside the block above, so an object that hides its info and highlight can still show
  // its own tip.
  if (!self.m_definition->Selected_GameTip.empty()) services.ShowGameTip(self.m_definition->Selected_GameTip);
  if (services.IsDragonHome(self.m_guid)) services.SetFocusedHome(self);
}

void ObjectDragAndDrop::HighlightGreen(DrawnObject& self) {
  self.RemoveHighlight();
  if (!self.m_definition) return;
  std::string name;
  // The tests run from most to least restrictive: an immovable object is brown even if it could
  // match, a draggable one that cannot match is yellow, and the plain selection look is left for
  // draggable, matchable objects.
  if (!self.m_definition->Draggable) {
    name = self.GetBrownHighlightPrefabName();
  } else if (!self.m_definition->Matchable()) {
    name = self.GetBlackHighlightPrefabName();
  } else if (self.RequiresCellPlacement()) {
    // This call creates and stores the highlight itself, so the function returns here; going on
    // would create a second one and lose the handle to the first.
    self.SetGridObjectHighlight(kSelectedHighlight);
    return;
  } else {
    name = std::string(kCircleHighlight);
  }
  self.m_highlight = GlobalsSceneUtils::CreateFromPrefab(name, &self.Root().transform());
  // The highlight is a child of the root, so a zero local position centres it on the object. The
  // handle is empty when the template could not be created.
  if (platform::GameObject* highlight = self.m_highlight.Get()) highlight->transform().SetLocalPosition({});
}

bool ObjectDragAndDrop::SetGridObjectHighlight(DrawnObject& self, std::string_view baseName) {
  self.RemoveHighlight();
  // For a 2x1 object and "Highlight_SelectedObject" this tries "Highlight_SelectedObject2x1"
  // first, then the bare name.
  const std::string sized = std::string(baseName) + SizeSuffix(self.WidthInTiles(), self.HeightInTiles());
  platform::GameObject* highlight = GlobalsSceneUtils::CreateFromPrefab(sized, &self.Root().transform());
  const bool sizedExists = highlight != nullptr;
  if (!highlight) highlight = GlobalsSceneUtils::CreateFromPrefab(baseName, &self.Root().transform());
  self.m_highlight = highlight;
  if (highlight) highlight->transform().SetLocalPosition({});
  // False means that no sized template was found. It does not tell whether the fallback was
  // created, which m_highlight does.
  return sizedExists;
}

void ObjectDragAndDrop::RemoveHighlight(DrawnObject& self) {
  // The handle is reset afterwards, so calling this with no highlight, or twice in a row, does
  // nothing.
  if (platform::GameObject* highlight = self.m_highlight.Get()) self.engine().Destroy(highlight);
  self.m_highlight.Reset();
}

std::string ObjectDragAndDrop::GetBlackHighlightPrefabName(DrawnObject& self) {
  // Asking for the name can show a tip, which is why this getter takes a non-const object. The tip
  // needs a home area, at least three objects of the type by the registry's count, no taps left
  // and a definition without infinite taps: a player holding that many may expect them to merge.
  if (self.m_definition && self.Context().Game().InAHomeArea() &&
      self.Registries().GetObjectCountOfType(self.m_definition) > 2 && self.m_tapsLeft < 1 &&
      !self.m_definition->InfiniteTaps)
    self.Context().Services().ShowGameTip(kTipNonMatchingObjects);
  return ColouredHighlightName(self, "Yellow");
}

std::string ObjectDragAndDrop::GetBrownHighlightPrefabName(const DrawnObject& self) {
  return ColouredHighlightName(self, "Brown");
}

std::string ObjectDragAndDrop::GetBlueHighlightPrefabName(const DrawnObject& self) {
  return ColouredHighlightName(self, "Blue");
}

void ObjectDragAndDrop::Deselect(DrawnObject& self) {
  BoardServices& services = self.Context().Services();
  const Board* board = self.GetBoard();
  // The driver hears of it first and is told that the call comes from the object's own
  // deselection.
  if (IDragAndDropDriver* driver = board ? board->Context().dragAndDropDriver : nullptr)
    driver->DeselectIfActiveObject(self, FromObjectDeselect::Yes);
  self.m_selected = false;
  self.RemoveHighlight();
  services.ObjectInfoBarDeselected();
  // An object on its way to the UI or dying must not be placed any more. The visible traces of the
  // selection are already gone at this point.
  if (self._matchState == MatchStateID::FlyingToUI || self.IsDying()) return;

  // True when both rectangles are missing or both are present and equal. Comparing has_value first
  // makes the dereference of the target valid: if m_metaCell is set here, so is m_targetMetaCell.
  const bool atHome = self.m_metaCell.has_value() == self.m_targetMetaCell.has_value() &&
                      (!self.m_metaCell || self.m_metaCell->Equals(&*self.m_targetMetaCell));
  if (self.m_targetMetaCell && !atHome) {
    // A copy, because the push and the invalid drop below replace m_targetMetaCell.
    const MetaCell target = *self.m_targetMetaCell;
    Cell* anchor = target.Anchor();
    // The popup only explains why the place is closed; the drop is still resolved by the steps
    // that follow.
    if (target.Dead() && anchor && anchor->IsLockedKeyhole())
      if (Component_KeyObject* silhouette = anchor->KeyObjectSilhoutte.Get())
        if (Component_KeyIndicator* indicator = silhouette->KeyIndicator()) indicator->ShowDeadInfoPopup();
    if (!target.CanBeOccupiedBy(self)) {
      if (self.m_cloudIsleTarget) {
        // The cloud-isle beacon takes the object.
        target.UnhighlightAnyRedCells();
        return;
      }
      // Pushing the occupants out is tried first. When that fails nothing has been moved yet, so
      // the invalid drop can start from the object's unchanged cells.
      if (!self.TryOccupyTargetMetaCellByPushingOccupants()) self.InvalidPlacementDrop();
      return;
    }
  }
  // A swoop still under way finishes the placement.
  if (self._matchState == MatchStateID::SwoopingToCell || self._matchState == MatchStateID::SwoopingToOffGridLocation ||
      !atHome)
    return;
  // Only an object that rests on its target, or has no rectangle at all, gets here. It is made
  // idle before the keyhole and the match are dealt with.
  self.SetMatchState(MatchStateID::Idle);
  if (self.m_metaCell) CloudDungeon::UnlockIfAnchoredOnKeyhole(*self.m_metaCell);
  self.TryActivateMatch();
}

// ---------------------------------------------------------------------------------------------
// Dragging

void ObjectDragAndDrop::OnDrag(DrawnObject& self, const platform::Vector2& dragDelta) {
  self.WakeUp(StayAwake::Yes);
  if (Component_DragMomentum* momentum = self.m_dragMomentum.Get()) momentum->OnDrag(dragDelta);
  // Cell objects look for partners when their target cell changes, in UpdateDragOrClickTargetCell.
  // Objects off the grid have no such moment, so they search on each drag step.
  if (!self.RequiresCellPlacement()) self.CheckForMatchPartners_OffGrid();
  // A merge preview wins over any drop-target feedback.
  if (self.EnoughMatchPartners()) return;
  DrawnObject* target = self.GetDropTarget();
  // Feedback left from an earlier step is hidden both when nothing lies under the object and when
  // the target has no use for it.
  if (!target || !self.UpdateDragTargetFeedback(target)) self.HideDropTargetHighlightAndInfo();
}

DrawnObject* ObjectDragAndDrop::GetDropTarget(DrawnObject& self) {
  // An object under the finger that offers an action to a player-directed creature would come
  // first; the creatures bring that test with them. Until then the top of the drawing decides.
  const platform::Vector2 top{
      self.X() + self.m_originalPosition.x * self.m_restingScale.x,
      self.Y() + self.m_originalPosition.y * self.m_restingScale.y + self.m_originalHeightOffsetToTop};
  // The resting scale applies to the original position and the height offset is added as it is:
  // with Y 3, original y 0.25, scale 2 and offset 1, the point lies at 3 + 0.5 + 1 = 4.5.
  return self.GetDropTargetUnder(top);
}

DrawnObject* ObjectDragAndDrop::GetDropTargetUnder(DrawnObject& self, const platform::Vector2& worldPoint) {
  DrawnObject* kept = nullptr;
  // What is drawn under the point goes before what occupies the cell there, because a drawing can
  // reach beyond its own cells. Of several candidates the one with the smallest z, the nearest, is
  // kept.
  for (DrawnObject* object : BoardSceneUtils::GetObjectsUnderWorldPoint(worldPoint.x, worldPoint.y)) {
    if (object == &self || object->IsABeing()) continue;
    // The first of equal depths wins.
    if (!kept || object->Z() < kept->Z()) kept = object;
  }
  if (kept) return kept;
  // Nothing suitable is drawn there, so the cell decides. The result is null without a board,
  // without a cell at the point or with an empty cell.
  const Board* board = self.GetBoard();
  const Cell* cell = board ? board->GetCell(worldPoint.x, worldPoint.y) : nullptr;
  return cell ? cell->Occupant() : nullptr;
}

void ObjectDragAndDrop::ShowDropTargetHighlight(DrawnObject& self, DrawnObject& target, std::string_view infoText) {
  const std::string name = target.GetBlueHighlightPrefabName();
  const platform::Vector3 at = target.Root().transform().position();
  platform::GameObject* highlight = self.Registries().dropTargetHighlight.Get();
  // One highlight is shared through the registries. Its name encodes colour and footprint, so an
  // equal name means that it fits the new target and only has to be moved.
  if (highlight && highlight->Name() == name) {
    highlight->SetActive(true);
    highlight->transform().SetPosition(at);
  } else {
    if (highlight) highlight->engine().Destroy(highlight);
    // Created without a parent, unlike the selection highlight, so it is placed in world
    // coordinates and does not follow the target by itself.
    highlight = GlobalsSceneUtils::CreateFromPrefab(name);
    if (highlight) {
      highlight->transform().SetPosition(at);
      // The name must be set to the template's name, or the comparison above would not recognise
      // the highlight next time and would rebuild it on each call.
      highlight->SetName(name);
    }
    // Stored even when creation failed, so the registry does not keep a handle to the highlight
    // destroyed above.
    self.Registries().dropTargetHighlight = highlight;
  }
  self.Registries().dropTargetMostRecentTarget = &target;

  // The target's top centre: its drawn position raised by half its drawing's height.
  float halfHeight = 0.0f;
  // A drawing 2 units high puts the text 1 unit above the drawn position. Without a renderer it
  // stays at that position.
  if (const platform::Renderer* renderer = target.Renderer()) halfHeight = renderer->bounds().size().y * 0.5f;
  DropTargetInfo::Show({target.DrawnX(), target.DrawnY() + halfHeight, target.Z()}, infoText);
}

void ObjectDragAndDrop::ShowDeadDropAutoTapTargetFeedback(DrawnObject& self) {
  // The object is its own target here: the highlight and the text appear on itself.
  self.ShowDropTargetHighlight(self, self.Context().Services().LocalisedTerm(kActivateTerm));
}

void ObjectDragAndDrop::PlayerDroppedFromDrag(DrawnObject& self) {
  BoardServices& services = self.Context().Services();
  services.CountMove();
  if (Component_DragMomentum* momentum = self.m_dragMomentum.Get()) momentum->DragReleased();
  const Board* board = self.GetBoard();
  if (self.RequiresCellPlacement()) {
    // A missing board is treated like a release off the board.
    if (!board || !board->InBounds_WorldSpace(self.Position2D(), NullCellCheck::Check)) {
      // Released off the board: back to the cells it last targeted.
      self.SetMatchState(MatchStateID::SwoopingToCell);
      // Marks the swoop as caused by the player's release rather than by the game.
      self.m_userDirectedOnGridSwoop = true;
    }
  } else if (board && self.m_definition && !self.m_definition->CanDropFarOutOfBounds &&
             !board->InWideBounds_WorldSpace(self.Root().transform().position())) {
    // Objects off the grid have no cells to return to, so one dropped too far out is given a free
    // place, unless its definition allows it to lie there.
    ObjectPlacement::SwoopDropToFreeMetaCell(self);
  }
  if (self.m_targetMetaCell) {
    // Works on a copy, so the rectangle stays valid even if being consumed changes the object's
    // own target.
    MetaCell target = *self.m_targetMetaCell;
    target.TryOccupantConsume(self);
  }
  self.CheckForDropOnMonsterActionTarget(true);
  // The shared highlight may exist but be inactive from an earlier use; then there is nothing to
  // hide.
  if (platform::GameObject* highlight = self.Registries().dropTargetHighlight.Get();
      highlight && highlight->activeSelf())
    self.HideDropTargetHighlightAndInfo();
}

bool ObjectDragAndDrop::Dragging_CanBeMovedMOM(const DrawnObject& self, InBoardSpace isInBoardSpace) {
  if (!self.m_isDragEnabled) return false;
  // An idle object can be moved in either space. One that is still selected after its swoop can be
  // moved only outside board space, and only with the cloud isle feature on.
  if (self._matchState == MatchStateID::Idle) return true;
  return self._matchState == MatchStateID::PostSwoopStillSelected && isInBoardSpace == InBoardSpace::No &&
         self.Context().Services().IsCloudIsleFeatureEnabled();
}

void ObjectDragAndDrop::ToggleDragEnabled(DrawnObject& self, bool enabled) {
  self.m_isDragEnabled = enabled;
}

// ---------------------------------------------------------------------------------------------
// Re-targeting

void ObjectDragAndDrop::UpdateDragOrClickTargetCell(DrawnObject& self, const MetaCell* newTarget,
                                                    GreenArrow createGreenArrowFeedback,
                                                    ForceOccupy forceOccupyNewTargetImmediately) {
  // No new target ends the push preview but leaves the current target as it is, so a later release
  // still has a place to resolve.
  if (!newTarget) {
    self.ClearCurrentPushList();
    return;
  }
  // A copy: the argument may be one of the object's own rectangles, which the steps below replace.
  const MetaCell target = *newTarget;
  if (self.m_targetMetaCell) {
    // Forcing takes the cells at once and does not stop at an unchanged target.
    // TryOccupyTargetMetaCellByPushingOccupants relies on this, as it passes the very target the
    // object already has.
    if (forceOccupyNewTargetImmediately == ForceOccupy::Yes) {
      self.OccupyMetaCell(target, CellSlot::Plain);
    } else if (self.m_targetMetaCell->Equals(&target)) {
      // While the finger stays over the same cells there is nothing to redo. This path also leaves
      // the match state alone, so callers that need a swoop set the state themselves afterwards.
      return;
    }
  }

  // Kept until the new target is stored, because the red cells to clear belong to the old one.
  const std::optional<MetaCell> oldTarget = self.m_targetMetaCell;
  self.m_targetMetaCell = target;
  self.RemoveGreenArrow();
  if (oldTarget) oldTarget->UnhighlightAnyRedCells();
  // Partners found for the old target do not count for the new one; each branch below that needs
  // them searches again.
  self.ClearMatchPartners();
  self.SetMatchState(MatchStateID::SwoopingToCell);

  if (target.CanBeOccupiedBy(self)) {
    // Remembered before the occupation, so that the old and the new place can be compared for the
    // report.
    const std::optional<MetaCell> before = self.m_metaCell;
    self.TryOccupyTargetCell();
    self.CheckForMatchPartners();
    if (createGreenArrowFeedback == GreenArrow::Yes) self.AddGreenArrow(target.X(), target.Y());
    // A move between rooms of the dragon house is reported.
    if (before && self.m_metaCell && !(*before == *self.m_metaCell))
      self.HandleMoodPointsChangeAnalytics(&*before, &*self.m_metaCell);
    self.ClearCurrentPushList();
  } else if (target.CanBeOverlapOccupiedBy(self)) {
    // An alike object sits there.
    self.CheckForMatchPartners();
    if (self.EnoughMatchPartners()) {
      // The overlapping slot is taken only when a merge can follow. Without enough partners the
      // alike occupant is treated like any other: pushed if possible, else marked red.
      self.OccupyMetaCell(target, CellSlot::Overlapping);
      self.ClearCurrentPushList();
    } else if (target.OccupantsCanBePushedOutAndOccupiedBy(self)) {
      self.UpdatePushListForNewTargetMetaCell(target);
    } else {
      target.HighlightRed_AnyObstructingCells(self);
      self.ClearCurrentPushList();
    }
  } else if (target.OccupantsCanBePushedOutAndOccupiedBy(self)) {
    self.CheckForMatchPartners();
    // Just a preview: the occupants play their pushed animation but keep their cells until the
    // object is released.
    self.UpdatePushListForNewTargetMetaCell(target);
  } else if (target.OccupantsCanConsume(self)) {
    // No red cells here, since the drop is welcome: PlayerDroppedFromDrag offers the object to the
    // occupant through this target.
    self.ClearCurrentPushList();
  } else {
    target.HighlightRed_AnyObstructingCells(self);
    self.ClearCurrentPushList();
  }
}

// ---------------------------------------------------------------------------------------------
// The push preview

const DrawnObject::ObjectList& ObjectDragAndDrop::PushList(const DrawnObject& self) {
  // The shared empty list lets callers iterate without asking whether a push list exists. It
  // outlives the call, so returning a reference is sound.
  static const DrawnObject::ObjectList kEmpty;
  return self.m_pushList ? *self.m_pushList : kEmpty;
}

void ObjectDragAndDrop::UpdatePushListForNewTargetMetaCell(DrawnObject& self, const MetaCell& target) {
  const auto occupants = target.GetOccupants();
  // The list is brought up to date rather than rebuilt, so objects that stay in it keep their
  // animation. With A and B listed and B and C in the new target, A is removed, B is left
  // untouched and C is added.
  if (self.m_pushList) {
    if (!occupants) {
      self.ClearCurrentPushList();
      return;
    }
    // Runs backwards because removing an entry shifts the ones after it; indices still to be
    // visited stay right.
    for (std::size_t i = self.m_pushList->size(); i-- > 0;) {
      if (!Contains(*occupants, (*self.m_pushList)[i].Get())) self.RemoveFromPushList(i);
    }
  } else {
    if (!occupants) return;
    self.m_pushList.emplace();
  }
  for (const auto& handle : *occupants) {
    DrawnObject* occupant = handle.Get();
    // The target can overlap the object's own cells, and an object must not push itself.
    if (occupant && occupant != &self && !Contains(*self.m_pushList, occupant)) self.AddToPushList(*occupant, target);
  }
}

void ObjectDragAndDrop::AddToPushList(DrawnObject& self, DrawnObject& object, const MetaCell& pushZone) {
  if (!self.m_pushList) self.m_pushList.emplace();
  self.m_pushList->emplace_back(&object);
  ObjectAnim::PlayPushed(object, pushZone);
}

void ObjectDragAndDrop::RemoveFromPushList(DrawnObject& self, std::size_t index) {
  if (!self.m_pushList || index >= self.m_pushList->size()) return;
  // Read before the erase, which takes the handle out of the list.
  DrawnObject* object = (*self.m_pushList)[index].Get();
  self.m_pushList->erase(self.m_pushList->begin() + static_cast<std::ptrdiff_t>(index));
  ObjectAnim::StopPushed(object);
}

void ObjectDragAndDrop::ClearCurrentPushList(DrawnObject& self) {
  if (!self.m_pushList) return;
  // Goes through RemoveFromPushList so that each object's pushed animation is stopped. The list
  // itself stays in place, empty.
  for (std::size_t i = self.m_pushList->size(); i-- > 0;) self.RemoveFromPushList(i);
}

// ---------------------------------------------------------------------------------------------
// Pushing out, homeless objects and invalid drops

bool ObjectDragAndDrop::TryOccupyTargetMetaCellByPushingOccupants(DrawnObject& self) {
  if (!self.m_targetMetaCell) return false;
  const MetaCell target = *self.m_targetMetaCell;
  // Both early refusals leave the board unchanged, which lets Deselect go on to the invalid drop.
  if (!target.OccupantsCanBePushedOutAndOccupiedBy(self)) return false;
  const auto occupants = target.GetOccupants();
  if (!occupants) {
    self.UpdateDragOrClickTargetCell(&target, GreenArrow::No, ExpectNoTarget::No, ForceOccupy::Yes);
    return true;
  }
  // The occupants are collected before any of them is moved, since vacating changes who occupies
  // the target. Handles are kept rather than pointers, so one that disappears on the way is
  // skipped.
  std::vector<platform::Handle<DrawnObject>> pushed;
  for (const auto& handle : *occupants) {
    if (handle.Get() && handle.Get() != &self) pushed.push_back(handle);
  }
  // All of them leave before the object moves in, otherwise its target would still be taken.
  for (const auto& handle : pushed) {
    if (DrawnObject* occupant = handle.Get()) occupant->VacateMetaCell();
  }
  self.UpdateDragOrClickTargetCell(&target, GreenArrow::No, ExpectNoTarget::No, ForceOccupy::Yes);
  // New places are sought only after the object holds the target, so the search cannot hand those
  // same cells back to the occupants.
  for (const auto& handle : pushed) {
    if (DrawnObject* occupant = handle.Get()) occupant->ForcePushHomelessObjectToNewLocationOrOrb(target);
  }
  return true;
}

void ObjectDragAndDrop::ForcePushHomelessObjectToNewLocationOrOrb(DrawnObject& self, const MetaCell& searchNear) {
  // The old cells are given up first, so the object's own presence does not block the search.
  self.VacateMetaCell();
  self.RetargetOrShoveIntoOrb(searchNear, GreenArrow::No);
}

void ObjectDragAndDrop::RetargetOrShoveIntoOrb(DrawnObject& self, const MetaCell& searchNear, GreenArrow arrow) {
  const Board* board = self.GetBoard();
  const std::optional<MetaCell> place =
      board ? FreePlaceNear(*board, searchNear, -1, self.WidthInTiles(), self.HeightInTiles(), AllowCenterOverlap::Yes,
                            AllowSticky::Yes)
            : std::nullopt;
  if (place) {
    // Forced, so the place is taken at once and the next homeless object searching the board finds
    // it occupied.
    self.UpdateDragOrClickTargetCell(&*place, arrow, ExpectNoTarget::No, ForceOccupy::Yes);
    return;
  }
  // No room left on the board: the object is kept in a loot orb.
  LootOrb::CreateFromInstance(self, OrbSound::Play, LootOrb::LootOrbSource::Player);
  self.DestroyDrawnObject(self.m_deathReason);
}

void ObjectDragAndDrop::InvalidPlacementDrop(DrawnObject& self) {
  const Board* board = self.GetBoard();
  const bool scorePuzzle = self.Context().Services().InAnEventArea_Type2_ScorePuzzle();
  const Cell* cell = board ? board->GetCell(self.X(), self.Y()) : nullptr;
  // An occupant without a rectangle gives no point to search around, so such a case goes straight
  // to the way home. A cell was found, so the board dereferenced below is not null.
  if (const DrawnObject* occupant = cell ? cell->Occupant() : nullptr; occupant && occupant->GetMetaCell()) {
    // A free place beside the obstruction, when that is nearer to it than the object's home.
    const MetaCell obstruction = *occupant->GetMetaCell();
    // In a score puzzle the search is given -1 and excludes sticky cells, and its result is taken
    // without comparing distances. Elsewhere it stays within 2 of the obstruction. If home is 4
    // rings from the obstruction and the free place 1, the free place wins.
    const std::optional<MetaCell> place =
        FreePlaceNear(*board, obstruction, scorePuzzle ? -1 : 2, self.WidthInTiles(), self.HeightInTiles(),
                      AllowCenterOverlap::No, scorePuzzle ? AllowSticky::No : AllowSticky::Yes);
    if (place && (scorePuzzle || !self.m_metaCell || place->IsCloserToInCellRingCount(*self.m_metaCell, obstruction))) {
      self.UpdateDragOrClickTargetCell(&*place);
      // Set explicitly, because the update returns early without touching the state when the place
      // equals the current target.
      self.SetMatchState(MatchStateID::SwoopingToCell);
      return;
    }
  }

  // Back home: the own cells, or the nearest free place for an object that only overlaps them.
  std::optional<MetaCell> home = self.m_metaCell;
  // An object that merely overlaps another cannot settle there without the merge, so its rectangle
  // serves as the centre of a search and not as the destination.
  if (self.m_metaCell && self.m_metaCell->IsOverlapObject(self)) {
    home = board ? FreePlaceNear(*board, *self.m_metaCell, -1, self.WidthInTiles(), self.HeightInTiles(),
                                 AllowCenterOverlap::Yes, AllowSticky::Yes)
                 : std::nullopt;
  }
  if (!home) {
    // Nowhere to go back to: rather than swooping at the obstruction for ever, the object takes the
    // nearest free place, or a loot orb.
    const std::optional<MetaCell> near = self.m_metaCell ? self.m_metaCell : self.m_targetMetaCell;
    if (near) {
      self.VacateMetaCell();
      self.RetargetOrShoveIntoOrb(*near, GreenArrow::No);
    } else {
      // Without any rectangle there is nowhere to search from, so the object rests where it is.
      self.SetMatchState(MatchStateID::Idle);
    }
    return;
  }
  self.UpdateDragOrClickTargetCell(&*home);
  self.SetMatchState(MatchStateID::SwoopingToCell);
  // The sound belongs to the return home; settling beside the obstruction above is silent.
  self.Context().Services().PlaySoundAt(BoardSoundId::SFX_InvalidPlacement, &self.gameObject(),
                                        self.Root().transform().position());
}

// ---------------------------------------------------------------------------------------------
// Swaps

bool ObjectDragAndDrop::TrySwapObjectWith_OrMatchOverlap(DrawnObject& self, DrawnObject* other) {
  // Both objects must hold cells, need cells and be free to move, or neither is touched.
  if (!other || other == &self || !self.m_metaCell || !other->m_metaCell || !self.RequiresCellPlacement() ||
      !other->RequiresCellPlacement() || !self.IsInADraggableState() || !other->IsInADraggableState())
    return false;
  const MetaCell otherCells = *other->m_metaCell;
  // Alike means sharing the same definition pointer, and a missing definition does not count as
  // alike.
  if (self.m_definition && self.m_definition == other->m_definition && otherCells.CanBeOverlapOccupiedBy(self) &&
      self.CheckForEnoughMatchPartnersWithRespectToCell(otherCells)) {
    // Alike with enough partners there: the merge follows.
    self.UpdateDragOrClickTargetCell(&otherCells, GreenArrow::Yes);
    return true;
  }
  // Alike objects without enough partners at that place are swapped like any others.
  return self.SwapMetaCellsWith(*other);
}

bool ObjectDragAndDrop::SwapMetaCellsWith(DrawnObject& self, DrawnObject& other) {
  if (&other == &self || !self.m_metaCell || !other.m_metaCell) return false;
  const Board* board = self.GetBoard();
  if (!board) return false;
  // Both rectangles and slots are noted before vacating: they are the centres of the two searches
  // and the way back if the swap fails.
  const MetaCell a = *self.m_metaCell;
  const MetaCell b = *other.m_metaCell;
  const CellSlot slotA = a.IsOverlapObject(self) ? CellSlot::Overlapping : CellSlot::Plain;
  const CellSlot slotB = b.IsOverlapObject(other) ? CellSlot::Overlapping : CellSlot::Plain;
  // Both must leave before the first search, or each would stand in the other's way.
  self.VacateMetaCell();
  other.VacateMetaCell();

  // Radius 0 asks for a place at the other's rectangle, in this object's own size. A 2x2 object
  // swapping with a 1x1 therefore needs the neighbouring cells free too.
  const std::optional<MetaCell> mine =
      FreePlaceNear(*board, b, 0, a.WidthInCells(), a.HeightInCells(), AllowCenterOverlap::Yes, AllowSticky::Yes);
  if (!mine) {
    // Nothing but the vacating has happened so far, so putting both back into their former slots
    // undoes the attempt.
    self.OccupyMetaCell(a, slotA);
    other.OccupyMetaCell(b, slotB);
    return false;
  }
  // Taken before the other object searches, so that it cannot be offered the same cells.
  self.UpdateDragOrClickTargetCell(&*mine, GreenArrow::Yes, ExpectNoTarget::No, ForceOccupy::Yes);

  // The other object is less strict: it takes the nearest place around the vacated rectangle,
  // which need not be that rectangle itself.
  const std::optional<MetaCell> theirs =
      FreePlaceNear(*board, a, -1, b.WidthInCells(), b.HeightInCells(), AllowCenterOverlap::Yes, AllowSticky::Yes);
  if (theirs) {
    other.UpdateDragOrClickTargetCell(&*theirs, GreenArrow::No, ExpectNoTarget::No, ForceOccupy::Yes);
  } else {
    LootOrb::CreateFromInstance(other, OrbSound::Play, LootOrb::LootOrbSource::Player);
    other.DestroyDrawnObject(other.m_deathReason);
  }
  // The swap counts as done even if the other object ended up in a loot orb, because this one has
  // its new place.
  return true;
}

// ---------------------------------------------------------------------------------------------
// Green arrow

void ObjectDragAndDrop::RemoveGreenArrow(DrawnObject& self) {
  DrawnObject* arrow = self.m_greenDownArrow.Get();
  if (arrow) {
    // Tweens are stopped before the arrow goes, so none keeps running on an object being
    // destroyed.
    self.Context().Services().StopTweensOn(*arrow);
    // The immediate form is used while the owner is not initialised; otherwise the arrow takes the
    // normal way out.
    if (!self.m_initialized) {
      arrow->DestroyDrawnObject_Immediate(DeathReasonID::PurposeFulfilled);
    } else {
      arrow->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
    }
  }
  self.m_greenDownArrow.Reset();
}

// ---------------------------------------------------------------------------------------------
// Placeholder swap

DrawnObject* ObjectDragAndDrop::TrySwapWithOriginal(DrawnObject& self) {
  if (!self.m_initialized) {
    ErrorReporting::RecordException("InvalidSwap", "Trying to swap an uninitialised placeholder object", {});
    return nullptr;
  }
  // Not an error, unlike the other refusals: an ordinary object simply has nothing to swap, so
  // nothing is recorded.
  if (!self.m_isPlaceholder) return nullptr;
  // The original definition names the real object. The placeholder's own template name is the
  // fallback when that definition or its name is missing.
  std::string prefabName = self.m_originalDefinition ? self.m_originalDefinition->PrefabName : std::string();
  if (prefabName.empty()) prefabName = self.PrefabName();
  if (prefabName.empty()) {
    ErrorReporting::RecordException("ObjectDefinitionMissing", "We have no idea what this object is", {});
    return nullptr;
  }
  const ErrorKeys keys{{"prefab_name", prefabName}};
  if (self.Dead()) {
    ErrorReporting::RecordException("InvalidSwap", "We are trying to swap a dead object", keys);
    return nullptr;
  }
  // A copy, because the icon is destroyed before its options are used to create the new one.
  const DrawnObject::IconOptionsDescription iconOptions = self.m_iconOptions;
  if (self.IsIcon && iconOptions.iconMode == DrawnObject::IconMode::ForNGUI && !iconOptions.container) {
    ErrorReporting::RecordException("InvalidSwap", "We don't support swapping TapVisualiser objects", keys);
    return nullptr;
  }
  // The definition is looked up afresh by name, as it may have become available since the
  // placeholder was made. All checks end here, before anything is destroyed, so a refusal leaves
  // the placeholder intact.
  const auto* found = self.Context().Definitions().Find(prefabName);
  const DrawnObject::DefinitionPtr_t real = found ? *found : nullptr;
  if (!real) {
    ErrorReporting::RecordException("ObjectDefinitionMissing",
                                    "We are trying to swap temp without having the original definition", keys);
    return nullptr;
  }

  if (self.IsIcon) {
    // An icon is recreated as the real object with the same options, in the world or in its widget.
    if (iconOptions.iconMode != DrawnObject::IconMode::ForInWorld &&
        iconOptions.iconMode != DrawnObject::IconMode::ForNGUI)
      return nullptr;
    self.DestroyDrawnObject_UI_Icon(DrawnObject::IsOnDestroy::No, DrawnObject::SkipSuperAnchorCheck::No);
    if (iconOptions.iconMode == DrawnObject::IconMode::ForNGUI)
      return DrawnObject::CreateIcon_ForNGUI(self.Site(), prefabName, iconOptions);
    return DrawnObject::CreateIcon_ForInWorld(self.Site(), prefabName, iconOptions);
  }
  // With equal footprints the real object can take over the same cells. A 1x1 placeholder for a
  // 2x2 object goes to the orb below instead.
  if (real->WidthInTiles == self.WidthInTiles() && real->HeightInTiles == self.HeightInTiles()) {
    // A placeholder loaded from a save hands its record on, so the real object keeps its state.
    const bool restore = self.LoadedFromSave && self.isOriginalObjectInitialized;
    std::optional<SaveData_DrawnObject> record;
    // The record must be taken while the placeholder still exists; it is applied to the
    // replacement after the swap.
    if (restore) record = self.GetSaveDataObject();
    DrawnObject* replacement = self.DestroyAndReplaceWith(real, DrawnObject::WasConstructed::No, self._source,
                                                          DrawnObject::PlayAppearEffects::No);
    // Without a replacement there is nothing to restore into, and null is returned.
    if (replacement && record) replacement->InitFromSaveData(*record);
    return replacement;
  }
  // Another footprint cannot take the placeholder's cells: the item is kept in a loot orb.
  LootOrb* orb = LootOrb::CreateFromInstance(self, OrbSound::Silent, LootOrb::LootOrbSource::Player);
  self.DestroyDrawnObject(DeathReasonID::Replaced);
  // The caller gets the orb's object in place of the placeholder, or null if no orb was made.
  return orb ? orb->Object() : nullptr;
}

// DrawnObject's calls, kept under their names.

void DrawnObject::Select() {
  ObjectDragAndDrop::Select(*this);
}

void DrawnObject::HighlightGreen() {
  ObjectDragAndDrop::HighlightGreen(*this);
}

bool DrawnObject::SetGridObjectHighlight(std::string_view baseName) {
  return ObjectDragAndDrop::SetGridObjectHighlight(*this, baseName);
}

void DrawnObject::RemoveHighlight() {
  ObjectDragAndDrop::RemoveHighlight(*this);
}

std::string DrawnObject::GetBlackHighlightPrefabName() {
  return ObjectDragAndDrop::GetBlackHighlightPrefabName(*this);
}

std::string DrawnObject::GetBrownHighlightPrefabName() const {
  return ObjectDragAndDrop::GetBrownHighlightPrefabName(*this);
}

std::string DrawnObject::GetBlueHighlightPrefabName() const {
  return ObjectDragAndDrop::GetBlueHighlightPrefabName(*this);
}

void DrawnObject::Deselect() {
  ObjectDragAndDrop::Deselect(*this);
}

void DrawnObject::OnDrag(const platform::Vector2& dragDelta) {
  ObjectDragAndDrop::OnDrag(*this, dragDelta);
}

DrawnObject* DrawnObject::GetDropTarget() {
  return ObjectDragAndDrop::GetDropTarget(*this);
}

DrawnObject* DrawnObject::GetDropTargetUnder(const platform::Vector2& worldPoint) {
  return ObjectDragAndDrop::GetDropTargetUnder(*this, worldPoint);
}

void DrawnObject::ShowDropTargetHighlight(DrawnObject& target, std::string_view infoText) {
  ObjectDragAndDrop::ShowDropTargetHighlight(*this, target, infoText);
}

void DrawnObject::ShowDeadDropAutoTapTargetFeedback() {
  ObjectDragAndDrop::ShowDeadDropAutoTapTargetFeedback(*this);
}

void DrawnObject::PlayerDroppedFromDrag() {
  ObjectDragAndDrop::PlayerDroppedFromDrag(*this);
}

bool DrawnObject::Dragging_CanBeMovedMOM(InBoardSpace isInBoardSpace) const {
  return ObjectDragAndDrop::Dragging_CanBeMovedMOM(*this, isInBoardSpace);
}

void DrawnObject::ToggleDragEnabled(bool enabled) {
  ObjectDragAndDrop::ToggleDragEnabled(*this, enabled);
}

void DrawnObject::UpdateDragOrClickTargetCell(const MetaCell* newTarget, GreenArrow createGreenArrowFeedback,
                                              ExpectNoTarget /*expectCurrentTargetMetaCellToBeNull*/,
                                              ForceOccupy forceOccupyNewTargetImmediately) {
  ObjectDragAndDrop::UpdateDragOrClickTargetCell(*this, newTarget, createGreenArrowFeedback,
                                                 forceOccupyNewTargetImmediately);
}

// The reference is to the object's live list, or to a shared empty one. Copy it before calling
// anything that changes the push list.
const DrawnObject::ObjectList& DrawnObject::PushList() const {
  return ObjectDragAndDrop::PushList(*this);
}

void DrawnObject::UpdatePushListForNewTargetMetaCell(const MetaCell& target) {
  ObjectDragAndDrop::UpdatePushListForNewTargetMetaCell(*this, target);
}

void DrawnObject::AddToPushList(DrawnObject& object, const MetaCell& pushZone) {
  ObjectDragAndDrop::AddToPushList(*this, object, pushZone);
}

void DrawnObject::RemoveFromPushList(std::size_t index) {
  ObjectDragAndDrop::RemoveFromPushList(*this, index);
}

void DrawnObject::ClearCurrentPushList() {
  ObjectDragAndDrop::ClearCurrentPushList(*this);
}

bool DrawnObject::TryOccupyTargetMetaCellByPushingOccupants() {
  return ObjectDragAndDrop::TryOccupyTargetMetaCellByPushingOccupants(*this);
}

void DrawnObject::ForcePushHomelessObjectToNewLocationOrOrb(const MetaCell& searchNear) {
  ObjectDragAndDrop::ForcePushHomelessObjectToNewLocationOrOrb(*this, searchNear);
}

void DrawnObject::RetargetOrShoveIntoOrb(const MetaCell& searchNear, GreenArrow arrow) {
  ObjectDragAndDrop::RetargetOrShoveIntoOrb(*this, searchNear, arrow);
}

void DrawnObject::InvalidPlacementDrop() {
  ObjectDragAndDrop::InvalidPlacementDrop(*this);
}

bool DrawnObject::TrySwapObjectWith_OrMatchOverlap(DrawnObject* other) {
  return ObjectDragAndDrop::TrySwapObjectWith_OrMatchOverlap(*this, other);
}

bool DrawnObject::SwapMetaCellsWith(DrawnObject& other) {
  return ObjectDragAndDrop::SwapMetaCellsWith(*this, other);
}

void DrawnObject::RemoveGreenArrow() {
  ObjectDragAndDrop::RemoveGreenArrow(*this);
}

// After a non-null result the caller must go on with the returned object, since this one has been
// destroyed or replaced.
DrawnObject* DrawnObject::TrySwapWithOriginal() {
  return ObjectDragAndDrop::TrySwapWithOriginal(*this);
}

}  // namespace ashvale

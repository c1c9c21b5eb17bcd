// The drawn object's side of selection, dragging and dropping: the selection highlight, the
// re-targeting of a dragged object onto the meta cell under the finger, the push preview and the
// push-out on release, the drop onto an impossible target, tap-to-swap, the blue drop-target
// feedback and the swap of a placeholder for its real object.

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

constexpr std::string_view kSelectedHighlight = "Highlight_SelectedObject";
constexpr std::string_view kCircleHighlight = "Highlight Circle";
constexpr std::string_view kTipImmovableObjects = "Tip_ImmovableObjects";
constexpr std::string_view kTipNonMatchingObjects = "Tip_NonMatchingObjects";
constexpr std::string_view kActivateTerm = "Activate";

// The six footprints that have highlight templates of their own.
bool HasSizedHighlight(std::int32_t width, std::int32_t height) {
  // Width comes first and the order matters: 3x2 is listed but 2x3 is not, so an object two wide
  // and three high gets the circle from ColouredHighlightName.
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
  // With "Blue", a 2x2 cell object gives "Highlight_Blue2x2", while a 4x4 one gives "Highlight
  // Circle_Blue1x1". An object that needs no cells takes the circle whatever its size.
  if (object.RequiresCellPlacement() && HasSizedHighlight(w, h))
    return "Highlight_" + std::string(colour) + SizeSuffix(w, h);
  return "Highlight Circle_" + std::string(colour) + "1x1";
}

bool Contains(const DrawnObject::ObjectList& list, const DrawnObject* object) {
  // A null object matches an entry whose handle resolves to null, so code that adds to a list has
  // to test for null itself.
  return std::any_of(list.begin(), list.end(), [object](const auto& handle) { return handle.Get() == object; });
}

// The free rectangle of the object's size nearest the meta cell, for an object that lost its place.
std::optional<MetaCell> FreePlaceNear(const Board& board, const MetaCell& around, std::int32_t radius,
                                      std::int32_t width, std::int32_t height, AllowCenterOverlap overlap,
                                      AllowSticky sticky) {
  // AllowDead::No is fixed here, so pushes, swaps and invalid drops all search under the same
  // rule; callers choose only the radius, the size, centre overlap and stickiness.
  return board.GetEmptyMetaCellNear(around, overlap, radius, width, height, CellProximitySearchTypeID::PreferCloser,
                                    CellAdjacencySearchTypeID::PreferAdjacent, AllowDead::No, sticky);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Selection

void DrawnObject::Select() {
  BoardServices& services = Context().Services();
  services.ClearCameraFollowTarget();
  // Leaves before m_selected is set, so such an object gets no highlight, sound, tip or info bar,
  // although the camera's follow target has already been cleared.
  if (m_definition && m_definition->HasMoodPoints() && services.HasDustBunnies(m_guid)) return;

  m_selected = true;
  services.RegisterGameAction(BoardActionID::Select, *this, 1);
  ObjectAnim::PlayGrabbed(*this);
  services.PlaySoundAt(BoardSoundId::SFX_SelectObject1, &gameObject(), Root().transform().position());

  if (!m_definition) return;
  // Suppresses the highlight, the info bar and the immovable-object tip together. The definition's
  // own tip and the home focus further down do not depend on it.
  if (!m_definition->HideInfoAndHighlight) {
    HighlightGreen();
    services.ShowObjectInfoBar(*this);
    if (!m_definition->Draggable && !IsAnEnemy() && Context().Game().InAHomeArea())
      services.ShowGameTip(kTipImmovableObjects);
  }
  if (!m_definition->Selected_GameTip.empty()) services.ShowGameTip(m_definition->Selected_GameTip);
  if (services.IsDragonHome(m_guid)) services.SetFocusedHome(*this);
}

// The tests run in order of precedence: an object that can be neither dragged nor matched gets the
// brown highlight, not the one for non-matching objects. Only draggable, matchable objects reach
// the last two branches, where cell objects get a highlight of their own footprint and the others
// a plain circle.
void DrawnObject::HighlightGreen() {
  RemoveHighlight();
  if (!m_definition) return;
  std::string name;
  if (!m_definition->Draggable) {
    name = GetBrownHighlightPrefabName();
  } else if (!m_definition->Matchable()) {
    name = GetBlackHighlightPrefabName();
  } else if (RequiresCellPlacement()) {
    SetGridObjectHighlight(kSelectedHighlight);
    return;
  } else {
    name = std::string(kCircleHighlight);
  }
  m_highlight = GlobalsSceneUtils::CreateFromPrefab(name, &Root().transform());
  if (platform::GameObject* highlight = m_highlight.Get()) highlight->transform().SetLocalPosition({});
}

// A 2x1 object first tries the base name followed by "2x1", then the bare base name. The result
// tells whether the sized template was found, not whether a highlight is showing: false can also
// mean that the fallback is in place.
bool DrawnObject::SetGridObjectHighlight(std::string_view baseName) {
  RemoveHighlight();
  const std::string sized = std::string(baseName) + SizeSuffix(WidthInTiles(), HeightInTiles());
  platform::GameObject* highlight = GlobalsSceneUtils::CreateFromPrefab(sized, &Root().transform());
  const bool sizedExists = highlight != nullptr;
  if (!highlight) highlight = GlobalsSceneUtils::CreateFromPrefab(baseName, &Root().transform());
  m_highlight = highlight;
  if (highlight) highlight->transform().SetLocalPosition({});
  return sizedExists;
}

void DrawnObject::RemoveHighlight() {
  if (platform::GameObject* highlight = m_highlight.Get()) engine().Destroy(highlight);
  m_highlight.Reset();
}

// More than a getter: it may show a tip, so call it only when the highlight is about to appear.
// The tip needs a home area, a registry count of at least 3 for this definition, and an object
// with neither taps left nor infinite taps. The name returned is the yellow one.
std::string DrawnObject::GetBlackHighlightPrefabName() {
  if (m_definition && Context().Game().InAHomeArea() && Registries().GetObjectCountOfType(m_definition) > 2 &&
      m_tapsLeft < 1 && !m_definition->InfiniteTaps)
    Context().Services().ShowGameTip(kTipNonMatchingObjects);
  return ColouredHighlightName(*this, "Yellow");
}

std::string DrawnObject::GetBrownHighlightPrefabName() const {
  return ColouredHighlightName(*this, "Brown");
}

std::string DrawnObject::GetBlueHighlightPrefabName() const {
  return ColouredHighlightName(*this, "Blue");
}

void DrawnObject::Deselect() {
  BoardServices& services = Context().Services();
  const Board* board = GetBoard();
  if (IDragAndDropDriver* driver = board ? board->Context().dragAndDropDriver : nullptr)
    driver->DeselectIfActiveObject(*this, FromObjectDeselect::Yes);
  m_selected = false;
  RemoveHighlight();
  services.ObjectInfoBarDeselected();
  // The flag, highlight and info bar are cleared above this line, so they go for these objects
  // too; only the placement and merge steps are skipped.
  if (_matchState == MatchStateID::FlyingToUI || IsDying()) return;

  // Having neither rectangle counts as being at home, and having just one does not. The first
  // comparison also protects the dereference: once m_metaCell is known to be set, m_targetMetaCell
  // must be set as well.
  const bool atHome =
      m_metaCell.has_value() == m_targetMetaCell.has_value() && (!m_metaCell || m_metaCell->Equals(&*m_targetMetaCell));
  if (m_targetMetaCell && !atHome) {
    const MetaCell target = *m_targetMetaCell;
    Cell* anchor = target.Anchor();
    // The popup does not end the drop. The target still goes through the occupancy test below,
    // which decides where the object goes.
    if (target.Dead() && anchor && anchor->IsLockedKeyhole())
      if (Component_KeyObject* silhouette = anchor->KeyObjectSilhoutte.Get())
        if (Component_KeyIndicator* indicator = silhouette->KeyIndicator()) indicator->ShowDeadInfoPopup();
    // An obstructed target is settled in a fixed order: a cloud-isle target ends the drop at once,
    // then the occupants may be pushed out, and only when that fails does the object go through
    // InvalidPlacementDrop. A target that can be occupied falls through, and the running swoop
    // completes it.
    if (!target.CanBeOccupiedBy(*this)) {
      if (m_cloudIsleTarget) {
        // The cloud-isle beacon takes the object.
        target.UnhighlightAnyRedCells();
        return;
      }
      if (!TryOccupyTargetMetaCellByPushingOccupants()) InvalidPlacementDrop();
      return;
    }
  }
  // A swoop still under way finishes the placement.
  if (_matchState == MatchStateID::SwoopingToCell || _matchState == MatchStateID::SwoopingToOffGridLocation || !atHome)
    return;
  // Reached only by an object resting where it was aimed, including one with neither cells nor
  // target. It is made idle before the keyhole is unlocked and the merge is tried.
  SetMatchState(MatchStateID::Idle);
  if (m_metaCell) CloudDungeon::UnlockIfAnchoredOnKeyhole(*m_metaCell);
  TryActivateMatch();
}

// ---------------------------------------------------------------------------------------------
// Dragging

void DrawnObject::OnDrag(const platform::Vector2& dragDelta) {
  WakeUp(StayAwake::Yes);
  if (Component_DragMomentum* momentum = m_dragMomentum.Get()) momentum->OnDrag(dragDelta);
  // Without cells there is no change of target to trigger a partner search, so it runs on each
  // drag step. For cell objects UpdateDragOrClickTargetCell does it when the target changes.
  if (!RequiresCellPlacement()) CheckForMatchPartners_OffGrid();
  // A merge preview wins over any drop-target feedback.
  if (EnoughMatchPartners()) return;
  DrawnObject* target = GetDropTarget();
  if (!target || !UpdateDragTargetFeedback(target)) HideDropTargetHighlightAndInfo();
}

DrawnObject* DrawnObject::GetDropTarget() {
  // An object under the finger that offers an action to a player-directed creature would come
  // first; the creatures bring that test with them. Until then the top of the drawing decides.
  const platform::Vector2 top{X() + m_originalPosition.x * m_restingScale.x,
                              Y() + m_originalPosition.y * m_restingScale.y + m_originalHeightOffsetToTop};
  // The height offset is added unscaled: with Y 10, an original y of 0.5, a resting scale of 2 and
  // an offset of 1, the point tested is at 10 + 1 + 1 = 12.
  return GetDropTargetUnder(top);
}

// Picks the object with the smallest Z under the point, leaving out this object and beings. With
// depths 3, 1 and 1 it keeps the first of the two at depth 1. The occupant of the cell at that
// point is consulted only when no such object is found, and the result may be null.
DrawnObject* DrawnObject::GetDropTargetUnder(const platform::Vector2& worldPoint) {
  DrawnObject* kept = nullptr;
  for (DrawnObject* object : BoardSceneUtils::GetObjectsUnderWorldPoint(worldPoint.x, worldPoint.y)) {
    if (object == this || object->IsABeing()) continue;
    // The first of equal depths wins.
    if (!kept || object->Z() < kept->Z()) kept = object;
  }
  if (kept) return kept;
  const Board* board = GetBoard();
  const Cell* cell = board ? board->GetCell(worldPoint.x, worldPoint.y) : nullptr;
  return cell ? cell->Occupant() : nullptr;
}

void DrawnObject::ShowDropTargetHighlight(DrawnObject& target, std::string_view infoText) {
  const std::string name = target.GetBlueHighlightPrefabName();
  const platform::Vector3 at = target.Root().transform().position();
  // One highlight, held in the registries, serves all drop targets. Moving from one 2x2 target to
  // another only repositions it, while a target with another highlight name has it destroyed and
  // replaced.
  platform::GameObject* highlight = Registries().dropTargetHighlight.Get();
  if (highlight && highlight->Name() == name) {
    highlight->SetActive(true);
    highlight->transform().SetPosition(at);
  } else {
    if (highlight) highlight->engine().Destroy(highlight);
    highlight = GlobalsSceneUtils::CreateFromPrefab(name);
    if (highlight) {
      highlight->transform().SetPosition(at);
      // The name is what the reuse test above compares on the next call; without it the highlight
      // could be rebuilt on each update.
      highlight->SetName(name);
    }
    Registries().dropTargetHighlight = highlight;
  }
  Registries().dropTargetMostRecentTarget = &target;

  // The target's top centre: its drawn position raised by half its drawing's height.
  float halfHeight = 0.0f;
  // Without a renderer the text sits at the drawn position itself. With DrawnY 4 and a drawing 3
  // high it appears at 5.5.
  if (const platform::Renderer* renderer = target.Renderer()) halfHeight = renderer->bounds().size().y * 0.5f;
  DropTargetInfo::Show({target.DrawnX(), target.DrawnY() + halfHeight, target.Z()}, infoText);
}

void DrawnObject::ShowDeadDropAutoTapTargetFeedback() {
  ShowDropTargetHighlight(*this, Context().Services().LocalisedTerm(kActivateTerm));
}

void DrawnObject::PlayerDroppedFromDrag() {
  BoardServices& services = Context().Services();
  services.CountMove();
  if (Component_DragMomentum* momentum = m_dragMomentum.Get()) momentum->DragReleased();
  const Board* board = GetBoard();
  // The two kinds of object are bounded differently. A cell object released outside the board, or
  // with no board at all, swoops back to its target. An object without cells is moved only when it
  // lies beyond the wide bounds and its definition does not allow that; with no board it stays
  // where it is.
  if (RequiresCellPlacement()) {
    if (!board || !board->InBounds_WorldSpace(Position2D(), NullCellCheck::Check)) {
      // Released off the board: back to the cells it last targeted.
      SetMatchState(MatchStateID::SwoopingToCell);
      m_userDirectedOnGridSwoop = true;
    }
  } else if (board && m_definition && !m_definition->CanDropFarOutOfBounds &&
             !board->InWideBounds_WorldSpace(Root().transform().position())) {
    ObjectPlacement::SwoopDropToFreeMetaCell(*this);
  }
  if (m_targetMetaCell) {
    // Worked on as a copy, so the rectangle stays the same during the call even if consuming the
    // object changes m_targetMetaCell.
    MetaCell target = *m_targetMetaCell;
    target.TryOccupantConsume(*this);
  }
  CheckForDropOnMonsterActionTarget(true);
  if (platform::GameObject* highlight = Registries().dropTargetHighlight.Get(); highlight && highlight->activeSelf())
    HideDropTargetHighlightAndInfo();
}

bool DrawnObject::Dragging_CanBeMovedMOM(InBoardSpace isInBoardSpace) const {
  // The switch overrides everything else. Beyond the idle state, only an object still selected
  // after its swoop may move, and then only outside board space with the cloud-isle feature
  // enabled.
  if (!m_isDragEnabled) return false;
  if (_matchState == MatchStateID::Idle) return true;
  return _matchState == MatchStateID::PostSwoopStillSelected && isInBoardSpace == InBoardSpace::No &&
         Context().Services().IsCloudIsleFeatureEnabled();
}

void DrawnObject::ToggleDragEnabled(bool enabled) {
  m_isDragEnabled = enabled;
}

// ---------------------------------------------------------------------------------------------
// Re-targeting

void DrawnObject::UpdateDragOrClickTargetCell(const MetaCell* newTarget, GreenArrow createGreenArrowFeedback,
                                              ExpectNoTarget /*expectCurrentTargetMetaCellToBeNull*/,
                                              ForceOccupy forceOccupyNewTargetImmediately) {
  // No target means only that the push preview ends; the current target, the occupied cells and
  // the match state are left as they are.
  if (!newTarget) {
    ClearCurrentPushList();
    return;
  }
  // A copy: the argument may be one of the object's own rectangles, which the steps below replace.
  const MetaCell target = *newTarget;
  // An unchanged target normally ends the call here, so dragging about within one cell does not
  // restart the swoop or the partner search. ForceOccupy::Yes skips that test and takes the cells
  // at once, even for the same target. With no earlier target neither applies, and the branches
  // below decide about the cells.
  if (m_targetMetaCell) {
    if (forceOccupyNewTargetImmediately == ForceOccupy::Yes) {
      OccupyMetaCell(target, CellSlot::Plain);
    } else if (m_targetMetaCell->Equals(&target)) {
      return;
    }
  }

  // Kept because the member is overwritten on the next line, while the red cells still to be
  // cleared belong to the old target.
  const std::optional<MetaCell> oldTarget = m_targetMetaCell;
  m_targetMetaCell = target;
  RemoveGreenArrow();
  if (oldTarget) oldTarget->UnhighlightAnyRedCells();
  ClearMatchPartners();
  SetMatchState(MatchStateID::SwoopingToCell);

  // The branches run from the best outcome to the worst: free cells, an alike occupant, occupants
  // that can be pushed, occupants that can consume this object, and finally an obstruction marked
  // in red. Cells are taken here only when they are free or when a merge is ready; a possible push
  // is merely previewed, and carried out on release by TryOccupyTargetMetaCellByPushingOccupants.
  if (target.CanBeOccupiedBy(*this)) {
    // Taken before TryOccupyTargetCell, which may replace m_metaCell; the report below needs both
    // the old and the new cells.
    const std::optional<MetaCell> before = m_metaCell;
    TryOccupyTargetCell();
    CheckForMatchPartners();
    if (createGreenArrowFeedback == GreenArrow::Yes) AddGreenArrow(target.X(), target.Y());
    // A move between rooms of the dragon house is reported.
    if (before && m_metaCell && !(*before == *m_metaCell)) HandleMoodPointsChangeAnalytics(&*before, &*m_metaCell);
    ClearCurrentPushList();
  } else if (target.CanBeOverlapOccupiedBy(*this)) {
    // An alike object sits there.
    CheckForMatchPartners();
    if (EnoughMatchPartners()) {
      // The overlapping slot lets the object share the cells with its alike occupant, which stays
      // in place for the merge.
      OccupyMetaCell(target, CellSlot::Overlapping);
      ClearCurrentPushList();
    } else if (target.OccupantsCanBePushedOutAndOccupiedBy(*this)) {
      UpdatePushListForNewTargetMetaCell(target);
    } else {
      target.HighlightRed_AnyObstructingCells(*this);
      ClearCurrentPushList();
    }
  } else if (target.OccupantsCanBePushedOutAndOccupiedBy(*this)) {
    CheckForMatchPartners();
    UpdatePushListForNewTargetMetaCell(target);
  } else if (target.OccupantsCanConsume(*this)) {
    ClearCurrentPushList();
  } else {
    target.HighlightRed_AnyObstructingCells(*this);
    ClearCurrentPushList();
  }
}

// ---------------------------------------------------------------------------------------------
// The push preview

const DrawnObject::ObjectList& DrawnObject::PushList() const {
  // Lets the method return a reference that remains valid when no list has been made.
  static const ObjectList kEmpty;
  return m_pushList ? *m_pushList : kEmpty;
}

// Brings the preview into line with the new occupants without restarting it for those that stay.
// If the list holds A and B and the new target holds B and C, A is removed and its animation
// stopped, B is left alone, and C is added and starts to play.
void DrawnObject::UpdatePushListForNewTargetMetaCell(const MetaCell& target) {
  const auto occupants = target.GetOccupants();
  if (m_pushList) {
    if (!occupants) {
      ClearCurrentPushList();
      return;
    }
    // Runs from the back because each removal shifts the entries after it; the indices still to be
    // visited stay correct.
    for (std::size_t i = m_pushList->size(); i-- > 0;) {
      if (!Contains(*occupants, (*m_pushList)[i].Get())) RemoveFromPushList(i);
    }
  } else {
    if (!occupants) return;
    m_pushList.emplace();
  }
  for (const auto& handle : *occupants) {
    DrawnObject* occupant = handle.Get();
    if (occupant && occupant != this && !Contains(*m_pushList, occupant)) AddToPushList(*occupant, target);
  }
}

void DrawnObject::AddToPushList(DrawnObject& object, const MetaCell& pushZone) {
  if (!m_pushList) m_pushList.emplace();
  m_pushList->emplace_back(&object);
  ObjectAnim::PlayPushed(object, pushZone);
}

void DrawnObject::RemoveFromPushList(std::size_t index) {
  if (!m_pushList || index >= m_pushList->size()) return;
  // Read before the erase, which removes the handle it comes from. It is null when the object no
  // longer exists.
  DrawnObject* object = (*m_pushList)[index].Get();
  m_pushList->erase(m_pushList->begin() + static_cast<std::ptrdiff_t>(index));
  ObjectAnim::StopPushed(object);
}

void DrawnObject::ClearCurrentPushList() {
  if (!m_pushList) return;
  // The list ends up empty but still present. UpdatePushListForNewTargetMetaCell then goes through
  // its first branch, finds nothing to remove and fills it again.
  for (std::size_t i = m_pushList->size(); i-- > 0;) RemoveFromPushList(i);
}

// ---------------------------------------------------------------------------------------------
// Pushing out, homeless objects and invalid drops

bool DrawnObject::TryOccupyTargetMetaCellByPushingOccupants() {
  // The result tells Deselect whether the drop was dealt with. False comes back before any
  // occupant has been moved, so the caller is free to treat the drop as invalid.
  if (!m_targetMetaCell) return false;
  // A copy, because UpdateDragOrClickTargetCell assigns m_targetMetaCell while this rectangle is
  // still needed as the centre of the search for the pushed objects.
  const MetaCell target = *m_targetMetaCell;
  if (!target.OccupantsCanBePushedOutAndOccupiedBy(*this)) return false;
  const auto occupants = target.GetOccupants();
  if (!occupants) {
    UpdateDragOrClickTargetCell(&target, GreenArrow::No, ExpectNoTarget::No, ForceOccupy::Yes);
    return true;
  }
  // The occupants are collected before any of them vacates, leaving out this object. Handles are
  // used instead of pointers because placing one object can lead to another being destroyed, so
  // each is resolved again before use.
  std::vector<platform::Handle<DrawnObject>> pushed;
  for (const auto& handle : *occupants) {
    if (handle.Get() && handle.Get() != this) pushed.push_back(handle);
  }
  for (const auto& handle : pushed) {
    if (DrawnObject* occupant = handle.Get()) occupant->VacateMetaCell();
  }
  // The order of the three steps matters. All occupants leave first so that the target is free,
  // then this object takes it, and only then do the others look for a place. Were they to search
  // earlier, one of them could settle in the cells just cleared.
  UpdateDragOrClickTargetCell(&target, GreenArrow::No, ExpectNoTarget::No, ForceOccupy::Yes);
  for (const auto& handle : pushed) {
    if (DrawnObject* occupant = handle.Get()) occupant->ForcePushHomelessObjectToNewLocationOrOrb(target);
  }
  return true;
}

void DrawnObject::ForcePushHomelessObjectToNewLocationOrOrb(const MetaCell& searchNear) {
  // The object gives up its own cells first, so they no longer count as taken when the search for
  // a place begins.
  VacateMetaCell();
  RetargetOrShoveIntoOrb(searchNear, GreenArrow::No);
}

void DrawnObject::RetargetOrShoveIntoOrb(const MetaCell& searchNear, GreenArrow arrow) {
  const Board* board = GetBoard();
  const std::optional<MetaCell> place = board ? FreePlaceNear(*board, searchNear, -1, WidthInTiles(), HeightInTiles(),
                                                              AllowCenterOverlap::Yes, AllowSticky::Yes)
                                              : std::nullopt;
  // A missing board ends up like a full one: with no place found, the object goes into an orb.
  if (place) {
    UpdateDragOrClickTargetCell(&*place, arrow, ExpectNoTarget::No, ForceOccupy::Yes);
    return;
  }
  // No room left on the board: the object is kept in a loot orb.
  LootOrb::CreateFromInstance(*this, OrbSound::Play, LootOrb::LootOrbSource::Player);
  // Comes after the orb has been made, since the orb is created from this instance. The death
  // reason already recorded on the object is passed on unchanged.
  DestroyDrawnObject(m_deathReason);
}

// Tries a place beside the obstruction first, then the way home, then any free place or an orb. In
// a score puzzle any place found beside the obstruction is accepted. Elsewhere it must be nearer
// to the obstruction than home is: a place one ring away wins over a home four rings away, while
// an object without a home takes what is found.
void DrawnObject::InvalidPlacementDrop() {
  const Board* board = GetBoard();
  const bool scorePuzzle = Context().Services().InAnEventArea_Type2_ScorePuzzle();
  const Cell* cell = board ? board->GetCell(X(), Y()) : nullptr;
  if (const DrawnObject* occupant = cell ? cell->Occupant() : nullptr; occupant && occupant->GetMetaCell()) {
    // A free place beside the obstruction, when that is nearer to it than the object's home.
    const MetaCell obstruction = *occupant->GetMetaCell();
    const std::optional<MetaCell> place =
        FreePlaceNear(*board, obstruction, scorePuzzle ? -1 : 2, WidthInTiles(), HeightInTiles(),
                      AllowCenterOverlap::No, scorePuzzle ? AllowSticky::No : AllowSticky::Yes);
    if (place && (scorePuzzle || !m_metaCell || place->IsCloserToInCellRingCount(*m_metaCell, obstruction))) {
      UpdateDragOrClickTargetCell(&*place);
      // Set again because UpdateDragOrClickTargetCell returns early when the place is already the
      // target, leaving the state as it was.
      SetMatchState(MatchStateID::SwoopingToCell);
      return;
    }
  }

  // Back home: the own cells, or the nearest free place for an object that only overlaps them.
  std::optional<MetaCell> home = m_metaCell;
  if (m_metaCell && m_metaCell->IsOverlapObject(*this)) {
    home = board ? FreePlaceNear(*board, *m_metaCell, -1, WidthInTiles(), HeightInTiles(), AllowCenterOverlap::Yes,
                                 AllowSticky::Yes)
                 : std::nullopt;
  }
  if (!home) {
    // Nowhere to go back to: rather than swooping at the obstruction for ever, the object takes the
    // nearest free place, or a loot orb.
    const std::optional<MetaCell> near = m_metaCell ? m_metaCell : m_targetMetaCell;
    if (near) {
      VacateMetaCell();
      RetargetOrShoveIntoOrb(*near, GreenArrow::No);
    } else {
      SetMatchState(MatchStateID::Idle);
    }
    return;
  }
  UpdateDragOrClickTargetCell(&*home);
  SetMatchState(MatchStateID::SwoopingToCell);
  // Only the trip home plays this sound; the paths that settle the object beside the obstruction
  // or hand it to RetargetOrShoveIntoOrb have returned by now.
  Context().Services().PlaySoundAt(BoardSoundId::SFX_InvalidPlacement, &gameObject(),
                                       Root().transform().position());
}

// ---------------------------------------------------------------------------------------------
// Swaps

bool DrawnObject::TrySwapObjectWith_OrMatchOverlap(DrawnObject* other) {
  if (!other || other == this || !m_metaCell || !other->m_metaCell || !RequiresCellPlacement() ||
      !other->RequiresCellPlacement() || !IsInADraggableState() || !other->IsInADraggableState())
    return false;
  // Copied because a swap or merge changes the other object's cells. Two objects with the same
  // definition but too few partners there are not refused; they go on to the plain swap.
  const MetaCell otherCells = *other->m_metaCell;
  if (m_definition && m_definition == other->m_definition && otherCells.CanBeOverlapOccupiedBy(*this) &&
      CheckForEnoughMatchPartnersWithRespectToCell(otherCells)) {
    // Alike with enough partners there: the merge follows.
    UpdateDragOrClickTargetCell(&otherCells, GreenArrow::Yes);
    return true;
  }
  return SwapMetaCellsWith(*other);
}

bool DrawnObject::SwapMetaCellsWith(DrawnObject& other) {
  if (&other == this || !m_metaCell || !other.m_metaCell) return false;
  const Board* board = GetBoard();
  if (!board) return false;
  const MetaCell a = *m_metaCell;
  const MetaCell b = *other.m_metaCell;
  // Both slots have to be read while the objects still occupy their cells. They are needed to put
  // each object back exactly as it was if the swap fails.
  const CellSlot slotA = a.IsOverlapObject(*this) ? CellSlot::Overlapping : CellSlot::Plain;
  const CellSlot slotB = b.IsOverlapObject(other) ? CellSlot::Overlapping : CellSlot::Plain;
  // Both leave before either search, so that each can be offered the other's cells.
  VacateMetaCell();
  other.VacateMetaCell();

  // Each object searches with its own size around the other's former place: when a 2x2 object is
  // swapped with a 1x1 one, this call looks for 2x2 at b and the later one for 1x1 around a.
  const std::optional<MetaCell> mine =
      FreePlaceNear(*board, b, 0, a.WidthInCells(), a.HeightInCells(), AllowCenterOverlap::Yes, AllowSticky::Yes);
  // The last point at which the swap can be undone. Once this object has moved the result is true,
  // even if the other one finds no place and ends up in a loot orb.
  if (!mine) {
    OccupyMetaCell(a, slotA);
    other.OccupyMetaCell(b, slotB);
    return false;
  }
  // This object must hold its new cells before the other one searches, or both could be given the
  // same place.
  UpdateDragOrClickTargetCell(&*mine, GreenArrow::Yes, ExpectNoTarget::No, ForceOccupy::Yes);

  const std::optional<MetaCell> theirs =
      FreePlaceNear(*board, a, -1, b.WidthInCells(), b.HeightInCells(), AllowCenterOverlap::Yes, AllowSticky::Yes);
  if (theirs) {
    other.UpdateDragOrClickTargetCell(&*theirs, GreenArrow::No, ExpectNoTarget::No, ForceOccupy::Yes);
  } else {
    LootOrb::CreateFromInstance(other, OrbSound::Play, LootOrb::LootOrbSource::Player);
    other.DestroyDrawnObject(other.m_deathReason);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Green arrow

void DrawnObject::RemoveGreenArrow() {
  DrawnObject* arrow = m_greenDownArrow.Get();
  if (arrow) {
    // Tweens are stopped first so that none goes on moving an arrow that is being destroyed. The
    // test after it looks at the owner's m_initialized, not the arrow's: an uninitialised owner
    // removes its arrow immediately.
    Context().Services().StopTweensOn(*arrow);
    if (!m_initialized) {
      arrow->DestroyDrawnObject_Immediate(DeathReasonID::PurposeFulfilled);
    } else {
      arrow->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
    }
  }
  m_greenDownArrow.Reset();
}

// ---------------------------------------------------------------------------------------------
// Placeholder swap

DrawnObject* DrawnObject::TrySwapWithOriginal() {
  if (!m_initialized) {
    ErrorReporting::RecordException("InvalidSwap", "Trying to swap an uninitialised placeholder object", {});
    return nullptr;
  }
  // The one refusal with no error recorded, since being asked to swap an object that is not a
  // placeholder is an ordinary case.
  if (!m_isPlaceholder) return nullptr;
  // The original definition's name is preferred, and the object's own prefab name is used when
  // that is missing or empty.
  std::string prefabName = m_originalDefinition ? m_originalDefinition->PrefabName : std::string();
  if (prefabName.empty()) prefabName = PrefabName();
  if (prefabName.empty()) {
    ErrorReporting::RecordException("ObjectDefinitionMissing", "We have no idea what this object is", {});
    return nullptr;
  }
  const ErrorKeys keys{{"prefab_name", prefabName}};
  if (Dead()) {
    ErrorReporting::RecordException("InvalidSwap", "We are trying to swap a dead object", keys);
    return nullptr;
  }
  // Copied because the icon is destroyed below before its replacement is created from these
  // options.
  const IconOptionsDescription iconOptions = m_iconOptions;
  if (IsIcon && iconOptions.iconMode == IconMode::ForNGUI && !iconOptions.container) {
    ErrorReporting::RecordException("InvalidSwap", "We don't support swapping TapVisualiser objects", keys);
    return nullptr;
  }
  const auto* found = Context().Definitions().Find(prefabName);
  // Looked up before anything is destroyed, so an unknown name leaves the placeholder on the
  // board.
  const DefinitionPtr_t real = found ? *found : nullptr;
  if (!real) {
    ErrorReporting::RecordException("ObjectDefinitionMissing",
                                    "We are trying to swap temp without having the original definition", keys);
    return nullptr;
  }

  if (IsIcon) {
    // An icon is recreated as the real object with the same options, in the world or in its widget.
    if (iconOptions.iconMode != IconMode::ForInWorld && iconOptions.iconMode != IconMode::ForNGUI) return nullptr;
    DestroyDrawnObject_UI_Icon(IsOnDestroy::No, SkipSuperAnchorCheck::No);
    if (iconOptions.iconMode == IconMode::ForNGUI) return CreateIcon_ForNGUI(Site(), prefabName, iconOptions);
    return CreateIcon_ForInWorld(Site(), prefabName, iconOptions);
  }
  if (real->WidthInTiles == WidthInTiles() && real->HeightInTiles == HeightInTiles()) {
    // A placeholder loaded from a save hands its record on, so the real object keeps its state.
    const bool restore = LoadedFromSave && isOriginalObjectInitialized;
    std::optional<SaveData_DrawnObject> record;
    // The record has to be taken while the placeholder still exists; it is applied only if a
    // replacement was really created.
    if (restore) record = GetSaveDataObject();
    DrawnObject* replacement = DestroyAndReplaceWith(real, WasConstructed::No, _source, PlayAppearEffects::No);
    if (replacement && record) replacement->InitFromSaveData(*record);
    return replacement;
  }
  // Another footprint cannot take the placeholder's cells: the item is kept in a loot orb.
  LootOrb* orb = LootOrb::CreateFromInstance(*this, OrbSound::Silent, LootOrb::LootOrbSource::Player);
  DestroyDrawnObject(DeathReasonID::Replaced);
  // The caller gets the object inside the orb, or null when no orb was made; the placeholder is
  // destroyed in both cases.
  return orb ? orb->Object() : nullptr;
}

}  // namespace ashvale

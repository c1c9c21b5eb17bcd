#pragma once

#include "board/DrawnObject.h"

namespace ashvale {

// Selection, dragging and dropping of a board object: the selection highlight, the re-targeting of
// a dragged object onto the meta cell under the finger, the push preview and the push-out on release,
// the drop onto an impossible target, tap-to-swap, the blue drop-target feedback and the swap of a
// placeholder for its real object. DrawnObject's calls of the same names forward here.
class ObjectDragAndDrop {
 public:
  static void Select(DrawnObject& self);
  static void HighlightGreen(DrawnObject& self);
  static bool SetGridObjectHighlight(DrawnObject& self, std::string_view baseName);
  static void RemoveHighlight(DrawnObject& self);
  static std::string GetBlackHighlightPrefabName(DrawnObject& self);
  static std::string GetBrownHighlightPrefabName(const DrawnObject& self);
  static std::string GetBlueHighlightPrefabName(const DrawnObject& self);
  static void Deselect(DrawnObject& self);
  static void OnDrag(DrawnObject& self, const platform::Vector2& dragDelta);
  static DrawnObject* GetDropTarget(DrawnObject& self);
  static DrawnObject* GetDropTargetUnder(DrawnObject& self, const platform::Vector2& worldPoint);
  static void ShowDropTargetHighlight(DrawnObject& self, DrawnObject& target, std::string_view infoText);
  static void ShowDeadDropAutoTapTargetFeedback(DrawnObject& self);
  static void PlayerDroppedFromDrag(DrawnObject& self);
  static bool Dragging_CanBeMovedMOM(const DrawnObject& self, InBoardSpace isInBoardSpace);
  static void ToggleDragEnabled(DrawnObject& self, bool enabled);
  static void UpdateDragOrClickTargetCell(DrawnObject& self, const MetaCell* newTarget,
                                          GreenArrow createGreenArrowFeedback,
                                          ForceOccupy forceOccupyNewTargetImmediately);
  static const DrawnObject::ObjectList& PushList(const DrawnObject& self);
  static void UpdatePushListForNewTargetMetaCell(DrawnObject& self, const MetaCell& target);
  static void AddToPushList(DrawnObject& self, DrawnObject& object, const MetaCell& pushZone);
  static void RemoveFromPushList(DrawnObject& self, std::size_t index);
  static void ClearCurrentPushList(DrawnObject& self);
  static bool TryOccupyTargetMetaCellByPushingOccupants(DrawnObject& self);
  static void ForcePushHomelessObjectToNewLocationOrOrb(DrawnObject& self, const MetaCell& searchNear);
  static void RetargetOrShoveIntoOrb(DrawnObject& self, const MetaCell& searchNear, GreenArrow arrow);
  static void InvalidPlacementDrop(DrawnObject& self);
  static bool TrySwapObjectWith_OrMatchOverlap(DrawnObject& self, DrawnObject* other);
  static bool SwapMetaCellsWith(DrawnObject& self, DrawnObject& other);
  static void RemoveGreenArrow(DrawnObject& self);
  static DrawnObject* TrySwapWithOriginal(DrawnObject& self);
};

}  // namespace ashvale

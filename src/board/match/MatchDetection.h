#pragma once

#include "board/DrawnObject.h"

namespace ashvale {

// Match detection: which alike objects touch an object, directly or through a chain of alike objects,
// and whether there are enough of them to merge; the claims that keep a partner in one merge only.
// DrawnObject's calls of the same names forward here.
class MatchDetection {
 public:
  static void CheckForMatchPartners(DrawnObject& self);
  static void CheckForMatchPartners_CellBased(DrawnObject& self);
  static void CheckForMatchPartners_OffGrid(DrawnObject& self);
  static void CheckForMatchPartners_OffGridSubroutine(DrawnObject& self);
  static bool CheckForEnoughMatchPartnersWithRespectToCell(DrawnObject& self, const MetaCell& metaCell);
  static void CheckForMatchPartnersInCell(DrawnObject& self, const MetaCell& metaCell, DrawnObject::ObjectList& into);
  static bool EnoughMatchPartners(const DrawnObject& self);
  static bool MergeRequiresOverlap(const BoardContext& context);
  static bool WasUnlockedWithGems(const DrawnObject& self);
  static bool TryClaimForMatch(DrawnObject& self, const DrawnObject* requesterToIgnore);
  static void ReleaseMatchReservation(DrawnObject& self);
  static void ClearMatchPartners(DrawnObject& self);
  static void AddVisualsToPotentialMatchPartners(DrawnObject& self);
  static void AddVisualsAsAMatchPartner(DrawnObject& self, DrawnObject& master, const MetaCell* masterTargetMetaCell);
  static void SetStateForOffGridRematchTest(DrawnObject& self);
  static bool TryOverlapOccupyTargetCell(DrawnObject& self);
  static void TryOccupyTargetMetaCellByPushingOccupants_OtherwiseInvalidPlacementDrop(DrawnObject& self);
  static void CheckForDropOnMonsterActionTarget(DrawnObject& self, bool showFeedbackTextIfAvailable);
};

}  // namespace ashvale

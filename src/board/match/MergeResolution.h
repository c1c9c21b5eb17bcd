/*
 * Declares the steps of a merge as static functions of a class with no data members, so the class
 * itself carries nothing from one step to the next. Most steps take the object they work on as
 * self, a mutable reference that must refer to a live DrawnObject, and pass on results through it
 * or through their return value. The creation calls take a BoardSite instead and need no existing
 * object.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/DrawnObject.h"

namespace ashvale {

// Merge resolution: a group found by match detection becomes a merge and plays out; the outputs
// appear at the merge point and swoop to free cells, chance drops and leftover inputs follow, then
// the feedback, and an output landing next to alike objects merges on its own.
// DrawnObject's calls of the same names forward here.
class MergeResolution {
 public:
  // Depends on the input count alone, so a tally can be had without a board object. MergeTally is
  // nested in DrawnObject and can't be forward-declared from outside it, so the full header has to
  // be included.
  static DrawnObject::MergeTally TallyMergeOutputs(int numberOfInputs);
  static void TryActivateMatch_TallyMergeOutputs_NormalLevel(DrawnObject& self, int numberOfInputs);
  static bool TryActivateMatch(DrawnObject& self);
  static void SetToMatchingState(DrawnObject& self, DrawnObject& leader);
  static void UpdateMatching(DrawnObject& self);
  static void Update_Matching_MatchSlaveUpdate(DrawnObject& self);
  static void Update_Matching_CheckForFinaleReadiness(DrawnObject& self);
  // created is a pointer, so unlike self it can be null, and it is read-only here.
  static void AddCreatedPowerOf(DrawnObject& self, const DrawnObject* created);
  // The originator is given as a guid and depth by value, not as an object, so the arguments stay
  // valid even if that object is gone.
  static DrawnObject* Update_Matching_HandleChanceDrops(DrawnObject& self, std::uint64_t originatorGuid,
                                                        int originatorDepth,
                                                        const std::vector<std::string>& outputNames,
                                                        const platform::Vector2& point);
  static void Update_Matching_HandleExcessInputs(DrawnObject& self, std::uint64_t originatorGuid, int originatorDepth,
                                                 DrawnObject& masterOutput,
                                                 const MatchObjectDefinition& inputDefinition);
  static void TreatAsBonusDrop(DrawnObject& bonusObject);
  static void HandletDragonPowerDeltaForCurrentMatch(DrawnObject& self, DrawnObject& masterOutput);
  static void HandleMoodPointsDeltaForCurrentMatch(DrawnObject& self, DrawnObject& masterOutput);
  static void MatchCreated_HandleSpecialCelebrations(DrawnObject& self);
  static void MatchCreated_CelebrateSpecialObject(DrawnObject& self, const MatchObjectDefinition* celebrated,
                                                  std::string_view victoryText, float zoom,
                                                  DrawnObject::AddItemLabel label);
  static void CreateMatchParticlesFor(DrawnObject& object);
  static void PlayMatchCreatedSound(DrawnObject& self);
  static void TryPlayUniqueAppearSound(DrawnObject& self);
  static void TryChainReactionMatch(DrawnObject& self);
  static bool TryFindAndTriggerAnyMerges(DrawnObject& self);
  // The string views own no text, so the caller's strings must outlive the call.
  static DrawnObject* CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName,
                                                      const platform::Vector2& point, LootOrb* lootOrb,
                                                      const ItemSource& source, std::string_view particleTemplate,
                                                      DrawnObject::ShakeCamera shake, float particleDepthPush);
  // A separate overload is needed because lootOrb comes before the required source, so default
  // arguments couldn't leave it out.
  static DrawnObject* CreateAtPointAndSwoopToFreeCell(const BoardSite& site, std::string_view prefabName,
                                                      const platform::Vector2& point, const ItemSource& source);
  // Takes the long form's arguments but returns a PointCreation; overloads can't differ by return
  // type alone, hence the separate name.
  static DrawnObject::PointCreation CreateAtPointAndSwoopToFreeCell_Tracked(
      const BoardSite& site, std::string_view prefabName, const platform::Vector2& point, LootOrb* lootOrb,
      const ItemSource& source, std::string_view particleTemplate, DrawnObject::ShakeCamera shake,
      float particleDepthPush);
  // x and y are both plain floats, so a swapped pair still compiles.
  static void SwoopOffGridTo(DrawnObject& self, float x, float y, GreenArrow showGreenArrow, UserDirected userDirected);
  static void AddGreenArrow(DrawnObject& self, float x, float y);
};

}  // namespace ashvale

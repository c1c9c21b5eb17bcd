#pragma once

#include <memory>
#include <string_view>

#include "board/BoardSearchTypes.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "board/data/LootOrbSourceID.h"
#include "core/CurrencyID.h"
#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class LootTable;
struct ItemSource;

// How an object goes to its place: gliding there, or appearing there at once.
enum class ObjectPlacementMoveTypeID : std::int32_t { Swoop = 0, Jump = 1 };
// Whether the object being placed was created in this frame (it is initialised before it is copied
// into an orb, and destroyed at once).
enum class CreatedThisFrame { No, Yes };
// Whether a reward may only go onto the board in the home camp (elsewhere it goes to the camp's
// bring-home rewards).
enum class OnlyDropInCamp { No, Yes };
// Whether effects made by a placement are parented to the object.
enum class ParentParticles { No, Yes };
// Whether a drop must land where a tap reaches the object: on cells whose centres no other board
// object's collider covers (a beacon standing off the grid hides the cells under it from taps).
enum class ReachableByTap { No, Yes };

// The shared helpers that put a new or rewarded object on the board: on the nearest free meta cell,
// into a loot orb when the board is too full for it, or into the camp's bring-home rewards when it
// may not go onto this board. The object-returning helpers answer the object that ends up on the
// board (the orb when it was wrapped), or none. Main thread only.
class ObjectPlacement {
 public:
  static constexpr std::string_view k_currencyOverflowSource = "currency_overflow";
  static constexpr std::string_view k_emblemsOverflowPrefab = "Magic_Coin_Overflow";
  static constexpr std::string_view k_stoneOverflowPrefab = "Stone_Overflow";

  // Places the object when the board has room for its definition, else wraps it into a loot orb
  // placed the same way (the object is destroyed).
  static DrawnObject* SwoopDropToFreeMetaCell_OrShoveIntoOrb(DrawnObject& object, CreatedThisFrame createdThisFrame);
  static DrawnObject* MoveDropToFreeMetaCell_OrShoveIntoOrb(DrawnObject& object, CreatedThisFrame createdThisFrame,
                                                            ObjectPlacementMoveTypeID moveType,
                                                            ReachableByTap reachable = ReachableByTap::No);
  // The jump form, then the effect at the result (parented when asked) and the camera shake.
  static DrawnObject* JumpDropToFreeMetaCell_OrShoveIntoOrb(
      DrawnObject& object, CreatedThisFrame createdThisFrame, std::string_view particlesTemplate = {},
      ParentParticles parentParticles = ParentParticles::No,
      DrawnObject::ShakeCamera shakeCameraVerticalImpact = DrawnObject::ShakeCamera::No,
      ReachableByTap reachable = ReachableByTap::No);
  // Takes the nearest free meta cell of the object's size around its position (off-grid objects: a
  // free point); false when none was found or the definition keeps the object at its birth point.
  // Reachable by tap: the nearest such cell no other object's collider covers, else (every free cell
  // covered) the nearest free one, so the object is never left unplaced for it.
  static bool MoveDropToFreeMetaCell(DrawnObject& object, ObjectPlacementMoveTypeID moveType,
                                     AllowSticky allowStickyCells, ReachableByTap reachable = ReachableByTap::No);
  static bool SwoopDropToFreeMetaCell(DrawnObject& object);
  // Whether the collider of a board object other than `object` lies over the centre of one of the
  // rectangle's cells: a tap there reaches that object, not one placed on the rectangle.
  static bool CoveredByAnotherObject(const MetaCell& candidate, const DrawnObject& object);
  static bool JumpDropToFreeMetaCell(DrawnObject& object);
  // Puts the root at the start and swoops into the target (off-grid: glides to its centre).
  static void SwoopDropToMetaCell(DrawnObject& object, const MetaCell& target, const platform::Vector2& start);
  // An off-grid object glides to a random point within the radius (in cells) of the start.
  static void SwoopOffGridObjectToLocationInCellRadius(DrawnObject& object, float cellRadius,
                                                       const platform::Vector2& start);
  // A copy of the template object at the position with its own rotation; none without a template.
  static platform::GameObject* CreateFromPrefabAt(const platform::GameObject* templateObject,
                                                  const platform::Vector3& position);
  // The named loot table, made when missing; none for an empty name.
  static std::shared_ptr<LootTable> TryGetLoot(std::string_view lootTableName);

  // A currency credit that did not fit under the cap comes back as a board object made at the site
  // (emblems and stone only), dropped from the currency's HUD bar. It is never lost: when the board has no room
  // for it, it goes into a loot orb.
  static DrawnObject* HandleCurrencyRemainderCreation(const BoardSite& site, CurrencyID currency, int remainder,
                                                      OnlyDropInCamp onlyDropInCamp = OnlyDropInCamp::No);
  static DrawnObject* HandleCurrencyRemainderCreation(const BoardSite& site, std::string_view prefabName,
                                                      const platform::Vector3& dropPoint,
                                                      int remainder, OnlyDropInCamp onlyDropInCamp);

  // Gives the item to the player: onto its board (into an orb when it is too full, unless orbs are
  // not allowed: then none and the item stays unplaced), or, without a board or outside the camp
  // when only the camp may take it, into the camp's bring-home rewards (none).
  static DrawnObject* GiveItemToPlayer(DrawnObject* item, OnlyDropInCamp onlyDropInCamp,
                                       DrawnObject::AllowLootOrb canDropLootOrb, LootOrbSourceID lootOrbSource);
  // Creates the template at the site and at (x, y) (the screen centre for (0, 0)), initialises it and
  // gives it.
  static DrawnObject* CreateAndGiveItemToPlayer(const BoardSite& site, std::string_view prefabName, OnlyDropInCamp onlyDropInCamp,
                                                const ItemSource& source, float x, float y);
};

}  // namespace ashvale

// The placements that fall back on a loot orb: an object the board has no room for goes into an orb,
// items given to the player, and currency credits over the cap that come back as board objects.

#include <optional>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/Cell.h"
#include "board/LootOrb.h"
#include "board/ObjectPlacement.h"
#include "board/PlacementServices.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/CurrencyID.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// An object without a definition never counts as too full, so it goes on to the ordinary placement
// instead of an orb.
bool TooFullFor(const Board& board, const DrawnObject& object) {
  return object.Definition() && board.BoardTooFullFor(*object.Definition());
}

// "x" followed by the amount as a plain number.
std::string AmountLabel(int amount) {
  // An amount of 250 gives "x250", with no digit grouping.
  return "x" + std::to_string(amount);
}

// The object copied into a new orb placed like it (the object is destroyed); an object already in an
// orb by its initialisation answers that orb.
DrawnObject* ShoveIntoOrb(DrawnObject& object, CreatedThisFrame createdThisFrame, OrbSound sound,
                          LootOrb::LootOrbSource orbSource) {
  // The orb copies the object as it is, so an object made this frame is initialised first.
  if (createdThisFrame == CreatedThisFrame::Yes) object.MainInitialization();
  if (object.DestroyedProperly()) {
    // Its initialisation (while the level loads) already put it into an orb: that orb, not a second.
    for (LootOrb* existing : object.engine().FindObjectsOfType<LootOrb>()) {
      // Objects without a number share the same k_NO_GUID value, so that value is excluded;
      // otherwise an unnumbered object could be taken for an unrelated unnumbered item in some
      // orb.
      for (const LootOrb::Item& item : existing->Items())
        if (item.Guid != DrawnObject::k_NO_GUID && item.Guid == object.GUID()) return existing->Object();
    }
    return nullptr;
  }
  LootOrb* orb = LootOrb::CreateFromInstance(object, sound, orbSource);
  DrawnObject* orbObject = orb ? orb->Object() : nullptr;
  // Nothing has been destroyed at this point, so on failure the caller still has its object,
  // merely unplaced.
  if (!orbObject) {
    platform::EngineLog::LogError("No loot orb could be made for " + object.ToString() + "; it stays unplaced.");
    return nullptr;
  }
  // The object goes only after the orb exists, since the orb is made from it. One created this
  // frame is removed at once; an older one takes the ordinary destruction. Either way the caller
  // must go on with the returned orb and not with the object it passed in.
  if (createdThisFrame == CreatedThisFrame::Yes) {
    object.DestroyDrawnObject_Immediate(DeathReasonID::None);
  } else {
    object.DestroyDrawnObject();
  }
  return orbObject;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Free meta cells, else an orb

DrawnObject* ObjectPlacement::MoveDropToFreeMetaCell_OrShoveIntoOrb(DrawnObject& object,
                                                                    CreatedThisFrame createdThisFrame,
                                                                    ObjectPlacementMoveTypeID moveType,
                                                                    ReachableByTap reachable) {
  // An object without a board takes the orb path too, just like one whose board is too full.
  const Board* board = object.GetBoard();
  if (board && !TooFullFor(*board, object)) {
    // The result of the move is not passed on: the object is returned even when it stayed where it
    // was, for instance because its definition keeps it at its birth point. A non-null answer
    // therefore does not prove that it moved.
    MoveDropToFreeMetaCell(object, moveType, AllowSticky::Yes, reachable);
    return &object;
  }
  DrawnObject* orb = ShoveIntoOrb(object, createdThisFrame, OrbSound::Play, LootOrb::LootOrbSource::Player);
  if (!orb) return nullptr;
  MoveDropToFreeMetaCell(*orb, moveType, AllowSticky::Yes, reachable);
  return orb;
}

DrawnObject* ObjectPlacement::SwoopDropToFreeMetaCell_OrShoveIntoOrb(DrawnObject& object,
                                                                     CreatedThisFrame createdThisFrame) {
  return MoveDropToFreeMetaCell_OrShoveIntoOrb(object, createdThisFrame, ObjectPlacementMoveTypeID::Swoop);
}

DrawnObject* ObjectPlacement::JumpDropToFreeMetaCell_OrShoveIntoOrb(
    DrawnObject& object, CreatedThisFrame createdThisFrame, std::string_view particlesTemplate,
    ParentParticles parentParticles, DrawnObject::ShakeCamera shakeCameraVerticalImpact, ReachableByTap reachable) {
  // From here on only the result is used, because the object passed in may have been destroyed
  // when it was wrapped.
  DrawnObject* result =
      MoveDropToFreeMetaCell_OrShoveIntoOrb(object, createdThisFrame, ObjectPlacementMoveTypeID::Jump, reachable);
  if (!result) return nullptr;
  const BoardContext& context = result->Context();
  if (!particlesTemplate.empty()) {
    // The effect is made after the jump, so it appears at the final position, with z lowered by
    // 0.5: a result at z 2 gets its effect at 1.5.
    const platform::Vector3 at{result->X(), result->Y(), result->Z() - 0.5f};
    platform::GameObject* particles = BoardPrefabs::CreateFromPrefabAt(particlesTemplate, at);
    if (particles && parentParticles == ParentParticles::Yes)
      particles->transform().SetParent(&result->Root().transform());
  }
  // The shake comes last and needs a placed result, but it does not depend on an effect having
  // been asked for.
  if (shakeCameraVerticalImpact == DrawnObject::ShakeCamera::Yes) context.Placement().ShakeCameraVerticalImpact();
  return result;
}

// ---------------------------------------------------------------------------------------------
// Giving items

DrawnObject* ObjectPlacement::GiveItemToPlayer(DrawnObject* item, OnlyDropInCamp onlyDropInCamp,
                                               DrawnObject::AllowLootOrb canDropLootOrb,
                                               LootOrb::LootOrbSource lootOrbSource) {
  if (!item) return nullptr;
  PlacementServices& services = item->Context().Placement();
  const Board* board = item->GetBoard();
  // The board is used when there is one and either the item may drop anywhere or the player is in
  // the home camp. A camp-only item elsewhere, or any item without a board, falls through to the
  // bring-home rewards.
  if (board && (onlyDropInCamp == OnlyDropInCamp::No || services.InHomeCamp())) {
    DrawnObject* placed = item;
    if (TooFullFor(*board, *item)) {
      // The item is left alive and unplaced, so the caller decides what becomes of it; the
      // currency overflow code relies on this to try again.
      if (canDropLootOrb == DrawnObject::AllowLootOrb::No) return nullptr;
      // An orb made for the board is marked with the Player source whatever the caller passed;
      // lootOrbSource is used only for the bring-home orb below.
      placed = ShoveIntoOrb(*item, CreatedThisFrame::Yes, OrbSound::Silent, LootOrb::LootOrbSource::Player);
      if (!placed) return nullptr;
    }
    SwoopDropToFreeMetaCell(*placed);
    return placed;
  }

  // Into the camp's bring-home rewards, as an orb.
  DrawnObject* orbObject = item;
  // An item that is itself an orb is stored as it is, so orbs are not nested.
  if (!item->gameObject().GetComponent<LootOrb>()) {
    orbObject = ShoveIntoOrb(*item, CreatedThisFrame::Yes, OrbSound::Silent, lootOrbSource);
    if (!orbObject) return nullptr;
  }
  // The orb is removed from the scene only after the rewards have taken it. If they refuse, it
  // stays, so the item's contents are not thrown away.
  if (!services.AddItemToSavedBringHomeRewards(Globals::k_homeLevelID, *orbObject)) {
    platform::EngineLog::LogError("The bring-home rewards could not take " + orbObject->ToString() +
                                  "; the orb is kept.");
    return nullptr;
  }
  orbObject->DestroyDrawnObject_Immediate(DeathReasonID::None);
  // Null is also the answer on success here, since nothing is left on the board. Callers cannot
  // read null as a failure.
  return nullptr;
}

DrawnObject* ObjectPlacement::CreateAndGiveItemToPlayer(const BoardSite& site, std::string_view prefabName,
                                                        OnlyDropInCamp onlyDropInCamp, const ItemSource& source,
                                                        float x, float y) {
  // Both coordinates must be zero to mean the screen centre: (0, 5) is used as given, and the
  // exact world origin cannot be asked for.
  if (x == 0.0f && y == 0.0f) {
    const platform::Vector3 centre = Globals::GetScreenCenter_WorldSpace();
    x = centre.x;
    y = centre.y;
  }
  DrawnObject* object = DrawnObject::Create(site, prefabName, source);
  if (!object) return nullptr;
  object->MainInitialization();
  // The position is set before giving because the free-cell search starts from where the object
  // stands.
  object->SetRootPosition(x, y);
  return GiveItemToPlayer(object, onlyDropInCamp, DrawnObject::AllowLootOrb::Yes, LootOrb::LootOrbSource::Unknown);
}

// ---------------------------------------------------------------------------------------------
// Currency overflow

DrawnObject* ObjectPlacement::HandleCurrencyRemainderCreation(const BoardSite& site, CurrencyID currency, int remainder,
                                                              OnlyDropInCamp onlyDropInCamp) {
  // A standard exception thrown while the object is made or given is logged and answered with
  // null, so it does not reach the code that credited the currency.
  try {
    std::string_view prefab;
    switch (currency) {
      case CurrencyID::Emblems:
        prefab = k_emblemsOverflowPrefab;
        break;
      case CurrencyID::Stone:
        prefab = k_stoneOverflowPrefab;
        break;
      // Only the two currencies above have an overflow object. For another one the remainder is
      // logged and nothing is created.
      default:
        platform::EngineLog::LogError("Tried to drop unsupported remainder currency type: " + CurrencyIDName(currency));
        return nullptr;
    }
    // When the HUD has no icon position for the currency, a default vector serves as the drop
    // point and the object is still made.
    const platform::Vector3 dropPoint =
        site.Context().Placement().CurrencyBarIconWorldPosition(currency).value_or(platform::Vector3{});
    return HandleCurrencyRemainderCreation(site, prefab, dropPoint, remainder, onlyDropInCamp);
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("Failed to handle currency remainder creation: ") + error.what());
    return nullptr;
  }
}

DrawnObject* ObjectPlacement::HandleCurrencyRemainderCreation(const BoardSite& site, std::string_view prefabName,
                                                              const platform::Vector3& dropPoint, int remainder,
                                                              OnlyDropInCamp onlyDropInCamp) {
  // A credit that fitted completely leaves 0, and no object is made for it.
  if (remainder <= 0) return nullptr;
  DrawnObject* object =
      DrawnObject::Create(site, prefabName, ItemSource::Custom(ItemSource::CustomSourceCurrencyOverflow));
  if (!object) return nullptr;
  // The amount is set as strength and as label before the object is given, because an orb copies
  // the object as it then is. A remainder of 40 gives strength 40 and the label "x40".
  object->SetStrength(static_cast<float>(remainder));
  object->SetLabel(AmountLabel(remainder));
  object->SetRootPosition(dropPoint.x, dropPoint.y);
  // The first try forbids orbs, and its null has two meanings. A full board leaves the object
  // alive, so the test below tries again with orbs allowed. The bring-home path has already
  // wrapped and destroyed it, so the test fails and the amount is not given twice.
  DrawnObject* given =
      GiveItemToPlayer(object, onlyDropInCamp, DrawnObject::AllowLootOrb::No, LootOrb::LootOrbSource::Player);
  // A full board turns the item away when orbs are not allowed; the currency must not be lost, so
  // it goes into an orb after all.
  if (!given && object->Root().activeSelf() && !object->DestroyedProperly())
    given = GiveItemToPlayer(object, onlyDropInCamp, DrawnObject::AllowLootOrb::Yes, LootOrb::LootOrbSource::Player);
  // May be null although the currency was kept, namely when it went into the bring-home rewards.
  return given;
}

}  // namespace ashvale

/*
 * Carries out what happens when a board object is tapped: loot, sounds, particles, a custom
 * operation, reports and the object's end. Tap is the entry point; it settles how many drops are
 * due, sends them out in orbs or as loose items, and then checks whether the object is used up.
 * The number still due lives on the owner as LootLeftToDrop, so an opening cut short by a full
 * board goes on with a later tap. Loot carried by the owner takes precedence over the loot table.
 */
#include "board/Component_OnTapBehavior.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/LootOrb.h"
#include "board/MergeServices.h"
#include "board/ObjectAnim.h"
#include "board/ObjectPlacement.h"
#include "board/TapServices.h"
#include "board/data/CategoryID.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/Rarity.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

// Components waiting to be destroyed are passed over, since CheckForDoneWithAllTaps removes the
// component after the last tap and it may still be attached when a new one is wanted. The result
// is null when the holder itself is being destroyed.
Component_OnTapBehavior* Component_OnTapBehavior::GetOrAdd(DrawnObject& object) {
  platform::GameObject& holder = object.gameObject();
  if (holder.IsDestroyPending()) return nullptr;
  Component_OnTapBehavior* component = nullptr;
  for (Component_OnTapBehavior* candidate : holder.GetComponents<Component_OnTapBehavior>()) {
    if (!candidate->IsDestroyPending()) {
      component = candidate;
      break;
    }
  }
  if (component == nullptr) component = holder.AddComponent<Component_OnTapBehavior>();
  // A component on an inactive object has not woken yet.
  if (component != nullptr && !component->m_owner.Get()) component->Awake();
  return component;
}

// The behaviour is taken from the owner's definition once, here; without an owner or definition it
// stays empty and Tap does nothing.
void Component_OnTapBehavior::Awake() {
  DrawnObject* owner = gameObject().GetComponent<DrawnObject>();
  m_owner = platform::Handle<DrawnObject>(owner);
  const MatchObjectDefinition* definition = owner ? owner->Definition() : nullptr;
  m_behavior = definition ? definition->TapBehavior : nullptr;
}

int Component_OnTapBehavior::LootLeftToDrop() const {
  const DrawnObject* owner = Owner();
  return owner ? owner->LootLeftToDrop : 0;
}

void Component_OnTapBehavior::SetLootLeftToDrop(int value) {
  if (DrawnObject* owner = Owner()) owner->LootLeftToDrop = value;
}

// Null means there is nothing carried, so callers use this both as a test and as access to the
// bundle. The bundle belongs to the owner.
LootBundle* Component_OnTapBehavior::CustomLoot() const {
  DrawnObject* owner = Owner();
  if (owner == nullptr || !owner->HasCustomLoot()) return nullptr;
  return &owner->CustomLootBundle();
}

// Replaces any count rolled from the table: with 4 carried items and a roll of 2, 4 drops are due.
void Component_OnTapBehavior::SetDropCountToItemsLeftInCustomLootBundleIfAvailable() {
  if (const LootBundle* carried = CustomLoot()) SetLootLeftToDrop(carried->Count());
}

// Falls back to the default context so that a reference can be returned even without an owner.
const BoardContext& Component_OnTapBehavior::Context() const {
  const DrawnObject* owner = Owner();
  return owner ? owner->Context() : BoardContext::Defaults();
}

Board* Component_OnTapBehavior::GetBoard() const {
  const DrawnObject* owner = Owner();
  return owner ? owner->GetBoard() : nullptr;
}

BoardSite Component_OnTapBehavior::Site() const {
  const DrawnObject* owner = Owner();
  return owner ? owner->Site() : BoardSite(nullptr);
}

CustomCallServices& Component_OnTapBehavior::Calls() const {
  return Context().CustomCalls();
}

LootTableDrop::Outcome Component_OnTapBehavior::DropNextCustomItem(LootBundle& customLoot) const {
  const DrawnObject* owner = Owner();
  if (owner == nullptr) return {DropLootResult::UnknownError, nullptr, {}};
  // Carried items keep the carrier's own source; a refused item waits in the bundle for the next tap.
  return customLoot.TryDrop_CheckFreeCells(owner->Source());
}

// ---------------------------------------------------------------------------------------------
// One tap

void Component_OnTapBehavior::Tap() {
  DrawnObject* owner = Owner();
  if (owner == nullptr || !m_behavior) return;
  BoardServices& board = Context().Services();
  TapServices& taps = Context().Taps();
  // In a score-puzzle level only its generator drops anything; the tap stays spent.
  if (board.InAnEventArea_Type2_ScorePuzzle() && owner->PrefabName() != k_scorePuzzleGeneratorName) return;

  // Without a table this step drops nothing, even if the owner carries loot; a custom tap function
  // can still release it further down.
  const std::optional<std::string> table = m_behavior->CreateOnTap();
  // A count left over from an opening that the full board interrupted is finished first.
  if (table && LootLeftToDrop() <= 0) {
    // A roll of 5 with room for 3 leaves 2 due. The next tap finds that count above zero, rolls
    // nothing new and drops those 2.
    SetLootLeftToDrop(m_behavior->CreationCount_Range ? m_behavior->CreationCount_Range->Random() : 1);
  }
  if (table) {
    if (m_behavior->UseLootOrb) {
      DropLoot_UseLootOrbs();
    } else if (DropLoot_NotInOrbs() == DropLootResult::BoardTooFull) {
      taps.CreateRedInfoText(*owner, board.LocalisedTerm(k_notEnoughSpaceTerm));
      board.ShowGameTip(k_landFullTip);
    }
  }

  const platform::Vector3 position{owner->X(), owner->Y(), owner->Z()};
  // A sound set on this particular object wins over the one from its behaviour.
  if (!owner->OnTapAudioOverride.empty()) {
    taps.PlaySoundAt(owner->OnTapAudioOverride, position);
  } else if (const auto clip = m_behavior->AudioClip()) {
    taps.PlaySoundAt(*clip, position);
  }
  if (const auto particles = m_behavior->OnTapParticles()) BoardPrefabs::CreateFromPrefabAt(*particles, position);

  // The behaviour is held here: a custom operation may change the object.
  const std::shared_ptr<OnTapBehaviorDefinition> behavior = m_behavior;
  if (behavior->Event_CustomTapFunction) (this->*(behavior->Event_CustomTapFunction))();
  // The owner is looked up again because the custom operation may have removed it.
  owner = Owner();
  if (owner == nullptr) return;

  // Only a finished opening counts as a use. With drops still due, neither the action nor the use
  // events are sent, so one opening spread over several taps is not counted repeatedly.
  if (LootLeftToDrop() < 1) {
    board.RegisterGameAction(BoardActionID::Activate, *owner, 1);
    if (owner->HasTapsAvailable()) ObjectAnim::PlayTapBehaviorJitter(*owner);
    taps.TapAmountChanged(*owner);
    const MatchObjectDefinition* definition = owner->Definition();
    // A definition without rarity counts as Common.
    const bool common = definition && (!definition->Rarity || definition->Rarity->Rareness == RarityID::Common);
    // Use events are held back only when common reporting is off, the item is common and it is not
    // a nest. An object without a definition is not common here, so its events are sent.
    const bool commonUnreported = !Context().Merge().CommonItemReportingEnabled() && common &&
                                  !definition->HasCategory(CategoryID::Nests);
    if (!commonUnreported) taps.SendUseEvents(*owner);
  }
  CheckForDoneWithAllTaps();
}

// ---------------------------------------------------------------------------------------------
// Drops

std::vector<std::string> Component_OnTapBehavior::RollBonusLoot() const {
  // Gathers names only; the callers decide where the items go. The three bonus sources are
  // independent and add up.
  std::vector<std::string> names;
  if (!m_behavior) return names;
  BoardServices& board = Context().Services();
  const auto rollTable = [&](const std::string& table, const std::optional<RangeI>& range) {
    // A bonus table without its count rolls once.
    const int count = range ? range->Random() : 1;
    for (int i = 0; i < count; ++i) {
      // A roll that gives no name uses up its turn without adding anything.
      if (const auto rolled = board.DropPrefabFromLootTable(table); rolled && !rolled->empty())
        names.push_back(*rolled);
    }
  };
  if (const auto bonus = m_behavior->BonusLoot()) rollTable(*bonus, m_behavior->BonusLootCount_Range);
  if (const auto bonus2 = m_behavior->BonusLoot_2()) {
    // The second bonus must pass its chance roll and must not be blocked by a shrine.
    if (Globals::Chance(m_behavior->BonusLoot_2_Chance) && !board.ShrineBlocksSparksFor(*bonus2)) {
      rollTable(*bonus2, m_behavior->BonusLoot_2_CountRange);
    }
  }
  if (m_behavior->BonusLootList) {
    // This list is fixed, not rolled: an item with count 2 and another with count 1 add three
    // names.
    for (const auto& [item, count] : *m_behavior->BonusLootList) {
      for (int i = 0; i < count; ++i) names.push_back(item);
    }
  }
  return names;
}

// Packs the drops that are due into orbs until none is left. Carried loot ends the loop after one
// orb, while table loot is split by a capacity rolled anew for each orb.
void Component_OnTapBehavior::DropLoot_UseLootOrbs() {
  DrawnObject* owner = Owner();
  if (owner == nullptr || !m_behavior) return;
  const std::optional<std::string> table = m_behavior->CreateOnTap();
  BoardServices& board = Context().Services();
  const ItemSource source = ItemSource::FromLoot(owner->GetItemId());
  std::vector<std::string> dropped;
  platform::Handle<LootOrb> lastOrb;
  SetDropCountToItemsLeftInCustomLootBundleIfAvailable();

  while (LootLeftToDrop() > 0) {
    // With 7 drops due and a capacity of 3 each time, the orbs take 3, 3 and 1. The capacity roll
    // must be at least 1, because a 0 would leave the count unchanged and the loop would not
    // advance.
    const int packed = std::min(LootLeftToDrop(), m_lootOrbCapacity.Random());
    // The carried loot goes whole into one orb, whatever its size.
    if (LootBundle* carried = CustomLoot()) {
      LootOrb* orb = LootOrb::Create(Site(), *carried, source, LootOrb::LootOrbSource::OnTapInteraction, dropped);
      // If no orb could be made the count stays above zero, so Tap treats the opening as
      // unfinished.
      if (orb == nullptr) break;
      if (DrawnObject* orbObject = orb->Object()) {
        orbObject->SetRootPosition(owner->X(), owner->Y(), owner->Z());
        ObjectPlacement::SwoopDropToFreeMetaCell(*orbObject);
      }
      lastOrb = platform::Handle<LootOrb>(orb);
      // The bundle went out as a whole, so the count is cleared at once instead of being reduced
      // by the packed number.
      SetLootLeftToDrop(0);
      break;
    }
    std::vector<std::string> names;
    for (int i = 0; table && i < packed; ++i) {
      if (const auto rolled = board.DropPrefabFromLootTable(*table); rolled && !rolled->empty()) {
        names.push_back(*rolled);
      }
    }
    // When every roll came up empty no orb is made, yet the packed number is still taken off
    // below, so the loop moves on.
    if (!names.empty()) {
      if (LootOrb* orb = LootOrb::Create(Site(), names, source, LootOrb::LootOrbSource::OnTapInteraction)) {
        dropped.insert(dropped.end(), names.begin(), names.end());
        if (DrawnObject* orbObject = orb->Object()) {
          orbObject->SetRootPosition(owner->X(), owner->Y(), owner->Z());
          ObjectPlacement::SwoopDropToFreeMetaCell(*orbObject);
        }
        lastOrb = platform::Handle<LootOrb>(orb);
      }
    }
    SetLootLeftToDrop(LootLeftToDrop() - packed);
  }

  // The bonus of the opening rides in the last orb.
  if (LootOrb* orb = lastOrb.Get(); orb != nullptr && orb->Count() > 0) {
    for (const std::string& name : RollBonusLoot()) {
      orb->AddTreasure(name, source);
      dropped.push_back(name);
    }
  }
  Context().Taps().FlashWhite(*owner);
}

// Drops items one at a time straight onto the board. It stops at the first one that cannot be
// placed and returns the result of the last attempt, or Success when nothing was due.
DropLootResult Component_OnTapBehavior::DropLoot_NotInOrbs() {
  DrawnObject* owner = Owner();
  if (owner == nullptr || !m_behavior) return DropLootResult::UnknownError;
  const std::optional<std::string> table = m_behavior->CreateOnTap();
  BoardServices& board = Context().Services();
  TapServices& taps = Context().Taps();
  const ItemSource source = ItemSource::FromLoot(owner->GetItemId());
  SetDropCountToItemsLeftInCustomLootBundleIfAvailable();
  DropLootResult result = DropLootResult::Success;
  std::vector<std::string> dropped;

  while (LootLeftToDrop() > 0) {
    LootBundle* carried = CustomLoot();
    // The bundle is asked first, then the table. With neither, the outcome is LootUndefined and
    // carries no object, which ends the loop below.
    const LootTableDrop::Outcome outcome = carried ? DropNextCustomItem(*carried)
                                           : table ? LootTableDrop::TryDrop_CheckFreeCells(Site(), *table, source)
                                                   : LootTableDrop::Outcome{DropLootResult::LootUndefined, nullptr, {}};
    result = outcome.result;
    if (result == DropLootResult::Success) owner->HasBeenTapped = true;
    // The missing object, not the result code, decides that the opening stops here.
    if (outcome.dropped == nullptr) {
      // The tap is given back and the rest of the opening waits for the next one.
      if (owner->Selected()) owner->Deselect();
      RefundATap();
      // A full board is an ordinary outcome that Tap explains to the player, so only other
      // failures are recorded.
      if (result != DropLootResult::BoardTooFull) {
        ErrorReporting::RecordException(
            "DropLoot_NotInOrbs", "Failed to drop loot",
            ErrorKeys{{"lootorb_error", std::string(ToString(result))},
                      {"lootorb_obj", outcome.prefabName.empty() ? std::string("null") : outcome.prefabName}});
      }
      break;
    }
    DrawnObject& created = *outcome.dropped;
    // Placing the item may shove it into an orb, so it is reached through a handle afterwards and
    // counts as discovered only if it still exists.
    const platform::Handle<DrawnObject> createdHandle(&created);
    TryAttachDropParticlesTo(created);
    taps.FlashWhite(*owner);
    PositionTapSpawn(created);
    dropped.push_back(outcome.prefabName);
    if (DrawnObject* placed = createdHandle.Get()) board.TryItemDiscovered(*placed);
    // The count falls only after an item is out, so after a failure it still holds exactly what is
    // owed.
    SetLootLeftToDrop(LootLeftToDrop() - 1);
  }

  // The bonus waits until the whole opening is out. An opening spread over two taps therefore
  // gives its bonus once, on the second.
  if (LootLeftToDrop() < 1) {
    for (const std::string& name : RollBonusLoot()) {
      DrawnObject* bonus = DrawnObject::CreateAtPointAndSwoopToFreeCell(owner->Site(), name, owner->Position2D(), nullptr, source, {},
                                                                        DrawnObject::ShakeCamera::No,
                                                                        DrawnObject::k_defaultParticleZPush);
      // The name is listed for the reports even when the bonus object could not be made.
      dropped.push_back(name);
      if (bonus != nullptr) TryAttachDropParticlesTo(*bonus);
    }
  }

  // The two reports take opposite flags: the chest's says that loot remains, the orb's that none
  // does.
  TrySendLockedChestContentEvent(owner, owner->Definition(), &dropped, LootLeftToDrop() > 0);
  TrySendLootOrbTapEvent(*owner, owner->Definition(), dropped, LootLeftToDrop() < 1);
  return result;
}

// Empties the carried bundle and lets the owner die only when nothing is left in it. If the board
// fills up midway, the owner stays with the remainder.
void Component_OnTapBehavior::Drop_Loot_CustomLootOnly() {
  if (Owner() == nullptr) return;
  // Kept objects drop as well as template items, and an item that finds no free cell stays in this
  // orb rather than going into a new one, so nothing the orb carries is lost.
  if (CustomLoot() != nullptr) DropLoot_NotInOrbs();
  // The owner is read again because the drops may have changed or removed it. One that is already
  // dying is not sent into that state a second time.
  DrawnObject* owner = Owner();
  if (owner != nullptr && CustomLoot() == nullptr && !owner->IsDying())
    owner->TrySetToSetToDying(DeathReasonID::Tapped);
}

void Component_OnTapBehavior::PositionTapSpawn(DrawnObject& objSpawnedFromTap) {
  const DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  const MatchObjectDefinition* definition = objSpawnedFromTap.Definition();
  // Some items start from the owner's root position and the others from where the owner is
  // currently drawn, which can differ. Both take the owner's z.
  if (definition != nullptr && definition->SpawnAtSpawnersRoot) {
    objSpawnedFromTap.SetRootPosition(owner->X(), owner->Y(), owner->Z());
  } else {
    objSpawnedFromTap.SetRootPosition(owner->DrawnX(), owner->DrawnY(), owner->Z());
  }
  ObjectPlacement::SwoopDropToFreeMetaCell_OrShoveIntoOrb(objSpawnedFromTap, CreatedThisFrame::Yes);
}

// The extra particles mark an egg, nest or dragon coming out of a treasure chest or loot orb. If
// either object has no definition or no categories, nothing is attached.
void Component_OnTapBehavior::TryAttachDropParticlesTo(DrawnObject& dropped) {
  const DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  const MatchObjectDefinition* ownerDefinition = owner->Definition();
  const MatchObjectDefinition* droppedDefinition = dropped.Definition();
  if (!ownerDefinition || !droppedDefinition || !ownerDefinition->HasCategories() ||
      !droppedDefinition->HasCategories())
    return;
  const bool carrier =
      ownerDefinition->HasCategory(CategoryID::TreasureChests) || ownerDefinition->HasCategory(CategoryID::LootOrbs);
  const bool precious = droppedDefinition->HasCategory(CategoryID::Eggs) ||
                        droppedDefinition->HasCategory(CategoryID::Nests) ||
                        droppedDefinition->HasCategory(CategoryID::Dragons);
  if (carrier && precious) dropped.AttachParticles(k_dropParticlesTemplate, k_dropParticlesZPush);
}

// ---------------------------------------------------------------------------------------------
// Taps given back and used up

void Component_OnTapBehavior::RefundATap() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  const MatchObjectDefinition* definition = owner->Definition();
  // Infinite taps have no count to restore.
  if (definition != nullptr && definition->InfiniteTaps) return;
  owner->SetTapsLeft(owner->TapsLeft() + 1);
  Context().Taps().TapAmountChanged(*owner);
  // The shrink scale is refreshed after the count has gone up, so that it reflects the restored
  // tap.
  owner->RefreshShrinkScaleFromTapOrHarvest();
}

void Component_OnTapBehavior::CheckForDoneWithAllTaps() {
  DrawnObject* owner = Owner();
  // While a tap remains, including one just refunded, both the object and this component stay.
  if (owner == nullptr || owner->HasTapsAvailable()) return;
  // Dying is optional, but the component is removed in either case: an object without DieOnTap
  // stays on the board and merely loses its tap handling.
  if (m_behavior && m_behavior->DieOnTap) {
    // An object that still carries loot would take it with it: it stays until it is opened.
    if (CustomLoot() != nullptr) {
      platform::EngineLog::LogWarning(owner->ToString() + " used its last tap but still carries loot; it is kept");
    } else {
      owner->TrySetToSetToDying(DeathReasonID::Tapped);
    }
  }
  // A later tap, after a recharge, adds a fresh component.
  engine().Destroy(this);
}

// ---------------------------------------------------------------------------------------------
// Reports

void Component_OnTapBehavior::TrySendLockedChestContentEvent(DrawnObject* obj, const MatchObjectDefinition* definition,
                                                             const std::vector<std::string>* droppedItemIds,
                                                             bool hasRemainingLoot) {
  // The first missing argument in the order definition, list, object is the one named in the
  // record.
  if (definition == nullptr || droppedItemIds == nullptr || obj == nullptr) {
    const std::string parameter = definition == nullptr       ? "definition"
                                  : droppedItemIds == nullptr ? "droppedItemIds"
                                                              : "obj";
    ErrorReporting::RecordException("ArgumentNullException", "Value cannot be null. Parameter name: " + parameter);
    return;
  }
  // Only treasure chests whose tap has a gem cost above zero are reported.
  const OnTapBehaviorDefinition* behavior = definition->TapBehavior.get();
  if (!definition->HasCategory(CategoryID::TreasureChests) || behavior == nullptr || behavior->OnTapGemCost <= 0)
    return;
  obj->Context().Taps().SendLockedChestTapEvent(*obj, *definition, *droppedItemIds, hasRemainingLoot);
}

// Reports the orb's contents, not just what came out: a bundle that still has loot replaces the
// list of dropped items.
void Component_OnTapBehavior::TrySendLootOrbTapEvent(DrawnObject& obj, const MatchObjectDefinition* definition,
                                                     const std::vector<std::string>& droppedList, bool tapSuccess) {
  if (definition == nullptr || !definition->HasCategory(CategoryID::LootOrbs)) return;
  std::vector<std::string> reported = droppedList;
  // Template items are preferred over kept objects when the bundle has both. For kept objects the
  // list is rebuilt from their records, and a record without a name is reported as an empty
  // string.
  if (const LootBundle* carried = obj.CustomLootBundleIfMade(); carried != nullptr && carried->HasPrefabLoot()) {
    reported = carried->PrefabLoot;
  } else if (carried != nullptr && carried->HasInstanceLoot()) {
    reported.clear();
    for (const auto& record : carried->InstanceLoot)
      if (record) reported.push_back(record->m_prefabName.value_or(std::string()));
  }
  obj.Context().Taps().SendBubbleFunnelEvent(tapSuccess ? "bubble_tap" : "bubble_tap_fail", reported,
                                               obj.LootOrbSource);
}

}  // namespace ashvale

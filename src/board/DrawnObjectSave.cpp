// Saving and loading of board objects: the record of a live object, the restore of an object from a
// record, the objects a level file keeps, and the count of merges still needed to own an object.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/ADrawnObjectFactory.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardSceneUtils.h"
#include "board/BuildMenu_ItemDefinition.h"
#include "board/Component_AlarmBonus.h"
#include "board/Component_Constructible.h"
#include "board/Component_ObjectLabel.h"
#include "board/Component_Spawner.h"
#include "board/DrawnObject.h"
#include "board/DrawnObjectManager.h"
#include "board/EnemySpawnNexus.h"
#include "board/LootBundle.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchGameContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/GlobalsSceneUtils.h"
#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

bool TapBehaviorRecharges(const MatchObjectDefinition* definition) {
  return definition && definition->TapBehavior && definition->TapBehavior->RechargesTaps;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The record of a live object

SaveData_DrawnObject DrawnObject::GetSaveDataObject() const {
  // The m_exists_ flags mark which parts of the record apply; plain numbers such as m_tapsLeft are
  // written even when their flag is off. Nothing in the live object is changed.
  SaveData_DrawnObject record;
  const MatchObjectDefinition* definition = m_originalDefinition.get();
  record._definition = m_originalDefinition;
  record.m_guid = m_guid;
  record.m_prefabName = GetOriginalPrefabName();

  // Objects in the Icon or DrawOnly state save no position, and InitFromSaveData then leaves the
  // root where it is.
  record.m_exists_position = _matchState != MatchStateID::Icon && _matchState != MatchStateID::DrawOnly;
  if (record.m_exists_position) {
    // A cell object saves where it stands, not where its root is animating from.
    platform::Vector3 position = Root().transform().position();
    if (RequiresCellPlacement() && m_metaCell) {
      const platform::Vector2 center = m_metaCell->Center();
      position = {center.x, center.y, position.z};
    }
    // The same bounds check runs again on load, so a saved position is also checked against the
    // board it is loaded into.
    if (definition) position = BoardSceneUtils::WideLevelBoundsCheck(GetBoard(), *definition, position);
    record.m_position = position;
  }

  // Decided by the definition, not by the taps left: an object with all its taps used is still
  // saved with its 0, and so is not given fresh taps on load.
  record.m_exists_tapsLeft = definition && definition->NumTaps.Max > 0;
  record.m_tapsLeft = m_tapsLeft;
  record.m_startingTaps = m_startingTaps;
  record.m_onTapCostPaid = m_onTapCostPaid;
  record.m_hasBeenTapped = HasBeenTapped;
  record.m_exists_tapRechargeTimer = TapBehaviorRecharges(definition) && m_tapRechargeTimer.has_value();
  if (record.m_exists_tapRechargeTimer) record.m_tapRechargeTimer = m_tapRechargeTimer->GetSaveDataObject();
  // Without a definition the charges are written anyway, so they are not lost when the definition
  // cannot be found; the dynamic strength follows the same rule.
  record.m_exists_harvestCharges = !definition || definition->HarvestIsExhaustible();
  record.m_harvestChargesLeft = m_harvestChargesLeft;
  record.m_startingHarvestCharges = m_startingHarvestCharges;
  record.m_exists_deathTimer = definition && definition->DiesAfterTimeout() && m_deathTimer.has_value();
  if (record.m_exists_deathTimer) record.m_deathTimerData = m_deathTimer->GetSaveDataObject();

  if (const auto* constructible = gameObject().GetComponent<Component_Constructible>()) {
    record.m_exists_constructible = true;
    record.m_constructibleData = constructible->GetSaveDataObject();
  }
  const Component_Spawner* spawner = m_spawnComponent.Get();
  const bool finiteSpawner =
      spawner && spawner->SpawnDefinition() && !spawner->SpawnDefinition()->HasInfiniteSpawns();
  // spawnComponentExists is set when a record with charges was loaded, so such an object keeps
  // writing them even while it has no live spawner.
  record.m_exists_spawnChargesLeft =
      finiteSpawner || spawnComponentExists || (definition && definition->HasMoodPoints());
  record.m_spawnChargesLeft = m_spawnChargesLeft;
  record.m_exists_dynamicStrength = !definition || definition->UsesDynamicStrength;
  record.m_dynamicStrength = m_dynamicStrength;
  // The key is stored rather than the shown text; a label without a key is not saved.
  if (const Component_ObjectLabel* label = m_objectLabel.Get(); label && !label->LocaleKey().empty()) {
    record.m_exists_objectLabelComponent = true;
    record.m_objectLabelComponent.emplace();
    record.m_objectLabelComponent->m_labelText = label->LocaleKey();
  }
  // The carried loot as it is now, so items put into an orb during play are kept.
  if (const LootBundle* carried = m_customLootBundle.get(); carried && carried->HasLoot()) {
    record.m_exists_customLootBundle = true;
    record.m_customLootData = carried->GetSaveDataObject();
  }
  // The parts run by layers of their own are written back as they were loaded.
  if (const SaveData_DrawnObject* loaded = m_loadedSaveData.get()) {
    record.m_exists_monsterData = loaded->m_exists_monsterData;
    record.m_monsterData = loaded->m_monsterData;
    record.m_exists_enemyNexus = loaded->m_exists_enemyNexus;
    record.m_enemyNexus = loaded->m_enemyNexus;
    record.m_exists_monsterHome = loaded->m_exists_monsterHome;
    record.m_monsterHomeComponent = loaded->m_monsterHomeComponent;
    record.m_exists_alarmBonus = loaded->m_exists_alarmBonus;
    record.m_alarmBonusId = loaded->m_alarmBonusId;
    record.m_alarmBonusStartingTime = loaded->m_alarmBonusStartingTime;
  }
  // A live home writes its own record; a record kept for a home without its component goes back as
  // it was loaded.
  if (const IMonsterHomeComponent* home = Home()) {
    record.m_exists_monsterHome = true;
    record.m_monsterHomeComponent = home->GetSaveDataObject().Export();
  }
  if (const auto* nexus = gameObject().GetComponent<EnemySpawnNexus>()) {
    record.m_exists_enemyNexus = true;
    record.m_enemyNexus = nexus->GetSaveDataObject().Export();
  }
  if (const auto* alarm = gameObject().GetComponent<Component_AlarmBonus>()) alarm->WriteTo(record);
  if (std::optional<QVSyncObject> creature = GetCreatureSaveData()) {
    record.m_exists_monsterData = true;
    record.m_monsterData = std::move(*creature);
  }

  record.m_hp = HP;
  record.m_isBeingCarried = _matchState == MatchStateID::BeingCarried;
  record.m_wasDeadWhenSaved = Dead();
  // An object without a definition falls back on its own size and placement, which the loader uses
  // when it finds no definition either.
  record.m_widthInTiles = definition ? definition->WidthInTiles : WidthCell;
  record.m_heightInTiles = definition ? definition->HeightInTiles : HeightCell;
  record.m_requiresCellPlacement = definition ? definition->RequiresCellPlacement : RequiresCellPlacement();
  record.m_isOriginalObjectInitialized = isOriginalObjectInitialized;
  record.m_itemSource = _source;
  record.m_lootLeftToDrop = LootLeftToDrop;
  record.m_lootOrbSource = LootOrbSource;
  // The mark serves a single load: it asks for goals to be satisfied on creation, and a later save
  // must not repeat that.
  record.m_newItemFromLootOrb = false;
  if (record.m_requiresCellPlacement) {
    if (const platform::SpriteRenderer* sprite = m_spriteRenderer.Get()) record.m_isFlipped = sprite->flipX();
  }
  return record;
}

// ---------------------------------------------------------------------------------------------
// Restoring an object from a record

void DrawnObject::InitFromSaveData(SaveData_DrawnObject& saveData) {
  // Fills the object from the record and ends with MainInitialization. The record is edited on the
  // way: the loot orb mark is cleared and the position corrected, so the copy kept for later saves
  // holds the edited values.
  LoadedFromSave = true;
  ForceSatisfyGoalOnCreate = saveData.m_newItemFromLootOrb;
  saveData.m_newItemFromLootOrb = false;

  m_guid = saveData.m_guid;
  m_guidString = std::to_string(m_guid);
  isOriginalObjectInitialized = saveData.m_isOriginalObjectInitialized;

  // A known definition wins over the recorded size, so saved objects follow a changed footprint;
  // the recorded values serve when the definition is not available.
  if (const auto recordDefinition = saveData.GetDefIfValid()) {
    WidthCell = recordDefinition->WidthInTiles;
    HeightCell = recordDefinition->HeightInTiles;
    _requiresCellPlacement = recordDefinition->RequiresCellPlacement;
  } else {
    WidthCell = saveData.m_widthInTiles;
    HeightCell = saveData.m_heightInTiles;
    _requiresCellPlacement = saveData.m_requiresCellPlacement;
  }
  SavedPrefabName = saveData.m_prefabName.value_or(std::string());

  AddToGuidMap();

  const MatchObjectDefinition* original = m_originalDefinition.get();
  if (saveData.m_exists_position) {
    if (original) saveData.m_position = BoardSceneUtils::WideLevelBoundsCheck(GetBoard(), *original, saveData.m_position);
    SetRootPosition(saveData.m_position.x, saveData.m_position.y, saveData.m_position.z);
  }

  // Taps: the record's, unless it has none for a defined object; a definition that always gives taps
  // never loads an object with no starting taps.
  if (!original || saveData.m_exists_tapsLeft) {
    m_tapsLeft = saveData.m_tapsLeft;
    m_startingTaps = saveData.m_startingTaps;
  } else {
    m_tapsLeft = m_startingTaps = original->NumTaps.Random();
  }
  // Both counts are replaced: for a range of 2 to 4, a record of 0 starting taps gets a new roll,
  // while 0 left of 3 starting taps is kept as used up.
  if (original && original->NumTaps.Min > 0 && original->NumTaps.Max > 0 && m_startingTaps == 0)
    m_tapsLeft = m_startingTaps = original->NumTaps.Random();
  HasBeenTapped = saveData.m_hasBeenTapped;
  m_onTapCostPaid = saveData.m_onTapCostPaid;

  // A placeholder takes over the recorded timers and charges and creates nothing the record lacks.
  // The real object in the other branch goes by its definition, fills gaps with fresh values and
  // may be destroyed when required data is missing.
  if (m_isPlaceholder) {
    if (saveData.m_tapRechargeTimer) m_tapRechargeTimer.emplace(*saveData.m_tapRechargeTimer);
    if (saveData.m_exists_harvestCharges) {
      m_harvestChargesLeft = saveData.m_harvestChargesLeft;
      m_startingHarvestCharges = saveData.m_startingHarvestCharges;
    }
    if (saveData.m_deathTimerData && original && original->LifetimeRange) {
      m_deathTimer.emplace(*original->LifetimeRange);
      m_deathTimer->InitFromSaveData(&*saveData.m_deathTimerData);
    }
    if (auto* constructible = gameObject().GetComponent<Component_Constructible>();
        constructible && saveData.m_constructibleData)
      constructible->InitFromSaveData(*saveData.m_constructibleData);
  } else {
    const MatchObjectDefinition* definition = m_definition.get();
    if (TapBehaviorRecharges(definition)) {
      if (saveData.m_tapRechargeTimer) {
        m_tapRechargeTimer.emplace(*saveData.m_tapRechargeTimer);
        // The recorded progress is kept, but the full length comes from the definition, so a
        // changed recharge time applies to existing objects.
        m_tapRechargeTimer->SetOriginalTime(definition->TapBehavior->OnTapRechargeEveryNSeconds);
      } else {
        m_tapRechargeTimer.emplace(definition->TapBehavior->OnTapRechargeEveryNSeconds);
      }
    }
    if (definition && definition->HarvestIsExhaustible()) {
      if (saveData.m_exists_harvestCharges) {
        m_harvestChargesLeft = saveData.m_harvestChargesLeft;
        m_startingHarvestCharges = saveData.m_startingHarvestCharges;
      } else {
        // No recorded charges means a full set, not an exhausted object.
        m_harvestChargesLeft = m_startingHarvestCharges = definition->HarvestCharges;
      }
    }
    if (definition && definition->DiesAfterTimeout()) {
      m_deathTimer.emplace(*definition->LifetimeRange);
      if (saveData.m_deathTimerData) m_deathTimer->InitFromSaveData(&*saveData.m_deathTimerData);
    }
    if (auto* constructible = gameObject().GetComponent<Component_Constructible>()) {
      if (!saveData.m_constructibleData) {
        // A build site cannot be rebuilt without its progress.
        m_destroyedImmediately = true;
        DestroyDrawnObject(m_deathReason);
        // Leaves before MainInitialization and before the record is kept, so the rejected object
        // goes through none of the later steps.
        return;
      }
      constructible->InitFromSaveData(*saveData.m_constructibleData);
    }
    if (auto* nexus = gameObject().GetComponent<EnemySpawnNexus>()) {
      if (!saveData.m_enemyNexus) {
        // Without its record the nexus would spawn its enemy a second time.
        m_destroyedImmediately = true;
        DestroyDrawnObject(m_deathReason);
        return;
      }
      nexus->InitFromSaveData(SaveData_EnemyNexus(*saveData.m_enemyNexus));
    }
  }

  // Must precede the label step: MarkCustomLootRewardFromLabel does nothing while there is no
  // bundle.
  RestoreCustomLootBundle(saveData);
  // The alarm clock a bonus object was bound to, and since when.
  Component_AlarmBonus::RestoreFrom(*this, saveData);

  // Recorded charges also set spawnComponentExists, which makes the next save write them again.
  // Charges marked as coming from the definition are used but do not set it.
  if (saveData.m_exists_spawnChargesLeft) {
    m_spawnChargesLeft = saveData.m_spawnChargesLeft;
    spawnComponentExists = true;
  } else if (saveData.m_spawnChargesFromDefinition) {
    m_spawnChargesLeft = saveData.m_spawnChargesLeft;
  }
  if (saveData.m_objectLabelComponent && saveData.m_objectLabelComponent->m_labelText) {
    SetLabel(*saveData.m_objectLabelComponent->m_labelText);
    MarkCustomLootRewardFromLabel(*saveData.m_objectLabelComponent->m_labelText);
  }
  // Creature data on an object that is no monster is logged and not applied; loading goes on with
  // the remaining parts.
  if (saveData.m_exists_monsterData && !IsMonster())
    platform::EngineLog::LogError("Monster data is not a monster: " + GetOriginalPrefabName());
  else if (saveData.m_exists_monsterData && saveData.m_monsterData)
    InitCreatureFromSaveData(*saveData.m_monsterData);

  if (saveData.m_exists_monsterHome && saveData.m_monsterHomeComponent)
    if (IMonsterHomeComponent* home = Home()) home->InitFromSaveData(SaveData_MonsterHome(*saveData.m_monsterHomeComponent));

  HP = saveData.m_hp;
  if (saveData.m_exists_dynamicStrength && (m_isPlaceholder || (m_definition && m_definition->UsesDynamicStrength)))
    m_dynamicStrength = saveData.m_dynamicStrength;
  if (saveData.m_isBeingCarried) SetMatchState(MatchStateID::BeingCarried);
  WasDeadWhenSaved = saveData.m_wasDeadWhenSaved;
  // Can withdraw the immunity but not grant it: an object saved as dead comes back without it.
  MakeImmuneToDeathOnCreation = MakeImmuneToDeathOnCreation && !WasDeadWhenSaved;

  _source = saveData.m_itemSource;
  LootOrbSource = saveData.m_lootOrbSource;
  LootLeftToDrop = saveData.m_lootLeftToDrop;
  if (RequiresCellPlacement()) {
    if (platform::SpriteRenderer* sprite = m_spriteRenderer.Get()) sprite->SetFlipX(saveData.m_isFlipped);
  }
  // GetSaveDataObject reads this copy for parts that have no live component. Taken after the edits
  // above, it no longer carries the loot orb mark.
  m_loadedSaveData = std::make_shared<const SaveData_DrawnObject>(saveData);

  // Comes last, so that initialisation sees the restored hit points, taps, timers and state.
  MainInitialization();
}

const std::map<std::string, std::string>& DrawnObject::RetiredEventTemplateReplacements() {
  // Built on the first call and shared afterwards, so the returned reference stays valid between
  // calls.
  static const std::map<std::string, std::string> replacements = [] {
    std::map<std::string, std::string> table{{"Event_HauntedHouse_Seed", "HauntedHouse_Seed"},
                                             {"Event_GreatPumpkin", "GreatPumpkin"}};
    // The number is kept: "Event_HauntedHouse_7" becomes "HauntedHouse_7".
    for (int i = 1; i <= 10; ++i)
      table.emplace("Event_HauntedHouse_" + std::to_string(i), "HauntedHouse_" + std::to_string(i));
    // These nine names all turn into the same coin, so the replaced name no longer tells them
    // apart.
    for (const char* coin :
         {"Event_PileOfPumpkins", "Event_Pumpkin_1", "Event_Pumpkin_2", "Event_Pumpkin_3", "Event_Halloween_Chest_1",
          "Event_Halloween_Chest_2", "Event_Halloween_Vault_1", "Event_Halloween_Vault_2", "Event_Halloween_Vault_3"})
      table.emplace(coin, "Magic_Coin_3_Root");
    return table;
  }();
  return replacements;
}

DrawnObject* DrawnObject::LoadFromSave_Entity(const BoardSite& site, SaveData_DrawnObject* saveData,
                                              FromInstanceLoot droppedFromInstanceLoot) {
  if (!saveData) return nullptr;
  std::string prefabName = saveData->m_prefabName.value_or(std::string());
  // Names are replaced in home areas alone; elsewhere the recorded name is used. The replacement
  // goes to the factory as a separate argument, and saveData still holds the old name at this
  // point.
  if (site.Context().Game().InAHomeArea()) {
    const auto& replacements = RetiredEventTemplateReplacements();
    if (const auto it = replacements.find(prefabName); it != replacements.end()) prefabName = it->second;
  }
  const ADrawnObjectFactory::Create create = [&site](std::string_view name, const ItemSource& source,
                                                     std::string_view particles, float zPush) {
    return DrawnObject::Create(site, name, source, particles, zPush);
  };
  return ADrawnObjectFactory::Factory().TryInitialise(site, *saveData, prefabName, droppedFromInstanceLoot, create,
                                                      site.Context().Registries().Manager());
}

// ---------------------------------------------------------------------------------------------
// What a level file keeps

DrawnObject::ObjectList DrawnObject::GetSaveList(const BoardContext& context) {
  ObjectList saved;
  for (const auto& [definition, list] : context.Registries().drawnObjectLists) {
    for (const auto& handle : list) {
      DrawnObject* object = handle.Get();
      if (!object) {
        // A dead handle is reported and passed over, so one bad entry does not cost the player the
        // rest of the save.
        ErrorReporting::RecordException("NullDrawnObjectInSaveList",
                                        "Found a null drawnObject in DrawnObjectLists.Values",
                                        {{"gameobj_name", definition ? definition->PrefabName : std::string()}});
        continue;
      }
      if (object->ShouldSaveToLevelFile()) saved.push_back(handle);
    }
  }
  return saved;
}

bool DrawnObject::ShouldSaveToLevelFile() const {
  // Creatures are decided by the owned-dragon records once they exist; every other object by its state.
  return ShouldSave();
}

std::vector<SaveData_DrawnObject> DrawnObject::GetSaveDataForAllDrawnObjects(const BoardContext& context) {
  const ObjectList saved = GetSaveList(context);
  if (DEBUG::PrintSaveLoadMessages)
    platform::EngineLog::Log("SAVE: Getting Save List > " + std::to_string(saved.size()) + " DrawnObjects");
  std::vector<SaveData_DrawnObject> records;
  records.reserve(saved.size());
  // The handles are resolved once more, so the result may be shorter than the number logged.
  for (const auto& handle : saved)
    if (const DrawnObject* object = handle.Get()) records.push_back(object->GetSaveDataObject());
  return records;
}

// ---------------------------------------------------------------------------------------------
// Records of objects that never stay on a board

std::optional<SaveData_DrawnObject> DrawnObject::Create_SaveData(const BoardSite& site, const DefinitionPtr_t& definition,
                                                                 const ItemSource& source) {
  // Makes a real object just to take its record, then removes it. The result is empty when there
  // is no definition or the object cannot be created.
  if (!definition) return std::nullopt;
  DrawnObject* object = Create(site, definition->PrefabName, source, {}, k_defaultParticleZPush);
  if (!object) return std::nullopt;
  object->CreatedForSaveData = true;
  object->MainInitialization();
  // The object may have gone into a loot orb during its initialisation; the record is of the object.
  SaveData_DrawnObject record = object->GetSaveDataObject();
  // Initialisation may already have destroyed the object; a second destruction is avoided.
  if (!object->IsDestroyPending()) {
    object->m_destroyedImmediately = true;
    object->DestroyDrawnObject(object->m_deathReason);
  }
  return record;
}

std::optional<SaveData_DrawnObject> DrawnObject::Create_SaveData_BuildSite(const BoardSite& site, const ShopV2_BuildingItemData& buildingItem,
                                                                           const ItemSource& source) {
  const auto& row = buildingItem.ItemDefinition;
  if (!row) return std::nullopt;
  DrawnObject* object = Create(site, row->BuildSitePrefabName, source, {}, k_defaultParticleZPush);
  if (!object) return std::nullopt;
  object->CreatedForSaveData = true;
  object->MainInitialization();
  std::optional<SaveData_DrawnObject> record;
  // A template without this component gives an empty result, yet the object is still removed
  // below.
  if (auto* constructible = object->gameObject().GetComponent<Component_Constructible>()) {
    // The row is applied before the record is taken, so that the record describes the site with
    // its building set.
    constructible->Init(*row);
    record = object->GetSaveDataObject();
  }
  if (!object->IsDestroyPending()) {
    object->m_destroyedImmediately = true;
    object->DestroyDrawnObject(object->m_deathReason);
  }
  return record;
}

// ---------------------------------------------------------------------------------------------
// Merges still needed

int DrawnObject::GetNumMergesRequiredToObtain(const BoardContext& context, std::string_view prefabName, int amount, MergeCountStep step,
                                              const MergeCountLog* log, IncludeDead includeDead) {
  // Works down the chain: what is owned is subtracted, the rest is turned into objects of the
  // level below, and the method calls itself for those. Returns the number of merges, 0 when
  // enough are owned, or -1 when the object is undefined or has no usable chain. Messages go to
  // the log when one is given.
  const auto say = [log](const std::string& line) {
    if (log && *log) (*log)(line);
  };
  const std::string name(prefabName);
  if (step == MergeCountStep::First) say(TextFormat::Format("Begin Merge Calculation for {0} {1}", amount, name));
  const auto& definitions = context.Definitions();
  const DefinitionPtr_t definition = definitions.ContainsKey(name) ? definitions[name] : nullptr;
  if (!definition) {
    say("error - " + name + " has no MatchObjectDefinition");
    return -1;
  }
  auto& lists = context.Registries().drawnObjectLists;
  if (lists.ContainsKey(definition)) {
    int owned = 0;
    for (const auto& handle : lists[definition]) {
      const DrawnObject* object = handle.Get();
      if (object && (includeDead == IncludeDead::Yes || !object->Dead())) ++owned;
    }
    if (owned > 0) {
      if (owned >= amount) {
        say(TextFormat::Format("player has {0} {1}, 0 merges required to obtain {2}", owned, name, amount));
        return 0;
      }
      // Wanting 5 with 2 owned leaves 3 to be merged. The owned check comes before the chain
      // check, so an object outside a chain still gives 0 when enough are owned.
      amount -= owned;
      say(TextFormat::Format("player has {0} {1}, needs {2} more", owned, name, amount));
    }
  }
  const int position = definition->ChainPosition;
  if (position < 0) {
    say(name + " is not part of a chain");
    return -1;
  }
  // The recursion ends at the chain's first level, which has nothing below it to merge; objects of
  // that level still missing do not show in the result.
  if (position <= 1) {
    say(name + " chain level 1 requires 0 merges");
    return 0;
  }
  const MatchObjectDefinition* previous = DiscoveryChain::GetChainSiblingAtIndex(definition.get(), position - 1);
  if (!previous) {
    say(name + " is not part of a chain");
    return -1;
  }
  const int half = amount / 2;
  const bool odd = amount % 2 != 0;
  // Five inputs give two results and three give one: for 5 wanted, two groups of five and one of
  // three make 13 inputs in 3 merges. An even amount of 4 takes 10 inputs in 2 merges.
  const int inputs = 5 * half + (odd ? 3 : 0);
  const int merges = half + (odd ? 1 : 0);
  say(TextFormat::Format("{0} requires {1} {2} and {3} merges to obtain {4}. recursing to previous chain level", name,
                         inputs, previous->PrefabName, merges, amount));
  // With none owned, 3 objects of level 3 need 8 of level 2 in 2 merges; those need 20 of level 1
  // in 4 merges, and level 1 adds nothing, so the total is 6.
  const int below =
      GetNumMergesRequiredToObtain(context, previous->PrefabName, inputs, MergeCountStep::Recursion, log, includeDead);
  // An error from below is passed up as it is; adding the merges could turn -1 into a number that
  // looks valid.
  const int total = below < 0 ? below : merges + below;
  if (step == MergeCountStep::First)
    say(TextFormat::Format("{0} requires a total of {1} to obtain {2}", name, total, amount));
  return total;
}

}  // namespace ashvale

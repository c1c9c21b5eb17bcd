// Saving and loading of board objects: the record of a live object, the restore of an object from a
// record, the objects a level file keeps, and the count of merges still needed to own an object.

#include "board/ObjectSave.h"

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
#include "board/Component_WindCarried.h"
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

// Turns live board objects into records and records back into live objects. GetSaveDataObject
// reads the object's fields and components into a record, and InitFromSaveData writes them back in
// a fixed order that ends with MainInitialization. The two are joined by m_loadedSaveData: the
// record an object came from stays with it, so parts without a live component can be written out
// again. Level saving filters the registry lists by ShouldSaveToLevelFile and takes a record of
// each object kept. The Create_SaveData calls build a short-lived object just to take its record,
// and the merge count walks down a discovery chain using the same registry lists.
bool TapBehaviorRecharges(const MatchObjectDefinition* definition) {
  return definition && definition->TapBehavior && definition->TapBehavior->RechargesTaps;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The record of a live object

SaveData_DrawnObject ObjectSave::GetSaveDataObject(const DrawnObject& self) {
  // Works from the original definition, which may be null. Many m_exists_ flags below are true
  // without a definition as well, so that an object whose kind is unknown keeps its numbers
  // through a save and a load.
  SaveData_DrawnObject record;
  const MatchObjectDefinition* definition = self.m_originalDefinition.get();
  record._definition = self.m_originalDefinition;
  record.m_guid = self.m_guid;
  record.m_prefabName = self.GetOriginalPrefabName();

  // Icons and draw-only objects have no place on the board. With the flag false, InitFromSaveData
  // leaves the root where it is.
  record.m_exists_position = self._matchState != MatchStateID::Icon && self._matchState != MatchStateID::DrawOnly;
  if (record.m_exists_position) {
    // A cell object saves where it stands, not where its root is animating from.
    platform::Vector3 position = self.Root().transform().position();
    // Only x and y come from the cell; z stays that of the root.
    if (self.RequiresCellPlacement() && self.m_metaCell) {
      const platform::Vector2 center = self.m_metaCell->Center();
      position = {center.x, center.y, position.z};
    }
    const Board* board = self.GetBoard();
    // This branch needs a definition, a board, a level or home scene and a point outside the wide
    // bounds. A wind-borne object still inside the bounds takes the ordinary check below, and an
    // object without a definition is saved exactly where it stands.
    if (definition && board && self.gameObject().GetComponent<Component_WindCarried>() &&
        GlobalsSceneUtils::IsInLevelOrHome() && !board->InWideBounds_WorldSpace(position)) {
      // A wind-borne object drifts in from beyond the level's left edge and is blown away past its
      // right edge: off the board is where it is, not a fault. Saved while it drifts, it is saved at a
      // point on the board, as an object found off the board is put back.
      const platform::Vector2 joint = board->GetRandomPointOnInternalGridJoint();
      position = {joint.x, joint.y, 0.0f};
    } else if (definition) {
      position = BoardSceneUtils::WideLevelBoundsCheck(board, *definition, position);
    }
    record.m_position = position;
  }

  // The flag follows the definition, but the counts are copied regardless. On load, a defined
  // object without the flag draws its taps from NumTaps again, while an object without a
  // definition takes the counts whatever the flag says.
  record.m_exists_tapsLeft = definition && definition->NumTaps.Max > 0;
  record.m_tapsLeft = self.m_tapsLeft;
  record.m_startingTaps = self.m_startingTaps;
  record.m_onTapCostPaid = self.m_onTapCostPaid;
  record.m_hasBeenTapped = self.HasBeenTapped;
  // Both conditions are needed: a timer left on an object whose tap behaviour does not recharge is
  // not recorded.
  record.m_exists_tapRechargeTimer = TapBehaviorRecharges(definition) && self.m_tapRechargeTimer.has_value();
  if (record.m_exists_tapRechargeTimer) record.m_tapRechargeTimer = self.m_tapRechargeTimer->GetSaveDataObject();
  // For a defined kind whose harvest cannot run out the flag stays false, and the loader does not
  // look at the charges for such a kind unless the object is a placeholder.
  record.m_exists_harvestCharges = !definition || definition->HarvestIsExhaustible();
  record.m_harvestChargesLeft = self.m_harvestChargesLeft;
  record.m_startingHarvestCharges = self.m_startingHarvestCharges;
  // The timer is recorded only for kinds that die after a timeout, which is also the test the
  // loader applies before it starts one.
  record.m_exists_deathTimer = definition && definition->DiesAfterTimeout() && self.m_deathTimer.has_value();
  if (record.m_exists_deathTimer) record.m_deathTimerData = self.m_deathTimer->GetSaveDataObject();

  // A build site's progress has to be in the record: InitFromSaveData destroys a build site that
  // is not a placeholder when this part is missing.
  if (const auto* constructible = self.gameObject().GetComponent<Component_Constructible>()) {
    record.m_exists_constructible = true;
    record.m_constructibleData = constructible->GetSaveDataObject();
  }
  const Component_Spawner* spawner = self.m_spawnComponent.Get();
  // A spawner counts as finite only when it has a spawn definition and that definition is not
  // infinite. A spawner without a definition gives false here and relies on the other two
  // conditions below.
  const bool finiteSpawner = spawner && spawner->SpawnDefinition() && !spawner->SpawnDefinition()->HasInfiniteSpawns();
  // Loading a record with this flag sets spawnComponentExists, which makes the flag true again at
  // the next save. The charge count is therefore kept from save to save, even if the spawner is
  // gone.
  record.m_exists_spawnChargesLeft =
      finiteSpawner || self.spawnComponentExists || (definition && definition->HasMoodPoints());
  record.m_spawnChargesLeft = self.m_spawnChargesLeft;
  record.m_exists_dynamicStrength = !definition || definition->UsesDynamicStrength;
  record.m_dynamicStrength = self.m_dynamicStrength;
  // What is saved is the locale key, not the localised text, so the label can be shown in another
  // language after loading. An empty key leaves no label part in the record.
  if (const Component_ObjectLabel* label = self.m_objectLabel.Get(); label && !label->LocaleKey().empty()) {
    record.m_exists_objectLabelComponent = true;
    record.m_objectLabelComponent.emplace();
    record.m_objectLabelComponent->m_labelText = label->LocaleKey();
  }
  // The carried loot as it is now, so items put into an orb during play are kept.
  if (const LootBundle* carried = self.m_customLootBundle.get(); carried && carried->HasLoot()) {
    record.m_exists_customLootBundle = true;
    record.m_customLootData = carried->GetSaveDataObject();
  }
  // The parts run by layers of their own are written back as they were loaded.
  if (const SaveData_DrawnObject* loaded = self.m_loadedSaveData.get()) {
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
  if (const IMonsterHomeComponent* home = self.Home()) {
    record.m_exists_monsterHome = true;
    record.m_monsterHomeComponent = home->GetSaveDataObject().Export();
  }
  // A nexus of the object's own replaces the copied record. The loader needs this part, since it
  // destroys a nexus that comes back without one.
  if (const auto* nexus = self.gameObject().GetComponent<EnemySpawnNexus>()) {
    record.m_exists_enemyNexus = true;
    record.m_enemyNexus = nexus->GetSaveDataObject().Export();
  }
  if (const auto* alarm = self.gameObject().GetComponent<Component_AlarmBonus>()) alarm->WriteTo(record);
  // An empty result leaves the monster data copied from the loaded record in place.
  if (std::optional<QVSyncObject> creature = self.GetCreatureSaveData()) {
    record.m_exists_monsterData = true;
    record.m_monsterData = std::move(*creature);
  }

  record.m_hp = self.HP;
  record.m_isBeingCarried = self._matchState == MatchStateID::BeingCarried;
  record.m_wasDeadWhenSaved = self.Dead();
  // The size and placement rule are stored although the definition has them, because the loader
  // falls back on these values when the record's definition is no longer valid.
  record.m_widthInTiles = definition ? definition->WidthInTiles : self.WidthCell;
  record.m_heightInTiles = definition ? definition->HeightInTiles : self.HeightCell;
  record.m_requiresCellPlacement = definition ? definition->RequiresCellPlacement : self.RequiresCellPlacement();
  record.m_isOriginalObjectInitialized = self.isOriginalObjectInitialized;
  record.m_itemSource = self._source;
  record.m_lootLeftToDrop = self.LootLeftToDrop;
  record.m_lootOrbSource = self.LootOrbSource;
  // A record taken from a live object is not a fresh drop from a loot orb. If this were true, the
  // next load would set ForceSatisfyGoalOnCreate and the goal could be counted again.
  record.m_newItemFromLootOrb = false;
  // The flip is stored only for cell-placed objects, and the loader applies it only to those.
  // Without a sprite renderer the record keeps its default.
  if (record.m_requiresCellPlacement) {
    if (const platform::SpriteRenderer* sprite = self.m_spriteRenderer.Get()) record.m_isFlipped = sprite->flipX();
  }
  return record;
}

// ---------------------------------------------------------------------------------------------
// Restoring an object from a record

void ObjectSave::InitFromSaveData(DrawnObject& self, SaveData_DrawnObject& saveData) {
  // The record is changed as well as read: the loot-orb flag is cleared and the position may be
  // corrected. The caller's record carries those changes afterwards.
  self.LoadedFromSave = true;
  // The flag is read before it is cleared. It works once: the copy kept in m_loadedSaveData
  // further down already has it false.
  self.ForceSatisfyGoalOnCreate = saveData.m_newItemFromLootOrb;
  saveData.m_newItemFromLootOrb = false;

  self.m_guid = saveData.m_guid;
  self.m_guidString = std::to_string(self.m_guid);
  self.isOriginalObjectInitialized = saveData.m_isOriginalObjectInitialized;

  // A valid definition wins over the sizes in the record, so a kind whose footprint has changed
  // since the save loads with its present size. A record with 2 by 2 tiles for a kind now defined
  // as 3 by 2 gives WidthCell 3 and HeightCell 2.
  if (const auto recordDefinition = saveData.GetDefIfValid()) {
    self.WidthCell = recordDefinition->WidthInTiles;
    self.HeightCell = recordDefinition->HeightInTiles;
    self._requiresCellPlacement = recordDefinition->RequiresCellPlacement;
  } else {
    self.WidthCell = saveData.m_widthInTiles;
    self.HeightCell = saveData.m_heightInTiles;
    self._requiresCellPlacement = saveData.m_requiresCellPlacement;
  }
  self.SavedPrefabName = saveData.m_prefabName.value_or(std::string());

  // The GUID is assigned above, before the object is entered in the map. An object that is
  // destroyed further down during loading has already passed this point.
  self.AddToGuidMap();

  const MatchObjectDefinition* original = self.m_originalDefinition.get();
  if (saveData.m_exists_position) {
    // The corrected point is written back into the record, so that the root and the copy kept in
    // m_loadedSaveData agree. Without a definition the saved point is used unchecked.
    if (original)
      saveData.m_position = BoardSceneUtils::WideLevelBoundsCheck(self.GetBoard(), *original, saveData.m_position);
    self.SetRootPosition(saveData.m_position.x, saveData.m_position.y, saveData.m_position.z);
  }

  // Taps: the record's, unless it has none for a defined object; a definition that always gives taps
  // never loads an object with no starting taps.
  if (!original || saveData.m_exists_tapsLeft) {
    self.m_tapsLeft = saveData.m_tapsLeft;
    self.m_startingTaps = saveData.m_startingTaps;
  } else {
    self.m_tapsLeft = self.m_startingTaps = original->NumTaps.Random();
  }
  // A zero in m_startingTaps is the sign of a missing count, not of a used-up object. With NumTaps
  // from 2 to 5, a record with 0 left of 3 stays at 0 of 3, while a record with 0 of 0 draws a new
  // number from 2 to 5 for both fields.
  if (original && original->NumTaps.Min > 0 && original->NumTaps.Max > 0 && self.m_startingTaps == 0)
    self.m_tapsLeft = self.m_startingTaps = original->NumTaps.Random();
  self.HasBeenTapped = saveData.m_hasBeenTapped;
  self.m_onTapCostPaid = saveData.m_onTapCostPaid;

  // A placeholder takes over what its record holds, mostly without asking a definition whether the
  // part applies, so that the data survives until the next save. Missing parts are passed over
  // here, and the object is not destroyed for them.
  if (self.m_isPlaceholder) {
    if (saveData.m_tapRechargeTimer) self.StartTimer(self.m_tapRechargeTimer, *saveData.m_tapRechargeTimer);
    if (saveData.m_exists_harvestCharges) {
      self.m_harvestChargesLeft = saveData.m_harvestChargesLeft;
      self.m_startingHarvestCharges = saveData.m_startingHarvestCharges;
    }
    // The timer can be started only from the definition's lifetime range. The saved state then
    // replaces the freshly started one, so the order of the two calls matters.
    if (saveData.m_deathTimerData && original && original->LifetimeRange) {
      self.StartTimer(self.m_deathTimer, *original->LifetimeRange);
      self.m_deathTimer->InitFromSaveData(&*saveData.m_deathTimerData);
    }
    if (auto* constructible = self.gameObject().GetComponent<Component_Constructible>();
        constructible && saveData.m_constructibleData)
      constructible->InitFromSaveData(*saveData.m_constructibleData);
  } else {
    const MatchObjectDefinition* definition = self.m_definition.get();
    // From here to the end of this branch the definition decides which parts the object has, and
    // the record only fills them in. A part the definition no longer gives is not restored even if
    // the record has it.
    if (TapBehaviorRecharges(definition)) {
      if (saveData.m_tapRechargeTimer) {
        self.StartTimer(self.m_tapRechargeTimer, *saveData.m_tapRechargeTimer);
        // The saved timer is restored first and then given the definition's present interval, so a
        // changed recharge time reaches objects saved under the old one.
        self.m_tapRechargeTimer->SetOriginalTime(definition->TapBehavior->OnTapRechargeEveryNSeconds);
      } else {
        self.StartTimer(self.m_tapRechargeTimer, definition->TapBehavior->OnTapRechargeEveryNSeconds);
      }
    }
    if (definition && definition->HarvestIsExhaustible()) {
      if (saveData.m_exists_harvestCharges) {
        self.m_harvestChargesLeft = saveData.m_harvestChargesLeft;
        self.m_startingHarvestCharges = saveData.m_startingHarvestCharges;
      } else {
        // A record without harvest data, such as one from a kind that was not exhaustible when
        // saved, starts with the full number of charges.
        self.m_harvestChargesLeft = self.m_startingHarvestCharges = definition->HarvestCharges;
      }
    }
    if (definition && definition->DiesAfterTimeout()) {
      // The timer is started in either case, so an object whose record has no timer begins a whole
      // new lifetime instead of living for ever.
      self.StartTimer(self.m_deathTimer, *definition->LifetimeRange);
      if (saveData.m_deathTimerData) self.m_deathTimer->InitFromSaveData(&*saveData.m_deathTimerData);
    }
    if (auto* constructible = self.gameObject().GetComponent<Component_Constructible>()) {
      if (!saveData.m_constructibleData) {
        // A build site cannot be rebuilt without its progress.
        self.m_destroyedImmediately = true;
        self.DestroyDrawnObject(self.m_deathReason);
        // Leaving here skips the rest of the restore, MainInitialization included. The flag is set
        // before DestroyDrawnObject so that it is already in place during that call.
        return;
      }
      constructible->InitFromSaveData(*saveData.m_constructibleData);
    }
    if (auto* nexus = self.gameObject().GetComponent<EnemySpawnNexus>()) {
      if (!saveData.m_enemyNexus) {
        // Without its record the nexus would spawn its enemy a second time.
        self.m_destroyedImmediately = true;
        self.DestroyDrawnObject(self.m_deathReason);
        return;
      }
      nexus->InitFromSaveData(SaveData_EnemyNexus(*saveData.m_enemyNexus));
    }
  }

  // Runs for placeholders and for ordinary objects alike, and only once neither of the early exits
  // above has been taken.
  self.RestoreCustomLootBundle(saveData);
  // The alarm clock a bonus object was bound to, and since when.
  Component_AlarmBonus::RestoreFrom(self, saveData);

  if (saveData.m_exists_spawnChargesLeft) {
    self.m_spawnChargesLeft = saveData.m_spawnChargesLeft;
    self.spawnComponentExists = true;
  } else if (saveData.m_spawnChargesFromDefinition) {
    // Charges that came from the definition set the count but leave spawnComponentExists alone, so
    // that by itself this case does not force the charges into the next save.
    self.m_spawnChargesLeft = saveData.m_spawnChargesLeft;
  }
  // Both the label part and its text are optional and are tested in turn. The same key also
  // decides whether the loot counts as a custom reward.
  if (saveData.m_objectLabelComponent && saveData.m_objectLabelComponent->m_labelText) {
    self.SetLabel(*saveData.m_objectLabelComponent->m_labelText);
    self.MarkCustomLootRewardFromLabel(*saveData.m_objectLabelComponent->m_labelText);
  }
  // The mismatch is logged and loading goes on. The data is not applied, but it stays in the copy
  // kept in m_loadedSaveData, so the next save writes it out again.
  if (saveData.m_exists_monsterData && !self.IsMonster())
    platform::EngineLog::LogError("Monster data is not a monster: " + self.GetOriginalPrefabName());
  else if (saveData.m_exists_monsterData && saveData.m_monsterData)
    self.InitCreatureFromSaveData(*saveData.m_monsterData);

  // A record for a home that has no component is left alone here and survives through
  // m_loadedSaveData in the same way.
  if (saveData.m_exists_monsterHome && saveData.m_monsterHomeComponent)
    if (IMonsterHomeComponent* home = self.Home())
      home->InitFromSaveData(SaveData_MonsterHome(*saveData.m_monsterHomeComponent));

  // Set after the creature's own restore, so that the hit points of the object's record are the
  // ones that stand.
  self.HP = saveData.m_hp;
  if (saveData.m_exists_dynamicStrength &&
      (self.m_isPlaceholder || (self.m_definition && self.m_definition->UsesDynamicStrength)))
    self.m_dynamicStrength = saveData.m_dynamicStrength;
  // Being carried is the one match state taken from the record. For other objects the state is
  // left as it was.
  if (saveData.m_isBeingCarried) self.SetMatchState(MatchStateID::BeingCarried);
  self.WasDeadWhenSaved = saveData.m_wasDeadWhenSaved;
  // The immunity can only be taken away here: it stays if it was already set and the object was
  // alive when saved. An object saved dead must be able to die again on creation.
  self.MakeImmuneToDeathOnCreation = self.MakeImmuneToDeathOnCreation && !self.WasDeadWhenSaved;

  self._source = saveData.m_itemSource;
  self.LootOrbSource = saveData.m_lootOrbSource;
  self.LootLeftToDrop = saveData.m_lootLeftToDrop;
  if (self.RequiresCellPlacement()) {
    if (platform::SpriteRenderer* sprite = self.m_spriteRenderer.Get()) sprite->SetFlipX(saveData.m_isFlipped);
  }
  // A copy is kept, not a reference to the caller's record, and it is const because it only serves
  // as the source for the next save. It already holds the corrected position and the cleared
  // loot-orb flag.
  self.m_loadedSaveData = std::make_shared<const SaveData_DrawnObject>(saveData);

  // Comes last, so that initialisation sees the restored counts, timers, state and hit points
  // instead of their defaults.
  self.MainInitialization();
}

// Maps the names of retired event prefabs to the names that stand in for them. The table is built
// on the first call and shared by later ones, so the returned reference stays valid for the life
// of the program.
const std::map<std::string, std::string>& ObjectSave::RetiredEventTemplateReplacements() {
  static const std::map<std::string, std::string> replacements = [] {
    std::map<std::string, std::string> table{{"Event_HauntedHouse_Seed", "HauntedHouse_Seed"},
                                             {"Event_GreatPumpkin", "GreatPumpkin"}};
    // Adds ten houses, from Event_HauntedHouse_1 giving HauntedHouse_1 up to Event_HauntedHouse_10
    // giving HauntedHouse_10. With the two entries above and the nine below, the table has 21.
    for (int i = 1; i <= 10; ++i)
      table.emplace("Event_HauntedHouse_" + std::to_string(i), "HauntedHouse_" + std::to_string(i));
    for (const char* coin :
         {"Event_PileOfPumpkins", "Event_Pumpkin_1", "Event_Pumpkin_2", "Event_Pumpkin_3", "Event_Halloween_Chest_1",
          "Event_Halloween_Chest_2", "Event_Halloween_Vault_1", "Event_Halloween_Vault_2", "Event_Halloween_Vault_3"})
      table.emplace(coin, "Magic_Coin_3_Root");
    return table;
  }();
  return replacements;
}

// Gives null for a null record. Otherwise the factory decides what comes back, and it is handed
// DrawnObject::Create as the way to make the object.
DrawnObject* ObjectSave::LoadFromSave_Entity(const BoardSite& site, SaveData_DrawnObject* saveData,
                                             DrawnObject::FromInstanceLoot droppedFromInstanceLoot) {
  if (!saveData) return nullptr;
  std::string prefabName = saveData->m_prefabName.value_or(std::string());
  // The old names are replaced in home areas only; elsewhere the saved name is used as it is. The
  // swap changes the local prefabName and leaves m_prefabName in the record alone.
  if (site.Context().Game().InAHomeArea()) {
    const auto& replacements = DrawnObject::RetiredEventTemplateReplacements();
    if (const auto it = replacements.find(prefabName); it != replacements.end()) prefabName = it->second;
  }
  // Captures the site by reference, so it may be used only while this call is running.
  const ADrawnObjectFactory::Create create = [&site](std::string_view name, const ItemSource& source,
                                                     std::string_view particles, float zPush) {
    return DrawnObject::Create(site, name, source, particles, zPush);
  };
  return ADrawnObjectFactory::Factory().TryInitialise(site, *saveData, prefabName, droppedFromInstanceLoot, create,
                                                      site.Context().Registries().Manager());
}

// ---------------------------------------------------------------------------------------------
// What a level file keeps

DrawnObject::ObjectList ObjectSave::GetSaveList(const BoardContext& context) {
  // Goes through the lists by definition, so an object that is not registered there is not saved.
  // The result is in the order of those lists.
  DrawnObject::ObjectList saved;
  for (const auto& [definition, list] : context.Registries().drawnObjectLists) {
    for (const auto& handle : list) {
      DrawnObject* object = handle.Get();
      if (!object) {
        // A dead handle is reported and skipped, so that one bad entry does not stop the rest of
        // the level from being saved. The definition can be null too, and then the name is
        // reported empty.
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

bool ObjectSave::ShouldSaveToLevelFile(const DrawnObject& self) {
  // Creatures are decided by the owned-dragon records once they exist; every other object by its state.
  return self.ShouldSave();
}

std::vector<SaveData_DrawnObject> ObjectSave::GetSaveDataForAllDrawnObjects(const BoardContext& context) {
  const DrawnObject::ObjectList saved = DrawnObject::GetSaveList(context);
  if (DEBUG::PrintSaveLoadMessages)
    platform::EngineLog::Log("SAVE: Getting Save List > " + std::to_string(saved.size()) + " DrawnObjects");
  std::vector<SaveData_DrawnObject> records;
  records.reserve(saved.size());
  // The handles are resolved again here, and one that no longer leads to an object is left out.
  // There can thus be fewer records than the number logged above.
  for (const auto& handle : saved)
    if (const DrawnObject* object = handle.Get()) records.push_back(object->GetSaveDataObject());
  return records;
}

// ---------------------------------------------------------------------------------------------
// Records of objects that never stay on a board

std::optional<SaveData_DrawnObject> ObjectSave::Create_SaveData(const BoardSite& site,
                                                                const DrawnObject::DefinitionPtr_t& definition,
                                                                const ItemSource& source) {
  // Makes a real object, lets it initialise, takes its record and destroys it. The result is empty
  // when there is no definition or the object cannot be created.
  if (!definition) return std::nullopt;
  DrawnObject* object =
      DrawnObject::Create(site, definition->PrefabName, source, {}, DrawnObject::k_defaultParticleZPush);
  if (!object) return std::nullopt;
  // Has to be set before MainInitialization, so that the initialisation can tell this object from
  // one that is to stay on the board.
  object->CreatedForSaveData = true;
  object->MainInitialization();
  // The object may have gone into a loot orb during its initialisation; the record is of the object.
  SaveData_DrawnObject record = object->GetSaveDataObject();
  // Initialisation may already have sent the object to its end, and then it must not be destroyed
  // a second time.
  if (!object->IsDestroyPending()) {
    object->m_destroyedImmediately = true;
    object->DestroyDrawnObject(object->m_deathReason);
  }
  return record;
}

std::optional<SaveData_DrawnObject> ObjectSave::Create_SaveData_BuildSite(const BoardSite& site,
                                                                          const std::shared_ptr<const BuildMenu_ItemDefinition>& buildingRow,
                                                                          const ItemSource& source) {
  const auto& row = buildingRow;
  if (!row) return std::nullopt;
  DrawnObject* object =
      DrawnObject::Create(site, row->BuildSitePrefabName, source, {}, DrawnObject::k_defaultParticleZPush);
  if (!object) return std::nullopt;
  object->CreatedForSaveData = true;
  object->MainInitialization();
  // Stays empty if the prefab has no Component_Constructible. The temporary object is still
  // destroyed below in that case.
  std::optional<SaveData_DrawnObject> record;
  if (auto* constructible = object->gameObject().GetComponent<Component_Constructible>()) {
    // The component learns which building it is for before the record is taken. Otherwise the
    // record would hold a build site with no building behind it.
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

int ObjectSave::GetNumMergesRequiredToObtain(const BoardContext& context, std::string_view prefabName, int amount,
                                             DrawnObject::MergeCountStep step, const DrawnObject::MergeCountLog* log,
                                             DrawnObject::IncludeDead includeDead) {
  // The log is optional twice over: the pointer may be null, and so may the function it points to.
  const auto say = [log](const std::string& line) {
    if (log && *log) (*log)(line);
  };
  const std::string name(prefabName);
  if (step == DrawnObject::MergeCountStep::First)
    say(TextFormat::Format("Begin Merge Calculation for {0} {1}", amount, name));
  const auto& definitions = context.Definitions();
  const DrawnObject::DefinitionPtr_t definition = definitions.ContainsKey(name) ? definitions[name] : nullptr;
  if (!definition) {
    say("error - " + name + " has no MatchObjectDefinition");
    // A result of -1 means that merging cannot lead to the object, and 0 means that nothing more
    // has to be merged. Callers must keep the two apart.
    return -1;
  }
  auto& lists = context.Registries().drawnObjectLists;
  if (lists.ContainsKey(definition)) {
    int owned = 0;
    for (const auto& handle : lists[definition]) {
      const DrawnObject* object = handle.Get();
      // Dead objects count as owned only when the caller asks for it. Dead handles are passed over
      // in both cases.
      if (object && (includeDead == DrawnObject::IncludeDead::Yes || !object->Dead())) ++owned;
    }
    if (owned > 0) {
      // Objects in hand are used first. With 7 owned and 5 wanted the answer is 0; with 2 owned
      // and 5 wanted the count goes on for the missing 3.
      if (owned >= amount) {
        say(TextFormat::Format("player has {0} {1}, 0 merges required to obtain {2}", owned, name, amount));
        return 0;
      }
      amount -= owned;
      say(TextFormat::Format("player has {0} {1}, needs {2} more", owned, name, amount));
    }
  }
  const int position = definition->ChainPosition;
  if (position < 0) {
    say(name + " is not part of a chain");
    return -1;
  }
  // The first level cannot be made by merging, so the count ends here with 0, even when some of
  // the objects wanted are still missing.
  if (position <= 1) {
    say(name + " chain level 1 requires 0 merges");
    return 0;
  }
  const MatchObjectDefinition* previous = DiscoveryChain::GetChainSiblingAtIndex(definition.get(), position - 1);
  if (!previous) {
    say(name + " is not part of a chain");
    return -1;
  }
  // Five inputs give two outputs in one merge, and three give one. For 3 wanted, half is 1 and odd
  // is true: 5 + 3 = 8 inputs in 2 merges. For 4 wanted it is 10 inputs, also in 2 merges.
  const int half = amount / 2;
  const bool odd = amount % 2 != 0;
  const int inputs = 5 * half + (odd ? 3 : 0);
  const int merges = half + (odd ? 1 : 0);
  say(TextFormat::Format("{0} requires {1} {2} and {3} merges to obtain {4}. recursing to previous chain level", name,
                         inputs, previous->PrefabName, merges, amount));
  // The inputs become the amount wanted one level down, where objects in hand are again
  // subtracted. With nothing owned, one object of level 3 takes 1 merge of three level 2 objects,
  // and those take 2 merges of eight level 1 objects, 3 merges in total.
  const int below = DrawnObject::GetNumMergesRequiredToObtain(context, previous->PrefabName, inputs,
                                                              DrawnObject::MergeCountStep::Recursion, log, includeDead);
  // A negative answer from below is passed up unchanged. Adding this level's merges to -1 would
  // turn the failure into a believable number.
  const int total = below < 0 ? below : merges + below;
  if (step == DrawnObject::MergeCountStep::First)
    say(TextFormat::Format("{0} requires a total of {1} to obtain {2}", name, total, amount));
  return total;
}

// DrawnObject's calls, kept under their names.

SaveData_DrawnObject DrawnObject::GetSaveDataObject() const {
  return ObjectSave::GetSaveDataObject(*this);
}

void DrawnObject::InitFromSaveData(SaveData_DrawnObject& saveData) {
  ObjectSave::InitFromSaveData(*this, saveData);
}

const std::map<std::string, std::string>& DrawnObject::RetiredEventTemplateReplacements() {
  return ObjectSave::RetiredEventTemplateReplacements();
}

DrawnObject* DrawnObject::LoadFromSave_Entity(const BoardSite& site, SaveData_DrawnObject* saveData,
                                              FromInstanceLoot droppedFromInstanceLoot) {
  return ObjectSave::LoadFromSave_Entity(site, saveData, droppedFromInstanceLoot);
}

DrawnObject::ObjectList DrawnObject::GetSaveList(const BoardContext& context) {
  return ObjectSave::GetSaveList(context);
}

bool DrawnObject::ShouldSaveToLevelFile() const {
  return ObjectSave::ShouldSaveToLevelFile(*this);
}

std::vector<SaveData_DrawnObject> DrawnObject::GetSaveDataForAllDrawnObjects(const BoardContext& context) {
  return ObjectSave::GetSaveDataForAllDrawnObjects(context);
}

std::optional<SaveData_DrawnObject> DrawnObject::Create_SaveData(const BoardSite& site,
                                                                 const DefinitionPtr_t& definition,
                                                                 const ItemSource& source) {
  return ObjectSave::Create_SaveData(site, definition, source);
}

std::optional<SaveData_DrawnObject> DrawnObject::Create_SaveData_BuildSite(const BoardSite& site,
                                                                           const std::shared_ptr<const BuildMenu_ItemDefinition>& buildingRow,
                                                                           const ItemSource& source) {
  return ObjectSave::Create_SaveData_BuildSite(site, buildingRow, source);
}

int DrawnObject::GetNumMergesRequiredToObtain(const BoardContext& context, std::string_view prefabName, int amount,
                                              MergeCountStep step, const MergeCountLog* log, IncludeDead includeDead) {
  // The recursion in ObjectSave comes back through this call, with the step set to Recursion so
  // that the opening and closing log lines are written once.
  return ObjectSave::GetNumMergesRequiredToObtain(context, prefabName, amount, step, log, includeDead);
}

}  // namespace ashvale

// Level loot orbs: reward orbs of saved objects put onto the board, and the bring-home rewards a
// level drops when it opens.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/PrefabNames.h"
#include "board/Board.h"
#include "board/BoardPrefabs.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/MetaCell.h"
#include "board/ObjectPlacement.h"
#include "board/data/SaveData_BringHome.h"
#include "board/data/SaveData_DrawnObject.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/Component_NGUI_LevelLootWorldButton.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr const char* kLevelRewardsLabel = "Script/Level_OrbRewardsLable";

// The names the reward-claim event lists for a saved object: what its orb carries whole, else itself.
void AppendClaimNames(const SaveData_DrawnObject& record, std::vector<std::string>& names) {
  // An orb's contents stand in for the orb: a record carrying prefabs A and B adds A and B but not
  // its own name. A bundle that is absent or empty falls through to the record's own prefab name.
  if (record.m_customLootData && record.m_customLootData->m_instanceLoot &&
      !record.m_customLootData->m_instanceLoot->empty()) {
    // Null entries and entries without a prefab name are skipped. The return below still applies
    // then, so a bundle made up only of such entries adds nothing.
    for (const auto& carried : *record.m_customLootData->m_instanceLoot)
      if (carried && carried->m_prefabName) names.push_back(*carried->m_prefabName);
    return;
  }
  if (record.m_prefabName) names.push_back(*record.m_prefabName);
}

// The comma goes in only once there is text before it, so "a" and "b" give "a,b", and an empty
// list gives an empty string.
std::string Join(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += ',';
    joined += name;
  }
  return joined;
}

}  // namespace

DrawnObject* Level::CreateLevelLootOrb(const std::vector<SaveData_DrawnObject>& loadedObjs, std::string_view label,
                                       LootOrbSourceID lootOrbSource) {
  return CreateLevelLootOrb(GameBoardContext::CurrentSite(), loadedObjs, label, lootOrbSource);
}

DrawnObject* Level::CreateLevelLootOrb(const BoardSite& site, const std::vector<SaveData_DrawnObject>& loadedObjs,
                                       std::string_view label, LootOrbSourceID lootOrbSource) {
  LootOrb* orb = LootOrb::Create(site, loadedObjs, lootOrbSource);
  // A failed creation and an orb without an object both end as null here, so callers have to check
  // the result.
  DrawnObject* object = orb ? orb->Object() : nullptr;
  if (!object) return nullptr;
  object->ScaleRestingScale(1.5f);
  object->RestoreLocalScale();
  // The label is a localisation key that is looked up here, so callers pass the key and not
  // display text.
  object->SetLabel(ScriptLocalization::Get(label));
  object->CustomLootBundle().IsLevelReward = true;
  return object;
}

// The list is taken by value, so the new-item mark is set on this copy and the caller's records
// keep their own. It has to be set before the orb is created from them.
DrawnObject* Level::CreateLevelLootOrbNewItems(std::vector<SaveData_DrawnObject> loadedObjs, std::string_view label,
                                               LootOrbSourceID lootOrbSource) {
  for (SaveData_DrawnObject& record : loadedObjs) record.m_newItemFromLootOrb = true;
  return CreateLevelLootOrb(loadedObjs, label, lootOrbSource);
}

void Level::AttachRewardOrbParticles(DrawnObject& orb) {
  platform::GameObject* effect = BoardPrefabs::CreateFromPrefab(PrefabNames::kPrefabName_Particles_LevelLootOrb);
  // The effect is optional: without it the orb still drops, just with no particles.
  if (!effect) return;
  effect->transform().SetParent(&orb.transform(), platform::Transform::Keep::LocalPosition);
  // The offset is in the orb's local space, because the effect is now its child and follows it.
  effect->transform().SetLocalPosition({0.0f, 0.3f, 0.2f});
}

void Level::DropLevelLootOrb(DrawnObject& orb) {
  AttachRewardOrbParticles(orb);
  const Board* board = orb.GetBoard();
  // An orb without a board and a board that finds no cell both leave this empty, and the drop then
  // falls back to a free cell.
  const std::optional<MetaCell> nearest = board ? board->GetClosestMetaCellToScreenCenter() : std::nullopt;
  if (!nearest) {
    (void)ObjectPlacement::SwoopDropToFreeMetaCell(orb);
    return;
  }
  ObjectPlacement::SwoopDropToMetaCell(orb, *nearest, orb.Position2D());
}

// Splits the records in two: each labelled one is restored as its own orb, and the rest share a
// single new orb. Five records with two labelled give two restored orbs and one orb holding three.
// The list is taken by value because loose records are moved out of it.
void Level::BringHomeItems_Drop(const BoardSite& site, std::vector<SaveData_DrawnObject> loadedObjs) {
  std::vector<SaveData_DrawnObject> loose;
  for (SaveData_DrawnObject& record : loadedObjs) {
    if (!record.m_exists_objectLabelComponent) {
      loose.push_back(std::move(record));
      continue;
    }
    // An orb saved with its label comes back as it was.
    DrawnObject* restored =
        DrawnObject::LoadFromSave_Entity(site, &record, DrawnObject::FromInstanceLoot::No);
    // A failed restore is logged and the loop goes on, so one bad record does not hold back the
    // others.
    if (restored) {
      DropLevelLootOrb(*restored);
    } else {
      platform::EngineLog::LogError("Level: a bring-home orb (" + record.m_prefabName.value_or("?") +
                                    ") cannot be restored");
    }
  }
  // When every record was a labelled orb there is nothing left to wrap, and no empty orb is
  // requested.
  if (loose.empty()) return;
  if (DrawnObject* orb = CreateLevelLootOrb(site, loose, kLevelRewardsLabel, LootOrbSourceID::LevelReward)) {
    DropLevelLootOrb(*orb);
  } else {
    platform::EngineLog::LogError("Level: the bring-home rewards (" + std::to_string(loose.size()) +
                                  " objects) cannot be put into an orb");
  }
}

// True means that rewards were found and a drop was attempted, not that every orb reached the
// board, since failures further down are only logged. Build calls this after the board and the
// saved state are in place.
bool Level::BringHomeItems_CheckForAndDrop() {
  if (!m_data) return false;
  const std::string file = QVSaveLoad::GetBringItemsFilename(m_id);
  const std::shared_ptr<SaveData_BringHome> bringHome = QVSaveLoad::Load<SaveData_BringHome>(file);
  if (!bringHome || !bringHome->m_drawnObjectsData || bringHome->m_drawnObjectsData->empty()) return false;
  // A copy, because the drop consumes its list while the claim names below are still read from the
  // loaded record.
  std::vector<SaveData_DrawnObject> objects = *bringHome->m_drawnObjectsData;
  platform::EngineLog::Log("Level " + m_id + ": dropping " + std::to_string(objects.size()) +
                           " bring-home rewards");
  BringHomeItems_Drop(m_played.Site(), std::move(objects));
  if (IsAHomeArea()) {
    // The camp has its rewards: the world map's loot button counts none until the next win.
    Component_NGUI_LevelLootWorldButton::ClearLevelLootCount();
    std::vector<std::string> names;
    for (const SaveData_DrawnObject& record : *bringHome->m_drawnObjectsData) AppendClaimNames(record, names);
    QVAnalyticsHelper::SendRewardClaimEvent(Join(names), "appear");
  }
  return true;
}

}  // namespace ashvale

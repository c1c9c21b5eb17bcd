#include "game/chests/VictoryChestDelivery.h"

#include <memory>
#include <string>

#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/ObjectPlacement.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_BringHome.h"
#include "core/CurrencyID.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "game/chests/VictoryChestManager.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Where chests are made: the board being played, else off any board.
BoardSite CurrentSite() {
  const auto& board = VictoryChestManager::Services().board;
  Board* played = board ? board() : nullptr;
  return played ? BoardSite(*played) : BoardSite();
}

// Puts the chest on the board being played, jumping from the screen centre; the object that ends up
// on the board (an orb when it is full), or none when the object cannot be made here.
DrawnObject* PlaceOnBoard(SaveData_DrawnObject record) {
  DrawnObject* chest = DrawnObject::LoadFromSave_Entity(CurrentSite(), &record, DrawnObject::FromInstanceLoot::No);
  if (!chest) return nullptr;
  chest->SetRootPosition(Globals::GetScreenCenter_WorldSpace());
  return ObjectPlacement::JumpDropToFreeMetaCell_OrShoveIntoOrb(*chest, CreatedThisFrame::Yes,
                                                               VictoryChestDelivery::k_impactParticles,
                                                               ParentParticles::Yes, DrawnObject::ShakeCamera::Yes);
}

bool Charge(const MatchObjectDefinition& definition, std::int32_t price) {
  const CurrencySource source{definition.PrefabName, -1, std::nullopt};
  if (Currencies::Charge(CurrencyID::Premium, price, EnumEconSpendType::SPEEDUP, &source).charged) return true;
  Currencies::ShowNotEnoughPremiumCurrency(false);
  return false;
}

// The camp's bring-home rewards as saved, with the record added: the file to save with the player's.
SaveSet WithBringHomeReward(SaveData_DrawnObject record) {
  const std::string bringHomeFile = QVSaveLoad::GetBringItemsFilename(QVSaveLoad::kHomeLevel);
  std::shared_ptr<SaveData_BringHome> bringHome = QVSaveLoad::Load<SaveData_BringHome>(bringHomeFile);
  if (!bringHome) bringHome = std::make_shared<SaveData_BringHome>();
  if (!bringHome->m_drawnObjectsData) bringHome->m_drawnObjectsData.emplace();
  bringHome->m_drawnObjectsData->push_back(std::move(record));
  SaveSet set;
  set.Add(bringHomeFile, std::move(bringHome));
  return set;
}

}  // namespace

std::optional<SaveData_DrawnObject> VictoryChestDelivery::CreateChestRecord(const MatchObjectDefinition& definition) {
  const std::shared_ptr<MatchObjectDefinition> shared = MatchObjectDefinition::Definitions[definition.PrefabName];
  std::optional<SaveData_DrawnObject> record =
      shared ? DrawnObject::Create_SaveData(CurrentSite(), shared, ItemSource::Untracked) : std::nullopt;
  if (record) record->m_onTapCostPaid = true;
  return record;
}

std::optional<SaveData_DrawnObject> VictoryChestDelivery::CreateOrbRecord(const SaveData_DrawnObject& carried) {
  LootOrb* orb =
      LootOrb::Create(CurrentSite(), std::vector<SaveData_DrawnObject>{carried}, LootOrb::LootOrbSource::VictoryChest);
  DrawnObject* object = orb ? orb->Object() : nullptr;
  if (!object) return std::nullopt;
  object->SetLabel(ScriptLocalization::Get(k_orbLabelTerm));
  SaveData_DrawnObject record = object->GetSaveDataObject();
  object->DestroyDrawnObject_Immediate(DeathReasonID::None);
  return record;
}

bool VictoryChestDelivery::CollectChest(std::int32_t slotIndex, VictoryChestPayment payment) {
  VictoryChestVO* slot = VictoryChestManager::Slot(slotIndex);
  if (!slot || !slot->IsNotEmpty()) return false;
  const VictoryChestServices& services = VictoryChestManager::Services();
  const std::shared_ptr<const MatchObjectDefinition> definition = services.Definition(slot->m_chestPrefabName);
  if (!definition) {
    platform::EngineLog::LogError("Victory chest " + slot->m_chestPrefabName +
                                  " has no object definition; it stays in its slot");
    return false;
  }
  const bool paid = payment == VictoryChestPayment::Gems;
  const std::int32_t price = paid ? slot->GemCost() : 0;
  if (paid && !Currencies::CanAfford(CurrencyID::Premium, price)) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    return false;
  }
  std::optional<SaveData_DrawnObject> chest = CreateChestRecord(*definition);
  if (!chest) {
    platform::EngineLog::LogError("Victory chest " + slot->m_chestPrefabName + " cannot be made; it stays in its slot");
    return false;
  }
  if (services.InAHomeArea()) {
    DrawnObject* placed = PlaceOnBoard(*chest);
    if (!placed) {
      platform::EngineLog::LogError("Victory chest " + slot->m_chestPrefabName +
                                    " cannot be placed on the board; it stays in its slot");
      return false;
    }
    if (paid && !Charge(*definition, price)) {
      placed->DestroyDrawnObject_Immediate(DeathReasonID::None);
      return false;
    }
    // The camp's save takes the player file with it: board, emptied slot and charge in one set.
    VictoryChestManager::EmptyCollectedSlot(slotIndex, paid);
    if (!services.saveCampAndPlayerData || !services.saveCampAndPlayerData()) {
      // No camp to save it with: the chest leaves the board for the camp's bring-home rewards,
      // which are saved with the emptied slot, so the player file never goes without the chest.
      const bool isOrb = placed->gameObject().GetComponent<LootOrb>() != nullptr;
      SaveData_DrawnObject record = placed->GetSaveDataObject();
      placed->DestroyDrawnObject_Immediate(DeathReasonID::None);
      std::optional<SaveData_DrawnObject> orb = isOrb ? std::optional<SaveData_DrawnObject>(record)
                                                      : CreateOrbRecord(record);
      if (!orb) {
        platform::EngineLog::LogError("Victory chest " + record.m_prefabName.value_or(std::string()) +
                                      " cannot be wrapped for the camp; it goes to the camp unwrapped");
        orb = std::move(record);
      }
      services.SavePlayerData(WithBringHomeReward(std::move(*orb)));
    }
    VictoryChestManager::UpdatedChests().Invoke();
    return true;
  }
  // Elsewhere the chest goes into the camp's bring-home rewards; the orb is made before anything
  // is charged, so a failure leaves the room and the wallet as they were.
  std::optional<SaveData_DrawnObject> orb = CreateOrbRecord(*chest);
  if (!orb) {
    platform::EngineLog::LogError("Victory chest " + slot->m_chestPrefabName +
                                  " cannot be wrapped for the camp; it stays in its slot");
    return false;
  }
  if (paid && !Charge(*definition, price)) return false;
  VictoryChestManager::CollectChest(slotIndex, paid, WithBringHomeReward(std::move(*orb)));
  return true;
}

}  // namespace ashvale

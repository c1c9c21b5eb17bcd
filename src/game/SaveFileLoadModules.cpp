/*
 * Runs four load steps of the same shape: each fills its live store from a save file, then
 * registers a getter that builds a record from that store whenever a save asks for one. The
 * loading is kept in static methods apart from the registration, so a reload can refill the store
 * while the getter stays in place. The work is done before ProtectedRun returns, so the promise it
 * hands back is already resolved.
 */
#include "game/SaveFileLoadModules.h"

#include <memory>

#include "game/InnerMetrics.h"
#include "game/eggbank/QVEggBankManager.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_EggBank.h"
#include "save/records/SaveData_InnerMetrics.h"
#include "save/records/SaveData_Purchase.h"

namespace ashvale {

// --- Tutorial

void TutorialDataLoadModule::LoadTutorial() {
  // A reload replaces the seen tips whole: what the file does not hold is unseen again.
  TomeTipManager::ResetAllProgress();
  if (const std::shared_ptr<SaveData_Tutorial> saved = QVSaveLoad::Load<SaveData_Tutorial>(SaveData_Tutorial::ID))
    TomeTipManager::InitFromSaveData(*saved);
}

platform::Promise TutorialDataLoadModule::ProtectedRun() {
  // If the load throws, the getter below is not registered.
  LoadTutorial();
  // The getter captures nothing and asks the manager at each call, so it gives the tips seen by
  // then, not those seen at load time.
  QVSaveLoad::SetSaveAccessor(SaveData_Tutorial::ID, []() -> QVSaveLoad::Record {
    return std::make_shared<SaveData_Tutorial>(TomeTipManager::GetSaveDataObject());
  });
  return platform::Promise::Resolved();
}

// --- Inner metrics

void MetricsDataLoadModule::LoadMetrics() {
  // The pointer is passed on untested, so Init has to accept null for a missing file.
  InnerMetrics::Init(QVSaveLoad::Load<SaveData_InnerMetrics>(SaveData_InnerMetrics::ID));
}

platform::Promise MetricsDataLoadModule::ProtectedRun() {
  LoadMetrics();
  QVSaveLoad::SetSaveAccessor(SaveData_InnerMetrics::ID, []() -> QVSaveLoad::Record {
    return InnerMetrics::GetSaveDataObject();
  });
  return platform::Promise::Resolved();
}

// --- Egg bank

void EggBankLoadModule::LoadEggBank() {
  // Without a file the bank is empty; the bank keeps the first six saved names that are templates.
  const std::shared_ptr<SaveData_EggBank> saved = QVSaveLoad::Load<SaveData_EggBank>(SaveData_EggBank::ID);
  // The bank is loaded even without a file, so that a reload does not leave earlier eggs in it.
  QVEggBankManager::LoadEggsFromSaveData(saved ? saved->m_collectedEggs : std::vector<std::string>{});
}

platform::Promise EggBankLoadModule::ProtectedRun() {
  LoadEggBank();
  QVSaveLoad::SetSaveAccessor(SaveData_EggBank::ID, []() -> QVSaveLoad::Record {
    return std::make_shared<SaveData_EggBank>(QVEggBankManager::EggNames());
  });
  return platform::Promise::Resolved();
}

// --- Purchase history

void PurchaseHistoryLoadModule::LoadPurchaseHistory() {
  (void)QVSaveLoad::Load<SaveData_PurchaseHistory>(SaveData_PurchaseHistory::ID);
}

platform::Promise PurchaseHistoryLoadModule::ProtectedRun() {
  LoadPurchaseHistory();
  // The count is taken from the store, not from the loaded record, so it is right only after the
  // load above.
  platform::EngineLog::Log("PurchaseHistoryManager: the purchase counts of " +
                           std::to_string(PurchaseHistoryManager::Count()) + " items loaded");
  QVSaveLoad::SetSaveAccessor(SaveData_PurchaseHistory::ID, []() -> QVSaveLoad::Record {
    return std::make_shared<SaveData_PurchaseHistory>(SaveData_PurchaseHistory::GetSaveDataObject());
  });
  return platform::Promise::Resolved();
}

}  // namespace ashvale

// A booster bought for gems in the mission prep: the charge and the booster written together.
#include <string>

#include "core/TestKillPoint.h"
#include "economy/Currencies.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr const char* kBoosterKillPoint = "DragonMissionBooster_Paid";

}  // namespace

bool DragonMissionsManager::BuyBoosterForGems(const std::string& boosterId) {
  const DragonMissionBooster* booster = GetBoosterById(boosterId);
  if (!booster || !m_saveData || m_fileUnreadable) return false;
  const Currencies::Amount price = booster->GemCost;
  if (price > 0 && !Currencies::CanAfford(CurrencyID::Premium, price)) return false;
  // The charge and the booster go into one save set with the player file, or neither does.
  m_deferSaves = true;
  if (price > 0) {
    const Currencies::ChargeResult gems = Currencies::Charge(CurrencyID::Premium, price, EnumEconSpendType::DM_BOOSTER,
                                                             nullptr, {}, {}, kSpendLocation);
    if (!gems.charged) {
      m_deferSaves = false;
      _log().Error("{0}", "The booster " + boosterId + " could not be charged (" + std::to_string(price) + " gems)");
      return false;
    }
  }
  SaveData_DragonMissionBoosters& inventory = GetOrCreateBoosterInventory(boosterId);
  inventory.InventoryCount += 1;
  TestKillPoint::Reach(kBoosterKillPoint);
  m_deferSaves = false;
  SaveWith(WithPlayerFile::Yes);
  platform::EngineLog::Log("DragonMissions: the booster " + boosterId + " is bought for " + std::to_string(price) +
                           " gems (" + std::to_string(inventory.InventoryCount) + " owned)");
  return true;
}

}  // namespace ashvale

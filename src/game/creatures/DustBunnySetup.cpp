/*
 * Chooses the start-up path for a loaded level and runs its steps in a fixed order. The area's
 * bunny record is selected before the spawner starts, because the spawner's Init reads the current
 * record to put saved bunnies back into their objects.
 */
#include "game/creatures/DustBunnySetup.h"

#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/creatures/DustBunnyHandlers.h"
#include "game/creatures/DustBunnySpawnHandler.h"

namespace ashvale {

void DustBunnySetup::OnLevelLoaded() {
  DragonHouseServices& services = DragonHouseManager::Services();
  if (services.InADragonHouseArea()) {
    InitInHouse();
  } else if (services.IsInCamp() && DragonHouseManager::IsMayhemActive()) {
    InitInCamp();
  }
}

void DustBunnySetup::InitInHouse() {
  DragonHouseServices& services = DragonHouseManager::Services();
  DragonHouseManager::UseHouseBunnies();
  DustBunnyInHouseHandler::CreateIfNotExist();
  DustBunnySpawnHandler::CreateIfNotExist();
  if (DustBunnySpawnHandler* spawner = DustBunnySpawnHandler::Instance()) spawner->Init();
  DragonHouseManager::NotifyAllMoodPoints();
  // Asked again here because this method is public and can be entered without the check in
  // OnLevelLoaded; outside the house area the dragons, deals, basket and tutorial steps are
  // skipped.
  if (services.InADragonHouseArea()) {
    services.SpawnDragonsIntoZones();
    DragonHouseManager::CheckDailyDeals();
    (void)DragonHouseManager::FlushBasket();
    services.ReportHouseEntered();
    DragonHouseManager::StartCampConnectionTutorial();
  }
}

void DustBunnySetup::InitInCamp() {
  DragonHouseManager::UseCampBunnies();
  DustBunnyInCampHandler::CreateIfNotExist();
  DustBunnySpawnHandler::CreateIfNotExist();
  if (DustBunnySpawnHandler* spawner = DustBunnySpawnHandler::Instance()) spawner->Init();
}

}  // namespace ashvale

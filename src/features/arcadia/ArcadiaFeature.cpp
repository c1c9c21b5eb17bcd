#include "features/arcadia/ArcadiaFeature.h"

#include <utility>

#include "core/GameSystem.h"
#include "core/QuorHandler.h"
#include "core/ReflectionUtils.h"
#include "features/arcadia/ArcadiaBeaconDataProvider.h"
#include "features/arcadia/ArcadiaConfigManager.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/arcadia/ArcanePowerSystem.h"
#include "features/beacons/BeaconMissionManager.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {

void ArcadiaFeature::Install() {
  ReflectionUtils::Register<ArcadiaSaveDataManager, GameSystem>();
  ReflectionUtils::Register<ArcadiaConfigManager, GameSystem>();
  ReflectionUtils::Register<ArcanePowerSystem, GameSystem>();

  BeaconMissionManager::SetArcadiaDataProvider(&ArcadiaBeaconDataProvider::Instance());
  ArcadiaConfigManager::SetRealmDataUpdated([] { ArcadiaBeaconDataProvider::Instance().MarkDirty(); });

  // The level saves carry the record while the player is in the realm.
  QVSaveLoad::SetArcadiaRecordGetter([]() -> QVSaveLoad::Record {
    const ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
    if (!save || !ArcadiaUtils::IsInArcadiaLevel()) return nullptr;
    return save->RecordForSave();
  });
}

void ArcadiaFeature::Install(GameContext& context) {
  ArcadiaHooks& hooks = context.Features().arcadia;
  hooks.arcanePowerAtMax = [] {
    const ArcanePowerSystem* power = QuorHandler::GetSystem<ArcanePowerSystem>();
    return !power || power->IsMaxLevel();
  };
  hooks.earnArcanePower = [](std::int32_t amount, DrawnObject& orb) {
    if (ArcanePowerSystem* power = QuorHandler::GetSystem<ArcanePowerSystem>()) power->EarnArcanePower(amount, &orb);
  };
  hooks.reloadFromSave = [] {
    if (ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>()) save->ReloadFromSave();
  };
}

}  // namespace ashvale

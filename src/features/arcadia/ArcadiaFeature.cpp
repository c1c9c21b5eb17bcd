#include "features/arcadia/ArcadiaFeature.h"

#include <utility>

#include "core/GameSystem.h"
#include "core/QuorHandler.h"
#include "core/ReflectionUtils.h"
#include "features/arcadia/ArcadiaArcanePackSystem.h"
#include "features/arcadia/ArcadiaAutoSaveSystem.h"
#include "features/arcadia/ArcadiaBeaconDataProvider.h"
#include "features/arcadia/ArcadiaBundleManager.h"
#include "features/arcadia/ArcadiaConfigManager.h"
#include "features/arcadia/ArcadiaControlledRngSystem.h"
#include "features/arcadia/ArcadiaFeatureBeacon.h"
#include "features/arcadia/ArcadiaLevelLoadVerifySystem.h"
#include "features/arcadia/ArcadiaOddsDisclosurePopup.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "features/arcadia/ArcadiaShopABTestSystem.h"
#include "features/arcadia/ArcadiaShopButton.h"
#include "features/arcadia/ArcadiaShopModalDefinition.h"
#include "features/arcadia/ArcadiaShopUnlockSystem.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/arcadia/ArcanePowerSystem.h"
#include "features/arcadia/ArcaneChestShopItem.h"
#include "features/arcadia/Modal_ArcadiaEntry.h"
#include "features/beacons/BeaconMissionManager.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "save/facade/QVSaveLoad.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

void ArcadiaFeature::Install() {
  ReflectionUtils::Register<ArcadiaSaveDataManager, GameSystem>();
  ReflectionUtils::Register<ArcadiaConfigManager, GameSystem>();
  ReflectionUtils::Register<ArcanePowerSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaBundleManager, GameSystem>();
  ReflectionUtils::Register<ArcadiaLevelLoadVerifySystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaAutoSaveSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaArcanePackSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaControlledRngSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaShopUnlockSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaShopABTestSystem, GameSystem>();

  // The realm's questions learn of its bundles from the bundle manager.
  ArcadiaUtils::Services utils;
  utils.bundlesReady = [] {
    const ArcadiaBundleManager* bundles = QuorHandler::GetSystem<ArcadiaBundleManager>();
    return bundles && bundles->AreBundlesReady();
  };
  ArcadiaUtils::InstallServices(std::move(utils));

  BeaconMissionManager::SetArcadiaDataProvider(&ArcadiaBeaconDataProvider::Instance());
  ArcadiaConfigManager::SetRealmDataUpdated([] { ArcadiaBeaconDataProvider::Instance().MarkDirty(); });

  // The level saves carry the record while the player is in the realm.
  QVSaveLoad::SetArcadiaRecordGetter([]() -> QVSaveLoad::Record {
    const ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
    if (!save || !ArcadiaUtils::IsInArcadiaLevel()) return nullptr;
    return save->RecordForSave();
  });
}

void ArcadiaFeature::RegisterTemplates(platform::Engine& engine) {
  RegisterArcadiaBeaconTemplate(engine);
  RegisterArcadiaEntryTemplate(engine);
  RegisterArcadiaOddsDisclosureTemplates(engine);
  RegisterArcadiaShopTemplates(engine);
  RegisterArcadiaShopButtonTemplate(engine);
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
  hooks.openArcanePack = [](DrawnObject& chest) {
    ArcadiaArcanePackSystem* packs = QuorHandler::GetSystem<ArcadiaArcanePackSystem>();
    if (!packs) return false;
    // A chest the contents cannot open stays as it was; the refusal is logged.
    (void)packs->OpenArcanePack(chest);
    return true;
  };
  hooks.openGemShop = [](bool fromCannotAfford) {
    PopupManager::Show(ArcadiaShopModalDefinition::GetDefinitionForArcadiaShop(ShopV2_Tab_Behavior::Gems, fromCannotAfford),
                       fromCannotAfford ? PopupAdditionMode::REPLACE : PopupAdditionMode::STACK);
  };
  hooks.reloadFromSave = [] {
    if (ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>()) save->ReloadFromSave();
  };
}

}  // namespace ashvale

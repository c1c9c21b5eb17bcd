/*
 * Runs the entry into a level as one chain of checks followed by the charge and the load; a failed
 * check ends it with false. The level table, the save connection, the save's map version and the
 * game itself are checked before the charge, so a refusal there costs no chalices. Only after the
 * charge is the level remembered, the back path extended and the load requested. The cost rule is
 * a separate function of the level's data and of whether a save is resumed.
 */
#include "features/worldmap/LevelEntry.h"

#include <algorithm>

#include "core/CurrencyID.h"
#include "core/ErrorReporting.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "economy/WalletServices.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/IWorldMap.h"
#include "features/worldmap/WorldMapServices.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSyncManager.h"
#include "ui/AndroidBackPathItem.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Saved version 3 against current version 5 reads "version=3, expected=5".
std::string VersionDetail(std::int32_t saved, std::int32_t current) {
  return "version=" + std::to_string(saved) + ", expected=" + std::to_string(current);
}

// Event and dragon-house levels keep their saves: the level's delete refuses them.
bool HasProtectedSave(const LevelData& data) {
  return data.IsEventLevel() || data.IsDragonHouseLevel();
}

void ShowLevelUpdatedDialog() {
  PopupManager::Show(
      ModalGeneric1ButtonDefinition::Presets::Simple1Button(ScriptLocalization::Get(LevelEntry::kLevelUpdatedTitle),
                                                            ScriptLocalization::Get(LevelEntry::kLevelUpdatedBody),
                                                            ScriptLocalization::Script::Button_Okay(), false),
      PopupAdditionMode::STACK);
}

}  // namespace

// A cost of 10 with 3 exits without end makes 13 for a resumed save, or 12 if the boosted cap is
// 12. Without a save to resume, the 10 is returned as it is.
std::int64_t LevelEntry::EnergyCost(const LevelData& data, bool resumesSave) {
  std::int64_t cost = data.EnergyCost;
  if (cost <= 0) return 0;
  if (resumesSave) {
    // A negative exit count adds nothing, so it cannot make resuming cheaper.
    cost += std::max<std::int64_t>(0, data.TimesExitedWithoutEnd);
    cost = std::min<std::int64_t>(cost, Currencies::GetCurrencyCapWithBoost(CurrencyID::Energy));
  }
  return cost;
}

bool LevelEntry::TryEnterLevelAndChargeProperEnergyCost(const std::string& levelID, bool addCurrentLevelToAndroidStack,
                                                        const std::function<void()>& hidePanel,
                                                        WorldMapLocation* mapLocation) {
  // A malformed id never reaches the table; it ends in the same null, and the same refusal, as an
  // id the table lacks.
  LevelData* data = LevelData::IsValidLevelId(levelID) ? LevelDataManager::Item(levelID) : nullptr;
  if (!data) {
    platform::EngineLog::LogError("WorldMap: the level '" + levelID + "' is not in the level table; it is not entered");
    return false;
  }

  // The game sends a level request back to the world map while the save is not connected: the
  // entry is refused before anything is charged or deleted.
  if (const IQVSyncManager* manager = QVSyncManager::Peek();
      manager && manager->IsEnabled() && !manager->IsConnected()) {
    platform::EngineLog::LogWarning("WorldMap: the save is not connected; " + levelID +
                                    " is not entered and nothing is charged");
    return false;
  }

  if (Level::LevelSaveFileExists(levelID)) {
    const std::int32_t saved = Level::GetSaveFileMapVersion_IfSaveExists(levelID);
    const std::int32_t current = data->MapVersion;
    // Any difference counts, whether the save is older or newer than the level's map. The camp and
    // protected levels are reported and fall through to the charge below; other levels lose the
    // save and stop here.
    if (saved != current) {
      if (data->IsAHomeArea) {
        ErrorReporting::RecordException("UnexpectedLevelVersion", "Camp had unexpected version",
                                        ErrorKeys{{"error_detail", VersionDetail(saved, current)}});
      } else if (HasProtectedSave(*data)) {
        // A protected save can never be deleted, so refusing the entry would lock the level out for
        // good: like the camp's, it is reported and the level is entered with it.
        ErrorReporting::RecordException(
            "UnexpectedLevelVersion", "Protected level had unexpected version",
            ErrorKeys{{"error_detail", VersionDetail(saved, current)}, {"level_protect", levelID}});
      } else {
        // The card goes away before the dialog appears; the callback may be empty. Returning false
        // means the player has to enter again, and once the save is gone that attempt skips this
        // version check and pays the plain cost.
        if (hidePanel) hidePanel();
        Level::DeleteSaveFileAndBackup(data, Game::Instance());
        if (mapLocation) mapLocation->HideInProgressText();
        ShowLevelUpdatedDialog();
        return false;
      }
    }
  }

  // This check has to stay ahead of the charge, or chalices would be taken for a level that
  // nothing can load.
  Game* game = Game::Instance();
  if (!game) {
    platform::EngineLog::LogError("WorldMap: there is no game to load " + levelID);
    return false;
  }
  // A free level skips the file look-up, as its cost is 0 whether or not a save exists.
  const std::int64_t cost = EnergyCost(*data, data->EnergyCost > 0 && Level::LevelSaveFileExists(levelID));
  if (cost > 0) {
    if (!Currencies::CanAfford(CurrencyID::Energy, cost)) {
      WorldMapServices::InUse().showNotEnoughEnergyDialog(cost);
      return false;
    }
    const Currencies::ChargeResult charged = Currencies::Charge(CurrencyID::Energy, cost);
    // The charge reports its own success, so a charge that fails after the affordability check
    // still ends in the same dialog and no load.
    if (!charged.charged) {
      WorldMapServices::InUse().showNotEnoughEnergyDialog(cost);
      return false;
    }
    const WalletServices& wallet = Currencies::Services();
    // The spend callback is optional. The event carries the amount the charge reports as removed,
    // not the cost that was asked for.
    if (wallet.sendEconSpendEvent) {
      EconSpendEvent event;
      event.currency = CurrencyID::Energy;
      event.spendType = EnumEconSpendType::PLAY_LEVEL;
      event.levelId = levelID;
      event.itemId = -1;
      event.amount = charged.removed;
      wallet.sendEconSpendEvent(event);
    }
  }

  // From here on nothing refuses the entry, so a refused one leaves the most recent level and the
  // back path as they were.
  if (IWorldMap* map = IWorldMap::InUse()) map->SetMostRecentLevel(levelID);
  if (addCurrentLevelToAndroidStack) AndroidBackPathItem::AddWorldMap();
  platform::EngineLog::Log("WorldMap: entering " + levelID +
                           (cost > 0 ? " for " + std::to_string(cost) + " chalices" : std::string(" free of charge")));
  game->LoadLevel(levelID);
  return true;
}

}  // namespace ashvale

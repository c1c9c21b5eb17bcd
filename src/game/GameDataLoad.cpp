/*
 * Builds the ordered list of modules that load the game's data and hands it to a loader, which the
 * caller then drives frame by frame. The list is filled in one pass: preparation modules first,
 * then the sheets, saves and feature managers, then the closing steps. Feature modules receive
 * their manager or hook from the game root while the list is built, so the root's features must
 * exist before the load starts. Two settings for the save modules are made in the middle of the
 * list, just ahead of the entries they concern.
 */
#include "game/GameDataLoad.h"

#include <memory>

#include "board/BoardContext.h"
#include "game/ABTestLoadModule.h"
#include "game/AskTrackingConsentModule.h"
#include "game/AssetBundleLoadModule.h"
#include "game/AssetMapLoadModule.h"
#include "game/AssetPreloaderModule.h"
#include "game/AudioManagerLoadModule.h"
#include "game/BreedsDataLoadModule.h"
#include "game/CinematicsDataLoadModule.h"
#include "game/CloudIsleLoadModule.h"
#include "game/CurrenciesScriptLoadModule.h"
#include "game/DragonDefinitionScriptLoadModule.h"
#include "game/DragonHouseLoadModule.h"
#include "game/DragonMissionsLoadModule.h"
#include "game/EggBankItemDropDataLoadModule.h"
#include "game/EggNestChestMapLoadModule.h"
#include "game/EnemyScriptLoadModules.h"
#include "game/EventsLoadModule.h"
#include "game/FlyByShopsManagerLoadModule.h"
#include "game/GameBoardHooks.h"
#include "game/GameRoot.h"
#include "game/GlobalsScriptLoadModule.h"
#include "game/GoalsScriptLoadModule.h"
#include "game/LandTilesetScriptLoadModule.h"
#include "game/LevelDataScriptLoadModule.h"
#include "game/LoadFinalisationModule.h"
#include "game/LocalisationLoadModule.h"
#include "game/LootTablesScriptLoadModule.h"
#include "game/MatchRecipeCleanupLoadModule.h"
#include "game/MatchRecipeScriptLoadModule.h"
#include "game/ObjectDefinitionsScriptLoadModule.h"
#include "game/ObjectStatesDataLoadModule.h"
#include "game/OwnedMonstersDataLoadModule.h"
#include "backend/ChinaAuthModule.h"
#include "game/PendingLoadModules.h"
#include "game/PlayerGameDataLoadModule.h"
#include "game/PostLoadCleanupModule.h"
#include "game/PostServicesInitModule.h"
#include "game/RoyalPassLoadModule.h"
#include "game/PreLoadModule.h"
#include "game/QuorHandlerLoadModule.h"
#include "game/SaveEssentialsLoadModule.h"
#include "game/SaveFileLoadModules.h"
#include "game/SaveLoadScriptLoadModule.h"
#include "game/DailyStreakLoadModule.h"
#include "game/DenChestConfigManagerLoadModule.h"
#include "game/DragonShrineLoadModule.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/RetentionChestsLoadModule.h"
#include "game/SeasonalOffersLoadModule.h"
#include "game/SettingsDataLoadModule.h"
#include "game/SleepingTimeDataLoadModule.h"
#include "game/TomeTipScriptLoadModule.h"
#include "game/TreasureTowerLoadModule.h"
#include "game/W2EManagerLoadModule.h"
#include "game/WeightedLootTableLoadModule.h"
#include "game/WorldMapDataLoadModule.h"
#include "game/experiments/KvStoreManagerLoadModule.h"
#include "game/experiments/VireqManagerLoadModule.h"
#include "game/shop/ShopLoadModules.h"
#include "save/sync/QVSyncManagerSQLite.h"

namespace ashvale {

// The loader is given the function that fills it, not a finished list. Ownership of the running
// loader passes to the caller, who has to keep it alive and tick it for the load to go on.
std::unique_ptr<PromiseGameModuleLoader> GameDataLoad::Start(const LoadGameDataParameters& parameters) {
  return PromiseGameModuleLoader::Start(parameters, &GameDataLoad::AddModules);
}

// Each make_shared runs a module's constructor here, while the list is being built; the loading
// work belongs to the loader's later run. The trailing numbers are running positions, and the
// header repeats their total and the range of each phase, so adding or removing a module means
// renumbering here and updating the header.
void GameDataLoad::AddModules(PromiseGameModuleLoader& loader, const LoadGameDataParameters& p) {
  // The three helpers take a module by its concrete type and move the pointer on, so no extra
  // reference to it stays behind. They capture the loader by reference and are valid only during
  // this call.
  const auto pre = [&]<class M>(std::shared_ptr<M> module) { loader.AddPreLoadModule(std::move(module)); };
  const auto script = [&]<class M>(std::shared_ptr<M> module) { loader.AddScriptModule(std::move(module)); };
  const auto post = [&]<class M>(std::shared_ptr<M> module) { loader.AddPostLoadModule(std::move(module)); };
  // The sheets are read with the data context of the game's boards.
  const SheetDataSource sheetData = [] { return GameBoardHooks::Context()->data; };
  // May be null. The entries below that need something from the game then get a null pointer or an
  // empty function, and the list keeps its full length and order.
  GameRoot* game = GameRoot::Of(p.Game);

  pre(std::make_shared<PreLoadModule>(p));                               // 1
  pre(std::make_shared<ABTestLoadModule>(p));                            // 2
  pre(std::make_shared<AssetMapLoadModule>(p));                          // 3
  pre(std::make_shared<AssetBundleLoadModule>(p));                       // 4
  pre(std::make_shared<LocalisationLoadModule>(p));                      // 5
  pre(std::make_shared<AssetPreloaderModule>(p));                        // 6
  pre(std::make_shared<ChinaAuthModule>(p));                             // 7
  // Placed well ahead of the daily streak (51) and the dragon house (53): the streak's source and
  // the house's services look in KvStoreManager first and fall back to a forced fetch when the
  // entry is not there.
  pre(std::make_shared<KvStoreManagerLoadModule>(p));                    // 8
  pre(std::make_shared<PostServicesInitModule>(p));                      // 9
  script(std::make_shared<GlobalsScriptLoadModule>(p));                  // 10
  script(std::make_shared<TomeTipScriptLoadModule>(p));                  // 11
  script(std::make_shared<LandTilesetScriptLoadModule>(p));              // 12
  script(std::make_shared<CurrenciesScriptLoadModule>(p));               // 13
  script(std::make_shared<LootTablesScriptLoadModule>(p));               // 14
  // The sheet source is passed as a function, so the board context is looked up when a module
  // calls it and not while the list is built. The context must exist by then, because the function
  // dereferences it without a test. Modules 15, 16, 18 and 19 share this source.
  script(std::make_shared<MatchRecipeScriptLoadModule>(p, sheetData));              // 15
  script(std::make_shared<ObjectDefinitionsScriptLoadModule>(p, sheetData));        // 16
  script(std::make_shared<ProjectilesScriptLoadModule>(p));              // 17
  script(std::make_shared<DragonDefinitionScriptLoadModule>(p, sheetData));         // 18
  script(std::make_shared<EnemyDefinitionScriptLoadModule>(p, sheetData));          // 19
  script(std::make_shared<EnemyScenarioDefinitionScriptLoadModule>(p));  // 20
  script(std::make_shared<VireqManagerLoadModule>(p));                   // 21
  PlayerGameDataLoadModule::InstallNewGameHook(p.Game);  // a new player's first record, written by module 22
  // The last good copy is kept once the player and level records have read (modules 22, 23), at the end.
  QVSyncManagerSQLite::SetCopyOnLoad(false);
  script(std::make_shared<SaveLoadScriptLoadModule>(p));                 // 22
  script(std::make_shared<LevelDataScriptLoadModule>(p));                // 23
  script(std::make_shared<BuildMenuDataScriptLoadModule>(p));            // 24
  script(std::make_shared<ShopMenuDataScriptLoadModule>(p));             // 25
  script(std::make_shared<GoalsScriptLoadModule>(p));                    // 26
  script(std::make_shared<ShoutsScriptLoadModule>(p));                   // 27
  // The next entry takes its hook out of the game's features at this moment, as a copy. A
  // loadDefinitions hook set after the list is built does not reach the module.
  script(std::make_shared<EggNestChestMapLoadModule>(p));                // 28
  script(std::make_shared<RetentionChestsLoadModule>(
      p, game ? game->Context().Features().dailyChests.loadDefinitions : std::function<void()>()));  // 29
  script(std::make_shared<MatchRecipeCleanupLoadModule>(p));             // 30
  script(std::make_shared<TimedShopMenuDataLoadModule>(p));              // 31
  script(std::make_shared<SleepingTimeDataLoadModule>(p));               // 32
  script(std::make_shared<CinematicsDataLoadModule>(p));                 // 33
  script(std::make_shared<EggBankItemDropDataLoadModule>(p, game));      // 34
  // The module gets a bare pointer and the features keep the ownership, so the shrine must already
  // be made here and must outlive the load.
  script(std::make_shared<DragonShrineLoadModule>(p, game ? game->Context().Features().dragonShrine.made.get() : nullptr));  // 35
  // The same class supplied the new-game hook set before module 22, so a new player's first record
  // is written well before this module has its own turn.
  script(std::make_shared<PlayerGameDataLoadModule>(p));                 // 36
  script(std::make_shared<SettingsDataLoadModule>(p));                   // 37
  script(std::make_shared<OwnedMonstersDataLoadModule>(p));              // 38
  script(std::make_shared<TutorialDataLoadModule>(p));                   // 39
  script(std::make_shared<ObjectStatesDataLoadModule>(p));               // 40
  script(std::make_shared<MetricsDataLoadModule>(p));                    // 41
  script(std::make_shared<AudioManagerLoadModule>(p));                   // 42
  script(std::make_shared<EggBankLoadModule>(p));                        // 43
  script(std::make_shared<PurchaseHistoryLoadModule>(p));                // 44
  script(std::make_shared<WorldMapDataLoadModule>(p));                   // 45
  script(std::make_shared<EventsLoadModule>(p));                         // 46
  script(std::make_shared<BreedsDataLoadModule>(p));                     // 47
  script(std::make_shared<SaveEssentialsLoadModule>(p));                 // 48
  script(std::make_shared<BillingLoadModule>(p));                        // 49
  script(std::make_shared<RoyalPassLoadModule>(p, game));                // 50
  // From here on several modules are bound to a manager of the root. The pointer is fetched once,
  // now; a manager created later would not be seen by its module.
  script(std::make_shared<DailyStreakLoadModule>(p, game ? game->DailyStreak() : nullptr));  // 51
  script(std::make_shared<ShopV2LoadModule>(p, game ? game->ShopV2Manager() : nullptr));  // 52
  // No manager is passed, because the dragon house is reached through the static
  // DragonHouseManager, whose services GameDragonHouseServices::Install supplies.
  script(std::make_shared<DragonHouseLoadModule>(p));                    // 53
  script(std::make_shared<W2EManagerLoadModule>(p));                     // 54
  script(std::make_shared<FlyByShopsManagerLoadModule>(p, game ? game->FlyByShops() : nullptr));  // 55
  script(std::make_shared<DragonMissionsLoadModule>(p, game ? game->DragonMissions() : nullptr));  // 56
  script(std::make_shared<WeightedLootTableLoadModule>(p));              // 57
  script(std::make_shared<CloudIsleLoadModule>(p, game ? game->CloudIsle() : nullptr));  // 58
  script(std::make_shared<SeasonalOffersLoadModule>(p, game ? game->SeasonalOffers() : nullptr));  // 59
  // As with the retention chests, the init hook is copied out of the features now, and without a
  // game the module gets an empty function.
  script(std::make_shared<DenChestConfigManagerLoadModule>(
      p, game ? game->Context().Features().denChest.init : std::function<void()>()));  // 60
  script(std::make_shared<QuorHandlerLoadModule>(p));                    // 61
  script(std::make_shared<TreasureTowerLoadModule>(p, game ? game->TreasureTower() : nullptr));  // 62
  post(std::make_shared<PostLoadCleanupModule>(p));                      // 63
  post(std::make_shared<AskTrackingConsentModule>(p));                   // 64
  // Has to stay the last entry: it reports the data as loaded, so a module placed after it would
  // still be loading when the game has already been told.
  post(std::make_shared<LoadFinalisationModule>(p));                     // 65
}

}  // namespace ashvale

#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "app/AndroidDeviceInfo.h"
#include "app/AshvaleAppConfig.h"
#include "assets/PrefabNames.h"
#include "board/data/MatchObjectDefinition.h"
#include "app/IAdsService.h"
#include "app/ICRMOfferManagementService.h"
#include "app/IPersistencyService.h"
#include "assets/QVSpriteAtlasAllocator.h"
#include "assets/audio/MusicManager.h"
#include "backend/QVNakamaCloudSave.h"
#include "backend/QVNakamaFriendService.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/QVAlarmClockManager.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "core/TaskExtension.h"
#include "economy/Currencies.h"
#include "economy/rewards/RenewableCurrencyManager.h"
#include "economy/rewards/RewardServices.h"
#include "economy/rewards/W2EManager.h"
#include "game/AttributionEvents.h"
#include "game/CRMRedeemHooks.h"
#include "game/CameraManager.h"
#include "game/GameNotifications.h"
#include "game/chinaterms/Modal_ChinaIDCheck.h"
#include "game/EggBankItemDropDataLoadModule.h"
#include "game/GameActionHandler.h"
#include "game/GameAutoPlayHooks.h"
#include "game/GameContext.h"
#include "game/GameBoardContext.h"
#include "game/GameDailyFeatures.h"
#include "game/GameBillingHooks.h"
#include "game/GameBoardHooks.h"
#include "game/GameCloudSave.h"
#include "game/GameCurrencyFlowHooks.h"
#include "game/GameCustomCallServices.h"
#include "game/GameDailyStreakSource.h"
#include "game/GameDataLoad.h"
#include "game/GameDragonHouseServices.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/GameDensHooks.h"
#include "game/GamePlayerDataHook.h"
#include "game/GameRewardsHooks.h"
#include "game/GameServices.h"
#include "game/GameSettingsHooks.h"
#include "backend/ChinaAuthenticationService.h"
#include "game/GameShopHooks.h"
#include "game/GameUIHooks.h"
#include "game/GameVictoryChestHooks.h"
#include "game/GoalManager.h"
#include "game/InputManager.h"
#include "game/Level.h"
#include "game/LevelAssetBundles.h"
#include "game/LevelData.h"
#include "game/LevelDataHooks.h"
#include "game/LevelDataManager.h"
#include "game/LevelUtils.h"
#include "game/LiveEventHooks.h"
#include "services/QVAnalyticsHelper.h"
#include "game/PopupFactory.h"
#include "game/PrefabSpriteBoardHooks.h"
#include "game/SaveFileLoadModules.h"
#include "game/TreasureTowerProgress.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DustBunnySetup.h"
#include "game/creatures/MonsterManager.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "game/experiments/QVExperimentState.h"
#include "game/experiments/VireqManager.h"
#include "game/hud/Component_NGUI_BringHomeMenu.h"
#include "game/hud/Component_NGUI_BuildMenu.h"
#include "game/hud/EggBankScreens.h"
#include "game/shop/Billing.h"
#include "game/shop/Component_NGUI_ShopMenu.h"
#include "game/shop/Component_NGUI_TimedShopMenu.h"
#include "game/shop/QVIAPStoreHelper.h"
#include "game/settings/Modal_Settings.h"
#include "game/shop/ShopV2Manager.h"
#include "game/widgets/DrawnObjectIconSite.h"
#include "game/widgets/VideoBooth.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "save/records/SaveData_DailyQuest.h"
#include "save/facade/QVSaveLoad.h"
#include "save/prefs/PlayerPrefsInspector.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSyncManager.h"
#include "services/QVAnalyticsHelper.h"
#include "services/Track.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/FreezeFrameController.h"
#include "ui/shell/FullscreenController.h"
#include "ui/shell/GuiManager.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/shell/DensShellHooks.h"

namespace ashvale {
namespace {

// The loading texts are terms: the loading screen shows them translated once the terms are there.
std::string LoadingScreenText(const std::string& term) {
  return ScriptLocalization::Has(term) ? ScriptLocalization::Get(term) : term;
}

// What the China sign-in asks of the game: whether its data is loaded, quitting, the error scene
// and the cloud save (set before the services that hold the sign-in start).
void InstallChinaSignInHooks() {
  ChinaSignInHooks chinaHooks;
  chinaHooks.gameDataLoaded = [] { return Game::IsLoaded(); };
  chinaHooks.quitGame = [] {
    if (Game* game = Game::Instance()) {
      UIPanelManager::HideHUD();
      game->QuitConfirmed();
    }
  };
  chinaHooks.loadErrorScene = [] {
    platform::Engine* engine = platform::Engine::Current();
    if (engine && engine->HasScene("Scene__Error")) engine->LoadScene("Scene__Error");
  };
  chinaHooks.cloudSave = [] { return GameCloudSave::Manager(); };
  chinaHooks.resetCredentialsCache = [] { Modal_ChinaIDCheck::ResetCredentialsCache(); };
  ChinaAuthenticationService::SetHooks(std::move(chinaHooks));
}

}  // namespace

Game::Boot Game::DefaultBoot(std::filesystem::path contentDir) {
  Boot boot;
  boot.startServices = [contentDir = std::move(contentDir)](QVServices::ConfigurationFunction onServicesReady) {
    InstallChinaSignInHooks();
    return StartServices(contentDir, std::move(onServicesReady));
  };
  boot.startDataLoad = [](const LoadGameDataParameters& parameters) { return GameDataLoad::Start(parameters); };
  boot.save = GameSaveSetup::Default();
  return boot;
}

OwnedMonsterManager::SaveNow Game::OwnedMonsterSaveNow() {
  return
      [](std::shared_ptr<const SaveData_OwnedMonsters> record) { (void)QVSaveLoad::SaveMonsters(std::move(record)); };
}

Game::Game(Boot boot)
    : platform::Component(platform::Ticks::Both),
      m_context(GameContext::AdoptProcessManagers()),
      m_contextInUse(std::make_shared<GameContext::Use>(*m_context)),
      m_boot(std::move(boot)),
      m_rewardServices(std::make_shared<RewardServices>()),
      m_w2eManager(std::make_unique<ashvale::W2EManager>(m_rewardServices)),
      m_renewableCurrencyManager(std::make_unique<RenewableCurrencyManager>(m_w2eManager.get(), m_rewardServices)) {
  for (const auto& installFeature : m_boot.features) installFeature(*m_context);
  m_ownedMonsters = std::make_unique<OwnedMonsterManager>(OwnedMonsterSaveNow());
  {
    // An assignments answer that replaced the state is announced on the root's event queue.
    ashvale::VireqManager::Services vireq;
    vireq.raiseUpdated = [this](const ashvale::VireqManager::VireqUpdateEventData& data) {
      m_systemEventManager.RaiseEvent(SystemEventType::VireqUpdated, data);
    };
    m_vireqManager = std::make_unique<ashvale::VireqManager>(std::move(vireq));
  }
  m_shopV2Manager = std::make_unique<ashvale::ShopV2Manager>();
  // The steps the root owns itself; the features that live across scenes fill theirs.
  // Merges and uses go out in batches; the clock of the batches runs every frame.
  m_steps.consolidatedAnalytics = [](float dt) { QVAnalyticsHelper::UpdateConsolidatedEvents(dt); };
  m_steps.vireqManager = [this] { m_vireqManager->Update(); };
  m_steps.drawnObjectManager = [] { GameBoardHooks::Update(); };
  m_steps.levelInput = [] { GameBoardHooks::LateUpdate(); };
  m_steps.worldMapInput = [] { InputManager::LateUpdate_WorldMap(); };
  m_steps.camera = [] {
    if (CameraManager* camera = CameraManager::Instance()) camera->LateUpdate_Custom();
  };
  m_steps.finalInput = [] { InputManager::FinalUpdate(); };
  m_steps.backButton = [this] { Update_AndroidBackButtonPress(); };
  m_steps.cloudSaveUpdate = [] { GameCloudSave::PerFrameUpdate(); };
  m_steps.uploadCampAndDragons = [] { QVNakamaCloudSave::UploadCampAndDragons(); };
  m_steps.storeUpdateState = [](float dt) { Billing::Update(dt); };
  QVNakamaCloudSave::SetGameRoot({[] { return IsLoaded(); }, [] { SetNakamaUploadPending(); }});
  GameCloudSave::SetGameFlags({[] { return didFirstSceneLoad; }, [] { return IsLoaded(); },
                               [] {
                                 if (Game* game = Instance()) game->Request_LoadWorldMap(false);
                               },
                               [] {
                                 if (Game* game = Instance()) {
                                   game->TerminateApp();
                                   game->ShowOwnershipFailurePopup();
                                 }
                               },
                               [](const std::string& id) -> const SaveData_Experiment* {
                                 const Game* game = Instance();
                                 return game && game->m_vireqManager ? game->m_vireqManager->GetExperiment(id) : nullptr;
                               },
                               [] {
                                 if (Game* game = Instance()) game->ReloadFromSave();
                               },
                               m_context->BoardInPlay()});
}

void Game::UninstallDrawnObjectManager() {
  BoardRegistries& registries = GameBoardHooks::Context()->Registries();
  if (registries.installedManager == &m_drawnObjectManager) registries.installedManager = nullptr;
}

Game::~Game() {
  CloseLink();
  if (s_instance == this) {
    s_instance = nullptr;
    GameCloudSave::Reset();
  }
  UninstallDrawnObjectManager();
}

void Game::SetGameState(GameStateID state) {
  if (state == s_gameState) return;
  platform::EngineLog::Log("Game: state " + ToString(s_gameState) + " -> " + ToString(state));
  s_gameState = state;
}

bool Game::IsSimulationPaused() {
  return GamePlace(s_instance).IsSimulationPaused();
}
bool Game::InAHomeArea() {
  return GamePlace(s_instance).InAHomeArea();
}
bool Game::InAwayLevel() {
  return GamePlace(s_instance).InAwayLevel();
}
bool Game::InHomeCampArea() {
  return GamePlace(s_instance).InHomeCampArea();
}
bool Game::InAnEventArea() {
  return GamePlace(s_instance).InAnEventArea();
}
bool Game::InAnEventArea_Type1_ResourceCollection() {
  return GamePlace(s_instance).InAnEventArea_Type1_ResourceCollection();
}
bool Game::InAnEventArea_Type2_ScorePuzzle() {
  return GamePlace(s_instance).InAnEventArea_Type2_ScorePuzzle();
}
bool Game::InADragonHouseArea() {
  return GamePlace(s_instance).InADragonHouseArea();
}
bool Game::InAChallengeArea() {
  return GamePlace(s_instance).InAChallengeArea();
}
bool Game::ShouldSaveInLevel() {
  return GamePlace(s_instance).ShouldSaveInLevel();
}

std::int32_t Game::CampScore() {
  if (InAHomeArea()) return s_instance->CurrentLevel()->Points;
  // Away from the camp: the running score of the camp's saved home statistics.
  const LevelData* camp = LevelDataManager::Item("Level_Home");
  return camp && camp->HomeStats ? camp->HomeStats->m_runningScore : 0;
}

const LevelStatus* Game::CurrentLevelStatus() const {
  return m_currentLevel.get();
}

// The hook tables the features installed, handed to the level and the HUD.
const LevelHooks& Game::LevelFeatureHooks() const {
  return LevelHooks::Installed();
}
const LiveEventHooks& Game::LiveEvents() const {
  return m_context->Features().liveEvents;
}

void Game::SetLevel(std::unique_ptr<Level> level) {
  m_currentLevel = std::move(level);
}

void Game::Awake() {
  s_instance = this;
  // What is installed below holds a link to this root, which lets go when the root goes.
  OpenLink();
  // The level table reads the data of the level being played and raises its events on the root.
  LevelDataHooks levelData;
  levelData.currentLevel = [root = Link()]() -> const LevelData* { return GamePlace(root.Get()).CurrentLevelData(); };
  levelData.raiseSystemEvent = [root = Link()](SystemEventType type) {
    if (GameRoot* game = root.Get()) game->SystemEventManager().RaiseEvent(type);
  };
  LevelDataManager::InstallHooks(std::move(levelData));
  // The friend service's inbox raises its parse event on the root's deferred queue.
  QVNakamaFriendService::SetDeferredEventQueue([root = Link()]() -> ashvale::SystemEventManager<SystemEventType>* {
    GameRoot* game = root.Get();
    return game ? &game->SystemEventManager() : nullptr;
  });
  // The board's actions (creating, merging ...) reach goals, hints and features through the hub.
  GameActionHandler::ConnectBoard();
  // Hit tests and level queries of the scene utilities answer from the current board.
  GameBoardHooks::Install(*this);
  // The watch-to-earn and renewable-currency managers' services, player-record parts and frames.
  GameRewardsHooks::Install(*this, *m_rewardServices);
  // The dragon asset switches read the live experiment configuration.
  ScalableDragonsExperimentData::SetLiveSource([] { return QVExperimentState::Data().ScalableDragonsExperimentData; });
  // The wallet's shared flows (gems lacking, chalice refills) ask the game where the player is.
  GameCurrencyFlowHooks::Install(Link());
  // The UI layers ask whether purchases are allowed, the tutorial switch, the level and the camera.
  const platform::Handle<Game> thisGame(this);
  GameUIHooks::Install(Link(), {[thisGame]() -> platform::Camera* {
                                  const Game* game = thisGame.Get();
                                  return game ? game->UIVFX_Camera.Get() : nullptr;
                                },
                                [] { return AndroidBackButtonOrESCPressed(); }});
  // The icons of both UI generations in the root's engine make their objects where the game plays.
  DrawnObjectIconSite::Install(engine(), [] { return GameBoardContext::CurrentSite(); });
  // The settings screens read and write the game's switches and save its settings record, through
  // the set the root keeps and makes its settings dialog with.
  m_context->SetSettings(GameSettingsHooks::Make(Link()));
  Modal_Settings::RegisterDialogTemplate(engine(), m_context->Settings());
  GameSettingsHooks::RegisterNoPurchaseModeDialogs(engine());
  // The screens' booth views film board objects with the root's booth.
  VideoBoothOfGame::Install(engine(), [thisGame]() -> ashvale::VideoBooth* {
    const Game* game = thisGame.Get();
    return game ? game->VideoBooth.Get() : nullptr;
  });
  // The victory chests' services, player-record part and screens.
  GameVictoryChestHooks::Install(*this, engine());
  // Where the player left the game is saved with the player data and read back at the next start.
  GamePlayerDataHook::Install(*this);
  // The dens' unlock, claimable chest and player data values answer for this root.
  GameDensHooks::Install(Link());
  Currencies::InstallPlayerDataOwner();
  // The dragon house: its services, its player-record part and its per-frame level hooks.
  GameDragonHouseServices::Install(*this);
  // The daily streak's experiment record comes from the key-value store.
  GameDailyStreakSource::Install();
  // The shops: their records start afresh, their player-data parts and purchase counts are owned.
  GameShopHooks::Install(*this, engine());
  EggBankScreens::Install({[thisGame](const std::string& reason, const std::vector<const DrawnObject*>& newObjects) {
                             GameCustomCallServices::SaveNow(thisGame.Get(), reason, newObjects);
                           },
                           [thisGame] { return GamePlace(thisGame.Get()).CurrentLevelId(); },
                           m_context->BoardInPlay()});
  EggBankItemDropDataLoadModule::InstallCampDuplicates(m_context->BoardInPlay());
  // The auto-play's finders reach the dragons, the fog areas and the wind loot.
  GameAutoPlayHooks::Install(*this);
  GameBillingHooks::Install(*this);
  if (const auto& createDragonMissions = m_context->Features().dragonMissions.create)
    m_dragonMissions = createDragonMissions(*this);
  if (const auto& createCloudIsle = m_context->Features().cloudIsle.create) {
    m_cloudIsle = createCloudIsle(*this);
    m_steps.cloudIsleManager = [this] { m_cloudIsle->Update(); };
  }
  if (const auto& createFlyByShops = m_context->Features().flyByShops.create) {
    m_flyByShops = createFlyByShops(*this);
    m_steps.flyByShopsManager = [this](float dt) { m_flyByShops->Update(dt); };
  }
  if (const auto& attachBoutique = m_context->Features().boutique.attach) attachBoutique(*this);
  if (const auto& attachBeacons = m_context->Features().beacons.attach) attachBeacons(*this);
  if (const auto& createSeasonalOffers = m_context->Features().seasonalOffers.create) {
    m_seasonalOffers = createSeasonalOffers(*this);
    m_steps.seasonalOffersManager = [this](float dt) { m_seasonalOffers->Update(dt); };
  }
  if (const auto& createTreasureTower = m_context->Features().treasureTower.create)
    m_treasureTower = createTreasureTower(*this);
  if (const auto& createDailyStreak = m_context->Features().dailyStreak.create) m_dailyStreak = createDailyStreak(*this);
  if (DragonShrineHooks& shrine = m_context->Features().dragonShrine; shrine.create) shrine.made = shrine.create(*this);
  if (const auto& attachDailyChests = m_context->Features().dailyChests.attach) attachDailyChests(*this);
  if (const auto& attachDailyPass = m_context->Features().dailyPass.attach) attachDailyPass(*this);
  {
    // The daily features follow the camp's dragon power: the chests first, then the quest.
    LevelHooks hooks = LevelHooks::Installed();
    hooks.dailyOnCampLoaded = [link = Link()](std::int32_t total) {
      // The quest unlocks on the home camp's dragon power only, not on the power of another
      // level's board.
      const auto* game = dynamic_cast<const Game*>(link.Get());
      const bool homeCamp = game && Level::IsHomeLevel(game->m_nextLevelID);
      DailyFeaturesDragonPower(link.Get(), total, homeCamp ? DailyPowerMoment::CampBuilt : DailyPowerMoment::OtherLevelBuilt);
    };
    hooks.dailyQuestRequests = [link = Link()](const std::string& definitionName) {
      GameRoot* root = link.Get();
      const IDailyQuestManager* quest = root ? root->DailyQuest() : nullptr;
      const std::optional<std::string> requested = quest ? quest->RequestedItemId() : std::nullopt;
      return requested && *requested == definitionName;
    };
    LevelHooks::Install(std::move(hooks));
  }
  GameBoardHooks::Context()->Registries().installedManager = &m_drawnObjectManager;
  m_sceneLoadedListener = engine().AddSceneLoadedListener([this](const std::string& name) { OnSceneLoaded(name); });
  m_self = std::make_shared<Game*>(this);
  m_gameDataLoaded = false;
  IsShuttingDown = false;
  IsChangingScenes = false;
  _isNakamaUploadPending = 0;
  s_gameState = GameStateID::GameLoad;
  // The shell's, the popup queue's, the full-screen and the freeze-frame state start afresh with the root.
  UIPanelManager::Reset();
  PopupManager::Reset();
  PopupManager::EnsureInstance();
  FullscreenController::Reset();
  FreezeFrameController::Reset();
  GuiManager::Reset();
  // Late-bound sprite atlases are answered from here on, before any service starts.
  QVSpriteAtlasAllocator::Initialise();
  // Template pictures are made from the board's icons.
  PrefabSpriteBoardHooks::Install(m_context->BoardInPlay());
  if (!m_boot.startServices) {
    platform::EngineLog::LogError("Game: nothing boots the services; the game stays on the loader screen");
    return;
  }
  const std::weak_ptr<Game*> self = m_self;
  const bool started = m_boot.startServices([self] {
    const auto game = self.lock();
    return game && *game && (*game)->OnServicesStarted();
  });
  // The saved experiments answer once the root's assignment client has started; until then every
  // setting keeps its default.
  AshvaleAppConfig::SetExperimentSource([self]() -> const AshvaleAppConfig::ExperimentOverrides* {
    const auto game = self.lock();
    ashvale::VireqManager* manager = game && *game ? (*game)->m_vireqManager.get() : nullptr;
    return manager && manager->IsVireqReady() ? manager : nullptr;
  });
  if (!started && !m_waitForCoreBootCompleted)
    platform::EngineLog::Log("Game: the services are not up yet; the game data loads once they are");
}

void Game::OnDestroy() {
  if (VideoBoothOfGame::Of(engine()) == VideoBooth.Get()) VideoBoothOfGame::Reset(engine());
  m_self.reset();
  CloseLink();
  UninstallDrawnObjectManager();
  if (m_sceneLoadedListener >= 0) engine().RemoveSceneLoadedListener(m_sceneLoadedListener);
  m_sceneLoadedListener = -1;
  m_systemEventManager.CleanUp();
  if (s_instance == this) s_instance = nullptr;
}

bool Game::OnServicesStarted() {
  if (ErrorReporting::didInitTimeout()) QVAnalyticsHelper::SendCrashlyticsTimeoutEvent();
  QVAnalyticsHelper::SendAndroidDeviceInfoEvent(AndroidDeviceInfo::GetInfo());
  // The store tags are read once, here: a test that registers later changes them at the next start.
  QVIAPStoreHelper::Init();
  AshvaleAppConfig::ReportAppInitExceptionIfExists();
  PlayerPrefsInspector::TryReportEntries();

  const std::weak_ptr<Game*> self = m_self;
  GameSaveSetup save = m_boot.save;
  save.onSyncError = [self](const std::string& code, const std::string& message) {
    const auto game = self.lock();
    if (game && *game) (*game)->OnSyncError(code, message);
  };
  m_saveSetupResult = save.Run(*this);
  if (m_saveSetupResult->Fatal()) {
    ShowFatalFailurePopup(m_saveSetupResult->message);
    return false;
  }
  // What the start found of the save: the database file, the sync manager, the older binary files.
  QVAnalyticsHelper::SendInitEvent(m_saveSetupResult->outcome == GameSaveSetup::Outcome::BinaryFallback ? "binary_fallback"
                                                                                                         : "sync_manager");

  // The local notifications: a start from a tapped one is reported, the rest go.
  m_notifications = GameNotifications::Make(Link());
  m_notifications->CheckIfAppWasLaunchedFromNotification();
  m_notifications->ClearAllNotifications();
  m_notifications->OnLaunch();

  // The server clock: measured now, the synchronised time follows once the answer is in.
  if (QVServices::HasTimerService()) QVServices::GetTimerService().UpdateRemoteTime();
  m_waitForCoreBootCompleted = true;
  // The developer wipe of every save reloads the managers from the emptied save.
  QVSaveLoad::SetReloadFromSave([self] {
    const auto game = self.lock();
    if (game && *game) (*game)->ReloadFromSave();
  });
  // A saved camp or dragon file owes visitors a new copy of the camp, uploaded once a burst of saves
  // has passed.
  QVSaveLoad::SetFilesWrittenListener([](const std::vector<std::string>& fileIds) {
    if (QVNakamaCloudSave::OnFilesWritten(fileIds)) QVNakamaCloudSave::UploadCampForFriends();
  });
  // Its confirmation is a stacked two-button dialog.
  QVSaveLoad::SetConfirmDialog([](const std::string& title, const std::string& text, const std::string& actionLabel,
                                  std::function<void()> onConfirm) {
    PopupManager::Show(ModalGeneric2ButtonDefinition::Presets::Simple2Button(title, text, actionLabel, true,
                                                                             std::move(onConfirm)),
                       PopupAdditionMode::STACK);
  });
  AshvaleAppConfig::LoadRemoteApplicationSettings();
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::game_services_init);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::game_services_init);
  return true;
}

void Game::ShowFatalFailurePopup(const std::string& reason) {
  // The game stops here: the root's frames end, so nothing plays on while nothing can be saved.
  platform::EngineLog::LogError("Game: the save cannot be used; the game stops (" + reason + ")");
  QVAnalyticsHelper::SendSaveEvent("fatal_error");
  SetEnabled(false);
  if (platform::GameObject* popup = fatalFailurePopup.Get()) popup->SetActive(true);
}

void Game::OnSyncError(const std::string& code, const std::string& message) {
  platform::EngineLog::LogError("Game: the sync manager stopped: " + code + " " + message);
  QVAnalyticsHelper::SendSaveEvent("sync_error_event");
  TerminateApp();
  if (platform::GameObject* popup = fatalFailurePopup.Get()) popup->SetActive(true);
}

void Game::OnDataLoadStopped(const APromiseGameLoadModule& failed) {
  const std::exception_ptr error = failed.Exception();
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const QVUnreadableRowError& unreadable) {
    StopOnUnreadableRow(unreadable.Row());
  } catch (...) {
    // Any other failure was reported by the loader with its module.
  }
}

void Game::StopOnUnreadableRow(const QVUnreadableRow& row) {
  platform::EngineLog::LogError("Game: the saved " + row.Describe() + "; the game stops and the row is left as it is");
  QVAnalyticsHelper::SendSaveEvent("fatal_error");
  if (IQVSyncManager* manager = QVSyncManager::Peek()) manager->SetEnabled(false, false);
  TerminateApp();
  if (platform::GameObject* popup = fatalFailurePopup.Get()) popup->SetActive(true);
}

void Game::TerminateApp() {
  platform::EngineLog::LogError("Terminate the app! Go to SceneID.Scene__Error and never return.");
  if (s_gameState == GameStateID::Error) return;
  SetEnabled(false);
  SetLevel(nullptr);
  SetGameState(GameStateID::Error);
  SetScene(SceneID::Scene__Error);
  if (engine().HasScene("Scene__Error")) engine().LoadScene("Scene__Error");
  PopupManager::CloseAll();
}

void Game::Update() {
  if (s_gameState == GameStateID::Terminated) return;
  const float dt = static_cast<float>(engine().clock().deltaTime());
  if (m_steps.consolidatedAnalytics) m_steps.consolidatedAnalytics(dt);

  if (_isWaitingForFlushToLoadScene) {
    if (!_didReceiveFlushToLoadLevel) return;
    _isWaitingForFlushToLoadScene = false;
    _didReceiveFlushToLoadLevel = false;
    LoadUnityScene(_loadSceneIdAfterFlush, _waitingForFlushLoadingText);
  }
  if (!m_waitForCoreBootCompleted) return;

  if (!m_gameDataStartedLoading) {
    m_gameDataStartedLoading = true;
    if (const auto language = platform::LocalizationRuntime::TakeStartupReport())
      QVAnalyticsHelper::SendLanguageEvent(language->type, language->savedLanguage, language->systemLanguage,
                                           language->supportedLanguage);
    QVAnalyticsHelper::SendLoadEvent(LoadEventType::indicator_init);
    QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::indicator_init);
    if (m_boot.startDataLoad) m_dataLoad = m_boot.startDataLoad(GetLoadGameDataParams());
    if (!m_dataLoad) platform::EngineLog::LogError("Game: the game-data load could not start");
  }
  if (m_dataLoad && m_dataLoad->IsRunning()) {
    {
      // The saves the modules of this step ask for are written together at its end: one write of
      // the save database instead of one each.
      const QVSyncManager::WriteHold hold;
      m_dataLoad->Tick(dt);
    }
    if (const APromiseGameLoadModule* failed = m_dataLoad->FailedModule()) OnDataLoadStopped(*failed);
  }
  if (!m_gameDataLoaded) return;

  UpdateState();
  if (m_steps.backButton) m_steps.backButton();
  UpdateManagers(dt);
}

void Game::UpdateState() {
  switch (s_gameState) {
    case GameStateID::LoadingLevel:
      Update_FinishLevelLoad();
      break;
    case GameStateID::LoadingWorldMap:
      Update_FinishLoadingWorldMap();
      break;
    case GameStateID::LoadingTreasureTowerScene:
      Update_FinishLoadingTreasureTower();
      break;
    case GameStateID::LoadingFriendCamp:
      Update_FinishLoadingFriendCamp();
      break;
    case GameStateID::LoadingDragonMissionsWorldMap:
      Update_FinishLoadingDragonMissionsWorldMap();
      break;
    case GameStateID::InLevel:
      if (m_currentLevel) {
        m_currentLevel->Update();
        LiveEvents().levelFrame();
      } else {
        ErrorReporting::RecordException("GameStateInLevelException",
                                        "Something has gone horribly wrong: GameState == InLevel but CurrentLevel == "
                                        "null!");
        Request_LoadWorldMap(false);
      }
      break;
    default:
      break;
  }
}

void Game::UpdateManagers(float dt) {
  if (m_steps.vireqManager) m_steps.vireqManager();
  if (m_steps.drawnObjectManager) m_steps.drawnObjectManager();
  if (m_steps.w2eManager) m_steps.w2eManager();
  if (m_steps.flyByShopsManager) m_steps.flyByShopsManager(dt);
  if (m_steps.storeUpdateState) m_steps.storeUpdateState(dt);
  if (m_steps.renewableCurrencyManager) m_steps.renewableCurrencyManager();
  if (m_steps.cloudIsleManager) m_steps.cloudIsleManager();
  if (m_steps.seasonalOffersManager) m_steps.seasonalOffersManager(dt);
}

void Game::LateUpdate() {
  switch (s_gameState) {
    case GameStateID::GameLoad:
    case GameStateID::LoadingLevel:
    case GameStateID::LoadingWorldMap:
    case GameStateID::LoadingFriendCamp:
    case GameStateID::LoadingDragonMissionsWorldMap:
    case GameStateID::LoadingTreasureTowerScene:
    case GameStateID::Error:
      // Raised events wait in the queue until a place is reached.
      return;
    case GameStateID::InLevel:
      if (m_steps.levelInput) m_steps.levelInput();
      break;
    case GameStateID::WorldMap:
    case GameStateID::InDragonMissionsWorldMap:
      if (m_steps.worldMapInput) m_steps.worldMapInput();
      break;
    default:
      break;
  }
  if (m_steps.camera) m_steps.camera();
  if (m_steps.finalInput) m_steps.finalInput();
  UpdateUploadCountdown();
  m_systemEventManager.Update();
  if (m_gameDataLoaded && m_steps.cloudSaveUpdate) m_steps.cloudSaveUpdate();
}

void Game::OnDailyQuestDataRecieved(const SaveData_DailyQuest* record) {
  m_dailyQuest.reset();
  if (const auto& create = m_context->Features().dailyQuest.create) m_dailyQuest = create(*this, record);
}

void Game::UpdateUploadCountdown() {
  if (_isNakamaUploadPending <= 0) return;
  --_isNakamaUploadPending;
  if (_isNakamaUploadPending > 0) return;
  if (m_steps.uploadCampAndDragons) m_steps.uploadCampAndDragons();
}

LoadGameDataParameters Game::GetLoadGameDataParams() {
  LoadGameDataParameters p;
  p.DEBUG_TryLoadExternalABTestData = [](std::optional<std::string>& data) {
    data.reset();
    return false;
  };
  p.OnGameDataLoaded = [](bool loaded) {
    m_gameDataLoaded = loaded;
    // Every saved record has read: this database is the one to restore should it be damaged later.
    if (loaded)
      if (IQVSyncManager* manager = QVSyncManager::Peek()) manager->KeepLastGoodCopy();
  };
  p.FatalFailurePopup = fatalFailurePopup;
  p.Game = this;
  // The event-experiment variant handler joins with its feature.
  p.OnDailyQuestDataRecieved = [self = std::weak_ptr<Game*>(m_self)](const SaveData_DailyQuest* record) {
    const auto game = self.lock();
    if (game && *game) (*game)->OnDailyQuestDataRecieved(record);
  };
  p.PostInitEventAction = [] {};
  const std::weak_ptr<Game*> self = m_self;
  p.AskForTrackingConsent = [self](platform::Promise promise) {
    const auto game = self.lock();
    if (game && *game) (*game)->AskForTrackingConsent(std::move(promise));
  };
  return p;
}

void Game::PreSceneChange(bool saveState) {
  ReportLevelLeft();
  IsChangingScenes = true;
  if (saveState) SaveCurrentSceneAndPlayerData(true);
}

void Game::SaveCurrentSceneAndPlayerData(bool syncRemote) {
  if (QVSaveLoad::SAVE_DISABLED()) return;
  switch (m_currentScene) {
    case SceneID::APP_LOADER:
    case SceneID::GAME_LOADER:
    case SceneID::Scene__Error:
    case SceneID::Scene__Terminate:
      return;
    case SceneID::Scene_Level:
      TrySaveLevel_OrResetCompletedLevel(syncRemote);
      return;
    case SceneID::Scene_WorldMap:
      if (const auto& record = m_context->Features().worldMap.saveRecord) {
        if (auto saved = record()) QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySave(std::move(saved), syncRemote));
      }
      [[fallthrough]];
    default:
      m_sceneSave = QVSaveLoad::SaveEssentials(syncRemote);
      QVTaskExtensions::DoNotAwait(*m_sceneSave);
      return;
  }
}

void Game::TrySaveLevel_OrResetCompletedLevel(bool syncRemote) {
  Level* level = m_currentLevel.get();
  if (!level) return;
  LevelData* data = level->Data();
  if (!data || !data->Saves) {
    DeleteCurrentLevelNow(syncRemote);
    return;
  }
  if (AshvaleAppConfig::Settings().PreventLevelSaveDuringSceneSwitch && s_gameState != GameStateID::InLevel) return;
  if (DeleteCurrentLevel) {
    DeleteCurrentLevelNow(syncRemote);
    return;
  }
  if (m_ownedMonsters->IsLoaded()) m_ownedMonsters->UpdateAllOwnedMonsterDataFromCurrentLevel();
  ++data->TimesExitedWithoutEnd;
  platform::EngineLog::Log("Game: saving the level " + level->ID());
  const QVSaveLoad::LevelRecords records = level->GetSaveRecords();
  m_sceneSave =
      level->IsAHomeArea() ? QVSaveLoad::SaveCamp(records, syncRemote) : QVSaveLoad::SaveLevel(records, syncRemote);
  QVTaskExtensions::DoNotAwait(*m_sceneSave);
  const IQVSyncManager* manager = QVSyncManager::Peek();
  if (manager && manager->IsConnected()) LevelDataManager::ReTallyNumStarsEarned();
}

void Game::DeleteCurrentLevelNow(bool syncRemote) {
  if (!DeleteCurrentLevel) return;
  Level* level = m_currentLevel.get();
  if (level && level->Data() && !level->Data()->IsAHomeArea) {
    level->Data()->TimesExitedWithoutEnd = 0;
    Level::DeleteSaveFileAndBackup(level->Data(), this);
    (void)syncRemote;
  }
  DeleteCurrentLevel = false;
}

void Game::LoadLevel(const std::string& levelId) {
  if (!LevelData::IsValidLevelId(levelId)) {
    LevelData::ReportInvalidLevelId("Game::LoadLevel", levelId, {});
    return;
  }
  platform::EngineLog::Log("Game: loading the level " + levelId);
  const IQVSyncManager* manager = QVSyncManager::Peek();
  if (manager && manager->IsEnabled() && !manager->IsConnected()) {
    Request_LoadWorldMap();
    return;
  }
  PreSceneChange(true);
  SetGameState(GameStateID::LoadingLevel);
  platform::EngineLog::LogWarning("Load Level from XML Started: " + levelId);
  m_nextLevelID = levelId;
  const LevelData* data = LevelDataManager::Item(levelId);
  const std::string text = data && data->IsAHomeArea            ? "Script/Load_EnteringCamp"
                           : levelId == Board::k_arcadiaLevelId ? "Script/Load_Entering_Arcadia"
                                                                : "Script/Load_EnteringLevel";
  FlushAndLoadScene(SceneID::Scene_Level, text);
}

void Game::Update_FinishLevelLoad() {
  if (m_currentScene != SceneID::Scene_Level) return;
  const LevelData* next = LevelData::IsValidLevelId(m_nextLevelID) ? LevelDataManager::Item(m_nextLevelID) : nullptr;
  if (!next) {
    ErrorReporting::RecordException("Update_FinishLevelLoad", "Level loading state machine is broken");
    Request_LoadWorldMap(false);
    return;
  }
  using UI = UIPanelManager::State;
  const UI ui = Level::IsHomeLevel(m_nextLevelID)          ? UI::InHomeCampLevel
                : next->IsChallenge                        ? UI::InChallengeLevel
                : next->IsEventLevel()                     ? UI::InEventLevel
                : next->IsDragonHouseLevel()               ? UI::InDragonHouseLevel
                : m_nextLevelID == Board::k_arcadiaLevelId ? UI::InArcadiaLevel
                                                           : UI::InNormalLevel;
  if (!UIPanelManager::UpdateSceneTransition(ui)) return;
  SceneChangeCleanup();
  // Goals hold still while the board is built and its objects arrive.
  GoalManager::DisableGoalProgression();
  const Level::LoadResult result = Level::Load(this, m_nextLevelID);
  m_mostRecentLevelID = m_nextLevelID;
  SetGameState(GameStateID::InLevel);
  if (result.level) {
    InputManager::Current().allowDrag = true;
    if (CameraManager* camera = CameraManager::Instance())
      camera->SetUpForLevel(GameBoardContext::CurrentBoardContext().Services().InAnEventArea_Type2_ScorePuzzle(),
                            ScrollLockActive());
    platform::EngineLog::Log("Game: the level " + m_nextLevelID + " is built");
    Track::LevelLoadSuccessful(m_nextLevelID);
    GoalManager::HomeLoaded_RefreshHaveObjectGoals();
    GoalManager::RefreshActiveGoals();
    GoalManager::EnableGoalProgression();
    result.level->LoadComplete_StartPlaying();
    LiveEvents().levelStarted();
    // The dust bunnies of the house (or of the camp during a bunny mayhem) are set up.
    DustBunnySetup::OnLevelLoaded();
    // A camp that passed star goals hands out its alarm bonuses.
    if (result.level->IsAHomeArea()) {
      QVAlarmClockManager::OnEnterHome();
      GameCloudSave::OnEnterCamp();
      LiveEvents().tryLoadEvent();
      // The daily quest decides whether the timed shop draws new stock or reloads it.
      if (m_dailyQuest) {
        const auto* ship = MatchObjectDefinition::Definitions.Find(PrefabNames::kPrefabName_DailyQuest_Ship);
        const bool shipMissing =
            !ship || GameBoardContext::CurrentBoardContext().Registries().GetObjectCountOfType(*ship) == 0;
        m_dailyQuest->OnEnterCamp(shipMissing);
      } else {
        Component_NGUI_TimedShopMenu::OnEnterCamp();
      }
      if (m_seasonalOffers) m_seasonalOffers->OnEnterCamp();
      // The streak's camp entry, then its plinth in the home camp.
      if (m_dailyStreak) m_dailyStreak->OnHomeAreaLoaded(*result.level, Level::IsHomeLevel(m_nextLevelID));
    }
    // The camp's dragons on a mission leave the board.
    if (m_dragonMissions) m_dragonMissions->OnEnterCamp();
    // The partner starts loading rewarded videos (the first time only).
    if (ServiceLocator::Instance().HasService<IAdsService>()) QVServices::GetAdsService().PrepareRewardedVideo();
    // An attribution deep link waits for the camp's beacons, which are placed after this; any other
    // load drops a wait left over.
    const DeepLinkHooks& deepLink = m_context->Features().deepLink;
    if (deepLink.levelLoaded) deepLink.levelLoaded();
    if (result.level->IsAHomeArea() && deepLink.enteredCamp) deepLink.enteredCamp();
    // The home camp's beacons stand once it is built.
    if (Level::IsHomeLevel(m_nextLevelID))
      if (const auto& placeBeacons = m_context->Features().beacons.campLoaded) placeBeacons(*result.level);
    if (m_nextLevelID == Board::k_arcadiaLevelId) OnEnterArcadia();
    result.level->ShowLevelStartTipAndStartMusic();
    // Gifts waiting on the CRM service (in the camp) and a gold pass whose redeem waits.
    if (const auto& redeemsLoaded = CRMRedeemHooks::Get().levelLoaded) redeemsLoaded(m_nextLevelID);
    // Entering an event level counts as attending the current event.
    if (next->IsEventLevel()) {
      const std::optional<LiveEventInfo> event = LiveEvents().currentEvent ? LiveEvents().currentEvent() : std::nullopt;
      AttributionEvents::ReportEventEntered(event ? event->Type : QVEventType::Grinding, event ? event->EventId : "");
    }
    return;
  }
  SetLevel(nullptr);
  Track::ErrorLoadingLevel(m_nextLevelID);
  ErrorReporting::RecordException("LoadLevelFailed", "Failed to load level", ErrorKeys{{"level_fail", m_nextLevelID}});
  // A stored save that does not read is a damaged row: it stops the game and is never given up.
  if (result.unreadableSave) {
    ReportUnreadableRow(*result.unreadableSave);
    StopOnUnreadableRow(*result.unreadableSave);
    return;
  }
  // The goals were held still for the load; the world map and the next level count them again.
  GoalManager::EnableGoalProgression();
  Request_LoadWorldMap(false);
  // Only a save known not to fit the level (its map version) is given up, after a backup; a map or
  // build fault leaves it for the next try.
  if (result.failure == LevelLoadFailure::SaveVersion) {
    LevelData* data = LevelDataManager::Item(m_nextLevelID);
    if (data && !data->IsAHomeArea && !data->IsEventLevel() && !data->IsDragonHouseLevel())
      Level::DeleteSaveFileAndBackup(data, this);
  }
}

void Game::OnEnterArcadia() {
  SystemEventManager().RaiseEvent(SystemEventType::OnEnterArcadia, BoxedValue());
}

void Game::Request_LoadWorldMap(bool saveState) {
  platform::EngineLog::Log(std::string("Game: loading the world map") +
                           (saveState ? "" : " (the open level's state is not saved)"));
  LiveEvents().worldMapRequested();
  // Leaving the camp for the map reports its harvests.
  if (m_currentLevel && m_currentLevel->IsAHomeArea()) {
    const LevelStats& stats = LevelUtils::Stats();
    QVAnalyticsHelper::SendHarvestInfoEvent(&stats.harvestOrderUser(), &stats.harvestOrderAuto(), m_currentLevel->ID());
  }
  PreSceneChange(saveState);
  SetGameState(GameStateID::LoadingWorldMap);
  FlushAndLoadScene(SceneID::Scene_WorldMap, "Script/Load_FlyingToWorldMap");
}

void Game::Request_LoadHome() {
  const IQVSyncManager* manager = QVSyncManager::Peek();
  if (!manager || !manager->IsEnabled() || !manager->IsConnected()) {
    platform::EngineLog::Log("Game: the save is not connected; the world map is loaded instead of the camp");
    Request_LoadWorldMap();
    return;
  }
  // Leaving the separate realm for the camp reports what its board holds.
  if (m_currentLevel != nullptr && m_currentLevel->ID() == Board::k_arcadiaLevelId)
    TrySendItemListEvent(GameBoardContext::CurrentBoard(), GameBoardContext::CurrentRegistries().OffGridObjects());
  LoadLevel(Level::k_homeLevelId);
}

void Game::Request_LoadTreasureTowerScene() {
  if (s_gameState == GameStateID::LoadingTreasureTowerScene || s_gameState == GameStateID::InTreasureTowerScene) return;
  platform::EngineLog::Log("Game: loading the treasure tower");
  PreSceneChange(true);
  SetGameState(GameStateID::LoadingTreasureTowerScene);
  FlushAndLoadScene(SceneID::Scene_TreasureTower, "Dialogs/TreasureTower_Loading");
}

void Game::LoadFriendCamp(std::shared_ptr<QVUserModel> user, std::shared_ptr<QVFriendCamp> campData) {
  platform::EngineLog::Log("Game: visiting a friend's camp");
  // The place left behind is saved (and its level ended) as for any scene change.
  PreSceneChange(true);
  SetGameState(GameStateID::LoadingFriendCamp);
  SetScene(SceneID::SCENE_SWITCH);
  SceneExitCleanup();
  UIPanelManager::StartSceneTransition(LoadingScreenText("Script/Load_EnteringCamp"));
  StartRoutine(LoadFriendCampScene(std::move(user), std::move(campData)));
}

platform::Routine Game::LoadFriendCampScene(std::shared_ptr<QVUserModel> user,
                                            std::shared_ptr<QVFriendCamp> campData) {
  co_await platform::NextFrame{};
  const std::string name = ToString(SceneID::Scene_Camp);
  if (!engine().HasScene(name)) {
    platform::EngineLog::LogError("Game: there is no friend camp scene; the world map is loaded instead");
    Request_LoadWorldMap(false);
    co_return;
  }
  engine().LoadScene(name);
  co_await platform::NextFrame{};
  const auto& loadCamp = m_context->Features().friendCamp.loadCamp;
  if (!loadCamp || !loadCamp(user, campData)) {
    platform::EngineLog::LogError("Game: the friend camp scene has no camp; the world map is loaded instead");
    Request_LoadWorldMap(false);
  }
}

void Game::Update_FinishLoadingFriendCamp() {
  if (m_currentScene == SceneID::SCENE_SWITCH) return;
  SetLevel(nullptr);
  const auto& hooks = m_context->Features().friendCamp;
  if (!hooks.campReady || !hooks.campReady()) return;
  if (!UIPanelManager::UpdateSceneTransition(UIPanelManager::State::InFriendCamp)) return;
  SetGameState(GameStateID::InFriendCamp);
  if (hooks.hudLoaded) hooks.hudLoaded();
  MusicManager::StopTrack();
  MusicManager::StartTrack();
  SceneChangeCleanup();
  platform::EngineLog::Log("*Friend Camp Load Complete.*");
}

void Game::Request_LoadDragonMissionsWorldMap() {
  if (s_gameState == GameStateID::LoadingDragonMissionsWorldMap ||
      s_gameState == GameStateID::InDragonMissionsWorldMap)
    return;
  // The map opens only once the missions' environments bundle is in.
  if (!m_dragonMissions || !m_dragonMissions->AreAssetBundlesLoaded()) {
    platform::EngineLog::Log("Game: the dragon missions' bundles are not loaded; the missions map is not entered");
    return;
  }
  platform::EngineLog::Log("Game: loading the dragon missions world map");
  PreSceneChange(true);
  SetGameState(GameStateID::LoadingDragonMissionsWorldMap);
  FlushAndLoadScene(SceneID::Scene_DragonMissions_WorldMap, "Script/Load_FlyingToDragonMissionsWorldMap");
}

void Game::Update_FinishLoadingDragonMissionsWorldMap() {
  if (m_currentScene == SceneID::SCENE_SWITCH || _isWaitingForFlushToLoadScene) return;
  if (!UIPanelManager::UpdateSceneTransition(UIPanelManager::State::InDragonMissions)) return;
  SetLevel(nullptr);
  SceneChangeCleanup();
  platform::EngineLog::Log("*Dragon Missions World Map Load Complete.*");
  SetGameState(GameStateID::InDragonMissionsWorldMap);
  InputManager::Current().allowDrag = true;
  if (CameraManager* camera = CameraManager::Instance()) camera->SetUpForWorldMap();
  MusicManager::StopTrack();
  MusicManager::StartTrack();
}

void Game::ReloadFromSave() {
  ErrorReporting::LeaveBreadcrumb("Reload game with new cloud save - Start");
  // The level being played refers to rows of the level table, which is rebuilt below; it is left
  // unsaved anyway, so it goes first.
  SetLevel(nullptr);
  IPersistencyService* preferences =
      ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
  // The save is replaced whole: the shop records hold only what it holds, not this run's purchases.
  GameShopHooks::ResetRecords();
  if (const std::shared_ptr<SaveData_PlayerData> saved =
          QVSaveLoad::Load<SaveData_PlayerData>(SaveData_PlayerData::ID)) {
    saved->InitGameWithLoadedPlayerData(this, preferences);
    // The daily quest is made anew from the installed player record.
    std::optional<SaveData_DailyQuest> dailyQuest;
    if (saved->m_dailyQuestData) dailyQuest.emplace(*saved->m_dailyQuestData);
    OnDailyQuestDataRecieved(dailyQuest ? &*dailyQuest : nullptr);
  } else {
    Currencies::SetNewGameData();
    OnDailyQuestDataRecieved(nullptr);
  }
  // The watch-to-earn counters of the installed player file (handed over by its load).
  m_w2eManager->ReloadFromSave();
  if (const auto& reloadBeacons = m_context->Features().beacons.reloadFromSave) reloadBeacons();
  if (const auto& reloadRealm = m_context->Features().arcadia.reloadFromSave) reloadRealm();
  // The saved event state of the installed player file, and the event fetched anew.
  LiveEvents().reloadFromSave();
  // The experiment state of the installed save (its configuration stays as it was built at start).
  TaskExtension::FireAndForget(m_vireqManager->ReloadFromCloudSave());
  // The owned dragons from their file, into a new register (the level that held them went above).
  m_ownedMonsters = std::make_unique<OwnedMonsterManager>(OwnedMonsterSaveNow());
  m_ownedMonsters->Init(QVSaveLoad::Load<SaveData_OwnedMonsters>(SaveData_OwnedMonsters::ID));
  // The dragon missions read their file again, over the new register of owned dragons.
  if (m_dragonMissions) m_dragonMissions->ReloadFromSave();
  // The cloud isle reads its file again and rereads its sheets and experiment.
  if (m_cloudIsle) m_cloudIsle->ReloadFromSave();
  // The treasure tower reads its record of the installed save and its experiment anew.
  if (auto* tower = dynamic_cast<ITreasureTowerProgress*>(m_treasureTower.get())) tower->ReloadFromSave();
  // The daily streak rereads its sheets and experiment record and fits the installed save record.
  if (m_dailyStreak) m_dailyStreak->ReloadFromSave();
  // The dens forget the den and the shell's state, and load the den service again.
  DensShellHooks::ReloadFromSave();
  // The season: its progress and beacon files anew, the config fetched again.
  if (const auto& reloadSeason = m_context->Features().royalPass.reloadFromSave) reloadSeason();
  // The tips seen, the inner metrics, the egg list and the purchase counts, each from its file: an
  // essential save after the reload writes what the files hold now, not what was live before.
  TutorialDataLoadModule::LoadTutorial();
  MetricsDataLoadModule::LoadMetrics();
  EggBankLoadModule::LoadEggBank();
  PurchaseHistoryLoadModule::LoadPurchaseHistory();
  if (!AshvaleAppConfig::DRAGON_PAUSE_ENABLED()) CampAutonomyOn = true;
  if (const auto levels = LevelDataManager::ReloadFromSave(); !levels.Ok())
    platform::EngineLog::LogError("Game: the level table did not reload: " + levels.message);
  if (const auto goals = GoalManager::ReloadFromSave(); !goals.Ok())
    platform::EngineLog::LogError("Game: the goals did not reload: " + goals.message);
  // The offers of the installed save.
  if (ServiceLocator::Instance().HasService<ICRMOfferManagementService>()) QVServices::GetCRMOfferService().LoadOffers();
  m_context->Features().worldMap.UpdateHud();
  ErrorReporting::LeaveBreadcrumb("Reload game with new cloud save - End");
  Request_LoadWorldMap(false);
}

void Game::FlushAndLoadScene(SceneID sceneId, const std::string& loadText) {
  if (_isWaitingForFlushToLoadScene) {
    platform::EngineLog::Log("Game: a scene change waits for its flush already; " + ToString(sceneId) +
                             " is not loaded");
    return;
  }
  _isWaitingForFlushToLoadScene = true;
  _didReceiveFlushToLoadLevel = false;
  _loadSceneIdAfterFlush = sceneId;
  _waitingForFlushLoadingText = loadText;
  UIPanelManager::ShowLoadTransition(LoadingScreenText(loadText));
  StartRoutine(WaitThenFlushForScene(sceneId));
}

platform::Routine Game::WaitThenFlushForScene(SceneID sceneId) {
  co_await platform::WaitForSeconds{0.02f};
  // A failed flush left the scene's save unwritten: it is recorded and tried once more, and the
  // scene change goes on without counting it as saved.
  for (int attempt = 0; attempt < 2; ++attempt) {
    IQVSyncManager* manager = QVSyncManager::Peek();
    if (!manager || !manager->IsEnabled()) break;
    platform::Task<bool> flush = manager->Flush();
    co_await platform::WaitUntil{[&flush] { return flush.IsCompleted(); }};
    if (flush.IsCompletedSuccessfully() && flush.Result()) break;
    ++m_failedFlushes;
    ErrorReporting::RecordException(
        "SceneChangeFlushFailed",
        "The save flush before the scene change failed (attempt " + std::to_string(attempt + 1) + ")");
  }
  if (sceneId != SceneID::Scene_Level) {
    _didReceiveFlushToLoadLevel = true;
    co_return;
  }
  ErrorReporting::LeaveBreadcrumb("Flush and load scene=" + ToString(sceneId) + ", level=" + m_nextLevelID);
  UIPanelManager::SetLoadProgress(0.0f, "");
  const std::weak_ptr<Game*> self = m_self;
  if (!Level::IsHomeLevel(m_nextLevelID)) {
    LoadLevelBlocking(m_nextLevelID, [self](bool loaded) {
      const auto game = self.lock();
      if (game && *game) (*game)->OnLevelBundlesLoaded(loaded);
    });
    co_return;
  }
  const std::string levelId = m_nextLevelID;
  ErrorReporting::LeaveBreadcrumb("LoadLevelNonBlocking " + levelId + " : START...");
  LoadLevelNonBlocking(levelId, [self, levelId] {
    ErrorReporting::LeaveBreadcrumb("LoadLevelNonBlocking " + levelId + " : FLUSH!");
    const auto game = self.lock();
    if (game && *game) (*game)->_didReceiveFlushToLoadLevel = true;
  });
}

void Game::LoadLevelBlocking(const std::string& levelId, std::function<void(bool)> callback) {
  auto progress = [levelId](const AssetBundleProgressEventData& data) {
    if (data.numCachedRemaining > 0 && !Level::IsHomeLevel(levelId))
      UIPanelManager::SetLoadProgress(data.progress, data.bundleName);
  };
  LevelAssetBundles::LoadAllRequiredAssetBundlesForLevel(
      levelId, progress, progress,
      [levelId, callback = std::move(callback)](const AssetBundleMap& bundles,
                                                const std::optional<std::string>& error) {
        if (!error) {
          std::string names;
          for (const auto& [name, bundle] : bundles) names += (names.empty() ? "" : ",") + name;
          ErrorReporting::LeaveBreadcrumb("Loaded all required asset bundles for level=" + levelId + ": " +
                                          (names.empty() ? std::string("none") : names));
          callback(true);
          return;
        }
        ErrorReporting::RecordException("FailedToLoadLevelBundlesBlocking",
                                        "Failed to load all required bundles for level. return to world map",
                                        ErrorKeys{{"level_load_failed", levelId}, {"level_load_error", *error}});
        callback(false);
      });
}

void Game::LoadLevelNonBlocking(const std::string& levelId, std::function<void()> callback) {
  // Called back once: at the first report with no cached bundle left to come, or at the end.
  auto complete = [done = std::make_shared<bool>(false), callback = std::move(callback)] {
    if (*done) return;
    *done = true;
    callback();
  };
  LevelAssetBundles::LoadAllRequiredAssetBundlesForLevel(
      levelId, nullptr,
      [complete](const AssetBundleProgressEventData& data) {
        if (data.numCachedRemaining < 1) complete();
      },
      [levelId, complete](const AssetBundleMap&, const std::optional<std::string>& error) {
        if (!error) {
          ErrorReporting::LeaveBreadcrumb("Finished loading all asset bundles for level=" + levelId);
        } else {
          ErrorReporting::RecordException("FailedToLoadLevelBundlesNonBlocking",
                                          "Failed to load all required bundles for level. placeholders will remain",
                                          ErrorKeys{{"level_load_failed", levelId}, {"level_load_error", *error}});
        }
        complete();
      });
}

void Game::OnLevelBundlesLoaded(bool loaded) {
  ErrorReporting::LeaveBreadcrumb("LoadLevelBlocking " + m_nextLevelID + " done: " + (loaded ? "True" : "False"));
  if (loaded) {
    _didReceiveFlushToLoadLevel = true;
    return;
  }
  _isWaitingForFlushToLoadScene = false;
  _didFailToLoadOnlineLevel = true;
  // Back to where the player came from: the camp, else the world map; the network notice follows
  // once that scene is there.
  if (InHomeCampArea()) {
    Request_LoadHome();
  } else {
    Request_LoadWorldMap();
  }
}

void Game::LoadUnityScene(SceneID scene, const std::string& loadText) {
  const std::string name = ToString(scene);
  if (_isLoadingLevel) {
    platform::EngineLog::LogError("Tried to load a level while already loading a level! sceneId=" + name);
    return;
  }
  ErrorReporting::LeaveBreadcrumb("Load scene: " + name);
  _isLoadingLevel = true;
  SetScene(SceneID::SCENE_SWITCH);
  SceneExitCleanup();
  UIPanelManager::StartSceneTransition(LoadingScreenText(loadText));
  if (!engine().HasScene(name)) {
    // The place has no engine scene of its own in this build: the loader scene stays.
    platform::EngineLog::Log("Game: " + name + " has no scene of its own" +
                             (loadText.empty() ? std::string() : " (" + loadText + ")"));
    _isLoadingLevel = false;
    SendFinishV3Once();
    OnSceneLoaded(name);
    return;
  }
  engine().LoadScene(name);
  _isLoadingLevel = false;
  SendFinishV3Once();
}

void Game::SendFinishV3Once() {
  if (didSendFinishV3) return;
  didSendFinishV3 = true;
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::finish);
}

void Game::SceneExitCleanup() {
  m_systemEventManager.RaiseEvent(SystemEventType::SceneExit);
  // The old scene's dialogs go with it.
  PopupManager::CloseAll();
  GameBoardHooks::OnSceneExit();
  BouncingArrow::SceneExitCleanup();
  if (const auto& wellCleanup = m_context->Features().wishingWell.sceneExitCleanup) wellCleanup();
}

void Game::SetScene(SceneID scene) {
  if (m_currentScene != SceneID::SCENE_SWITCH) m_previousScene = m_currentScene;
  m_currentScene = scene;
  ErrorReporting::RecordKey("scene_current", ToString(m_currentScene));
  ErrorReporting::RecordKey("scene_prev", ToString(m_previousScene));
}

void Game::OnSceneLoaded(const std::string& name) {
  if (name == "Scene__GameLoader") {
    m_currentScene = SceneID::APP_LOADER;
    SetScene(SceneID::GAME_LOADER);
    return;
  }
  const auto scene = SceneFromName(name);
  if (!scene) return;
  SetScene(*scene);
  if (!didFirstSceneLoad) {
    didFirstSceneLoad = true;
    QVAnalyticsHelper::SendLoadEvent(LoadEventType::finish);
    GameCloudSave::OnFirstSceneLoad();
  }
  platform::EngineLog::Log("Scene finished loading: " + name + " with ID: " + std::to_string(static_cast<int>(*scene)));
}

void Game::Update_FinishLoadingWorldMap() {
  if (m_currentScene == SceneID::SCENE_SWITCH || _isWaitingForFlushToLoadScene) return;
  if (!UIPanelManager::UpdateSceneTransition(UIPanelManager::State::InWorldMap)) return;
  SetLevel(nullptr);
  SceneChangeCleanup();
  platform::EngineLog::Log("*World Map Load Complete.*");
  SetGameState(GameStateID::WorldMap);
  MusicManager::OnWorldMapLoaded();
  InputManager::Current().allowDrag = true;
  if (CameraManager* camera = CameraManager::Instance()) camera->SetUpForWorldMap();
  if (const auto& finished = m_context->Features().worldMap.finishedLoading) finished();
  LiveEvents().tryLoadEvent();
}

void Game::Update_FinishLoadingTreasureTower() {
  if (m_currentScene == SceneID::SCENE_SWITCH || _isWaitingForFlushToLoadScene) return;
  if (!UIPanelManager::UpdateSceneTransition(UIPanelManager::State::InTreasureTower)) return;
  SetLevel(nullptr);
  SceneChangeCleanup();
  platform::EngineLog::Log("*Treasure Tower Load Complete.*");
  SetGameState(GameStateID::InTreasureTowerScene);
  if (m_treasureTower) m_treasureTower->OnTowerSceneLoaded();
  MusicManager::StartTrack();
}

void Game::SceneChangeCleanup() {
  GameBoardHooks::OnSceneChanged();
  TriggeredEventEntryPopup = false;
  DragonHouseManager::SceneChangeCleanup();
  Component_NGUI_BringHomeMenu::SceneChangeCleanup();
  Component_NGUI_BuildMenu::SceneChangeCleanup();
  Component_NGUI_TimedShopMenu::SceneChangeCleanup();
  Component_NGUI_ShopMenu::SceneChangeCleanup();
  // The level statistics describe the scene being entered.
  LevelUtils::Stats().Reset();
  if (QVServices::HasTimerService()) QVServices::GetTimerService().RemoveAllListeners();
  IsChangingScenes = false;
  if (_didFailToLoadOnlineLevel) {
    _didFailToLoadOnlineLevel = false;
    platform::EngineLog::LogWarning("Game: the level's content could not be loaded; the network notice is shown");
    PopupFactory::ShowGenericNetworkError();
  }
}

void Game::SetLastSavedTime(std::int64_t unixSeconds) {
  m_lastSavedTime = unixSeconds < 1 ? QVDate::CurrentUnixTimeInS_Synced() : unixSeconds;
}

void Game::SetLastSessionTime(std::int64_t unixSeconds) {
  m_lastSessionTime = unixSeconds;
  const double days = static_cast<double>(QVDate::CurrentUnixTimeInS_Synced() - unixSeconds) / 86400.0;
  m_daysSinceLastSession = std::max(0, static_cast<int>(std::lround(days)));
}

}  // namespace ashvale

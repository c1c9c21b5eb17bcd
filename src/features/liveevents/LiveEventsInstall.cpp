/*
 * Connects the live events to the rest of the game through tables of callbacks. One direction
 * gives the event manager and the competitions what they need from the board, the level, the
 * player's den and the save files; the other fills the game's hooks with calls into the manager.
 * Most callbacks look up the current event, game or level when they run, so the tables can be
 * built before any of these exist. The manager's services must be in place before the init hook
 * runs, because that step copies them, adds the engine's values and then starts the manager. Camp
 * reward orbs share one pending list between the callback that places them and the save that
 * writes them.
 */
#include "features/liveevents/LiveEventsInstall.h"

#include <memory>
#include <optional>
#include <string>

#include "app/IChinaEventService.h"
#include "app/IUserService.h"
#include "app/ServiceLocator.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/FXFactory.h"
#include "board/FXPoolObject.h"
#include "board/LootOrb.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/LoadedXmlData.h"
#include "core/QVTaskExtensions.h"
#include "core/SystemEventType.h"
#include "features/liveevents/QVEventArcadiaRewards.h"
#include "features/liveevents/QVEventGacha.h"
#include "features/liveevents/QVEventGachaInstall.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventOfferInstall.h"
#include "features/liveevents/QVEventRewardSave.h"
#include "features/liveevents/QVEventWishingWell.h"
#include "features/liveevents/QVGrindingEventPointTracker.h"
#include "features/liveevents/QVLiveEventResponse.h"
#include "features/liveevents/WishingWellInstall.h"
#include "features/liveevents/hints/DenEventHintcontroller.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlacementServices.h"
#include "game/InnerMetrics.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelSaveFile.h"
#include "game/LevelSaveSet.h"
#include "game/LevelStats.h"
#include "game/LevelUtils.h"
#include "game/LiveEventHooks.h"
#include "game/SaveData_Level.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "game/debug/EventManagerDebugWindow.h"
#include "game/effects/FloatingText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_InnerMetrics.h"
#include "services/ChinaEventService.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

class LiveEventsPlayerDataHook final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override { QVEventManager::OnSave(record); }
  void OnLoad(const SaveData_PlayerData& record) override { QVEventManager::OnLoad(record); }
};

// The number is carried over unchecked, so both enumerations must keep the same values for the
// same states.
LiveEventState StateOf(QVEventDefinition::EventState state) {
  return static_cast<LiveEventState>(static_cast<int>(state));
}

// The camp reward orbs placed since the points were last saved with them: made this frame, they are
// not in the board's object lists yet, so the camp's save adds their records itself.
PendingLevelObjects& UnsavedCampOrbs() {
  // One list for the whole process: placing a camp reward orb adds to it, and the next camp save
  // made by CampRecordsWithNewOrbs takes from it.
  static PendingLevelObjects orbs;
  return orbs;
}

// The camp's save records with the reward orbs not listed yet.
QVSaveLoad::LevelRecords CampRecordsWithNewOrbs(const Level& camp) {
  QVSaveLoad::LevelRecords records = camp.GetSaveRecords();
  // The board record is built separately, extended with the pending orbs and then put in place of
  // the one the level supplied. The level's other save records stay as they were.
  auto board = std::make_shared<SaveData_Level>(camp.GetSaveDataObject());
  AddNewObjectRecords(*board, UnsavedCampOrbs().Take());
  records.level = std::move(board);
  return records;
}

// Counts whole days of 86400 seconds, so 200000 seconds after the first session gives 2. A missing
// or zero first-session time gives 0, and so does a synced clock that is not past it.
std::int32_t DaysSinceFirstSession() {
  const auto metrics = InnerMetrics::GetSaveDataObject();
  if (!metrics || !metrics->TimeStamp_FirstSession || metrics->TimeStamp_FirstSession->m_timestamp == 0) return 0;
  const auto first = static_cast<std::int64_t>(metrics->TimeStamp_FirstSession->m_timestamp);
  const std::int64_t now = DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow());
  return now > first ? static_cast<std::int32_t>((now - first) / 86400) : 0;
}

// The engine's application values and the event service's picture address, read when the
// manager starts (the services exist by then).
void StartManager() {
  // Starts from a copy of the installed services, so the callbacks set at installation survive
  // when the table is put back with the application values. Starting from an empty table would
  // lose them.
  QVEventManager::Services services = QVEventManager::GetServices();
  if (platform::Engine* engine = platform::Engine::Current()) {
    services.appVersion = engine->application().version;
    services.platform = engine->application().platform;
  }
  QVEventManager::InstallServices(std::move(services));
  // Stays empty when no event service is registered or it is of another class. The manager is told
  // in that case too.
  std::optional<std::string> pictures;
  if (ServiceLocator::Instance().HasService<IChinaEventService>())
    if (const auto* events = dynamic_cast<const ChinaEventService*>(&ServiceLocator::Instance().GetService<IChinaEventService>()))
      pictures = events->PictureBaseUrl();
  if (!QVEventManager::SetPictureHost(pictures))
    platform::EngineLog::LogError("[EventManager] The event service's picture address cannot be used");
  // Comes last, so that the manager starts with the version, platform and picture address already
  // set.
  QVEventManager::Init();
}

// The points effect of a board action: the loaded effect configuration's steps for the result, else
// the floating points text that flies to the event bar. Its end is the end of the text (else of the
// effect); an effect that made neither counts as finished at once.
QVEventManager::PointsFx CreatePointsFx(const platform::Vector3& position, const EventScoreResult& result) {
  FXPoolObject* effect = nullptr;
  FXPoolObject* text = nullptr;
  // Configured steps take precedence over the plain text. When steps exist but the sequence does
  // not play, both pointers stay null and no text is made in its place, so the effect counts as
  // finished at once.
  if (const auto steps = FXFactory::FindScoreResultFX(result); steps && !steps->empty()) {
    if (const auto played = FXFactory::PlayFXSequence(*steps, position, result)) {
      effect = played->effect;
      text = played->floatingText;
    }
  } else {
    text = FloatingText::CreateEventCurrencyAtLocation(position, result.score, 1.0f, CameraManager::Camera());
  }
  // The callbacks below may run long after this call, when the pooled objects can be gone. They
  // therefore keep handles, look the object up again at each use and cope with null, where a raw
  // pointer could dangle.
  const auto handleOf = [](FXPoolObject* object) {
    return platform::Handle<platform::GameObject>(object ? &object->gameObject() : nullptr);
  };
  const platform::Handle<platform::GameObject> textRoot = handleOf(text);
  const platform::Handle<platform::GameObject> effectRoot = handleOf(effect);
  // Set once the effect's own life ended: it is gone or going, and is not ended again.
  auto finished = std::make_shared<bool>(false);
  QVEventManager::PointsFx fx;
  // Listens to one object only: the text if it is still there, otherwise the effect. With neither
  // left it reports the end immediately, so a caller waiting for the points effect is not left
  // hanging.
  fx.whenFinished = [textRoot, effectRoot, finished](std::function<void()> onFinished) {
    auto done = [finished, onFinished](std::int64_t, FXPoolObject&) {
      // The flag is shared with the expire callback. Once that has raised it, a completion
      // arriving later is ignored and does not call onFinished.
      if (*finished) return;
      *finished = true;
      if (onFinished) onFinished();
    };
    if (platform::GameObject* root = textRoot.Get())
      if (auto* live = root->GetComponent<FloatingText>()) return live->AddCompleteCallback(FXPoolObject::k_noUid, done);
    if (platform::GameObject* root = effectRoot.Get())
      if (auto* live = root->GetComponent<FXPoolObject>()) return live->AddCompleteCallback(FXPoolObject::k_noUid, done);
    *finished = true;
    if (onFinished) onFinished();
  };
  // Ends what is still on screen: the text goes, the effect expires.
  fx.expire = [textRoot, effectRoot, finished] {
    // Nothing is left to do after a normal end. Otherwise the flag goes up before the objects are
    // touched, so a completion raised by ending them is not reported as a normal finish.
    if (*finished) return;
    *finished = true;
    if (platform::GameObject* root = textRoot.Get()) root->engine().Destroy(root);
    if (platform::GameObject* root = effectRoot.Get())
      if (auto* live = root->GetComponent<FXPoolObject>()) live->Expire();
  };
  return fx;
}

// What the competitions read of an event: its id, type, state and competition, and for a
// wishing-well event the well's competition metadata (none without settings; invalid when the
// settings do not read or give nothing).
QVNakamaCompetition::CurrentEvent CompetitionEventOf(const QVEventDefinition& definition) {
  QVNakamaCompetition::CurrentEvent event;
  // The id is asked of the manager and not read from the definition, which keeps it the same id
  // that the player data source and the event hooks below report.
  event.id = QVEventManager::GetEventID(&definition);
  event.type = definition.GetEventType();
  // Another conversion by number: the competition's state values have to match the definition's.
  event.state = static_cast<QVNakamaCompetition::EventState>(static_cast<std::int32_t>(definition.GetEventState()));
  event.competition = definition.GetCompetitionConfig();
  if (event.type == QVEventType::WishingWell && definition.GetWishingWellConfig()) {
    // A settings error is turned into the invalid flag here, so the caller still receives the
    // event with its id, type, state and competition. Readable settings that hold no data end with
    // the same flag, while an event without settings sets neither the flag nor the text.
    try {
      const auto config = QVEventWishingWell::Config::FromJson(*definition.GetWishingWellConfig());
      if (config.HasData()) {
        event.wishingWellJson = QVEventWishingWell::CompetitionMetadata::FromVireq(config).ToJsonText();
      } else {
        event.wishingWellInvalid = true;
      }
    } catch (const std::exception& error) {
      QVEventManager::LogError(std::string("The wishing well's settings cannot be read: ") + error.what());
      event.wishingWellInvalid = true;
    }
  }
  return event;
}

// The competitions' view of the live events: the current event, its save record, the player file's
// save, the healed cells of the board played and the leaderboard analytics.
void InstallCompetition(const PlayedBoard& board) {
  // Begins with the hooks already in force and replaces only those assigned below, so any other
  // hook keeps its value when the table is set again.
  QVNakamaCompetition::Hooks hooks = QVNakamaCompetition::GetHooks();
  hooks.currentEvent = []() -> std::optional<QVNakamaCompetition::CurrentEvent> {
    const auto& event = QVEventManager::GetCurrentEvent();
    if (!event) return std::nullopt;
    return CompetitionEventOf(*event);
  };
  hooks.currentEventSave = []() -> SaveData_Event* {
    // Asks for the record only when there is a current event, and hands out the manager's own
    // record by pointer, so what the competition writes to it lands in the saved state.
    return QVEventManager::GetCurrentEvent() ? QVEventManager::GetEventSaveDataForCurrentEvent() : nullptr;
  };
  hooks.savePlayerFile = [] {
    // Does nothing while saving is disabled. Otherwise the save is started without waiting, and
    // the caller gets no word of its outcome.
    if (!QVSaveLoad::SAVE_DISABLED()) QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true));
  };
  // The board accessor is copied into the callback and asked at each call, so the count follows
  // whichever board is being played. It is 0 when there is none.
  hooks.healedCellCount = [board] {
    const Board* played = board.Played();
    return played ? played->GetHealedCellCount() : 0;
  };
  hooks.sendEventLeaderboard = [](const std::string& eventId, const std::string& action, std::int32_t rank,
                                  std::int32_t count) {
    QVAnalyticsHelper::SendEventLeaderboard(eventId, action, rank, count);
  };
  // The den chest's listed board goes to its listeners on the game's system events.
  hooks.raiseDenChestLeaderboardListed = [](const RpcResponseT<QVNakamaCompetition::BoardPtr>& listed) {
    if (Game* game = Game::Instance())
      game->SystemEventManager().RaiseEvent(SystemEventType::OnDenChestLeaderboardListed, listed);
  };
  QVNakamaCompetition::SetHooks(std::move(hooks));

  // The inspector's competition tab: the current event's den tournament.
  EventInspectorSource inspector = EventInspectorSource::Installed();
  inspector.eventTournament = []() -> std::optional<EventInspectorSource::Tournament> {
    const auto& event = QVEventManager::GetCurrentEvent();
    if (!event || !event->HasCompetition()) return std::nullopt;
    // Works on a copy, so that filling in a missing event id below does not alter the event's own
    // definition.
    QVNakamaCompetitionApi::CompetitionConfig config = *event->GetCompetitionConfig();
    if (!config.EventId || config.EventId->empty()) config.EventId = QVEventManager::GetEventID(event.get());
    std::string id;
    // When no tournament id can be derived from the settings, the inspector gets none at all and
    // not an entry with an empty id.
    if (!QVNakamaCompetition::TryGetTournamentId(config, id)) return std::nullopt;
    return EventInspectorSource::Tournament{id, "Event", "PvP_Group",
                                            config.ScoreType == 1 ? "EventCurrency" : "Undefined"};
  };
  EventInspectorSource::Install(std::move(inspector));
}

}  // namespace

// Builds the table through which the event manager reaches the game. The board accessor is copied
// into each callback that needs it, and the callbacks passed in are moved, so the result does not
// depend on the caller's variables. Nothing is installed here; that is left to the two Install
// overloads.
QVEventManager::Services LiveEventsInstall::ManagerServices(PlayedBoard board, DenGroups denGroups,
                                                            EnterLevel enterLevel, BeaconHasLevels beaconHasLevels) {
  QVEventManager::Services services;
  services.enterLevel = std::move(enterLevel);
  services.denGroups = std::move(denGroups);
  services.campDragonPower = [board] { return DrawnObject::GetCampDragonPower(board.Context()); };
  services.userId = []() -> std::optional<std::string> {
    // Checks that the service is registered before asking for it, so a missing user service reads
    // as no user id.
    if (!ServiceLocator::Instance().HasService<IUserService>()) return std::nullopt;
    return ServiceLocator::Instance().GetService<IUserService>().GetUserId();
  };
  services.isPayerUser = [] { return QVCRMOfferHelper::isPayerUser(); };
  services.daysPassed = DaysSinceFirstSession;
  services.savePlayerFile = [] {
    if (!QVSaveLoad::SAVE_DISABLED()) QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true));
  };
  services.currentLevelId = []() -> std::optional<std::string> {
    // Both the game and its level can be absent, for example before a level is entered. Each is
    // tested before use, and no level gives no id.
    const Game* game = Game::Instance();
    const Level* level = game ? game->CurrentLevel() : nullptr;
    if (!level) return std::nullopt;
    return level->ID();
  };
  services.currentLevelIsHomeArea = [] {
    const Game* game = Game::Instance();
    const Level* level = game ? game->CurrentLevel() : nullptr;
    return level && level->IsAHomeArea();
  };
  services.totalDragonPower = [] { return LevelDataManager::GetTotalDragonPowerInAllCamps(); };
  services.beaconHasLevels = std::move(beaconHasLevels);
  services.playerDenId = []() -> std::optional<std::string> {
    // The shared pointer is held while the id is copied out, so the group cannot be freed in
    // between.
    const std::shared_ptr<const QVNakamaGroupApi::Group> den = QVNakamaGroupService::MyGroup();
    return den ? std::optional<std::string>(den->Id) : std::nullopt;
  };
  services.loadWorldMap = [] {
    if (Game* game = Game::Instance()) game->Request_LoadWorldMap(true);
  };
  // The event's competition: the player's den registered, and the event's points written as the
  // player's tournament records. The registration's save record is the loading event's own: it is
  // not the current event yet.
  services.registerCompetition = [](const QVEventDefinition& definition, std::function<void(std::int32_t)> answered) {
    QVNakamaCompetition::CurrentEvent event = CompetitionEventOf(definition);
    // The manager keeps the definition alive while its answer is awaited.
    const QVEventDefinition* loading = &definition;
    // The save is given as a lookup and not as a pointer, because an event met for the first time
    // has no record when the registration starts. Each call finds the record as it is at that
    // moment.
    event.save = [loading] { return QVEventManager::GetEventSaveData(loading); };
    QVTaskExtensions::DoNotAwait(QVNakamaCompetition::RegisterCompetitionAsync(
        std::move(event), [answered, loading](const RpcResponseT<std::string>& answer) {
          // The manager must hear the answer first: this call is what can make the event current
          // and create its record. Looking the record up before it would find nothing for a new
          // event.
          if (answered) answered(static_cast<std::int32_t>(answer.ResponseCode));
          // An event met for the first time has its save record only once the answer made it
          // current: it is played for the den just registered, so its points can be written.
          if (answer.ResponseCode != RpcResponseCode::Success) return;
          SaveData_Event* record = QVEventManager::GetEventSaveData(loading);
          const auto den = QVNakamaGroupService::MyGroup();
          // Only an unset den id is filled in. An event already being played for a den keeps that
          // den when it is registered again, and the player file is saved only when the id was
          // written.
          if (record && den && !record->m_denEventGroupId) {
            record->m_denEventGroupId = den->Id;
            if (const auto& save = QVEventManager::GetServices().savePlayerFile) save();
          }
        }));
  };
  services.submitScore = [](std::int64_t score, std::int32_t subscore, const std::optional<LeaderboardRecordMetadata>& metadata,
                            std::function<void(std::int32_t)> answered) {
    // Started without waiting. The outcome comes back through `answered` as the plain number of
    // the response code, the same form the registration uses.
    QVTaskExtensions::DoNotAwait(QVNakamaCompetition::SubmitScoreAsync(
        static_cast<std::int32_t>(score), subscore, metadata, [answered](RpcResponseCode code) {
          if (answered) answered(static_cast<std::int32_t>(code));
        }));
  };
  services.healedCellCount = [board] {
    const Board* played = board.Played();
    return played ? played->GetHealedCellCount() : 0;
  };
  // A tier's reward on the camp board: an orb of one object where the points were earned.
  services.placeCampRewardOrb = [board](const std::string& name, const platform::Vector3& position,
                                        const std::string& label) -> std::function<void()> {
    // Reads the current event to mark the orb's origin. Without an event the orb is still made,
    // with an empty event id as its source.
    const auto& event = QVEventManager::GetCurrentEvent();
    LootOrb* orb =
        LootOrb::Create(board.Site(), name, ItemSource::FromLiveEvent(event ? event->GetID() : std::string()),
                        LootOrbSourceID::EventReward);
    DrawnObject* object = orb ? orb->Object() : nullptr;
    // An empty function tells the caller that no orb was placed and there is no impact effect to
    // play.
    if (!object) return nullptr;
    // The resting scale is set before the local scale is restored, so that the restore works from
    // the enlarged value of 1.5.
    object->ScaleRestingScale(1.5f);
    object->RestoreLocalScale();
    object->Root().transform().SetPosition(position);
    object->SetLabel(label);
    object->CustomLootBundle().IsLevelReward = true;
    platform::Handle<platform::GameObject> root(&object->Root());
    // Puts the orb on the pending list as soon as it is complete. The camp save that follows the
    // points takes it from there; without this step an orb made in the same frame would be absent
    // from that save.
    UnsavedCampOrbs().Add(*object);
    // Played later, when the orb may already have been used up. The handle is resolved at that
    // time, and a missing orb means no particles.
    return [root] {
      if (platform::GameObject* live = root.Get())
        if (auto* drawn = live->GetComponent<DrawnObject>()) drawn->AttachParticles("ParticleRoot_ShopBuyImpact", 0.0f);
    };
  };
  // A tier's reward earned away: one orb with the objects, for the camp's carried-home rewards.
  services.makeCarriedHomeOrb = [board](const std::vector<std::string>& names,
                                        const std::string& label) -> std::optional<SaveData_DrawnObject> {
    const auto& event = QVEventManager::GetCurrentEvent();
    // This orb exists only to produce its save record. It is created on the board's site with all
    // the reward names, labelled, recorded and then destroyed, so the rewards continue as data and
    // not as an object on the board being played.
    LootOrb* orb =
        LootOrb::Create(board.Site(), names, ItemSource::FromLiveEvent(event ? event->GetID() : std::string()),
                        LootOrbSourceID::EventReward);
    DrawnObject* object = orb ? orb->Object() : nullptr;
    if (!object) return std::nullopt;
    object->SetLabel(label);
    // The record has to be taken before the object is destroyed below. The extra processing for a
    // reward changes this copy, not the orb itself.
    SaveData_DrawnObject record = object->GetSaveDataObject();
    GamePlacementServices::ProcessRewardObjectForSave(record);
    object->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
    return record;
  };
  services.savePointsAndRewards = [](std::vector<SaveData_DrawnObject> carriedHome) {
    // Takes ownership of the carried-home records and passes them on. The save is not awaited, so
    // its result does not reach the caller.
    QVTaskExtensions::DoNotAwait(SavePointsAndRewards(std::move(carriedHome)));
  };
  services.raisePointsScored = [](const EventScoreResult& result) {
    if (Game* game = Game::Instance())
      game->SystemEventManager().RaiseEvent(SystemEventType::EventPointsScored, result);
  };
  services.levelPlayedDuration = [](const std::string& levelId) -> float {
    const Game* game = Game::Instance();
    // The running level answers from its own clock, because its save file can lag behind. If "A"
    // is being played, "A" is answered live, while "B" is read from its file.
    if (const Level* level = game ? game->CurrentLevel() : nullptr; level && level->ID() == levelId)
      return static_cast<float>(level->PlayerTime());
    const LevelSaveFile::ReadResult saved = LevelSaveFile::Read(levelId);
    // The saved record's m_timeLeft is returned as the played duration. An unreadable file or one
    // without play-time data gives 0.
    return saved.record && saved.record->m_playTimeData ? saved.record->m_playTimeData->m_timeLeft : 0.0f;
  };
  services.sendHarvestInfo = [] {
    const Game* game = Game::Instance();
    const Level* level = game ? game->CurrentLevel() : nullptr;
    const LevelStats& stats = LevelUtils::Stats();
    // The harvest lists are sent even when no level is loaded; only the level id is then left out.
    QVAnalyticsHelper::SendHarvestInfoEvent(&stats.harvestOrderUser(), &stats.harvestOrderAuto(),
                                            level ? std::optional<std::string>(level->ID()) : std::nullopt);
  };
  // An action without an object scores at the screen centre; every scoring action shows its points.
  services.screenCentre = [] { return GuiManager::GetScreenCenterInWorldSpace(CameraManager::Camera()); };
  services.createPointsFx = &CreatePointsFx;
  return services;
}

// Gives the context an event manager of its own as a feature, with services that work on the
// context's board. The competition hooks are set first, so they are ready when the manager is
// created.
void LiveEventsInstall::Install(GameContext& context, DenGroups denGroups, EnterLevel enterLevel,
                                BeaconHasLevels beaconHasLevels) {
  InstallCompetition(context.BoardInPlay());
  context.AddFeature<QVEventManager>(
      ManagerServices(context.BoardInPlay(), std::move(denGroups), std::move(enterLevel), std::move(beaconHasLevels)));
}

void LiveEventsInstall::Install(PlayedBoard board, DenGroups denGroups, EnterLevel enterLevel,
                                BeaconHasLevels beaconHasLevels) {
  InstallCompetition(board);
  // Replaces the services of the manager in use, where the other overload adds a manager to a
  // context. This overload also installs the gacha, offers, item overrides, player data and
  // wishing well that work alongside it.
  QVEventManager::InstallServices(
      ManagerServices(board, std::move(denGroups), std::move(enterLevel), std::move(beaconHasLevels)));
  QVEventGachaInstall::Install(board);

  QVEventOfferInstall::Install(board);

  // The first callback says whether overrides apply at the moment, the second supplies them. The
  // returned pointer leads into the current event's own data, so it must not be kept beyond that
  // event.
  QVItemOverrides::Install(&QVEventManager::IsPlayerInEventLevelAndEventIsPlayable, []() -> const ItemOverrideData* {
    const auto& event = QVEventManager::GetCurrentEvent();
    if (!event) return nullptr;
    const auto& overrides = event->qvEventCustomData().itemOverrides;
    return overrides ? &*overrides : nullptr;
  });

  PlayerDataHooks::Install(PlayerDataPart::LiveEvents, std::make_shared<LiveEventsPlayerDataHook>());
  // The player data asks for the event through this callback each time, so nothing has to be
  // updated when the event changes. No current event gives no value.
  PlayerDataHooks::SetLiveEventSource([]() -> std::optional<PlayerDataLiveEvent> {
    const auto& event = QVEventManager::GetCurrentEvent();
    if (!event) return std::nullopt;
    PlayerDataLiveEvent current;
    current.eventId = QVEventManager::GetEventID(event.get());
    current.hasCompetition = event->HasCompetition();
    current.state = static_cast<int>(event->GetEventState());
    return current;
  });
  WishingWellInstall::Install(board);
  QVSaveLoad::SetLiveEventLevel([] { return QVEventManager::GetCurrentEventLevelID(); });
  LoadedXmlData::SetCurrentEventLevelSource([]() -> std::optional<LiveEventLevelIds> {
    const auto& event = QVEventManager::GetCurrentEvent();
    // An event without a level id counts as having no event level, so the pair of level id and
    // base id is handed out only when the first of them is known.
    if (!event || !event->GetLevelId()) return std::nullopt;
    return LiveEventLevelIds{*event->GetLevelId(), event->GetLevelBaseId()};
  });
}

// Fills the context's hook table, through which game code reaches the live events. The entries
// hold no event of their own: they ask the manager at each call, so one installation serves every
// event that comes and goes.
void LiveEventsInstall::InstallHooks(GameContext& context) {
  LiveEventHooks& hooks = context.Features().liveEvents;
  hooks.init = StartManager;
  hooks.tryLoadEvent = [] { QVEventManager::TryLoadEvent(); };
  hooks.reloadFromSave = [] { QVEventManager::ReloadFromSave(); };
  hooks.levelStarted = [] {
    // Runs first, so the tracking decision below sees the event as it stands after the manager has
    // dealt with the loaded level.
    QVEventManager::InitLevelLoaded();
    // The points left on the board are tracked in a grinding event's own level only.
    const auto& event = QVEventManager::GetCurrentEvent();
    if (event && event->GetEventType() == QVEventType::Grinding && QVEventManager::IsPlayerInEventLevelAndEventIsPlayable())
      QVGrindingEventPointTracker::StartTracking();
    else
      QVGrindingEventPointTracker::EndTracking();
  };
  // The tracker and the hint controller receive the board before the frame hook is set, so the
  // tracker's first update already has a board to read.
  QVGrindingEventPointTracker::UseBoard(context.BoardInPlay());
  DenEventHintcontroller::Services hints;
  hints.board = context.BoardInPlay();
  DenEventHintcontroller::SetServices(std::move(hints));
  hooks.levelFrame = &QVGrindingEventPointTracker::TryUpdate;
  hooks.worldMapRequested = &QVGrindingEventPointTracker::EndTracking;
  hooks.fetchStatus = [] { return static_cast<int>(QVEventManager::Status()); };
  // Fills a record supplied by the caller. Without an event it returns false and leaves the record
  // untouched, so its content counts only after a true result.
  hooks.readCurrentEvent = [](LiveEventInfo& info) {
    const auto& event = QVEventManager::GetCurrentEvent();
    if (!event) return false;
    info.EventId = QVEventManager::GetEventID(event.get());
    info.EventName = QVEventManager::GetCurrentEventName();
    info.Type = event->GetEventType();
    const std::optional<std::string>& level = event->GetLevelId();
    // The caller may pass the same record again, so a missing level id has to clear the field.
    // Otherwise the previous event's level would remain; the backdrop shade below follows the same
    // rule.
    if (level) info.LevelId.assign(*level);
    else info.LevelId.clear();
    info.State = StateOf(event->GetEventState());
    info.BackdropSprite = event->GetEventBackdropSpriteName();
    const std::optional<std::string>& shade = event->GetEventBackdropShade();
    if (shade) info.BackdropShade.assign(*shade);
    else info.BackdropShade.clear();
    info.HasGacha = QVGachaManager::GetGachaDefinition().has_value();
    info.GachaUnlockThreshold = event->GetGachaUnlockThreshold();
    info.GachaProgressUnlockThreshold = event->GetGachaProgressUnlockThreshold();
    return true;
  };
  // Copies the reader set just above, so that assignment must come first. Both hooks then give the
  // same content, one into a caller's record and the other as a fresh value.
  hooks.currentEvent = [read = hooks.readCurrentEvent]() -> std::optional<LiveEventInfo> {
    LiveEventInfo info;
    if (!read(info)) return std::nullopt;
    return info;
  };
  hooks.currentEventSave = []() -> std::optional<LiveEventSaveInfo> {
    const SaveData_Event* record = QVEventManager::GetCurrentEvent() ? QVEventManager::GetEventSaveDataForCurrentEvent() : nullptr;
    if (!record) return std::nullopt;
    // The values are matched to the fields of LiveEventSaveInfo by position, so a change to that
    // order must be repeated here. They are a snapshot and do not follow later changes to the
    // record.
    return LiveEventSaveInfo{record->m_eventProgress, record->m_timeOfEventEnd, record->m_hasUserSeenEventUpSellPopup,
                             record->m_hasUserSeenDoubleOffer, record->m_mainEventUnlocked};
  };
  hooks.clientNeedsUpdate = [] {
    return QVEventManager::Status() == QVEventManager::EventFetchStatus::ClientNeedsUpdate;
  };
  hooks.waitAndFetchEventData = [] { QVEventManager::WaitAndFetchEventData(); };
  hooks.shouldShowEventTeaser = [] { return QVEventManager::ShouldShowEventTeaser(); };
  hooks.shouldShowEventPromo = [] { return QVEventManager::ShouldShowEventPromo(); };
  hooks.showEventTeaserPopup = [](PopupAdditionMode mode) { QVEventManager::ShowEventTeaserPopup(mode); };
  hooks.showLiveEventPopup = [](PopupAdditionMode mode) { QVEventManager::ShowLiveEventPopup(mode); };
  hooks.tryEnqueueEndEventUpsell = [] { return QVEventManager::TryEnqueueEndEventRewardUpsellPopup(); };
  hooks.tryEnqueueEndEventDoubler = [] { return QVEventManager::TryEnqueueEndEventRewardDoublerPopup(); };
  hooks.tryEnqueueEndEventCompetition = [] { return QVEventManager::TryEnqueueEndEventCompetitionPopup(); };
  hooks.removeEventPopupsFromQueue = [] { QVEventManager::RemoveAllPopupsFromQueue(); };
  hooks.playableEventLevel = [] { return QVEventManager::IsPlayerInEventLevelAndEventIsPlayable(); };
  hooks.hasCurrentEventSave = [] {
    return QVEventManager::GetCurrentEvent() && QVEventManager::GetEventSaveDataForCurrentEvent() != nullptr;
  };
  hooks.eventHasActionRewards = [] {
    const auto& event = QVEventManager::GetCurrentEvent();
    return event && event->HasActionRewards();
  };
  hooks.currentEventCurrency = [] { return QVEventManager::GetCurrentEventCurrency(); };
  // A tapped event-points pickup: its grant goes the same way as the points of board actions.
  hooks.receiveEventCurrency = [](const EventCurrencyPayload& pickup) {
    // Translates the pickup into the manager's own payload. The multiplier is fixed at 1 for a
    // pickup.
    QVEventManager::EventCurrencyPayload payload;
    payload.scoreType = pickup.scoreType;
    payload.scoreTotal = pickup.scoreTotal;
    payload.scoreValue = pickup.scoreValue;
    payload.scoreMulti = 1;
    payload.pos = pickup.pos;
    payload.actionId = static_cast<GameActionTypeID>(pickup.actionId);
    // Declared outside the lookup on purpose: the payload holds only a raw pointer, and this
    // shared pointer keeps the definition alive until the manager has handled the grant. An
    // unknown target name leaves the payload's target unset.
    std::shared_ptr<MatchObjectDefinition> definition;
    if (MatchObjectDefinition::Definitions.TryGetValue(pickup.target, definition)) payload.target = definition.get();
    payload.healedLandCount = pickup.healedLandCount;
    QVEventManager::TryReceiveEventCurrency(payload);
  };
  hooks.mergeComboEventLive = [] {
    // The playable check has to come first. The current event is dereferenced without a test of
    // its own and relies on that check being true only while an event exists; the two hooks for
    // merge points and sell values do the same.
    return QVEventManager::IsPlayerInEventLevelAndEventIsPlayable() &&
           QVEventManager::GetCurrentEvent()->GetEventType() == QVEventType::MergeCombo;
  };
  hooks.activateRewardValue = [](const MatchObjectDefinition& definition) -> std::optional<std::int32_t> {
    // No event gives no value, which the caller can tell apart from an event that grants 0 points
    // for activating the object.
    if (!QVEventManager::GetCurrentEvent()) return std::nullopt;
    return QVEventManager::GetActionRewardValue(GameActionTypeID::Activate, &definition, 1).score;
  };
  hooks.refreshEventUI = [] { QVEventManager::RefreshEventUI(); };
  hooks.eventHidesMergePoints = [] {
    return QVEventManager::IsPlayerInEventLevelAndEventIsPlayable() &&
           QVEventManager::GetCurrentEvent()->qvEventCustomData().hideMergePoints;
  };
  hooks.eventReducesSellValues = [] {
    return QVEventManager::IsPlayerInEventLevelAndEventIsPlayable() &&
           QVEventManager::GetCurrentEvent()->qvEventCustomData().nerfSellValues;
  };
  hooks.mergeOverride = [](std::string_view input) {
    std::optional<std::string> result;
    // The success flag is not needed here: without an override the result simply stays empty.
    QVItemOverrides::TryGetMergeOverride(input, result);
    return result;
  };
  hooks.lootOverride = [](std::string_view name) {
    // An empty name is passed on as no name at all, and any other is copied into a string of its
    // own.
    return QVItemOverrides::GetLootOverride(name.empty() ? std::nullopt : std::optional<std::string>(name));
  };
  // The offers add their entries to the same table, while the wishing well fills a separate one in
  // the context's features.
  QVEventOfferInstall::InstallHooks(hooks);
  WishingWellInstall::InstallHooks(context.Features().wishingWell);
}

platform::Task<bool> LiveEventsInstall::SavePointsAndRewards(std::vector<SaveData_DrawnObject> carriedHome) {
  // Returns before the held realm orbs are taken, so they stay held while saving is disabled.
  if (QVSaveLoad::SAVE_DISABLED()) return platform::Task<bool>::FromResult(false);
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const LevelData* data = level ? level->Data() : nullptr;
  // The orbs held for the realm join the same set as the points that paid them.
  std::vector<SaveData_DrawnObject> toRealm = QVEventArcadiaRewards::TakeHeldForSave();
  // The short way: with no rewards for another level and the player in a home camp that saves, the
  // camp is saved with its new orbs. A single carried-home or realm orb is enough to take the
  // longer way below. The lists are tested here, before they are moved from.
  if (carriedHome.empty() && toRealm.empty() && level && level->IsAHomeArea() && data && data->Saves &&
      GameRoot::GameState() == GameStateID::InLevel)
    return QVSaveLoad::SaveCamp(CampRecordsWithNewOrbs(*level), true);
  // Starts from the essential records and adds the carried-home rewards to the camp's save, then
  // the held orbs to the realm's. Each step takes the set and returns it extended, so the second
  // builds on the first.
  SaveSet set = QVEventRewardSave::WithCarriedHome(QVSaveLoad::GetEssentialSaveObjects(), QVEventManager::kHomeLevelId,
                                                   std::move(carriedHome));
  set = QVEventRewardSave::WithCarriedHome(std::move(set), QVEventArcadiaRewards::kRealmLevelId, std::move(toRealm));
  // Points and rewards go out as one set, so they are handed to the save together and not as
  // separate requests.
  return QVSaveLoad::TrySaveAsync(std::move(set), true);
}

}  // namespace ashvale

/*
 * Connects the den chest logic to the running game. Services builds the adapter through which the
 * den chest reaches the clock, server, den service, friend service and saves, and InstallAnswers
 * gives the competitions, den utilities and CRM offers their callbacks into the den chest. Install
 * only registers the systems and stores callbacks; the work begins when the stored init callback
 * calls Start. Start installs the services first, then the answers and event handlers, and then
 * hands over the experiment data at once or when the den service reports that it has loaded.
 */
#include "features/denchest/game/DenChestFeature.h"

#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/AVConsts.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "backend/dens/chat/QVDensChat.h"
#include "board/DrawnObject.h"
#include "core/GameSystem.h"
#include "core/ITimerService.h"
#include "core/DateTimeUtils.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "core/QVUtils.h"
#include "core/QuorHandler.h"
#include "core/ReflectionUtils.h"
#include "core/SceneAttachment.h"
#include "features/denchest/DenChestConfigManager.h"
#include "features/denchest/DenChestEventManager.h"
#include "features/denchest/DenChestPointSystem.h"
#include "features/denchest/game/DenChestRewardSystem.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/Level.h"
#include "game/crm/CRMOfferManager.h"
#include "board/data/SaveData_DrawnObject.h"
#include "game/effects/FloatingText.h"
#include "game/experiments/QVExperimentState.h"
#include "game/experiments/VireqManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineTime.h"
#include "platform/engine/Routine.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using Api = QVNakamaCompetitionApi;

// Null while no friend service is registered. Callers test the pointer and then do nothing or
// answer an empty list.
ISocialModuleFriendService* Friends() {
  return ServiceLocator::Instance().HasService<ISocialModuleFriendService>() ? &QVServices::GetFriendService() : nullptr;
}

// Looked up again on each call, so it gives null before the game exists instead of keeping a stale
// pointer.
SystemEventManager<SystemEventType>* Bus() {
  Game* game = Game::Instance();
  return game ? &game->SystemEventManager() : nullptr;
}

DenChestPointSystem* Points() { return QuorHandler::GetSystem<DenChestPointSystem>(); }

// The static set lives as long as the process, and insert reports true only for a text it does not
// hold yet. Three fetches with the same fault log one line, while a different fault logs its own.
// The record is returned as the state holds it, whether or not an error was reported.
std::optional<DenChestExperimentData> ExperimentData() {
  const QVExperimentConfig& config = QVExperimentState::Data();
  if (config.DenChestExperimentDataError) {
    // Each distinct fault once: the record is read again on every fetch.
    static std::set<std::string> reported;
    if (reported.insert(*config.DenChestExperimentDataError).second)
      DenChestConfigManager::_log().Error("[DEN CHEST] The den chest record does not read: {0}",
                                          *config.DenChestExperimentDataError);
  }
  return config.DenChestExperimentData;
}

// Shared by the registration and the competition hook, so both name the same competition and event
// id for one configuration.
QVNakamaCompetition::DenChestConfig CompetitionConfigOf(const DenChestConfig& config) {
  return {config.CustomData.competition, config.DenChestEventID};
}

// The lambdas look up game objects and services when they are called, not when this runs. The
// adapter can therefore be built early, and each call has to cope with a game, level or service
// that is not there.
DenChestServices Services(DenChestFeature::DenGroups denGroups) {
  DenChestServices s;
  s.utcNow = [] {
    // The offset corrects the device clock towards the server's: a device time of 1000 with a
    // delta of -5 gives 995. Without a timer service the device time is used as it is.
    const double offset = QVServices::HasTimerService() ? QVServices::GetTimerService().RemoteLocalTimeDelta() : 0.0;
    return static_cast<double>(QVDate::ToUnixTime(QVDate::UtcNow())) + offset;
  };
  s.servicesReady = [] { return QVServices::isReady(); };
  s.experimentData = &ExperimentData;
  s.refetchAssignments = [](std::function<void()> done) {
    Game* game = Game::Instance();
    VireqManager* vireq = game ? game->VireqManager() : nullptr;
    // With no manager there is nothing to fetch, but `done` must still run because the caller
    // waits for it to go on.
    if (!vireq) {
      done();
      return;
    }
    // The manager and the callback are passed as parameters, not captured. A coroutine keeps its
    // parameters in its own frame, while captures belong to the temporary lambda object, which is
    // gone by the time the coroutine resumes.
    QVTaskExtensions::DoNotAwait(
        [](VireqManager* manager, std::function<void()> then) -> platform::Task<void> {
          try {
            co_await manager->ReFetchAssignments();
          } catch (const std::exception& error) {
            DenChestConfigManager::_log().Error("[DEN CHEST] The experiment re-fetch failed: {0}", std::string(error.what()));
          }
          // Placed after the catch so that it runs for a failed fetch as well as a good one.
          // Outside the try, an exception thrown by the callback is not logged as a failed fetch.
          then();
        }(vireq, std::move(done)));
  };
  s.registerEvent = [](const DenChestConfig& config, std::function<void(RpcResponseCode)> answered,
                       std::function<void(const std::string&)> failed) {
    // There are two separate ways back: a server response, good or bad, reports its code through
    // `answered`, and an exception reports its text through `failed`. The call returns without
    // waiting for either. `answered` is captured by value so that it lives until the response
    // comes.
    QVTaskExtensions::DoNotAwait(
        QVNakamaCompetition::RegisterDenChestEventAsync(
            CompetitionConfigOf(config),
            [answered](const RpcResponseT<std::string>& response) { answered(response.ResponseCode); }),
        std::function<void(const std::exception&)>([failed](const std::exception& error) { failed(error.what()); }));
  };
  s.submitScore = [](std::int32_t score, std::function<void(RpcResponseCode)> answered,
                     std::function<void(const std::string&, const std::string&)> failed) {
    QVTaskExtensions::DoNotAwait(
        QVNakamaCompetition::SubmitDenChestScoreAsync(score, 0, std::move(answered)),
        std::function<void(const std::exception&)>([failed](const std::exception& error) { failed(error.what(), ""); }));
  };
  s.after = &SceneAttachment::CallAfterRealtime;
  s.cancel = &SceneAttachment::CancelCall;
  s.wait = [](std::chrono::milliseconds delay) { return platform::WaitEngineRealtime(delay); };
  s.randomSeconds = [](double low, double high) {
    // Static, so it is seeded once and later calls continue the same sequence.
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  s.hasInternetConnection = [] { return QVUtils::HasInternetConnection(); };
  s.eventBus = &Bus;
  s.canAccessDens = [] { return QVDenUtils::CanAccessDensUI(); };
  s.denServiceInitialized = [] { return QVNakamaGroupService::IsInitialized(); };
  s.myDenId = [] {
    const auto den = QVNakamaGroupService::MyGroup();
    return den ? den->Id : std::string();
  };
  s.myUserId = [] {
    const auto member = QVNakamaGroupService::MyMember();
    return member ? member->User.id : std::string();
  };
  s.chatConnected = [] { return QVDensChat::IsConnectedToChatServer(); };
  s.isLeaveBlocked = [] { return QVDenUtils::IsPlayerInLeaveBlockerState(); };
  // Left empty when the caller gave no den service, which the points read as having no den changes
  // to follow. Otherwise it hands out the address of the caller's object, which must outlive these
  // services.
  if (denGroups) s.denGroups = [denGroups] { return &denGroups(); };
  // The success callback is empty on purpose: the fetched notices reach the den chest through the
  // notification event, not through this list. Only a failure is handled here.
  s.fetchStoredEndNotices = [] {
    if (ISocialModuleFriendService* friends = Friends())
      friends->GetRequestsList(
          static_cast<std::int32_t>(Api::NotificationCode::CompetitionEnd_DenChest),
          [](const std::vector<std::shared_ptr<QVBaseRequestModel>>&) {},
          [] { DenChestConfigManager::_log().Error("[DEN CHEST] The stored end notices could not be fetched"); });
  };
  s.endNoticesOf = [](const std::vector<platform::nakama::Notification>& parsed) {
    std::vector<DenChestEndNotice> notices;
    ISocialModuleFriendService* friends = Friends();
    if (!friends) return notices;
    // Null models are skipped and the rest keep the order of the list.
    for (const auto& model : friends->GetDenChestEndNotificationList(parsed))
      if (model) notices.push_back({model->RequestKey, model->DenID, model->Results});
    return notices;
  };
  s.cachedEndNoticeKeys = [] {
    std::vector<std::string> keys;
    if (ISocialModuleFriendService* friends = Friends())
      for (const auto& model :
           friends->GetCachedNotificationsList(static_cast<std::int32_t>(Api::NotificationCode::CompetitionEnd_DenChest), 100))
        if (model) keys.push_back(model->RequestKey);
    return keys;
  };
  s.consumeNotices = [](std::vector<std::string> keys) {
    if (ISocialModuleFriendService* friends = Friends()) QVTaskExtensions::DoNotAwait(friends->ConsumeNotifications(std::move(keys)));
  };
  s.sendEndNoticeReceived = [](std::int32_t source) {
    // Any source other than 0 counts as true. The competition hook in InstallAnswers sends the
    // same event, but takes its source as text.
    QVAnalyticsHelper::Dev_SendDenChestEndNotificationReceivedEvent(source != 0);
  };
  s.describeDragon = [](DrawnObject& object) {
    // The power stays at its default of 0 because the creation event carries it; the other fields
    // are read from the object.
    DenChestCreatedDragon dragon;
    dragon.isDragon = object.HasCategory(CategoryID::Dragons);
    dragon.loadedFromSave = object.LoadedFromSave;
    dragon.droppedFromInstanceLoot = object.DroppedFromInstanceLoot;
    dragon.createdForSaveData = object.CreatedForSaveData;
    dragon.fromCrm = object.Source().Type == ItemSource::SourceType::Crm;
    dragon.objectId = object.GUID();
    return dragon;
  };
  s.saveClaimableChest = []() -> platform::Task<void> {
    // With saving disabled the right-hand side is not evaluated, so no save starts and the task
    // completes at once.
    if (!QVSaveLoad::SAVE_DISABLED() && !(co_await QVSaveLoad::SaveEssentials(false)))
      DenChestConfigManager::_log().Warn("[DEN CHEST] The claimable chest could not be saved yet; the next save writes it");
  };
  s.currentLevelId = [] {
    Game* game = Game::Instance();
    Level* level = game ? game->CurrentLevel() : nullptr;
    return level ? level->ID() : std::string();
  };
  s.floatPoints = [](std::int32_t points, const std::string& templateName, DrawnObject* object) {
    if (object) FloatingText::CreateDenChestPointAtLocation(points, *object, templateName);
  };
  return s;
}

// The "av_dens" experiment's variables as the experiment state holds them; none without them.
const nlohmann::json* DensExperiment() {
  const std::optional<nlohmann::json>& experiment = QVExperimentState::Data().DensExperimentData;
  return experiment ? &*experiment : nullptr;
}

// The experiment's "den_chest_setup_data", an object or its JSON text; none (logged when it does
// not read) without one.
std::optional<DenChestData> SetupDataOfDensExperiment() {
  const nlohmann::json* experiment = DensExperiment();
  if (!experiment) return std::nullopt;
  const auto found = experiment->find(AVConsts::DEN_CHEST_SETUP_DATA);
  // A missing key and an explicit JSON null both mean no set-up data and are not logged, unlike
  // data that is there but does not read.
  if (found == experiment->end() || found->is_null()) return std::nullopt;
  try {
    // Both accepted forms end up as one OrderedJson value. The parsing and the conversion below
    // can each throw, and the catch turns either into a logged none.
    const OrderedJson value = found->is_string() ? OrderedJson::parse(found->get<std::string>()) : OrderedJson(*found);
    return value.get<DenChestData>();
  } catch (const std::exception& error) {
    DenChestConfigManager::_log().Error("[DEN CHEST] The den chest set-up data does not read: {0}", std::string(error.what()));
    return std::nullopt;
  }
}

// What the den chest answers to the competitions and the den utilities.
void InstallAnswers() {
  // Starts from the hooks already in place and replaces only the den chest's own members, so hooks
  // set by others survive the SetHooks call at the end. Building a fresh Hooks here would clear
  // them. The den utilities and CRM hooks below follow the same pattern.
  QVNakamaCompetition::Hooks hooks = QVNakamaCompetition::GetHooks();
  hooks.denChestConfig = []() -> std::optional<QVNakamaCompetition::DenChestConfig> {
    const DenChestExperimentData* data = DenChestConfigManager::GetCurrentEventData();
    if (!data) return std::nullopt;
    return CompetitionConfigOf(data->Config);
  };
  hooks.updateDenChestMemberScore = [](const std::string& owner, std::int32_t total) {
    // The point system is looked up on each call because it may not exist yet or may have been
    // replaced. A score that arrives while there is none is dropped.
    if (DenChestPointSystem* points = Points()) points->UpdateMemberScore(owner, total);
  };
  hooks.calculateClaimableChest = [](std::vector<Api::DenChestResults> results) {
    return DenChestEventManager::CalculateClaimableChest(std::move(results));
  };
  hooks.isPlayerInLeaveBlockerState = [] { return QVDenUtils::IsPlayerInLeaveBlockerState(); };
  hooks.resetDenLeaveState = [] { QVDenUtils::ResetDenLeaveState(); };
  hooks.sendDenChestEndReceived = [](const std::string& source) {
    // Only the text "socket" gives true; any other source gives false.
    QVAnalyticsHelper::Dev_SendDenChestEndNotificationReceivedEvent(source == "socket");
  };
  hooks.readProcessedEndIds = [] {
    // Without a persistency service the read answers an empty text and the write below does
    // nothing, so neither one touches a service that is not registered.
    return ServiceLocator::Instance().HasService<IPersistencyService>()
               ? QVServices::GetDB().GetString(QVNakamaCompetition::kProcessedEndIdsKey, "")
               : std::string();
  };
  hooks.writeProcessedEndIds = [](const std::string& json) {
    if (!ServiceLocator::Instance().HasService<IPersistencyService>()) return;
    QVServices::GetDB().SetString(QVNakamaCompetition::kProcessedEndIdsKey, json, PreferenceFlush::Later);
    QVServices::GetDB().PersistData();
  };
  QVNakamaCompetition::SetHooks(std::move(hooks));

  QVDenUtils::Services utils = QVDenUtils::GetServices();
  utils.chestThresholds = [] {
    // Having no thresholds becomes an empty list here, because this answer has no way to say
    // "none".
    return DenChestConfigManager::GetDenChestThresholds().value_or(std::vector<std::int32_t>{});
  };
  utils.loadedEventThresholds = []() -> std::optional<std::vector<std::int32_t>> {
    const DenChestExperimentData* data = DenChestConfigManager::GetCurrentEventData();
    // Here "none" stays distinct from an empty list, so the den utilities can tell that no event
    // is loaded.
    if (!data) return std::nullopt;
    return data->Config.ChestLevelThresholds;
  };
  // Without a point system both scores read as 0, so callers need no check of their own.
  utils.chestScoreTotal = []() -> std::int64_t { return Points() ? Points()->GetChestScoreTotal() : 0; };
  utils.myChestScore = []() -> std::int64_t { return Points() ? Points()->GetMyChestScore() : 0; };
  utils.currentChestEventId = [] { return DenChestConfigManager::GetCurrentEventId(); };
  // The set-up data of the chests comes with the experiment "av_dens" of the experiment state.
  utils.requestDensExperiment = [](std::function<void(bool)> answered) { answered(DensExperiment() != nullptr); };
  utils.experimentSetupData = &SetupDataOfDensExperiment;
  QVDenUtils::SetServices(std::move(utils));

  // A dragon of a CRM offer lands through a save record; its points count once all the same.
  CRMOfferManager::Hooks crm = CRMOfferManager::CurrentHooks();
  crm.crmDragonAcquired = [](const SaveData_DrawnObject& dragon) {
    if (DenChestPointSystem* points = Points()) points->OnCRMDragonAcquired(dragon.m_guid, true);
  };
  CRMOfferManager::InstallHooks(std::move(crm));
}

using Events = SystemEventManager<SystemEventType>;
// A free function, not a lambda, so that Start can build an equal listener again and unsubscribe
// the earlier one.
void OnVireqUpdated(Events::SystemEvent) { DenChestConfigManager::OnVireqUpdated(); }

// Runs the postponed experiment update once the den service is up. A call that comes before the
// service is initialised returns early and stays attached, so a later one can still do the work.
// The handler detaches itself before passing the update on, so one load gives one update.
void OnDensLoaded(RpcResponseCode, std::shared_ptr<const QVNakamaGroupService::Group>) {
  if (!QVNakamaGroupService::IsInitialized()) return;
  // The den service the den chest was started with (its services' own).
  if (const auto& denGroups = DenChestConfigManager::Services().denGroups)
    if (QVNakamaGroupService* groups = denGroups())
      groups->Event_LoadedService.Remove(QVNakamaGroupService::GroupEvent::Handler::FromFunction(&OnDensLoaded));
  DenChestConfigManager::OnVireqUpdated();
}

// May run more than once: each handler is removed before it is added, so a second start leaves one
// registration instead of two.
void Start(DenChestFeature::DenGroups denGroups) {
  // Must come first, because the manager works through these services, and OnDensLoaded reads the
  // den service back from them.
  DenChestConfigManager::InstallServices(Services(denGroups));
  InstallAnswers();
  // The game root's retry routine: after an error and after an event's end.
  const auto status = DenChestConfigManager::StatusEvent::Handler::FromFunction(&DenChestEventManager::OnGameConfigStatusChanged);
  // Handlers made from the same function match, which lets this find the one added by an earlier
  // start. On the first start there is nothing to remove.
  DenChestConfigManager::OnConfigStatusChanged().Remove(status);
  DenChestConfigManager::OnConfigStatusChanged().Add(status);
  const auto ended = EventHandlerList<const std::string&>::Handler::FromFunction(&DenChestEventManager::OnGameEventEnded);
  DenChestEventManager::OnDenChestEventEnded().Remove(ended);
  DenChestEventManager::OnDenChestEventEnded().Add(ended);
  Events* bus = Bus();
  // Without a bus the subscription is skipped, but Init below still runs and receives the null
  // pointer.
  if (bus) {
    const Events::SystemEventListener vireq = Events::SystemEventListener::FromFunction(&OnVireqUpdated);
    bus->Unsubscribe(SystemEventType::VireqUpdated, vireq);
    bus->Subscribe(SystemEventType::VireqUpdated, vireq);
  }
  // Comes after the handlers are attached, so that a status change or event end raised from here
  // on reaches them.
  DenChestEventManager::Init(bus);
  // The experiment records of the start are in the state already (the A/B test and the stores read
  // before this step), and this build's assignment fetch announces no update: the den chest takes
  // them as the update it waits for once the den service is up, so its registration never waits on
  // a den service that does not come.
  const auto loaded = QVNakamaGroupService::GroupEvent::Handler::FromFunction(&OnDensLoaded);
  // Removed before the check below for the case where an earlier start attached it and the den
  // service has come up since. The direct call then delivers the update, and a leftover handler
  // would deliver it again.
  if (denGroups) denGroups().Event_LoadedService.Remove(loaded);
  // If the service is up, the update runs now; if not, it waits for the loaded event. With no den
  // service given and none initialised, neither happens, and only a VireqUpdated event on the bus
  // brings the update.
  if (QVNakamaGroupService::IsInitialized()) {
    DenChestConfigManager::OnVireqUpdated();
  } else if (denGroups) {
    denGroups().Event_LoadedService.Add(loaded);
  }
}

}  // namespace

// Registers the two systems under their GameSystem base and starts nothing. The overload below
// supplies the callback that does the starting.
void DenChestFeature::Install() {
  ReflectionUtils::Register<DenChestPointSystem, GameSystem>();
  ReflectionUtils::Register<DenChestRewardSystem, GameSystem>();
}

void DenChestFeature::Install(GameContext& context, DenGroups denGroups) {
  // The function is captured by value because the parameter is gone by the time the game calls
  // init.
  context.Features().denChest.init = [denGroups] { Start(denGroups); };
  // The reminder of an event the player takes part in: its end in local time and the hour.
  context.Features().denChest.notificationState = []() -> std::optional<DenChestState> {
    // Both conditions must hold: a running event the player is not eligible for gives no reminder
    // state, and neither does an event that is over.
    if (!DenChestEventManager::IsDenChestEventOnGoing() || !DenChestEventManager::DidUserPassEligibility())
      return std::nullopt;
    const DenChestExperimentData* data = DenChestConfigManager::GetCurrentEventData();
    if (!data) return std::nullopt;
    // The offset moves the end from UTC to the device's wall clock: an end of 1000000 with an
    // offset of 7200 becomes 1007200. The result is for local scheduling and must not be compared
    // with UTC times.
    return DenChestState{DenChestConfigManager::GetDenChestEventEndDateTime() + DateTimeUtils::DeviceUtcOffsetSeconds(),
                         data->Config.LocalNotificationTime};
  };
}

}  // namespace ashvale

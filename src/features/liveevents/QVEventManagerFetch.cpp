// The event manager's start, its fetch of the live event and the handling of the answer.
#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>
#include <optional>

#include "app/IABTestService.h"
#include "app/IChinaEventService.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "board/FXFactory.h"
#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "features/liveevents/EventDataHandler.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventNarrativeManager.h"
#include "features/liveevents/QVEventOfferManager.h"
#include "features/liveevents/QVEventShouts.h"
#include "features/liveevents/QVEventWishingWell.h"
#include "game/GameActionHandler.h"
#include "game/GoalManager.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/QVEventRerunManager.h"
#include "game/experiments/BasicCampExperimentData.h"
#include "game/experiments/KvStoreManager.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// The scene-independent object the resume fetch waits on.
class EventManagerRoutineHost final : public platform::Component {
 public:
  static constexpr const char* kObjectName = "QVEventManager";
};

// Finds the host object by name, or creates it once and marks it to survive scene loads, so that a
// wait started in one scene isn't cut off by a change to another. Returns null when there is no
// engine, and WaitAndFetchEventData then starts nothing.
EventManagerRoutineHost* RoutineHost() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return nullptr;
  if (platform::GameObject* object = engine->Find(EventManagerRoutineHost::kObjectName))
    if (auto* host = object->GetComponent<EventManagerRoutineHost>()) return host;
  platform::GameObject* object = engine->CreateGameObject(EventManagerRoutineHost::kObjectName);
  engine->DontDestroyOnLoad(object);
  return object->AddComponent<EventManagerRoutineHost>();
}

// The status is checked after the wait rather than before it, because another caller may have
// started or finished a fetch during that second.
platform::Routine WaitThenFetch() {
  co_await platform::WaitForSeconds{1.0};
  if (QVEventManager::ShouldTryFetchNewEvent()) QVEventManager::LoadEvent();
}

// The lambdas take unsigned char because std::isspace is undefined for negative values, which a
// plain char above 0x7f can have.
std::string Trimmed(std::string_view text) {
  const auto first = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
  const auto last = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c) != 0; });
  // For empty or all-blank text the forward search ends at end() while last.base() is begin(), so
  // building a string from that pair would be an inverted range.
  if (first == text.end()) return {};
  return std::string(first, last.base());
}

// Each digit shifts the value by four bits: "1a" gives 1, then 1 * 16 + 10 = 26. Eight digits fill
// the 32 bits and further ones would push the first out, so callers pass at most eight. Empty text
// gives 0, and any other character gives nullopt.
std::optional<std::uint32_t> HexValue(std::string_view text) {
  std::uint32_t value = 0;
  for (const char c : text) {
    value <<= 4;
    if (c >= '0' && c <= '9') value |= static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') value |= static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') value |= static_cast<std::uint32_t>(c - 'A' + 10);
    else return std::nullopt;
  }
  return value;
}

// A server text on one log line: control characters become spaces.
std::string OneLine(std::string text) {
  // The cast keeps bytes of 0x80 and above, such as those of UTF-8 text, from comparing as
  // negative and being blanked.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return text;
}

// A level id from the server, fit for a log line: the id when it is a valid level id, else a mark.
std::string LoggableLevelId(const std::string& id) {
  return LevelData::IsValidLevelId(id) ? id : std::string("<not a level id>");
}

}  // namespace


// May run more than once: the static flags keep each listener from being added twice. The status
// must leave NotInitialized here, since LoadEvent returns at once in that state.
void QVEventManager::Init() {
  if (!s_actionListenerRegistered) {
    s_actionListenerRegistered = true;
    GameActionHandler::OnAction.AddListener(GameActionHandler::ActionDelegate::FromFunction(&OnGameAction));
  }
  static bool s_denListenersRegistered = false;
  // The flag is set only when the den service is there, so an Init that runs before the service
  // exists leaves the listeners for a later Init to add.
  if (!s_denListenersRegistered && GetServices().denGroups) {
    s_denListenersRegistered = true;
    using GroupHandler = QVNakamaGroupService::GroupEvent::Handler;
    using IdHandler = QVNakamaGroupService::GroupIdEvent::Handler;
    QVNakamaGroupService& groups = GetServices().denGroups();
    groups.Event_LoadedService.Add(GroupHandler::FromFunction(&ReloadEventWithDenInfo));
    groups.Event_JoinedGroup.Add(GroupHandler::FromFunction(&ReloadEventWithDenInfo));
    groups.Event_CreatedGroup.Add(GroupHandler::FromFunction(&ReloadEventWithDenInfo));
    groups.Event_LeftGroup.Add(IdHandler::FromFunction(&ReloadCompetition));
    groups.Event_DeletedGroup.Add(IdHandler::FromFunction(&ReloadCompetition));
  }
  Current().m_experimentApi = std::make_unique<MockEventExperimentApi>();
  SetEventFetchStatus(EventFetchStatus::Initialized);
  KvStoreManager::Json camp;
  // Data already held is read at once. Otherwise a fetch is forced and the same reader runs from
  // its callback, so the beacon records can arrive after Init has returned.
  if (KvStoreManager::TryGetExperimentData(KvStoreManager::ExperimentType::BasicCamp, camp)) {
    ReadCampExperiment(nlohmann::json::parse(camp.dump()));
    return;
  }
  KvStoreManager::ForceFetchExperimentData(
      KvStoreManager::ExperimentType::BasicCamp,
      [](const KvStoreManager::Data& data) {
        if (data) ReadCampExperiment(nlohmann::json::parse(data->dump()));
      },
      // Met by every start without the experiment service: a warning, not a fault of the game.
      [](std::int32_t) { platform::EngineLog::LogWarning("[EventManager] BasicCamp remote data does not exist."); });
}

// Works on a copy of the experiment config and swaps it in at the end. If either record fails to
// read, the return in the catch block leaves the live config as it was, even when the other record
// was read well.
void QVEventManager::ReadCampExperiment(const nlohmann::json& data) {
  if (!data.is_object()) return;
  // A value may be JSON itself or a string that holds JSON: [1] and "[1]" both give the array [1].
  // A string that isn't valid JSON throws, which the try block below catches.
  const auto read = [](const nlohmann::json& value) {
    return value.is_string() ? nlohmann::json::parse(value.get<std::string>()) : value;
  };
  QVExperimentConfig config = QVExperimentState::Data();
  if (!config.BasicCampExperimentData) config.BasicCampExperimentData.emplace();
  bool changed = false;
  try {
    if (const auto beacons = data.find("beacons"); beacons != data.end()) {
      config.BasicCampExperimentData->Beacons =
          ReadBasicCampExperimentData(nlohmann::json{{"Beacons", read(*beacons)}}, "BasicCamp").Beacons;
      changed = true;
    }
    if (const auto missions = data.find("beacon_missions"); missions != data.end()) {
      config.BasicCampExperimentData->BeaconMissions = ReadBeaconMissions(read(*missions), "BasicCamp.beacon_missions");
      changed = true;
    }
  } catch (const std::exception& error) {
    LogError(std::string("BasicCamp beacon records do not read: ") + error.what());
    return;
  }
  // With neither key present nothing has changed, and the live config is not replaced.
  if (changed) QVExperimentState::ReplaceData(std::move(config));
}

const char* QVEventManager::StatusName(EventFetchStatus status) {
  switch (status) {
    case EventFetchStatus::NotInitialized: return "NotInitialized";
    case EventFetchStatus::Initialized: return "Initialized";
    case EventFetchStatus::InProgress: return "InProgress";
    case EventFetchStatus::Success: return "Success";
    case EventFetchStatus::ClientNeedsUpdate: return "ClientNeedsUpdate";
    case EventFetchStatus::Error: return "Error";
    case EventFetchStatus::BundleFailed: return "BundleFailed";
    case EventFetchStatus::Holdout: return "Holdout";
    case EventFetchStatus::Expired: return "Expired";
    case EventFetchStatus::NakamaError: return "NakamaError";
  }
  return "Unknown";
}

// ClientNeedsUpdate counts as loaded: the definition is kept in that state, though no level of it
// can be entered.
bool QVEventManager::IsEventLoaded() {
  return Current().m_eventFetchStatus == EventFetchStatus::Success || Current().m_eventFetchStatus == EventFetchStatus::ClientNeedsUpdate;
}

std::optional<std::string> QVEventManager::GetCurrentEventLevelID() {
  if (!Current().m_eventDefinition) return std::nullopt;
  return Current().m_eventDefinition->GetLevelId();
}

// The analytics event takes its id from the current definition, so a caller must store or clear
// the definition before setting the status. After a failed bundle load the definition is already
// null here.
void QVEventManager::SetEventFetchStatus(EventFetchStatus status) {
  Current().m_eventFetchStatus = status;
  ErrorReporting::RecordKey("event_fetch_status", StatusName(status));
  platform::EngineLog::Log(std::string("[EventManager] Fetch status: ") + StatusName(status));
  if (status == EventFetchStatus::Success || status == EventFetchStatus::ClientNeedsUpdate ||
      status == EventFetchStatus::BundleFailed)
    QVAnalyticsHelper::SendFeatureStateEvent(GetEventID(Current().m_eventDefinition.get()), StatusName(status));
}

float QVEventManager::GameTime() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? static_cast<float>(engine->clock().time()) : 0.0f;
}

void QVEventManager::LogError(const std::string& message) {
  platform::EngineLog::LogError("(" + std::to_string(GameTime()) + ") [EventManager] " + message);
}

// Tells whether a new fetch makes sense from the current status. Failed, held out and expired
// fetches may be tried again. A fetch under way, a manager not yet started and an event that needs
// a newer client may not.
bool QVEventManager::ShouldTryFetchNewEvent() {
  switch (Current().m_eventFetchStatus) {
    case EventFetchStatus::NotInitialized:
    case EventFetchStatus::InProgress:
    case EventFetchStatus::ClientNeedsUpdate:
      return false;
    case EventFetchStatus::Initialized:
    case EventFetchStatus::Error:
    case EventFetchStatus::BundleFailed:
    case EventFetchStatus::Holdout:
    case EventFetchStatus::Expired:
    case EventFetchStatus::NakamaError:
      return true;
    case EventFetchStatus::Success: {
      if (!Current().m_eventDefinition) return true;
      if (Current().m_eventDefinition->GetEventState() != QVEventDefinition::EventState::Finished) return false;
      // The time until the end is negative once the event is over. An event that ended 30 seconds
      // ago gives -30 s, which lies within the last minute, so no fetch yet; one that ended 90
      // seconds ago gives -90 s and allows it.
      const TimeSpan untilEnd = Current().m_eventDefinition->GetTimeUntilEventEnds();
      const bool justFinished = untilEnd >= -std::chrono::duration_cast<TimeSpan>(std::chrono::minutes(1)) &&
                                untilEnd <= TimeSpan::zero();
      return !justFinished;
    }
  }
  // Each named status returns inside the switch, so this is reached only by a value that has no
  // case.
  LogError("Unhandled fetch status=" + std::to_string(static_cast<int>(Current().m_eventFetchStatus)));
  return false;
}

void QVEventManager::TryLoadEvent() {
  if (ShouldTryFetchNewEvent()) LoadEvent();
}

// Unlike TryLoadEvent, this doesn't ask ShouldTryFetchNewEvent, so a den change can refetch an
// event that has already loaded. The InProgress check keeps two loads from overlapping.
void QVEventManager::LoadEvent() {
  if (Current().m_eventFetchStatus == EventFetchStatus::NotInitialized || Current().m_eventFetchStatus == EventFetchStatus::InProgress)
    return;
  SetEventFetchStatus(EventFetchStatus::InProgress);
  LoadEventFromVireq();
}

void QVEventManager::ReloadEventWithDenInfo(RpcResponseCode code, std::shared_ptr<const QVNakamaGroupApi::Group>) {
  if (code == RpcResponseCode::Success) LoadEvent();
}

void QVEventManager::ReloadCompetition(RpcResponseCode, const std::string&) {
  // This is a reference to the manager's own pointer, which ReloadFromSave resets, so it must not
  // be used after that call.
  const std::shared_ptr<QVEventDefinition>& event = Current().m_eventDefinition;
  if (!event || !event->HasCompetition()) return;
  // The player is sent to the world map before the reload, because this check reads the definition
  // that ReloadFromSave clears.
  if (IsPlayerInEventLevelAndEventIsPlayable() && Current().m_services.loadWorldMap) Current().m_services.loadWorldMap();
  ReloadFromSave();
}

void QVEventManager::ReloadFromSave() {
  // An answer or a load still out belongs to the save that was replaced: it is dropped, and a load
  // it left in progress starts again.
  ++Current().m_requestSerial;
  // LoadEventFromVireq sends no second request while this flag is set, so it has to be down before
  // LoadEvent runs.
  Current().m_requestOut = false;
  if (Current().m_eventFetchStatus == EventFetchStatus::InProgress) SetEventFetchStatus(EventFetchStatus::Initialized);
  Clear();
  LoadEvent();
}

// Drops the current definition and the experiment cache. The main and quick definitions, the
// status and the request serial stay as they are.
void QVEventManager::Clear() {
  Current().m_eventDefinition.reset();
  if (Current().m_experimentApi) Current().m_experimentApi->ClearCache();
}

// Calls that come within WAIT_AND_FETCH_INTERVAL of the last accepted one are ignored, so frequent
// callers don't pile up waiting routines. The time is noted when the wait starts, not when the
// fetch runs.
void QVEventManager::WaitAndFetchEventData() {
  const float now = GameTime();
  if (now < Current().m_lastWaitAndFetchTime + WAIT_AND_FETCH_INTERVAL) return;
  Current().m_lastWaitAndFetchTime = now;
  if (EventManagerRoutineHost* host = RoutineHost()) host->StartRoutine(WaitThenFetch());
}

// Maps a den's GUID to a number from 0 to 99, the same each time for the same id. The text may
// have braces around it; any other shape gives nullopt.
std::optional<std::int32_t> QVEventManager::CalculateHashForGUID(std::string_view denId) {
  std::string_view text = denId;
  // The braced form is 38 characters long; cutting the braces leaves the 36 that the checks below
  // expect.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != 8 && i != 13 && i != 18 && i != 23 && !std::isxdigit(static_cast<unsigned char>(text[i])))
      return std::nullopt;
  const std::optional<std::uint32_t> first = HexValue(text.substr(0, 8));
  if (!first) return std::nullopt;
  // Bytes 0 and 1 of the GUID's little-endian form are the first group's low 16 bits.
  const auto low = static_cast<std::int16_t>(static_cast<std::uint16_t>(*first & 0xFFFFu));
  return static_cast<std::int32_t>(std::abs(low % 100));
}

// Service callbacks that aren't set fall back to a non-payer of age 0. The two A/B test attributes
// are left out altogether, not sent empty, when the player is in no test.
IQVExperimentApi::Attributes QVEventManager::BuildRequestAttributes() {
  IQVExperimentApi::Attributes attributes;
  attributes["request.client.appversion"] = Current().m_services.appVersion;
  attributes["request.custom.platform"] = Current().m_services.platform;
  attributes["request.custom.is_payer_user"] = Current().m_services.isPayerUser ? Current().m_services.isPayerUser() : false;
  attributes["request.custom.user_age"] = Current().m_services.daysPassed ? Current().m_services.daysPassed() : 0;
  if (ServiceLocator::Instance().HasService<IABTestService>()) {
    const IABTestService& abTests = ServiceLocator::Instance().GetService<IABTestService>();
    if (abTests.IsInABTest())
      if (const std::optional<ABTestInstanceData>& test = abTests.GetRegisteredTest()) {
        attributes["request.custom.abtest.key"] = test->testKey;
        attributes["request.custom.abtest.variant"] = test->variantKey;
      }
  }
  // There are no dens in this build: the den service never loads and the player has no den.
  attributes["request.custom.den.initialized"] = false;
  return attributes;
}

// Puts the request to the experiment API first and then to the event service. Answers from both
// end in HandleEventResponseJson, the second by way of HandleChinaEventResponse.
void QVEventManager::LoadEventFromVireq() {
  const IQVExperimentApi::Attributes attributes = BuildRequestAttributes();
  SetABTestBeaconV5();
  if (Current().m_experimentApi)
    Current().m_experimentApi->RequestEvent(attributes,
                                  [](const std::optional<std::string>& json) { HandleEventResponseJson(json); });
  if (!ServiceLocator::Instance().HasService<IChinaEventService>()) {
    // Error is one of the states from which ShouldTryFetchNewEvent allows another attempt, so a
    // missing service doesn't leave the load stuck in progress.
    Current().m_eventFetchStatus = EventFetchStatus::Error;
    return;
  }
  if (Current().m_requestOut) {
    platform::EngineLog::Log("[EventManager] The event service's answer is still out; no second request");
    return;
  }
  Current().m_requestOut = true;
  // The serial ties an answer to its request. If request 4 is out and ReloadFromSave runs, the
  // serial goes to 5 there and to 6 for the new request, so a late answer to 4 no longer matches
  // and is dropped.
  const std::uint64_t serial = ++Current().m_requestSerial;
  ServiceLocator::Instance().GetService<IChinaEventService>().GetActiveEvent(
      [serial](const EventData& data) {
        if (serial != Current().m_requestSerial) {
          platform::EngineLog::Log("[EventManager] A stale event answer is dropped");
          return;
        }
        // The request stays out until its answer is finalised, bundles and registration included.
        HandleChinaEventResponse(data);
        // HandleEventResponse sets m_loadPendingSerial when it starts loading bundles, and EndLoad
        // then lowers the flag. When the answer was settled without a load still pending, it is
        // lowered here.
        if (Current().m_loadPendingSerial != serial) Current().m_requestOut = false;
      },
      [serial] {
        if (serial != Current().m_requestSerial) return;
        Current().m_requestOut = false;
        Current().m_eventFetchStatus = EventFetchStatus::Error;
      });
}

// An answer without data means there is no event for this player, which is a holdout and not an
// error. Other data is turned back into text so that both sources share one parser.
void QVEventManager::HandleChinaEventResponse(const EventData& eventData) {
  if (!eventData.data) {
    FinalizeEventResponse(nullptr, EventFetchStatus::Holdout);
    return;
  }
  HandleEventResponseJson(eventData.data->dump());
}

void QVEventManager::HandleEventResponseJson(const std::optional<std::string>& text) {
  if (!text || text->empty()) {
    FinalizeEventResponse(nullptr, EventFetchStatus::Error);
    return;
  }
  // Blanks around the braces are allowed for, so an empty object followed by a newline is still a
  // holdout. No text at all, handled above, is an error.
  if (Trimmed(*text) == "{}") {
    FinalizeEventResponse(nullptr, EventFetchStatus::Holdout);
    return;
  }
  std::shared_ptr<QVLiveEventResponse> record;
  try {
    record = std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::Parse(*text));
  } catch (const std::exception& error) {
    platform::EngineLog::Log(std::string("[EventManager] The event record does not read: ") + error.what());
    FinalizeEventResponse(nullptr, EventFetchStatus::Error);
    return;
  }
  HandleEventResponse(std::move(record));
}

// The camp is accepted before the table is looked at. Any other id must be well formed, have a row
// and be marked as an event level.
bool QVEventManager::IsPlayableEventLevel(const std::string& levelId) {
  if (levelId == kHomeLevelId) return true;
  if (!LevelData::IsValidLevelId(levelId)) return false;
  const LevelData* data = LevelDataManager::Item(levelId);
  return data != nullptr && data->IsEventLevel();
}

bool QVEventManager::RerunWouldReplaceAGameLevel(const QVEventDefinition& definition) {
  const std::optional<std::string> base = definition.GetLevelBaseId();
  if (!base || base->empty()) return false;
  // A rerun builds its level from the base level's row under the event's id: an id that names the
  // camp or an ordinary level of the table would replace that level.
  const std::string levelId = definition.GetLevelId().value_or("");
  // An id that isn't valid, has no row yet or already belongs to an event level replaces nothing
  // of the game's own, so the rerun may go on.
  const LevelData* existing = LevelData::IsValidLevelId(levelId) ? LevelDataManager::Item(levelId) : nullptr;
  return levelId == kHomeLevelId || (existing != nullptr && !existing->IsEventLevel());
}

// An event without a base level is no rerun and succeeds with nothing to do. For a rerun, the
// level row and the goals must both be added before the rerun data is recorded.
bool QVEventManager::SetUpRerunLevel(const QVEventDefinition& definition) {
  const std::optional<std::string> base = definition.GetLevelBaseId();
  if (!base || base->empty()) return true;
  const std::string levelId = definition.GetLevelId().value_or("");
  if (!LevelDataManager::AddRerunEventLevelDefinition(*base, levelId)) {
    LogError("[EventRerun] " + LoggableLevelId(*base) + " level definition doesn't exists");
    return false;
  }
  if (!GoalManager::AddEventGoalDefinition(*base, levelId)) {
    LogError("[EventRerun] " + LoggableLevelId(*base) + " goal definitions doesn't exists");
    return false;
  }
  ErrorReporting::LeaveBreadcrumb("Rerun event data create. Event level " + levelId + " from base level " + *base);
  QVEventRerunManager::AddRerunEventData(*base, levelId);
  return true;
}

// Turns a parsed record into the current event and takes it through checks and rerun setup to the
// bundle load. Early exits finish the load at once; past the last check, ContinueAfterBundles
// finishes it.
void QVEventManager::HandleEventResponse(std::shared_ptr<QVLiveEventResponse> record) {
  if (!record) {
    FinalizeEventResponse(nullptr, EventFetchStatus::Error);
    return;
  }
  if (QVEventDefinition::SyncedNow() > QVDate::FromUnixTime(record->EndDateTimestamp)) {
    FinalizeEventResponse(nullptr, EventFetchStatus::Expired);
    return;
  }
  UpdateEventForChina(*record);
  // A record that is still running re-arms the one-time Clear in FinalizeEventResponse.
  Current().m_retry = 0;
  try {
    auto definition = std::make_shared<QVEventDefinition>(record);
    Current().m_eventDefinition = definition;
    Current().m_mainEventDefinition = definition;
    Current().m_quickEventDefinition = LoadCurrentQuickEvent(*record);
    // A quick event takes the main event's place as the current one. The main record is kept so
    // that SetMainEventsOn can handle it later without a new request.
    if (CheckIfUsingQuickEvent() && Current().m_quickEventDefinition) {
      Current().m_mainEventResponse = record;
      Current().m_eventDefinition = Current().m_quickEventDefinition;
    }
    QVEventOfferManager::LoadTimedOffer(Current().m_eventDefinition.get());
    // The event's narrative is set up by the reruns.
    if (const auto& overrides = Current().m_eventDefinition->GetShoutsOverrides())
      for (const CategoryShoutOverrides& entry : *overrides)
        for (const CategoryShout& category : entry.CategoryShouts.value_or(std::vector<CategoryShout>()))
          for (const std::string& text : category.Shouts.value_or(std::vector<std::string>()))
            if (!AddEventShout(category.Category, text, entry.Owner.value_or("")))
              platform::EngineLog::Log("[EventManager] A shout of category " + std::to_string(category.Category) +
                                       " is not a shout category; skipped");
  } catch (const std::exception& error) {
    LogError(std::string("Failed to parse event data from server: ") + error.what());
    ErrorReporting::RecordException(error);
    FinalizeEventResponse(nullptr, EventFetchStatus::Error);
    return;
  }
  // A copy of the pointer keeps this definition alive while the bundles load, even if the
  // manager's own pointer is replaced meanwhile.
  const std::shared_ptr<QVEventDefinition> current = Current().m_eventDefinition;
  FetchEventTeaserAndButtonAssets(current);
  const std::optional<std::string> levelId = current->GetLevelId();
  // An event without a level keeps its definition but loads no bundles and registers no
  // competition.
  if (!levelId || levelId->empty()) {
    FinalizeEventResponse(current, EventFetchStatus::ClientNeedsUpdate);
    return;
  }
  // Must come before SetUpRerunLevel, which writes to the level table; afterwards an ordinary
  // level could already have been replaced.
  if (RerunWouldReplaceAGameLevel(*current)) {
    LogError("[EventRerun] " + LoggableLevelId(*levelId) + " is a level of the game, not an event level");
    FinalizeEventResponse(nullptr, EventFetchStatus::Error);
    return;
  }
  if (!SetUpRerunLevel(*current)) {
    SetEventFetchStatus(EventFetchStatus::Error);
    return;
  }
  // Must come after SetUpRerunLevel, because a rerun's level has no row to find until that call
  // adds it.
  if (!IsPlayableEventLevel(*levelId)) {
    LogError("The event level " + LoggableLevelId(*levelId) + " is neither the camp nor an event level of the game");
    FinalizeEventResponse(nullptr, EventFetchStatus::Error);
    return;
  }
  const std::uint64_t serial = Current().m_requestSerial;
  // Set before the load starts, so that EndLoad finds its serial even if the callback runs before
  // the call below returns.
  Current().m_loadPendingSerial = serial;
  LoadAllRequiredAssetBundlesForEvent(current, [serial](const CustomEventInitializationResponse& response) {
    ContinueAfterBundles(serial, response);
  });
}

// Closes the load that HandleEventResponse opened. A serial that isn't the pending one changes
// nothing, so a second call for the same load has no effect. The request flag is lowered only if
// no newer request has taken over.
void QVEventManager::EndLoad(std::uint64_t serial) {
  if (Current().m_loadPendingSerial != serial) return;
  Current().m_loadPendingSerial = 0;
  if (serial == Current().m_requestSerial) Current().m_requestOut = false;
}

// Second half of the load, run when the bundles have answered. A failed load passes its own status
// on; a good one goes on to the competition, and the event becomes current once that is settled.
void QVEventManager::ContinueAfterBundles(std::uint64_t serial, const CustomEventInitializationResponse& response) {
  if (serial != Current().m_requestSerial) {
    platform::EngineLog::Log("[EventManager] A stale event load is dropped");
    return;
  }
  if (response.status != EventFetchStatus::Success || !response.definition) {
    FinalizeEventResponse(nullptr, response.status);
    EndLoad(serial);
    return;
  }
  const std::shared_ptr<QVEventDefinition> definition = response.definition;
  // The registration may answer much later, so the serial is checked again here. Permission denied
  // still counts as a loaded event: the code is kept in m_userPermissionLevel, while other codes
  // end as NakamaError.
  auto answered = [definition, serial](std::int32_t code) {
    if (serial != Current().m_requestSerial) return;
    if (code == kRpcSuccess || code == kRpcPermissionDenied) {
      Current().m_userPermissionLevel = code;
      FinalizeEventResponse(definition, EventFetchStatus::Success);
    } else {
      FinalizeEventResponse(nullptr, EventFetchStatus::NakamaError);
    }
    EndLoad(serial);
  };
  // Without a competition there is nothing to register, so it counts as success at once. A
  // competition without a registration service is treated as permission denied, and the event
  // still loads.
  if (!definition->HasCompetition()) {
    answered(kRpcSuccess);
    return;
  }
  if (!Current().m_services.registerCompetition) {
    answered(kRpcPermissionDenied);
    return;
  }
  try {
    Current().m_services.registerCompetition(*definition, answered);
  } catch (const std::exception& error) {
    LogError(std::string("The competition registration failed: ") + error.what());
    FinalizeEventResponse(nullptr, EventFetchStatus::NakamaError);
    EndLoad(serial);
  }
}

// Unlocks the main event in the save and then runs the kept main record through the whole handling
// again. If no record was kept, HandleEventResponse ends with Error.
void QVEventManager::SetMainEventsOn() {
  if (SaveData_Event* record = GetEventSaveDataForCurrentEvent()) record->m_mainEventUnlocked = true;
  HandleEventResponse(Current().m_mainEventResponse);
}

void QVEventManager::InitLevelLoaded() {
  if (!IsPlayerInEventLevelAndEventIsPlayable()) return;
  const std::optional<std::string>& config = Current().m_eventDefinition->qvEventCustomData().vfxConfig;
  if (config && !config->empty()) {
    // The name is copied because the config loads asynchronously, and the definition that owns the
    // text may be gone when the callback reports a failure.
    const std::string name = *config;
    FXFactory::LoadConfigAsync(name, [name](bool loaded) {
      if (!loaded) LogError("Failed to load FX Config: " + OneLine(name));
    });
  }
  if (Current().m_eventDefinition->HasWishingWell()) QVEventWishingWell::InitLevelLoaded();
}

bool QVEventManager::EnterEvent() {
  const std::optional<std::string> level = GetCurrentEventLevelID();
  if (!level || level->empty() || !Current().m_services.enterLevel) return false;
  return Current().m_services.enterLevel(*level);
}

// The level must be the event's own, the events unlocked and the event live. An event without a
// level never matches, since an empty optional differs from one that holds an id. A true result
// also means the current definition is not null, which InitLevelLoaded relies on.
bool QVEventManager::IsPlayerInEventLevelAndEventIsPlayable() {
  const std::optional<std::string> level = Current().m_services.currentLevelId ? Current().m_services.currentLevelId() : std::nullopt;
  if (!level || !IsEventLoaded() || !Current().m_eventDefinition || Current().m_eventDefinition->GetLevelId() != level) return false;
  return AreEventsUnlockedForPlayer() && Current().m_eventDefinition->GetEventState() == QVEventDefinition::EventState::Live;
}

// Makes the same level match as above, but asks whether the level is the home area instead of
// whether the event is unlocked and live, so it can hold for an event that has ended.
bool QVEventManager::IsInCampEvent() {
  const std::optional<std::string> level = Current().m_services.currentLevelId ? Current().m_services.currentLevelId() : std::nullopt;
  if (!level || !IsEventLoaded() || !Current().m_eventDefinition || Current().m_eventDefinition->GetLevelId() != level) return false;
  return Current().m_services.currentLevelIsHomeArea && Current().m_services.currentLevelIsHomeArea();
}

void QVEventManager::FinalizeEventResponse(std::shared_ptr<QVEventDefinition> definition, EventFetchStatus status) {
  // Stored first because the log line, the save, the narrative and the analytics in
  // SetEventFetchStatus all read the current definition.
  Current().m_eventDefinition = std::move(definition);
  const std::string line = std::string("[EventManager] FinalizeEventResponse: result=") + StatusName(status) +
                           ", name=" + OneLine(Current().m_eventDefinition ? Current().m_eventDefinition->EventName() : std::string()) +
                           ", level=" + OneLine(Current().m_eventDefinition ? Current().m_eventDefinition->GetLevelId().value_or("") : "");
  ErrorReporting::RecordLog(line);
  platform::EngineLog::Log(line);
  if (status == EventFetchStatus::Success || status == EventFetchStatus::ClientNeedsUpdate) {
    if (Current().m_eventDefinition) {
      SaveEventData();
      RestoreQueuedClientGrants();
      QVEventNarrativeManager::SetupNarrative(Current().m_eventDefinition.get());
    } else {
      LogError("Finalized event reponse as 'Success' but eventDefinition is null!");
    }
    // The status comes after the save, the queued grants and the narrative, so a load begun by
    // LoadEvent doesn't count as loaded until they are done.
    SetEventFetchStatus(status);
    return;
  }
  SetEventFetchStatus(status);
  if (status == EventFetchStatus::Holdout) return;
  // Only the first failure in a row clears the event and the experiment cache: it moves m_retry
  // from 0 to 1, and later failures find 1 and skip this until a running record resets it. A
  // holdout returns above and doesn't count as a failure.
  if (Current().m_retry == 0) {
    Current().m_retry = 1;
    Clear();
  }
}

}  // namespace ashvale

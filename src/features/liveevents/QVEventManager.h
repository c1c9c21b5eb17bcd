#pragma once

#include "backend/dens/QVNakamaGroupApi.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "core/ContextSlot.h"
#include "app/IAssetBundleService.h"
#include "board/data/SaveData_DrawnObject.h"
#include "assets/images/ImageDownloader.h"
#include "features/liveevents/EventDataHandler.h"
#include "features/liveevents/IQVEventWishingWell.h"
#include "features/liveevents/IQVExperimentApi.h"
#include "features/liveevents/QVEventDefinition.h"
#include "platform/engine/Routine.h"
#include "save/records/SaveData_Event.h"
#include "save/records/SaveData_RoyalPass.h"
#include "app/QVNakamaCompetitionApi.h"
#include "ui/dialogs/PopupAdditionMode.h"

namespace ashvale {

class IPersistencyService;
class Logger;
class DrawnObject;
class MatchObjectDefinition;
class SaveData_PlayerData;
class QVNakamaGroupService;
struct EventData;

// The live-event manager: it starts in the events' load step, asks the experiment seam and then the
// event service for the live event, turns the answer into the current event definition (China
// adjustments, the quick event, the rerun level, pictures, asset bundles, the competition
// registration), keeps every met event's saved record in the player file and reports how far the
// fetch got. A member of the game context (its calls reach the context in use); main thread only.
class QVEventManager {
 public:
  // The manager the calls reach: the game context's in use, else the process one.
  static QVEventManager& Current() { return ContextSlot<QVEventManager>::Current(); }
  // The process instance: every service at its default (as a game without the layers above).
  QVEventManager() = default;
  // Stops this manager's request queue routine (a test's or a context's manager leaves none behind).
  ~QVEventManager();
  QVEventManager(const QVEventManager&) = delete;
  QVEventManager& operator=(const QVEventManager&) = delete;
  enum class EventFetchStatus : std::int32_t {
    NotInitialized = 0,
    Initialized = 1,
    InProgress = 2,
    Success = 3,
    ClientNeedsUpdate = 4,
    Error = 5,
    BundleFailed = 6,
    Holdout = 7,
    Expired = 8,
    NakamaError = 9,
  };

  struct CustomEventInitializationResponse {
    std::shared_ptr<QVEventDefinition> definition;
    EventFetchStatus status = EventFetchStatus::NotInitialized;
  };

  // A shown points effect: a hook for the end of its animation and its removal.
  struct PointsFx {
    std::function<void(std::function<void()> onFinished)> whenFinished;
    std::function<void()> expire;
  };

  struct VireqVariantInfo {
    std::string eventVariant;
    std::string dataVariant;
  };

  // What the manager asks of the game, filled once by the load module's install (and by tests).
  // A member left empty answers as a game without it: no dragon power (0), no user id, not a payer,
  // 0 days, no save (nothing written), no app version.
  struct Services {
    std::function<std::int32_t()> campDragonPower;
    std::function<std::optional<std::string>()> userId;
    std::function<bool()> isPayerUser;
    std::function<std::int32_t()> daysPassed;
    std::function<void()> savePlayerFile;
    std::string appVersion;
    std::string platform;
    // The competition registration of an event with a competition; answers an RPC code (1 Success,
    // -996 PermissionDenied, any other a failure) or throws. Without one an event with a competition
    // is loaded without permission (-996): there is no den to register.
    std::function<void(const QVEventDefinition&, std::function<void(std::int32_t)>)> registerCompetition;
    // The level being played and whether it is a home area; none outside a level.
    std::function<std::optional<std::string>()> currentLevelId;
    std::function<bool()> currentLevelIsHomeArea;
    // Enters a level through the world map's level entry (charging its energy); false when refused.
    std::function<bool(const std::string& levelId)> enterLevel;
    // The dragon power of all camps together (0 without).
    std::function<std::int32_t()> totalDragonPower;
    // Whether the beacon data of the type has a non-empty "Levels" list (the beacons fill it; none: no).
    std::function<bool(FeatureBeaconType)> beaconHasLevels;
    // The player's den id; none without a den (there are no dens without this).
    std::function<std::optional<std::string>()> playerDenId;
    // The den service whose loads, joins, creations, leaves and deletions reload the event (its
    // listeners are added at the first Init); none: the event does not follow the player's den.
    std::function<QVNakamaGroupService&()> denGroups;
    // Asks the game to load the world map (a left den's competition level closes); none: nothing.
    std::function<void()> loadWorldMap;
    // The tournament score write of a competition event: score, subscore, metadata (none: the
    // server adds the score to the player's total) and the answer's RPC code. May throw. Without
    // one every server request fails.
    std::function<void(std::int64_t score, std::int32_t subscore, const std::optional<LeaderboardRecordMetadata>&,
                       std::function<void(std::int32_t code)>)>
        submitScore;
    // The camp board's reward orb of one object at the position, labelled; the answer highlights it
    // (none: nothing to highlight). Without one no orb is placed.
    std::function<std::function<void()>(const std::string& templateName, const platform::Vector3& position,
                                        const std::string& label)>
        placeCampRewardOrb;
    // The record of one loot orb of the objects, labelled, to be carried home to the camp (none: it
    // could not be made).
    std::function<std::optional<SaveData_DrawnObject>(const std::vector<std::string>& templateNames,
                                                      const std::string& label)>
        makeCarriedHomeOrb;
    // The save after tiers were crossed: the player file with the event's points and, in the same
    // save set, the orbs carried home appended to the camp's carried-home rewards (in the camp, the
    // camp board with its reward orbs). None: savePlayerFile.
    std::function<void(std::vector<SaveData_DrawnObject> carriedHome)> savePointsAndRewards;
    // The acting board's healed cells and the world point at the screen centre (none: zero).
    std::function<std::int32_t()> healedCellCount;
    std::function<platform::Vector3()> screenCentre;
    // The points effect at the position; whenFinished is called with a completion for the end of
    // its animation, expire ends it. None: no effect (its side counts as finished at once).
    std::function<PointsFx(const platform::Vector3& position, const EventScoreResult& result)> createPointsFx;
    // The event bar's count-up; none without a bar.
    std::function<void()> animateEventBar;
    // The event bar shown again from the event's points (its score, overall and current tier
    // progress and reward pictures); none without a bar.
    std::function<void(std::int32_t points)> refreshEventBar;
    // Raises EventPointsScored with the result on the game's system event queue (delivered on its
    // next pass); none: not raised.
    std::function<void(const EventScoreResult& result)> raisePointsScored;
    // The play time in seconds of the level: the running level's, else its saved board's; 0
    // without either.
    std::function<float(const std::string& levelId)> levelPlayedDuration;
    // Sends the harvest-info analytics of the level being played; none: not sent.
    std::function<void()> sendHarvestInfo;
  };
  // A context's manager, built with the game's side.
  explicit QVEventManager(Services services) : m_services(std::move(services)) {}
  // This manager's services replaced (a test's own manager, given another side of the game).
  void SetServices(Services services) { m_services = std::move(services); }
  // The services of the manager in use replaced (the install steps of the game's layers).
  static void InstallServices(Services services) { Current().SetServices(std::move(services)); }
  static const Services& GetServices() { return Current().m_services; }

  static constexpr const char* FINAL_REWARD_SHOWN = "FINAL_EVENT_REWARD_SHOWN";
  static constexpr float WAIT_AND_FETCH_INTERVAL = 1800.0f;
  static constexpr std::int32_t kRpcSuccess = 1;
  static constexpr std::int32_t kRpcPermissionDenied = -996;
  static constexpr const char* kHomeLevelId = "Level_Home";

  // Set-up, once, by the events' load step: the experiment source that never delivers an event,
  // the status Initialized and the camp experiment's beacon records.
  static void Init();

  static EventFetchStatus Status() { return Current().m_eventFetchStatus; }
  static const char* StatusName(EventFetchStatus status);
  static bool IsEventLoaded();
  static const std::shared_ptr<QVEventDefinition>& GetCurrentEvent() { return Current().m_eventDefinition; }
  static const std::shared_ptr<QVEventDefinition>& GetCurrentMainEvent() { return Current().m_mainEventDefinition; }
  static const std::shared_ptr<QVEventDefinition>& GetCurrentQuickEvent() { return Current().m_quickEventDefinition; }
  static std::optional<std::string> GetCurrentEventLevelID();
  static std::int32_t UserPermissionLevel() { return Current().m_userPermissionLevel; }

  // Fetches when ShouldTryFetchNewEvent says so.
  static void TryLoadEvent();
  static bool ShouldTryFetchNewEvent();
  // InProgress and the fetch, unless the status is NotInitialized or InProgress.
  static void LoadEvent();
  // Clear, then LoadEvent; an answer still out from before is dropped.
  static void ReloadFromSave();
  // The den changes, as the den service announces them: a loaded, joined or created den fetches
  // the event again when its action succeeded; a left or deleted den reloads an event with a
  // competition (leaving its level for the world map while it is played).
  static void ReloadEventWithDenInfo(RpcResponseCode code, std::shared_ptr<const QVNakamaGroupApi::Group> den);
  static void ReloadCompetition(RpcResponseCode code, const std::string& denId);
  static void Clear();
  // The resume fetch: at most once per WAIT_AND_FETCH_INTERVAL seconds of game time (counted from
  // the start), one second after it starts, when a fetch is due.
  static void WaitAndFetchEventData();

  // The answer steps, in the order the service's answer goes through them.
  static void HandleChinaEventResponse(const EventData& eventData);
  static void HandleEventResponseJson(const std::optional<std::string>& text);
  static void HandleEventResponse(std::shared_ptr<QVLiveEventResponse> record);
  static void FinalizeEventResponse(std::shared_ptr<QVEventDefinition> definition, EventFetchStatus status);

  // The den hash of a GUID text: the first group's low 16 bits as a signed number, made positive,
  // modulo 100; none for a text that is not a GUID.
  static std::optional<std::int32_t> CalculateHashForGUID(std::string_view denId);
  // The fetch request's attributes.
  static IQVExperimentApi::Attributes BuildRequestAttributes();

  // From the quick event to the main event: the record is marked main-event-unlocked and the kept
  // main answer is handled again (Error without one).
  static void SetMainEventsOn();
  // A level has started: in the playable event level, the event's effect configuration is loaded.
  static void InitLevelLoaded();
  // Enters the current event's level (the event dialogs' play buttons); false without one.
  static bool EnterEvent();
  // A level is played, the event is loaded, the level is the current event's and the event is Live.
  static bool IsPlayerInEventLevelAndEventIsPlayable();
  // A level is played, the event is loaded, the level is the current event's and a home area.
  static bool IsInCampEvent();

  // "({0}) [EventManager] {1}" with the game time in seconds, at error level.
  static void LogError(const std::string& message);

  // --- Who may see and play the event, and which event dialog comes up when ---
  static bool CanSeeEventPopup();
  static bool DoesCurrentAndActiveEventExist();
  static bool CheckIfReachedMainEventThreshold();
  static bool CheckIfReachedDragonPowerEventThreshold();
  // Sets the type's flag once the current event of that type is reached; the stored flag answers.
  static bool AreEventsUnlockedForPlayer(QVEventType type);
  static bool AreEventsUnlockedForPlayer();
  static void SetUserPermissionLevel(std::int32_t code) { Current().m_userPermissionLevel = code; }
  static bool HasPermission();
  static bool IsEventPortalUXRevampEnabled();

  // Each true (or a record) means: show it now; what is decided is marked so it is not shown again.
  static bool ShouldShowEventTeaser();
  static bool ShouldShowEventPromo();
  static SaveData_Event* ShouldShowUpSellPopup();
  static SaveData_Event* ShouldShowEventDoublePopup();
  static SaveData_Event* ShouldShowEndOfCompetitionPopup(
      std::shared_ptr<const QVNakamaCompetitionApi::CompetitionEndNotificationModel>& result);
  // The reached tiers of a record: thresholds walked in order up to the first above its points.
  static std::int32_t ReachedTiers(const SaveData_Event& record);

  // Each queues its dialog (enqueue, outside-tap close off) when due; whether it did.
  static bool TryEnqueueEndEventRewardUpsellPopup();
  static bool TryEnqueueEndEventRewardDoublerPopup();
  static bool TryEnqueueEndEventCompetitionPopup();
  static bool TryEnqueueEventTeaserPopup();
  static bool TryEnqueueEventPromoPopup();

  static void ShowEventTeaserPopup(PopupAdditionMode mode);
  static void ShowLiveEventPopup(PopupAdditionMode mode);
  static void ShowEventInfoPopup(PopupAdditionMode mode);
  // Removes the queued live and entry dialogs (the event is over).
  static void RemoveAllPopupsFromQueue();
  static std::optional<std::string> GetCurrentTeaserPopupName();
  static std::optional<std::string> GetCurrentLiveEventPopupName();

  // --- Saved event state ---
  // The player file's hooks: OnLoad takes the event list (after the one-time event-type flag
  // migration and the event filter) and the beacon record; OnSave puts them back.
  static void OnLoad(const SaveData_PlayerData& playerData);
  static void OnSave(SaveData_PlayerData& playerData);
  // Writes or refreshes the current event's record, fills its reward lists and saves the player file.
  static void SaveEventData();
  static void SaveRewards(SaveData_Event& record);
  static bool SaveCurrentEventRewards();
  static SaveData_Event* GetEventSaveData(const QVEventDefinition* definition);
  static SaveData_Event* GetEventSaveDataForCurrentEvent();
  static const std::vector<SaveData_Event>& UserEventData() { return Current().m_userEventData; }
  static bool HasEventBeenStarted(const QVEventDefinition* definition);
  static void AddLevelToStartedList(const QVEventDefinition* definition);
  static bool HasEventBeenTeased(const QVEventDefinition* definition);
  static void SetLevelToTeaserShown(const QVEventDefinition* definition);
  static bool HasEventStartPromoBeenShown(const QVEventDefinition* definition);
  static void SetEventStartPromoShown(const QVEventDefinition* definition);
  static void UpdateLastCheckedEventProgress();
  static bool AreAnyEventsUnderway();
  static const SaveData_Event* GetEventUnderWay();
  static const SaveData_Event* GetLastGrindingEventSaveData();
  static bool TryGetLastGrindingEventStartTime(UtcDateTime& start);
  // Whether the final-reward dialog was shown for the current event. Kept per event under
  // "FINAL_EVENT_REWARD_SHOWN_<event id>"; the older global key counts for the event under way
  // when it is first read, and is then moved to that event. Only ever set to true.
  static bool RewardPopupAutoShown();
  static void SetRewardPopupAutoShown();
  static const SaveData_BeaconV5& BeaconV5SaveData() { return Current().m_beaconV5SaveData; }
  static bool UsingBeaconV5() { return Current().m_usingBeaconV5; }
  static void SetABTestBeaconV5();

  // --- Data handler and filter ---
  // Chosen at the first read and kept for the app run.
  static EventDataHandler& DataHandler();
  // A new filter at every read: the legacy one while "use_legacy_events_filter" is on.
  static AQVEventFilter& EventFilter();
  static std::string GetEventID(const QVEventDefinition* definition);
  static std::string GetCurrentEventName();
  static bool CheckIfUsingQuickEvent();

  // Puts a definition in place as this manager's loaded current event (a quick event in front of
  // it when given), and the saved records (tests of the decisions that read them).
  void SetCurrentEventForTests(std::shared_ptr<QVEventDefinition> definition,
                               EventFetchStatus status = EventFetchStatus::Success,
                               std::shared_ptr<QVEventDefinition> quick = nullptr);
  void SetEventRecordsForTests(std::vector<SaveData_Event> records) { m_userEventData = std::move(records); }
  static std::vector<SaveData_Event>& MutableEventRecords() { return Current().m_userEventData; }

  // Sets this manager's UsingBeaconV5 directly, before its handler is chosen (tests of the handlers).
  void SetUseBeaconV5ForTests(bool usingBeaconV5) { m_usingBeaconV5 = usingBeaconV5; }
  // The installed experiment source (none before Init).
  static IQVExperimentApi* ExperimentApi() { return Current().m_experimentApi.get(); }
  static std::string GetEnvironment();
  static std::optional<std::string> GetDefaultEventEnvironment() { return std::nullopt; }
  static VireqVariantInfo GetVariantInfo();

  // China adjustments, in place, before the definition is built: a record whose first tier has no
  // per-level rewards and whose name begins with a known prefix gets that event's wide teaser (when
  // its own is missing, empty or "event_data/") and the tiers of "ExtraEventData/<prefix>_tiers".
  static void UpdateEventForChina(QVLiveEventResponse& record);
  static constexpr std::size_t kChinaEventCount = 18;
  struct ChinaEvent {
    const char* prefix;
    const char* wideTeaserPath;
  };
  static const ChinaEvent (&ChinaEvents())[kChinaEventCount];

  // The quick event of a Grinding record naming one ("QuickEventData/<name>"), with the main
  // record's start and end; none otherwise. Throws LiveEventRecordError for a missing or bad asset.
  static std::shared_ptr<QVEventDefinition> LoadCurrentQuickEvent(const QVLiveEventResponse& record);

  // Starts the four picture downloads; each texture lands on the definition.
  static void FetchEventTeaserAndButtonAssets(const std::shared_ptr<QVEventDefinition>& definition);
  // A picture by its address. Only addresses under the configured picture host are fetched; an
  // empty address fails with "null", any other refused address with a log line and the address.
  static void GetImage(const std::string& url, ImageDownloader::SuccessCallback onSuccess,
                       ImageDownloader::FailureCallback onFailure);
  // The base every picture address must start with: "https://host[:port]/..." or, on this machine
  // only, "http://127.0.0.1:port/..."; none (the default) refuses every picture. False (and
  // unchanged) for a base of another form.
  static bool SetPictureHost(std::optional<std::string> base);
  static bool IsAllowedPictureUrl(std::string_view url);

  // Loads the bundles of the event level and checks every reward template; calls back once with
  // Success or BundleFailed.
  using LevelBundleLoader = std::function<void(
      const std::string& levelId,
      std::function<void(const AssetBundleMap& bundles, const std::optional<std::string>& error)> done)>;
  using TemplateExists = std::function<bool(std::string_view name)>;
  static void LoadAllRequiredAssetBundlesForEvent(
      const std::shared_ptr<QVEventDefinition>& definition,
      std::function<void(const CustomEventInitializationResponse&)> callback);

  // Seams of the loading steps; none goes back to the game's own (level bundles, templates,
  // built-in texts, the registered preference store).
  static void SetLevelBundleLoader(LevelBundleLoader loader) { Current().m_levelBundleLoader = std::move(loader); }
  static void SetTemplateExists(TemplateExists exists) { Current().m_templateExists = std::move(exists); }
  using TextAssetSource = std::function<std::optional<std::string>(std::string_view key)>;
  static void SetTextAssetSource(TextAssetSource source) { Current().m_textAssets = std::move(source); }
  static void SetImageDownloader(std::unique_ptr<ImageDownloader> downloader) {
    Current().m_imageDownloader = std::move(downloader);
  }
  static Logger& _log();

  // --- Event points from board actions ---
  enum class ScoreRequestType : std::int32_t { Score = 0, Retry = 1 };
  enum class TimeoutState : std::int32_t { Idle = 0, Warning = 1, TimedOut = 2 };

  struct EventCurrencyPayload {
    std::int32_t scoreType = 0;
    std::int32_t scoreTotal = 0;
    std::int32_t scoreValue = 0;
    std::int32_t scoreMulti = 0;
    std::int32_t scoreSub = 0;
    std::optional<LeaderboardRecordMetadata> scoreMeta;
    platform::Vector3 pos;
    GameActionTypeID actionId = GameActionTypeID::None;
    const MatchObjectDefinition* target = nullptr;
    bool enableSynchronizedFx = false;
    std::uint64_t syncUid = 0;
    std::int32_t healedLandCount = 0;
    std::optional<std::string> chooseGoalId;
    // For a wish bought with gems: the gems, charged when the wish is answered.
    std::int32_t wishGems = 0;
  };

  struct EventCurrencyRequest : EventCurrencyPayload {
    enum class Response : std::int32_t { Undefined = 0, Success = 1, Error = 2 };
    enum class Status : std::int32_t { Pending = 0, Executing = 1, Done = 2 };
    using ResponseDelegate = std::function<void(const EventCurrencyRequest&)>;
    using RequestDelegate = std::function<void(EventCurrencyRequest, std::function<void(EventCurrencyRequest)>)>;

    RequestDelegate customHandler;
    std::vector<ResponseDelegate> responseHandlers;
    std::int32_t retryCount = 0;
    Response response = Response::Undefined;
    Status status = Status::Pending;
    // The event the grant belongs to, and whether its points are granted on the client (such a
    // request still queued when the player file is saved is saved with the event's record).
    std::string eventId;
    bool grantedOnClient = false;

    // Runs the custom handler; throws std::logic_error without one or when not pending.
    void Execute();
    void Retry();
  };

  // The hub's listener (registered by Init): scores the action, plays its sound and hands the
  // points on.
  static void OnGameAction(GameActionTypeID actionId, DrawnObject* target, std::int32_t actionCount);
  static EventScoreResult GetActionRewardValue(GameActionTypeID actionId, const MatchObjectDefinition* target,
                                               std::int32_t actionCount);
  static EventScoreResult GetDefaultActionRewardValue(GameActionTypeID actionId, const MatchObjectDefinition* target,
                                                      std::int32_t actionCount);
  static EventScoreResult GetWishingWellRewardValue(GameActionTypeID actionId, const MatchObjectDefinition* target,
                                                    std::int32_t actionCount);
  static bool HasActionParams(const QVGameActionParams& params);
  // The points sound of a result in the current event; none when it plays nothing.
  static std::optional<std::string> PointsSoundFor(GameActionTypeID actionId, const EventScoreResult& result);
  static std::int32_t GetCurrentEventCurrency();
  static std::int32_t GetCurrentEventCurrencySinceLastChecked();
  static std::int32_t GetCurrentDenEventSubscore();
  // The wishing well read by the rules; none: the empty one.
  static void SetWishingWell(std::shared_ptr<IQVEventWishingWell> well) { Current().m_wishingWell = std::move(well); }
  // The device's side of a wish below the leaderboard threshold: sets the request's response. None:
  // every such wish is answered with an error.
  using ClientWishHandler = void (*)(EventCurrencyRequest& request);
  static void SetClientWishHandler(ClientWishHandler handler) { Current().m_clientWishHandler = handler; }

  static void TryReceiveEventCurrency(const EventCurrencyPayload& payload,
                                      const EventCurrencyRequest::ResponseDelegate& handler = nullptr);
  static void TryReceiveEventCurrencyFromServer(EventCurrencyRequest& request,
                                                const EventCurrencyRequest::ResponseDelegate& handler);
  static void TryReceiveEventCurrencyFromClient(EventCurrencyRequest& request,
                                                const EventCurrencyRequest::ResponseDelegate& handler);
  static void AddPendingEventCurrencyRequest(EventCurrencyRequest request);
  static platform::Routine PollCustomEventCurrencyRequestQueue();
  static TimeoutState NotifyTimeoutIncrease();
  static void NotifyTimeoutDecrease();
  static TimeoutState TimeoutStatus() { return Current().m_timeoutStatus; }
  static std::size_t PendingEventCurrencyRequestCount() { return Current().m_pendingEventCurrencyRequests.size(); }

  static void ReceiveEventCurrency(EventCurrencyRequest request);
  static void OnReceivedServerFxSync(const EventCurrencyRequest& answer);
  static void OnReceivedClientFxSync(std::uint64_t syncUid);
  static void HighlightReceivedRewards();
  // Gems for a wish: false (and the not-enough-gems dialog) when the wallet holds fewer than the cost.
  static bool TryPayForWishingWell(std::int32_t cost);
  // The play time of the level, for analytics.
  static float GetCurrentLevelPlayedDuration(const std::string& levelId);
  // The event's final mission rewards, once per event, as one orb carried home to the camp saved
  // with the record's flag; false when there is nothing to give or it was given.
  static bool TryGiveEndMissionReward();
  // The event bar from the record's points; the progress is computed when none is given.
  static void RefreshEventUI(std::optional<QVEventProgress> progress = std::nullopt);
  static void PlayMeterGainedProgressAudio();
  // The points of the client-path grants of the event still queued, in queue order.
  static std::vector<std::int32_t> QueuedClientGrants(const std::string& eventId);
  // Queues again, for the client, the grants the current event's record kept from an earlier run,
  // and clears them from the record.
  static void RestoreQueuedClientGrants();
  static std::size_t SynchronizedFxCount() { return Current().m_syncPointsFx.size(); }
  static constexpr const char* kOrbRewardsLabel = "Script/Event_OrbRewardsLabel";

 private:
  struct SynchronizedPointsFx {
    std::optional<PointsFx> fx;
    bool isServerFinished = false;
    bool isClientFinished = false;
  };
  static void TryExpirePointsFx(std::uint64_t syncUid, SynchronizedPointsFx entry);
  static void GiveTierReward(const QVEventDefinition& event, std::int32_t index, const EventCurrencyRequest& request,
                             std::vector<SaveData_DrawnObject>& carriedHome, bool& saveDue);
  static std::optional<std::string> LoadTextAsset(std::string_view key);
  static void SetEventFetchStatus(EventFetchStatus status);
  static void LoadEventFromVireq();
  static void ContinueAfterBundles(std::uint64_t serial, const CustomEventInitializationResponse& response);
  static void EndLoad(std::uint64_t serial);
  static bool RerunWouldReplaceAGameLevel(const QVEventDefinition& definition);
  static bool SetUpRerunLevel(const QVEventDefinition& definition);
  static bool IsPlayableEventLevel(const std::string& levelId);
  static void SavePlayerFile();
  static float GameTime();
  static void ClearAllQuickEventLevelData();
  static void ReadCampExperiment(const nlohmann::json& data);

  Services m_services;
  std::shared_ptr<QVEventDefinition> m_eventDefinition;
  std::shared_ptr<QVEventDefinition> m_mainEventDefinition;
  std::shared_ptr<QVEventDefinition> m_quickEventDefinition;
  EventFetchStatus m_eventFetchStatus = EventFetchStatus::NotInitialized;
  std::vector<SaveData_Event> m_userEventData;
  std::int32_t m_retry = 0;
  std::int32_t m_userPermissionLevel = kRpcPermissionDenied;
  // End-of-competition results shown this run; the result is claimed by its own dialog.
  std::vector<std::string> m_competitionResultsShown;
  std::shared_ptr<QVLiveEventResponse> m_mainEventResponse;
  SaveData_BeaconV5 m_beaconV5SaveData;
  bool m_hasBeaconV5ABSet = false;
  bool m_usingBeaconV5 = false;
  std::unique_ptr<AQVEventFilter> m_eventFilter;
  std::unique_ptr<EventDataHandler> m_eventDataHandler;
  float m_lastWaitAndFetchTime = 0.0f;
  // One event-service request at a time; an answer whose serial is no longer current is dropped.
  bool m_requestOut = false;
  std::uint64_t m_requestSerial = 0;
  // The serial whose bundle load or registration is still under way; 0: none.
  std::uint64_t m_loadPendingSerial = 0;

  std::unique_ptr<IQVExperimentApi> m_experimentApi;
  std::unique_ptr<ImageDownloader> m_imageDownloader;
  std::optional<std::string> m_pictureHost;
  LevelBundleLoader m_levelBundleLoader;
  TemplateExists m_templateExists;
  TextAssetSource m_textAssets;

  std::shared_ptr<IQVEventWishingWell> m_wishingWell;
  ClientWishHandler m_clientWishHandler = nullptr;
  std::uint64_t m_syncUid = 0;
  std::map<std::uint64_t, SynchronizedPointsFx> m_syncPointsFx;
  std::vector<std::function<void()>> m_requiresHighlight;
  std::vector<EventCurrencyRequest> m_pendingEventCurrencyRequests;
  platform::RoutineHandle m_customEventCurrencyRequestTask;
  bool m_queueRoutineStarted = false;
  std::int32_t m_timeoutWarningLevel = 0;
  TimeoutState m_timeoutStatus = TimeoutState::Idle;
  // The board-action listener is one for the process: it reaches the manager in use.
  static inline bool s_actionListenerRegistered = false;
};

}  // namespace ashvale

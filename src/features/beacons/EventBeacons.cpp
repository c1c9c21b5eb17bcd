/*
 * Runs the camp's grinding and camp event beacons and the mission badge beside the first. Event
 * state, stored flags, dialogs and texts are reached through one EventBeaconServices set, whose
 * empty members take the defaults built here. A tap is sorted by locked, live or inactive, and
 * sends the matching funnel step. With beacon V5 the grinding beacon has two stages: the quick
 * look stays until CheckMainUnlockProgress finds the main event unlocked, stores a flag and starts
 * the celebration. The templates at the end build the objects and fill the handles that the
 * methods switch on and off.
 */
#include "features/beacons/EventBeacons.h"

#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "core/FillEmptyMembers.h"
#include "core/ErrorReporting.h"
#include "features/beacons/BeaconDialogDefinitions.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "features/beacons/BeaconTutorialManager.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/ModalEventEntryPortal.h"
#include "game/AttributionEvents.h"
#include "game/experiments/QVExperimentState.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "save/records/SaveData_Event.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale {
namespace {

// Null when no persistency service is registered. GetDB gives a reference and cannot say so
// itself, hence the check first. Without a store, getFlag reads false and setFlag does nothing.
IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// Null without a current event. The pointer is not owned, so callers use it at once and do not
// keep it.
const QVEventDefinition* Current() {
  return QVEventManager::GetCurrentEvent().get();
}

EventBeaconServices DefaultServices() {
  EventBeaconServices defaults;
  defaults.usingBeaconV5 = [] { return QVEventManager::UsingBeaconV5(); };
  // With this default the unlock tests below fall through to FeatureBeacon's own rule.
  defaults.eventsUnlockedForPlayer = [](std::int32_t) { return false; };
  defaults.eventLoaded = [] { return QVEventManager::IsEventLoaded(); };
  defaults.currentEventType = [] {
    const QVEventDefinition* event = Current();
    // -1 stands for no event, so the comparisons with Grinding and CampAndChill fail.
    return event ? static_cast<std::int32_t>(event->GetEventType()) : -1;
  };
  defaults.currentEventLiveOrCountdown = [] {
    const QVEventDefinition* event = Current();
    // Any state but Pending counts, so an event that has ended passes as well if it is still the
    // current one.
    return event && event->GetEventState() != QVEventDefinition::EventState::Pending;
  };
  defaults.quickEventDefined = [] { return QVEventManager::GetCurrentQuickEvent() != nullptr; };
  defaults.usingQuickEvent = [] { return QVEventManager::CheckIfUsingQuickEvent(); };
  defaults.mainEventThreshold = [] {
    const auto& main = QVEventManager::GetCurrentMainEvent();
    return main ? main->qvEventCustomData().dragonPowerThreshold : 0;
  };
  defaults.currentEventThreshold = [] {
    const QVEventDefinition* event = Current();
    return event ? event->qvEventCustomData().dragonPowerThreshold : 0;
  };
  defaults.openLiveEvent = [] {
    if (InLevel_UIEventHandler* handler = InLevel_UIEventHandler::Instance()) handler->EventButtonClicked();
  };
  defaults.getFlag = [](std::string_view key) {
    const IPersistencyService* db = Preferences();
    return db != nullptr && db->GetBool(key, false);
  };
  defaults.setFlag = [](std::string_view key) {
    // Flushed at once, so a flag set just before a dialog or celebration is not left waiting for a
    // later save.
    if (IPersistencyService* db = Preferences()) db->SetBool(key, true, PreferenceFlush::Now);
  };
  defaults.stack = [](std::shared_ptr<ModalDialogDefinition> definition) {
    PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
  };
  defaults.localise = [](std::string_view term) { return ScriptLocalization::Get(term); };
  defaults.portalEnabled = [] {
    const auto& camp = QVExperimentState::Data().BasicCampExperimentData;
    // Without camp experiment data the answer is the default written in BasicCampExperimentData
    // itself, so the two cannot drift apart.
    return camp ? camp->EventPortalUXRevampEnabled_AVRG14326 : BasicCampExperimentData().EventPortalUXRevampEnabled_AVRG14326;
  };
  defaults.progressOptionsEnabled = [] {
    const auto& camp = QVExperimentState::Data().BasicCampExperimentData;
    return camp ? camp->ProgressOptionsEnabled_AVRG13115 : false;
  };
  defaults.openEventPortal = [] {
    PopupManager::Show(std::make_shared<ModalDialogDefinition>(ModalEventEntryPortal::kTemplate),
                       PopupAdditionMode::STACK);
  };
  return defaults;
}

// Calls apply on each pair of the two sets' same member.
template <class F>
void EachMember(EventBeaconServices& a, EventBeaconServices& b, F apply) {
  // A member added to EventBeaconServices needs its line here too: this list is how
  // FillEmptyMembers reaches the members, and one left out would stay empty.
  apply(a.usingBeaconV5, b.usingBeaconV5);
  apply(a.eventsUnlockedForPlayer, b.eventsUnlockedForPlayer);
  apply(a.eventLoaded, b.eventLoaded);
  apply(a.currentEventType, b.currentEventType);
  apply(a.currentEventLiveOrCountdown, b.currentEventLiveOrCountdown);
  apply(a.quickEventDefined, b.quickEventDefined);
  apply(a.usingQuickEvent, b.usingQuickEvent);
  apply(a.mainEventThreshold, b.mainEventThreshold);
  apply(a.currentEventThreshold, b.currentEventThreshold);
  apply(a.openLiveEvent, b.openLiveEvent);
  apply(a.getFlag, b.getFlag);
  apply(a.setFlag, b.setFlag);
  apply(a.stack, b.stack);
  apply(a.localise, b.localise);
  apply(a.portalEnabled, b.portalEnabled);
  apply(a.progressOptionsEnabled, b.progressOptionsEnabled);
  apply(a.openEventPortal, b.openEventPortal);
}

// The set in use (the game context's, else the process one); an empty member takes its default at
// the first read.
EventBeaconServices& Installed() {
  return FillEmptyMembers(
      ContextSlot<EventBeaconServices>::Current(), [](auto& a, auto& b, auto apply) { EachMember(a, b, apply); }, DefaultServices);
}

void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* go = object.Get()) go->SetActive(shown);
}

std::int32_t LevelOf(FeatureBeaconType type) {
  return FeatureBeacon::Services().missions().GetProgress(type).Level;
}

// Both arguments are localisation terms, not finished texts.
void StackSimple(std::string_view header, std::string_view body) {
  const EventBeaconServices& services = Installed();
  services.stack(ModalGeneric1ButtonDefinition::Presets::Simple1Button(services.localise(header), services.localise(body)));
}

// The beacon's mission screen, or the reported absence of its record.
void OpenUpgradeScreen(FeatureBeaconType type, const std::optional<FeatureBeaconExperiment>& record) {
  // The record is dereferenced without a check, so it must hold a value; both callers return
  // earlier when it is empty.
  Installed().stack(std::make_shared<BeaconUpgradeDefinition>(type, *record));
  platform::EngineLog::Log("Beacons: the " + FeatureBeaconTypeName(type) + " mission screen opens");
}

}  // namespace

// The template is picked once, when the definition is made. If portalEnabled changes afterwards, a
// definition already made keeps its template.
BeaconUpgradeDefinition::BeaconUpgradeDefinition(FeatureBeaconType type, FeatureBeaconExperiment data)
    : ModalDialogDefinition(Installed().portalEnabled() ? kPortalTemplate : kTemplate),
      Type(type),
      Data(std::move(data)) {}

// --- GrindingEventBeacon

const EventBeaconServices& GrindingEventBeacon::Services() {
  return Installed();
}

void GrindingEventBeacon::SetData(const FeatureBeaconExperiment& data) {
  // A player of the control group gets the beacon's starting level before it is first shown.
  BeaconMissionManager& missions = FeatureBeacon::Services().missions();
  // Runs before the base takes the data, so the level is in place by then. Saved only when the
  // migration changed something.
  if (missions.TryMigrateGrindingEventBeaconData()) missions.Save();
  FeatureBeacon::SetData(data);
  BeaconTutorialManager& tutorial = BeaconTutorialManager::Instance();
  StartRoutine(tutorial.WaitForRewardTutorial(FeatureBeaconType::GrindingEvent));
  StartRoutine(tutorial.WaitForUpgradeTutorial(FeatureBeaconType::GrindingEvent));
  tutorial.UpdateBeaconArrow(FeatureBeaconType::GrindingEvent);
  // Set before CheckMainUnlockProgress can start, because that routine hands this action and
  // MainBeaconReplaceAction to the celebration.
  MainBeaconTutorialAction = [this] { PlayMainBeaconIntroTutorial(); };
  if (_indicator.Get()) {
    if (auto* badge = _indicator.Get()->GetComponent<BeaconMissionIndicator>()) badge->SetBeaconType(GetBeaconType());
  }
  // Without V5 there is no quick stage, so there is nothing to swap or wait for.
  if (!Installed().usingBeaconV5()) return;
  MainBeaconReplaceAction = [this] { SetMainBeaconActive(); };
  // Both conditions are needed. Unlocked without the flag means the celebration has not been
  // started yet: the routine then passes its loop at once, stores the flag and celebrates. The
  // flag without the unlock, for instance under a live event with a higher threshold, goes back to
  // the quick look and waits.
  if (MainEventUnlocked() && Installed().getFlag(DB_MAIN_FLAG_KEY)) {
    SetMainBeaconActive();
  } else {
    StartRoutine(CheckMainUnlockProgress());
  }
}

// The event service can unlock the beacon whatever the base rule says; a no from it still leaves
// the base rule to decide.
bool GrindingEventBeacon::IsFeatureUnlocked() {
  if (Installed().eventsUnlockedForPlayer(static_cast<std::int32_t>(QVEventType::Grinding))) return true;
  return FeatureBeacon::IsFeatureUnlocked();
}

// A pending grinding event is not live, so a tap then goes down the inactive path.
bool GrindingEventBeacon::IsFeatureLive() {
  return Installed().eventLoaded() &&
         Installed().currentEventType() == static_cast<std::int32_t>(QVEventType::Grinding) &&
         Installed().currentEventLiveOrCountdown();
}

// With V5 this is the threshold of the quick stage, a fixed number; the record's threshold then
// belongs to the main stage.
std::int32_t GrindingEventBeacon::FeatureDPThreshold() {
  return Installed().usingBeaconV5() ? dpUnlockQuickThreshold : MainFeatureDpThreshold();
}

std::int32_t GrindingEventBeacon::MainFeatureDpThreshold() {
  // Without a record the threshold is 0, which a camp power of 0 already meets.
  return BeaconData() ? BeaconData()->DpThreshold : 0;
}

std::string GrindingEventBeacon::UnlockString() {
  return Installed().localise(Installed().usingBeaconV5() ? "Dialogs/QuickEvents_UnlockBanner"
                                                          : "Dialogs/Celebration_Grinding_Event_Title");
}

std::string GrindingEventBeacon::MainUnlockString() {
  return Installed().localise("Dialogs/QuickEvents_MainEvents_BannerTitle");
}

void GrindingEventBeacon::Funnel(const std::string& step) {
  QVAnalyticsHelper::SendBeaconFunnelEvent("live_event", step, LevelOf(FeatureBeaconType::GrindingEvent), "", "");
}

void GrindingEventBeacon::OnUnlock() {
  Funnel("unlocked");
  AttributionEvents::OnGrindingEventBeaconIncrease(LevelOf(FeatureBeaconType::GrindingEvent));
}

void GrindingEventBeacon::ShowLocked() {
  FeatureBeacon::ShowLocked();
  SetShown(QuickEventLocked, true);
  SetShown(QuickEventUnlocked, false);
}

void GrindingEventBeacon::ShowUnlocked() {
  FeatureBeacon::ShowUnlocked();
  SetShown(QuickEventLocked, false);
  SetShown(QuickEventUnlocked, true);
}

// Tells whether the main stage is open. While a grinding event is live and a quick event is
// defined, the choice between the two decides and power is not looked at. Live without a quick
// event, the event's own threshold counts; otherwise the record's does. With a power of 300, an
// event threshold of 250 and a record threshold of 400, the main stage is open during the event
// and closed without it.
bool GrindingEventBeacon::MainEventUnlocked() {
  if (!Installed().usingBeaconV5()) return true;
  if (IsFeatureLive()) {
    if (Installed().quickEventDefined()) return !Installed().usingQuickEvent();
    return CampDragonPower() >= Installed().mainEventThreshold();
  }
  return CampDragonPower() >= MainFeatureDpThreshold();
}

void GrindingEventBeacon::PlayMainBeaconIntroTutorial() {
  // Wraps the tutorial in a routine of this beacon, so that it can be passed around as a plain
  // action.
  StartRoutine(BeaconTutorialManager::Instance().PlayBeaconIntroTutorial(FeatureBeaconType::GrindingEvent));
}

void GrindingEventBeacon::SetMainBeaconActive() {
  SetShown(MainEventBeacon, true);
  SetShown(QuickEventBeacon, false);
}

// Holds the quick look until the main event unlocks, asking again once a second. If it is unlocked
// already, the loop is skipped and the celebration follows directly.
platform::Routine GrindingEventBeacon::CheckMainUnlockProgress() {
  SetShown(MainEventBeacon, false);
  SetShown(QuickEventBeacon, true);
  while (!MainEventUnlocked()) co_await platform::WaitForSeconds{1.0f};
  // Stored before the celebration, so one that is cut short is not played again: the next SetData
  // finds the flag and shows the main beacon directly.
  Installed().setFlag(DB_MAIN_FLAG_KEY);
  // The swap to the main look is not made here but handed over as MainBeaconReplaceAction, with
  // the intro tutorial as the second action.
  co_await MatchCreated_CelebrateSpecialObject(MainUnlockString(), 3.5f, MainBeaconReplaceAction,
                                               MainBeaconTutorialAction);
}

// The checks run from the most to the least restrictive: locked, live, main stage still closed,
// missions not loaded, first visit, and last the missions themselves. Each one returns, so a tap
// opens one thing.
void GrindingEventBeacon::OnTap() {
  UiAnalytics::SendUIEvent("Camp", "beacon_" + FeatureBeaconTypeName(FeatureBeaconType::GrindingEvent));
  const EventBeaconServices& services = Installed();
  if (!IsFeatureUnlocked()) {
    Funnel("locked");
    services.stack(std::make_shared<UnlockDPFeatureDefinition>(
        services.usingBeaconV5() ? "Canvas-Grinding_Quick_Event_Unlock" : "Canvas-Grinding_Event_Unlock",
        FeatureDPThreshold()));
    return;
  }
  platform::EngineLog::Log("[GrindingEventBeacon] IsEventLoaded " + std::string(services.eventLoaded() ? "True" : "False") +
                           " EventType " + std::to_string(services.currentEventType()) + " EventState " +
                           std::string(services.currentEventLiveOrCountdown() ? "Started" : "Pending"));
  // Read before a live event is opened, though only the inactive path below uses it.
  const bool main = MainEventUnlocked();
  if (IsFeatureLive()) {
    Funnel("click");
    services.openLiveEvent();
    return;
  }
  Funnel("inactive");
  // The quick stage is open but the main one is not: the dialog gets the main threshold, not the
  // quick one already reached.
  if (!main) {
    services.stack(std::make_shared<UnlockDPFeatureDefinition>("ModalDialog_QuickBeaconRewardDescription",
                                                               MainFeatureDpThreshold()));
    return;
  }
  BeaconMissionManager& missions = FeatureBeacon::Services().missions();
  missions.LoadMissionsIfEmpty();
  // Loading was just tried, so still having none means there is nothing to show but the notice
  // that no event is live.
  if (!missions.MissionsLoaded()) {
    StackSimple("Dialogs/Beacon_Grinding_Event_Title", "Dialogs/Beacon_No_Event_Live");
    return;
  }
  if (services.getFlag(DB_FLAG_KEY)) {
    ShowMissionsPopup();
    return;
  }
  // Set before the description is shown, so it appears once even if the player closes it without
  // confirming.
  services.setFlag(DB_FLAG_KEY);
  auto description = std::make_shared<BeaconRewardDescriptionDefinition>();
  // The callback runs later, when the beacon may be gone. The handle then gives null and the tap
  // has no effect, where a captured this would dangle.
  platform::Handle<GrindingEventBeacon> self = this;
  description->SetCallbacks(
      [self] {
        if (GrindingEventBeacon* beacon = self.Get()) beacon->ShowMissionsPopup();
      },
      {});
  services.stack(std::move(description));
}

void GrindingEventBeacon::ShowMissionsPopup() {
  BeaconMissionManager& missions = FeatureBeacon::Services().missions();
  // Asked again here because the description's callback can arrive long after OnTap made its own
  // check.
  if (!missions.MissionsLoaded()) return;
  const FeatureBeaconType type = GetBeaconType();
  const std::optional<FeatureBeaconExperiment> record = missions.BeaconDataOf(type);
  if (!record) {
    // Tells the two sources apart in the log: the manager has no record, while the beacon's own
    // data may still be there.
    platform::EngineLog::Log(std::string("Grinding event cached data is null? ") + (BeaconData() ? "False" : "True"));
    ErrorReporting::RecordException("Grinding event beacon data is null", "Grinding event beacon data is null");
    return;
  }
  UiAnalytics::SendUIEvent("Camp", "mission_confirm_" + FeatureBeaconTypeName(type));
  // The portal takes the place of the mission screen and does not receive the record.
  if (Installed().portalEnabled()) {
    platform::EngineLog::Log("Beacons: the event portal opens");
    Installed().openEventPortal();
    return;
  }
  OpenUpgradeScreen(type, record);
}

// --- CampEventBeacon

bool CampEventBeacon::IsFeatureUnlocked() {
  if (Installed().eventsUnlockedForPlayer(static_cast<std::int32_t>(QVEventType::CampAndChill))) return true;
  return FeatureBeacon::IsFeatureUnlocked();
}

// Unlike the grinding beacon this does not ask for the event's state, so a pending camp event
// counts as live.
bool CampEventBeacon::IsFeatureLive() {
  return Installed().eventLoaded() &&
         Installed().currentEventType() == static_cast<std::int32_t>(QVEventType::CampAndChill);
}

// A current camp event brings its own threshold, which replaces the record's. With 120 in the
// event and 200 in the record, 120 applies until the event is no longer the current one.
std::int32_t CampEventBeacon::FeatureDPThreshold() {
  if (Installed().currentEventType() == static_cast<std::int32_t>(QVEventType::CampAndChill))
    return Installed().currentEventThreshold();
  return BeaconData() ? BeaconData()->DpThreshold : 0;
}

std::string CampEventBeacon::UnlockString() {
  return Installed().localise("Dialogs/Celebration_CampChill_Event_Title");
}

void CampEventBeacon::Funnel(const std::string& step) {
  QVAnalyticsHelper::SendBeaconFunnelEvent("camp_event", step, LevelOf(FeatureBeaconType::CampEvent), "", "");
}

void CampEventBeacon::OnUnlock() {
  Funnel("unlocked");
}

// One of three outcomes: the unlock dialog with the threshold, the live event, or a notice that
// none is running. There are no missions behind this beacon.
void CampEventBeacon::OnTap() {
  const EventBeaconServices& services = Installed();
  if (!IsFeatureUnlocked()) {
    Funnel("locked");
    services.stack(std::make_shared<UnlockDPFeatureDefinition>("Canvas-Camp_Event_Unlock", FeatureDPThreshold()));
    return;
  }
  if (IsFeatureLive()) {
    Funnel("click");
    services.openLiveEvent();
    return;
  }
  Funnel("inactive");
  StackSimple("Dialogs/Beacon_CampChill_Event_Title", "Dialogs/Beacon_No_CampChill_Event_Live");
}

// --- BeaconMissionIndicator

void BeaconMissionIndicator::SetBeaconType(FeatureBeaconType type) {
  _type = type;
  // Ends the loop of an earlier call; otherwise two loops would run side by side and switch the
  // same objects.
  StopAllRoutines();
  StartRoutine(UpdateStatus());
}

// Has no end of its own and runs until the routines are stopped. The state is read afresh once a
// second, so the badge can lag a change by about that long.
platform::Routine BeaconMissionIndicator::UpdateStatus() {
  while (true) {
    BeaconMissionManager& missions = FeatureBeacon::Services().missions();
    bool inProgress = missions.MissionInProgress(_type);
    // A discard chosen by waiting shows in progress only until its wait is up.
    if (inProgress && _type == FeatureBeaconType::GrindingEvent && missions.SkippingGrindingBeaconMission)
      inProgress = missions.IsWaitingForGrindingMissionSkipToProcess();
    SetShown(MissionAvailable, !inProgress);
    SetShown(MissionInProgress, inProgress);
    co_await platform::WaitForSeconds{1.0f};
  }
}

// The badge's own way to the missions, without the first-visit description. If the missions cannot
// be loaded it returns silently, where a tap on the beacon would show a notice. It does not call
// openEventPortal, but BeaconUpgradeDefinition still picks the portal template when the portal is
// enabled.
void BeaconMissionIndicator::OpenMissions() {
  BeaconMissionManager& missions = FeatureBeacon::Services().missions();
  const std::optional<FeatureBeaconExperiment> record = missions.BeaconDataOf(_type);
  if (!record) {
    ErrorReporting::RecordException("Grinding event beacon data is null", "Grinding event beacon data is null");
    return;
  }
  missions.LoadMissionsIfEmpty();
  if (!missions.MissionsLoaded()) return;
  UiAnalytics::SendUIEvent("Camp", "mission_" + FeatureBeaconTypeName(_type));
  OpenUpgradeScreen(_type, record);
}

}  // namespace ashvale

// --- Templates

namespace ashvale {
namespace {

constexpr platform::Vector3 kBadgeOffset{1.4f, 0.2f, -0.5f};
constexpr platform::Vector2 kBadgeSize{1.0f, 0.8f};
constexpr platform::Vector3 kHelpArrowOffset{0.0f, 2.0f, -0.5f};

// Creates a named child under the parent and returns a handle to it. The template code below
// dereferences such handles unchecked, right after the objects are made.
platform::Handle<platform::GameObject> Part(platform::GameObject& parent, const char* name) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  return child;
}

// The drawn object of the beacon's row, a hit box where it is drawn (it stands off the grid), the
// locked and unlocked looks and the mission badge.
template <class Beacon>
Beacon& BeaconRoot(platform::GameObject& go, const char* templateName) {
  auto* drawn = go.AddComponent<DrawnObject>();
  // Looked up when an object is built, not when the template is registered. A name that is not
  // found, or an empty entry, leaves the drawn object without a definition.
  if (const auto* definition = MatchObjectDefinition::Definitions.Find(templateName); definition && *definition)
    drawn->SetDefinition(*definition);
  go.AddComponent<platform::BoxCollider2D>();
  auto* beacon = go.AddComponent<Beacon>();
  beacon->_lockedParent = Part(go, "Locked");
  beacon->_unlockedParent = Part(go, "Unlocked");
  return *beacon;
}

}  // namespace

void RegisterEventBeaconTemplates(platform::Engine& engine) {
  // Each template has its own check, so a repeated call adds just the one that is not there yet.
  if (!engine.HasTemplate(GrindingEventBeacon::k_templateName)) {
    engine.RegisterTemplate(GrindingEventBeacon::k_templateName, [](platform::GameObject& go) {
      GrindingEventBeacon& beacon = BeaconRoot<GrindingEventBeacon>(go, GrindingEventBeacon::k_templateName);
      beacon.MainEventBeacon = Part(go, "MainEventBeacon");
      beacon.QuickEventBeacon = Part(go, "QuickEventBeacon");
      // Both looks hang under QuickEventBeacon, so SetMainBeaconActive hides them by switching off
      // that one parent.
      beacon.QuickEventLocked = Part(*beacon.QuickEventBeacon.Get(), "QuickEventLocked");
      beacon.QuickEventUnlocked = Part(*beacon.QuickEventBeacon.Get(), "QuickEventUnlocked");
      // The tutorial's arrow above the beacon, registered by its kind and hidden until a step shows it.
      beacon.HelpArrow = Part(go, "HelpArrow");
      beacon.HelpArrow.Get()->transform().SetLocalPosition(kHelpArrowOffset);
      // The component sits on the beacon's root and not on the arrow, so hiding the arrow on the
      // next line does not switch the component off with it.
      go.AddComponent<BouncingArrow>(HelpArrowTypeID::GrindingBeacon, beacon.HelpArrow.Get());
      beacon.HelpArrow.Get()->SetActive(false);
      // A child of the unlocked look, so the badge is hidden with it while the beacon is locked.
      platform::Handle<platform::GameObject> badge = Part(*beacon._unlockedParent.Get(), "MissionIndicator");
      // Beside the beacon and in front of it, with a hit box of its own (the board's hit test takes
      // the nearest box, so a tap there reaches the badge and not the beacon).
      badge.Get()->transform().SetLocalPosition(kBadgeOffset);
      badge.Get()->AddComponent<platform::BoxCollider2D>()->SetSize(kBadgeSize);
      auto* indicator = badge.Get()->AddComponent<BeaconMissionIndicator>();
      indicator->MissionAvailable = Part(*badge.Get(), "MissionAvailable");
      indicator->MissionInProgress = Part(*badge.Get(), "MissionInProgress");
      // The handle is to the badge object; SetData finds the indicator component on it and gives
      // it its type, which starts its refresh loop.
      beacon._indicator = badge;
    });
  }
  if (!engine.HasTemplate(CampEventBeacon::k_templateName)) {
    // This beacon needs no more than the common parts, so the returned reference is dropped.
    engine.RegisterTemplate(CampEventBeacon::k_templateName, [](platform::GameObject& go) {
      (void)BeaconRoot<CampEventBeacon>(go, CampEventBeacon::k_templateName);
    });
  }
}

}  // namespace ashvale

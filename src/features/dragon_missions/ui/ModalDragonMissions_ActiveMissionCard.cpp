/*
 * Shows a mission in one of three looks and moves between them as time passes. Init keeps only the
 * mission's id; Render finds the instance through the manager and picks Empty, Ready or Active
 * from it and its seconds left. While Active, Update refreshes the timer and price each frame and
 * calls Render once the time is up or the instance is gone. Render hides the tap arrow, so code
 * that wants it shown calls RenderTapArrow afterwards. The buttons pass the instance, looked up at
 * the tap, to the callbacks given to Init.
 */
#include "features/dragon_missions/ui/ModalDragonMissions_ActiveMissionCard.h"

#include <string>
#include <utility>

#include "core/Timer.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/HubPieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using namespace hub_pieces;
using FTUE = SaveData_DragonMissionFTUE::DragonMissionFTUEState;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

}  // namespace

// These names must match the states RegisterTemplate gives to StateLooks, since the switch is set
// by name. Empty leaves the switch to share the final return with values outside the enum.
const char* ModalDragonMissions_ActiveMissionCard::StateName(State state) {
  switch (state) {
    case State::Active:
      return "Active";
    case State::Ready:
      return "Ready";
    case State::Empty:
      break;
  }
  return "Empty";
}

// Calls the service directly, so it must be set before a card renders, and that includes the
// Render at the end of the template's builder.
DragonMissionsManager* ModalDragonMissions_ActiveMissionCard::Manager() {
  return DragonMissionsBeacon::Services().manager();
}

SaveData_DragonMissionInstance* ModalDragonMissions_ActiveMissionCard::Mission() const {
  DragonMissionsManager* manager = Manager();
  return manager && !_missionId.empty() ? manager->GetActiveMission(_missionId) : nullptr;
}

std::string ModalDragonMissions_ActiveMissionCard::MissionName() const {
  DragonMissionsManager* manager = Manager();
  const DragonMission* mission = manager ? manager->GetMissionById(_missionId) : nullptr;
  return mission ? DragonMissionsBeacon::Services().localise(mission->NameLocKey) : std::string();
}

// Uses the manager unchecked: callers hold an instance from Mission(), which exists only when
// there is a manager. A price of 0 gives the localised "free" text, a price of 25 gives "25".
std::string ModalDragonMissions_ActiveMissionCard::SkipText(const SaveData_DragonMissionInstance& instance) const {
  const std::int32_t price = Manager()->GetGemCostForMissionTimerSkip(&instance);
  return price == 0 ? DragonMissionsBeacon::Services().localise("Script/FreeExclamation") : std::to_string(price);
}

void ModalDragonMissions_ActiveMissionCard::Init(const SaveData_DragonMissionInstance* instance, InstanceAction onClaim,
                                                 InstanceAction onSkip) {
  // A null instance or one without a mission id leaves the id empty, which Mission() answers with
  // null and Render shows as Empty.
  _missionId = instance ? instance->MissionId.value_or("") : std::string();
  _onClaim = std::move(onClaim);
  _onSkip = std::move(onSkip);
  Render();
}

void ModalDragonMissions_ActiveMissionCard::Render() {
  DragonMissionsManager* manager = Manager();
  // An instance found here implies a manager, so the branches below use it without a check.
  SaveData_DragonMissionInstance* instance = Mission();
  if (!instance) {
    _state = State::Empty;
  } else if (manager->GetSecondsRemaining(instance) <= 0) {
    _state = State::Ready;
    UIUtils::SafeSetText(MissionNameReady, MissionName());
    // Being ready completes the skip step however the time ran out, by waiting or by paying.
    manager->MarkFTUEStateComplete(FTUE::SkipMissionTimer);
  } else {
    _state = State::Active;
    UIUtils::SafeSetText(MissionNameActive, MissionName());
    UIUtils::SafeSetText(SkipButtonCostLabel, SkipText(*instance));
    UIUtils::SafeSetLiteralText(
        TimerLabel,
        Timer::GetDisplayString(static_cast<double>(manager->GetSecondsRemaining(instance)), LeadingZeros::No));
  }
  UIUtils::SafeSetState(StateSwitchRef, StateName(_state));
  UIUtils::SafeSetActive(TapArrow, false);
}

void ModalDragonMissions_ActiveMissionCard::Update() {
  // Only a running mission changes with time, so an Empty or Ready card costs nothing per frame
  // and waits for the next Render.
  if (_state != State::Active) return;
  DragonMissionsManager* manager = Manager();
  SaveData_DragonMissionInstance* instance = Mission();
  if (!manager || !instance || manager->GetSecondsRemaining(instance) <= 0) {
    // Render marks the skip step done once the card is ready.
    Render();
    // Has to come after Render, which hides the arrow and may have completed the step that the
    // arrow depends on.
    RenderTapArrow();
    return;
  }
  UIUtils::SafeSetLiteralText(
      TimerLabel,
      Timer::GetDisplayString(static_cast<double>(manager->GetSecondsRemaining(instance)), LeadingZeros::No));
  // The price is asked for again along with the timer, so the button does not keep the amount from
  // the last Render.
  UIUtils::SafeSetText(SkipButtonCostLabel, SkipText(*instance));
}

// The arrow needs a mission on the card as well as one of the two first-time steps, so an empty
// card does not get one.
void ModalDragonMissions_ActiveMissionCard::RenderTapArrow() {
  const DragonMissionsManager* manager = Manager();
  const bool show =
      manager && Mission() &&
      (manager->IsFTUEStepActive(FTUE::SkipMissionTimer) || manager->IsFTUEStepActive(FTUE::OpenRewardsScreen));
  UIUtils::SafeSetActive(TapArrow, show);
}

void ModalDragonMissions_ActiveMissionCard::BT_OnClaimMissionTapped() {
  if (ServicesOf(UIServices).anyTutorialShowing()) return;
  // The state is the one last rendered. The UI event is sent only past these checks, so taps that
  // lead to no claim are not reported.
  if (_state != State::Ready || !_onClaim) return;
  ServicesOf(UIServices).sendUIEvent("claim");
  _onClaim(Mission());
}

void ModalDragonMissions_ActiveMissionCard::BT_OnTapPayToSkip() {
  if (ServicesOf(UIServices).anyTutorialShowing() || _state != State::Active) return;
  // Brings the timer and price up to date before the skip handler runs.
  Render();
  UIUtils::SafeSetActive(TapArrow, false);
  if (_onSkip) {
    ServicesOf(UIServices).sendUIEvent("skip_mission");
    _onSkip(Mission());
  }
  // Decided again after the handler, so the arrow comes back if a first-time step still calls for
  // it.
  RenderTapArrow();
}

// Subscribes on enable and unsubscribes on disable, so a hidden card does not react to tips. The
// bus is stored for OnDisable to compare with.
void ModalDragonMissions_ActiveMissionCard::OnEnable() {
  DragonMissionsManager* manager = Manager();
  m_events = manager ? manager->EventBus() : nullptr;
  if (m_events)
    m_events->Subscribe(SystemEventType::TomeTipFinishedShowing,
                        Listener::Bind<&ModalDragonMissions_ActiveMissionCard::OnTomeTipFinishedShowing>(this));
}

void ModalDragonMissions_ActiveMissionCard::OnDisable() {
  DragonMissionsManager* manager = Manager();
  SystemEventManager<SystemEventType>* events = manager ? manager->EventBus() : nullptr;
  // Unsubscribes only from the bus that was subscribed to; if the manager now has another or none,
  // the stored pointer is dropped without being used.
  if (events && events == m_events)
    events->Unsubscribe(SystemEventType::TomeTipFinishedShowing,
                        Listener::Bind<&ModalDragonMissions_ActiveMissionCard::OnTomeTipFinishedShowing>(this));
  m_events = nullptr;
}

void ModalDragonMissions_ActiveMissionCard::OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent) {
  RenderTapArrow();
}

void ModalDragonMissions_ActiveMissionCard::RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui) {
  if (engine.HasTemplate(k_templateName)) return;
  // The services are captured by value, because the builder can run after this function has
  // returned.
  engine.RegisterTemplate(k_templateName, [ui](platform::GameObject& root) {
    constexpr platform::Vector2 kSize{300.0f, 160.0f};
    root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
    auto* card = root.AddComponent<ModalDragonMissions_ActiveMissionCard>();
    card->UIServices = ui;
    // StateLooks creates the three looks switched off. LookOf below finds them by the same names
    // and returns null for an unknown one, so a renamed state must be changed in each place.
    StateSwitch* states = StateLooks(root, "StateSwitch", {"Empty", "Active", "Ready"}, {0.0f, 0.0f}, kSize);
    card->StateSwitchRef = states;
    Picture(*LookOf(*states, "Empty"), "EmptySlot", {0.0f, 0.0f}, kSize, "DM_ActiveMission_Empty");
    platform::GameObject* active = LookOf(*states, "Active");
    card->MissionNameActive = Label(*active, "MissionNameActive", {0.0f, 50.0f}, {280.0f, 40.0f});
    card->TimerLabel = Label(*active, "TimerLabel", {0.0f, 0.0f}, {280.0f, 40.0f});
    platform::GameObject& skip = ButtonOn<&ModalDragonMissions_ActiveMissionCard::BT_OnTapPayToSkip>(
        *active, "BT_PayToSkip", {0.0f, -50.0f}, {200.0f, 56.0f}, card);
    card->SkipButtonCostLabel = Label(skip, "SkipButtonCostLabel", {0.0f, 0.0f}, {180.0f, 40.0f});
    platform::GameObject* ready = LookOf(*states, "Ready");
    card->MissionNameReady = Label(*ready, "MissionNameReady", {0.0f, 50.0f}, {280.0f, 40.0f});
    ButtonOn<&ModalDragonMissions_ActiveMissionCard::BT_OnClaimMissionTapped>(*ready, "BT_Claim", {0.0f, -40.0f},
                                                                              {200.0f, 56.0f}, card);
    platform::GameObject& arrow = Picture(root, "TapArrow", {0.0f, 100.0f}, {60.0f, 60.0f}, "UI_TapArrow").gameObject();
    arrow.SetActive(false);
    card->TapArrow = &arrow;
    // No mission id is set yet, so this Render picks the Empty state, and a card looks right even
    // before Init.
    card->Render();
  });
}

}  // namespace ashvale

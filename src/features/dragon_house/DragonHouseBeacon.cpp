/*
 * Runs the dragon house's beacon on the board: its locked and unlocked looks, a mood point meter,
 * a notice with a countdown, and the dialogs a tap opens. UpdateNotificationState picks the notice
 * from DragonHouseManager's state, and SetNotificationState stores it and switches the display.
 * Update polls about once a second, refreshing the countdown or asking for a new pick when the
 * situation has changed, and a routine does one more pick when the next dust is due. The end of
 * the file registers the templates for the beacon and its unlock dialog.
 */
#include "features/dragon_house/DragonHouseBeacon.h"

#include <algorithm>
#include <utility>

#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/DateTimeUtils.h"
#include "features/beacons/BeaconDialogDefinitions.h"
#include "game/DragonHouseEntryDefinition.h"
#include "game/chests/VictoryChestManager.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DustBunny.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIButton.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// Each house event carries the stamp count and the mayhem flag as they are at the moment of
// sending.
void HouseFunnel(const std::string& type) {
  QVAnalyticsHelper::SendDHFunnelEvent(type, DragonHouseManager::SaveData().MayhemStampCount,
                                       DragonHouseManager::IsMayhemActive());
}

void BeaconFunnel(const std::string& step) { QVAnalyticsHelper::SendBeaconFunnelEvent("dragon_home", step, 0, "", ""); }

}  // namespace

// These names are also the state names of the StateSwitch: the beacon template builds its states
// with them and SetNotificationState selects by them. The final return covers a value outside the
// enum.
const char* DragonHouseBeacon::NotificationStateName(NotificationState state) {
  switch (state) {
    case NotificationState::None: return "None";
    case NotificationState::WaitingForBunnies: return "WaitingForBunnies";
    case NotificationState::TimeToClean: return "TimeToClean";
    case NotificationState::MayhemActive: return "MayhemActive";
  }
  return "None";
}

DragonHouseBeacon::DragonHouseBeacon() { SetTicks(platform::Ticks::Update); }

// The handle lives in DustBunny; Awake fills it and OnDestroy clears it.
platform::GameObject* DragonHouseBeacon::BeaconInstance() { return DustBunny::s_beaconInstance.Get(); }

void DragonHouseBeacon::Awake() { DustBunny::s_beaconInstance = &gameObject(); }

void DragonHouseBeacon::Start() { HouseFunnel("visible"); }

void DragonHouseBeacon::OnDestroy() {
  RemoveMoodPointMeter();
  // Cleared only while it still points at this object. If a newer beacon has already run Awake,
  // its entry must survive the older one's destruction.
  if (DustBunny::s_beaconInstance.Get() == &gameObject()) DustBunny::s_beaconInstance = nullptr;
  FeatureBeacon::OnDestroy();
}

// Both the house's own unlock flag and the base class's condition must hold. The base is not asked
// while the flag is unset.
bool DragonHouseBeacon::IsFeatureUnlocked() {
  return DragonHouseManager::IsBeaconUnlocked() && FeatureBeacon::IsFeatureUnlocked();
}

bool DragonHouseBeacon::IsFeatureLive() { return DragonHouseManager::IsMayhemActive(); }

std::string DragonHouseBeacon::UnlockString() { return Services().localise("Dialogs/DH_Unlocked_Celebration"); }

void DragonHouseBeacon::OnUnlock() {
  DragonHouseManager::SetBeaconUnlocked();
  BeaconFunnel("unlocked");
  platform::EngineLog::Log("Dragon house: the beacon is unlocked");
}

// Removes what ShowUnlocked added, so neither the meter nor a notice stays on a locked beacon.
void DragonHouseBeacon::ShowLocked() {
  FeatureBeacon::ShowLocked();
  RemoveMoodPointMeter();
  SetNotificationState(NotificationState::None);
}

// May be called repeatedly: the meter is made once, while its number, the notice and the dust
// timer are refreshed each time.
void DragonHouseBeacon::ShowUnlocked() {
  FeatureBeacon::ShowUnlocked();
  if (!_moodPointMeter) {
    // The bar templates are registered before Init, which is given one of them by name.
    Component_ProgressMeter::RegisterBarTemplatesFor(engine());
    auto* meter = gameObject().AddComponent<Component_ProgressMeter>();
    if (meter->Init(gameObject(), k_moodPointsBar, k_moodPointsBarDisplacement, true)) {
      // The handle is set only after Init succeeds. On failure the component is destroyed and the
      // handle stays empty, so the next ShowUnlocked tries again.
      _moodPointMeter = meter;
    } else {
      engine().Destroy(meter);
    }
  }
  if (Component_ProgressMeter* meter = _moodPointMeter.Get()) {
    // The bar is kept full; the label carries the actual number of points.
    if (platform::UISlider* slider = meter->ProgressBarSlider()) slider->SetValue(1.0f);
    UIUtils::SafeSetText(meter->OptionalLabel(), std::to_string(DragonHouseManager::ActiveMoodPoints()));
  }
  UpdateNotificationState();
  // Stops the earlier wait first, or each call would leave another routine running.
  if (_dustPip) StopRoutine(_dustPip);
  _dustPip = StartRoutine(ScheduleDustPip());
}

void DragonHouseBeacon::RemoveMoodPointMeter() {
  if (Component_ProgressMeter* meter = _moodPointMeter.Get()) {
    // The bar is detached while the component still exists. Resetting the handle afterwards lets
    // ShowUnlocked build a new meter, and calling this without a meter is harmless.
    meter->DetachProgressBar();
    engine().Destroy(meter);
  }
  _moodPointMeter = nullptr;
}

// The order of the tests is the priority: mayhem first, then cleaning, then waiting for bunnies.
// With the tutorial complete, no mayhem and nothing to clean, 90 seconds until the next spawn
// shows WaitingForBunnies with that countdown, while 0 seconds shows None.
void DragonHouseBeacon::UpdateNotificationState() {
  if (!DragonHouseManager::Config()) {
    SetNotificationState(NotificationState::None);
    return;
  }
  if (DragonHouseManager::IsMayhemActive()) {
    SetNotificationState(NotificationState::MayhemActive);
    UpdateTimeRemaining(DragonHouseManager::GetMayhemSecondsRemaining());
  } else if (DragonHouseManager::IsTimeToClean()) {
    SetNotificationState(NotificationState::TimeToClean);
  } else if (const std::int64_t seconds = DragonHouseManager::GetSecondsUntilNextDustBunnySpawn();
             DragonHouseManager::IsTutorialComplete() && seconds > 0) {
    SetNotificationState(NotificationState::WaitingForBunnies);
    UpdateTimeRemaining(seconds);
  } else {
    SetNotificationState(NotificationState::None);
  }
}

void DragonHouseBeacon::UpdateTimeRemaining(std::int64_t secondsRemaining) {
  UIUtils::SafeSetText(TextTimeRemaining, VictoryChestManager::FormatTimeSpanWithUnits(
                                               DateTimeUtils::FromSeconds(static_cast<double>(secondsRemaining))));
}

void DragonHouseBeacon::SetNotificationState(NotificationState state) {
  // Only a change is logged, but the switch is set on every call, so the display is brought in
  // line even when the state is the same.
  if (state != _notificationState)
    platform::EngineLog::Log(std::string("Dragon house: the beacon's notice shows ") + NotificationStateName(state));
  _notificationState = state;
  UIUtils::SafeSetState(NotificationStates, NotificationStateName(state));
}

// Waits once for the next dust spawn and then picks the notice again. It does not restart itself;
// ShowUnlocked starts a new one.
platform::Routine DragonHouseBeacon::ScheduleDustPip() {
  const float remaining = DragonHouseManager::GetDustSpawnTimeRemaining();
  if (remaining > 0.0f) co_await platform::WaitForSeconds{std::max(remaining, 0.0f)};
  UpdateNotificationState();
}

void DragonHouseBeacon::Update() {
  const double now = engine().clock().time();
  // Limits the work below to about once a second, which is enough for a countdown in whole
  // seconds.
  if (now - _lastUpdateTime < 1.0) return;
  _lastUpdateTime = now;
  if (!DragonHouseManager::Config()) {
    UpdateNotificationState();
    // Without a config there is nothing to poll, so the notice is set to None and the per-frame
    // updates are turned off. ShowUnlocked still refreshes the notice when it is called.
    SetTicks(platform::Ticks::None);
    return;
  }
  if (DragonHouseManager::IsMayhemActive()) {
    const std::int64_t remaining = DragonHouseManager::GetMayhemSecondsRemaining();
    // While the mayhem notice is up and time remains, only the text changes. A mayhem that has
    // just begun, or one whose time has reached 0, goes through the full pick.
    if (_notificationState == NotificationState::MayhemActive && remaining > 0) {
      UpdateTimeRemaining(remaining);
    } else {
      UpdateNotificationState();
    }
    return;
  }
  if (_notificationState == NotificationState::MayhemActive) {
    // The mayhem just ended.
    UpdateNotificationState();
    return;
  }
  // Waiting for bunnies is shown only after the tutorial, the same condition
  // UpdateNotificationState uses.
  if (!DragonHouseManager::IsTutorialComplete()) return;
  const std::int64_t seconds = DragonHouseManager::GetSecondsUntilNextDustBunnySpawn();
  if (seconds > 0) {
    if (_notificationState != NotificationState::WaitingForBunnies)
      SetNotificationState(NotificationState::WaitingForBunnies);
    UpdateTimeRemaining(seconds);
  } else if (_notificationState == NotificationState::WaitingForBunnies) {
    // The countdown has run out, for example from 1 second to 0, so the full pick decides what
    // follows.
    UpdateNotificationState();
  }
}

// The arrow is removed and the house click sent before the lock is checked, so locked and unlocked
// taps both count. The beacon funnel tells them apart: "click" when the house can be entered,
// "locked" when it cannot.
void DragonHouseBeacon::OnTap() {
  BouncingArrow::Disable(HelpArrowTypeID::DragonHouseBeacon);
  HouseFunnel("click");
  platform::EngineLog::Log("Dragon house: the beacon is tapped");
  if (IsFeatureUnlocked()) {
    // An unlocked beacon can be tapped before the house data is loaded. The tap then reports the
    // problem and shows an error instead of opening the house.
    if (!DragonHouseManager::IsLoaded()) {
      DragonHouseManager::ReportDataProblem();
      DragonHouseManager::ShowGenericErrorPopup();
      return;
    }
    BeaconFunnel("click");
    // The reward is asked only of a mayhem that is on: the off feature has none, and asking would
    // log an error on every tap.
    const std::string reward =
        DragonHouseManager::IsMayhemFeatureEnabled() ? DragonHouseManager::GetNextMayhemRewardId().value_or("") : "";
    PopupManager::Show(std::make_shared<DragonHouseEntryDefinition>(0, reward), PopupAdditionMode::STACK);
    return;
  }
  HouseFunnel("pre_enter");
  BeaconFunnel("locked");
  PopupManager::Show(std::make_shared<UnlockDPFeatureDefinition>(k_unlockTemplate, FeatureDPThreshold()),
                     PopupAdditionMode::STACK);
}

void Modal_DH_UnlockDPFeature::OnCloseButtonTap() {
  HouseFunnel("confirm_cancel");
  Hide();
}

// --- Templates

namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;

// A bare child object with no components, which the caller fills in if needed.
platform::Handle<platform::GameObject> Part(platform::GameObject& parent, const char* name) {
  return parent.engine().CreateGameObject(name, &parent.transform());
}

// The handler is a template argument, so one helper can wire any dialog method to a button. D is
// deduced from the dialog pointer and has to suit the class the handler is named with.
template <auto Handler, class D>
void ButtonOf(platform::GameObject& parent, const char* name, float x, float y, D* dialog) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 200.0f, 80.0f);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(Bound<Handler>(dialog));
}

// With no text given the label is left unset, as for ProgressLabel below.
platform::TextLabel* Label(platform::GameObject& parent, const char* name, float x, float y, std::string text = {}) {
  auto* label = EngineChild(parent, name, x, y, 400.0f, 50.0f).AddComponent<platform::TextLabel>();
  if (!text.empty()) label->SetText(std::move(text));
  return label;
}

}  // namespace

void RegisterDragonHouseBeaconTemplates(platform::Engine& engine) {
  if (!engine.HasTemplate(DragonHouseBeacon::k_templateName)) {
    engine.RegisterTemplate(DragonHouseBeacon::k_templateName, [](platform::GameObject& go) {
      auto* drawn = go.AddComponent<DrawnObject>();
      // The definition is looked up by the template's own name. Both the lookup result and the
      // entry it points to are tested before use.
      if (const auto* definition = MatchObjectDefinition::Definitions.Find(DragonHouseBeacon::k_templateName);
          definition && *definition)
        drawn->SetDefinition(*definition);
      go.AddComponent<platform::BoxCollider2D>();
      auto* beacon = go.AddComponent<DragonHouseBeacon>();
      beacon->_lockedParent = Part(go, "Locked");
      beacon->_unlockedParent = Part(go, "Unlocked");
      platform::Handle<platform::GameObject> board = Part(*beacon->_unlockedParent.Get(), "NotificationBoard");
      auto* states = board.Get()->AddComponent<StateSwitch>();
      // Emptied first, so the list holds exactly the states built below.
      states->States.clear();
      for (const DragonHouseBeacon::NotificationState state :
           {DragonHouseBeacon::NotificationState::None, DragonHouseBeacon::NotificationState::WaitingForBunnies,
            DragonHouseBeacon::NotificationState::TimeToClean, DragonHouseBeacon::NotificationState::MayhemActive}) {
        const char* name = DragonHouseBeacon::NotificationStateName(state);
        StateSwitch::StateContainer container{name, {}};
        // None gets a state without objects, so selecting it has nothing to show. Each other state
        // gets one child with the state's name.
        if (state != DragonHouseBeacon::NotificationState::None) container.GameObjects.push_back(Part(*board.Get(), name));
        states->States.emplace_back(std::move(container));
      }
      beacon->NotificationStates = states;
      // The label belongs to the board and not to one state, because both the waiting and the
      // mayhem notice write their countdown to it.
      beacon->TextTimeRemaining = Part(*board.Get(), "TextTimeRemaining").Get()->AddComponent<platform::UILabel>();
    });
  }
  if (!engine.HasTemplate(DragonHouseBeacon::k_unlockTemplate)) {
    engine.RegisterTemplate(DragonHouseBeacon::k_unlockTemplate, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 500.0f});
      auto* dialog = root.AddComponent<Modal_DH_UnlockDPFeature>();
      dialog->DescLabel = Label(root, "DescLabel", 0.0f, 120.0f, ScriptLocalization::Get("Dialogs/DH_Locked_Header"));
      dialog->ProgressLabel = Label(root, "ProgressLabel", 0.0f, 20.0f);
      dialog->ProgressSprite = EngineChild(root, "ProgressSprite", 0.0f, -40.0f, 300.0f, 30.0f).AddComponent<platform::Image>();
      // This handler is named with the base dialog class, so the cast makes the helper deduce that
      // class for D.
      ButtonOf<&Modal_UnlockDPFeature::OnGetDragonsClick>(root, "GetDragonsButton", 0.0f, -160.0f,
                                                          static_cast<Modal_UnlockDPFeature*>(dialog));
      ButtonOf<&Modal_DH_UnlockDPFeature::OnCloseButtonTap>(root, "CloseBox", 320.0f, 220.0f, dialog);
    });
  }
}

}  // namespace ashvale

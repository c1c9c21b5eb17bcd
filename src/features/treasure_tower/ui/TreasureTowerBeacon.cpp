/*
 * Drives the tower's beacon in the camp. SetData takes the beacon's settings from the manager's
 * experiment record, the overrides answer the base class's questions about live and unlocked, and
 * Update refreshes the notification look once a second. A tap leads either to the entry dialog or
 * to the unlock explanation. After the unlock animation a routine waits for a quiet moment before
 * it shows the first tip.
 */
#include "features/treasure_tower/ui/TreasureTowerBeacon.h"

#include <memory>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/CurrencyID.h"
#include "features/beacons/BeaconDialogDefinitions.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/ui/Component_UGUI_ModalTreasureTowerEntry.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using VisibleStatus = TreasureTowerManager::VisibleStatus;

}  // namespace

// The names must match the looks built in RegisterTemplate. A value outside the enum falls through
// to "None".
const char* TreasureTowerBeacon::NotificationStateName(NotificationState state) {
  switch (state) {
    case NotificationState::None: return "None";
    case NotificationState::WaitingForFreePlay: return "WaitingForFreePlay";
    case NotificationState::HasCurrency: return "HasCurrency";
    case NotificationState::HasFreePlay: return "HasFreePlay";
  }
  return "None";
}

void TreasureTowerBeacon::SetData(const FeatureBeaconExperiment&) {
  // The tower's own record decides the beacon, whatever the camp's list carried.
  FeatureBeaconExperiment data;
  // Without a manager, an experiment or a beacon config, the base class receives a default-made
  // record.
  const TreasureTowerManager* manager = Manager();
  const TreasureTowerExperimentData* experiment = manager ? manager->ExperimentData() : nullptr;
  if (experiment && experiment->BeaconConfig) {
    data.Prefab = experiment->BeaconConfig->Prefab;
    data.DpThreshold = experiment->BeaconConfig->DpThreshold;
    data.InitialPosition = experiment->BeaconConfig->InitialPosition;
    data.UnlockedPosition = experiment->BeaconConfig->UnlockedPosition;
  }
  FeatureBeacon::SetData(data);
}

bool TreasureTowerBeacon::IsFeatureLive() {
  const TreasureTowerManager* manager = Manager();
  return manager && manager->IsFeatureEnabled();
}

bool TreasureTowerBeacon::IsFeatureUnlocked() {
  const TreasureTowerManager* manager = Manager();
  return manager && manager->IsFeatureUnlocked();
}

std::string TreasureTowerBeacon::UnlockString() { return ScriptLocalization::Get("Dialogs/TreasureTower_UnlockBanner"); }

void TreasureTowerBeacon::Update() {
  const double now = engine().clock().time();
  // The start value of -1 lets the first call through at once, even at game time 0. After that a
  // check at 5.0 holds off the next until 6.0.
  if (_lastUpdateTime >= 0.0 && now - _lastUpdateTime < 1.0) return;
  _lastUpdateTime = now;
  const bool enabled = IsFeatureLive();
  // This runs even when the tower is off, so the look drops to "None" before the updates stop.
  UpdateNotificationState();
  // Off: no more checks until the tower is switched on again.
  if (!enabled) SetEnabled(false);
}

// The order of the tests is the priority: off or locked gives None, then a free play beats enough
// tokens, and an unlocked tower with neither waits for the next free play.
void TreasureTowerBeacon::UpdateNotificationState() {
  TreasureTowerManager* manager = Manager();
  if (!manager || !manager->IsFeatureEnabled() || !manager->IsFeatureUnlocked()) return SetNotificationState(NotificationState::None);
  if (manager->HasFreePlayAvailable()) return SetNotificationState(NotificationState::HasFreePlay);
  if (manager->HasCurrencyToPlay()) return SetNotificationState(NotificationState::HasCurrency);
  SetNotificationState(NotificationState::WaitingForFreePlay);
}

void TreasureTowerBeacon::SetNotificationState(NotificationState state) {
  UIUtils::SafeSetState(NotificationStates, NotificationStateName(state));
}

void TreasureTowerBeacon::ShowLocked() {
  FeatureBeacon::ShowLocked();
  SetNotificationState(NotificationState::None);
}

// Picks at most one kind to report as visible. An available free play not yet seen on the beacon
// comes first, then affordable tokens not yet seen, then "other"; if that was seen too, nothing is
// sent. For example, with the free play already seen and the tokens affordable but unseen,
// fiveTokens is reported.
void TreasureTowerBeacon::ShowUnlocked() {
  if (TreasureTowerManager* manager = Manager()) {
    VisibleStatus kind = VisibleStatus::freeplay;
    bool report = true;
    if (!manager->HasFreePlayAvailable() || manager->GetUserHasSeenTTBeacon(VisibleStatus::freeplay)) {
      const bool tokens = UI.canAfford && UI.canAfford(CurrencyID::TreasureTower_Token, manager->GetTokenCostToPlay());
      if (tokens && !manager->GetUserHasSeenTTBeacon(VisibleStatus::fiveTokens))
        kind = VisibleStatus::fiveTokens;
      else if (manager->GetUserHasSeenTTBeacon(VisibleStatus::other))
        report = false;
      else
        kind = VisibleStatus::other;
    }
    if (report) manager->FunnelEvent(TreasureTowerManager::FunnelSteps::visible, nullptr, false, false, kind, true, false);
  }
  FeatureBeacon::ShowUnlocked();
  // ShowLocked set the look to None, so it is worked out afresh here instead of waiting for the
  // next check in Update.
  UpdateNotificationState();
}

void TreasureTowerBeacon::OnTap() {
  if (UI.hideBeaconArrows) UI.hideBeaconArrows();
  if (UI.uiEvent) UI.uiEvent(kBeaconName, "BeaconUI");
  TreasureTowerManager* manager = Manager();
  // A missing manager counts as locked, so such a tap goes on to the unlock dialog below.
  if (IsFeatureUnlocked()) {
    // Until the manager's state is ready the tap ends here, with no click reported and no dialog
    // shown.
    if (!manager || !manager->IsStateReady()) return;
    if (UI.beaconFunnel) UI.beaconFunnel(kBeaconName, "click", "beacon");
    manager->EntryClickFunnel(TreasureTowerFunnelEventSource::beacon);
    if (UI.log) UI.log("TreasureTower: the beacon opens the entry dialog");
    PopupManager::Show(std::string(Component_UGUI_ModalTreasureTowerEntry::kTemplateName), PopupAdditionMode::STACK);
    return;
  }
  if (UI.beaconFunnel) UI.beaconFunnel(kBeaconName, "locked", "beacon");
  // The dialog gets the beacon's own threshold, which SetData passed to the base class as
  // DpThreshold.
  PopupManager::Show(std::make_shared<UnlockDPFeatureDefinition>(kUnlockDialog, FeatureDPThreshold()), PopupAdditionMode::STACK);
}

void TreasureTowerBeacon::OnUnlock() {
  if (UI.beaconFunnel) UI.beaconFunnel(kBeaconName, "unlocked", "beacon");
}

void TreasureTowerBeacon::OnUnlockAnimationCompleted() { StartRoutine(DelayedFTUE()); }

// Waits one second at least, then looks again each second while a victory or tutorial shows. If
// that closes 2.5 seconds after the start, the tip comes at 3. An unset service counts as nothing
// showing.
platform::Routine TreasureTowerBeacon::DelayedFTUE() {
  co_await platform::WaitForSeconds{1.0f};
  while (UI.victoryOrTutorialShowing && UI.victoryOrTutorialShowing()) co_await platform::WaitForSeconds{1.0f};
  if (UI.showUnlockTip) UI.showUnlockTip();
}

void TreasureTowerBeacon::RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& go) {
    auto* drawn = go.AddComponent<DrawnObject>();
    // The definition may be missing or null; the drawn object then stays without one and the rest
    // is still built.
    if (const auto* definition = MatchObjectDefinition::Definitions.Find(kTemplateName); definition && *definition)
      drawn->SetDefinition(*definition);
    go.AddComponent<platform::BoxCollider2D>()->SetSize({2.0f, 2.0f});
    auto* beacon = go.AddComponent<TreasureTowerBeacon>();
    beacon->UI = ui;
    // The engine is taken from the object being built, so the builder captures nothing but the
    // services.
    platform::Engine& e = go.engine();
    beacon->_lockedParent = e.CreateGameObject("Locked", &go.transform());
    platform::GameObject* unlocked = e.CreateGameObject("Unlocked", &go.transform());
    beacon->_unlockedParent = unlocked;
    // The notification looks hang under the unlocked parent, so they are hidden whenever it is
    // inactive.
    platform::GameObject* holder = e.CreateGameObject("NotificationStates", &unlocked->transform());
    auto* states = holder->AddComponent<StateSwitch>();
    for (const char* name : {"None", "WaitingForFreePlay", "HasCurrency", "HasFreePlay"}) {
      platform::GameObject* look = e.CreateGameObject(name, &holder->transform());
      look->SetActive(false);
      states->States.push_back(StateSwitch::StateContainer{name, {look}});
    }
    beacon->NotificationStates = states;
  });
}

}  // namespace ashvale

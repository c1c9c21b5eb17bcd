/*
 * Drives the camp building through which players reach the dragon missions: its unlocking, its
 * tap, its tutorial arrow, its countdown bar and its badge. State is not kept here but asked of
 * the missions manager, which is reached through a replaceable set of services. Start attaches the
 * bar and then enters the same path that later enablings take; that path draws the arrow and the
 * active effect and starts a routine that refreshes bar and badge once a second. Disabling stops
 * the routine, and destroying removes the bar. The template at the end builds the object and the
 * children these methods switch on and off.
 */
#include "features/dragon_missions/DragonMissionsBeacon.h"

#include <utility>

#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "core/Timer.h"
#include "economy/rewards/RenewableCurrencyManager.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "game/Game.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UILabel.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using FTUE = SaveData_DragonMissionFTUE::DragonMissionFTUEState;

// The set in use (the game context's, else the process one); an empty member takes its default at
// the first read.
DragonMissionsEntryServices& InstalledServices() {
  // Members are filled one by one, so a caller can install a few of its own and get defaults for
  // the rest. The defaults that need the game look it up at each call, which lets them cope with a
  // game that does not exist yet.
  DragonMissionsEntryServices& s = ContextSlot<DragonMissionsEntryServices>::Current();
  if (!s.manager) {
    s.manager = []() -> DragonMissionsManager* {
      Game* game = Game::Instance();
      return game ? static_cast<DragonMissionsManager*>(game->DragonMissions()) : nullptr;
    };
  }
  if (!s.openMap) {
    s.openMap = [] {
      if (Game* game = Game::Instance()) game->Request_LoadDragonMissionsWorldMap();
    };
  }
  if (!s.showTip) s.showTip = [](GameTipTypeID id) { TomeTipManager::ShowDragonMissionsTomeTip(id); };
  if (!s.inCamp) s.inCamp = [] { return Game::IsInCamp(); };
  if (!s.softMax) {
    s.softMax = [](CurrencyID currency) -> std::int64_t {
      Game* game = Game::Instance();
      return game ? game->Renewables().GetCurrencySoftMax(currency) : 0;
    };
  }
  if (!s.localise) s.localise = [](std::string_view term) { return ScriptLocalization::Get(term); };
  return s;
}

}  // namespace

const DragonMissionsEntryServices& DragonMissionsBeacon::Services() {
  return InstalledServices();
}

DragonMissionsBeacon::DragonMissionsBeacon() = default;

DragonMissionsManager* DragonMissionsBeacon::Manager() const {
  return Services().manager();
}

bool DragonMissionsBeacon::IsFeatureUnlocked() {
  const DragonMissionsManager* manager = Manager();
  return manager && manager->IsFeatureUnlocked();
}

// Live means that the save lists a mission. One whose time has run out still counts until it is
// taken off the list.
bool DragonMissionsBeacon::IsFeatureLive() {
  const DragonMissionsManager* manager = Manager();
  return manager && manager->HasActiveMission();
}

std::int32_t DragonMissionsBeacon::FeatureDPThreshold() {
  // The manager's threshold takes precedence; the beacon's own data serves when there is no
  // manager, and 0 when there is neither.
  if (const DragonMissionsManager* manager = Manager()) return manager->GetUnlockDP();
  return BeaconData() ? BeaconData()->DpThreshold : 0;
}

std::string DragonMissionsBeacon::UnlockString() {
  return Services().localise("Dialogs/Celebration_DragonMissions_Title");
}

// The arrow is left to OnUnlockAnimationCompleted, so it does not appear while the unlock
// animation is still playing.
void DragonMissionsBeacon::OnUnlock() {
  if (DragonMissionsManager* manager = Manager()) manager->MarkFTUEStateComplete(FTUE::Locked);
  platform::EngineLog::Log("DragonMissions: the beacon is unlocked");
  RenderActiveState();
}

void DragonMissionsBeacon::OnUnlockAnimationCompleted() {
  RenderTapArrow();
}

void DragonMissionsBeacon::OnTap() {
  // A tap on a locked beacon is reported for analytics but opens nothing and completes no tutorial
  // step.
  if (!IsFeatureUnlocked()) {
    QVAnalyticsHelper::SendDMBeaconFunnelEvent("pre_enter");
    return;
  }
  QVAnalyticsHelper::SendDMBeaconFunnelEvent("click");
  platform::EngineLog::Log("DragonMissions: the beacon is tapped; the missions map is asked for");
  if (DragonMissionsManager* manager = Manager()) manager->MarkFTUEStateComplete(FTUE::TapBeacon);
  Services().openMap();
}

void DragonMissionsBeacon::Start() {
  _started = true;
  // The bar comes only with a beacon that is unlocked when it first stands in the camp; one unlocked
  // while the camp is shown gets it at the next camp load.
  if (IsFeatureUnlocked()) AttachTimerBar();
  OnBecameEnabled();
}

void DragonMissionsBeacon::OnEnable() {
  // The first enabling comes before the beacon is bound; Start covers it.
  if (_started) OnBecameEnabled();
}

void DragonMissionsBeacon::OnDisable() {
  // Clearing the handle after the stop keeps a later enabling from stopping a routine that is
  // already gone.
  if (_tick) StopRoutine(_tick);
  _tick = {};
}

void DragonMissionsBeacon::OnDestroy() {
  // The bar is detached before its meter is destroyed, and the base class cleans up last.
  if (Component_ProgressMeter* meter = _timerMeter.Get()) {
    meter->DetachProgressBar();
    engine().Destroy(meter);
  }
  _timerMeter = nullptr;
  FeatureBeacon::OnDestroy();
}

void DragonMissionsBeacon::AttachTimerBar() {
  if (_timerMeter) return;
  Component_ProgressMeter::RegisterBarTemplatesFor(engine());
  platform::GameObject* anchor = TimerAnchor.Get() ? TimerAnchor.Get() : &gameObject();
  auto* meter = gameObject().AddComponent<Component_ProgressMeter>();
  // If the bar cannot be set up, the new component is removed again and _timerMeter stays empty,
  // which OnTick reads as having no bar.
  if (!meter->Init(*anchor, k_timerBarTemplate, k_timerBarOffset, false)) {
    engine().Destroy(meter);
    return;
  }
  _timerMeter = meter;
  _timerMeterGO = meter->ProgressBar();
  if (platform::GameObject* bar = _timerMeterGO.Get()) {
    _timerRider = bar->GetComponent<Component_ProgressMeterRider>();
    // The bar starts hidden; OnTick shows it once there is time left to count.
    bar->SetActive(false);
  }
}

platform::UILabel* DragonMissionsBeacon::TimerLabel() const {
  if (const Component_ProgressMeterRider* rider = _timerRider.Get()) return rider->OptionalLabel_1.Get();
  return nullptr;
}

void DragonMissionsBeacon::OnBecameEnabled() {
  if (!IsFeatureUnlocked()) return;
  RenderTapArrow();
  RenderActiveState();
  // The badge is hidden until the first tick has asked the manager whether it is due.
  UIUtils::SafeSetActive(BadgeContainer, false);
  // Any routine still running is stopped first, so repeated enablings never leave two of them
  // ticking.
  if (_tick) StopRoutine(_tick);
  _tick = StartRoutine(Tick());
}

void DragonMissionsBeacon::RenderTapArrow() {
  // The event goes out on each call, whether or not the arrow is then shown. The tip below comes
  // only with the arrow.
  QVAnalyticsHelper::SendDMBeaconFunnelEvent("visible");
  const DragonMissionsManager* manager = Manager();
  const bool shown = manager && manager->IsFTUEStepActive(FTUE::TapBeacon);
  UIUtils::SafeSetActive(TapArrow, shown);
  if (shown) Services().showTip(GameTipTypeID::Tip_DragonMissions_Unlocked);
}

void DragonMissionsBeacon::RenderActiveState() {
  UIUtils::SafeSetActive(ActiveVFXContainer, IsFeatureLive());
}

void DragonMissionsBeacon::OnTick() {
  const DragonMissionsManager* manager = Manager();
  if (!manager || !_timerMeter) return;
  const std::int64_t seconds = manager->GetSecondsToClosestMissionComplete();
  const std::string shown = Timer::GetDisplayString(static_cast<double>(seconds), LeadingZeros::No);
  if (platform::UILabel* label = TimerLabel()) {
    // The text is compared before it is set, so the log gets a line when the display changes and
    // not at each tick.
    if (seconds > 0 && label->text() != shown)
      platform::EngineLog::Log("DragonMissions: the beacon's timer shows " + shown);
    label->SetText(shown);
  }
  // At 0 seconds, with nothing left to wait for, the bar is hidden.
  UIUtils::SafeSetActive(_timerMeterGO, seconds > 0);
  UIUtils::SafeSetActive(BadgeContainer, manager->ShouldBadgeHUDAndBeacon());
}

platform::Routine DragonMissionsBeacon::Tick() {
  // The loop has no end of its own and runs until StopRoutine ends it. It refreshes before it
  // waits, so the display does not start a second late.
  while (true) {
    OnTick();
    co_await platform::WaitForSeconds{1.0f};
  }
}

// --- Template

namespace {

platform::GameObject& Child(platform::GameObject& parent, const char* name, platform::Vector3 at = {}) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  child->transform().SetLocalPosition(at);
  return *child;
}

}  // namespace

void RegisterDragonMissionsBeaconTemplates(platform::Engine& engine) {
  // Registering again is harmless: an engine that already has the template is left as it is.
  if (engine.HasTemplate(DragonMissionsBeacon::k_templateName)) return;
  engine.RegisterTemplate(DragonMissionsBeacon::k_templateName, [](platform::GameObject& go) {
    auto* drawn = go.AddComponent<DrawnObject>();
    // The lookup can find no entry or an empty one. The beacon is then built without a definition.
    if (const auto* definition = MatchObjectDefinition::Definitions.Find(DragonMissionsBeacon::k_templateName);
        definition && *definition)
      drawn->SetDefinition(*definition);
    go.AddComponent<platform::BoxCollider2D>()->SetSize({2.0f, 2.0f});
    auto* beacon = go.AddComponent<DragonMissionsBeacon>();
    beacon->_lockedParent = &Child(go, "Locked");
    beacon->_unlockedParent = &Child(go, "Unlocked");
    platform::GameObject& unlocked = *beacon->_unlockedParent.Get();
    beacon->TapArrow = &Child(unlocked, "TapArrow", {0.0f, 1.8f, 0.0f});
    // Arrow, badge and active effect start switched off, so a new beacon shows none of them until
    // the render methods or a tick decide.
    beacon->TapArrow.Get()->SetActive(false);
    beacon->BadgeContainer = &Child(unlocked, "BadgeContainer", {0.8f, 0.8f, 0.0f});
    beacon->BadgeContainer.Get()->SetActive(false);
    beacon->TimerAnchor = &Child(unlocked, "TimerAnchor", {0.0f, 0.0f, 0.0f});
    beacon->ActiveVFXContainer = &Child(unlocked, "ActiveVFXContainer");
    beacon->ActiveVFXContainer.Get()->SetActive(false);
  });
}

}  // namespace ashvale

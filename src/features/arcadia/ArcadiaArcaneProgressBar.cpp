/*
 * Connects the arcane power HUD bar to the save, the power system and the event queue. Enabling
 * subscribes to the queue and fills the bar from the save; if the level table is not read yet, the
 * data-loaded event fills it later through the same SetupFromSave. After that, earnings add points
 * to the UiProgressBarController, which also gets the callback that leads a tap to OpenPopup.
 * Disabling ends the subscriptions.
 */
#include "features/arcadia/ArcadiaArcaneProgressBar.h"

#include <utility>

#include "core/ContextSlot.h"
#include "core/QuorHandler.h"
#include "core/SystemEventsDataModels.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "features/arcadia/ArcanePowerSystem.h"
#include "features/arcadia/Modal_ArcadiaLevelInfo.h"
#include "features/arcadia/UiProgressBarController.h"
#include "game/Game.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
ArcadiaArcaneProgressBar::Services& InstalledServices() {
  return ContextSlot<ArcadiaArcaneProgressBar::Services>::Current();
}

// Only empty members are replaced, so a test can install its own queue and still get the game's
// dialog, or the other way round.
ArcadiaArcaneProgressBar::Services Completed(ArcadiaArcaneProgressBar::Services services) {
  if (!services.eventBus)
    services.eventBus = []() -> ArcadiaArcaneProgressBar::Bus* {
      Game* game = Game::Instance();
      return game ? &game->SystemEventManager() : nullptr;
    };
  if (!services.openLevelDialog)
    services.openLevelDialog = [] {
      PopupManager::Show(Modal_ArcadiaLevelInfo::GetArcadiaArcaneLevelModalDefinition(), PopupAdditionMode::STACK);
    };
  return services;
}

using Listener = ArcadiaArcaneProgressBar::Bus::SystemEventListener;

}  // namespace

const ArcadiaArcaneProgressBar::Services& ArcadiaArcaneProgressBar::GetServices() {
  Services& services = InstalledServices();
  if (!services.eventBus || !services.openLevelDialog) services = Completed(std::move(services));
  return services;
}

// A later bar replaces an earlier one here. Instance reads through a handle, so it gives null once
// the bar has been destroyed.
void ArcadiaArcaneProgressBar::Awake() {
  _instance = this;
}

void ArcadiaArcaneProgressBar::OnEnable() {
  // Drops a subscription left from before, so that enabling twice cannot add an earning to the bar
  // twice.
  Unsubscribe();
  m_subscribedBus = GetServices().eventBus();
  if (m_subscribedBus) {
    m_subscribedBus->Subscribe(SystemEventType::OnArcanePowerEarned,
                               Listener::Bind<&ArcadiaArcaneProgressBar::OnArcanePowerEarned>(this));
    m_subscribedBus->Subscribe(SystemEventType::OnArcanePowerDataLoaded,
                               Listener::Bind<&ArcadiaArcaneProgressBar::OnArcanePowerDataLoaded>(this));
  }
  SetupFromSave();
}

void ArcadiaArcaneProgressBar::OnDisable() {
  Unsubscribe();
}

void ArcadiaArcaneProgressBar::Unsubscribe() {
  // Asks for the queue in use again and follows the stored pointer only if it is the same one.
  // After a change of game the old queue may no longer exist, and then only the pointer is
  // cleared.
  if (m_subscribedBus && GetServices().eventBus() == m_subscribedBus) {
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcanePowerEarned,
                                 Listener::Bind<&ArcadiaArcaneProgressBar::OnArcanePowerEarned>(this));
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcanePowerDataLoaded,
                                 Listener::Bind<&ArcadiaArcaneProgressBar::OnArcanePowerDataLoaded>(this));
  }
  m_subscribedBus = nullptr;
}

void ArcadiaArcaneProgressBar::SetupFromSave() {
  const ArcanePowerSystem* power = QuorHandler::GetSystem<ArcanePowerSystem>();
  // The level table must be there first, since the bar takes its level, last level and points per
  // level from it. Returning here is no loss: OnArcanePowerDataLoaded runs this again.
  if (!power || !power->IsArcaneLevelsDataLoaded()) return;
  const ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
  SetupProgressBar(true, save ? save->CurrentArcanePower() : 0, power->GetCurrentLevel(), power->MaxArcaneLevel(),
                   ScriptLocalization::Get(k_maxTextTerm), power->GetLevelExperienceMap());
}

void ArcadiaArcaneProgressBar::SetupProgressBar(bool canOpenPopup, std::int32_t currentPoints,
                                                std::int32_t currentLevel, std::int32_t maxLevel, std::string maxText,
                                                std::map<std::int32_t, std::int32_t> levels) {
  // Stored even when there is no bar controller, as OpenPopup reads it at the time of the tap.
  _canOpenPopup = canOpenPopup;
  if (UiProgressBarController* bar = _arcadiaProgressBar.Get())
    bar->Init(currentPoints, currentLevel, maxLevel, std::move(maxText), std::move(levels), [this] { OpenPopup(); });
}

void ArcadiaArcaneProgressBar::OnArcanePowerEarned(Bus::SystemEvent event) {
  const auto* earned = event.Data.As<SystemEventsDataModels::OnArcanePowerEarnedData>();
  if (!earned) return;
  // Adds to the points the bar already shows instead of reading the save again, so the bar must
  // have been set up before.
  if (UiProgressBarController* bar = _arcadiaProgressBar.Get()) bar->AddPoints(earned->amountEarned);
}

void ArcadiaArcaneProgressBar::OnArcanePowerDataLoaded(Bus::SystemEvent) {
  SetupFromSave();
}

// The permission governs the dialog alone: the tap is sent to analytics in either case.
void ArcadiaArcaneProgressBar::OpenPopup() {
  if (_canOpenPopup) GetServices().openLevelDialog();
  QVAnalyticsHelper::SendUIEvent_Revised(k_tapAnalyticsButton);
}

}  // namespace ashvale

/*
 * Walks the player through three den chest tips, one at a time, while the chest panel is open.
 * Opening the panel subscribes to the tip-finished event and shows the first tip that is due; each
 * finished tip triggers the next check, and closing the panel ends the chain. Game access goes
 * through a set of replaceable functions, and an absent one is skipped or read as false.
 */
#include "features/denchest/ui/DenChestTutorialManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "features/denchest/DenChestEventManager.h"
#include "features/dens/DensUI.h"
#include "game/Game.h"
#include "game/tips/table/GameTipTypeID.h"
#include "game/tips/table/TomeTip.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// The tips' ids by the names of their members.
std::optional<GameTipTypeID> TipOf(const std::string& tipId) {
  constexpr std::pair<const char*, GameTipTypeID> kTips[] = {
      {"Den_Chest_Eligibility", GameTipTypeID::Den_Chest_Eligibility},
      {"Den_Chest_InProgress", GameTipTypeID::Den_Chest_InProgress},
      {"Den_Chest_NoPoints", GameTipTypeID::Den_Chest_NoPoints}};
  // An id outside this table gives no value, so such a tip reads as not shown and a request to
  // show it does nothing.
  for (const auto& [name, id] : kTips)
    if (tipId == name) return id;
  return std::nullopt;
}

}  // namespace

DenChestTutorialManager::Services DenChestTutorialManager::GameServices(std::function<void(bool on)> highlight) {
  Services services;
  services.everShown = [](const std::string& tipId) {
    const std::optional<GameTipTypeID> id = TipOf(tipId);
    return id && TomeTipManager::EverShown(*id);
  };
  services.showTip = [](const std::string& tipId) {
    if (const std::optional<GameTipTypeID> id = TipOf(tipId)) (void)TomeTipManager::ShowGameTip(*id);
  };
  services.eventOnGoing = [] { return DenChestEventManager::IsDenChestEventOnGoing(); };
  services.eligible = [] { return DenChestEventManager::DidUserPassEligibility(); };
  // The configuration is tested first, so completion is not asked about before it has loaded.
  services.denCompleted = [] {
    return DenChestEventManager::IsConfigLoaded() && DenChestEventManager::DidDenCompleteEvent();
  };
  services.closeDialogs = [] { PopupManager::CloseAll(); };
  services.closeDensPopup = [] {
    if (DensUI* ui = DensUI::Instance()) ui->CloseActivePopup();
  };
  services.highlight = std::move(highlight);
  services.eventBus = []() -> Bus* {
    Game* game = Game::Instance();
    return game ? &game->SystemEventManager() : nullptr;
  };
  return services;
}

DenChestTutorialManager::DenChestTutorialManager(Services services) : m_services(std::move(services)) {}

DenChestTutorialManager::~DenChestTutorialManager() {
  // The bus listener is bound to this object's address, so it has to be removed before the object
  // goes.
  Unsubscribe();
}

bool DenChestTutorialManager::IsDenChestTutorial(const std::string& tipId) {
  return std::any_of(DenChestTutorialIds.begin(), DenChestTutorialIds.end(),
                     [&](const char* id) { return tipId == id; });
}

bool DenChestTutorialManager::AllTutorialShown() const {
  // With no way to ask, the tips count as not all shown.
  if (!m_services.everShown) return false;
  return std::all_of(DenChestTutorialIds.begin(), DenChestTutorialIds.end(),
                     [&](const char* id) { return m_services.everShown(id); });
}

void DenChestTutorialManager::OnDenChestPanelOpen() {
  if (m_services.highlight) m_services.highlight(false);
  // Once the last tip has been seen the panel opens without a subscription.
  if (AllTutorialShown()) return;
  Subscribe();
  CheckForTutorialTriggers();
}

void DenChestTutorialManager::OnDenChestPanelClosed() {
  if (m_services.highlight) m_services.highlight(false);
  Unsubscribe();
}

void DenChestTutorialManager::CheckForTutorialTriggers() {
  if (AllTutorialShown() || !m_services.eventOnGoing || !m_services.eventOnGoing()) return;
  const auto shown = [&](const char* id) { return m_services.everShown && m_services.everShown(id); };
  const bool eligible = m_services.eligible && m_services.eligible();
  // The order of the ids is the order of the tutorial, and at most one tip is shown per call. The
  // first needs just a running event, the second also an eligible player, the third also a den
  // that has completed the event. With the first two seen and the den not finished, nothing is
  // shown.
  if (!shown(DenChestTutorialIds[0])) {
    ShowTip(DenChestTutorialIds[0]);
  } else if (!shown(DenChestTutorialIds[1]) && eligible) {
    ShowTip(DenChestTutorialIds[1]);
  } else if (!shown(DenChestTutorialIds[2]) && eligible && m_services.denCompleted && m_services.denCompleted()) {
    ShowTip(DenChestTutorialIds[2]);
  }
}

void DenChestTutorialManager::ShowTip(const std::string& tipId) {
  if (m_services.highlight) m_services.highlight(true);
  if (m_services.closeDialogs) m_services.closeDialogs();
  // Dialogs and the dens popup are closed before the tip is requested, so the closing calls do not
  // run on top of a tip that is already up.
  if (m_services.closeDensPopup) m_services.closeDensPopup();
  if (m_services.showTip) m_services.showTip(tipId);
}

void DenChestTutorialManager::OnTomeTipFinishedShowing(const std::string& tipId) {
  // The event reports other tips as well; those must not switch the highlight off or advance this
  // chain.
  if (!IsDenChestTutorial(tipId)) return;
  if (m_services.highlight) m_services.highlight(false);
  // The check may turn the highlight straight back on for the next tip, which is why it is
  // switched off first.
  CheckForTutorialTriggers();
}

void DenChestTutorialManager::OnTipFinished(Bus::SystemEvent event) {
  const auto* tip = event.Data.As<std::shared_ptr<TomeTip>>();
  if (tip && *tip) OnTomeTipFinishedShowing((*tip)->ID);
}

void DenChestTutorialManager::Subscribe() {
  // Opening the panel twice without a close would otherwise leave two listeners and handle each
  // finished tip twice.
  Unsubscribe();
  Bus* bus = m_services.eventBus ? m_services.eventBus() : nullptr;
  if (!bus) return;
  bus->Subscribe(SystemEventType::TomeTipFinishedShowing,
                 Bus::SystemEventListener::Bind<&DenChestTutorialManager::OnTipFinished>(this));
  // Set after the bus has taken the listener; without a bus the flag stays false and there is
  // nothing to undo.
  m_subscribed = true;
}

void DenChestTutorialManager::Unsubscribe() {
  if (!m_subscribed) return;
  m_subscribed = false;
  // The bus is asked for again rather than kept, since the game that owns it may have gone in the
  // meantime.
  if (Bus* bus = m_services.eventBus ? m_services.eventBus() : nullptr)
    bus->Unsubscribe(SystemEventType::TomeTipFinishedShowing,
                     Bus::SystemEventListener::Bind<&DenChestTutorialManager::OnTipFinished>(this));
}

}  // namespace ashvale

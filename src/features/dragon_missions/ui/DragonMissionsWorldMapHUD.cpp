/*
 * Runs the overlay of the missions' world map: the cards of the running missions, the first-time
 * tips and the buttons. Start draws everything and then subscribes to full-screen changes and to
 * the manager's event bus, whose events lead back to Render or end a tip. Claims and skips go from
 * a card's callback to the manager, and the cards are drawn again when it reports back. The
 * manager is looked up for each action and may be missing, while sounds, dialogs and analytics go
 * through the screen's services. Callbacks that can outlast the HUD hold a handle to it and do
 * nothing to it once it is gone.
 */
#include "features/dragon_missions/ui/DragonMissionsWorldMapHUD.h"

#include <utility>

#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/DragonMissionsMapServices.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/ModalDragonMissions_ActiveMissionCard.h"
#include "game/dialogs/Component_UGUI_ModalDialog1ButtonPlain.h"
#include "game/hud/UGUI_CurrencyWidget.h"
#include "platform/engine/EngineLog.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/shell/FullscreenController.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using FTUE = SaveData_DragonMissionFTUE::DragonMissionFTUEState;
using Listener = SystemEventManager<SystemEventType>::SystemEventListener;
using Handler = FullscreenController::Handler;
using Hud = DragonMissionsWorldMapHUD;

}  // namespace

// Null when the entry services have no lookup function or when that function finds no manager, so
// every caller has to test the result.
DragonMissionsManager* Hud::Manager() {
  return DragonMissionsBeacon::Services().manager ? DragonMissionsBeacon::Services().manager() : nullptr;
}

void Hud::Start() {
  Render();
  Subscribe();
}

// Also the common answer to a claimed mission, a closed mission dialog and the end of full screen,
// so it must be fit to run any number of times.
void Hud::Render() {
  RenderActiveMissions();
  RenderFTUE();
}

void Hud::RenderActiveMissions() {
  DragonMissionsManager* manager = Manager();
  if (!manager) return;
  // A reference to the manager's own list. The cards get pointers into it, and a vector may move
  // its elements when one is added or removed, so the cards have to be drawn again after such a
  // change.
  std::vector<SaveData_DragonMissionInstance>& running = manager->GetActiveMissions();
  // During the SelectWorld step the cards are shown even with no mission running, and each is then
  // set up with null.
  if (running.empty() && !manager->IsFTUEStepActive(FTUE::SelectWorld)) {
    UIUtils::SafeSetState(ActiveMissionsStateSwitch, "NoActiveMissions");
    return;
  }
  UIUtils::SafeSetState(ActiveMissionsStateSwitch, "HasActiveMissions");
  const platform::Handle<Hud> self(this);
  // Cards are matched to missions by position. With two missions and three cards, cards 0 and 1
  // get a mission and card 2 gets null; missions beyond the last card have none to show them.
  for (std::size_t i = 0; i < ActiveMissions.size(); ++i) {
    ModalDragonMissions_ActiveMissionCard* card = ActiveMissions[i].Get();
    if (!card) continue;
    card->Init(
        i < running.size() ? &running[i] : nullptr,
        [self](SaveData_DragonMissionInstance* instance) {
          if (Hud* hud = self.Get()) hud->OnClaimMission(instance);
        },
        [self](SaveData_DragonMissionInstance* instance) {
          if (Hud* hud = self.Get()) hud->OnSkipMission(instance);
        });
  }
}

void Hud::RenderFTUE() {
  DragonMissionsManager* manager = Manager();
  const DragonMissionsUIServices& ui = ServicesOf(UIServices);
  // Also holds back while another tutorial tip is showing, so that two tips don't compete.
  if (!manager || !manager->IsFTUEActive() || (ui.anyTutorialShowing && ui.anyTutorialShowing())) return;
  GameTipTypeID tip = GameTipTypeID::NONE;
  if (manager->IsFTUEStepActive(FTUE::SkipMissionTimer)) tip = GameTipTypeID::Tip_DragonMissions_WorldMap_SkipTimer;
  // Tested last, so SelectWorld wins if both steps are active.
  if (manager->IsFTUEStepActive(FTUE::SelectWorld)) tip = GameTipTypeID::Tip_DragonMissions_WorldMap_SelectWorld;
  if (tip == GameTipTypeID::NONE) return;
  // The cards show over the tip's backdrop while it asks for them.
  if (platform::Canvas* canvas = ActiveMissionsCanvas.Get()) canvas->SetSortingLayerName(kHudSortingLayer);
  // The services may come without a tip function, in which case no tip is asked for.
  if (const auto& showTip = DragonMissionsBeacon::Services().showTip) showTip(tip);
}

void Hud::OnClaimMission(SaveData_DragonMissionInstance* instance) {
  DragonMissionsManager* manager = Manager();
  if (!manager || !instance) return;
  const DragonMission* mission = manager->GetMissionById(instance->MissionId.value_or(""));
  // Copied before the claim, because the instance may be gone from the running missions by the
  // time the callback needs the world. It stays empty for an unknown mission, and then no hub
  // opens.
  const std::string worldId = mission ? mission->WorldId : std::string();
  platform::EngineLog::Log("DragonMissions: the map's card claims " + instance->MissionId.value_or(""));
  const platform::Handle<Hud> self(this);
  // The callback shares ownership of the services, so the hub can still open if the HUD was
  // destroyed during the claim.
  manager->TryClaimDragonMission(instance, [self, worldId, services = UIServices] {
    // The claimed mission has left the running ones: its card goes at once (it held the mission),
    // and the first-time flow's next tip shows.
    if (Hud* hud = self.Get()) hud->Render();
    // Looked up again rather than captured, since the manager may have gone in the meantime.
    DragonMissionsManager* missions = Manager();
    // In the SelectWorld step the hub stays closed, because the player is meant to pick a world on
    // the map.
    if (!missions || missions->IsFTUEStepActive(FTUE::SelectWorld) || worldId.empty()) return;
    ServicesOf(services).openHub(worldId, nullptr);
  });
  // Marked as soon as the call returns, outside the callback.
  manager->MarkFTUEStateComplete(FTUE::OpenRewardsScreen);
}

void Hud::OnSkipMission(SaveData_DragonMissionInstance* instance) {
  DragonMissionsManager* manager = Manager();
  if (!manager || !instance) return;
  const platform::Handle<Hud> self(this);
  // Stays empty when the scene has no dialog of its own, and the manager is then given an empty
  // function.
  DragonMissionsManager::ShowInDialog inScene;
  if (ModalGeneric1Button.Get()) {
    inScene = [dialog = ModalGeneric1Button](const std::string& title, const std::string& body) {
      Component_UGUI_ModalDialog1ButtonPlain* shown = dialog.Get();
      if (!shown) return;
      shown->InitFromDefinition(ModalGeneric1ButtonDefinition::Presets::Simple1Button_UGUI(title, body));
      shown->Show();
    };
  }
  // Likewise empty when there is no gem counter to animate.
  DragonMissionsManager::CurrencyCountDown countDown;
  if (UGUI_CurrencyWidget* widget = PremiumCurrencyWidget.Get())
    countDown = SkipCountDownOn(*widget);
  // The callback redraws the cards alone; the tips follow below, once the step has been marked.
  const bool skipped = manager->TrySkipMissionTimer(
      instance,
      [self] {
        if (Hud* hud = self.Get()) hud->RenderActiveMissions();
      },
      inScene, countDown);
  // A skip that didn't go through leaves the first-time step open and asks for no further tip.
  if (!skipped) return;
  // Must come before RenderFTUE, which picks the tip from the active step and would otherwise ask
  // for the skip tip again.
  manager->MarkFTUEStateComplete(FTUE::SkipMissionTimer);
  RenderFTUE();
}

// The returned function receives the balance that is left, not the price, and the counter runs to
// that value. It holds a handle, so a call after the widget is gone has no effect.
std::function<void(std::int64_t)> Hud::SkipCountDownOn(UGUI_CurrencyWidget& widget) {
  return [handle = platform::Handle<UGUI_CurrencyWidget>(&widget)](std::int64_t gemsLeft) {
    UGUI_CurrencyWidget* shown = handle.Get();
    if (!shown) return;
    shown->TweenToValue(gemsLeft);
    shown->PlayParticles();
  };
}

// Searches from the last world to the first for one that is unlocked and has a mission not yet
// mastered. With worlds A, B and C, where C is locked and B qualifies, the answer is B, even if A
// qualifies too. If none does, it is the last world, C, locked or not; with no worlds it is an
// empty string.
std::string Hud::FindAMissionWorld(const DragonMissionsManager& manager) {
  const std::vector<std::string> worldIds = manager.GetAllWorldIds();
  for (auto it = worldIds.rbegin(); it != worldIds.rend(); ++it)
    if (manager.IsWorldUnlocked(*it) && manager.HasNonMasteredMission(*it)) return *it;
  return worldIds.empty() ? std::string() : worldIds.back();
}

void Hud::BT_FindAMission() {
  const DragonMissionsManager* manager = Manager();
  if (!manager) return;
  const std::string worldId = FindAMissionWorld(*manager);
  // Empty only when there are no worlds at all, so there is no hub to open.
  if (worldId.empty()) return;
  platform::EngineLog::Log("DragonMissions: find a mission opens the hub of " + worldId);
  ServicesOf(UIServices).openHub(worldId, nullptr);
}

// The load comes last because it leaves the map; the sound and the event are sent while the screen
// is still up.
void Hud::BT_Back() {
  const DragonMissionsUIServices& ui = ServicesOf(UIServices);
  ui.playSoundBundle(SoundBundleId::SFX_Bundle_PageFlipSound);
  ui.sendUIEvent("back");
  platform::EngineLog::Log("DragonMissions: the map's back button loads the camp");
  if (const auto& loadHome = ServicesOf(UIServices).map.loadHome) loadHome();
}

void Hud::BT_GemWidgetTapped() {
  const DragonMissionsManager* manager = Manager();
  // During the first-time flow the tap is ignored before its event is sent, so it leaves no trace
  // in the analytics. With no manager the tap goes through.
  if (manager && manager->IsFTUEActive()) return;
  // The gem counter's own tap, which names the missions' screen while the map is open.
  ServicesOf(UIServices).sendUIEvent("gems");
  if (const auto& open = ServicesOf(UIServices).map.openGemShop) open();
}

void Hud::BT_Info() {
  const DragonMissionsManager* manager = Manager();
  // The same guard as for the gem counter, again placed ahead of the event.
  if (manager && manager->IsFTUEActive()) return;
  ServicesOf(UIServices).sendUIEvent("info");
  if (const auto& show = ServicesOf(UIServices).map.showInfo) show();
}

// The two subscriptions are guarded separately, so a repeated call adds neither twice. If there
// was no manager the first time, a later call can still subscribe to its bus.
void Hud::Subscribe() {
  if (!m_listeningForFullscreen) {
    m_listeningForFullscreen = true;
    FullscreenController::ListenForFullscreen(Handler::Bind<&Hud::OnFullscreenEnabled>(this),
                                              Handler::Bind<&Hud::OnFullscreenDisabled>(this));
  }
  if (m_events) return;
  DragonMissionsManager* manager = Manager();
  // The bus is remembered so that Unsubscribe can tell whether the manager still has the same one.
  m_events = manager ? manager->EventBus() : nullptr;
  if (m_events) {
    m_events->Subscribe(SystemEventType::TomeTipFinishedShowing, Listener::Bind<&Hud::OnTomeTipFinishedShowing>(this));
    m_events->Subscribe(SystemEventType::DragonMissionHubIslandRefresh,
                        Listener::Bind<&Hud::OnMissionDialogClosed>(this));
  }
}

// Undoes Subscribe part by part and may be called when little or nothing was subscribed. The
// methods bound here have to match those bound in Subscribe, so change both together.
void Hud::Unsubscribe() {
  if (m_listeningForFullscreen) {
    m_listeningForFullscreen = false;
    FullscreenController::StopListeningForFullscreen(Handler::Bind<&Hud::OnFullscreenEnabled>(this),
                                                     Handler::Bind<&Hud::OnFullscreenDisabled>(this));
  }
  DragonMissionsManager* manager = Manager();
  // The remembered bus is used only if the current manager still reports it. Otherwise it may have
  // been destroyed with its manager, and calling it through the old pointer would be invalid.
  if (m_events && manager && manager->EventBus() == m_events) {
    m_events->Unsubscribe(SystemEventType::TomeTipFinishedShowing,
                          Listener::Bind<&Hud::OnTomeTipFinishedShowing>(this));
    m_events->Unsubscribe(SystemEventType::DragonMissionHubIslandRefresh,
                          Listener::Bind<&Hud::OnMissionDialogClosed>(this));
  }
  // Cleared in either case, so that a later Subscribe starts afresh.
  m_events = nullptr;
}

void Hud::OnFullscreenEnabled() {
  // Being inactive doesn't end the subscriptions, which last until OnDestroy; that is how
  // OnFullscreenDisabled can still bring the HUD back.
  if (!RemainOnFullScreen) gameObject().SetActive(false);
}

void Hud::OnFullscreenDisabled() {
  gameObject().SetActive(true);
  // Drawn again because missions may have started, ended or been claimed while the HUD was hidden.
  Render();
}

void Hud::OnMissionDialogClosed(SystemEventManager<SystemEventType>::SystemEvent) {
  Render();
}

void Hud::OnTomeTipFinishedShowing(SystemEventManager<SystemEventType>::SystemEvent) {
  // Puts the cards back on the screen's own layer after RenderFTUE raised them above the tip's
  // backdrop. It doesn't ask which tip ended, and setting the layer again does no harm.
  if (platform::Canvas* canvas = ActiveMissionsCanvas.Get()) canvas->SetSortingLayerName(kScreenSortingLayer);
}

// The listeners are bound to this object, so they have to be removed before it goes, or a later
// event would call into a destroyed HUD.
void Hud::OnDestroy() {
  Unsubscribe();
}

}  // namespace ashvale

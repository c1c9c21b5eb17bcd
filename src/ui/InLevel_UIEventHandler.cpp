/*
 * Runs the in-level HUD: it sets the HUD up when a level is ready, keeps it in step with the live
 * event, and takes a won level through its bring-home step. CurrentLevelReady does the setup and
 * starts EventCheckRoutine, which then polls the event once a second, while Update separately
 * polls for dialogs that are due. Most game state is read through the hooks in Services, and the
 * results go to HUD objects, PopupManager and the analytics hooks. Static entry points find the
 * handler through s_instance, set while it is enabled. Dialog callbacks hold handles, because the
 * scene can go before they run.
 */
#include "ui/InLevel_UIEventHandler.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "app/RegisteredServices.h"
#include "app/ICRMUserSegmentationService.h"
#include "app/IPurchaseLimitService.h"
#include "app/ServiceLocator.h"
#include "core/ITimerService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Preferences.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIWidget.h"
#include "ui/Component_NGUI_LevelLootWorldButton.h"
#include "ui/ICurrencyBar.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

constexpr const char* k_eventTitleTerm = "Script/Event_Title";
constexpr const char* k_eventOverTerm = "Script/Event_Event_Over_Popup_Desc";
constexpr const char* k_eventOfflineTerm = "Script/Event_Offline_Popup_Desc";
constexpr const char* k_okayTerm = "Script/Button_Okay";
constexpr const char* k_quickEventTip = "QuickEvents_Tut_Enter";
constexpr double k_teaserAfterLoadSeconds = 2.0;
constexpr double k_boutiqueAfterInitSeconds = 2.0;
constexpr float k_gachaAnchorBottom = 85.0f;
constexpr float k_gachaAnchorTop = 185.0f;

// Calls a hook that may be unset. An unset void hook is skipped, and any other gives a
// value-initialised result: false, 0, an empty optional or an empty vector. So a "no" from Call
// can also mean that nobody filled the hook in; where that matters, the code tests the member
// itself.
template <class F, class... Args>
auto Call(const F& hook, Args&&... args) {
  using R = decltype(hook(std::forward<Args>(args)...));
  if constexpr (std::is_void_v<R>) {
    if (hook) hook(std::forward<Args>(args)...);
  } else {
    return hook ? hook(std::forward<Args>(args)...) : R{};
  }
}

// An unset handle, or one whose object is gone, makes this a no-op, so callers need not check
// which HUD parts the scene has.
void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* found = object.Get()) found->SetActive(active);
}

void SetActive(const platform::Handle<platform::Component>& component, bool active) {
  if (platform::Component* found = component.Get()) found->gameObject().SetActive(active);
}

bool IsActive(const platform::Handle<platform::GameObject>& object) {
  const platform::GameObject* found = object.Get();
  return found && found->activeSelf();
}

// Only the first "{0}" is replaced. A translation without the placeholder is shown as it stands,
// without the event's name.
std::string EventTitle(const std::string& eventName) {
  std::string title = ScriptLocalization::Get(k_eventTitleTerm);
  if (const std::size_t at = title.find("{0}"); at != std::string::npos) title.replace(at, 3, eventName);
  return title;
}

// Asks HasService first, so a setup without a timer service gets null here. TimerDirty then
// answers false, and the offline dialogs that depend on it stay away.
ITimerService* TimerService() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<ITimerService>() ? &locator.GetService<ITimerService>() : nullptr;
}

bool TimerDirty() {
  const ITimerService* timer = TimerService();
  return timer && timer->isDirty();
}

}  // namespace

InLevel_UIEventHandler::~InLevel_UIEventHandler() {
  // Another handler may have enabled itself before this one is destroyed. Clearing only its own
  // registration keeps the newer one reachable through Instance().
  if (s_instance.Get() == this) s_instance.Reset();
}

void InLevel_UIEventHandler::OnEnable() {
  s_instance = this;
  // The boutique wait in OnceASecondCheck counts from this moment, on the same clock that Update
  // reads.
  _initTime = engine().clock().time();
}

void InLevel_UIEventHandler::OnDisable() {
  if (s_instance.Get() == this) s_instance.Reset();
}

bool InLevel_UIEventHandler::HomeArea() const {
  const std::optional<HudLevelInfo> level = Call(Services.currentLevel);
  return level && level->IsHomeArea;
}

// ---------------------------------------------------------------------------------------------
// Level ready

void InLevel_UIEventHandler::CurrentLevelReady() {
  ++m_levelReadyCount;
  // Without a current level the defaults stand in: not home, no challenge, no event and an empty
  // banner, so the rest of the setup still runs.
  const HudLevelInfo level = Call(Services.currentLevel).value_or(HudLevelInfo{});
  const bool home = level.IsHomeArea;
  Call(Services.updateHudSpot);
  Call(Services.showShopButton, home);
  Call(Services.setUpTimedOfferButton, home);
  Call(Services.renderMissionsButton);
  if (home) Call(Services.autoShowCampProfile);
  Call(Services.showChestHud, false);
  // The banner gives way to the dragon house intro: it shows only when no intro started.
  if (!Call(Services.startDragonHouseIntro)) ShowFirstBanner(level);
  Call(Services.resetInfoBar, Call(Services.numLevelsWon) >= 1);

  // Remembered past this call because SetUpBringHomeMenuState chooses the end of the win by it. A
  // challenge puts its start tip off until the intro dialog closes, while other levels ask for the
  // tip right here.
  _isChallengeLevel = level.IsChallenge;
  if (_isChallengeLevel) {
    Call(Services.initChallenge, level.ChallengeTimeLimit);
    // The dialog can outlive the scene, so its callback holds a handle and does nothing once the
    // handler is gone.
    platform::Handle<InLevel_UIEventHandler> self(this);
    auto intro = ModalDialogDefinition::Create(k_challengeIntroDialog);
    intro->CloseCallback = [self] {
      if (InLevel_UIEventHandler* hud = self.Get()) hud->OnChallengeIntroClose();
    };
    PopupManager::Show(std::move(intro), PopupAdditionMode::STACK);
    // Overrides the call above that showed the button in home areas only: a challenge level has
    // the shop as well.
    Call(Services.showShopButton, true);
    Call(Services.sendChallengeFunnel, std::string("start"));
  } else {
    if (Component_NGUI_LevelTimer* timer = LevelTimer.Get()) timer->gameObject().SetActive(false);
    Call(Services.disableChallenge);
    Call(Services.showLevelStartTipAndStartMusic);
  }

  if (Egg_Bank.Get()) Call(Services.eggBankLevelReady);
  if (HealMeterBars) HealMeterBars->Prefill(home ? k_meterPoolAtHome : k_meterPoolElsewhere);
  TryShowHypeDialog(level);
  ShowArea(level);
  // Forced, because _isEvent may already equal the new state, and an unforced call would then
  // leave the event widgets as the scene built them.
  UpdateEventUIState(true);
  Call(Services.updateBackgroundParticles);
  EventStatusChecker();
}

// Takes the first name that applies: the camp's own name, then the live event's name, then the
// level's banner. A camp without a profile name falls through to the later choices.
void InLevel_UIEventHandler::ShowFirstBanner(const HudLevelInfo& level) {
  if (level.IsCamp) {
    if (std::optional<std::string> camp = Call(Services.campName)) {
      ShowBanner(*camp);
      return;
    }
  }
  if (level.EventType != HudLevelEventType::None && Call(Services.eventPlayableHere)) {
    if (const std::optional<HudEventInfo> event = Call(Services.currentEvent)) {
      ShowBanner(event->EventName);
      return;
    }
  }
  ShowBanner(level.Banner);
}

// Needs the camp, the segment and a shown count below the limit. Both preferences default to 0,
// and 0 >= 0 returns, so nothing shows until a limit has been stored; with 1 shown and a limit of
// 3 the dialog may come. The counts are only read here, and the return after the first match keeps
// a repeated segment from stacking two dialogs.
void InLevel_UIEventHandler::TryShowHypeDialog(const HudLevelInfo& level) {
  const std::vector<std::string> segments = Call(Services.userSegments);
  const platform::Preferences& prefs = engine().preferences();
  const int shown = prefs.GetInt(k_hypeShownPref, 0);
  const int maxShown = prefs.GetInt(k_hypeMaxShowCountPref, 0);
  if (!level.IsCamp || shown >= maxShown) return;
  for (const std::string& segment : segments) {
    if (segment != k_hypeSegment) continue;
    PopupManager::Show(ModalDialogDefinition::Create(k_hypeDialog), PopupAdditionMode::STACK);
    return;
  }
}

// The dragon house swaps the coin and stone bars for the dust bar. Every object is set both ways,
// so the result does not depend on which area was shown before.
void InLevel_UIEventHandler::ShowArea(const HudLevelInfo& level) {
  const bool dragonHouse = level.IsDragonHouseArea;
  if (Services.showDragonHouseInventory)
    Services.showDragonHouseInventory(dragonHouse);
  else
    SetActive(DragonHouseInventoryButton, dragonHouse);
  SetActive(Obj_Bar_Coins, !dragonHouse);
  SetActive(Obj_Bar_Stone, !dragonHouse);
  SetActive(Obj_ChalicesEnergy, !dragonHouse);
  SetActive(Obj_Bar_Dust, dragonHouse);
}

// The countdown must not run under a tutorial tip. If the start tip shows, the finished definition
// is parked in _waitingForTutorialComplete and OnTomeTipFinish shows it later; without a tip it is
// stacked at once.
void InLevel_UIEventHandler::OnChallengeIntroClose() {
  auto countdown = ModalDialogDefinition::Create(k_challengeCountdownDialog);
  countdown->SetExternalTapClose(false).SetObscureScreen(false);
  if (!Call(Services.showLevelStartTipAndStartMusic)) {
    PopupManager::Show(std::move(countdown), PopupAdditionMode::STACK);
    return;
  }
  _waitingForTutorialComplete = std::move(countdown);
}

void InLevel_UIEventHandler::OnTomeTipFinish() {
  if (!_waitingForTutorialComplete) return;
  PopupManager::Show(std::move(_waitingForTutorialComplete), PopupAdditionMode::ENQUEUE);
  // Emptied explicitly, so the next tip to finish finds nothing waiting and cannot show the
  // countdown again.
  _waitingForTutorialComplete.reset();
}

// Static, since the caller has no handler at hand; with no HUD enabled the tip's end is ignored.
// Only two tip ids have an effect, and any other id passes through silently.
void InLevel_UIEventHandler::TomeTipFinishedShowing(const std::string& tomeTipId) {
  InLevel_UIEventHandler* hud = Instance();
  if (!hud) return;
  if (tomeTipId == "Tip_AllAsleep") {
    // The wait runs on the handler, so leaving the scene abandons it.
    hud->StartRoutine([](platform::Handle<InLevel_UIEventHandler> self) -> platform::Routine {
      co_await platform::WaitForSeconds{1.0f};
      if (InLevel_UIEventHandler* live = self.Get())
        Call(live->Services.askNotificationPermission, std::string("AllDragonsAsleep"));
    }(platform::Handle<InLevel_UIEventHandler>(hud)));
  } else if (tomeTipId == "SD_HomeDustBunnies") {
    if (hud->Services.showDragonHouseInventory)
      hud->Services.showDragonHouseInventory(true);
    else
      SetActive(hud->DragonHouseInventoryButton, true);
  }
}

// ---------------------------------------------------------------------------------------------
// Once a second

void InLevel_UIEventHandler::Update() {
  // Nothing here allocates on the frames between checks.
  const double now = engine().clock().time();
  // Counts from the last check that ran, not from a fixed beat. After a check at 10.0 a frame at
  // 11.0 still returns; one at 11.02 runs, and the next must be later than 12.02.
  if (now <= _lastUpdateTime + 1.0) return;
  _lastUpdateTime = now;
  OnceASecondCheck();
}

// At most one dialog is queued per pass: the list is tried in order and the first hook to answer
// true ends it, so the order is the priority. The dedicated home-area hook is asked instead of
// HomeArea(), which would build a whole HudLevelInfo with its strings each second.
void InLevel_UIEventHandler::OnceASecondCheck() {
  if (ModalDialogCounter::AreAnyPopupsShowing() || PopupManager::AnyDialogShowing()) return;
  if (!Services.inHomeAreaWithData || !Services.inHomeAreaWithData()) return;
  for (const auto* tryQueue : {&Services.tryEnqueueEndEventUpsell, &Services.tryEnqueueEndEventDoubler,
                               &Services.tryEnqueueEndEventCompetition, &Services.tryEnqueueEventTeaser,
                               &Services.tryEnqueueEventPromo, &Services.tryEnqueueBoutiqueTeaser})
    if (*tryQueue && (*tryQueue)()) return;
  // Tested before the request is taken, so a boutique request made in the first two seconds stays
  // pending and is picked up by a later pass.
  if (_lastUpdateTime < _initTime + k_boutiqueAfterInitSeconds) return;
  if (Call(Services.takeBoutiqueOpenRequest)) Call(Services.openBoutiqueShop);
}

// ---------------------------------------------------------------------------------------------
// Banners and small operations

void InLevel_UIEventHandler::ShowCRMOfferButton(const AVCRMOffer& offer) {
  Component_NGUI_CRMOfferButton* button = crmOfferButton.Get();
  // A button that is already active keeps the offer it has; a new offer does not replace it until
  // the button has been hidden.
  if (button && !button->IsActive()) button->Show(offer);
}

void InLevel_UIEventHandler::HideCRMOfferButton() {
  if (Component_NGUI_CRMOfferButton* button = crmOfferButton.Get()) button->Hide();
}

void InLevel_UIEventHandler::ShowBanner(const std::string& text) {
  if (platform::TextLabel* label = HeadlineGeneric_Label.Get()) label->SetText(text);
  if (Component_NGUI_UITransition* fade = HeadlineGeneric_Transitioner.Get()) fade->Show(false);
}

void InLevel_UIEventHandler::ShowBannerDustBunnies(const std::string& text) {
  if (platform::TextLabel* label = HeadlineDustBunnies_Label.Get()) label->SetText(text);
  if (Component_NGUI_UITransition* fade = HeadlineDustBunnies_Transitioner.Get()) fade->Show(false);
}

void InLevel_UIEventHandler::ShowAllDragonsAsleepHeadline() {
  if (Component_NGUI_UITransition* fade = Headline_DragonsAsleep_Transitioner.Get()) fade->Show(false);
}

void InLevel_UIEventHandler::ShowBoonPointsBanner(std::int32_t points) {
  // The template arrives on a later frame; a handler gone by then drops it.
  platform::Handle<InLevel_UIEventHandler> self(this);
  // The lambda captures nothing and takes the handle and the points as parameters. Parameters are
  // copied into the coroutine's frame and survive the wait, whereas captures would belong to the
  // temporary lambda, which is gone by the time the routine resumes.
  StartRoutine([](platform::Handle<InLevel_UIEventHandler> hud, std::int32_t shown) -> platform::Routine {
    co_await platform::NextFrame{};
    InLevel_UIEventHandler* live = hud.Get();
    // Checked after the wait, because both the handler and the loaded templates may have changed
    // during that frame.
    if (!live || !live->engine().HasTemplate(k_boonPointsBannerTemplate)) co_return;
    platform::GameObject* root = live->BoonBannerRoot.Get();
    platform::GameObject* banner =
        live->engine().InstantiateTemplate(k_boonPointsBannerTemplate, root ? &root->transform() : nullptr);
    if (!banner) co_return;
    if (platform::TextLabel* label = banner->GetComponentInChildren<platform::TextLabel>())
      label->SetText(std::to_string(shown));
  }(self, points));
}

void InLevel_UIEventHandler::ShowEggBank() {
  if (Call(Services.eggBankActive)) PopupManager::Show(k_eggBankDialog, PopupAdditionMode::STACK);
}

// Each step guards the next: outside a home area nothing happens, and a claim is sent only after
// the fog was really lifted and the area has a pack. An area whose unfogging answers false
// therefore sends no claim.
void InLevel_UIEventHandler::CompletePremiumLand(int area) {
  if (!HomeArea()) return;
  if (!Call(Services.unfogPremiumArea, area)) return;
  const auto pack = Call(Services.premiumLandPack, area);
  if (!pack) return;
  const std::string& storeId = pack->first;
  const std::string payload = "{\"rewards\":\"" + storeId + "\"}";
  // Area 2 reports the pack's second id, the save id, as its sku; the other areas report the store
  // id. The payload carries the store id in every case.
  Call(Services.sendIapClaim, payload, area == 2 ? pack->second : storeId);
}

void InLevel_UIEventHandler::ToWinGoal_InfoPanelToggle() {
  const platform::Component* panel = ToWinPanel.Get();
  if (panel && panel->gameObject().activeSelf()) {
    HideToWinInfoPanel();
  } else {
    ShowToWinInfoPanel();
  }
}

void InLevel_UIEventHandler::ShowToWinInfoPanel() { SetActive(ToWinPanel, true); }

void InLevel_UIEventHandler::HideToWinInfoPanel() { SetActive(ToWinPanel, false); }

void InLevel_UIEventHandler::RefreshHudForBoosts() {
  // The handles are typed as plain components, so the cast finds out which of them can refresh. An
  // unset bar gives null, the cast of null is null, and that bar is skipped.
  for (const auto* bar : {&Bar_Emblems, &Bar_Stone, &Bar_Energy})
    if (auto* refreshable = dynamic_cast<ICurrencyBar*>(bar->Get())) refreshable->RefreshGoldPassStatus();
}

// ---------------------------------------------------------------------------------------------
// The end of a won level

void InLevel_UIEventHandler::HideNonLevelWinUI() {
  Call(Services.showShopButton, false);
  if (platform::TextLabel* score = ScoreLabel.Get()) score->gameObject().SetActive(false);
  Call(Services.hideInfoBar);
  Call(Services.removeQueuedTipDialogs);
  SetActive(Obj_Bar_Dust, false);
  SetActive(Obj_Bar_Coins, false);
  SetActive(Obj_Bar_Stone, false);
  SetActive(Obj_ChalicesEnergy, false);
  SetActive(Obj_PointsArea, false);
  Call(Services.hideHudSpotButtons);
  Call(Services.refreshSeasonPassHud);
}

bool InLevel_UIEventHandler::ShouldShowBringHomeMenu() {
  const InLevel_UIEventHandler* hud = Instance();
  return hud && Call(hud->Services.shouldShowBringHomeMenu);
}

// Chooses how a win goes on. A challenge hands over to its victory dialog and returns without
// calling bringHomeMenuDone; a level with nothing to offer calls it at once, since otherwise the
// win sequence would wait for a menu that never opens; any other level opens the menu.
void InLevel_UIEventHandler::SetUpBringHomeMenuState() {
  InLevel_UIEventHandler* hud = Instance();
  if (!hud) {
    platform::EngineLog::LogError("InLevel_UIEventHandler: the win's bring-home step has no HUD");
    return;
  }
  SetActive(hud->Headline_LevelCompleteBanner, false);
  if (hud->_isChallengeLevel) {
    // The dialog grants the reward and ends the win itself.
    auto victory = ModalDialogDefinition::Create(k_challengeVictoryDialog);
    victory->SetExternalTapClose(false);
    PopupManager::Show(std::move(victory), PopupAdditionMode::REPLACE);
    return;
  }
  if (!ShouldShowBringHomeMenu()) {
    Call(hud->Services.bringHomeMenuDone);
    return;
  }
  hud->OpenBringHomeMenu();
  Call(hud->Services.showChestHud, true);
  Call(hud->Services.refreshSeasonPassHud);
}

// The purchase count may be answered later, so two flags guard the menu: one while the answer is
// awaited, one after it opened. A second call in either state returns at once. Both the answered
// path and the path without the service end in the same local function, which does the opening.
void InLevel_UIEventHandler::OpenBringHomeMenu() {
  if (m_bringHomeMenuOpened || m_awaitingLimitAnswer) return;
  IPurchaseLimitService* limits = RegisteredPurchaseLimitService();
  const auto open = [self = platform::Handle<InLevel_UIEventHandler>(this)](int count, int limit) {
    InLevel_UIEventHandler* hud = self.Get();
    // The answer may come after the scene has gone, or after the menu is already open; both are
    // dropped.
    if (!hud || hud->m_bringHomeMenuOpened) return;
    hud->m_awaitingLimitAnswer = false;
    hud->m_bringHomeMenuOpened = true;
    if (hud->Services.openBringHomeMenu) {
      hud->Services.openBringHomeMenu(count, limit);
    } else {
      hud->DoneWithBringHomeMenuClicked();
    }
  };
  // The service answers one request at a time: a busy one is not asked, and the menu opens without
  // the count.
  if (!limits || limits->IsBusy()) {
    if (limits) platform::EngineLog::Log("InLevel_UIEventHandler: the purchase-limit service is busy");
    open(0, 0);
    return;
  }
  const std::string playerId = SignedInPlayerId();
  // Set before the request, because an answer given inside the call clears the flag, and setting
  // it afterwards would leave it stuck at true.
  m_awaitingLimitAnswer = true;
  limits->GetPurchaseCount(playerId, k_victoryChestsLimitKey,
                           [open](int count, int limit, const std::string& status) {
                             // A failed request still opens the menu, only without figures:
                             // whatever numbers came with the bad status, the menu gets 0 and 0.
                             if (status != IPurchaseLimitService::k_statusOk) {
                               count = 0;
                               limit = 0;
                             }
                             open(count, limit);
                           });
}

// The order matters. The selection is saved first, the finishing hook then reports and hides the
// menu, and the return to the world map comes last, when nothing more is needed from the level.
// OpenBringHomeMenu comes here directly when no menu hook is set.
void InLevel_UIEventHandler::DoneWithBringHomeMenuClicked() {
  Call(Services.sendUIEvent, std::string("BringHomeMenu"), std::string("DoneWithBringHomeMenu"));
  const std::optional<int> saved = Call(Services.saveBringHomeSelection);
  // Nothing chosen is passed on as -1, which keeps it apart from a save that stored 0 objects.
  Component_NGUI_LevelLootWorldButton::SetCurrentLevelRewardCount(saved ? *saved : -1);
  Call(Services.finishBringHomeMenu);
  Call(Services.bringHomeMenuDone);
}

// ---------------------------------------------------------------------------------------------
// Live events

void InLevel_UIEventHandler::UpdateEventUIState(bool force) {
  const bool event = Call(Services.eventPlayableHere);
  // Called every second by the event check, so an unchanged state must stop here. Otherwise the
  // funnel events, the tip and the background change below would repeat on each pass.
  if (event == _isEvent && !force) return;
  const std::optional<HudLevelInfo> level = Call(Services.currentLevel);
  const bool home = level && level->IsHomeArea;
  const double sinceLoad =
      Services.timeSinceLevelLoad ? Services.timeSinceLevelLoad() : engine().clock().timeSinceLevelLoad();
  // Right after loading, for instance at 0.5 seconds, an event that is already on brings no teaser
  // from here. One that becomes playable at home 30 seconds in does.
  if (event && home && sinceLoad > k_teaserAfterLoadSeconds) Call(Services.showEventTeaserPopup, PopupAdditionMode::STACK);
  if (platform::GameObject* gacha = GachaButton.Get(); gacha && home) {
    if (auto* sprite = gacha->GetComponent<platform::UIWidget>(); sprite && sprite->isAnchored()) {
      // Target and relative position are read back and passed in again, so only the offset of each
      // edge changes.
      sprite->SetAnchor(platform::UIWidget::Edge::Bottom, sprite->anchor(platform::UIWidget::Edge::Bottom).target.Get(),
                        sprite->anchor(platform::UIWidget::Edge::Bottom).relative, k_gachaAnchorBottom);
      sprite->SetAnchor(platform::UIWidget::Edge::Top, sprite->anchor(platform::UIWidget::Edge::Top).target.Get(),
                        sprite->anchor(platform::UIWidget::Edge::Top).relative, k_gachaAnchorTop);
    }
  }
  _isEvent = event;
  SetActive(EventProgressBar, event);
  SetActive(CountdownClock, event);
  SetActive(GachaButton, event && IsGachaUnlocked());
  SetActive(Obj_ChalicesEnergy, !event);
  if (platform::TextLabel* score = ScoreLabel.Get()) score->gameObject().SetActive(!event);
  Call(Services.showLevelBackground);
  // The rest is for an event that is on. The funnel records "confirm_okay" before and "success"
  // after the start is marked and the tip asked for, and the event bar is refreshed last. A forced
  // call during an event runs all of this again.
  if (!event) return;
  const std::optional<HudEventInfo> info = Call(Services.currentEvent);
  const std::string name = info ? info->EventName : std::string();
  Call(Services.sendEventFunnel, name, std::string("confirm_okay"));
  if (!Call(Services.eventStarted)) Call(Services.markEventStarted);
  if (Call(Services.usingQuickEvent)) Call(Services.showGameTip, std::string(k_quickEventTip));
  Call(Services.sendEventFunnel, name, std::string("success"));
  Call(Services.refreshEventBar);
}

void InLevel_UIEventHandler::EventStatusChecker() {
  // The routine loops without end, so a second CurrentLevelReady on the same handler must not
  // start another, which would double every check.
  if (m_eventCheckStarted) return;
  m_eventCheckStarted = true;
  StartRoutine(EventCheckRoutine());
}

// Fills the caller's record, so the routine can reuse one member and the room of its strings. On
// false the record holds nothing to rely on, and the caller has to skip it.
bool InLevel_UIEventHandler::ReadCurrentEvent(HudEventInfo& into) const {
  if (Services.readCurrentEvent) return Services.readCurrentEvent(into);
  std::optional<HudEventInfo> event = Call(Services.currentEvent);
  if (!event) return false;
  into = std::move(*event);
  return true;
}

// Waits at the top of the loop, so the first pass comes a second after the start and every
// continue leads back to the wait. Nothing suspends between reading m_checkedEvent and the end of
// the pass, which keeps the event pointer and the name reference valid throughout.
platform::Routine InLevel_UIEventHandler::EventCheckRoutine() {
  while (true) {
    co_await platform::WaitForSeconds{1.0f};
    if (!ReadCurrentEvent(m_checkedEvent)) continue;
    const HudEventInfo* event = &m_checkedEvent;
    const std::optional<HudLevelInfo> level = Call(Services.currentLevel);
    if (!level) continue;
    const std::string& name = event->EventName;
    const bool playable = Call(Services.eventPlayableHere);
    if (playable) {
      // The first playable pass is marked as initial: a gacha that was already unlocked when the
      // level opened must not pop its shop up.
      CheckHealedCellsTriggers(_initialCheck);
      _initialCheck = false;
    }
    // A dragon house event is left out on purpose of this test: it gets the event-over dialog only
    // through _isEvent, and closing that dialog does not lead to the map.
    const bool eventLevel = level->EventType == HudLevelEventType::ResourceCollection ||
                            level->EventType == HudLevelEventType::ScorePuzzle;
    // One event-over dialog per level: the passes after it would otherwise stack one a second.
    if ((eventLevel || _isEvent) && event->State == HudEventState::Finished && !m_eventOverShown) {
      m_eventOverShown = true;
      Call(Services.sendEventFunnel, name, std::string("over"));
      // The save record only feeds the analytics. Without one the report is skipped, but the
      // dialog still shows.
      if (const std::optional<HudEventSave> save = Call(Services.eventSave)) {
        const auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
        Call(Services.sendEndEventPopupInfo,
             std::map<std::string, std::string>{
                 {"event_id", event->EventId},
                 {"step", "EventStatusChecker:QVEventDefinition.EventState.Finished"},
                 {"m_timeOfEventEnd", std::to_string(save->m_timeOfEventEnd)},
                 {"m_hasUserSeenEventUpSellPopup", flag(save->m_hasUserSeenEventUpSellPopup)},
                 {"m_hasUserSeenDoubleOffer", flag(save->m_hasUserSeenDoubleOffer)},
                 {"m_eventProgress", std::to_string(save->m_eventProgress)}});
      }
      ShowEventOverDialog(*event, eventLevel);
      Call(Services.removeEventPopupsFromQueue);
    }
    // In a playable event with a competition only the competition's time-out is looked at; the
    // offline blocker belongs to the other branch. That branch needs a resource level and a timer
    // dirty for longer than the buffer, so a brief loss of time does not interrupt play.
    if (playable && event->HasCompetition) {
      if (Call(Services.competitionTimedOut)) {
        auto timeout = ModalDialogDefinition::Create(k_competitionTimeoutDialog);
        timeout->SetExternalTapClose(false);
        TryStackBlocker(std::move(timeout), name);
      }
    } else if (level->EventType == HudLevelEventType::ResourceCollection &&
               IsTimerDirtyFor() > OFFLINE_BLOCKER_BUFFER_SECONDS) {
      auto blocker = ModalDialogDefinition::Create(k_offlineBlockerDialog);
      blocker->SetExternalTapClose(false);
      blocker->ConfirmCallback = [self = platform::Handle<InLevel_UIEventHandler>(this)] {
        if (InLevel_UIEventHandler* hud = self.Get()) Call(hud->Services.loadWorldMap);
      };
      TryStackBlocker(std::move(blocker), name);
    }
    if (event->State == HudEventState::Countdown) {
      const std::optional<HudEventSave> save = Call(Services.eventSave);
      if (save && !save->m_mainEventUnlocked && Call(Services.reachedMainEventThreshold))
        Call(Services.setMainEventsOn);
    }
    // Must stay last. When an event ends, _isEvent still holds the previous pass's answer while
    // the event-over test above runs; updating first would clear it, and a player outside the
    // event levels would miss the dialog.
    UpdateEventUIState(false);
  }
}

bool InLevel_UIEventHandler::HoldsBackBlockers() const {
  return Call(Services.purchaseInProgress) || Call(Services.cinematicRunning) ||
         ModalDialogCounter::AreAnyPopupsShowing() || PopupManager::AnyDialogShowing();
}

void InLevel_UIEventHandler::TryStackBlocker(std::shared_ptr<ModalDialogDefinition> definition,
                                             const std::string& eventName) {
  // A held-back blocker is simply dropped: if its cause lasts, the next pass builds a new one. The
  // funnel event follows the dialog, so it counts only blockers that were shown.
  if (HoldsBackBlockers()) return;
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
  Call(Services.sendEventFunnel, eventName, std::string("offline"));
}

// With sendToMap false the callback stays empty and closing the dialog leaves the player in the
// level. Otherwise closing loads the world map, provided the handler still exists.
void InLevel_UIEventHandler::ShowEventOverDialog(const HudEventInfo& event, bool sendToMap) {
  std::function<void()> onClosed;
  if (sendToMap) {
    onClosed = [self = platform::Handle<InLevel_UIEventHandler>(this)] {
      if (InLevel_UIEventHandler* hud = self.Get()) Call(hud->Services.loadWorldMap);
    };
  }
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         EventTitle(event.EventName), ScriptLocalization::Get(k_eventOverTerm),
                         ScriptLocalization::Get(k_okayTerm), true, std::move(onClosed), nullptr),
                     PopupAdditionMode::STACK);
}

void InLevel_UIEventHandler::EventButtonClicked() {
  const std::optional<HudEventInfo> event = Call(Services.currentEvent);
  if (!event) return;
  const std::string& name = event->EventName;
  // With dirty time the event's state cannot be relied on, so the click ends in the offline dialog
  // before the state is looked at. An event held in "Level_Home" is exempt and goes on to the
  // switch.
  if (TimerDirty() && event->LevelId != "Level_Home") {
    Call(Services.sendEventFunnel, name, std::string("offline"));
    PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(EventTitle(name),
                                                                             ScriptLocalization::Get(k_eventOfflineTerm),
                                                                             ScriptLocalization::Get(k_okayTerm)),
                       PopupAdditionMode::STACK);
    return;
  }
  Call(Services.sendUIEvent, std::string("level"), std::string("event_info"));
  Call(Services.sendEventFunnel, name, std::string("click"));
  switch (event->State) {
    case HudEventState::Countdown:
      Call(Services.sendEventFunnel, name, std::string("pre_event"));
      Call(Services.showEventTeaserPopup, PopupAdditionMode::STACK);
      return;
    case HudEventState::Live:
      if (event->ClientNeedsUpdate) {
        Call(Services.sendEventFunnel, name, std::string("client_needs_update"));
        Call(Services.showEventTeaserPopup, PopupAdditionMode::STACK);
        return;
      }
      Call(Services.setTriggeredEventEntryPopup);
      Call(Services.showLiveEventPopup, PopupAdditionMode::STACK);
      return;
    case HudEventState::Finished:
      Call(Services.sendEventFunnel, name, std::string("over"));
      PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                             EventTitle(name), ScriptLocalization::Get(k_eventOverTerm),
                             ScriptLocalization::Get(k_okayTerm)),
                         PopupAdditionMode::STACK);
      return;
    case HudEventState::Pending:
      return;
  }
}

float InLevel_UIEventHandler::IsTimerDirtyFor() {
  const double now = engine().clock().realtimeSinceStartup();
  if (!TimerDirty()) {
    _becameDirtyAt = std::numeric_limits<double>::quiet_NaN();
    return 0.0f;
  }
  if (std::isnan(_becameDirtyAt)) _becameDirtyAt = now;
  return static_cast<float>(now - _becameDirtyAt);
}

bool InLevel_UIEventHandler::IsEventItemShopUnlocked() const {
  const std::optional<HudEventInfo> event = Call(Services.currentEvent);
  // Strictly more than the threshold: at 50, 50 healed cells keep the shop locked and 51 open it.
  return event && Call(Services.healedCellCount) > event->ShopUnlockThreshold;
}

// The healed-cell threshold wins when both are set. With a cell threshold of 40, 41 cells unlock
// the gacha and the progress is never read; only at 0 does the progress threshold count. With
// neither set the gacha stays locked.
bool InLevel_UIEventHandler::IsGachaUnlocked() const {
  const std::optional<HudEventInfo> event = Call(Services.currentEvent);
  if (!event || !event->HasGacha) return false;
  if (event->GachaUnlockThreshold > 0) return Call(Services.healedCellCount) > event->GachaUnlockThreshold;
  if (event->GachaProgressUnlockThreshold > 0) {
    const std::optional<HudEventSave> save = Call(Services.eventSave);
    return save && save->m_eventProgress > event->GachaProgressUnlockThreshold;
  }
  return false;
}

bool InLevel_UIEventHandler::ShouldEventNotificationShow() const {
  if (!Call(Services.currentEvent) || Call(Services.eventOfferCount) <= 0) return false;
  // Only cells healed since the level opened count: 130 now and 100 at the start make 30.
  const std::int32_t gained = Call(Services.healedCellCount) - Call(Services.initialHealedCellCount);
  return Call(Services.eventOfferThresholdReached, gained);
}

void InLevel_UIEventHandler::CheckHealedCellsTriggers(bool isInitialSetup) {
  Call(Services.showShopButton, IsEventItemShopUnlocked());
  // Read before the button is changed, since the shop opens on the step from hidden to shown.
  // Reading it afterwards would always find the new state.
  const bool wasActive = IsActive(GachaButton);
  const bool unlocked = IsGachaUnlocked();
  SetActive(GachaButton, unlocked);
  if (!wasActive && unlocked && !isInitialSetup) {
    OpenGacha();
    // One dialog per pass: when the gacha opens, the event offer is left to a later check.
    return;
  }
  if (!Call(Services.currentEventOfferShown) && ShouldEventNotificationShow()) {
    auto offer = ModalDialogDefinition::Create(Call(Services.eventOfferCount) > 1 ? k_eventDoubleOfferDialog
                                                                                  : k_eventOfferDialog);
    offer->SetExternalTapClose(false);
    PopupManager::Show(std::move(offer), PopupAdditionMode::STACK);
  }
}

void InLevel_UIEventHandler::OpenGacha() {
  auto gacha = ModalDialogDefinition::Create(k_gachaShopDialog);
  gacha->SetExternalTapClose(false);
  PopupManager::Show(std::move(gacha), PopupAdditionMode::STACK);
}

void InLevel_UIEventHandler::OnApplicationPause(bool paused) {
  // Runs on leaving and on returning alike, so it stands before the paused test. The refetch of
  // the event data and the leave report below happen on return only.
  if (ITimerService* timer = TimerService()) timer->MarkRemoteTimeDirty();
  if (paused) return;
  Call(Services.waitAndFetchEventData);
  const std::optional<HudLevelInfo> level = Call(Services.currentLevel);
  if (level && (level->EventType == HudLevelEventType::ResourceCollection ||
                level->EventType == HudLevelEventType::ScorePuzzle))
    StartRoutine(LeaveReportRoutine());
}

// Waits one frame before reporting, so the report is sent after the resume callback itself has
// finished.
platform::Routine InLevel_UIEventHandler::LeaveReportRoutine() {
  co_await platform::NextFrame{};
  Call(Services.reportLevelLeave);
}

}  // namespace ashvale

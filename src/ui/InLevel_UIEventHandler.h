#pragma once

// A HUD file: part of the HUD and level panels, not of the dialogs, tips and widgets of src/ui. It is
// kept here beside the UI layer it builds on; the parts of the HUD that need the game are in
// src/game/hud.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/TextLabel.h"
#include "ui/Component_NGUI_CRMOfferButton.h"
#include "ui/Component_NGUI_LevelTimer.h"
#include "ui/InLevelHudServices.h"
#include "ui/ProgressBarPool.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"

namespace ashvale {

class ModalDialogDefinition;

// The controller of the in-level screen: it sets the HUD up for the kind of level when the level is
// ready (bars, banner, first dialogs, heal-meter pool, event look), checks once a second for the
// camp's dialogs and the running live event, runs the end of a won level (hides the play HUD, then
// opens the challenge victory or the bring-home menu and hands the end back to the level), and hosts
// the HUD's widgets, which the level scene sets. The one enabled handler of the level scene is its
// instance. Main thread only.
class InLevel_UIEventHandler final : public platform::Component {
 public:
  InLevel_UIEventHandler() : platform::Component(platform::Ticks::Update) {}
  ~InLevel_UIEventHandler() override;

  static InLevel_UIEventHandler* Instance() { return s_instance.Get(); }
  static bool Exists() { return Instance() != nullptr; }

  static constexpr float OFFLINE_BLOCKER_BUFFER_SECONDS = 60.0f;
  // Heal meters made ready for a level: more in a home area.
  static constexpr std::size_t k_meterPoolAtHome = 32;
  static constexpr std::size_t k_meterPoolElsewhere = 16;
  // The dialogs the handler opens by template.
  static constexpr const char* k_challengeIntroDialog = "ModalChallengeIntro";
  static constexpr const char* k_challengeCountdownDialog = "ModalChallengeCountdown";
  static constexpr const char* k_challengeVictoryDialog = "ModalChallengeVictory";
  static constexpr const char* k_hypeDialog = "ModalDialog_HypePopup";
  static constexpr const char* k_eggBankDialog = "ModalEggBank";
  static constexpr const char* k_gachaShopDialog = "ModalGachaShop";
  static constexpr const char* k_eventOfferDialog = "ModalEventOffer";
  static constexpr const char* k_eventDoubleOfferDialog = "ModalEventDoubleOffer";
  static constexpr const char* k_competitionTimeoutDialog = "ModalDialog_CompetitionTimeout";
  static constexpr const char* k_offlineBlockerDialog = "ModalDialogOfflineBlocker";
  static constexpr const char* k_hypeShownPref = "hypePopupShown";
  static constexpr const char* k_hypeMaxShowCountPref = "hypePopupMaxShowCount";
  static constexpr const char* k_hypeSegment = "VOROD_USER";
  static constexpr const char* k_victoryChestsLimitKey = "VictoryChests";

  // What the handler asks of the game (set by the level scene before the handler wakes).
  InLevelHudServices Services;

  // --- Set-up and the end of a win ---
  void CurrentLevelReady();
  int LevelReadyCount() const { return m_levelReadyCount; }
  void OnChallengeIntroClose();
  void OnTomeTipFinish();
  // A tutorial tip has closed: the tips that have a follow-up here run it.
  static void TomeTipFinishedShowing(const std::string& tomeTipId);
  void HideNonLevelWinUI();
  static bool ShouldShowBringHomeMenu();
  static void SetUpBringHomeMenuState();
  void DoneWithBringHomeMenuClicked();

  // --- Banners and small operations ---
  // The personalised-offer service's button: shown for an offer unless it already shows one.
  void ShowCRMOfferButton(const AVCRMOffer& offer);
  void HideCRMOfferButton();
  void ShowBanner(const std::string& text);
  void ShowBannerDustBunnies(const std::string& text);
  // The headline of every camp dragon asleep.
  void ShowAllDragonsAsleepHeadline();
  // The boon's points banner: the template arrives later; dropped when the handler is gone by then.
  void ShowBoonPointsBanner(std::int32_t points);
  void ShowEggBank();
  void CompletePremiumLandPurchase() { CompletePremiumLand(1); }
  void CompletePremiumLandPurchase2() { CompletePremiumLand(2); }
  void CompletePremiumLandPurchase3() { CompletePremiumLand(3); }
  void ToWinGoal_InfoPanelToggle();
  void ShowToWinInfoPanel();
  void HideToWinInfoPanel();
  // The season-pass boosts changed: the coin, stone and chalice bars show or hide their boost tags.
  void RefreshHudForBoosts();
  // The chalice bar's refill button.
  void OnChaliceRefillClicked() {
    if (onChaliceRefillClicked) onChaliceRefillClicked();
  }

  // --- Live events ---
  void UpdateEventUIState(bool force);
  void EventStatusChecker();
  void EventButtonClicked();
  float IsTimerDirtyFor();
  void CheckHealedCellsTriggers(bool isInitialSetup);
  void OpenGacha();
  bool IsEventItemShopUnlocked() const;
  bool IsGachaUnlocked() const;
  bool ShouldEventNotificationShow() const;
  bool IsEvent() const { return _isEvent; }

  // --- Widgets, set by the level scene (any may be missing) ---
  platform::Handle<platform::GameObject> hudContainer;
  platform::Handle<platform::TextLabel> ScoreLabel;
  platform::Handle<platform::GameObject> Obj_PointsArea;
  // The currency bars (components implementing ICurrencyBar), the chalice icon and the bars' roots.
  platform::Handle<platform::Component> Bar_Emblems;
  platform::Handle<platform::Component> Bar_Stone;
  platform::Handle<platform::Component> Bar_Energy;
  platform::Handle<platform::Component> Bar_Premium;
  platform::Handle<platform::Component> Bar_Dust;
  platform::Handle<platform::GameObject> Obj_ChaliceIcon;
  platform::Handle<platform::GameObject> Obj_ChalicesEnergy;
  platform::Handle<platform::GameObject> Obj_Bar_Coins;
  platform::Handle<platform::GameObject> Obj_Bar_Stone;
  platform::Handle<platform::GameObject> Obj_Bar_Premium;
  platform::Handle<platform::GameObject> Obj_Bar_Dust;
  platform::Handle<platform::GameObject> Obj_DustIcon;
  platform::Handle<platform::GameObject> DragonHouseInventoryButton;
  platform::Handle<Component_NGUI_CRMOfferButton> crmOfferButton;
  platform::Handle<platform::GameObject> Headline_LevelCompleteBanner;
  platform::Handle<Component_NGUI_UITransition> Headline_DragonsAsleep_Transitioner;
  platform::Handle<platform::TextLabel> HeadlineGeneric_Label;
  platform::Handle<Component_NGUI_UITransition> HeadlineGeneric_Transitioner;
  platform::Handle<platform::TextLabel> HeadlineDustBunnies_Label;
  platform::Handle<Component_NGUI_UITransition> HeadlineDustBunnies_Transitioner;
  platform::Handle<platform::GameObject> Egg_Bank;
  platform::Handle<platform::GameObject> EventProgressBar;
  platform::Handle<platform::GameObject> GachaButton;
  platform::Handle<platform::GameObject> CountdownClock;
  platform::Handle<Component_NGUI_LevelTimer> LevelTimer;
  // The banner's transition; the banner is its scene object.
  platform::Handle<Component_NGUI_UITransition> TimeUpBanner;
  // The win-condition panel's component.
  platform::Handle<platform::Component> ToWinPanel;
  // The chalice bar's refill button, bound by the HUD's template.
  std::function<void()> onChaliceRefillClicked;
  // The pool of in-world bars for the heal meters of dead land.
  std::unique_ptr<ProgressBarPool> HealMeterBars;
  // The template of the boon's points banner and where it goes.
  static constexpr const char* k_boonPointsBannerTemplate = "EndBoonPointsBanner";
  platform::Handle<platform::GameObject> BoonBannerRoot;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnceASecondCheck();
  void ShowArea(const HudLevelInfo& level);
  void ShowFirstBanner(const HudLevelInfo& level);
  void TryShowHypeDialog(const HudLevelInfo& level);
  void CompletePremiumLand(int area);
  void OpenBringHomeMenu();
  void ShowEventOverDialog(const HudEventInfo& event, bool sendToMap);
  void TryStackBlocker(std::shared_ptr<ModalDialogDefinition> definition, const std::string& eventName);
  bool HomeArea() const;
  bool HoldsBackBlockers() const;
  platform::Routine EventCheckRoutine();
  // The current event read into `into` (readCurrentEvent, else currentEvent's answer); false without.
  bool ReadCurrentEvent(HudEventInfo& into) const;
  platform::Routine LeaveReportRoutine();

  static inline platform::Handle<InLevel_UIEventHandler> s_instance;
  int m_levelReadyCount = 0;
  bool _isChallengeLevel = false;
  bool _isEvent = false;
  double _initTime = 0.0;
  double _lastUpdateTime = 0.0;
  std::shared_ptr<ModalDialogDefinition> _waitingForTutorialComplete;
  bool _initialCheck = true;
  double _becameDirtyAt = std::numeric_limits<double>::quiet_NaN();
  bool m_eventCheckStarted = false;
  bool m_eventOverShown = false;
  // The event the once-a-second check reads, kept for its room.
  HudEventInfo m_checkedEvent;
  // The purchase-limit answer of this win is awaited (the menu opens once).
  bool m_awaitingLimitAnswer = false;
  bool m_bringHomeMenuOpened = false;
};

}  // namespace ashvale

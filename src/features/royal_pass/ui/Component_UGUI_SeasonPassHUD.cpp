/*
 * Drives the season button as a state machine. Royal pass events, the end of a pause and outside
 * calls to Refresh lead to RefreshState, which checks level, season and icon templates and then
 * picks one state from the player's progress. SetState redraws the containers through
 * OnStateChanged when the state differs and runs UpdateByState, which Update also calls once a
 * second to poll for changes. OnClick reads the same state to choose its response. Awake
 * subscribes and OnDestroy must undo it. Whether the button shows at all is kept apart from the
 * state, in ContainerAll.
 */
#include "features/royal_pass/ui/Component_UGUI_SeasonPassHUD.h"

#include <string>

#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassEvents.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/RoyalPassProgressManager.h"
#include "features/royal_pass/ui/RoyalPassDialogDefinitions.h"
#include "features/royal_pass/ui/SeasonUIHelper.h"
#include "platform/engine/Engine.h"
#include "ui/shell/FullscreenController.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using HUD = Component_UGUI_SeasonPassHUD;
using State = SeasonPassHUDState;
using FullscreenHandler = FullscreenController::Handler;

// A gold reward counts only while the gold pass is owned, a free one in either case. With quest 4
// completed and its free reward claimed, the result is true for an owner whose gold reward is
// unclaimed and false for a player without the pass.
bool AnyClaimable() {
  const bool gold = RoyalPassManager::HasGoldPass();
  for (const std::int32_t id : RoyalPassProgressManager::GetCompletedQuestIds()) {
    if (!RoyalPassProgressManager::IsRewardClaimed(id, false)) return true;
    if (gold && !RoyalPassProgressManager::IsRewardClaimed(id, true)) return true;
  }
  return false;
}

}  // namespace

const char* SeasonPassHUDStateName(SeasonPassHUDState state) {
  switch (state) {
    case State::Disabled: return "Disabled";
    case State::NotEnoughMagicPower: return "NotEnoughMagicPower";
    case State::Progress: return "Progress";
    case State::ProgressGolden: return "ProgressGolden";
    case State::Claimable: return "Claimable";
    case State::WaitForNextQuest: return "WaitForNextQuest";
    case State::Offline: return "Offline";
    case State::Loading: return "Loading";
    case State::NoProgress: return "NoProgress";
    case State::Finished: return "Finished";
  }
  return "Unknown";
}

void HUD::Refresh() {
  if (HUD* hud = _instance.Get()) hud->RefreshState();
}

void HUD::OnDragonPowerChanged() { Refresh(); }

void HUD::Awake() {
  Subscribe();
  // A full-screen dialog hides the button on the world map until the last one closes.
  FullscreenController::ListenForFullscreen(FullscreenHandler::Bind<&HUD::HideOnPopupOpen>(this),
                                            FullscreenHandler::Bind<&HUD::ShowOnPopupClose>(this));
  _instance = this;
  // _state already starts as Disabled, so SetState would see no change and skip the redraw. The
  // direct call to OnStateChanged hides the state containers whatever the template left switched
  // on.
  _state = State::Disabled;
  OnStateChanged();
}

void HUD::Start() {
  // The delay holds back ContainerAll alone. Events may refresh the state meanwhile, since
  // RefreshState never switches this container on.
  UIUtils::SafeSetActive(ContainerAll, false);
  _appeared = false;
  _appearAt = engine().clock().time() + AppearanceDelay;
}

void HUD::Appear() {
  _appeared = true;
  UIUtils::SafeSetActive(ContainerAll, true);
  RefreshState();
}

// A zero deadline lets the next Update run the once-a-second step at once instead of waiting out
// an earlier deadline.
void HUD::OnEnable() { _nextUpdate = 0.0; }

void HUD::Update() {
  if (_refreshNextFrame) {
    _refreshNextFrame = false;
    RefreshState();
  }
  if (!_appeared && engine().clock().time() >= _appearAt) Appear();
  const double now = engine().clock().realtimeSinceStartup();
  if (now < _nextUpdate) return;
  // Counted from now, not from the old deadline: a run at 12.4 sets 13.4, and a long frame causes
  // one late run instead of several.
  _nextUpdate = now + 1.0;
  UpdateByState();
}

void HUD::OnApplicationPause(bool paused) {
  if (!paused) _refreshNextFrame = true;
}

void HUD::OnDestroy() {
  Unsubscribe();
  FullscreenController::StopListeningForFullscreen(FullscreenHandler::Bind<&HUD::HideOnPopupOpen>(this),
                                                   FullscreenHandler::Bind<&HUD::ShowOnPopupClose>(this));
  // When a newer button's Awake has already run, _instance points to that one and must stay.
  if (_instance.Get() == this) _instance = nullptr;
}

void HUD::Subscribe() {
  // A second pass would add each listener again and overwrite the ids Unsubscribe needs to remove
  // the first set.
  if (_subscribed) return;
  _subscribed = true;
  RoyalPassEvents& events = RoyalPassEvents::Get();
  // The listeners hold a handle instead of this and look it up on each call, so an event that
  // arrives after the button is gone does nothing.
  const platform::Handle<HUD> self(this);
  const auto refresh = [self] {
    if (HUD* hud = self.Get()) hud->RefreshState();
  };
  _listeners.questCompleted = events.OnQuestCompleted.Add([self](std::int32_t) {
    if (HUD* hud = self.Get()) hud->OnQuestCompleted();
  });
  _listeners.questAssigned = events.OnQuestStarted.Add([refresh](std::int32_t) { refresh(); });
  _listeners.questUpdated = events.OnQuestUpdated.Add([self](std::int32_t, std::int32_t, std::int32_t) {
    if (HUD* hud = self.Get()) hud->OnQuestUpdated();
  });
  _listeners.rewardClaimed =
      events.OnRewardClaimed.Add([refresh](const std::string&, SeasonQuestRewardType, std::int32_t, bool) { refresh(); });
  _listeners.configStatus = events.OnConfigStatusChanged.Add([refresh](RoyalPassConfigStatus) { refresh(); });
  _listeners.seasonStarted = events.OnSeasonStarted.Add([refresh](const std::string&) { refresh(); });
  _listeners.seasonEnded = events.OnSeasonEnded.Add([refresh](const std::string&) { refresh(); });
}

void HUD::Unsubscribe() {
  if (!_subscribed) return;
  _subscribed = false;
  RoyalPassEvents& events = RoyalPassEvents::Get();
  events.OnQuestCompleted.Remove(_listeners.questCompleted);
  events.OnQuestStarted.Remove(_listeners.questAssigned);
  events.OnQuestUpdated.Remove(_listeners.questUpdated);
  events.OnRewardClaimed.Remove(_listeners.rewardClaimed);
  events.OnConfigStatusChanged.Remove(_listeners.configStatus);
  events.OnSeasonStarted.Remove(_listeners.seasonStarted);
  events.OnSeasonEnded.Remove(_listeners.seasonEnded);
}

void HUD::OnQuestUpdated() {
  if (_state != State::Claimable) PlayAnimationForLabelProgress();
  RefreshState();
  // SetState redraws only when the state changes. From one progress step to the next the state
  // stays Progress, so the new count has to be pushed to the icon here.
  UpdateActiveQuestProgress();
}

void HUD::OnQuestCompleted() {
  if (UI.playSound) UI.playSound("SFX_Appear_EggVault");
  RefreshState();
}

void HUD::RefreshState() {
  // During level completion only the container is hidden; the state stays as it was.
  if (UI.levelComplete && UI.levelComplete()) {
    UIUtils::SafeSetActive(ContainerAll, false);
    return;
  }
  // Comes before the availability checks, so the speed tag is brought up to date even when the
  // button ends up Disabled.
  RefreshHudForBoosts();
  const bool available = RoyalPassManager::IsFeatureAvailable() && RoyalPassManager::IsConfigLoaded() &&
                         RoyalPassManager::IsSeasonStarted() && !RoyalPassManager::IsSeasonEnded() &&
                         UI.dailyQuestEnabled && UI.dailyQuestEnabled() && RoyalPassManager::CanSeeSeasonIcon();
  if (!available) {
    SetState(State::Disabled);
    return;
  }
  const std::string freeIcon = RoyalPassConfigManager::GetFreeIcon().value_or(std::string());
  const std::string goldIcon = RoyalPassConfigManager::GetGoldIcon().value_or(std::string());
  if (freeIcon.empty() || goldIcon.empty() || !engine().HasTemplate(freeIcon) || !engine().HasTemplate(goldIcon)) {
    SetState(State::Disabled);
    RoyalPassManager::SendFunnel("fail", std::string("missing_icon_prefabs"));
    return;
  }
  // Compares the names given below with the current config, so other icon names replace the pair
  // while an unchanged config keeps the same objects across refreshes.
  if (_iconFree.Get() && _iconGold.Get() &&
      (_iconFree.Get()->Name() != freeIcon || _iconGold.Get()->Name() != goldIcon)) {
    engine().Destroy(_iconFree.Get());
    engine().Destroy(_iconGold.Get());
    _iconFree = nullptr;
    _iconGold = nullptr;
    _initializeIcon = true;
  }
  if (_initializeIcon) {
    platform::Transform* parent = IconContainer.Get() ? &IconContainer.Get()->transform() : nullptr;
    _iconFree = engine().InstantiateTemplate(freeIcon, parent);
    _iconGold = engine().InstantiateTemplate(goldIcon, parent);
    if (platform::GameObject* icon = _iconFree.Get()) icon->SetName(freeIcon);
    if (platform::GameObject* icon = _iconGold.Get()) icon->SetName(goldIcon);
    _initializeIcon = false;
  }
  RoyalPassManager::TryShowSeasonIntro();
  if (!RoyalPassManager::IsFeatureUnlocked()) {
    SetState(State::NotEnoughMagicPower);
    (void)RoyalPassManager::TryUnlockFeature();
    return;
  }
  // The order of the tests is the priority. Offline hides a claimable reward, and a claimable
  // reward hides the progress of a running quest: with quest 3 unclaimed and quest 4 active the
  // button shows Claimable.
  SeasonPassHUDState state;
  if (!RoyalPassProgressManager::HasAnyProgress()) {
    state = State::NoProgress;
  } else if (!RoyalPassProgressManager::IsOfflineProgressAllowed(RoyalPassProgressManager::GetActiveQuestId())) {
    state = State::Offline;
  } else if (AnyClaimable()) {
    state = State::Claimable;
  } else if (RoyalPassProgressManager::GetActiveQuestId() < 1) {
    state = RoyalPassProgressManager::DidCompleteAllQuests() ? State::Finished : State::WaitForNextQuest;
  } else {
    state = RoyalPassManager::HasGoldPass() ? State::ProgressGolden : State::Progress;
  }
  SetState(state);
}

// UpdateByState runs even when nothing changed, so the countdown text is current at once rather
// than at the next one-second step.
void HUD::SetState(SeasonPassHUDState state) {
  if (state != _state) {
    _state = state;
    OnStateChanged();
  }
  UpdateByState();
}

void HUD::OnStateChanged() {
  // Everything is reset first, so each case below names only what differs for it.
  UIUtils::SafeSetActive(IconContainer, true);
  for (const auto* container : {&ContainerClaim, &ContainerQuestProgress, &ContainerQuestProgressGolden, &ContainerOffline,
                                &ContainerLoading, &ContainerWait, &ContainerFinished})
    UIUtils::SafeSetActive(*container, false);
  // At the call from Awake the icons have not been made yet, hence the check.
  if (_iconFree.Get() && _iconGold.Get()) {
    const bool gold = RoyalPassManager::HasGoldPass();
    _iconFree.Get()->SetActive(!gold);
    _iconGold.Get()->SetActive(gold);
  }
  switch (_state) {
    case State::Disabled:
      UIUtils::SafeSetActive(IconContainer, false);
      break;
    case State::Progress:
      UIUtils::SafeSetActive(ContainerQuestProgress, true);
      UpdateActiveQuestProgress();
      break;
    case State::ProgressGolden:
      UIUtils::SafeSetActive(ContainerQuestProgress, true);
      UIUtils::SafeSetActive(ContainerQuestProgressGolden, true);
      UpdateActiveQuestProgress();
      break;
    case State::Claimable:
      UIUtils::SafeSetActive(ContainerClaim, true);
      RoyalPassManager::TryShowFirstTimeArrow();
      break;
    case State::WaitForNextQuest:
      UIUtils::SafeSetActive(ContainerWait, true);
      break;
    case State::Offline:
      RoyalPassManager::SendFunnel("offline", std::nullopt);
      UIUtils::SafeSetActive(ContainerOffline, true);
      break;
    case State::Loading:
      UIUtils::SafeSetActive(ContainerLoading, true);
      break;
    case State::Finished:
      RoyalPassManager::SendFunnel("over", std::nullopt);
      UIUtils::SafeSetActive(ContainerFinished, true);
      break;
    case State::NotEnoughMagicPower:
    case State::NoProgress:
      break;
  }
  if (ContainerQuestProgress.Get() && ContainerQuestProgress.Get()->activeSelf())
    RoyalPassManager::SendFunnel("visible", std::nullopt);
}

void HUD::UpdateByState() {
  switch (_state) {
    case State::NotEnoughMagicPower:
      if (RoyalPassManager::IsFeatureUnlocked()) RefreshState();
      else (void)RoyalPassManager::TryUnlockFeature();
      break;
    case State::WaitForNextQuest: {
      const std::int64_t now = UI.syncedNow ? UI.syncedNow() : 0;
      // The difference is in seconds: a date of 5000 at 4400 leaves 600 for FormatTime. Reaching
      // zero does not end the state here; a refresh such as the one on OnQuestStarted does.
      UIUtils::SafeSetText(LabelCountdown, SeasonUIHelper::FormatTime(RoyalPassProgressManager::GetNextQuestUnlockDate() - now));
      break;
    }
    case State::Offline:
      if (!(UI.serverTimeDirty && UI.serverTimeDirty())) RefreshState();
      break;
    case State::Loading:
      // RefreshState never picks Loading. A tap while offline sets it, and the next refresh that
      // gets as far as choosing a state replaces it.
      if (RoyalPassManager::IsConfigLoaded()) RefreshState();
      break;
    default:
      break;
  }
}

void HUD::UpdateActiveQuestProgress() {
  const std::int32_t id = RoyalPassProgressManager::GetActiveQuestId();
  SeasonQuestData quest;
  if (!RoyalPassConfigManager::TryGetQuestConfig(id, quest)) {
    if (UI.log) UI.log("Tried to show quest progress in the HUD but we have no active quest: id=" + std::to_string(id));
    return;
  }
  if (RoyalPassQuestIconToggler* icon = IconQuest.Get())
    icon->Show(quest.Type, quest.Category, RoyalPassProgressManager::GetActiveQuestProgress(), quest.Target);
}

void HUD::RefreshHudForBoosts() {
  if (UI.refreshGoldPassTags) UI.refreshGoldPassTags();
  if (Component_UGUI_SeasonPassSpeedBoostHUD* speed = BarBoostSpeed.Get()) speed->SetGoldPassStatus();
}

void HUD::PlayAnimationForLabelProgress() {
  // The pulse (1.15 over 0.2 s, back after 0.2 s) is the template's tween; the count is what shows.
  ++_pulses;
}

void HUD::OnClick() {
  const std::string screen = UI.hudScreen ? UI.hudScreen() : std::string();
  if (!screen.empty() && UI.uiEvent) UI.uiEvent(screen, "SeasonHUD");
  switch (_state) {
    case State::Disabled:
    case State::Loading:
      return;
    case State::NotEnoughMagicPower:
      RoyalPassManager::SendFunnel("fail_no_dp", std::nullopt);
      if (UI.showDialog)
        UI.showDialog(ModalDialogDefinition::Create(kSeasonNotEnoughDragonPowerTemplate), PopupAdditionMode::STACK);
      return;
    case State::Offline:
      RoyalPassManager::SendFunnel("offline", std::nullopt);
      // The state goes first: a status event raised during the fetch refreshes the button, and
      // setting Loading afterwards would overwrite that result.
      SetState(State::Loading);
      RoyalPassConfigManager::TryFetchConfig();
      return;
    default:
      RoyalPassManager::SendFunnel("click", std::nullopt);
      if (UI.disableHelpArrow) UI.disableHelpArrow();
      if (UI.log) UI.log("[Season] the season button opens the royal pass screen");
      if (UI.showDialog) UI.showDialog(std::make_shared<ModalRoyalPassDefinition>(), PopupAdditionMode::STACK);
      return;
  }
}

void HUD::HideOnPopupOpen() {
  if (UI.onWorldMap && UI.onWorldMap()) UIUtils::SafeSetActive(ContainerAll, false);
}

void HUD::ShowOnPopupClose() {
  // Without this test, a dialog closed during the first AppearanceDelay seconds would bring the
  // button up too early.
  if (_appeared) UIUtils::SafeSetActive(ContainerAll, true);
}

}  // namespace ashvale

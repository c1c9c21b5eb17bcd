/*
 * Drives the tower scene as a state machine: TryChangeState stores a state, Enter does its work,
 * and most animated states move on through a HUD callback or a timed step. Player choices go to
 * the TreasureTowerManager as queued actions, which Tick pumps once the manager can execute them
 * in the current state. A shared params object carries the chosen jar and the earned and missed
 * rewards from one state to the next. Start must register the scene with the manager before the
 * first state is entered. Delayed callbacks are tied to a shared alive flag, so they do nothing
 * once the scene is gone.
 */
#include "features/treasure_tower/TreasureTowerSceneManager.h"

#include <algorithm>
#include <utility>

#include "features/treasure_tower/TreasureTowerManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace ashvale {

using FTUE = SaveData_TreasureTowerFTUEState::FTUE_States;
using Modal = TreasureTowerSceneServices::Modal;

TreasureTowerSceneManager::TreasureTowerSceneManager() : Singleton(platform::Ticks::Update) {}

// The flag is cleared first so that pending Later and Once steps become no-ops. The manager's
// links are reset only if they still point here, as another scene may have registered since;
// sceneEarnedRewards captures this object and would dangle otherwise.
TreasureTowerSceneManager::~TreasureTowerSceneManager() {
  *m_alive = false;
  if (TreasureTowerManager* manager = Manager(); manager && manager->SceneManager() == this) {
    manager->SetSceneManager(nullptr);
    manager->sceneEarnedRewards = nullptr;
  }
}

TreasureTowerManager* TreasureTowerSceneManager::Manager() const { return m_services.manager ? m_services.manager() : nullptr; }

void TreasureTowerSceneManager::LogError(const std::string& line) const {
  if (m_services.logError) m_services.logError(line);
}

void TreasureTowerSceneManager::LogInfo(const std::string& line) const {
  if (m_services.logInfo) m_services.logInfo(line);
}

// The step may hold a raw pointer to this object, because it runs only while the alive flag can be
// locked and is still true. The weak pointer keeps a waiting timer from prolonging the flag's
// life.
void TreasureTowerSceneManager::Later(double seconds, std::function<void()> step) {
  if (!m_services.later) return;
  m_services.later(seconds, [alive = std::weak_ptr<bool>(m_alive), step = std::move(step)] {
    if (const auto live = alive.lock(); live && *live) step();
  });
}

// Wraps a completion callback so that it runs at most once. The counter flag is shared by all
// copies of the returned function, so a copy kept by the HUD cannot advance the state a second
// time. The text is held as a bare pointer and must outlive the callback, which string literals
// do.
std::function<void()> TreasureTowerSceneManager::Once(const char* what, std::function<void()> step) {
  auto called = std::make_shared<bool>(false);
  return [this, alive = std::weak_ptr<bool>(m_alive), called, what, step = std::move(step)] {
    const auto live = alive.lock();
    if (!live || !*live) return;
    // Checked after the alive test, because logging goes through this object.
    if (*called) return LogError(std::string("The HUD completed ") + what + " a second time; ignored");
    *called = true;
    step();
  };
}

std::string TreasureTowerSceneManager::RandomZomblin() const {
  constexpr int count = static_cast<int>(std::size(kZomblinPrefabs));
  // The clamp keeps a service that returns the count itself inside the table: with 3 entries, 3
  // becomes 2. Without a service the first entry is used.
  const int index = m_services.randomIndex ? std::clamp(m_services.randomIndex(count), 0, count - 1) : 0;
  return kZomblinPrefabs[index];
}

TreasureTowerFloorType TreasureTowerSceneManager::ActiveFloorType() const {
  const TreasureTowerManager* manager = Manager();
  const TreasureTowerFloorConfig* config = manager ? manager->GetActiveFloorConfig() : nullptr;
  return config ? config->FloorType : TreasureTowerFloorType::Invalid;
}

// --- Life of the scene

void TreasureTowerSceneManager::Start() {
  // Done before the HUD check so that a repeated Start registers again even though the HUD is
  // already set up. The HUD part runs again only while none has been found.
  if (TreasureTowerManager* manager = Manager()) {
    manager->SetSceneManager(this);
    manager->sceneEarnedRewards = [this] { return GetEarnedRewards(); };
  }
  if (_hud) return;
  _hud = m_services.findHUD ? m_services.findHUD() : nullptr;
  if (_hud) {
    _hud->Init();
    _hud->TweenOutHUD(true, true, 0.0f);
  }
  InitFloorAnchors();
}

void TreasureTowerSceneManager::OnSceneLoaded() {
  TreasureTowerManager* manager = Manager();
  // Covers a scene that loads before Start has run, or while the manager points at another scene.
  // The states below rely on that link.
  if (!manager || manager->SceneManager() != this) Start();
  if (!manager || !manager->GetActiveRunInstance()) return LogInfo("The tower scene has no active run; it stays as it is");
  TryChangeState(View::Initializing, nullptr);
}

void TreasureTowerSceneManager::Update() { Tick(engine().clock().deltaTime()); }

// Time is added in every state, Idle included, and the total is what SendTreasureTowerEndStats
// reports. Queued actions wait while the scene is Idle or the manager cannot execute them in the
// current state.
void TreasureTowerSceneManager::Tick(float deltaSeconds) {
  _duration += deltaSeconds;
  TreasureTowerManager* manager = Manager();
  if (_state != View::Idle && manager && manager->CanExecuteActionInCurrentState()) manager->PumpActionQueue();
}

// --- States

void TreasureTowerSceneManager::TryChangeState(TreasureTowerViewState newState, Params actionParams) {
  const View previous = _state;
  _state = newState;
  Enter(newState, previous, actionParams);
  if (_hud) _hud->Refresh(actionParams);
}

void TreasureTowerSceneManager::Enter(View newState, View previous, const Params& params) {
  TreasureTowerManager* manager = Manager();
  if (!manager) return LogError("The tower scene has no manager");
  // These pointers serve just the synchronous part of a state. Callbacks that run later look the
  // run up again through Manager(), since it may have changed by then.
  SaveData_TreasureTowerRunInstance* run = manager->GetActiveRunInstance();
  SaveData_TreasureTowerFloorInstance* floor = manager->GetActiveFloor();
  switch (newState) {
    case View::Initializing: {
      _topFloorTapsLeft = kTopFloorRequiredTaps;
      LoadBackgroundPrefab();
      DoIntroAnimation(Once("the intro", [this] {
        const TreasureTowerManager* m = Manager();
        const SaveData_TreasureTowerRunInstance* r = m ? m->GetActiveRunInstance() : nullptr;
        if (_hud) _hud->OnTransitionFloor(r ? r->CompletedFloors : 0);
        TryChangeState(View::RevealJars, nullptr);
      }));
      return;
    }
    case View::RevealJars: {
      // False when AddRewardToList comes back here for a bonus purchase, so the visible event is
      // not sent twice for one floor.
      const bool fresh = previous == View::Initializing || previous == View::TransitionFloor;
      if (fresh) manager->FunnelEvent(TreasureTowerManager::FunnelSteps::visible, nullptr, false, true);
      if (manager->IsAtTopFloor()) {
        if (_hud) _hud->InitTopFloor(run && run->TopFloorInstance ? &*run->TopFloorInstance : nullptr, false);
        return TryChangeState(View::WaitingForTopFloorAction, params);
      }
      // Reached again after a jackpot reward while a bonus can still be bought. The params must be
      // passed on, as the upsell needs the jar index and its state refuses to run without them.
      if (manager->IsJackpotFloor() && manager->CanPurchaseBonusReward())
        return TryChangeState(View::WaitingForJackpotInteraction, params);
      if (!_hud) return TryChangeState(View::WaitingForInput, params);
      _hud->DisplayJars(params, fresh, Once("the jars", [this, params] { TryChangeState(View::WaitingForInput, params); }));
      return;
    }
    case View::WaitingForInput:
      TryShowFTUE();
      // Pumps at once instead of waiting for the next Tick, so an action queued while the jars
      // appeared can run right away.
      manager->PumpActionQueue();
      return;
    case View::RevealReward: {
      if (!params) return LogError("Reveal Reward state requires Action Params! Check your call to TryChangeState()");
      if (!_hud) return;
      if (!params->EarnedRewards || params->EarnedRewards->empty())
        return LogError("Reveal Reward state requires Action Params! Check your call to TryChangeState()");
      // Copied by value, because the reveal may run after an anticipation animation, when this
      // stack frame is gone.
      const SaveData_TreasureTowerReward reward = params->EarnedRewards->front();
      const std::int32_t index = params->SelectedJarIndex;
      const TreasureTowerFloorType floorType = ActiveFloorType();
      auto revealed = Once("the reward's reveal", [this, params] { TryChangeState(View::AddRewardToList, params); });
      auto reveal = [this, index, reward, floorType, revealed] {
        if (_hud) _hud->OnRevealReward(index, reward, floorType, revealed);
      };
      // ShouldShowAnticipation starts the cooldown when it says yes, so it is asked once per
      // reveal and only after the HUD is known to exist.
      if (ShouldShowAnticipation(&reward, false, manager->IsJackpotFloor(), params->IsBonusUpsell))
        _hud->PlayAnticipationAnimation(index, Once("the anticipation", reveal));
      else
        reveal();
      return;
    }
    case View::AddRewardToList: {
      if (!params) return LogError("AddRewardToList state requires Action Params! Check your call to TryChangeState()");
      // Decided after the reward's flight has ended, not on entry, so it reads the manager's state
      // at that moment. A jackpot floor with a bonus on offer returns to the jars; otherwise the
      // floor moves on to its missed rewards.
      auto next = [this, params] {
        const TreasureTowerManager* m = Manager();
        if (m && m->IsJackpotFloor() && m->CanPurchaseBonusReward())
          TryChangeState(View::RevealJars, params);
        else
          TryChangeState(View::RevealMissedRewards, nullptr);
      };
      if (!_hud || !params->EarnedRewards || params->EarnedRewards->empty()) return next();
      _hud->DooberRewardToRewardsList(params->EarnedRewards->front(), params->SelectedJarIndex, manager->IsJackpotFloor(),
                                      Once("the reward's flight", [this, params, next] {
                                        // The list grows only when the flight lands, so the
                                        // display does not count a reward that is still in the
                                        // air.
                                        _earnedRewards.insert(_earnedRewards.end(), params->EarnedRewards->begin(),
                                                              params->EarnedRewards->end());
                                        if (_hud) _hud->MarkRewardsListDirty();
                                        next();
                                      }));
      return;
    }
    case View::RevealZomblin: {
      if (!params) return LogError("Reveal Zomblin state requires Action Params! Check your call to TryChangeState()");
      // Written into the shared params so that the reveal and the response state that follows see
      // the same pick.
      params->ZomblinPrefab = RandomZomblin();
      if (_hud) {
        const bool anticipate = ShouldShowAnticipation(nullptr, true, false, false);
        manager->ReturnZomblinIndex = params->SelectedJarIndex;
        auto reveal = [this, index = params->SelectedJarIndex, prefab = params->ZomblinPrefab] {
          if (_hud) _hud->OnRevealZomblin(index, prefab);
        };
        if (anticipate)
          _hud->PlayAnticipationAnimation(params->SelectedJarIndex, Once("the anticipation", reveal));
        else
          reveal();
      }
      // The zomblin's reveal takes no completion callback, so a fixed delay of one second, counted
      // from entry, leads to the response state.
      Later(1.0, [this, params] { TryChangeState(View::WaitingForZomblinResponse, params); });
      return;
    }
    case View::WaitingForZomblinResponse: return;
    case View::RevealMissedRewards: {
      // Reuses the caller's params if there are any; fresh ones get jar index -1 for no selection.
      // The list is cleared because reused params may still hold an earlier result.
      Params missed = params ? params : std::make_shared<TreasureTowerActionParams>();
      if (!params) missed->SelectedJarIndex = -1;
      if (!missed->MissedRewards) missed->MissedRewards.emplace();
      missed->MissedRewards->clear();
      if (floor)
        for (std::size_t i = floor->ConfirmedRewards.size(); i < floor->Rewards.size(); ++i)
          missed->MissedRewards->push_back(floor->Rewards[i]);
      if (!_hud) return;
      // Gives -1, no zomblin jar to show, while the run's zomblin cooldown is above zero or when
      // there is no floor.
      const std::int32_t zomblinReplacesJar = run && run->ZomblinCooldown > 0 ? -1 : floor ? floor->ZomblinReplacesJar : -1;
      _hud->OnRevealMissedRewards(*missed->MissedRewards, zomblinReplacesJar, ActiveFloorType(), RandomZomblin(),
                                  Once("the other jars", [this, missed] {
                                    TryChangeState(View::WaitingForCompleteFloorInteraction, missed);
                                  }));
      return;
    }
    case View::TransitionFloor: {
      const TreasureTowerFloorType current = manager->GetCurrentFloorType();
      // The top floor is tested first, so it gets its own transition whatever floor type is
      // reported. After that a jackpot floor ahead takes precedence over one just left: going from
      // jackpot to jackpot uses the default-to-jackpot transition.
      if (manager->IsAtTopFloor()) {
        if (m_services.playSound) m_services.playSound("SFX_LevelComplete_3");
        DoFloorTransitionTopFloor(params);
      } else if (IsJackpotFloor(current)) {
        if (m_services.playSound)
          m_services.playSound(current == TreasureTowerFloorType::Jackpot ? "SFX_ShortCelebration_2" : "SFX_DiscoverNewObjectReveal");
        DoFloorTransitionDefaultToJackpot(params);
      } else {
        if (m_services.playSound) m_services.playSound("SFX_CloudIsleComplete");
        if (IsJackpotFloor(manager->GetPreviousFloorType()))
          DoFloorTransitionJackpotToDefault(params);
        else
          DoFloorTransitionDefault(params);
      }
      return;
    }
    case View::WaitingForTopFloorAction:
      if (_hud) _hud->OnTopFloorStateChange(_topFloorTapsLeft);
      return;
    case View::AnimateTopFloorInteraction:
      // With 2 taps left, the first tap leaves 1 and returns to waiting after 0.3 seconds; the
      // second leaves 0 and goes to the rewards after 0.6 seconds. The count is refilled only by
      // the Initializing state.
      --_topFloorTapsLeft;
      if (_hud) _hud->PlayTopFloorInteractionAnimation(_topFloorTapsLeft);
      if (_topFloorTapsLeft < 1)
        Later(0.6, [this, params] { TryChangeState(View::RevealTopFloorRewards, params); });
      else
        Later(0.3, [this, params] { TryChangeState(View::WaitingForTopFloorAction, params); });
      return;
    case View::RevealTopFloorRewards:
      if (_hud) _hud->OnTopFloorStateChange(_topFloorTapsLeft);
      Later(0.3, [this, params] { TryChangeState(View::WaitingForClaimTopFloorRewards, params); });
      return;
    case View::WaitingForConfirmLeaveWithRewards:
    case View::WaitingForConfirmLeaveWithoutRewards:
      if (m_services.showModal)
        (void)m_services.showModal(newState == View::WaitingForConfirmLeaveWithRewards ? Modal::ConfirmLeaveWithRewards
                                                                                        : Modal::ConfirmLeaveWithoutRewards,
                                   params, 0, nullptr);
      return;
    case View::WaitingForClaimTopFloorRewards: return;
    case View::AnimateTopFloorClaimRewards:
      if (params && params->EarnedRewards) {
        // Added before CollectRewards is entered, so GetEarnedRewards already includes the top
        // floor's prizes there.
        _earnedRewards.insert(_earnedRewards.end(), params->EarnedRewards->begin(), params->EarnedRewards->end());
        if (_hud) _hud->MarkRewardsListDirty();
      }
      Later(0.3, [this] { TryChangeState(View::CollectRewards, nullptr); });
      return;
    case View::WaitingForJackpotInteraction:
      if (!params) return LogError("Waiting For Jackpot Interaction requires Action Params!");
      if (_hud) _hud->DisplayJackpotUpsell(params->SelectedJarIndex, ActiveFloorType() == TreasureTowerFloorType::SuperJackpot);
      return;
    case View::WaitingForCompleteFloorInteraction:
      // The floor is completed by the manager through its queue, not here. The cooldown drops by
      // one per pass: a value of 2 blocks the rest of the current floor and the next one, then
      // allows an anticipation on the floor after that.
      manager->EnqueueTreasureTowerAction(TreasureTowerAction::ActionType::CompleteFloor, params);
      if (_anticipationAnimationFloorCooldown >= 1) --_anticipationAnimationFloorCooldown;
      return;
    case View::CollectRewards:
      // The collect dialog's continue leaves the tower; a build without that dialog leaves at once
      // rather than keep the player in a scene with no way on.
      if (!m_services.showModal || !m_services.showModal(Modal::CollectRewards, nullptr, 0, nullptr)) {
        LogInfo("No collect-rewards dialog in this build; leaving the tower");
        TryChangeState(View::ExitFeature, nullptr);
      }
      return;
    case View::ExitFeature:
      // Closes and saves the run before the camp is requested, so CheckForOrphanedRun finds it
      // complete on arrival.
      manager->OnExitFeature();
      if (_hud) _hud->Cleanup();
      RequestLoadCamp();
      return;
    default:
      LogError("Undefined Treasure Tower View State " + std::to_string(static_cast<std::int32_t>(newState)));
      return;
  }
}

// --- Buttons, HUD and dialogs

void TreasureTowerSceneManager::OnBackButtonTapped() {
  TreasureTowerManager* manager = Manager();
  if (!manager) return;
  using Type = TreasureTowerAction::ActionType;
  switch (_state) {
    case View::WaitingForInput:
    case View::WaitingForTopFloorAction:
    case View::WaitingForJackpotInteraction:
      return manager->EnqueueTreasureTowerAction(Type::RequestLeaveWithRewards, nullptr);
    case View::WaitingForZomblinResponse: return manager->EnqueueTreasureTowerAction(Type::RequestLeaveWithoutRewards, nullptr);
    case View::ExitFeature: return RequestLoadCamp();
    default: return;
  }
}

void TreasureTowerSceneManager::HideHUD() {
  if (_hud) _hud->TweenOutHUD(true, true, 0.0f);
}

void TreasureTowerSceneManager::ShowHUD() {
  const TreasureTowerManager* manager = Manager();
  if (_hud) _hud->TweenInHUD(!(manager && manager->IsJackpotFloor()), true, 0.0f, nullptr);
}

void TreasureTowerSceneManager::ShowThreeJars() {
  if (_hud) _hud->ShowThreeJars();
}

void TreasureTowerSceneManager::ShowRarityInfo() {
  // The checks run after the delay, not at the tap. Two quick taps both schedule a step, but the
  // second finds the flag set and does nothing.
  Later(0.1, [this] {
    const bool dialogShowing = m_services.dialogShowing && m_services.dialogShowing();
    if (dialogShowing || _isShowingRarityInfo) return;
    _isShowingRarityInfo = true;
    if (_hud) _hud->OnRarityHelpOpened();
    if (m_services.showModal)
      (void)m_services.showModal(Modal::RarityHelp, nullptr, 0, Once("the rarity help", [this] { OnRarityInfoPopupClosed(); }));
  });
}

void TreasureTowerSceneManager::OnRarityInfoPopupClosed() {
  _isShowingRarityInfo = false;
  if (_hud) _hud->OnRarityHelpClosed();
}

// --- Earned rewards

std::vector<SaveData_TreasureTowerReward> TreasureTowerSceneManager::GetEarnedRewards() const {
  std::vector<SaveData_TreasureTowerReward> merged;
  for (const SaveData_TreasureTowerReward& reward : _earnedRewards) {
    const auto same = std::find_if(merged.begin(), merged.end(),
                                   [&reward](const SaveData_TreasureTowerReward& m) { return m.Prefab == reward.Prefab; });
    if (same != merged.end()) {
      same->Amount += reward.Amount;
      continue;
    }
    SaveData_TreasureTowerReward entry;
    entry.Prefab = reward.Prefab;
    entry.Amount = reward.Amount;
    entry.Rarity = reward.Rarity;
    entry.RewardIndex = static_cast<std::int32_t>(merged.size());
    merged.push_back(std::move(entry));
  }
  return merged;
}

// Orders by higher rarity, then larger amount, then name. Among Event rewards the higher
// RewardIndex wins before amounts are compared, so the one first earned later leads. Equal entries
// give false both ways, as a sort comparator must.
bool TreasureTowerSceneManager::EarnedRewardsSort(const SaveData_TreasureTowerReward& a, const SaveData_TreasureTowerReward& b) {
  if (a.Rarity != b.Rarity) return a.Rarity > b.Rarity;
  if (a.Rarity == TreasureTowerRarity::Event && a.RewardIndex != b.RewardIndex) return a.RewardIndex > b.RewardIndex;
  if (a.Amount != b.Amount) return a.Amount > b.Amount;
  // Names in descending byte order.
  return a.Prefab.value_or("") > b.Prefab.value_or("");
}

// --- First-time help and anticipation

void TreasureTowerSceneManager::TryShowFTUE() {
  const TreasureTowerManager* manager = Manager();
  const SaveData_TreasureTowerRunInstance* run = manager ? manager->GetActiveRunInstance() : nullptr;
  if (!run) return;
  const std::int32_t completed = run->CompletedFloors;
  if (completed == 0) return ShowFTUE(FTUE::Pots);
  if (completed == 1) return ShowFTUE(FTUE::Zomblin);
  if (completed == 2) return ShowFTUE(FTUE::Exit);
  // Tested before the fourth-floor case, so a run with 4 completed floors and a jackpot floor next
  // shows Treasure instead of Rarities.
  if (manager->GetNumFloorsUntilNextJackpotFloor() == 1) return ShowFTUE(FTUE::Treasure);
  if (completed == 4) return ShowFTUE(FTUE::Rarities);
}

void TreasureTowerSceneManager::ShowFTUE(FTUE ftueState) {
  TreasureTowerManager* manager = Manager();
  const auto& record = manager ? manager->SaveData() : nullptr;
  if (!record) return;
  // Steps are compared by enum order, so viewing one also suppresses those ranked below it.
  // Without an FTUEState nothing counts as viewed.
  if (record->FTUEState && record->FTUEState->LastViewed >= ftueState) return;
  const auto step = static_cast<std::int32_t>(ftueState);
  manager->TreasureTowerFTUEFunnel(step);
  if (ftueState == FTUE::Rarities) {
    if (_hud) _hud->BT_OnRarityHelpButtonTapped();
  } else if (m_services.showModal) {
    (void)m_services.showModal(Modal::FTUE, nullptr, step, nullptr);
  }
  manager->SetViewedFTUE(step);
}

bool TreasureTowerSceneManager::ShouldShowAnticipation(const SaveData_TreasureTowerReward* reward, bool isZomblin,
                                                       bool isJackpot, bool isUpsell) {
  // The forced animation is used up by one call and neither checks nor starts the cooldown.
  if (_debugForceAnticipationAnimation) {
    _debugForceAnticipationAnimation = false;
    return true;
  }
  if (!AnticipationEnabled || _anticipationAnimationFloorCooldown > 0) return false;
  // The first matching case wins: an upsell on a jackpot floor uses the upsell odds, and a
  // reward's rarity counts only when none of the earlier cases apply.
  const float odds = isZomblin                                                  ? AnticipationAnimationZomblinOdds
                     : isUpsell                                                 ? AnticipationAnimationUpsellOdds
                     : isJackpot                                                ? AnticipationAnimationJackpotOdds
                     : reward && reward->Rarity >= TreasureTowerRarity::Epic ? AnticipationAnimationHighRarityOdds
                                                                                : AnticipationAnimationDefaultOdds;
  // Odds of 0.25 succeed for a draw of 0.2 and fail for 0.3. Without a random service the draw is
  // 1.0, so only odds of at least 1 succeed.
  const double draw = m_services.random01 ? m_services.random01() : 1.0;
  if (!(odds >= draw)) return false;
  _anticipationAnimationFloorCooldown = AnticipationAnimationMinFloorCooldown;
  return true;
}

// --- Leaving

void TreasureTowerSceneManager::RequestLoadCamp() {
  // Outside the tower scene nothing is sent or loaded. The stats go out before the load request,
  // while this scene and its duration still exist.
  if (!m_services.inTowerScene || !m_services.inTowerScene()) return;
  SendTreasureTowerEndStats();
  if (m_services.requestLoadHome) m_services.requestLoadHome();
}

void TreasureTowerSceneManager::SendTreasureTowerEndStats() {
  if (m_services.sendEndStats) m_services.sendEndStats(_duration);
}

}  // namespace ashvale

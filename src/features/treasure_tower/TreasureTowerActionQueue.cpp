// The action queue of a run, the in-run actions with their prices, and the queries about the active
// run that the scene and the HUD ask.

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/TestKillPoint.h"
#include "features/treasure_tower/TreasureTowerManager.h"

namespace ashvale {

using ActionType = TreasureTowerAction::ActionType;

// Gives the name used in log messages. A value outside the enumeration comes back as its number,
// so 99 gives "99".
std::string ToString(ActionType type) {
  switch (type) {
    case ActionType::Unset: return "Unset";
    case ActionType::SelectJar: return "SelectJar";
    case ActionType::RequestLeaveWithRewards: return "RequestLeaveWithRewards";
    case ActionType::ConfirmLeaveWithRewards: return "ConfirmLeaveWithRewards";
    case ActionType::CancelLeaveWithRewards: return "CancelLeaveWithRewards";
    case ActionType::RequestLeaveWithoutRewards: return "RequestLeaveWithoutRewards";
    case ActionType::ConfirmLeaveWithoutRewards: return "ConfirmLeaveWithoutRewards";
    case ActionType::PayToContinue: return "PayToContinue";
    case ActionType::W2EToContinue: return "W2EToContinue";
    case ActionType::CancelLeaveWithoutRewards: return "CancelLeaveWithoutRewards";
    case ActionType::TopFloorInteraction: return "TopFloorInteraction";
    case ActionType::ClaimTopFloorRewards: return "ClaimTopFloorRewards";
    case ActionType::PurchaseBonusItem: return "PurchaseBonusItem";
    case ActionType::ContinueJackpotFloor: return "ContinueJackpotFloor";
    case ActionType::ResumeRunFromFloor: return "ResumeRunFromFloor";
    case ActionType::CompleteFloor: return "CompleteFloor";
    case ActionType::OpenGemShop: return "OpenGemShop";
    case ActionType::OpenRarityInfoPopup: return "OpenRarityInfoPopup";
    case ActionType::OpenHelpInfoPopup: return "OpenHelpInfoPopup";
    case ActionType::OpenConfirmPurchasePopup: return "OpenConfirmPurchasePopup";
    case ActionType::DEBUG_SkipToFloor: return "DEBUG_SkipToFloor";
    case ActionType::TapRewardCard: return "TapRewardCard";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

// Without a scene the request is dropped, so run operations can go on while no tower scene is
// attached.
void TreasureTowerManager::ChangeSceneState(TreasureTowerViewState state, std::shared_ptr<TreasureTowerActionParams> params) {
  if (m_scene) m_scene->TryChangeState(state, std::move(params));
}

// The queue.

void TreasureTowerManager::EnqueueTreasureTowerAction(ActionType type, std::shared_ptr<TreasureTowerActionParams> params,
                                                      bool skipQueueLimit) {
  // With an entry still waiting, a new action is dropped unless the caller lifts the limit, so
  // quick repeated taps don't pile up. An action that does get in is pumped in the same call; if
  // older entries wait, the oldest one runs first.
  if (!skipQueueLimit && !_userInteractionQueue.empty()) return;
  _userInteractionQueue.emplace_back(TreasureTowerAction(type, std::move(params)));
  PumpActionQueue();
}

// Handles one entry per call. The entry leaves the queue before it runs, so an action that
// enqueues a follow-up while executing doesn't find itself still in the way.
void TreasureTowerManager::PumpActionQueue() {
  if (_userInteractionQueue.empty()) return;
  std::optional<TreasureTowerAction> head = std::move(_userInteractionQueue.front());
  _userInteractionQueue.erase(_userInteractionQueue.begin());
  // An action arriving while the scene is busy is dropped unexecuted.
  if (!CanExecuteActionInCurrentState()) return;
  // Entries are optional, and an empty one is logged and discarded; the next pump goes on with the
  // entry behind it.
  if (!head) {
    LogError("Failed to execute next user interaction in queue, null entry!");
    return;
  }
  ExecuteAction(*head);
}

// False without a scene, so queued actions are dropped then too.
bool TreasureTowerManager::CanExecuteActionInCurrentState() const { return m_scene && IsWaitingForInput(m_scene->State()); }

// Shared end of a free jar pick and of a bonus purchase: both report click_jar with the reward,
// add it to the earned rewards in the params and start the reveal. With no reward it does nothing,
// and the scene keeps its state; the callers rely on this when a claim or a charge failed.
void TreasureTowerManager::CommonRewardSteps(const std::optional<SaveData_TreasureTowerReward>& reward,
                                             const std::shared_ptr<TreasureTowerActionParams>& params) {
  if (!reward) return;
  const TreasureTowerAction action(ActionType::SelectJar, params);
  FunnelEvent(FunnelSteps::click_jar, &action, false, true, VisibleStatus::unset, false, false, nullptr, &*reward);
  if (params) {
    if (!params->EarnedRewards) params->EarnedRewards.emplace();
    // The params are shared with the scene, so the reward is added before the state change for the
    // reveal to find it. The filled list is also what makes SelectJar refuse a second free pick
    // with the same params.
    params->EarnedRewards->push_back(*reward);
  }
  ChangeSceneState(TreasureTowerViewState::RevealReward, params);
}

// Maps one action to its run operation and the scene state that follows. Cases that handle their
// action return, so what reaches the log line at the end is Unset, the debug skip or a value
// outside the enumeration. The state change generally comes after the run was altered, so the
// scene draws the new values.
void TreasureTowerManager::ExecuteAction(const TreasureTowerAction& action) {
  const std::shared_ptr<TreasureTowerActionParams>& params = action.ActionParams;
  // A missing wallet hook counts as not being able to afford the price, which leads to the shop
  // rather than to a free purchase.
  const auto canAffordGems = [this](std::int64_t price) {
    return m_services.canAfford && m_services.canAfford(CurrencyID::Premium, price);
  };
  // The scene is told that the shop opened before it opens, because without timed steps
  // OpenGemShop reports the closing within the same call.
  const auto shopForShortGems = [this] {
    if (m_services.storeFunnelOpen) m_services.storeFunnelOpen("treasure_tower");
    if (m_scene) m_scene->OnShopOpened();
    OpenGemShop(true);
  };
  switch (action.Type) {
    case ActionType::SelectJar: {
      if (!params) return LogError("SelectJar TreasureTowerAction requires Action Params");
      SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
      if (!run) return LogError("Failed to execute SelectJar TreasureTowerAction! No active run!");
      SaveData_TreasureTowerFloorInstance* floor = GetActiveFloor();
      if (!floor) return LogError("Failed to execute SelectJar TreasureTowerAction! No active floor!");
      if (params->EarnedRewards && !params->EarnedRewards->empty())
        return LogError("Failed to execute SelectJar TreasureTowerAction! Already earned free reward for this floor!");
      // A zomblin on the floor is passed over when the player already paid to continue here or
      // when the cooldown of an earlier payment still runs. Otherwise the pick reveals the zomblin
      // and no reward is confirmed.
      if (!floor->IsZomblin || floor->DidPayToContinue || run->ZomblinCooldown > 0) {
        CommonRewardSteps(OnFreeRewardClaimed(), params);
      } else {
        OnRevealZomblin();
        ChangeSceneState(TreasureTowerViewState::RevealZomblin, params);
      }
      return;
    }
    // Asks for confirmation and leaves the run untouched; the matching confirm action grants the
    // rewards.
    case ActionType::RequestLeaveWithRewards:
      FunnelEvent(FunnelSteps::manual_exit, &action);
      return ChangeSceneState(TreasureTowerViewState::WaitingForConfirmLeaveWithRewards, params);
    case ActionType::ConfirmLeaveWithRewards: {
      FunnelEvent(FunnelSteps::manual_exit_confirm, &action);
      // Read before the rewards are granted, because GetIndexOfCurrentFloor answers 0 without an
      // active run and would then choose the direct exit. A player who leaves with no floor
      // completed skips the collect screen.
      const std::int32_t completed = GetIndexOfCurrentFloor();
      FunnelEvent(FunnelSteps::leave, &action);
      // The rewards are granted (and saved with their granted mark) before the scene may close the
      // run on its way out, so a kill in between leaves a granted run or a run still open, never a
      // closed run that was not granted.
      OnExitWithRewards(nullptr);
      ChangeSceneState(completed == 0 ? TreasureTowerViewState::ExitFeature : TreasureTowerViewState::CollectRewards,
                       completed == 0 ? params : nullptr);
      return;
    }
    case ActionType::CancelLeaveWithRewards:
      FunnelEvent(FunnelSteps::manual_exit_cancel, &action);
      return ChangeSceneState(TreasureTowerViewState::RevealJars, params);
    // Where purchases are not allowed there is no offer to continue, so the confirmation is
    // skipped and both the give_up and the leave events are sent.
    case ActionType::RequestLeaveWithoutRewards:
      FunnelEvent(FunnelSteps::give_up, &action);
      if (m_services.purchasesAllowed && m_services.purchasesAllowed())
        return ChangeSceneState(TreasureTowerViewState::WaitingForConfirmLeaveWithoutRewards, params);
      [[fallthrough]];
    case ActionType::ConfirmLeaveWithoutRewards:
      FunnelEvent(FunnelSteps::leave, &action);
      return ChangeSceneState(TreasureTowerViewState::ExitFeature, nullptr);
    case ActionType::PayToContinue: {
      const std::int32_t price = GetPayToContinueGemCost();
      // Short gems open the shop and leave the run unchanged; the player has to choose to continue
      // again afterwards.
      if (!canAffordGems(price)) return shopForShortGems();
      FunnelEvent(FunnelSteps::zomblins_continue, &action);
      // The scene moves on to the jars only if the charge went through; on failure it stays where
      // it was.
      if (OnPayToSkipZomblin(price)) ChangeSceneState(TreasureTowerViewState::RevealJars, params);
      return;
    }
    case ActionType::W2EToContinue:
      FunnelEvent(FunnelSteps::zomblins_continue, &action);
      (void)OnTryW2EToSkipZomblin(params);
      LogError("Failed to show rewarded video for Treasure Tower Continue after Zomblin");
      return ChangeSceneState(TreasureTowerViewState::WaitingForZomblinResponse, params);
    case ActionType::CancelLeaveWithoutRewards:
      return ChangeSceneState(TreasureTowerViewState::WaitingForZomblinResponse, params);
    case ActionType::TopFloorInteraction:
      return ChangeSceneState(TreasureTowerViewState::AnimateTopFloorInteraction, params);
    case ActionType::ClaimTopFloorRewards: {
      // The action may come without params, so a new object is made to carry the rewards. It is
      // filled before the state change, because the claim animation gets the same object.
      std::shared_ptr<TreasureTowerActionParams> claim = params ? params : std::make_shared<TreasureTowerActionParams>();
      if (!claim->EarnedRewards) claim->EarnedRewards.emplace();
      if (auto rewards = OnTopFloorRewardClaimed())
        claim->EarnedRewards->insert(claim->EarnedRewards->end(), rewards->begin(), rewards->end());
      ChangeSceneState(TreasureTowerViewState::AnimateTopFloorClaimRewards, claim);
      // Rebuilt around the filled params, since the original action may have carried none and the
      // exit should receive the rewards claimed here.
      const TreasureTowerAction claimed(action.Type, claim);
      OnExitWithRewards(&claimed);
      return;
    }
    case ActionType::PurchaseBonusItem: {
      if (!params) return LogError("PurchaseBonusItem Action requires ActionParams!");
      if (!params->IsBonusUpsell) return LogError("PurchaseBonusItem Action requires this to be Bonus Upsell");
      // Tested before the other purchase conditions, so a player short of gems is taken to the
      // shop instead of ending in a log entry.
      if (!canAffordGems(GetBonusRewardGemCost())) {
        if (m_scene) m_scene->OnShopOpened();
        if (m_services.storeFunnelOpen) m_services.storeFunnelOpen("treasure_tower");
        return OpenGemShop(true);
      }
      if (!CanPurchaseBonusReward()) return LogError("Cannot purchase bonus reward");
      // The partner counts the purchase first; it goes ahead only once counted.
      PurchasedGacha([this, params](bool allowed) {
        if (!allowed) return LogError("Cannot purchase bonus reward: the daily purchase limit did not count it");
        // The floor is fetched again because the answer may come later, when the run may have
        // moved on or ended.
        const SaveData_TreasureTowerFloorInstance* floor = GetActiveFloor();
        if (!floor) return LogError("Cannot purchase bonus reward: the floor is gone");
        // Reward 0 is the free one, so the first purchase, with 0 bought so far, takes reward 1.
        CommonRewardSteps(OnPayForBonusReward(floor->BonusRewardsPurchased + 1), params);
      });
      return;
    }
    case ActionType::ContinueJackpotFloor:
      FunnelEvent(FunnelSteps::continue_, &action);
      return ChangeSceneState(TreasureTowerViewState::RevealMissedRewards, nullptr);
    // Plays the floor transition without counting a floor as completed, unlike CompleteFloor
    // below.
    case ActionType::ResumeRunFromFloor:
      return ChangeSceneState(TreasureTowerViewState::TransitionFloor, nullptr);
    case ActionType::CompleteFloor:
      // Sent before OnFloorComplete raises the floor count, so the event still belongs to the
      // floor being left.
      FunnelEvent(FunnelSteps::continue_, &action);
      OnFloorComplete();
      return ChangeSceneState(TreasureTowerViewState::TransitionFloor, nullptr);
    case ActionType::OpenGemShop:
      if (m_services.uiEvent) m_services.uiEvent("treasure_tower_shop_button", "in_tt");
      if (m_scene) m_scene->OnShopOpened();
      return OpenGemShop(params && params->FromCannotAfford);
    case ActionType::OpenRarityInfoPopup:
      if (m_scene) m_scene->OnRarityInfoPopupOpened();
      return;
    case ActionType::OpenHelpInfoPopup:
      if (m_services.showStackedDialog) m_services.showStackedDialog(kHowToPlayPrefab);
      return;
    case ActionType::OpenConfirmPurchasePopup: {
      if (!m_services.showConfirmPurchase) return;
      TreasureTowerServices::ConfirmPurchase confirm;
      confirm.headerTerm = "Dialogs/TreasureTower_Header_BonusReward";
      confirm.bodyTerm = "Dialogs/TreasureTower_Dialogue_BonusReward";
      confirm.price = GetBonusRewardGemCost();
      // Both answers go back through the queue, so the scene's state is tested again when the
      // player answers. They carry the same params object the popup was opened with.
      confirm.onConfirm = [this, params] { EnqueueTreasureTowerAction(ActionType::PurchaseBonusItem, params); };
      confirm.onCannotAfford = [this, params] {
        // Remembered in the params so that OpenGemShop learns the player came here short of gems.
        if (params) params->FromCannotAfford = true;
        EnqueueTreasureTowerAction(ActionType::OpenGemShop, params);
      };
      m_services.showConfirmPurchase(std::move(confirm));
      return;
    }
    case ActionType::TapRewardCard:
      if (!params) return LogError("TapRewardCard TreasureTowerAction requires Action Params");
      if (!params->RewardCardData)
        return LogError("Failed to execute TapRewardCard TreasureTowerAction! No reward card data!");
      // A reward without a prefab name is passed on with an empty name.
      if (m_services.showItemInfo)
        m_services.showItemInfo(params->RewardCardData->Reward.Prefab.value_or(""), params->RewardCardData->Reward.Amount);
      return;
    case ActionType::Unset:
    case ActionType::DEBUG_SkipToFloor:
      break;
  }
  LogError("Undefined TreasureTowerAction type " + ToString(action.Type));
}

// The gem shop.

void TreasureTowerManager::OpenGemShop(bool cannotAfford) {
  // Remembered so that the closing is reported only to the scene that was there at the opening; a
  // scene that replaced it in the meantime, or none, hears nothing.
  ITreasureTowerScene* scene = m_scene;
  const auto closed = [this, scene] {
    if (m_scene && m_scene == scene) m_scene->OnShopClosed();
  };
  if (m_services.shopV2Enabled && m_services.shopV2Enabled()) {
    if (m_services.openShopV2Gems) m_services.openShopV2Gems(cannotAfford, closed);
    return;
  }
  // Remembers whether the event system was really switched off. The wait for the popup switches it
  // on again only in that case, so a missing hook or one that answered false leaves it alone.
  _eventSystem = m_services.setEventSystemActive && m_services.setEventSystemActive(false);
  if (m_services.showStackedDialog) m_services.showStackedDialog(kPremiumShopPrefab);
  WaitForPopupClosed(closed, std::nullopt);
}

// Watches the shop by polling: each step runs after a delay of 0.1, looks at the current dialog
// and schedules the next step until none is showing. The callback then runs once. The dialog seen
// last travels along as an argument, so the event system is switched when the dialog changes and
// not on each step.
void TreasureTowerManager::WaitForPopupClosed(std::function<void()> callback,
                                              std::optional<TreasureTowerServices::CurrentDialog> last) {
  if (!m_services.later) {
    // Without timed steps nothing watches the shop: the event system comes back at once.
    if (_eventSystem && m_services.setEventSystemActive) m_services.setEventSystemActive(true);
    if (callback) callback();
    return;
  }
  m_services.later(0.1, [this, callback = std::move(callback), last = std::move(last)]() mutable {
    const std::optional<TreasureTowerServices::CurrentDialog> current =
        m_services.currentDialog ? m_services.currentDialog() : std::nullopt;
    // A missing dialog hook also counts as closed, which ends the polling instead of letting it
    // run on for good.
    if (!current || !current->showing) {
      if (_eventSystem && m_services.setEventSystemActive) m_services.setEventSystemActive(true);
      _eventSystem = false;
      if (callback) callback();
      return;
    }
    // A dialog stacked on the shop: the older toolkit's dialogs take their taps without the scene's
    // event system, the engine UI's need it.
    if (_eventSystem && (!last || last->identity != current->identity || last->prefab != current->prefab)) {
      // A dialog whose prefab name contains "UGUI" gets the event system switched on, another one
      // gets it switched off.
      if (m_services.setEventSystemActive) m_services.setEventSystemActive(current->prefab.find("UGUI") != std::string::npos);
      last = current;
    }
    WaitForPopupClosed(std::move(callback), std::move(last));
  });
}

// Run operations.

std::optional<SaveData_TreasureTowerReward> TreasureTowerManager::OnFreeRewardClaimed() {
  SaveData_TreasureTowerFloorInstance* floor = GetActiveFloor();
  if (!floor || floor->Rewards.empty()) return std::nullopt;
  floor->ConfirmedRewards.push_back(floor->Rewards.front());
  return floor->Rewards.front();
}

void TreasureTowerManager::OnRevealZomblin() {
  SaveData_TreasureTowerFloorInstance* floor = GetActiveFloor();
  if (!floor) return;
  FunnelEvent(FunnelSteps::zomblins_appeared);
  // Saved at once, so the zomblin the player has seen stays on record if the game is closed before
  // the player decides.
  floor->DidSeeZomblin = true;
  Save();
}

// Moves the run on by one floor and saves once at the end, so the cooldown and the floor count
// reach the save together.
void TreasureTowerManager::OnFloorComplete() {
  SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  if (run) {
    // Done before the floor count rises, because IsJackpotFloor looks at the current floor.
    // Jackpot floors don't use up cooldown: a cooldown of 2 is still 2 after a jackpot floor and 1
    // after an ordinary one.
    if (run->ZomblinCooldown > 0 && !IsJackpotFloor()) run->ZomblinCooldown -= 1;
    run->CompletedFloors += 1;
    if (IsAtTopFloor() && run->TopFloorInstance) run->TopFloorInstance->DidClaim = true;
  }
  Save();
}

// Charges gems to get past the zomblin on the current floor. The checks that can fail come before
// the charge, so a refusal costs nothing and changes nothing in the run; a failed charge likewise
// returns before the run is altered.
bool TreasureTowerManager::OnPayToSkipZomblin(std::int32_t gemCost) {
  if (!m_services.purchasesAllowed || !m_services.purchasesAllowed()) {
    LogError("Cannot pay to continue after Zomblin, purchases are disabled!");
    return false;
  }
  const std::string cannotAfford = "Cannot pay to continue after Zomblin, cannot afford " + std::to_string(gemCost) + " gems";
  if (!m_services.canAfford || !m_services.canAfford(CurrencyID::Premium, gemCost)) {
    LogError(cannotAfford);
    return false;
  }
  SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  SaveData_TreasureTowerFloorInstance* floor = GetActiveFloor();
  if (!run || !floor) {
    LogError("Cannot pay to continue after Zomblin, no active floor!");
    return false;
  }
  // The charge and the continue it buys are saved together, after both happened.
  if (!m_services.charge ||
      !m_services.charge(CurrencyID::Premium, gemCost, kSpendPayToContinue, {})) {
    LogError(cannotAfford);
    return false;
  }
  // Covers the current floor, while the cooldown below covers later ones. The skip count raises
  // the price of the next continue in GetPayToContinueGemCost.
  floor->DidPayToContinue = true;
  run->NumZomblinSkips += 1;
  // The floor just paid for also counts down when it is completed, unless it is a jackpot floor: a
  // configured 3 is 2 on the next floor. Without config data the old value stays.
  if (m_experimentData && m_experimentData->DataConfig) run->ZomblinCooldown = m_experimentData->DataConfig->ZomblinCooldown;
  // Stored as a floor number counted from 1, which ShouldShowThreeJars compares with the current
  // index plus 1. With 4 floors completed this is 5, and it stops matching once floor 5 is done.
  _showThreeJarsFloorNum = run->CompletedFloors + 1;
  run->GemSpend += gemCost;
  TestKillPoint::Reach("treasure_tower.continue_charged");
  // Run and wallet go into one save, so a reload can't find the gems gone without the continue, or
  // the continue without the charge.
  SaveWithWallet();
  TestKillPoint::Reach("treasure_tower.continue_saved");
  if (m_scene) m_scene->ShowThreeJars();
  return true;
}

// Buys the reward at the given index for the price of the current floor. Index and definition are
// checked before the gems are charged, so a reward that can't be handed out costs nothing. On a
// floor with one reward, index 1 is out of range and the purchase is refused.
std::optional<SaveData_TreasureTowerReward> TreasureTowerManager::OnPayForBonusReward(std::int32_t rewardIndex) {
  const std::int32_t price = GetBonusRewardGemCost();
  SaveData_TreasureTowerFloorInstance* floor = GetActiveFloor();
  if (!floor) return std::nullopt;
  const std::string floorId = floor->ConfigID.value_or("");
  if (rewardIndex < 0 || rewardIndex >= static_cast<std::int32_t>(floor->Rewards.size())) {
    LogError("Cannot purchase bonus reward " + std::to_string(rewardIndex) + " for floor " + floorId +
             "! No reward definition found");
    return std::nullopt;
  }
  // Copied out of the floor, so the value returned does not depend on the save data staying as it
  // is.
  const SaveData_TreasureTowerReward reward = floor->Rewards[static_cast<std::size_t>(rewardIndex)];
  const std::string name = reward.Prefab.value_or("");
  if (!m_services.isKnownDefinition || !m_services.isKnownDefinition(name)) {
    LogError("Cannot purchase bonus reward " + name + " for floor " + floorId + ", invalid definition!");
    return std::nullopt;
  }
  if (!m_services.charge || !m_services.charge(CurrencyID::Premium, price, kSpendBonusReward, name)) {
    LogError("Cannot purchase bonus reward " + name + " for floor " + floorId + ", the gems could not be charged");
    return std::nullopt;
  }
  floor->ConfirmedRewards.push_back(reward);
  if (SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance()) run->GemSpend += price;
  // Counts towards the limit of one purchase per floor in CanPurchaseBonusReward.
  floor->BonusRewardsPurchased += 1;
  // The bought reward is saved with the charge rather than left to the floor's completion.
  TestKillPoint::Reach("treasure_tower.bonus_charged");
  SaveWithWallet();
  TestKillPoint::Reach("treasure_tower.bonus_saved");
  return reward;
}

// Marks the top floor as claimed and returns a copy of its rewards. The mark is set in memory
// here; this method itself doesn't save it.
std::optional<std::vector<SaveData_TreasureTowerReward>> TreasureTowerManager::OnTopFloorRewardClaimed() {
  SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  if (!run || !run->TopFloorInstance) {
    LogError("No active run instance found! This seems bad.");
    return std::nullopt;
  }
  run->TopFloorInstance->DidClaim = true;
  return GetTopFloorRewards();
}

// In-run prices.

std::int32_t TreasureTowerManager::GetPayToContinueGemCost() const {
  if (!m_experimentData || !m_experimentData->ContinueRunConfig) {
    LogWarning("Pay to Continue cost data missing, using default value!");
    return 10;
  }
  const TreasureTowerContinueRunConfig& config = *m_experimentData->ContinueRunConfig;
  const SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  std::int32_t base = config.BaseGemCost;
  // A run resumed on a later floor takes its base from a list, one entry per floor from
  // ReturnMinFloor on.
  if (run && run->ReturnedToFloor != 0) {
    static const TreasureTowerContinueRunConfig kDefaults;
    const std::vector<std::int32_t>* bases = &config.ReturnThenContinueBaseGemCosts;
    if (bases->empty()) {
      LogWarning("Return then Continue base costs are empty, using the default costs!");
      bases = &kDefaults.ReturnThenContinueBaseGemCosts;
    }
    const auto last = static_cast<std::int32_t>(bases->size()) - 1;
    // Clamped to the list: with a minimum floor of 5 and three entries, floor 6 takes entry 1,
    // floor 9 takes the last entry, 2, and a floor below 5 takes entry 0.
    base = (*bases)[static_cast<std::size_t>(std::clamp(run->ReturnedToFloor - config.ReturnMinFloor, 0, last))];
  }
  float price = static_cast<float>(base);
  for (std::int32_t skip = 0; run && skip < run->NumZomblinSkips; ++skip) price *= config.GemCostMultiplier;
  price = std::min(price, static_cast<float>(config.MaxGemCost));
  // Fractions are dropped, so 22.5 gems become 22. The cap is applied before this.
  return static_cast<std::int32_t>(std::trunc(price));
}

// Takes the floor's own price or, when overrides are configured, the one for how many jackpot
// floors the run has reached, and then applies the modifier. It answers 0 without an active floor
// config.
std::int32_t TreasureTowerManager::GetBonusRewardGemCost() const {
  const TreasureTowerFloorConfig* floorConfig = GetActiveFloorConfig();
  if (!floorConfig) return 0;
  std::int32_t base = floorConfig->SecondDrawUpsellGemCost;
  if (!m_experimentData || !m_experimentData->JackpotFloorConfig) return base;
  const TreasureTowerJackpotFloorConfig& jackpot = *m_experimentData->JackpotFloorConfig;
  const std::vector<std::int32_t>& overrides = jackpot.SecondDrawUpsellCostOverrides;
  const TreasureTowerRunConfig* runConfig = GetActiveRunConfig();
  if (!overrides.empty() && runConfig) {
    const std::int32_t completed = GetIndexOfCurrentFloor();
    std::int32_t count = 0;
    // Counts jackpot floors up to and including the current one. On the third of them with two
    // overrides, the index is min(2, 1), so the last override goes on applying to later jackpots.
    for (std::int32_t i = 0; i <= completed && i < static_cast<std::int32_t>(runConfig->FloorConfigs.size()); ++i)
      if (IsJackpotFloor(runConfig->FloorConfigs[static_cast<std::size_t>(i)])) ++count;
    if (count > 0) base = overrides[static_cast<std::size_t>(std::min<std::int32_t>(count - 1, static_cast<std::int32_t>(overrides.size()) - 1))];
  }
  // Nearest whole gem, halves to the even one (the default rounding mode).
  return static_cast<std::int32_t>(std::nearbyint(jackpot.SecondDrawUpsellModifier * static_cast<float>(base)));
}

bool TreasureTowerManager::CanPurchaseBonusReward() const {
  const SaveData_TreasureTowerFloorInstance* floor = GetActiveFloor();
  // The free reward must be taken first, one bonus purchase is allowed per floor, and the daily
  // count must be below its limit. A missing purchase hook counts as not allowed.
  return IsJackpotFloor() && m_services.purchasesAllowed && m_services.purchasesAllowed() && floor &&
         !floor->ConfirmedRewards.empty() && floor->BonusRewardsPurchased < 1 && dailyGachaCount < dailyGachaLimit;
}

std::int32_t TreasureTowerManager::GetTotalZomblinCoolDown() const {
  // The configured full length, not what is left of it in the run; 0 without data.
  return m_experimentData && m_experimentData->DataConfig ? m_experimentData->DataConfig->ZomblinCooldown : 0;
}

// Run queries.

SaveData_TreasureTowerRunInstance* TreasureTowerManager::GetActiveRunInstance() const {
  // Points into the save data, so changes made through it are changes to the save; don't keep the
  // pointer once the run may have been closed.
  return m_saveData && m_saveData->ActiveRunInstance ? &*m_saveData->ActiveRunInstance : nullptr;
}

SaveData_TreasureTowerFloorInstance* TreasureTowerManager::GetActiveFloor() const {
  SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  // The number of completed floors doubles as the index of the current one. At the top floor it
  // equals the size of the list, so there is no active floor and this answers null.
  if (!run || run->CompletedFloors < 0 || run->CompletedFloors >= static_cast<std::int32_t>(run->FloorInstances.size()))
    return nullptr;
  return &run->FloorInstances[static_cast<std::size_t>(run->CompletedFloors)];
}

const TreasureTowerFloorConfig* TreasureTowerManager::GetActiveFloorConfig() const {
  const SaveData_TreasureTowerFloorInstance* floor = GetActiveFloor();
  return floor ? GetFloorConfig(floor->ConfigID) : nullptr;
}

std::int32_t TreasureTowerManager::GetIndexOfCurrentFloor() const {
  const SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  // Answers 0 both on the first floor and without a run, so callers that must tell the two apart
  // have to check the run.
  return run ? run->CompletedFloors : 0;
}

bool TreasureTowerManager::HasCompletedFloor(std::int32_t floorIndex) const {
  const SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  return run && floorIndex < run->CompletedFloors;
}

bool TreasureTowerManager::IsAtTopFloor() const {
  const SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  return run && run->CompletedFloors == static_cast<std::int32_t>(run->FloorInstances.size());
}

TreasureTowerFloorType TreasureTowerManager::GetCurrentFloorType() const {
  const TreasureTowerFloorConfig* config = GetActiveFloorConfig();
  // Invalid covers no run, the top floor and a floor whose config isn't found.
  return config ? config->FloorType : TreasureTowerFloorType::Invalid;
}

TreasureTowerFloorType TreasureTowerManager::GetPreviousFloorType() const {
  const SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  const auto floors = run ? static_cast<std::int32_t>(run->FloorInstances.size()) : 0;
  // Default is also the answer on the first floor, on the last regular floor and at the top: with
  // 10 floors, a type is looked up for 1 to 8 completed floors.
  if (!run || run->CompletedFloors >= floors - 1 || run->CompletedFloors < 1) return TreasureTowerFloorType::Default;
  const auto& below = run->FloorInstances[static_cast<std::size_t>(run->CompletedFloors - 1)];
  if (!below.ConfigID || below.ConfigID->empty()) return TreasureTowerFloorType::Default;
  const TreasureTowerFloorConfig* config = m_data.Floor(*below.ConfigID);
  return config ? config->FloorType : TreasureTowerFloorType::Default;
}

bool TreasureTowerManager::IsJackpotFloor() const { return ::ashvale::IsJackpotFloor(GetCurrentFloorType()); }

bool TreasureTowerManager::IsJackpotFloor(const std::string& floorConfigId) const {
  if (floorConfigId.empty()) return false;
  const TreasureTowerFloorConfig* config = m_data.Floor(floorConfigId);
  return config && ::ashvale::IsJackpotFloor(config->FloorType);
}

// Searches from the current floor upwards, so a jackpot floor the player stands on is its own
// answer. It walks the run's config, skips floors the data doesn't know and gives -1 when none
// follows.
std::int32_t TreasureTowerManager::IndexOfNextFloorOf(bool superOnly) const {
  const SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  const TreasureTowerRunConfig* config = run ? GetActiveRunConfig() : nullptr;
  if (!config) return -1;
  for (auto i = static_cast<std::size_t>(std::max(0, run->CompletedFloors)); i < config->FloorConfigs.size(); ++i) {
    const TreasureTowerFloorConfig* floor = m_data.Floor(config->FloorConfigs[i]);
    if (!floor) continue;
    if (superOnly ? floor->FloorType == TreasureTowerFloorType::SuperJackpot : ::ashvale::IsJackpotFloor(floor->FloorType))
      return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t TreasureTowerManager::GetIndexOfNextJackpotFloor() const { return IndexOfNextFloorOf(false); }
std::int32_t TreasureTowerManager::GetIndexOfNextSuperJackpotFloor() const { return IndexOfNextFloorOf(true); }

std::int32_t TreasureTowerManager::GetNumFloorsUntilNextJackpotFloor() const {
  const std::int32_t next = GetIndexOfNextJackpotFloor();
  // With 2 floors completed and the next jackpot at index 5 this gives 3; on a jackpot floor it
  // gives 0. The -1 for none is passed on rather than subtracted from.
  return next < 0 ? -1 : next - GetIndexOfCurrentFloor();
}

std::int32_t TreasureTowerManager::GetNumFloorsUntilSuperJackpotFloor() const {
  const std::int32_t next = GetIndexOfNextSuperJackpotFloor();
  return next < 0 ? -1 : next - GetIndexOfCurrentFloor();
}

std::int32_t TreasureTowerManager::GetNumFloorsUntilTopFloor() const {
  const TreasureTowerRunConfig* config = GetActiveRunInstance() ? GetActiveRunConfig() : nullptr;
  // The top floor sits one past the last configured one: with 10 floors and 4 completed, 6 remain,
  // and at the top 0.
  return config ? static_cast<std::int32_t>(config->FloorConfigs.size()) - GetIndexOfCurrentFloor() : -1;
}

std::int32_t TreasureTowerManager::GetIndexOfTopFloor() const {
  const TreasureTowerRunConfig* config = GetActiveRunInstance() ? GetActiveRunConfig() : nullptr;
  return config ? static_cast<std::int32_t>(config->FloorConfigs.size()) : -1;
}

bool TreasureTowerManager::ShouldShowThreeJars() const {
  // -1 means that no floor is marked. OnPayToSkipZomblin sets the mark, so three jars show just
  // for the floor that was paid for.
  return _showThreeJarsFloorNum != -1 && _showThreeJarsFloorNum == GetIndexOfCurrentFloor() + 1;
}

// Rebuilds a member list on each call, grand prize first. The reference returned shows the new
// contents after the next call, so copy the list to keep it, as OnTopFloorRewardClaimed does.
const std::vector<SaveData_TreasureTowerReward>& TreasureTowerManager::GetTopFloorRewards() {
  _topFloorRewards.clear();
  const SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  if (!run || !run->TopFloorInstance) return _topFloorRewards;
  if (run->TopFloorInstance->GrandPrize) _topFloorRewards.push_back(*run->TopFloorInstance->GrandPrize);
  _topFloorRewards.insert(_topFloorRewards.end(), run->TopFloorInstance->OtherRewards.begin(),
                          run->TopFloorInstance->OtherRewards.end());
  return _topFloorRewards;
}

}  // namespace ashvale

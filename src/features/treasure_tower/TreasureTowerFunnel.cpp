// The tower's analytics: the funnel event of each step with the run's identity, floor, price and
// reward texts; the seen flags of the beacon and the HUD icon; the tutorial and start events.

#include <nlohmann/json.hpp>

#include "features/treasure_tower/TreasureTowerManager.h"

namespace ashvale {
namespace {

// One reward as the funnel writes it: the name as a JSON text (quotes and controls escaped), a colon
// and the amount, in braces.
std::string RewardEntry(const SaveData_TreasureTowerReward& reward) {
  // The JSON library adds the quotes and escapes, so a name with a quote in it cannot break the
  // text: "Coins" with 50 gives {"Coins":50}. A reward without a name is written with an empty
  // one. The library throws on a name that is not valid UTF-8.
  return "{" + nlohmann::json(reward.Prefab.value_or("")).dump() + ":" + std::to_string(reward.Amount) + "}";
}

// The list's text: "[" + entries each followed by a comma, the last character dropped, "]". An empty
// list drops the bracket itself, as the format does.
std::string CloseList(std::string text) {
  // Needs a text of at least one character, which holds because the callers start with the opening
  // bracket. "[a,b," becomes "[a,b]".
  text.pop_back();
  return text + "]";
}

}  // namespace

std::string TreasureTowerManager::RewardsStringBuilder(const std::vector<SaveData_TreasureTowerReward>& rewards) {
  std::string text = "[";
  // Each entry brings its own trailing comma, which CloseList relies on. Two rewards give
  // [{"Coins":50},{"Gems":2}].
  for (const SaveData_TreasureTowerReward& reward : rewards) text += RewardEntry(reward) + ",";
  return CloseList(std::move(text));
}

// Lists what the run has earned: the confirmed rewards of each floor in order, then the top
// floor's prizes if they were claimed. With a reward given, the top floor's part stops just before
// it, so that GrandRewardEndRunStringFixer can add that reward as the last entry.
std::string TreasureTowerManager::EndRunRewardsStringBuilder(const SaveData_TreasureTowerReward* topFloorReward) const {
  const SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  // Without a run the result is an empty text with no brackets, and the error is logged.
  if (!run) {
    LogError("No active run instance found! This seems bad.");
    return {};
  }
  std::string text = "[";
  for (const SaveData_TreasureTowerFloorInstance& floor : run->FloorInstances)
    for (const SaveData_TreasureTowerReward& reward : floor.ConfirmedRewards) text += RewardEntry(reward) + ",";
  const SaveData_TreasureTowerTopFloor* top = run->TopFloorInstance ? &*run->TopFloorInstance : nullptr;
  if (top && top->DidClaim) {
    // No given reward means the whole prize list is wanted, as for the finish step: the grand
    // prize first, then the others.
    if (!topFloorReward) {
      if (top->GrandPrize) text += RewardEntry(*top->GrandPrize) + ",";
      for (const SaveData_TreasureTowerReward& reward : top->OtherRewards) text += RewardEntry(reward) + ",";
    } else {
      // The prizes granted before the given one.
      const bool grandIsGiven = top->GrandPrize && top->GrandPrize->Prefab == topFloorReward->Prefab;
      // The grand prize counts as granted first. If it is the given reward, none of the top
      // floor's prizes is listed yet; otherwise it comes before the others.
      if (top->GrandPrize && !grandIsGiven) text += RewardEntry(*top->GrandPrize) + ",";
      if (!grandIsGiven)
        for (const SaveData_TreasureTowerReward& reward : top->OtherRewards) {
          // Prizes are matched by name alone, so the list stops at the first one with that name
          // whatever its amount. With grand prize G, others A, B, C and B given, the top floor
          // adds G and A. A name that matches none lists them all.
          if (reward.Prefab == topFloorReward->Prefab) break;
          text += RewardEntry(reward) + ",";
        }
    }
  }
  return CloseList(std::move(text));
}

std::string TreasureTowerManager::GrandRewardEndRunStringFixer(std::string text, const SaveData_TreasureTowerReward& reward) {
  // Takes off the closing bracket to append one more entry: "[a,b]" with c becomes "[a,b,c]".
  if (!text.empty()) text.pop_back();
  return text + "," + RewardEntry(reward) + "]";
}

// The flags are just ever raised here, one for each status, so seeing the beacon in one status
// does not count for another. A status without a flag changes nothing.
void TreasureTowerManager::UpdateUserHasSeenTTBeacon(VisibleStatus status) {
  if (status == VisibleStatus::other) _userHasSeenTTBeaconOther = true;
  if (status == VisibleStatus::fiveTokens) _userHasSeenTTBeaconFiveTokens = true;
  if (status == VisibleStatus::freeplay) _userHasSeenTTBeaconFreeplay = true;
}

void TreasureTowerManager::UpdateUserHasSeenTTIcon(VisibleStatus status) {
  if (status == VisibleStatus::other) _userHasSeenTTIconOther = true;
  if (status == VisibleStatus::fiveTokens) _userHasSeenTTIconFiveTokens = true;
  if (status == VisibleStatus::freeplay) _userHasSeenTTIconFreeplay = true;
}

bool TreasureTowerManager::GetUserHasSeenTTIcon(VisibleStatus status) const {
  switch (status) {
    case VisibleStatus::other: return _userHasSeenTTIconOther;
    case VisibleStatus::fiveTokens: return _userHasSeenTTIconFiveTokens;
    case VisibleStatus::freeplay: return _userHasSeenTTIconFreeplay;
    // A status that has no flag, such as unset, reads as not seen.
    default: return false;
  }
}

bool TreasureTowerManager::GetUserHasSeenTTBeacon(VisibleStatus status) const {
  switch (status) {
    case VisibleStatus::other: return _userHasSeenTTBeaconOther;
    case VisibleStatus::fiveTokens: return _userHasSeenTTBeaconFiveTokens;
    case VisibleStatus::freeplay: return _userHasSeenTTBeaconFreeplay;
    default: return false;
  }
}

// The click comes from outside the tower, so no floor, run or price is filled in and no seen flag
// changes; the fields not set here keep their defaults.
void TreasureTowerManager::EntryClickFunnel(TreasureTowerFunnelEventSource source) {
  TreasureTowerFunnelValues v;
  v.step = FunnelSteps::click;
  v.type = TreasureTowerFunnelEventTypes::hub;
  v.source = source;
  v.playStatus = TreasureTowerFunnelEventPlayStatus::none;
  v.zomblinsContinueType = TreasureTowerFunnelEventZomblinsContinueType::none;
  v.visibleStatus = VisibleStatus::unset;
  if (m_services.funnel) m_services.funnel(v);
}

// Collects the values in layers: first the price or floor, then the source, the run's identity and
// the earned rewards, and last what the single step adds. The order matters, because a later layer
// may overwrite an earlier one. Every part is optional, and what is missing leaves its field at
// the default.
void TreasureTowerManager::FunnelEvent(FunnelSteps step, const TreasureTowerAction* action, bool /*extraJarPurchase*/,
                                       bool inTower, VisibleStatus visibleStatus, bool beaconEvent, bool hudEvent,
                                       const CostToPlay* costToPlay, const SaveData_TreasureTowerReward* clickedReward) {
  const SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  TreasureTowerFunnelValues v;
  v.step = step;
  v.visibleStatus = visibleStatus;
  v.cumulativeGemSpent = run && run->GemSpend > 0 ? run->GemSpend : 0;
  // The status is the first that applies: an entry that is free and could also be paid for is
  // reported as free. The price is copied whichever status is chosen.
  if (step == FunnelSteps::start && costToPlay) {
    v.playStatus = costToPlay->IsFreePlay      ? TreasureTowerFunnelEventPlayStatus::free
                   : costToPlay->IsResumeEntry ? TreasureTowerFunnelEventPlayStatus::return_last_floor
                   : costToPlay->CanAfford     ? TreasureTowerFunnelEventPlayStatus::replay
                                               : TreasureTowerFunnelEventPlayStatus::none;
    v.currencyType = costToPlay->CurrencyType;
    v.currencyAmount = costToPlay->AmountToPay;
  } else if (step != FunnelSteps::start && inTower) {
    v.type = TreasureTowerFunnelEventTypes::floor;
    const TreasureTowerFloorConfig* config = GetActiveFloorConfig();
    // The top floor is asked for first, so it is reported as such whatever the config says. The
    // cast needs both enums to keep the same numbers for the same floor types.
    v.floorType = IsAtTopFloor() ? TreasureTowerFunnelFloorType::TopFloor
                  : config       ? static_cast<TreasureTowerFunnelFloorType>(config->FloorType)
                                 : TreasureTowerFunnelFloorType::Invalid;
  }
  // The seen flags are raised here as part of reporting, even when no funnel service is there to
  // send the event. If both the beacon and the HUD flag are given, the HUD icon is written last
  // and is the source that gets sent.
  if (visibleStatus != VisibleStatus::unset) {
    if (beaconEvent) {
      UpdateUserHasSeenTTBeacon(visibleStatus);
      v.source = TreasureTowerFunnelEventSource::beacon;
    }
    if (hudEvent) {
      UpdateUserHasSeenTTIcon(visibleStatus);
      v.source = TreasureTowerFunnelEventSource::hud_icon;
    }
  }
  if (run) {
    // The floor being played is one past the completed ones: with none completed the id is "1".
    v.floorId = std::to_string(run->CompletedFloors + 1);
    v.instanceId = run->InstanceID.value_or("");
    v.theme = run->ThemeID.value_or("");
    v.bucketName = run->BucketID.value_or("");
  }
  // The finish and grand prize steps build their own lists from the run further down, and the
  // first three steps report no rewards; the others take what the scene has earned so far.
  const bool listsRewards = step != FunnelSteps::visible && step != FunnelSteps::click && step != FunnelSteps::start &&
                            step != FunnelSteps::finish && step != FunnelSteps::grand_rewards_granted;
  if (listsRewards && sceneEarnedRewards) {
    const std::vector<SaveData_TreasureTowerReward> earned = sceneEarnedRewards();
    // An empty list leaves the field unset rather than sending the bare text of an empty list.
    if (!earned.empty()) v.rewards = RewardsStringBuilder(earned);
  }
  const TreasureTowerActionParams* params = action ? action->ActionParams.get() : nullptr;
  switch (step) {
    case FunnelSteps::click_jar: {
      if (clickedReward) {
        v.rewardWon = clickedReward->Prefab.value_or("");
        v.rewardAmountWon = clickedReward->Amount;
      }
      // Jars are counted from one in the event, so index 2 is sent as 3 and zero is left to mean
      // that no jar was given.
      v.jarNumberClicked = params ? params->SelectedJarIndex + 1 : 0;
      const SaveData_TreasureTowerFloorInstance* floor = GetActiveFloor();
      // A price belongs to the jar click when the floor's bonus rewards were bought; otherwise the
      // currency fields stay as they are.
      if (floor && floor->BonusRewardsPurchased > 0) {
        v.currencyType = CurrencyID::Premium;
        v.currencyAmount = GetBonusRewardGemCost();
      }
      break;
    }
    case FunnelSteps::continue_:
      if (params && params->MissedRewards && !params->MissedRewards->empty())
        v.remainingRewards = RewardsStringBuilder(*params->MissedRewards);
      break;
    case FunnelSteps::zomblins_continue:
      // The gem price is filled in for each way to continue, and the type below tells whether gems
      // or the other way was used.
      v.currencyType = CurrencyID::Premium;
      v.currencyAmount = GetPayToContinueGemCost();
      if (action)
        v.zomblinsContinueType = action->Type == TreasureTowerAction::ActionType::PayToContinue
                                     ? TreasureTowerFunnelEventZomblinsContinueType::gems
                                 : action->Type == TreasureTowerAction::ActionType::W2EToContinue
                                     ? TreasureTowerFunnelEventZomblinsContinueType::w2e
                                     : TreasureTowerFunnelEventZomblinsContinueType::none;
      break;
    case FunnelSteps::finish: v.rewards = EndRunRewardsStringBuilder(nullptr); break;
    case FunnelSteps::grand_rewards_granted:
      if (clickedReward) {
        // The run's list ends before the clicked prize and the prize is then appended, so the
        // event for each prize shows everything granted up to and including it.
        v.rewards = GrandRewardEndRunStringFixer(EndRunRewardsStringBuilder(clickedReward), *clickedReward);
        v.rewardWon = clickedReward->Prefab.value_or("");
        v.rewardAmountWon = clickedReward->Amount;
      }
      break;
    default: break;
  }
  if (m_services.funnel) m_services.funnel(v);
}

void TreasureTowerManager::TreasureTowerFTUEFunnel(std::int32_t ftueState) const {
  static constexpr const char* kItems[] = {"", "floor_01", "floor_02", "floor_03", "floor_04", "floor_05"};
  // States run from 1 to 5 and index the table directly; its empty first entry stands for the
  // unused state 0. State 3 sends "floor_03", and a state outside the range would read past the
  // table, so it is dropped.
  if (ftueState < 1 || ftueState > 5 || !m_services.tutorialEvent) return;
  m_services.tutorialEvent(kItems[ftueState], ftueState);
}

void TreasureTowerManager::SendTreasureTowerStartStats() const {
  if (m_services.startStats) m_services.startStats();
}

}  // namespace ashvale

// Leaving the tower: the grant of a run's rewards, the closing of a run, runs left open and the loot
// orb of the next camp visit.

#include <utility>

#include "core/TestKillPoint.h"
#include "features/treasure_tower/TreasureTowerManager.h"

namespace ashvale {

// Names are matched exactly, and one that fits none of the four gives kNoCurrency. Nothing here or
// in RewardCurrency stops on that value, so callers test IsCurrencyReward first.
CurrencyID TreasureTowerManager::GetCurrencyOf(const std::string& rewardName) {
  if (rewardName == ChaliceCurrency) return CurrencyID::Energy;
  if (rewardName == DragonHomeDustCurrency) return CurrencyID::Dust;
  if (rewardName == DragonMissionEnergyCurrency) return CurrencyID::DragonMission_Energy;
  if (rewardName == TreasureTowerTokenCurrency) return CurrencyID::TreasureTower_Token;
  return kNoCurrency;
}

// Reports the earning, then credits it. Each service may be unset, and its half is then skipped
// without a log line.
void TreasureTowerManager::RewardCurrency(const SaveData_TreasureTowerReward& reward) {
  const CurrencyID currency = GetCurrencyOf(reward.Prefab.value_or(""));
  if (m_services.earnEvent) m_services.earnEvent(currency, reward.Amount);
  if (m_services.credit) m_services.credit(currency, reward.Amount, EnumEconEarnType::TT_RECEIVE_REWARDS);
}

bool TreasureTowerManager::IsDragonHomeReward(const std::string& rewardName) const {
  return m_services.isHouseItem && m_services.isHouseItem(rewardName);
}

// Makes one record per unit instead of one record with a count: an amount of 3 appends three
// records to the list. Zero or a negative amount appends nothing, and a unit for which no record
// can be made is skipped.
void TreasureTowerManager::AddRewardObjects(const std::string& name, std::int32_t amount, std::vector<QVSyncObject>& into) {
  for (std::int32_t i = 0; i < amount; ++i) {
    std::optional<QVSyncObject> record = m_services.makeRewardObject ? m_services.makeRewardObject(name) : std::nullopt;
    if (record) into.push_back(std::move(*record));
  }
}

// Returns true when the reward has been dealt with here, and the caller must then not pass it to
// AddRewardObjects, or it would be granted twice. False means that neither list was touched.
// Currencies are credited at once, while buildings and house items are only collected for the
// caller.
bool TreasureTowerManager::CheckIsSpecialRewardAndHandle(const SaveData_TreasureTowerReward& reward,
                                                         std::vector<QVSyncObject>& loot,
                                                         std::vector<QVSyncObject>& houseItems) {
  const std::string name = reward.Prefab.value_or("");
  if (IsCurrencyReward(name)) {
    RewardCurrency(reward);
    return true;
  }
  const TreasureTowerServices::BuildingReward building =
      m_services.buildingRewardOf ? m_services.buildingRewardOf(name) : TreasureTowerServices::BuildingReward{};
  // The building's site record is copied once per unit, so an amount of 2 puts two equal records
  // into the loot.
  if (building.isBuilding) {
    for (std::int32_t i = 0; i < reward.Amount; ++i)
      if (building.site) loot.push_back(*building.site);
    return true;
  }
  if (IsDragonHomeReward(name)) {
    for (std::int32_t i = 0; i < reward.Amount; ++i) {
      std::optional<QVSyncObject> record = m_services.makeRewardObject ? m_services.makeRewardObject(name) : std::nullopt;
      // An empty refusal means the item is accepted. A missing record must give a non-empty text,
      // because the move below dereferences the record as soon as the refusal is empty.
      const std::string refusal = !record                     ? std::string("InvalidItem")
                                  : m_services.bringHomeRefusal ? m_services.bringHomeRefusal(*record)
                                                                : std::string();
      if (!refusal.empty()) {
        LogError("Failed to add reward " + name + " to Dragon House! " + refusal);
        continue;
      }
      houseItems.push_back(std::move(*record));
    }
    return true;
  }
  return false;
}

// Unlike floor rewards, these skip CheckIsSpecialRewardAndHandle. The invalidText is a log prefix
// that has to end in a space, since the reward's name is appended directly.
void TreasureTowerManager::GrantTopFloorReward(const SaveData_TreasureTowerReward& reward, const char* invalidText,
                                               std::vector<QVSyncObject>& loot) {
  const std::string name = reward.Prefab.value_or("");
  if (!m_services.isKnownDefinition || !m_services.isKnownDefinition(name)) {
    LogError(std::string(invalidText) + name + "!");
    return;
  }
  // The top floor's prizes are currencies or loot: buildings and house items ride in the orb.
  if (IsCurrencyReward(name))
    RewardCurrency(reward);
  else
    AddRewardObjects(name, reward.Amount, loot);
  FunnelEvent(FunnelSteps::grand_rewards_granted, nullptr, false, InTowerScene(), VisibleStatus::unset, false, false, nullptr,
              &reward);
}

// Grants a run once, without closing it; OnExitFeature does that. Currencies are credited while
// the floors are walked, and objects are gathered into two lists that are handed over at the end.
// The action is used just for the funnel event and is null when CheckForOrphanedRun calls.
void TreasureTowerManager::OnExitWithRewards(const TreasureTowerAction* action) {
  SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  if (!m_saveData || !run) return LogError("No active run instance found! This seems bad.");
  if (run->RewardsGranted) {
    // A run reopened after its grant was saved (the process ended before it was closed).
    LogInfo("The run's rewards were granted already; nothing is granted again");
    return;
  }
  std::vector<QVSyncObject> loot;
  std::vector<QVSyncObject> houseItems;
  for (const SaveData_TreasureTowerFloorInstance& floor : run->FloorInstances) {
    for (const SaveData_TreasureTowerReward& reward : floor.ConfirmedRewards) {
      const std::string name = reward.Prefab.value_or("");
      if (!m_services.isKnownDefinition || !m_services.isKnownDefinition(name)) {
        LogError("Trying to grant invalid reward " + name + "!");
        continue;
      }
      if (CheckIsSpecialRewardAndHandle(reward, loot, houseItems)) continue;
      AddRewardObjects(name, reward.Amount, loot);
    }
  }
  // Reaching the top floor is not enough: its prizes are granted only once DidClaim is set.
  if (run->TopFloorInstance && run->TopFloorInstance->DidClaim) {
    if (run->TopFloorInstance->GrandPrize)
      GrantTopFloorReward(*run->TopFloorInstance->GrandPrize, "Trying to grant invalid Grand Prize reward ", loot);
    for (const SaveData_TreasureTowerReward& reward : run->TopFloorInstance->OtherRewards)
      GrantTopFloorReward(reward, "Trying to grant invalid Top Floor reward ", loot);
  }
  // The loot is parked on the run itself, so it is part of the save and CheckBubbleRewards can
  // turn it into an orb on a camp visit. With no loot the flag stays as it was and no orb is
  // requested on its account.
  if (!loot.empty()) {
    run->ReadyToBubbleLoot = true;
    run->BubbledLoot = std::move(loot);
  }
  FunnelEvent(FunnelSteps::finish, action, false, InTowerScene());
  run->CompletedFloors = 0;
  // Must be set before the save below, so that the grant and its marker are written together. Set
  // afterwards, a restart would find the run ungranted and pay it out again.
  run->RewardsGranted = true;
  TestKillPoint::Reach("treasure_tower.grant_credited");
  if (m_services.saveGrant)
    m_services.saveGrant(*m_saveData, houseItems);
  else
    Save();
  TestKillPoint::Reach("treasure_tower.grant_saved");
}

// Closes the run without granting anything, so a caller that owes rewards runs OnExitWithRewards
// first. Leaving also completes the first-time help, however few of its steps were seen.
void TreasureTowerManager::OnExitFeature() {
  if (!m_saveData) return;
  if (m_saveData->FTUEState && !m_saveData->FTUEState->IsComplete) m_saveData->FTUEState->IsComplete = true;
  if (SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance()) run->DidComplete = true;
  Save();
}

// Acts only in the home camp, on a run that was not marked complete. It settles the floor on which
// the run stopped, then grants and closes as a normal exit would.
void TreasureTowerManager::CheckForOrphanedRun() {
  if (!m_services.inHomeCamp || !m_services.inHomeCamp()) return;
  SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  if (!m_saveData || !run || run->DidComplete) return;
  const bool claimedTop = IsAtTopFloor() && run->TopFloorInstance && run->TopFloorInstance->DidClaim;
  // A claimed top floor or an earlier grant needs no floor to be settled. The second case matters
  // because the grant resets CompletedFloors to 0, so the active floor no longer tells where the
  // run stopped.
  if (!claimedTop && !run->RewardsGranted) {
    SaveData_TreasureTowerFloorInstance* floor = GetActiveFloor();
    if (!floor) return;
    if (floor->DidSeeZomblin && !floor->DidPayToContinue) {
      LogInfo("A run left at an unpaid zomblin is closed without rewards");
      return OnExitFeature();
    }
    // The player paid to go on but had not received a reward yet, so the first one is confirmed
    // for them: with Rewards A, B and C, A is granted.
    if (floor->DidSeeZomblin && floor->DidPayToContinue && floor->ConfirmedRewards.empty() && !floor->Rewards.empty())
      floor->ConfirmedRewards.push_back(floor->Rewards.front());
  }
  LogInfo("A run left open is granted and closed");
  OnExitWithRewards(nullptr);
  // Needed even when OnExitWithRewards returned early for a run already granted, since that path
  // leaves DidComplete unset.
  OnExitFeature();
}

void TreasureTowerManager::CheckBubbleRewards() {
  if (!m_services.inHomeCamp || !m_services.inHomeCamp()) return;
  SaveData_TreasureTowerRunInstance* run = GetActiveRunInstance();
  if (!m_saveData || !run || !run->ReadyToBubbleLoot) return;
  // Stays empty without a beacon config, and the orb service is then called with no position.
  std::optional<std::array<float, 3>> at;
  if (m_experimentData && m_experimentData->BeaconConfig) at = m_experimentData->BeaconConfig->UnlockedPosition;
  // The record goes with the orb in the camp's save set, its loot kept for the record's history.
  run->ReadyToBubbleLoot = false;
  if (!m_services.bubbleLoot || !m_services.bubbleLoot(run->BubbledLoot, at, *m_saveData)) {
    // No orb could be made: the loot keeps waiting for the next camp visit.
    run->ReadyToBubbleLoot = true;
    LogError("The tower's loot orb could not be made; it waits for the next camp visit");
  }
}

}  // namespace ashvale

// The rewards of a dragon mission: the roll at the start with its rising mastery-point chance, the
// rarity of a reward, the quantity scaling by mastery, the repeatable reward's picture and the
// bonus chest chance; and the mission timers with their skip for gems.
#include <algorithm>
#include <cmath>
#include <utility>

#include "board/ObjectPlacement.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "core/TestKillPoint.h"
#include "economy/Currencies.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Decides what a mission gives when it starts and how long it runs. RollMissionRewards picks a
// loot table by mastery, fills the free list and then the paid one, adjusts both where a quota or
// the first-time flow asks for it, and stores the result in the instance. Rarity lookups use
// cached unrolled tables, which the roll reads again for its replacements. Timers keep no
// countdown: the time left is worked out from the stored start, so a skip simply moves the start
// back. Random numbers and tables come from m_services where set, with a global fallback.
constexpr const char* kSkipKillPoint = "DragonMissionSkip_Paid";
// Shared by the rewards and the retries after bad table entries. The count is lowered before it is
// tested, so 19 passes succeed and the 20th stops the roll.
constexpr std::int32_t kRollBudget = 20;

}  // namespace

// --- Random sources and loot

float DragonMissionsManager::RandomFloat() const {
  return m_services.randomFloat ? m_services.randomFloat() : Globals::RandomFloat();
}

// The upper bound is exclusive here and in the service, while Globals::RandomInt gets it lowered
// by one. An empty range returns min without drawing, so a caller indexing a list must check first
// that it is not empty.
std::int32_t DragonMissionsManager::RandomRange(std::int32_t min, std::int32_t maxExclusive) const {
  if (maxExclusive <= min) return min;
  return m_services.randomRange ? m_services.randomRange(min, maxExclusive) : Globals::RandomInt(min, maxExclusive - 1);
}

std::shared_ptr<LootTable> DragonMissionsManager::GetLoot(const std::string& name) const {
  if (name.empty()) return nullptr;
  return m_services.lootTable ? m_services.lootTable(name) : ObjectPlacement::TryGetLoot(name);
}

DragonMissionsServices::LootRoll DragonMissionsManager::RollLoot(LootTable& table) const {
  return m_services.rollLoot ? m_services.rollLoot(table) : table.DropWeightedPrefabWithQuantities();
}

// Without a definitions service no prefab is valid, and a roll then accepts nothing but mastery
// points.
bool DragonMissionsManager::IsObjectDefinition(const std::string& prefab) const {
  return !prefab.empty() && m_services.definitions && m_services.definitions(prefab) != nullptr;
}

// Unrolls a table on first use and keeps the result by name. A missing table returns null and is
// not remembered, so the next call looks for it again; a stored one is not unrolled again while
// its entry stands.
const LootTable::Pairs* DragonMissionsManager::UnrolledLootTable(const std::string& name) {
  if (const auto found = _cachedUnrolledLootTables.find(name); found != _cachedUnrolledLootTables.end())
    return &found->second;
  const std::shared_ptr<LootTable> table = GetLoot(name);
  if (!table) return nullptr;
  return &_cachedUnrolledLootTables.emplace(name, table->GetUnrolledWeightedLootPairs()).first->second;
}

// --- Durations and timers

std::int64_t DragonMissionsManager::GetModifiedDurationSeconds(const DragonMissionMasteryLevelConfig* level,
                                                               bool isSupercharged) const {
  if (!level) return 0;
  std::int64_t seconds = level->DurationSeconds;
  const DragonMission* mission = GetMissionById(level->MissionId);
  if (mission && HasExperimentData()) {
    if (const auto modifier = m_worldTimerModifiers.find(mission->WorldId); modifier != m_worldTimerModifiers.end()) {
      // The world's modifier is applied first and rounded up to whole seconds, then the result
      // goes to the nearest step.
      seconds = static_cast<std::int64_t>(std::ceil(modifier->second * static_cast<float>(seconds)));
      const std::int64_t remainder = seconds % kRoundTimerToNearestS;
      // A remainder below half a step is dropped, any other is filled up. If the step were 60, 125
      // seconds would leave 5 and become 120, and 100 would leave 40 and become 120.
      seconds += remainder < kRoundTimerToNearestSHalf ? -remainder : kRoundTimerToNearestS - remainder;
    }
  }
  // Applied after the rounding to a step, so a supercharged time need not be a multiple of it: 120
  // seconds with a reduction of 0.25 become 90.
  if (isSupercharged)
    seconds = static_cast<std::int64_t>(
        std::ceil((1.0f - level->SuperchargedTimeReductionPercentage) * static_cast<float>(seconds)));
  return seconds;
}

// An instance whose level is no longer found has a duration of 0.
std::int64_t DragonMissionsManager::GetModifiedDurationSeconds(const SaveData_DragonMissionInstance* instance) const {
  if (!instance) return 0;
  const DragonMissionMasteryLevelConfig* level =
      GetMasteryLevelConfigById(instance->MasteryLevelConfig.value_or(""), instance->MissionId.value_or(""));
  return GetModifiedDurationSeconds(level, instance->DidSupercharge);
}

// Worked out from the two real durations, so rounding shows in it. For 8 seconds and a reduction
// of 0.3, the shorter time is 5.6 rounded up to 6, which is 25 percent off, not 30.
std::int32_t DragonMissionsManager::GetSuperchargeDurationDeductionPercentage(
    const DragonMissionMasteryLevelConfig* level) const {
  const std::int64_t normal = GetModifiedDurationSeconds(level, false);
  if (normal <= 0) return 0;
  const std::int64_t supercharged = GetModifiedDurationSeconds(level, true);
  return static_cast<std::int32_t>(
      std::floor(static_cast<double>(normal - supercharged) / static_cast<double>(normal) * 100.0));
}

// Start plus duration minus now: a start at 1000, 600 seconds and a clock at 1200 leave 400. The
// result turns negative once the mission is over, so callers test for 0 or less.
std::int64_t DragonMissionsManager::GetSecondsRemaining(const SaveData_DragonMissionInstance* instance) const {
  if (!instance) return 0;
  const DragonMissionMasteryLevelConfig* level =
      GetMasteryLevelConfigById(instance->MasteryLevelConfig.value_or(""), instance->MissionId.value_or(""));
  // With an unknown level the mission counts as finished, so it can still be claimed and does not
  // hold its place forever.
  if (!level) return 0;
  const std::int64_t now = m_services.nowSeconds ? m_services.nowSeconds() : 0;
  return GetModifiedDurationSeconds(level, instance->DidSupercharge) + instance->StartTimeSeconds - now;
}

// Missions already finished are passed over. The result is -1 when no mission is still running,
// which cannot be mistaken for a time, as real results are at least 1.
std::int64_t DragonMissionsManager::GetSecondsToClosestMissionComplete() const {
  std::int64_t closest = -1;
  if (!m_saveData) return closest;
  for (const SaveData_DragonMissionInstance& instance : m_saveData->ActiveMissions) {
    const std::int64_t remaining = GetSecondsRemaining(&instance);
    if (remaining >= 1 && (closest == -1 || remaining < closest)) closest = remaining;
  }
  return closest;
}

bool DragonMissionsManager::HasReadyToClaimMission() const {
  if (!m_saveData) return false;
  // The same limit as in TryCompleteDragonMission, so a mission reported here passes its time
  // check.
  return std::any_of(
      m_saveData->ActiveMissions.begin(), m_saveData->ActiveMissions.end(),
      [this](const SaveData_DragonMissionInstance& instance) { return GetSecondsRemaining(&instance) <= 0; });
}

// --- Skip

std::int32_t DragonMissionsManager::GetGemCostForMissionTimerSkip(
    const SaveData_DragonMissionInstance* instance) const {
  if (IsFTUEStepActive(FTUEState::SkipMissionTimer)) return 0;
  const DragonMissionsExperimentData& data = ExperimentData();
  // A unit of zero or less is read as one second, which avoids the division by zero.
  const float unit = data.SkipTimerCostUnitTimeS > 0 ? static_cast<float>(data.SkipTimerCostUnitTimeS) : 1.0f;
  const float units = std::ceil(static_cast<float>(GetSecondsRemaining(instance)) / unit);
  return std::max(data.SkipTimerCostPerUnitTime * static_cast<std::int32_t>(units), 1);
}

// Checks run from the cheapest to the charge: time left, free step, permission to buy, balance. Up
// to and including a failed charge, a false return leaves the mission's start time as it was.
bool DragonMissionsManager::TrySkipMissionTimer(SaveData_DragonMissionInstance* instance,
                                                const std::function<void()>& onTimerSkipSuccess,
                                                const ShowInDialog& modalGeneric1Button,
                                                const CurrencyCountDown& currencyWidget) {
  if (!instance || GetSecondsRemaining(instance) <= 0) return false;
  if (m_fileUnreadable) return false;
  const std::int32_t price = GetGemCostForMissionTimerSkip(instance);
  const std::string missionId = instance->MissionId.value_or("");
  // No charge is made on this path, so the purchase permission and the balance are not looked at
  // either.
  if (price == 0) {
    SendMissionFunnelEvent("skip", GetMissionById(missionId));
    AdvanceMissionTimerToFinished(instance, onTimerSkipSuccess);
    platform::EngineLog::Log("DragonMissions: the timer of " + missionId + " was skipped for free");
    return true;
  }
  const bool canPurchase = !m_services.canMakePurchase || m_services.canMakePurchase();
  if (!canPurchase) {
    const std::string title = "Script/Dialog_CannotSpendGemsChild_Title";
    const std::string body = "Script/Dialog_CannotSpendGemsChild_Body";
    const auto text = [this](const std::string& term) {
      return m_services.localize ? m_services.localize(term) : term;
    };
    // The caller's own dialog has precedence over the general one; with neither set, the refusal
    // is silent.
    if (modalGeneric1Button)
      modalGeneric1Button(text(title), text(body));
    else if (m_services.showOneButtonDialog)
      m_services.showOneButtonDialog(text(title), text(body));
    return false;
  }
  if (!Currencies::CanAfford(CurrencyID::Premium, price)) {
    if (m_services.showNotEnoughGems) m_services.showNotEnoughGems();
    return false;
  }
  // Has to come before the charge, since it computes the coming balance from the present one. With
  // 50 gems and a price of 6 the widget is given 44.
  if (currencyWidget) currencyWidget(Currencies::GetCurrencyAmount(CurrencyID::Premium) - price);
  // The charge and the moved start are written in one save set with the player file.
  const Currencies::ChargeResult charged =
      Currencies::Charge(CurrencyID::Premium, price, EnumEconSpendType::DM_SKIP_TIMER, nullptr, {}, {}, kSpendLocation);
  if (!charged.charged) {
    _log().Error("{0}", "The skip of " + missionId + " for " + std::to_string(price) + " gems could not be charged");
    return false;
  }
  SendMissionFunnelEvent("skip", GetMissionById(missionId), {}, {}, {}, price);
  TestKillPoint::Reach(kSkipKillPoint);
  const std::int64_t now = m_services.nowSeconds ? m_services.nowSeconds() : 0;
  // Moving the start back by the full duration makes GetSecondsRemaining return 0 at this moment.
  // The duration must include the supercharge, as it does in that method, or the two would not
  // cancel out.
  instance->StartTimeSeconds = now - GetModifiedDurationSeconds(instance);
  if (onTimerSkipSuccess) onTimerSkipSuccess();
  // The player file has to go along because the gems were taken from it; the free path has no
  // charge and uses a plain Save.
  SaveWith(WithPlayerFile::Yes);
  platform::EngineLog::Log("DragonMissions: the timer of " + missionId + " was skipped for " + std::to_string(price) +
                           " gems");
  return true;
}

// Ends the timer without any charge. The callback runs before the save is asked for, as it does
// after a paid skip.
void DragonMissionsManager::AdvanceMissionTimerToFinished(SaveData_DragonMissionInstance* instance,
                                                          const std::function<void()>& onTimerSkipSuccess) {
  if (!instance) return;
  const std::int64_t now = m_services.nowSeconds ? m_services.nowSeconds() : 0;
  instance->StartTimeSeconds = now - GetModifiedDurationSeconds(instance);
  if (onTimerSkipSuccess) onTimerSkipSuccess();
  Save();
}

// --- Quantities and rarity

std::int32_t DragonMissionsManager::GetModifiedLootAmount(std::int32_t baseQuantity,
                                                          const DragonMission* mission) const {
  if (!mission) return baseQuantity;
  const float base = static_cast<float>(baseQuantity);
  if (HasMasteredMission(mission))
    return std::max(1, static_cast<std::int32_t>(std::round((1.0f - mission->GrindableLootDiscountFactor) * base)));
  const SaveData_DragonMissionProgression* progression =
      m_saveData ? m_saveData->MissionProgression.Find(mission->MissionId) : nullptr;
  const float badges = progression ? static_cast<float>(progression->EarnedMasteryBadges) : 0.0f;
  return static_cast<std::int32_t>(std::round(std::max(1.0f, mission->LootScalingFactor * badges + 1.0f) * base));
}

// Undoes GetModifiedLootAmount so that a reward can be matched with its table entry. Rounding
// makes it approximate: 10 at a discount of 0.75 became 3, and 3 / 0.25 gives back 12. Mastery
// points are returned as they are.
std::int32_t DragonMissionsManager::GetUnmodifiedLootAmount(const std::string& prefab, std::int32_t modifiedQuantity,
                                                            const DragonMission* mission) const {
  if (!mission || prefab == kMasteryPointPrefab) return modifiedQuantity;
  const float modified = static_cast<float>(modifiedQuantity);
  if (HasMasteredMission(mission)) {
    const float kept = 1.0f - mission->GrindableLootDiscountFactor;
    // A discount that keeps nothing cannot be undone: the amount stands as it is.
    if (kept == 0.0f) return modifiedQuantity;
    return std::max(1, static_cast<std::int32_t>(std::round(modified / kept)));
  }
  const SaveData_DragonMissionProgression* progression =
      m_saveData ? m_saveData->MissionProgression.Find(mission->MissionId) : nullptr;
  const float badges = progression ? static_cast<float>(progression->EarnedMasteryBadges) : 0.0f;
  return static_cast<std::int32_t>(std::round(modified / std::max(1.0f, mission->LootScalingFactor * badges + 1.0f)));
}

std::string DragonMissionsManager::GetRewardsLootTableName(const DragonMission* mission) const {
  if (!mission) return {};
  // A mastered mission without a table of its own for this stage keeps using the ordinary one.
  if (HasMasteredMission(mission) && !mission->GrindableBasicLootTable.empty()) return mission->GrindableBasicLootTable;
  return mission->RewardsLootTable;
}

// Takes the lowest threshold that is still above the chance, whatever the order of the entries.
// With thresholds of 0.2 and 0.05, a chance of 0.03 gets the rarity listed at 0.05 and 0.1 the one
// at 0.2. A chance of exactly 0.2 is Common, because the test is strict.
RarityID DragonMissionsManager::RarityForChance(float chance, const DragonMission& mission) const {
  RarityID rarity = RarityID::Common;
  float bound = 1.0f;
  for (const auto& [threshold, value] : mission.LootRarityThresholds) {
    if (chance < value && value < bound) {
      rarity = threshold;
      bound = value;
    }
  }
  return rarity;
}

RarityID DragonMissionsManager::GetRarityForMissionReward(const std::string& prefab, std::int32_t amount,
                                                          const DragonMission* mission) {
  float chance = 0.0f;
  return GetRarityForMissionReward(prefab, amount, mission, chance);
}

// Finds the reward's entry in its table and rates the entry's drop chance. Whenever no entry can
// be found the answer is Common with a dropChance of 0. As a side effect the table lands in the
// cache.
RarityID DragonMissionsManager::GetRarityForMissionReward(const std::string& prefab, std::int32_t amount,
                                                          const DragonMission* mission, float& dropChance) {
  dropChance = 0.0f;
  if (!mission || prefab.empty()) return RarityID::Common;
  const std::int32_t tableAmount = GetUnmodifiedLootAmount(prefab, amount, mission);
  const std::string tableName =
      prefab == kMasteryPointPrefab ? std::string(kMasteryPointsLootTable) : GetRewardsLootTableName(mission);
  const LootTable::Pairs* entries = UnrolledLootTable(tableName);
  if (!entries) return RarityID::Common;
  const LootItemChancePair* best = nullptr;
  for (const std::shared_ptr<LootItemChancePair>& entry : *entries) {
    if (!entry || entry->m_objectDefinitionID != prefab) continue;
    // A prefab can be listed with several quantities, and the restored amount may be off by
    // rounding, so the nearest one wins: 12 matches an entry of 10 rather than one of 20. On a tie
    // the earlier entry stays.
    if (!best || std::abs(entry->m_dropQuantity - tableAmount) < std::abs(tableAmount - best->m_dropQuantity))
      best = entry.get();
  }
  if (!best) return RarityID::Common;
  dropChance = best->DropChanceModifiedByABTest();
  return RarityForChance(dropChance, *mission);
}

LootTable::Pairs DragonMissionsManager::GetUncommonOrBetterRewards(const LootTable::Pairs& unrolledLootTable,
                                                                   const DragonMission* mission) const {
  LootTable::Pairs better;
  if (!mission) return better;
  // Judged by the same modified drop chance as the rarity of a single reward, so a candidate from
  // here also rates above Common there.
  for (const std::shared_ptr<LootItemChancePair>& entry : unrolledLootTable)
    if (entry && RarityForChance(entry->DropChanceModifiedByABTest(), *mission) > RarityID::Common)
      better.push_back(entry);
  return better;
}

std::size_t DragonMissionsManager::GetGrindableRewardEntryCount(const DragonMission* mission) const {
  const std::shared_ptr<LootTable> table = mission ? GetLoot(mission->GrindableRewardLootTable) : nullptr;
  return table ? table->GetAllLoots().size() : 0;
}

// Chooses one prefab to stand for a whole table: the only entry, the first if it is an egg, or
// else the middle member of the chain. The chain is taken from the first entry alone, so the table
// is expected to hold members of one chain.
std::string DragonMissionsManager::GetGrindableRewardToShow(const DragonMission* mission) {
  const std::shared_ptr<LootTable> table = mission ? GetLoot(mission->GrindableRewardLootTable) : nullptr;
  if (!table) return {};
  const std::vector<std::string> names = table->GetAllLoots();
  if (names.empty()) return {};
  if (names.size() == 1) return names.front();
  // m_services.definitions is known to be set past the check below, which is why the loop can call
  // it without testing.
  const std::shared_ptr<MatchObjectDefinition> first =
      m_services.definitions ? m_services.definitions(names.front()) : nullptr;
  if (!first) {
    _log().Error("{0}", "Found invalid reward prefab " + names.front() + "!");
    return {};
  }
  if (first->IsEgg) return names.front();
  std::int32_t lowest = INT32_MAX;
  std::int32_t highest = INT32_MIN;
  for (const std::string& name : names) {
    const std::shared_ptr<MatchObjectDefinition> definition = m_services.definitions(name);
    if (!definition) {
      _log().Error("{0}", "Found invalid reward prefab " + name + "!");
      continue;
    }
    lowest = std::min(lowest, definition->ChainPosition);
    highest = std::max(highest, definition->ChainPosition);
  }
  const auto* found = DiscoveryChain::DiscoveryChains.Find(first->ChainLocID());
  const DiscoveryChain* chain = found ? found->get() : nullptr;
  // The bounds are still crossed if no entry had a definition; no middle can be formed then.
  if (!chain || lowest > highest) return {};
  // Rounds down: positions 3 to 6 give 4. Chain positions start at 1, hence the range check from 1
  // and the index one lower.
  const std::int32_t position = (lowest + highest) / 2;
  if (position < 1 || position > chain->ChainSize) return {};
  const std::shared_ptr<MatchObjectDefinition>& member = chain->Chain[static_cast<std::size_t>(position - 1)];
  return member ? member->PrefabName : std::string();
}

// A percentage, unlike the fraction used in RollForBonusChest: a multiplier of 0.5 with half the
// base time gives 25. The duration is taken without the supercharge.
float DragonMissionsManager::GetPremiumChestChance(const SaveData_DragonMissionInstance* instance) const {
  const DragonMission* mission = instance ? GetMissionById(instance->MissionId.value_or("")) : nullptr;
  if (!mission || mission->BonusChestBaseTimeS <= 0) return 0.0f;
  const DragonMissionMasteryLevelConfig* level =
      GetMasteryLevelConfigById(instance->MasteryLevelConfig.value_or(""), mission->MissionId);
  const float duration = static_cast<float>(GetModifiedDurationSeconds(level, false));
  return mission->BonusChestChanceMultiplier * (duration / static_cast<float>(mission->BonusChestBaseTimeS)) * 100.0f;
}

// Each reward already bought raises the next price by one step: a base of 10 and a step of 5 make
// the third cost 20.
std::int32_t DragonMissionsManager::GetGemCostForBonusReward(std::int32_t alreadyPurchasedRewardsCount) const {
  const DragonMissionsExperimentData& data = ExperimentData();
  return data.BonusRewardsBaseCost + alreadyPurchasedRewardsCount * data.BonusRewardsCostStep;
}

// --- The roll at the start

void DragonMissionsManager::RollMissionRewards(SaveData_DragonMissionInstance& instance, const DragonMission& mission,
                                               const DragonMissionMasteryLevelConfig& level,
                                               const DragonMissionParams& params,
                                               SaveData_DragonMissionProgression& progression) {
  instance.PremiumChestChance = GetPremiumChestChance(&instance);
  const std::string tableName = GetRewardsLootTableName(&mission);
  const std::shared_ptr<LootTable> table = GetLoot(tableName);
  const std::shared_ptr<LootTable> masteryTable = GetLoot(kMasteryPointsLootTable);
  const DragonMissionsExperimentData& data = ExperimentData();
  // Quantities from the table for mastered missions are used as listed; those from the ordinary
  // table go through GetModifiedLootAmount.
  const bool scaled = tableName != mission.GrindableBasicLootTable;

  // Attempts without a mastery point carry over between missions: a base of 0.1, a step of 0.05
  // and 4 attempts start at 0.3.
  float chance = std::min(data.MasteryPointBaseDropChance +
                              data.MasteryPointDropChanceStep * static_cast<float>(progression.MasteryRollAttempts),
                          1.0f);
  std::int32_t uncommonLeft = mission.MinUncommonRewards;
  std::vector<std::int32_t> commonPositions;
  std::int32_t budget = kRollBudget;
  bool stopped = false;
  // A missing table only matters if rewards are due. The repeatable reward is still rolled
  // afterwards, as it has its own table.
  if (!table && level.MaxRewardsAvailable > 0) {
    _log().Error("{0}", "Failed to roll rewards for loot table " + tableName + ", check config data!");
    stopped = true;
  }
  for (std::int32_t i = 0; i < level.MaxRewardsAvailable && !stopped; ++i) {
    if (--budget < 1) {
      _log().Error("{0}", "Failed to roll rewards for loot table " + tableName + ", check config data!");
      break;
    }
    // Kept before the rolls change it, so the reward stores the chance that it started with.
    const float chanceAtStart = chance;
    std::string prefab;
    std::int32_t quantity = 0;
    // Repeats until a roll gives a usable prefab or the budget runs out, so one bad table entry
    // does not cost the player a reward.
    while (true) {
      const bool masteryPoint = RandomFloat() <= chance;
      DragonMissionsServices::LootRoll rolled;
      if (masteryPoint) {
        if (masteryTable) rolled = RollLoot(*masteryTable);
        chance = data.MasteryPointBaseDropChance;
        // The saved counter and the local chance change together, so the next mission's starting
        // chance continues from where this one stopped.
        progression.MasteryRollAttempts = 0;
      } else {
        progression.MasteryRollAttempts += 1;
        if (table) rolled = RollLoot(*table);
        chance += data.MasteryPointDropChanceStep;
      }
      prefab = rolled ? rolled->first : std::string();
      quantity = rolled ? rolled->second : 0;
      if (prefab == kMasteryPointPrefab || IsObjectDefinition(prefab)) {
        // Only an ordinary roll is scaled; a mastery roll keeps the quantity of its own table.
        if (!masteryPoint && scaled) quantity = GetModifiedLootAmount(quantity, &mission);
        break;
      }
      _log().Error("{0}", "Found bad data in loot table " +
                              (masteryPoint ? std::string(kMasteryPointsLootTable) : tableName) +
                              ": invalid MatchObjectDefinition " + prefab);
      if (--budget < 1) {
        _log().Error("{0}", "Failed to roll rewards for loot table " + tableName + ", check config data!");
        stopped = true;
        break;
      }
    }
    if (stopped) break;
    // Counts through the free rewards and on into the paid ones. This works because the paid list
    // gets its first entry only once the free list is full.
    const auto position = static_cast<std::int32_t>(instance.FreeRewards.size() + instance.PremiumRewards.size());
    // Counts down the quota, which may go below zero when luck exceeds it. The call also puts the
    // loot table into the cache that the replacement step reads.
    if (GetRarityForMissionReward(prefab, quantity, &mission) > RarityID::Common)
      --uncommonLeft;
    else
      commonPositions.push_back(position);
    SaveData_DragonMissionReward reward;
    reward.PrefabName = prefab;
    reward.Quantity = quantity;
    reward.MasteryDropChance = static_cast<std::int32_t>(chanceAtStart * 100.0f);
    // The first SuccessMeterTier rewards are free and the rest are paid: a tier of 3 with 5
    // rewards gives 3 and 2.
    if (static_cast<std::int32_t>(instance.FreeRewards.size()) < params.SuccessMeterTier)
      instance.FreeRewards.push_back(std::move(reward));
    else
      instance.PremiumRewards.push_back(std::move(reward));
  }
  // The chance after the last roll, stored with replaced slots and repeatable rewards, which have
  // no starting chance of their own.
  const auto chancePercent = static_cast<std::int32_t>(chance * 100.0f);
  const auto replaceAt = [&instance, chancePercent](std::int32_t position, const std::string& prefab,
                                                    std::int32_t quantity) {
    const auto freeCount = static_cast<std::int32_t>(instance.FreeRewards.size());
    // Undoes the joint numbering: with 3 free rewards, position 4 is the paid reward at index 1.
    SaveData_DragonMissionReward& slot = position < freeCount
                                             ? instance.FreeRewards[static_cast<std::size_t>(position)]
                                             : instance.PremiumRewards[static_cast<std::size_t>(position - freeCount)];
    slot.PrefabName = prefab;
    slot.Quantity = quantity;
    slot.MasteryDropChance = chancePercent;
  };

  // Too few uncommon rewards: common ones at random positions make way for better entries of the
  // same table, as listed there (the quota stops when no common position is left).
  if (uncommonLeft > 0 && _cachedUnrolledLootTables.count(tableName) != 0) {
    const LootTable::Pairs candidates = GetUncommonOrBetterRewards(_cachedUnrolledLootTables.at(tableName), &mission);
    for (std::int32_t i = 0; i < uncommonLeft && !candidates.empty() && !commonPositions.empty(); ++i) {
      const DragonMissionsServices::LootRoll drawn = m_services.rollFromList
                                                         ? m_services.rollFromList(candidates)
                                                         : LootTable::DropWeightedPrefabFromList(candidates);
      if (!drawn) break;
      const std::int32_t pick = RandomRange(0, static_cast<std::int32_t>(commonPositions.size()));
      const std::int32_t position = commonPositions[static_cast<std::size_t>(pick)];
      // Taken out of the list so that no slot is replaced twice, which would use up the quota
      // without adding a reward.
      commonPositions.erase(commonPositions.begin() + pick);
      replaceAt(position, drawn->first, drawn->second);
    }
  }

  // The first mission always finds a mastery point among its free rewards (its first-time flow shows
  // the point found): one is put there unless a free reward is one already. A point rolled last may
  // have gone to a paid reward, which the player may never buy.
  const bool freePoint = std::any_of(
      instance.FreeRewards.begin(), instance.FreeRewards.end(),
      [](const SaveData_DragonMissionReward& reward) { return reward.PrefabName.value_or("") == kMasteryPointPrefab; });
  if (!freePoint && IsFTUEStepActive(FTUEState::MissionPrep) && !instance.FreeRewards.empty() && masteryTable) {
    const DragonMissionsServices::LootRoll point = RollLoot(*masteryTable);
    if (point && point->first != kMasteryPointPrefab && !IsObjectDefinition(point->first)) {
      _log().Error("{0}", std::string("Found bad data in loot table ") + kMasteryPointsLootTable +
                              ": invalid MatchObjectDefinition " + point->first);
    } else if (point) {
      const std::int32_t pick = RandomRange(0, static_cast<std::int32_t>(instance.FreeRewards.size()));
      replaceAt(pick, point->first, point->second);
      // The placed point counts as a find, so the rising chance starts over.
      progression.MasteryRollAttempts = 0;
    }
  }

  if (const std::shared_ptr<LootTable> grindable = GetLoot(mission.GrindableRewardLootTable)) {
    // Rolled once, and the result is repeated GrindableRewardQuantity times below. The completion
    // pays this whole list for each repeatable grant.
    const DragonMissionsServices::LootRoll rolled = RollLoot(*grindable);
    const std::string prefab = rolled ? rolled->first : std::string();
    if (!IsObjectDefinition(prefab)) {
      _log().Error("{0}", "Found bad data in loot table " + mission.GrindableRewardLootTable +
                              ": invalid MatchObjectDefinition " + prefab);
    } else {
      for (std::int32_t i = 0; i < mission.GrindableRewardQuantity; ++i) {
        SaveData_DragonMissionReward reward;
        reward.PrefabName = prefab;
        // The roll has a value here: an empty one gives an empty prefab, which IsObjectDefinition
        // has already turned away.
        reward.Quantity = rolled->second;
        reward.MasteryDropChance = chancePercent;
        instance.GrindableRewards.push_back(std::move(reward));
      }
    }
  }
}

}  // namespace ashvale

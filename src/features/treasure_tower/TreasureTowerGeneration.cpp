// The theme rotation, the generation of a whole run and the rolling of its rewards.

#include <algorithm>
#include <random>
#include <stdexcept>

#include "features/treasure_tower/TreasureTowerManager.h"

namespace ashvale {
namespace {

// A case the tower's data must never hold; the generation stops and stores nothing.
class TreasureTowerGenerationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A tag in common is enough, and an empty list on either side matches nothing. A theme or run
// without tags is therefore never picked, and neither is one tested against an experiment without
// tags.
bool ShareATag(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::any_of(a.begin(), a.end(), [&b](const std::string& tag) { return std::find(b.begin(), b.end(), tag) != b.end(); });
}

SaveData_TreasureTowerReward Reward(const std::string& prefab, std::int32_t amount, TreasureTowerRarity rarity) {
  SaveData_TreasureTowerReward reward;
  reward.Prefab = prefab;
  reward.Amount = amount;
  reward.Rarity = rarity;
  return reward;
}

// Looks only at the first reward of each floor, not at the whole list. Floors holding {5 tokens, 3
// tokens} and {2 tokens} give 7, not 10. A null run gives 0.
std::int32_t SumOfFirstRewards(const SaveData_TreasureTowerRunInstance* run, std::string_view name) {
  if (!run) return 0;
  std::int32_t sum = 0;
  for (const auto& floor : run->FloorInstances)
    if (!floor.Rewards.empty() && floor.Rewards.front().Prefab == name) sum += floor.Rewards.front().Amount;
  return sum;
}

}  // namespace

// Theme rotation.

void TreasureTowerManager::RefreshActiveRotatingEvent() {
  // Leaves the stored theme alone while it still has time left. Once it has expired, an override
  // inside its window is taken first; otherwise the walk moves along the theme order to the next
  // theme that shares a tag with the experiment. Each change of the record is saved at once. When
  // nothing can be taken the expired record stays, so the next call tries again.
  if (!m_saveData) {
    LogError("Treasure Tower Save Data not yet initialized!");
    return;
  }
  const std::vector<std::string>& order = m_data.ThemeOrder();
  if (order.empty()) {
    LogError("Treasure Tower Theme Data not yet loaded, something is wrong!");
    return;
  }
  if (!m_saveData->ActiveRotatingEvent) {
    // The last theme with start 0: expired at once, so the rotation below moves on to the first.
    SaveData_TreasureTowerRotatingEvent first;
    first.ConfigID = order.back();
    first.StartTime = 0;
    m_saveData->ActiveRotatingEvent = first;
    Save();
  }
  if (!IsActiveRotatingEventExpired()) return;
  // The override's record carries the override's own start, not the present time, so its end does
  // not move however late it is picked up.
  if (auto override = GetOverrideEventConfig()) {
    m_saveData->ActiveRotatingEvent = std::move(*override);
    Save();
    return;
  }
  // The order wraps around: in A, B, C the successor of A is B and that of C is A. An unset id, or
  // one no longer in the order, also gives A.
  const auto successor = [&order](const std::optional<std::string>& id) {
    const auto at = id ? std::find(order.begin(), order.end(), *id) : order.end();
    if (at == order.end() || at + 1 == order.end()) return order.front();
    return *(at + 1);
  };
  std::optional<std::string> candidate = m_saveData->ActiveRotatingEvent->ConfigID;
  std::optional<std::string> taken;
  // The number of tries is bounded because the order wraps and might hold no match. An unknown
  // theme and one without a shared tag each use up a try, and the walk goes on from the candidate
  // just examined. Without experiment data no theme can be taken.
  for (int attempt = 0; attempt < kMaxThemeTries && !taken; ++attempt) {
    candidate = successor(candidate);
    const TreasureTowerThemeConfig* theme = m_data.Theme(*candidate);
    if (!theme) {
      LogError("Found invalid Treasure Tower Theme " + *candidate + " when trying to update active Rotating Event!");
      continue;
    }
    if (m_saveData->ActiveRunInstance) {
      m_saveData->ActiveRunInstance->CompletedFloors = 0;
      Save();
    }
    if (m_experimentData && ShareATag(theme->Tags, m_experimentData->ThemeTags)) taken = candidate;
  }
  if (!taken) {
    LogError("Failed to update active Treasure Tower Rotating Event! Something is wrong, check your data and Vireq tags");
    return;
  }
  SaveData_TreasureTowerRotatingEvent next;
  next.ConfigID = *taken;
  // The theme starts now, not when the last one ended, so it gets its full duration. Themes whose
  // turn passed while nobody refreshed are not caught up on.
  next.StartTime = Now();
  m_saveData->ActiveRotatingEvent = next;
  Save();
}

// Anything that cannot be timed counts as expired: no save data, no record, an empty id or an id
// missing from the data. That lets RefreshActiveRotatingEvent replace a broken record instead of
// being stuck on it.
bool TreasureTowerManager::IsActiveRotatingEventExpired() const {
  if (m_saveData && m_saveData->ActiveRotatingEvent && m_saveData->ActiveRotatingEvent->ConfigID &&
      !m_saveData->ActiveRotatingEvent->ConfigID->empty()) {
    const std::string& id = *m_saveData->ActiveRotatingEvent->ConfigID;
    // Less than one second left is expired, which also covers the -1 that a running override of
    // another theme produces.
    if (m_data.Theme(id)) return GetActiveThemeSecondsRemaining() < 1;
    LogError("Failed to find rotating event config " + id);
    return true;
  }
  LogWarning("No active rotating event, assume data is new or corrupted and set next event as active");
  return true;
}

// Gives a record only while the override is running, with both ends of the window left out. A
// start of 1000 and a duration of 600 make it active from 1001 to 1599. A missing experiment, an
// empty id or an unknown theme gives nothing, and the normal rotation goes on.
std::optional<SaveData_TreasureTowerRotatingEvent> TreasureTowerManager::GetOverrideEventConfig() const {
  if (!m_experimentData || !m_experimentData->OverrideEventConfig) return std::nullopt;
  const TreasureTowerOverrideEventConfig& override = *m_experimentData->OverrideEventConfig;
  if (!override.OverrideEventID || override.OverrideEventID->empty()) return std::nullopt;
  const TreasureTowerThemeConfig* theme = m_data.Theme(*override.OverrideEventID);
  if (!theme) {
    LogError("Failed to find override event config " + *override.OverrideEventID);
    return std::nullopt;
  }
  const std::int64_t start = override.OverrideStartTime;
  // A duration set by the experiment replaces that of every theme; 0 means the theme's own
  // duration holds. GetActiveThemeSecondsRemaining must use the same rule, or the two would
  // disagree on when an override ends.
  const std::int32_t durationOverride = m_experimentData->DataConfig ? m_experimentData->DataConfig->EventDurationSecondsOverride : 0;
  const std::int64_t end = start + (durationOverride != 0 ? durationOverride : theme->DurationSeconds);
  const std::int64_t now = Now();
  if (!(start < now && now < end)) return std::nullopt;
  SaveData_TreasureTowerRotatingEvent record;
  record.ConfigID = *override.OverrideEventID;
  record.StartTime = start;
  return record;
}

// Starts from the theme's own end and then lets an override shorten it. The result can be negative
// once the end has passed, and -1 also stands for no usable theme, so callers should test for less
// than 1 rather than for one exact value.
std::int64_t TreasureTowerManager::GetActiveThemeSecondsRemaining() const {
  if (!m_saveData || !m_saveData->ActiveRotatingEvent || !m_saveData->ActiveRotatingEvent->ConfigID) return -1;
  const SaveData_TreasureTowerRotatingEvent& active = *m_saveData->ActiveRotatingEvent;
  const TreasureTowerThemeConfig* theme = m_data.Theme(*active.ConfigID);
  if (!theme) return -1;
  const std::int32_t durationOverride = m_experimentData && m_experimentData->DataConfig
                                            ? m_experimentData->DataConfig->EventDurationSecondsOverride
                                            : 0;
  const std::int64_t now = Now();
  const std::int64_t end = active.StartTime + (durationOverride != 0 ? durationOverride : theme->DurationSeconds);
  const std::int64_t remaining = end - now;
  if (!m_experimentData || !m_experimentData->OverrideEventConfig) return remaining;
  const TreasureTowerOverrideEventConfig& override = *m_experimentData->OverrideEventConfig;
  if (!override.OverrideEventID || override.OverrideEventID->empty()) return remaining;
  const TreasureTowerThemeConfig* overrideTheme = m_data.Theme(*override.OverrideEventID);
  if (!overrideTheme) {
    LogError("Failed to find override event config " + *override.OverrideEventID);
    return remaining;
  }
  const std::int64_t start = override.OverrideStartTime;
  const std::int64_t overrideEnd = start + (durationOverride != 0 ? durationOverride : overrideTheme->DurationSeconds);
  // A running override of another theme ends the active one early, whatever time it had left. When
  // the override is itself the active theme it must not be cut, or every refresh would find it
  // expired again.
  if (start < now && now < overrideEnd && *active.ConfigID != *override.OverrideEventID) return -1;
  // An override still to come caps the time left: with 5000 seconds remaining and an override
  // starting in 1200, the answer is 1200. One that starts after the theme's natural end changes
  // nothing.
  if (start - now >= 0 && start - now < remaining) return start - now;
  return remaining;
}

// Run generation.

bool TreasureTowerManager::TryGenerateTreasureTowerRunInstance(bool isSimulation,
                                                                const std::optional<CostToPlay>& costToPlay) {
  // Replacing the text does not reset the stream's error flags, so clear() is needed as well.
  _generatorReport.str(std::string());
  _generatorReport.clear();
  // Refuses without touching the state, so a call made during a generation does not disturb the
  // one in progress.
  if (_state == TreasureTowerState::Initializing || _state == TreasureTowerState::Generating) return false;
  _state = TreasureTowerState::Generating;
  // No cost: a free entry with no currency.
  const CostToPlay cost = costToPlay.value_or(CostToPlay{});
  std::optional<SaveData_TreasureTowerRunInstance> run;
  // GenerateRun reports trouble in two ways, an empty result or an exception. Both end in
  // GenerationFailed here, and the stored run is replaced only after the new one is complete.
  try {
    run = GenerateRun(cost);
  } catch (const std::exception& error) {
    LogError(std::string("Exception caught in TryGenerateTreasureTowerRunInstance!\n") + error.what());
    run.reset();
  }
  if (!run) {
    _state = TreasureTowerState::GenerationFailed;
    return false;
  }
  // A simulation goes through the same generation and ends in the same state, but its run is
  // dropped. The theme refresh inside GenerateRun still applies to it.
  if (!isSimulation && m_saveData) {
    m_saveData->ActiveRunInstance = std::move(*run);
    m_saveData->LastRunStartTime = Now();
    if (!m_deferRunSave) Save();
  }
  _state = TreasureTowerState::Active;
  return true;
}

// Builds the run in a local value and hands it back only when each floor and the top floor are
// done, so a failure halfway leaves no partial run behind. The cost matters here because tokens
// about to be paid make room under the token cap.
std::optional<SaveData_TreasureTowerRunInstance> TreasureTowerManager::GenerateRun(const CostToPlay& cost) {
  const auto fail = [this](const std::string& why) -> std::optional<SaveData_TreasureTowerRunInstance> {
    LogError("Treasure Tower run generation failed: " + why);
    return std::nullopt;
  };
  // Must come before the theme is read, or the run could be built from a theme that has already
  // expired.
  RefreshActiveRotatingEvent();
  const TreasureTowerThemeConfig* theme = GetActiveThemeConfig();
  if (!theme) return fail("no known active theme");
  std::vector<std::string> candidates;
  for (const std::string& id : theme->RunConfigs) {
    // Ids without a run config are passed over, so each candidate is known to exist. That is why
    // the chosen one is dereferenced below without another check.
    const TreasureTowerRunConfig* run = m_data.Run(id);
    if (run && m_experimentData && ShareATag(run->Tags, m_experimentData->RunTags)) candidates.push_back(id);
  }
  if (candidates.empty()) return fail("theme " + theme->ID + " has no run for the experiment's run tags");
  const std::string& chosenId = candidates[m_runDraws.Index(candidates.size())];
  const TreasureTowerRunConfig& chosen = *m_data.Run(chosenId);

  const TreasureTowerBucketConfig& bucket = GetBucketConfig();
  // Has to happen before any rolling: the floors and the top floor find their loot tables only
  // through this cache.
  CacheLootTablesForBucket(bucket);

  SaveData_TreasureTowerRunInstance run;
  // A random id in place of the player's: the id names the run, not who played it.
  const std::string randomId = m_services.newRunId ? m_services.newRunId() : std::string();
  run.InstanceID = chosen.ID + "_" + randomId + "_" + std::to_string(Now());
  run.ConfigID = chosen.ID;
  run.BucketID = bucket.ID;
  run.ThemeID = theme->ID;
  if (cost.CurrencyType == CurrencyID::Premium) run.GemSpend = cost.AmountToPay;

  // A missing save or first-time record counts as not complete, so such a player gets the
  // first-time floors.
  const bool ftueComplete = m_saveData && m_saveData->FTUEState && m_saveData->FTUEState->IsComplete;
  const TreasureTowerRunConfig* ftue = m_data.FtueRunConfig().get();
  if (!ftueComplete && !ftue) throw TreasureTowerGenerationError("the first-time run is missing while the first-time flow is not complete");
  // The chosen run sets the number of floors. With 10 chosen floors and 3 first-time ones,
  // positions 0 to 2 come from the first-time run and 3 to 9 from the chosen run. A first-time
  // floor id that is unknown falls back to the chosen run's floor at the same position.
  for (std::size_t p = 0; p < chosen.FloorConfigs.size(); ++p) {
    const TreasureTowerFloorConfig* floor = nullptr;
    if (!ftueComplete && p < ftue->FloorConfigs.size()) floor = m_data.Floor(ftue->FloorConfigs[p]);
    if (!floor) {
      floor = m_data.Floor(chosen.FloorConfigs[p]);
      if (!floor) return fail("run " + chosen.ID + " names the unknown floor " + chosen.FloorConfigs[p]);
    }
    // The run passed in holds the floors rolled so far, so the currency they already promise is
    // taken off the room left for this one. Each floor must be added before the next is rolled.
    auto rolled = RollRewardsForFloor(floor, run, cost);
    if (!rolled) return fail("floor " + floor->ID + " of run " + chosen.ID + " could not be rolled");
    run.FloorInstances.push_back(std::move(*rolled));
  }

  const TreasureTowerTopFloorConfig& topConfig = *chosen.TopFloorConfig;
  SaveData_TreasureTowerTopFloor top;
  top.TopFloorID = topConfig.ID;
  top.GrandPrize = Reward(topConfig.GrandPrizePrefabName, topConfig.GrandPrizeAmount, TreasureTowerRarity::Event);
  // Slots with a fixed prefab go straight into the other rewards here, and only the remaining ones
  // are rolled below.
  const auto groups = CollectSlots(topConfig.SecondaryRewards, top.OtherRewards);
  const TreasureTowerServices::Limits limits = GetItemLimits(&run, cost);
  for (const auto& [rarity, rolls] : groups) {
    const std::string* table = CachedTable(rarity);
    // The top floor just leaves out a rarity without a loot table, whereas an ordinary floor fails
    // the whole run for it.
    if (!table) continue;
    RollGroup(rarity, rolls, *table, limits, run, cost, top.OtherRewards);
  }
  run.TopFloorInstance = std::move(top);
  return run;
}

// Splits the slots in one pass. Slots that name a prefab are appended to the given list, and the
// others are counted by rarity. Slots of fixed X, Rare, Common, Rare append X and return (Rare,
// 2), (Common, 1). The vector keeps the rarities in the order they first appear, which is the
// order they are rolled in.
std::vector<std::pair<TreasureTowerRarity, int>> TreasureTowerManager::CollectSlots(
    const std::vector<TreasureTowerRewardSlotConfig>& slots, std::vector<SaveData_TreasureTowerReward>& into) {
  std::vector<std::pair<TreasureTowerRarity, int>> groups;
  for (const TreasureTowerRewardSlotConfig& slot : slots) {
    if (slot.PrefabName) {
      into.push_back(Reward(*slot.PrefabName, slot.Amount, slot.Rarity));
      continue;
    }
    const auto group = std::find_if(groups.begin(), groups.end(), [&slot](const auto& g) { return g.first == slot.Rarity; });
    if (group == groups.end()) {
      groups.emplace_back(slot.Rarity, 1);
    } else {
      ++group->second;
    }
  }
  return groups;
}

void TreasureTowerManager::RollGroup(TreasureTowerRarity rarity, int rolls, const std::string& table,
                                     const TreasureTowerServices::Limits& limits,
                                     const SaveData_TreasureTowerRunInstance& run, const CostToPlay& cost,
                                     std::vector<SaveData_TreasureTowerReward>& into) {
  // Without a loot service nothing is added, and the floor keeps only its fixed rewards.
  if (!m_services.getLoot) return;
  for (const auto& [name, quantity] : m_services.getLoot(table, rolls, limits)) {
    // The item limits only tell the loot service whether a feature currency has room, so the real
    // quantity is cut to that room here. Other items keep the quantity rolled. A quantity cut to 0
    // still adds an entry, so the number of rewards does not change.
    const bool featureCurrency = name == TreasureTowerTokenCurrency || name == DragonMissionEnergyCurrency;
    const std::int32_t amount = featureCurrency ? GetSafeFeatureCurrencyQuantityToAward(name, quantity, &run, cost) : quantity;
    into.push_back(Reward(name, amount, rarity));
  }
}

// The order of the steps matters: fixed rewards, then rolled ones, then the shuffle, then the jar
// the zomblin takes, and last the forced reward on the front place. Returns nothing for a null
// config or a rarity without a loot table, and throws when the floor's data contradicts itself.
std::optional<SaveData_TreasureTowerFloorInstance> TreasureTowerManager::RollRewardsForFloor(
    const TreasureTowerFloorConfig* floorConfig, const SaveData_TreasureTowerRunInstance& run, const CostToPlay& cost) {
  if (!floorConfig) return std::nullopt;
  SaveData_TreasureTowerFloorInstance floor;
  floor.ConfigID = floorConfig->ID;
  floor.IsZomblin = m_runDraws.Chance(floorConfig->BaseZomblinChance);
  const auto groups = CollectSlots(floorConfig->RewardSlots, floor.Rewards);
  const TreasureTowerServices::Limits limits = GetItemLimits(&run, cost);
  for (const auto& [rarity, rolls] : groups) {
    const std::string* table = CachedTable(rarity);
    if (!table) {
      LogError("Treasure Tower floor " + floorConfig->ID + " rolls the rarity " + std::string(ToString(rarity)) +
               ", which its bucket " + _cachedBucketId + " has no loot table for");
      return std::nullopt;
    }
    RollGroup(rarity, rolls, *table, limits, run, cost, floor.Rewards);
  }
  // The config counts jars from 1 and refers to the order before the shuffle. A value outside 1 to
  // 4 leaves the floor's own field at its default.
  const std::int32_t replaces = floorConfig->ZomblinReplacesJar;
  const bool remembers = replaces >= 1 && replaces <= 4;
  // Checked before the shuffle because a jar beyond the list would never be found afterwards, and
  // the setting would be lost without a word.
  if (remembers && static_cast<std::size_t>(replaces) > floor.Rewards.size())
    throw TreasureTowerGenerationError("floor " + floorConfig->ID + " has its zomblin replace jar " +
                                       std::to_string(replaces) + " of " + std::to_string(floor.Rewards.size()) +
                                       " rewards");
  // Each reward's position before the shuffle travels with it.
  for (std::size_t i = 0; i < floor.Rewards.size(); ++i) floor.Rewards[i].RewardIndex = static_cast<std::int32_t>(i);
  // One draw seeds a generator of its own, so the shuffle takes a single value from the run's
  // draws however many rewards there are.
  std::mt19937 generator(m_runDraws.NextSeed());
  // Fisher-Yates from the back: each step swaps the last open place with a random one from 0 to n
  // - 1, itself included. Leaving out itself would make some orders impossible.
  for (std::size_t n = floor.Rewards.size(); n > 1; --n) {
    std::uniform_int_distribution<std::size_t> pick(0, n - 1);
    std::swap(floor.Rewards[pick(generator)], floor.Rewards[n - 1]);
  }
  // Finds where the configured jar went. With a config value of 2 the reward has index 1; if the
  // shuffle put it in position 3, the stored value is 4, again counted from 1.
  if (remembers) {
    for (std::size_t i = 0; i < floor.Rewards.size(); ++i)
      if (floor.Rewards[i].RewardIndex == replaces - 1) floor.ZomblinReplacesJar = static_cast<std::int32_t>(i) + 1;
  }
  // The index was only borrowed for the shuffle, so it is cleared before the floor goes into the
  // run.
  for (auto& reward : floor.Rewards) reward.RewardIndex = 0;
  if (!floorConfig->ForcedRewardPrefabName.empty()) {
    if (floor.Rewards.empty())
      throw TreasureTowerGenerationError("floor " + floorConfig->ID + " forces a reward but has no rewards");
    // Written after the shuffle, which would otherwise carry it away from the front. It overwrites
    // a reward instead of adding one, so the count stays the same, and the front place is the one
    // the sums of awarded currency read.
    floor.Rewards.front() =
        Reward(floorConfig->ForcedRewardPrefabName, floorConfig->ForcedRewardAmount, floorConfig->ForcedRewardRarity);
  }
  return floor;
}

// The pointer leads into the cache and holds only until CacheLootTablesForBucket fills it again.
const std::string* TreasureTowerManager::CachedTable(TreasureTowerRarity rarity) const {
  // A bucket cell left empty names no table, as a rarity without an entry does.
  const auto found = _cachedLootTables.find(rarity);
  return found == _cachedLootTables.end() || found->second.empty() ? nullptr : &found->second;
}

// Takes the last bucket whose minimum the score reaches, so the buckets must be sorted by rising
// minimum for that to be the highest one. With minimums 0, 100 and 500 a score of 250 gives the
// second. A score below them all gives the first.
const TreasureTowerBucketConfig& TreasureTowerManager::GetBucketConfig() const {
  const std::vector<TreasureTowerBucketConfig>& buckets = m_data.Buckets();
  if (buckets.empty()) throw TreasureTowerGenerationError("no reward bucket is loaded");
  const std::int32_t score = m_services.campScore ? m_services.campScore() : 0;
  const TreasureTowerBucketConfig* chosen = &buckets.front();
  for (const TreasureTowerBucketConfig& bucket : buckets)
    if (bucket.MinCampScore <= score) chosen = &bucket;
  return *chosen;
}

// The cache is keyed by the bucket's id alone, so tables changed under the same id are not picked
// up while the cache is filled. Event rolls share the Legendary table.
void TreasureTowerManager::CacheLootTablesForBucket(const TreasureTowerBucketConfig& bucket) {
  if (bucket.ID == _cachedBucketId && !_cachedLootTables.empty()) return;
  _cachedLootTables = {
      {TreasureTowerRarity::Common, bucket.CommonLootTable},       {TreasureTowerRarity::Uncommon, bucket.UncommonLootTable},
      {TreasureTowerRarity::Rare, bucket.RareLootTable},           {TreasureTowerRarity::Epic, bucket.EpicLootTable},
      {TreasureTowerRarity::Legendary, bucket.LegendaryLootTable}, {TreasureTowerRarity::Event, bucket.LegendaryLootTable},
  };
  _cachedBucketId = bucket.ID;
}

// These are switches, not amounts: room for 37 tokens gives 1, and room for none gives -1.
// RollGroup trims the quantity itself later.
TreasureTowerServices::Limits TreasureTowerManager::GetItemLimits(const SaveData_TreasureTowerRunInstance* run,
                                                                  const CostToPlay& cost) const {
  return {
      {TreasureTowerTokenCurrency, GetTreasureTowerTokenCap(run, cost) < 1 ? -1 : 1},
      {DragonMissionEnergyCurrency, GetDragonMissionEnergyCap(run) < 1 ? -1 : 1},
  };
}

// The room left for tokens. The entry price counts as room because FinishStart charges it only
// after the run is generated, while the wallet still holds it. With a cap of 100, 90 held, 10 to
// pay and 5 promised by earlier floors, the room is 15. The result is negative when the player
// holds more than the cap allows.
std::int64_t TreasureTowerManager::GetTreasureTowerTokenCap(const SaveData_TreasureTowerRunInstance* run,
                                                            const CostToPlay& cost) const {
  const std::int64_t paid = cost.CurrencyType == CurrencyID::TreasureTower_Token ? cost.AmountToPay : 0;
  const std::int64_t cap = m_services.currencyCapWithBoost ? m_services.currencyCapWithBoost(CurrencyID::TreasureTower_Token) : 0;
  const std::int64_t held = m_services.currencyAmount ? m_services.currencyAmount(CurrencyID::TreasureTower_Token) : 0;
  return paid + cap - CurrentWillAwardTreasureTowerToken(run) - held;
}

// Has no paid part, since GetCostToPlay never prices an entry in this currency. With a cap of 50,
// 30 held and 5 promised, 15 fit.
std::int64_t TreasureTowerManager::GetDragonMissionEnergyCap(const SaveData_TreasureTowerRunInstance* run) const {
  const std::int64_t cap = m_services.currencyCapWithBoost ? m_services.currencyCapWithBoost(CurrencyID::DragonMission_Energy) : 0;
  const std::int64_t held = m_services.currencyAmount ? m_services.currencyAmount(CurrencyID::DragonMission_Energy) : 0;
  return cap - CurrentWillAwardDMEnergy(run) - held;
}

std::int32_t TreasureTowerManager::CurrentWillAwardTreasureTowerToken(const SaveData_TreasureTowerRunInstance* run) {
  return SumOfFirstRewards(run, TreasureTowerTokenCurrency);
}

std::int32_t TreasureTowerManager::CurrentWillAwardDMEnergy(const SaveData_TreasureTowerRunInstance* run) {
  return SumOfFirstRewards(run, DragonMissionEnergyCurrency);
}

// Reads the stored run, not one still being generated, and matches by prefix so that different
// chalice prefabs add up together.
std::int32_t TreasureTowerManager::CurrentWillAwardChalices() const {
  if (!m_saveData || !m_saveData->ActiveRunInstance) return 0;
  std::int32_t sum = 0;
  for (const auto& floor : m_saveData->ActiveRunInstance->FloorInstances)
    if (!floor.Rewards.empty() && floor.Rewards.front().Prefab && floor.Rewards.front().Prefab->starts_with("Chalice_"))
      sum += floor.Rewards.front().Amount;
  return sum;
}

// Counts floors, not amounts: a first reward of 3 house items adds 1.
std::int32_t TreasureTowerManager::CurrentWillAwardDragonHomeItem(const SaveData_TreasureTowerRunInstance* run) const {
  if (!run || !m_services.isHouseItem) return 0;
  std::int32_t count = 0;
  for (const auto& floor : run->FloorInstances)
    if (!floor.Rewards.empty() && floor.Rewards.front().Prefab && m_services.isHouseItem(*floor.Rewards.front().Prefab))
      ++count;
  return count;
}

// Knows only the two feature currencies and answers 0 for anything else, so callers must sort out
// other items first, as RollGroup does.
std::int32_t TreasureTowerManager::GetSafeFeatureCurrencyQuantityToAward(const std::string& item, std::int32_t quantity,
                                                                         const SaveData_TreasureTowerRunInstance* run,
                                                                         const CostToPlay& cost) const {
  if (item == TreasureTowerTokenCurrency) return EnsureFeatureCurrencySafeAmount(GetTreasureTowerTokenCap(run, cost), quantity);
  if (item == DragonMissionEnergyCurrency) return EnsureFeatureCurrencySafeAmount(GetDragonMissionEnergyCap(run), quantity);
  return 0;
}

// Cuts the quantity to the room left: 8 with room for 5 gives 5, and 8 with room of -3 gives 0.
// The cast cannot overflow, because this line is reached only when the room is smaller than a
// 32-bit quantity.
std::int32_t TreasureTowerManager::EnsureFeatureCurrencySafeAmount(std::int64_t space, std::int32_t quantity) {
  if (quantity <= space) return quantity;
  return static_cast<std::int32_t>(std::max<std::int64_t>(space, 0));
}

}  // namespace ashvale

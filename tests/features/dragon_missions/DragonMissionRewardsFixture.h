/*
 * Replaces the random and loot services with lambdas that read scripted queues held in the
 * fixture, so a reward roll gives the same result on each run. The lambdas capture the fixture and
 * look at its containers when called, so a test can change tables, rolls, draws or picks after
 * construction and the next call sees it. A test normally adjusts the sheets with MissionColumns,
 * takes a manager from Ready, scripts the queues and calls Roll. Prefabs and Chances then flatten
 * the resulting rewards into vectors that compare easily.
 */
#pragma once

// The missions fixture with loot tables of the test's own, scripted draws (the mastery-point draw,
// the position picks and the weighted rolls) and one mission whose reward columns a test sets.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DragonMissionsTestSupport.h"
#include "economy/LootTable.h"

namespace ashvale::dragon_missions_test {

class DragonMissionRewardsFixture : public DragonMissionsFixture {
 protected:
  DragonMissionRewardsFixture() {
    for (const char* name : {"Gem_Big", "Gem_Rare", "Chest_Red", "Chest_Blue", "Prize", "Relic"}) Define(name);
    services.lootTable = [this](const std::string& name) -> std::shared_ptr<LootTable> {
      const auto found = tables.find(name);
      return found == tables.end() ? nullptr : found->second;
    };
    services.rollLoot = [this](LootTable& table) -> DragonMissionsServices::LootRoll {
      // The queue is taken by reference, so popping advances the stored script for that table
      // name.
      std::deque<std::pair<std::string, int>>& queue = rolls[table.m_name.value_or("")];
      if (!queue.empty()) {
        auto next = queue.front();
        // The last scripted roll is never popped and repeats from then on: a queue of A, B yields
        // A, B, B, B. One entry is therefore enough to fix a table's result for a whole test.
        if (queue.size() > 1) queue.pop_front();
        return next;
      }
      // With nothing scripted, the first entry wins whatever its chance, so Loot_M gives 3 of
      // Stone. A table without entries gives no roll.
      if (!table.m_lootTable || table.m_lootTable->empty()) return std::nullopt;
      const auto& first = table.m_lootTable->front();
      return std::make_pair(first->m_objectDefinitionID, first->m_dropQuantity);
    };
    services.rollFromList = [this](const LootTable::Pairs& list) -> DragonMissionsServices::LootRoll {
      // The list's size is recorded so a test can check how many candidates were left to roll
      // from. The list must not be empty, as its front is the result.
      listRolls.push_back(list.size());
      return std::make_pair(list.front()->m_objectDefinitionID, list.front()->m_dropQuantity);
    };
    services.randomFloat = [this] {
      // An exhausted queue yields 0.99, so a check such as draw < 0.3 fails unless the test
      // scripts a lower draw. Unlike the table rolls, each scripted draw is used once.
      if (draws.empty()) return 0.99f;
      const float next = draws.front();
      draws.pop_front();
      return next;
    };
    services.randomRange = [this](std::int32_t min, std::int32_t maxExclusive) {
      // Bounds are recorded even when the pick is scripted. A scripted pick is returned as it
      // stands, without a check against them; with none left, the lower bound is returned.
      ranges.emplace_back(min, maxExclusive);
      if (picks.empty()) return min;
      const std::int32_t next = picks.front();
      picks.pop_front();
      return next;
    };
    Table(DragonMissionsManager::kMasteryPointsLootTable, {{DragonMissionsManager::kMasteryPointPrefab, 1.0f, 2}});
    Table("Loot_M", {{"Stone", 0.5f, 3}, {"Gem_Big", 0.2f, 1}, {"Gem_Rare", 0.05f, 1}});
    MissionColumns({});
  }

  ~DragonMissionRewardsFixture() override {
    // The definitions registry is static and outlives the fixture, so names added here are taken
    // out again to keep them from reaching later tests.
    for (const std::string& name : m_defined) MatchObjectDefinition::Definitions.Remove(name);
  }

  void Define(const std::string& name) {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = name;
    MatchObjectDefinition::Definitions.Set(name, definition);
    m_defined.push_back(name);
  }

  struct Entry {
    std::string prefab;
    float chance;
    int quantity;
  };
  // Reusing a name replaces the whole table, which is how a test overrides Loot_M or the
  // mastery-point table set up in the constructor.
  void Table(const std::string& name, const std::vector<Entry>& entries) {
    auto table = std::make_shared<LootTable>();
    table->m_name = name;
    LootTable::Pairs pairs;
    for (const Entry& entry : entries)
      pairs.push_back(std::make_shared<LootItemChancePair>(entry.prefab, entry.chance, entry.quantity));
    table->m_lootTable = std::move(pairs);
    tables[name] = std::move(table);
  }

  // Mission "M" in world "W1" (with "M_Other" in "W2" and "M_Third" in "W3") on the levels the
  // test names; the columns given by header name override the defaults.
  void MissionColumns(const std::map<std::string, std::string>& columns, const std::vector<Row>& levels = {}) {
    // Cells start empty. A header found in neither map stays empty, and a column given as an empty
    // string still beats its default.
    Row row(kMissionHeaders.size());
    const std::map<std::string, std::string> defaults = {
        {"Mission_ID", "M"},
        {"Energy_Cost", "1"},
        {"Mastery_Levels", "L_A"},
        {"Attempt_Meter_Base_Tiers", "10,20"},
        {"Supercharge_Base_Amount", "40"},
        {"Reward_Loot_Table", "Loot_M"},
        {"Loot_Rarity_Uncommon_Chance", "0.3"},
        {"Loot_Rarity_Rare_Chance", "0.1"},
        {"Loot_Scaling_Factor", "1"},
        {"Grindable_Loot_Discount_Factor", "0"},
    };
    for (std::size_t i = 0; i < kMissionHeaders.size(); ++i) {
      const std::string& header = kMissionHeaders[i];
      if (const auto given = columns.find(header); given != columns.end())
        row[i] = given->second;
      else if (const auto fallback = defaults.find(header); fallback != defaults.end())
        row[i] = fallback->second;
    }
    // The copy is made after the overrides, so a changed column applies to all three missions,
    // apart from the cells set by position here. Those positions depend on the order of
    // kMissionHeaders.
    Row other = row;
    other[0] = "M_Other";
    other[4] = "L_O";
    Row third = other;
    third[0] = "M_Third";
    sheets[DragonMissionsData::k_MissionsDataFileName] =
        SheetOf(DragonMissionsData::k_MissionsDataFileName, kMissionHeaders, {row, other, third});
    // Passed levels replace the L_A row, so Mastery_Levels must be overridden too when they use
    // other IDs. The L_O row is added either way because the other two missions refer to it.
    std::vector<Row> levelRows =
        levels.empty() ? std::vector<Row>{{"L_A", "0", "3600", "1", "1", "Any", "Easy", "0.25", "5"}} : levels;
    levelRows.push_back({"L_O", "0", "3600", "1", "1", "Any", "Easy", "0.25", "5"});
    sheets[DragonMissionsData::k_MasteryLevelsDataFileName] =
        SheetOf(DragonMissionsData::k_MasteryLevelsDataFileName, kMasteryHeaders, levelRows);
    sheets[DragonMissionsData::k_WorldsDataFileName] = SheetOf(DragonMissionsData::k_WorldsDataFileName, kWorldHeaders,
                                                               {{"W1", "M", "0", "DM_W1", "DM/W1", "Env"},
                                                                {"W2", "M_Other", "3", "DM_W2", "DM/W2", "Env"},
                                                                {"W3", "M_Third", "6", "DM_W3", "DM/W3", "Env"}});
    sheets[DragonMissionsData::k_MiscFileName] =
        SheetOf(DragonMissionsData::k_MiscFileName, kMiscHeaders, {{"Chest_Red"}, {"Chest_Blue"}});
  }

  // A manager past the first-time flow, so no step of it changes a roll.
  std::unique_ptr<DragonMissionsManager> Ready() {
    std::unique_ptr<DragonMissionsManager> manager = Unlocked();
    manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;
    return manager;
  }

  // The instance of a start of M at its current level, rolled with the tier.
  SaveData_DragonMissionInstance Roll(DragonMissionsManager& manager, std::int32_t tier) {
    SaveData_DragonMissionInstance instance;
    instance.MissionId = "M";
    DragonMission* mission = manager.GetMissionById("M");
    DragonMissionMasteryLevelConfig* level = manager.GetCurrentMasteryMissionConfig("M");
    EXPECT_TRUE(mission && level);
    instance.MasteryLevelConfig = level->ID;
    instance.StartTimeSeconds = now;
    DragonMissionParams params;
    params.MissionId = "M";
    params.SuccessMeterTier = tier;
    manager.RollMissionRewards(instance, *mission, *level, params, manager.GetOrCreateMissionProgression("M"));
    return instance;
  }

  std::map<std::string, std::shared_ptr<LootTable>> tables;
  // Scripted results by loot table name, each a prefab and a quantity.
  std::map<std::string, std::deque<std::pair<std::string, int>>> rolls;
  std::deque<float> draws;
  std::deque<std::int32_t> picks;
  // Bounds of each randomRange call in call order, the upper one exclusive.
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  std::vector<std::size_t> listRolls;

 private:
  std::vector<std::string> m_defined;
};

// Joins name and quantity in reward order, so 3 of Stone reads "Stonex3"; a reward with no name
// leaves just "x3".
inline std::vector<std::string> Prefabs(const std::vector<SaveData_DragonMissionReward>& rewards) {
  std::vector<std::string> names;
  for (const auto& reward : rewards)
    names.push_back(reward.PrefabName.value_or("") + "x" + std::to_string(reward.Quantity));
  return names;
}

// Keeps the same order as Prefabs, so equal indexes describe the same reward.
inline std::vector<int> Chances(const std::vector<SaveData_DragonMissionReward>& rewards) {
  std::vector<int> chances;
  for (const auto& reward : rewards) chances.push_back(reward.MasteryDropChance);
  return chances;
}

}  // namespace ashvale::dragon_missions_test

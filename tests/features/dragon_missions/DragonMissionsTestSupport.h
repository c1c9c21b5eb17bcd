/*
 * Builds real DragonMissionsManager objects whose surroundings are plain fields of a test fixture.
 * Rows of text become sheets through the real sheet loader, and the fixture's constructor fills
 * the global breed and definition tables before it sets up the services. Most service functions
 * read the fixture's fields at the moment of the call, so a test steers the manager by changing a
 * field and checks it through the recorded saves and analytics. Unlocked makes a manager ready for
 * play, and the fixture must outlive it. The destructor puts the global tables back.
 */
#pragma once

// A dragon missions manager over the test's own sheets, dragons, wallet and save: the services record
// what was saved (and whether the player file went with it), the events raised and the analytics.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_Monster.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "core/ExcelTextDataObject.h"
#include "economy/Currencies.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "game/creatures/DragonBreed.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Resources.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::dragon_missions_test {

using Attribute = DragonMissionDragonAttribute;
using FTUE = SaveData_DragonMissionFTUE::DragonMissionFTUEState;
using Row = std::vector<std::string>;

// A sheet in the import's text form: the headers, then one block per row (an empty text is an empty
// cell).
inline std::shared_ptr<ExcelTextDataObject> SheetOf(const std::string& name, const std::vector<std::string>& headers,
                                                    const std::vector<Row>& rows) {
  // With the single header "ID" and the row {"Hire_01"} the text is "Num Columns: 1", "ID",
  // "ROW:1" and "d:Hire_01", each on its own line. Rows are numbered from 1.
  std::string text = "Num Columns: " + std::to_string(headers.size()) + "\n";
  for (const std::string& header : headers) text += header + "\n";
  int number = 1;
  for (const Row& row : rows) {
    text += "ROW:" + std::to_string(number++) + "\n";
    // Runs over the headers and not the row, so a short row is filled up with empty cells and
    // cells beyond the last header are dropped.
    for (std::size_t i = 0; i < headers.size(); ++i) {
      const std::string cell = i < row.size() ? row[i] : std::string();
      text += cell.empty() ? std::string("e:1\n") : "d:" + cell + "\n";
    }
  }
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{name, text};
  // The loader takes a list of assets, and here that list holds one. A failed load is reported
  // with the sheet's name but does not stop the test, and the sheet is still returned.
  const platform::TextAsset* texts[] = {&asset};
  EXPECT_TRUE(sheet->LoadFromTextAssets(name, texts)) << name;
  return sheet;
}

// Cells are matched to headers by position, so a column added in the middle of any of these lists
// shifts the cells of every row written for it.
inline const std::vector<std::string> kMasteryHeaders = {
    "Mastery_Level_ID",     "Min_Mastery_Score",   "Duration_Seconds", "Mastery_Scale_Factor",
    "Max_Dragons",          "Required_Attributes", "Difficulty",       "Supercharge_Time_Reduction_Bonus",
    "Max_Rewards_Available"};
// MissionRow fills this sheet by column number, so moving or inserting a column here means
// changing its indexes too.
inline const std::vector<std::string> kMissionHeaders = {"Mission_ID",
                                                         "Name_Loc_Key",
                                                         "Description_Loc_Key",
                                                         "Energy_Cost",
                                                         "Mastery_Levels",
                                                         "Grand_Prize",
                                                         "Grand_Prize_Quantity",
                                                         "Grindable_Reward",
                                                         "Grindable_Reward_Quantity",
                                                         "Grindable_Reward_Mastery_Points",
                                                         "Grindable_Reward_Image_Override",
                                                         "Grindable_Basic_Loot_Table",
                                                         "Bonus_Chest_Chance_Multiplier",
                                                         "Bonus_Chest_Chance_Base_Time_S",
                                                         "Attempt_Meter_Base_Tiers",
                                                         "Supercharge_Base_Amount",
                                                         "Reward_Loot_Table",
                                                         "Loot_Scaling_Factor",
                                                         "Grindable_Loot_Discount_Factor",
                                                         "Loot_Rarity_Uncommon_Chance",
                                                         "Loot_Rarity_Rare_Chance",
                                                         "Min_Uncommon_Rewards"};
inline const std::vector<std::string> kWorldHeaders = {"World_ID", "Missions",     "Unlock_Badges",
                                                       "Prefab",   "Name_Loc_Key", "Environment"};
inline const std::vector<std::string> kBoosterHeaders = {"Booster_ID",   "Type",       "Prefab",
                                                         "Size_Loc_Key", "Percentage", "Gem_Cost"};
inline const std::vector<std::string> kHireHeaders = {"ID", "DP_Contribution_Percentage",
                                                      "Attribute_Gem_Cost_Multiplier"};
// The fixture's constructor adds no sheet for these headers or for kMiscHeaders. A test that needs
// one builds it with SheetOf and puts it into sheets.
inline const std::vector<std::string> kEnvironmentHeaders = {"Environment_ID", "Background_Prefab", "Top_Prefabs",
                                                             "Left_Prefabs",   "Right_Prefabs",     "Bottom_Prefabs"};
inline const std::vector<std::string> kMiscHeaders = {"BonusRewardChests"};

// A mission row: id, energy cost, mastery level ids and success tiers (the rest at their defaults).
inline Row MissionRow(const std::string& id, const std::string& energy, const std::string& levels,
                      const std::string& tiers, const std::string& supercharge = "40") {
  // Starts with as many empty texts as there are headers, so a column not set below reaches the
  // loader as an empty cell.
  Row row(kMissionHeaders.size());
  row[0] = id;
  row[1] = "DM/" + id + "_Name";
  row[3] = energy;
  row[4] = levels;
  // Column 14 is Attempt_Meter_Base_Tiers, counted from 0. The tiers are one cell with commas
  // inside, such as "10,20,30" for three tiers.
  row[14] = tiers;
  row[15] = supercharge;
  row[16] = "Stone";  // a loot table of that one template
  return row;
}

// Owns everything the manager asks for. Its constructor changes global tables, so tests that need
// those definitions should derive from it and not fill the tables themselves.
class DragonMissionsFixture : public ::testing::Test {
 protected:
  DragonMissionsFixture() {
    // The old table has to be saved before it is overwritten, because the destructor restores it
    // from this copy.
    m_savedBreedTable = DragonBreedTable::ChainIdToBreed;
    DragonBreedTable::ChainIdToBreed = std::map<std::string, DragonBreed>{
        {"Chain/Fire", DragonBreed{"Chain/Fire", MonsterTypeID::Harvester, RarityID::Common, "", 1, {Attribute::Fire}}},
        {"Chain/Plant",
         DragonBreed{"Chain/Plant", MonsterTypeID::Harvester, RarityID::Common, "", 2, {Attribute::Plant}}},
    };
    // Copied into a member because the breeds service hands out a pointer to the list, which has
    // to stay valid after the constructor ends.
    m_breeds = {DragonBreedTable::ChainIdToBreed->at("Chain/Fire"),
                DragonBreedTable::ChainIdToBreed->at("Chain/Plant")};
    // The chain names match the keys of the breed table above. The powers of 100 and 30 are what
    // tests expect on the power labels.
    Kind("Fire_Dragon", "Chain/Fire", 100);
    Kind("Plant_Dragon", "Chain/Plant", 30);
    auto stone = std::make_shared<MatchObjectDefinition>();
    stone->PrefabName = "Stone";
    MatchObjectDefinition::Definitions.Set("Stone", stone);
    // The stone is a plain definition and does not go through Kind, so its name is noted by hand
    // for the destructor to remove.
    m_kinds.push_back("Stone");

    // L_Two needs a mastery score of 0 and one Fire dragon. L_Two_b needs a score of 5 and two
    // Fire dragons, which gives tests a level that a new player has not reached.
    sheets[DragonMissionsData::k_MasteryLevelsDataFileName] =
        SheetOf(DragonMissionsData::k_MasteryLevelsDataFileName, kMasteryHeaders,
                {{"L_Two", "0", "3600", "1", "2", "Fire", "Easy", "0.25", "3"},
                 {"L_Two_b", "5", "3600", "1.5", "2", "Fire,Fire", "Hard", "0.25", "3"}});
    // The fifth column of a mission refers to the mastery level ids above, so renaming a level
    // means changing these rows too.
    sheets[DragonMissionsData::k_MissionsDataFileName] =
        SheetOf(DragonMissionsData::k_MissionsDataFileName, kMissionHeaders,
                {MissionRow("Mission_01", "5", "L_Two", "10,20,30"), MissionRow("Mission_02", "5", "L_Two_b", "10,20"),
                 MissionRow("Mission_03", "1", "L_Two", "10")});
    // World_01 asks for 0 badges and World_02 for 3, so a test has both an open world and one
    // still to be earned.
    sheets[DragonMissionsData::k_WorldsDataFileName] =
        SheetOf(DragonMissionsData::k_WorldsDataFileName, kWorldHeaders,
                {{"World_01", "Mission_01, Mission_02", "0", "DM_World_01", "DM/World_01", "Env_01"},
                 {"World_02", "Mission_03", "3", "DM_World_02", "DM/World_02", "Env_01"}});
    sheets[DragonMissionsData::k_BoostersDataFileName] =
        SheetOf(DragonMissionsData::k_BoostersDataFileName, kBoosterHeaders,
                {{"Booster_01", "Success", "DM_Booster_01", "DM/Small", "0.1", "5"},
                 {"Booster_02", "Mastery", "DM_Booster_02", "DM/Small", "0.1", "5"}});
    sheets[DragonMissionsData::k_DragonForHireFileName] =
        SheetOf(DragonMissionsData::k_DragonForHireFileName, kHireHeaders, {{"Hire_01", "1", "1.5"}});

    // An unknown sheet name gives null. The map is searched at each call, so a test can swap a
    // sheet before it builds a manager.
    services.sheets = [this](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      const auto found = sheets.find(std::string(name));
      return found == sheets.end() ? nullptr : found->second;
    };
    services.definitions = [](const std::string& name) { return MatchObjectDefinition::Definitions[name]; };
    // Without experiment data the manager gets null, which is the state until a test sets it or
    // calls Unlocked.
    services.experimentData = [this]() -> const DragonMissionsExperimentData* {
      return experiment ? &*experiment : nullptr;
    };
    services.load = [this] { return DragonMissionsLoad{stored, unreadable}; };
    services.save = [this](std::shared_ptr<const SaveData_DragonMissions> record, WithPlayerFile withPlayer) {
      // Stores a copy, so changes the manager makes to its record later do not alter what this
      // save is seen to contain.
      saves.push_back({std::make_shared<SaveData_DragonMissions>(*record), withPlayer});
    };
    services.ownedMonsters = [this] { return &owned; };
    services.tutorialOn = [this] { return tutorialOn; };
    services.eventBus = [this] { return &events; };
    services.nowSeconds = [this] { return now; };
    services.playerId = [] { return std::string("bx42"); };
    services.campDragonPower = [this] { return campPower; };
    services.breeds = [this] { return &m_breeds; };
    // Always the lowest value of the range, so integer rolls come out the same in each run.
    services.randomInt = [](std::int32_t min, std::int32_t) { return min; };
    // No reward roll finds a mastery point.
    services.randomFloat = [] { return 1.0f; };
    services.inAHomeArea = [] { return false; };
    services.inHomeCampArea = [] { return false; };
    // Shortens an event to name:step:type, falling back to world when there is no type. An event
    // "start" with step "2" and world "World_01" becomes "start:2:World_01", and absent fields
    // leave empty parts, as in "start::".
    services.analytics = [this](const std::string& name, const std::map<std::string, std::string>& data) {
      const auto type = data.find("type");
      const auto world = data.find("world");
      const auto step = data.find("step");
      analytics.push_back(name + ":" + (step != data.end() ? step->second : std::string()) + ":" +
                          (type != data.end() ? type->second : world != data.end() ? world->second : std::string()));
      // Pushed together with the short text, so the same index in both lists is the same event.
      analyticsData.push_back(data);
    };

    // The empty save data has to be in place before dragons are added. Two of the three share a
    // kind, so a test can tell apart dragons that differ only by GUID.
    owned.Init(std::make_shared<SaveData_OwnedMonsters>());
    OwnDragon(1, "Fire_Dragon");
    OwnDragon(2, "Fire_Dragon");
    OwnDragon(3, "Plant_Dragon");
    // 20 energy is four times the cost of 5 that Mission_01 and Mission_02 carry.
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::DragonMission_Energy, 20);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 100);
  }

  // Undoes the constructor's global changes so that they do not leak into the next test. The body
  // runs while the fixture's own members still exist, so the name list and the saved table can be
  // used here.
  ~DragonMissionsFixture() override {
    for (const std::string& name : m_kinds) MatchObjectDefinition::Definitions.Remove(name);
    DiscoveryChain::ClearAll();
    DragonBreedTable::ChainIdToBreed = m_savedBreedTable;
  }

  // Registers a dragon kind globally and notes its name for removal. A test that adds a kind of
  // its own should use this, or the definition would outlive the test.
  std::shared_ptr<MonsterDefinition> Kind(const std::string& prefab, const std::string& chain, int power) {
    auto definition = std::make_shared<MonsterDefinition>();
    definition->PrefabName = prefab;
    definition->m_locKey_Chain = chain;
    definition->DragonPower = power;
    definition->MonsterType = MonsterTypeID::Harvester;
    definition->Type = MatchObjectDefinitionTypeID::Monster;
    MatchObjectDefinition::Definitions.Set(prefab, definition);
    m_kinds.push_back(prefab);
    return definition;
  }

  // Gives the player a dragon that is at home, with its home and current level the same. The kind
  // should have been registered under this prefab name.
  void OwnDragon(std::uint64_t guid, const std::string& prefab) {
    SaveData_DrawnObject record;
    record.m_guid = guid;
    record.m_prefabName = prefab;
    SaveData_Monster monster;
    monster.m_homeLevelID = "Level_Home";
    monster.m_currentLevelID = "Level_Home";
    // The monster part is stored in exported form beside a flag that says it is present, so both
    // have to be set.
    record.m_exists_monsterData = true;
    record.m_monsterData = monster.Export();
    owned.TryAddMonster(guid, record);
  }

  // An enabled, unlocked feature, initialised (its free booster granted, saves cleared).
  std::unique_ptr<DragonMissionsManager> Unlocked() {
    // The experiment is active before Init runs, and the unlock is written into the save data
    // afterwards. Clearing the saves last leaves a test with just the ones it causes. The
    // analytics lists are not cleared, so anything recorded during Init stays in them.
    experiment = DragonMissionsExperimentData();
    experiment->Active = true;
    auto manager = std::make_unique<DragonMissionsManager>(services);
    manager->Init();
    manager->SaveData()->DidUnlockDP = true;
    saves.clear();
    return manager;
  }

  // One call of the save service: the record as it stood then, and whether the player file was to
  // be written too.
  struct Saved {
    std::shared_ptr<SaveData_DragonMissions> record;
    WithPlayerFile withPlayer;
  };

  // The fixture's own wallet, with the services' defaults.
  testing_support::OwnSlot<Currencies> ownWallet;
  std::map<std::string, std::shared_ptr<const ExcelTextDataObject>> sheets;
  DragonMissionsServices services;
  std::optional<DragonMissionsExperimentData> experiment;
  // What the load service returns, together with unreadable. Null means there is no stored record,
  // so a test of an existing save sets this before the manager loads.
  std::shared_ptr<SaveData_DragonMissions> stored;
  bool unreadable = false;
  std::vector<Saved> saves;
  std::vector<std::string> analytics;
  std::vector<std::map<std::string, std::string>> analyticsData;  // each event's fields, in order
  OwnedMonsterManager owned;
  SystemEventManager<SystemEventType> events;
  bool tutorialOn = true;
  // The clock stands still unless a test moves it. Adding 3600 brings a mission on L_Two that
  // started at this time to its full unshortened duration.
  std::int64_t now = 1'800'000'000;
  std::int32_t campPower = 0;
  testing_support::LogCapture log;

 private:
  // The names the destructor removes from the global definitions. A definition set without being
  // listed here would stay behind.
  std::vector<std::string> m_kinds;
  std::vector<DragonBreed> m_breeds;
  std::optional<std::map<std::string, DragonBreed>> m_savedBreedTable;
};

}  // namespace ashvale::dragon_missions_test

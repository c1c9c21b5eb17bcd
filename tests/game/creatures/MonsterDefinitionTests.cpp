#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/PrefabDB.h"
#include "board/data/MatchDataSettings.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "game/GameData.h"
#include "game/creatures/MonsterDefinition.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

constexpr int kColumns = 67;

// A dragon sheet row: column index -> cell text, every other cell empty; `columns` cuts it short.
ExcelRowData Row(const std::map<int, std::string>& cells, int columns = kColumns) {
  std::vector<ExcelCellData> data(static_cast<std::size_t>(columns));
  for (const auto& [column, text] : cells) {
    if (column < columns) data[static_cast<std::size_t>(column)] = ExcelCellData(text);
  }
  return ExcelRowData(std::move(data));
}

class MonsterDefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MatchObjectDefinition::ClearAllDefinitions();
    PrefabDB::ClearCache();
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
  }
  void TearDown() override {
    MatchObjectDefinition::ClearAllDefinitions();
    PrefabDB::ClearCache();
    BeingDefinition::s_seasonSpeedBoost = nullptr;
    DragonBreedTable::ChainIdToBreed.reset();
  }

  static const MonsterDefinition* Dragon(const std::string& prefab) {
    const auto& definition = MatchObjectDefinition::Definitions[prefab];
    return definition ? definition->AsMonsterDef() : nullptr;
  }

  testing_support::LogCapture log;
  platform::Engine engine;
};

// The content sheet: one definition per row with a template name; the section rows without one are
// skipped. Each kind is a dragon off the grid, immune to dead land, with its sheet values.
TEST_F(MonsterDefinitionTest, TheContentSheetRegistersItsBreedsAsDragons) {
  // As in the game's data load, the object sheet first: the crimson chain starts with its egg there.
  ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions().Ok());
  const MatchDataLoadResult result = MonsterDefinition::LoadAllMonsterDefinitions();
  ASSERT_TRUE(result.Ok()) << result.message;
  EXPECT_EQ(result.rowsLoaded, 14);  // with the guard dragon of the zomblin meadow
  EXPECT_EQ(result.rowsSkipped, 3);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  const MonsterDefinition* hatchling = Dragon("Dragon_Verdant_1");
  ASSERT_NE(hatchling, nullptr);
  EXPECT_TRUE(hatchling->IsAMonsterDef());
  EXPECT_TRUE(hatchling->IsADragon());
  EXPECT_FALSE(hatchling->RequiresCellPlacement);
  EXPECT_TRUE(hatchling->ImmuneToDeathComponent);
  EXPECT_EQ(hatchling->MonsterType, MonsterTypeID::Normal);
  EXPECT_EQ(hatchling->ItemLevel, 1);
  EXPECT_EQ(hatchling->DragonPower, 5);
  EXPECT_EQ(hatchling->WorkCapacity, 6);
  EXPECT_FLOAT_EQ(hatchling->WalkSpeed(), 1.2f);
  EXPECT_FLOAT_EQ(hatchling->FastSpeed(), 2.4f);
  EXPECT_FLOAT_EQ(hatchling->CarrySpeed(), 0.9f);
  EXPECT_TRUE(hatchling->Harvests);
  EXPECT_TRUE(hatchling->HasChain);
  EXPECT_EQ(hatchling->ChainPosition, 1);
  EXPECT_EQ(hatchling->DiscoveryState(), DiscoveryItemStateID::Discovered);
  EXPECT_TRUE(hatchling->HasCategory(CategoryID::Dragons));
  // Column 58 empty: the build speed multiplier stays 1.
  EXPECT_FLOAT_EQ(hatchling->BuildSpeedMultiplier(), 1.0f);
  EXPECT_TRUE(hatchling->CanTakeHome);
  EXPECT_EQ(hatchling->TakeHomeCost, 0);

  const MonsterDefinition* second = Dragon("Dragon_Verdant_2");
  ASSERT_NE(second, nullptr);
  // Draggable with column 12 empty: selectable all the same.
  EXPECT_TRUE(second->Draggable);
  EXPECT_TRUE(second->Selectable);
  EXPECT_FLOAT_EQ(second->HarvestSpeedMultiplier(), 1.25f);
  EXPECT_FLOAT_EQ(second->BuildSpeedMultiplier(), 1.1f);
  EXPECT_EQ(second->ChainObj, hatchling->ChainObj);

  const MonsterDefinition* elder = Dragon("Dragon_Verdant_4");
  ASSERT_NE(elder, nullptr);
  EXPECT_FALSE(elder->CanTakeHome);  // cost -1
  EXPECT_EQ(elder->StartingHP, 40);
  EXPECT_FLOAT_EQ(elder->AttackDistanceRange.Min, 1.5f);
  EXPECT_FLOAT_EQ(elder->AttackDistanceRange.Max, 2.5f);

  for (const char* prefab : {"Dragon_Azure_1", "Dragon_Azure_2", "Dragon_Azure_3", "Dragon_Ember_1", "Dragon_Ember_2"})
    EXPECT_NE(Dragon(prefab), nullptr) << prefab;
}

// A row without a template name is skipped silently; a short row reads its missing columns as empty
// after logging them; an empty harvest multiplier keeps 1.
TEST_F(MonsterDefinitionTest, RowsWithoutATemplateAreSkippedAndShortRowsReadAsEmpty) {
  ExcelTextDataObject sheet;
  sheet.Name = "_Data_Monster_Definitions";
  sheet.Rows.push_back(Row({{5, "a section heading"}}));
  sheet.Rows.push_back(Row({{3, "Dragon_Short"}, {11, "x"}, {54, "1"}}, 60));
  const MatchDataLoadResult result = MonsterDefinition::LoadAllMonsterDefinitions(&sheet);
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.rowsLoaded, 1);
  EXPECT_EQ(result.rowsSkipped, 1);
  const MonsterDefinition* shortRow = Dragon("Dragon_Short");
  ASSERT_NE(shortRow, nullptr);
  EXPECT_TRUE(shortRow->Selectable);
  EXPECT_FLOAT_EQ(shortRow->FastSpeed(), 2.0f);
  EXPECT_FLOAT_EQ(shortRow->HarvestSpeedMultiplier(), 1.0f);
  EXPECT_FALSE(shortRow->HasChain);
  EXPECT_TRUE(log.Contains("Tried to access cell data for undefined column [62]"));
  EXPECT_TRUE(log.Contains("Tried to access cell data for undefined column [66]"));
  EXPECT_FALSE(log.Contains("Tried to access cell data for undefined column [64]")) << "read only if present";

  EXPECT_FALSE(MonsterDefinition::LoadAllMonsterDefinitions(nullptr).Ok());
}

// The type text of the six named types, empty for the rest; the headline adds it after a blank except
// for a Normal dragon.
TEST_F(MonsterDefinitionTest, HeadlineAddsTheTypeTextForEveryTypeButNormal) {
  auto context = std::make_shared<MatchDataContext>();
  context->settings.localizedText = [](std::string_view term) { return "<" + std::string(term) + ">"; };
  struct Case {
    MonsterTypeID type;
    std::string typeText;
    std::string headline;
  };
  const Case cases[] = {
      {MonsterTypeID::Normal, "", "<Names/D>"},
      {MonsterTypeID::Harvester, "<Script/DragonType_Harvester>", "<Names/D> <Script/DragonType_Harvester>"},
      {MonsterTypeID::Builder, "<Script/DragonType_Builder>", "<Names/D> <Script/DragonType_Builder>"},
      {MonsterTypeID::Zoomer, "<Script/DragonType_Zoomer>", "<Names/D> <Script/DragonType_Zoomer>"},
      {MonsterTypeID::Defender, "<Script/DragonType_Defender>", "<Names/D> <Script/DragonType_Defender>"},
      {MonsterTypeID::Worker, "<Script/DragonType_Worker>", "<Names/D> <Script/DragonType_Worker>"},
      {MonsterTypeID::Trophy, "<Script/DragonType_Trophy>", "<Names/D> <Script/DragonType_Trophy>"},
      {MonsterTypeID::Miner, "", "<Names/D> "},
      {MonsterTypeID::Attacker, "", "<Names/D> "},
      {MonsterTypeID::TreasureHunter, "", "<Names/D> "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    MonsterDefinition definition;
    definition.SetContext(context);
    definition.m_locKey_Name = "Names/D";
    definition.MonsterType = c.type;
    EXPECT_EQ(definition.GetMonsterTypeLocalizedString(), c.typeText);
    EXPECT_EQ(definition.InfoPanelHeadlineText(), c.headline);
  }
}

// The season pass's boost is read on every speed read and never stored.
TEST_F(MonsterDefinitionTest, SpeedsAndMultipliersCarryTheSeasonBoostWhileItApplies) {
  MonsterDefinition definition;
  definition.SetWalkSpeed(2.0f);
  definition.SetCarrySpeed(1.0f);
  definition.SetHarvestSpeedMultiplier(1.5f);
  std::optional<float> boost;
  BeingDefinition::s_seasonSpeedBoost = [&] { return boost; };
  EXPECT_FLOAT_EQ(definition.WalkSpeed(), 2.0f);
  boost = 1.25f;
  EXPECT_FLOAT_EQ(definition.WalkSpeed(), 2.5f);
  EXPECT_FLOAT_EQ(definition.CarrySpeed(), 1.25f);
  EXPECT_FLOAT_EQ(definition.HarvestSpeedMultiplier(), 1.875f);
  EXPECT_FLOAT_EQ(definition.BuildSpeedMultiplier(), 1.25f);
  boost.reset();
  EXPECT_FLOAT_EQ(definition.WalkSpeed(), 2.0f);
  boost = 0.0f;  // not a usable factor
  EXPECT_FLOAT_EQ(definition.WalkSpeed(), 2.0f);
}

// The breed of the chain from the dragon book's table; an unknown one is logged and answered with the
// empty default breed.
TEST_F(MonsterDefinitionTest, BreedComesFromTheBookTableOrIsTheEmptyDefault) {
  ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
  const MonsterDefinition* azure = Dragon("Dragon_Azure_2");
  ASSERT_NE(azure, nullptr);

  EXPECT_EQ(azure->Breed().id, "");
  EXPECT_TRUE(log.Contains("Failed to get breed for Monster Definition Dragon_Azure_2"));

  GameData::ChainIdToBreed.emplace();
  (*GameData::ChainIdToBreed)["Chain/Dragon_Azure"] = DragonBreed{"Chain/Dragon_Azure", MonsterTypeID::NONE, RarityID::Uncommon, "", 0, {}};
  log.Clear();
  EXPECT_EQ(azure->Breed().id, "Chain/Dragon_Azure");
  EXPECT_EQ(azure->Breed().rarity, RarityID::Uncommon);
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(Dragon("Dragon_Ember_1")->Breed().id, "");
  EXPECT_TRUE(log.Contains("Failed to get breed for Monster Definition Dragon_Ember_1"));
}

}  // namespace
}  // namespace ashvale

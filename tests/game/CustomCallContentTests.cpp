// Every hook and custom tap name the built-in sheets give resolves, through the closed tables, to an
// operation the game binds, and the definitions read from the sheets carry those operations.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/Component_OnTapBehavior.h"
#include "board/CustomCalls.h"
#include "board/MatchDataTestSheets.h"
#include "board/data/CustomCallTable.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "game/CurrencyStorageCalls.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/MonsterDefinition.h"
#include "platform/engine/Engine.h"

namespace ashvale::match_test {
namespace {

// The named cells of one sheet file ("Num Columns: n", the column names, then "ROW:n" rows of
// "d:value" cells and "e:N" runs of empty cells): per row, the prefab and the value of each
// wanted column.
struct SheetHooks {
  std::string prefab;
  std::map<std::string, std::string> values;
};

std::vector<SheetHooks> ReadHookColumns(const std::filesystem::path& file, const std::vector<std::string>& wanted) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  const int count = std::stoi(line.substr(line.find(':') + 1));
  std::vector<std::string> columns;
  for (int i = 0; i < count && std::getline(in, line); ++i) columns.push_back(line);
  std::vector<SheetHooks> rows;
  std::size_t column = 0;
  while (std::getline(in, line)) {
    if (line.rfind("ROW:", 0) == 0) {
      rows.emplace_back();
      column = 0;
    } else if (line.rfind("e:", 0) == 0) {
      column += static_cast<std::size_t>(std::stoi(line.substr(2)));
    } else if (line.rfind("d:", 0) == 0 && !rows.empty()) {
      const std::string value = line.substr(2);
      if (column < columns.size()) {
        if (columns[column] == "Prefab") rows.back().prefab = value;
        for (const std::string& name : wanted)
          if (columns[column] == name && !value.empty()) rows.back().values[name] = value;
      }
      ++column;
    }
  }
  return rows;
}

class CustomCallContentTest : public MatchDataTest {
 protected:
  CustomCallContentTest() : m_engine(Options()) {
    CurrencyStorageCalls::Bind();
    CustomCalls::Bind();
    Component_OnTapBehavior::BindCustomTapCalls();
    Component_MonsterHome::BindDestroyedCall();
    Enemy::RegisterNexusCalls();
    OnTapBehaviorDefinition::InstallSheetBuilder();
  }
  static platform::EngineOptions Options() {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }
  platform::Engine m_engine;
};

TEST_F(CustomCallContentTest, EveryCallNameOfTheBuiltInSheetsResolvesAndReachesItsDefinition) {
  const std::filesystem::path data = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Data";
  const std::vector<std::string> hookColumns = {"On_Created__Custom_Function", "On_Destroyed__Custom_Function",
                                                "Adjacent_Tile_Restored_Callback", "On_Tap__Custom_Script"};
  ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions().Ok());
  ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());

  int named = 0;
  for (const char* sheet : {"_Data_Object_Definitions.txt", "_Data_Monster_Definitions.txt"}) {
    for (const SheetHooks& row : ReadHookColumns(data / sheet, hookColumns)) {
      const auto definition = MatchObjectDefinition::Definitions[row.prefab];
      for (const auto& [column, name] : row.values) {
        SCOPED_TRACE(std::string(sheet) + " " + row.prefab + " " + column + " = " + name);
        ++named;
        ASSERT_NE(definition, nullptr);
        if (column == "On_Tap__Custom_Script") {
          const auto call = OnTapBehaviorDefinition::FindCustomTapCall(name);
          EXPECT_NE(call, nullptr);
          ASSERT_NE(definition->TapBehavior, nullptr);
          EXPECT_EQ(definition->TapBehavior->Event_CustomTapFunction, call);
        } else if (column == "On_Destroyed__Custom_Function") {
          EXPECT_NE(CustomCallTable::FindDestroyedCall(name), nullptr);
          EXPECT_EQ(definition->Event_DestroyedFunction, CustomCallTable::FindDestroyedCall(name));
        } else {
          const auto call = CustomCallTable::FindObjectCall(name);
          EXPECT_NE(call, nullptr);
          EXPECT_EQ(column == "On_Created__Custom_Function" ? definition->Event_CreatedFunction
                                                            : definition->Event_AdjacentTileRestored,
                    call);
        }
      }
    }
  }
  // The sheets name hooks at all (the storage pair and the orb's tap call at least).
  EXPECT_GE(named, 3);
}

}  // namespace
}  // namespace ashvale::match_test

#pragma once

// Small data sheets in the exported text form for the definition, recipe and chain-set tests: rows
// are given as column name -> cell text, every other cell of the row is empty.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/data/ChainSetDefinition.h"
#include "board/data/CustomCallTable.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchDataContext.h"
#include "board/data/MatchDataSettings.h"
#include "board/data/MatchGameContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "core/DebugSwitches.h"
#include "core/ExcelTextDataObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale::match_test {

using Cells = std::map<std::string, std::string>;

// The text of a sheet with the columns of TColumnEnum; `columnCount` cuts rows short (-1: all).
template <class TColumnEnum>
std::string SheetText(const std::vector<Cells>& rows, int columnCount = -1) {
  const auto members = EnumMembers(TColumnEnum{});
  const int count = columnCount < 0 ? static_cast<int>(members.size()) : columnCount;
  std::string text = "Num Columns: " + std::to_string(count) + "\n";
  for (int c = 0; c < count; ++c) text += std::string(members[static_cast<std::size_t>(c)].name) + "\n";
  int rowNumber = 0;
  for (const Cells& row : rows) {
    for (const auto& [name, value] : row) {
      bool known = false;
      for (const auto& member : members) known = known || member.name == name;
      EXPECT_TRUE(known) << "no column " << name;
    }
    text += "ROW:" + std::to_string(++rowNumber) + "\n";
    int empties = 0;
    for (int c = 0; c < count; ++c) {
      const auto it = row.find(std::string(members[static_cast<std::size_t>(c)].name));
      if (it == row.end() || it->second.empty()) {
        ++empties;
        continue;
      }
      if (empties > 0) text += "e:" + std::to_string(empties) + "\n";
      empties = 0;
      text += "d:" + it->second + "\n";
    }
    if (empties > 0) text += "e:" + std::to_string(empties) + "\n";
  }
  return text;
}

template <class TColumnEnum>
std::shared_ptr<ExcelTextDataObject> Sheet(const std::string& name, const std::vector<Cells>& rows,
                                           int columnCount = -1) {
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{name, SheetText<TColumnEnum>(rows, columnCount)};
  const platform::TextAsset* texts[] = {&asset};
  EXPECT_TRUE(sheet->LoadFromTextAssets(name, texts));
  return sheet;
}

// Puts every static of the definitions, recipes, chains and their injected services back.
class MatchDataTest : public ::testing::Test {
 protected:
  MatchDataTest() { ResetAll(); }
  // The program's own sheet builders go back in for the suites after this one (a process starts
  // with them installed).
  ~MatchDataTest() override {
    ResetAll();
    OnTapBehaviorDefinition::InstallSheetBuilder();
    SpawnBehaviorDefinition::InstallSheetBuilder();
  }

  // A test starts without the sheet builders of the tap and spawn behaviours: it installs the ones it reads.
  static void ResetAll() {
    MatchObjectDefinition::ClearAllDefinitions();
    MatchObjectDefinition::s_buildTapBehavior = nullptr;
    MatchObjectDefinition::s_buildSpawnBehavior = nullptr;
    MatchRecipe::CleanUp();
    CustomCallTable::UnbindAll();
    DEBUG::ResetToDefaults();
    PrefabDB::ClearCache();
  }

  // The game's area, preferences and discovery event, in the test's data context, which the loaders
  // hand to the definitions and which a board of the test's own carries (made on first use: the merge
  // preferences ask the scene's board).
  void InstallGameContext(MatchGameContext game) {
    if (!m_board) {
      m_engine = std::make_unique<platform::Engine>();
      m_board = m_engine->CreateGameObject("Board")->AddComponent<Board>();
    }
    m_data->game = std::move(game);
    auto context = std::make_shared<BoardContext>(m_board->Context());
    context->data = m_data;
    m_board->SetContext(std::move(context));
  }
  // The settings and localisation, and the loot rolls and event overrides, of the test's data context.
  void InstallSettings(MatchDataSettings settings) { m_data->settings = std::move(settings); }
  void InstallOutputs(MatchOutputServices outputs) { m_data->outputs = std::move(outputs); }

  // Loads object rows (after the recipes, when given) and answers the load result.
  MatchDataLoadResult LoadObjects(const std::vector<Cells>& rows, const std::string& overrideJson = {},
                                  int columnCount = -1) {
    m_objectSheet = Sheet<_Data_Object_Definitions>("_Data_Object_Definitions", rows, columnCount);
    return MatchObjectDefinition::LoadAllMatchObjectDefinitions(m_objectSheet.get(), overrideJson, m_data);
  }
  MatchDataLoadResult LoadRecipes(const std::vector<Cells>& rows, const std::string& overrideJson = {}) {
    m_comboSheet = Sheet<_Data_Combos>("_Data_Combos", rows);
    return MatchRecipe::LoadRecipes(m_comboSheet.get(), overrideJson, m_data);
  }

  static MatchObjectDefinition& Def(const std::string& name) {
    const auto& definition = MatchObjectDefinition::Definitions[name];
    EXPECT_NE(definition, nullptr) << name;
    static MatchObjectDefinition empty;
    return definition ? *definition : empty;
  }

  std::shared_ptr<MatchDataContext> m_data = std::make_shared<MatchDataContext>();
  std::shared_ptr<ExcelTextDataObject> m_objectSheet;
  std::shared_ptr<ExcelTextDataObject> m_comboSheet;
  std::unique_ptr<platform::Engine> m_engine;
  Board* m_board = nullptr;
};

}  // namespace ashvale::match_test

/*
 * Builds merge recipes from the rows of the combo sheet and draws the outputs of one merge.
 * LoadRecipes applies the overrides to a row, constructs a MatchRecipe from it and files it in the
 * static MatchRecipes table under its input name. The constructor passes the chance columns to
 * TryAddChanceItem, which corrects bad numbers before AddChanceOutput stores them.
 * GetPrefabsOfOutputs later draws from what was read, through outputs that carry the recipe's own
 * context.
 */
#include "board/data/MatchRecipe.h"

#include <algorithm>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/data/MatchDataContext.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/ExcelTextDataObject.h"
#include "core/SheetTextUtils.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// Both row counts stay 0 and Ok() returns false, so a caller can tell a missing sheet from one
// whose rows were all skipped, which still reports Ok.
MatchDataLoadResult MatchDataLoadResult::Missing(std::string message) {
  MatchDataLoadResult result;
  result.code = Code::MissingSheet;
  result.message = std::move(message);
  platform::EngineLog::LogError(result.message);
  return result;
}
namespace {

constexpr std::int32_t Col(_Data_Combos column) {
  return static_cast<std::int32_t>(column);
}

// The index is used as a position in EnumMembers, so the _Data_Combos values must run from 0
// without gaps; other columns print as numbers.
std::string ColumnName(std::int32_t column) {
  const auto members = EnumMembers(_Data_Combos{});
  if (column >= 0 && static_cast<std::size_t>(column) < members.size()) {
    return std::string(members[static_cast<std::size_t>(column)].name);
  }
  return std::to_string(column);
}

void ReportDataError(std::string_view sheetName, std::string_view input, std::int32_t column,
                     const std::string& problem) {
  const std::string message = "Sheet '" + std::string(sheetName) + "' recipe [" + std::string(input) + "] " +
                              ColumnName(column) + ": " + problem;
  ErrorReporting::RecordException(
      "SheetDataError", message,
      ErrorKeys{{"sheet", std::string(sheetName)}, {"row", std::string(input)}, {"column", ColumnName(column)}});
}

std::string CellText(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row.Item(column);
  return cell != nullptr ? cell->Data : std::string();
}

}  // namespace

std::unique_ptr<UberDictionary<std::string, std::shared_ptr<MatchRecipe>>> MatchRecipe::MatchRecipes;

MatchRecipe::MatchRecipe(const ExcelRowData& row, std::string_view sheetName,
                         std::shared_ptr<const MatchDataContext> context)
    : m_sheetName(sheetName), m_context(std::move(context)) {
  // Set before the chance columns are read, because ReportDataError and the recipe log name the
  // row by it.
  m_inputPrefabName = CellText(row, Col(_Data_Combos::Match_Input_Item));
  // The context parameter was moved from in the initializer list, so m_context has to be used from
  // here on.
  m_defaultOutput = MatchOutput(CellText(row, Col(_Data_Combos::Default_Output)), RangeI(1, 1), m_context);
  if (const ExcelCellData* cell = row.Item(Col(_Data_Combos::Also_Drop_Default_Even_if_Chance_Drops))) {
    m_defaultDropsEvenIfChanceDrops = cell->Bool();
  }
  if (const ExcelCellData* cell = row.Item(Col(_Data_Combos::Chance_of_a_Chance_Drop))) {
    m_chanceOfAChanceDrop = cell->Float();
  }
  if (row.HasValue(Col(_Data_Combos::Merge_Category))) {
    m_inputCategory = row.Item(Col(_Data_Combos::Merge_Category))->Enum<CategoryID>();
  }
  // The triples are read in order up to the first one without an item.
  constexpr _Data_Combos kTriples[4][3] = {
      {_Data_Combos::Chance_Item_1, _Data_Combos::Weight_1, _Data_Combos::Drop_Count_1},
      {_Data_Combos::Chance_Item_2, _Data_Combos::Weight_2, _Data_Combos::Drop_Count_2},
      {_Data_Combos::Chance_Item_3, _Data_Combos::Weight_3, _Data_Combos::Drop_Count_3},
      {_Data_Combos::Chance_Item_4, _Data_Combos::Weight_4, _Data_Combos::Drop_Count_4},
  };
  for (const auto& triple : kTriples) {
    if (!TryAddChanceItem(row, Col(triple[0]), Col(triple[1]), Col(triple[2]))) break;
  }
}

bool MatchRecipe::TryAddChanceItem(const ExcelRowData& row, std::int32_t itemColumn, std::int32_t weightColumn,
                                   std::int32_t dropCountColumn) {
  if (!row.HasValue(itemColumn)) return false;
  std::string name = row.Data[static_cast<std::size_t>(itemColumn)].Data;

  float weight = 1.0f;
  // An empty weight cell leaves the weight at 1, while "-2" or a text that ParseFloat rejects is
  // reported and gives 0. The output is added either way, so the triples after it are still read.
  if (row.HasValue(weightColumn)) {
    const std::string& text = row.Data[static_cast<std::size_t>(weightColumn)].Data;
    const auto parsed = SheetTextUtils::ParseFloat(text);
    if (!parsed || *parsed < 0.0f) {
      // A weight that is no plain non-negative number would corrupt the weighted draw.
      ReportDataError(m_sheetName, m_inputPrefabName, weightColumn,
                      "weight '" + text + "' is not a non-negative number; the output gets weight 0");
      weight = 0.0f;
    } else {
      weight = *parsed;
    }
  }

  RangeI dropCount(1, 1);
  if (row.HasValue(dropCountColumn)) {
    dropCount = *row.Data[static_cast<std::size_t>(dropCountColumn)].RangeI();
    // Each end is limited separately, so 5 to 250 becomes 5 to 100. GetPrefabsOfOutputs makes one
    // loot roll per counted drop, which makes this limit the bound on its loop.
    const RangeI clamped(std::clamp(dropCount.Min, 0, k_maxDropAmount), std::clamp(dropCount.Max, 0, k_maxDropAmount));
    if (clamped != dropCount) {
      ReportDataError(m_sheetName, m_inputPrefabName, dropCountColumn,
                      "drop count " + dropCount.ToString() + " is outside 0 to " + std::to_string(k_maxDropAmount) +
                          "; it is cut to " + clamped.ToString());
      dropCount = clamped;
    }
  }
  AddChanceOutput(std::move(name), weight, dropCount);
  return true;
}

void MatchRecipe::AddChanceOutput(std::string name, float weight, RangeI dropCountRange) {
  if (!m_additionalChanceOutputs) m_additionalChanceOutputs.emplace();
  if (DEBUG::LogRecipes) {
    platform::EngineLog::Log("-------Adding Recipe Output: [" + m_inputPrefabName + "] -> " +
                             std::to_string(static_cast<std::int64_t>(weight * 100.0f)) + "% chance of [" + name +
                             "] x " + dropCountRange.ToString());
  }
  m_additionalChanceOutputs->Add(std::make_shared<MatchOutput>(std::move(name), dropCountRange, m_context), weight);
}

std::vector<std::string> MatchRecipe::GetPrefabsOfOutputs() {
  std::vector<std::string> outputs;
  std::shared_ptr<MatchOutput> chanceOutput;
  // The list is tested before the chance, so a recipe without chance outputs makes no chance roll
  // and goes straight to the default.
  if (m_additionalChanceOutputs && !m_additionalChanceOutputs->Elements.empty() &&
      Globals::Chance(m_chanceOfAChanceDrop)) {
    chanceOutput = m_additionalChanceOutputs->GetRandomElementWeighted();
  }
  if (!chanceOutput || m_defaultDropsEvenIfChanceDrops) {
    // The default output looks up its event override by the input's name, while the chance drops
    // below look theirs up by the output's own name.
    if (auto output = m_defaultOutput.GetMergeOutput(m_inputPrefabName)) outputs.push_back(std::move(*output));
    if (!chanceOutput) return outputs;
  }
  // The count is drawn once and each drop is then rolled on its own. A count of 3 makes three
  // GetLootOutput calls, and a call that yields nothing adds no entry, so the result can hold
  // fewer names than the count, or none.
  const std::int32_t count = chanceOutput->GetRandomDropAmount();
  for (std::int32_t i = 0; i < count; ++i) {
    if (auto output = chanceOutput->GetLootOutput()) outputs.push_back(std::move(*output));
  }
  return outputs;
}

MatchDataLoadResult MatchRecipe::LoadRecipes(std::shared_ptr<const MatchDataContext> context) {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_ComboDataResourceFileName);
  if (!sheet) return MatchDataLoadResult::Missing("The data sheet " + std::string(k_ComboDataResourceFileName) + " is missing");
  // The override text has to be read before the context is moved into the call below.
  const std::string overrideJson = MatchDataContext::Or(context).settings.COMBO_DATA_OVERRIDE();
  return LoadRecipes(sheet.get(), overrideJson, std::move(context));
}

MatchDataLoadResult MatchRecipe::LoadRecipes(ExcelTextDataObject* sheet, std::string_view overrideJson,
                                             std::shared_ptr<const MatchDataContext> context) {
  if (sheet == nullptr) return MatchDataLoadResult::Missing("No combo sheet to load");
  MatchDataLoadResult result;
  const std::string sheetName = sheet->Name.empty() ? std::string(k_ComboDataResourceFileName) : sheet->Name;
  const auto overrides = SheetOverrideData::LoadOverrideData<_Data_Combos>(overrideJson);
  // An existing table is kept, so a second load without CleanUp adds only new inputs and counts
  // the known ones as skipped.
  if (!MatchRecipes) {
    MatchRecipes =
        std::make_unique<UberDictionary<std::string, std::shared_ptr<MatchRecipe>>>("MatchRecipes", "MatchRecipe.cpp");
  }
  for (ExcelRowData& row : sheet->Rows) {
    if (!row.HasValue(Col(_Data_Combos::Match_Input_Item))) {
      ++result.rowsSkipped;
      continue;
    }
    // Copied as a string, since applying the overrides may rewrite the cell it comes from. The row
    // belongs to the sheet, so changes made to it remain there after loading.
    const std::string key = row.Data[0].Data;
    SheetOverrideData::ApplyOverrideData(overrides ? &*overrides : nullptr, key, row);
    auto recipe = std::make_shared<MatchRecipe>(row, sheetName, context);
    // Tested again because an override can blank the input cell that passed the first check.
    if (recipe->m_inputPrefabName.empty()) {
      ++result.rowsSkipped;
      continue;
    }
    if (MatchRecipes->ContainsKey(recipe->m_inputPrefabName)) {
      platform::EngineLog::LogWarning("Sheet '" + sheetName + "': a second recipe for [" + recipe->m_inputPrefabName +
                                      "] is ignored; the first one holds");
      ++result.rowsSkipped;
      continue;
    }
    MatchRecipes->Add(recipe->m_inputPrefabName, recipe);
    ++result.rowsLoaded;
  }
  return result;
}

// The pointer is null afterwards, and the next LoadRecipes that gets a sheet starts a new, empty
// table.
void MatchRecipe::CleanUp() {
  if (MatchRecipes) MatchRecipes->Clear();
  MatchRecipes.reset();
}

}  // namespace ashvale

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/data/CategoryID.h"
#include "board/data/Data_Combos.h"
#include "board/data/MatchOutput.h"
#include "board/data/SheetOverrideData.h"
#include "core/ExcelRowData.h"
#include "core/UberDictionary.h"
#include "core/WeightedList.h"

namespace ashvale {

class ExcelTextDataObject;
struct MatchDataContext;

// The result of loading one data sheet: whether the sheet was there and how many rows became entries.
struct MatchDataLoadResult {
  enum class Code { Ok, MissingSheet };
  Code code = Code::Ok;
  std::string message;
  std::int32_t rowsLoaded = 0;
  std::int32_t rowsSkipped = 0;

  bool Ok() const { return code == Code::Ok; }
  // A sheet that is not there: the failure with its message, logged as an error.
  static MatchDataLoadResult Missing(std::string message);
};

// What a group of alike objects of one input template merges into: a default output, an optional
// input category whose objects count as alike, and up to four chance outputs drawn by weight.
// Recipes are read once from the combo sheet, bound by the definitions of their input templates, and
// live for the process.
class MatchRecipe {
 public:
  static constexpr std::string_view k_ComboDataResourceFileName = "_Data_Combos";
  // A drop count beyond this (remote override rows can rewrite the sheet) is cut to it.
  static constexpr std::int32_t k_maxDropAmount = 100;

  // Input template name -> recipe; none once CleanUp has run.
  static std::unique_ptr<UberDictionary<std::string, std::shared_ptr<MatchRecipe>>> MatchRecipes;

  std::string m_inputPrefabName;
  MatchOutput m_defaultOutput{std::string(), RangeI(1, 1)};
  bool m_defaultDropsEvenIfChanceDrops = false;
  float m_chanceOfAChanceDrop = 0.0f;
  // None until the first chance output is added.
  std::optional<WeightedList<std::shared_ptr<MatchOutput>>> m_additionalChanceOutputs;
  CategoryID m_inputCategory = CategoryID::NONE;

  // Reads one row of the combo sheet (`sheetName` names it in messages).
  // The outputs ask the context (none: the defaults) for loot rolls and event overrides.
  explicit MatchRecipe(const ExcelRowData& row, std::string_view sheetName = k_ComboDataResourceFileName,
                       std::shared_ptr<const MatchDataContext> context = nullptr);

  // Loads the combo sheet with the context's override rows; rows without an input are skipped, and a
  // second row for an input keeps the first recipe.
  [[nodiscard]] static MatchDataLoadResult LoadRecipes(std::shared_ptr<const MatchDataContext> context = nullptr);
  // The same from a given sheet and override text.
  [[nodiscard]] static MatchDataLoadResult LoadRecipes(ExcelTextDataObject* sheet, std::string_view overrideJson,
                                                       std::shared_ptr<const MatchDataContext> context = nullptr);
  // Drops the lookup table; the recipes live on in the definitions that bound them.
  static void CleanUp();

  // Adds the chance output of one column triple; false when its item cell is empty.
  bool TryAddChanceItem(const ExcelRowData& row, std::int32_t itemColumn, std::int32_t weightColumn,
                        std::int32_t dropCountColumn);
  void AddChanceOutput(std::string name, float weight, RangeI dropCountRange);

  bool HasInputCategory() const { return m_inputCategory != CategoryID::NONE; }

  // The outputs of one merge, drawn anew on each call: the default output first (unless a chance
  // output was drawn and the default is not to drop with it), then the drops of the chance output.
  std::vector<std::string> GetPrefabsOfOutputs();

 private:
  std::string m_sheetName;
  std::shared_ptr<const MatchDataContext> m_context;
};

}  // namespace ashvale

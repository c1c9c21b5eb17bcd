#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/data/Data_ChainSets.h"
#include "board/data/MatchRecipe.h"
#include "core/ExcelRowData.h"

namespace ashvale {

class ExcelTextDataObject;
class Logger;

// A set of merge chains under a set id, with its name and description terms and its tags; the
// dragon house lists the sets tagged "dh".
class ChainSetDefinition {
 public:
  static constexpr std::string_view k_DataResourceFileName_Sets = "_Data_ChainSets";
  static constexpr std::string_view k_DataResourceFileName_Info = "_Data_ChainSetInfo";
  static constexpr std::string_view DragonHouseInventoryTag = "dh";

  static Logger& _log();

  std::string SetId;
  std::string LocIdName;
  std::string LocIdDesc;
  std::vector<std::string> Tags;

  // Reads one row of "_Data_ChainSetInfo".
  explicit ChainSetDefinition(const ExcelRowData& row);

  // Loads the sets and maps the chains named by the membership sheet to them; called once after the
  // object definitions. Rows that name a missing chain or set are logged and skipped.
  [[nodiscard]] static MatchDataLoadResult LoadAllChainSetDefinitions();
  [[nodiscard]] static MatchDataLoadResult LoadAllChainSetDefinitions(const ExcelTextDataObject* infoSheet,
                                                                      const ExcelTextDataObject* setsSheet);
};

}  // namespace ashvale

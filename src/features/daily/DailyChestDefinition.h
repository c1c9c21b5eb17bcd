#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ashvale {

class ExcelTextDataObject;

// One chest of the daily chests' fixed cycle: the template name of the chest object to create.
class DailyChestDefinition {
 public:
  static constexpr const char* k_DataResourceFileName = "_Data_DailyChests";

  std::string ChestId;

  // The cycle in sheet order.
  static std::vector<DailyChestDefinition>& Definitions();

  // Replaces the cycle with the rows of the sheet: a row whose Step cell (column 0) is empty is
  // skipped, every other row adds its Chest_ID cell (column 1). A missing sheet or one without rows
  // leaves the cycle empty and logs an error. Answers the number of chests read.
  static std::size_t LoadDailyChestDefinitions(const ExcelTextDataObject* sheet);

  // The chest after n chests received: the cycle's entry at n modulo its length; none for an empty
  // cycle or a negative n.
  static const DailyChestDefinition* GetChestDefinitionAfterDays(int n);
};

}  // namespace ashvale

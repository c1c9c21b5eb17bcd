#pragma once

#include <cstdint>
#include <span>

#include "core/ExcelCellData.h"

namespace ashvale {

// The columns of the combo sheet "_Data_Combos" by position; override rows name them.
enum class _Data_Combos : std::int32_t {
  Match_Input_Item = 0,
  Default_Output = 1,
  Merge_Category = 2,
  Also_Drop_Default_Even_if_Chance_Drops = 3,
  Chance_of_a_Chance_Drop = 4,
  Chance_Item_1 = 5,
  Weight_1 = 6,
  Drop_Count_1 = 7,
  Chance_Item_2 = 8,
  Weight_2 = 9,
  Drop_Count_2 = 10,
  Chance_Item_3 = 11,
  Weight_3 = 12,
  Drop_Count_3 = 13,
  Chance_Item_4 = 14,
  Weight_4 = 15,
  Drop_Count_4 = 16,
};
inline constexpr std::int32_t kDataCombosColumnCount = 17;
std::span<const EnumMember<_Data_Combos>> EnumMembers(_Data_Combos);

}  // namespace ashvale

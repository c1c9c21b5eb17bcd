/*
 * Pairs each combo sheet column with its name and returns the table as a view of static data,
 * which callers may keep.
 */
#include "board/data/Data_Combos.h"

#include <array>

namespace ashvale {
namespace {

// From column 5 on, the chance drops come in threes of item, weight and count: item n sits at 5 +
// 3 * (n - 1), so Chance_Item_3 is 11. A further drop needs three entries here, three enum values
// and a higher column count.
constexpr std::array<EnumMember<_Data_Combos>, kDataCombosColumnCount> kDataCombos{{
    {"Match_Input_Item", _Data_Combos::Match_Input_Item},
    {"Default_Output", _Data_Combos::Default_Output},
    {"Merge_Category", _Data_Combos::Merge_Category},
    {"Also_Drop_Default_Even_if_Chance_Drops", _Data_Combos::Also_Drop_Default_Even_if_Chance_Drops},
    {"Chance_of_a_Chance_Drop", _Data_Combos::Chance_of_a_Chance_Drop},
    {"Chance_Item_1", _Data_Combos::Chance_Item_1},
    {"Weight_1", _Data_Combos::Weight_1},
    {"Drop_Count_1", _Data_Combos::Drop_Count_1},
    {"Chance_Item_2", _Data_Combos::Chance_Item_2},
    {"Weight_2", _Data_Combos::Weight_2},
    {"Drop_Count_2", _Data_Combos::Drop_Count_2},
    {"Chance_Item_3", _Data_Combos::Chance_Item_3},
    {"Weight_3", _Data_Combos::Weight_3},
    {"Drop_Count_3", _Data_Combos::Drop_Count_3},
    {"Chance_Item_4", _Data_Combos::Chance_Item_4},
    {"Weight_4", _Data_Combos::Weight_4},
    {"Drop_Count_4", _Data_Combos::Drop_Count_4},
}};

}  // namespace

std::span<const EnumMember<_Data_Combos>> EnumMembers(_Data_Combos) {
  return kDataCombos;
}

}  // namespace ashvale

#pragma once

#include <cstdint>
#include <span>

#include "core/ExcelCellData.h"

namespace ashvale {

// The columns of the chain-set sheet "_Data_ChainSetInfo" by position.
enum class _Data_ChainSetInfo : std::int32_t {
  Set_ID = 0,
  Tags = 1,
  Key___Set_Name = 2,
  Key___Set_Desc = 3,
};
inline constexpr std::int32_t kDataChainSetInfoColumnCount = 4;
std::span<const EnumMember<_Data_ChainSetInfo>> EnumMembers(_Data_ChainSetInfo);

// The columns of the chain-membership sheet "_Data_ChainSets" by position.
enum class _Data_ChainSets : std::int32_t {
  Set_ID = 0,
  Chain_ID = 1,
};
inline constexpr std::int32_t kDataChainSetsColumnCount = 2;
std::span<const EnumMember<_Data_ChainSets>> EnumMembers(_Data_ChainSets);

}  // namespace ashvale

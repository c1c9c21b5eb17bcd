/*
 * Pairs the columns of the two chain-set sheets with their names, and hands out each table through
 * an EnumMembers overload.
 */
#include "board/data/Data_ChainSets.h"

#include <array>

namespace ashvale {
namespace {

constexpr std::array<EnumMember<_Data_ChainSetInfo>, kDataChainSetInfoColumnCount> kDataChainSetInfo{{
    {"Set_ID", _Data_ChainSetInfo::Set_ID},
    {"Tags", _Data_ChainSetInfo::Tags},
    {"Key___Set_Name", _Data_ChainSetInfo::Key___Set_Name},
    {"Key___Set_Desc", _Data_ChainSetInfo::Key___Set_Desc},
}};

constexpr std::array<EnumMember<_Data_ChainSets>, kDataChainSetsColumnCount> kDataChainSets{{
    {"Set_ID", _Data_ChainSets::Set_ID},
    {"Chain_ID", _Data_ChainSets::Chain_ID},
}};

}  // namespace

// The argument's value is ignored; its type alone selects the table, so any value of the enum will
// do.
std::span<const EnumMember<_Data_ChainSetInfo>> EnumMembers(_Data_ChainSetInfo) {
  return kDataChainSetInfo;
}

std::span<const EnumMember<_Data_ChainSets>> EnumMembers(_Data_ChainSets) {
  return kDataChainSets;
}

}  // namespace ashvale

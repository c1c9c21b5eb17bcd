/*
 * Pairs the name of each level sheet column with its _Data_Levels value and hands the pairs out as
 * a read-only span. The table is a compile-time constant, so it needs no set-up call and can be
 * read even while other static objects are being built. Nothing outside reaches the array itself;
 * EnumMembers is the way to it.
 */
#include "game/Data_Levels.h"

#include <array>

namespace ashvale {
namespace {

// Each string is spelled exactly like its enumerator, so renaming a column means changing both
// halves of its row. The array's length comes from kDataLevelsColumnCount and not from the rows:
// one row too many does not compile, while one too few can leave a value-initialised entry at the
// end instead of an error. Adding a column therefore takes an enumerator, a row and a matching
// count together. Callers see the rows in the order written here.
constexpr std::array<EnumMember<_Data_Levels>, kDataLevelsColumnCount> kDataLevels{{
    {"Level_ID", _Data_Levels::Level_ID},
    {"Ver", _Data_Levels::Ver},
    {"Chain__", _Data_Levels::Chain__},
    {"Energy_Cost", _Data_Levels::Energy_Cost},
    {"Event_Type", _Data_Levels::Event_Type},
    {"Challenge_", _Data_Levels::Challenge_},
    {"Is_a_Home_Area", _Data_Levels::Is_a_Home_Area},
    {"Starts_Visible", _Data_Levels::Starts_Visible},
    {"Test_", _Data_Levels::Test_},
    {"Secret_", _Data_Levels::Secret_},
    {"Don_t_Save_", _Data_Levels::Don_t_Save_},
    {"Start_X", _Data_Levels::Start_X},
    {"Start_Y", _Data_Levels::Start_Y},
    {"Zoom_16x9", _Data_Levels::Zoom_16x9},
    {"Zoom_4x3", _Data_Levels::Zoom_4x3},
    {"Level_Completion__Prefab_Needed", _Data_Levels::Level_Completion__Prefab_Needed},
    {"Level_Completion__Prefab_Count", _Data_Levels::Level_Completion__Prefab_Count},
    {"Level_Complete_Sound_Index", _Data_Levels::Level_Complete_Sound_Index},
    {"Music", _Data_Levels::Music},
    {"Level_Unlocks", _Data_Levels::Level_Unlocks},
    {"Level_Unlocks_Challenge_AB", _Data_Levels::Level_Unlocks_Challenge_AB},
    {"Zomblin_Tower_ID", _Data_Levels::Zomblin_Tower_ID},
    {"Enemy_Scenario_ID", _Data_Levels::Enemy_Scenario_ID},
    {"Shop_Tags", _Data_Levels::Shop_Tags},
    {"Level_Start_Tip", _Data_Levels::Level_Start_Tip},
    {"Tome_Tip", _Data_Levels::Tome_Tip},
    {"Show_Arrow_on_Tome_Tip", _Data_Levels::Show_Arrow_on_Tome_Tip},
    {"Goal_Reward_Prefab", _Data_Levels::Goal_Reward_Prefab},
    {"Level_Loot_Prefix", _Data_Levels::Level_Loot_Prefix},
    {"v1_Reward", _Data_Levels::v1_Reward},
    {"v1_Dupe_Cost", _Data_Levels::v1_Dupe_Cost},
    {"v1_Mins", _Data_Levels::v1_Mins},
    {"v1_Secs", _Data_Levels::v1_Secs},
    {"Challenge_Reward_1", _Data_Levels::Challenge_Reward_1},
    {"Reward_Dupe_Cost_Gems_1", _Data_Levels::Reward_Dupe_Cost_Gems_1},
    {"Challenge_Reward_2", _Data_Levels::Challenge_Reward_2},
    {"Reward_Dupe_Cost_Gems_2", _Data_Levels::Reward_Dupe_Cost_Gems_2},
    {"Challenge_Reward_3", _Data_Levels::Challenge_Reward_3},
    {"Reward_Dupe_Cost_Gems_3", _Data_Levels::Reward_Dupe_Cost_Gems_3},
    {"Timed_Chest_Prefix", _Data_Levels::Timed_Chest_Prefix},
    {"Max_Free_Loot", _Data_Levels::Max_Free_Loot},
    {"Basic_Reward_Egg", _Data_Levels::Basic_Reward_Egg},
    {"Rare_Reward_Egg", _Data_Levels::Rare_Reward_Egg},
    {"Free_Coin_1", _Data_Levels::Free_Coin_1},
    {"Free_Coin_Count_Range", _Data_Levels::Free_Coin_Count_Range},
    {"Free_Reward_Chance_1", _Data_Levels::Free_Reward_Chance_1},
    {"Free_Reward_Chance_2", _Data_Levels::Free_Reward_Chance_2},
    {"Premium_Loot", _Data_Levels::Premium_Loot},
    {"Premium_Loot_Chance", _Data_Levels::Premium_Loot_Chance},
    {"Disable_Creation_Loot_", _Data_Levels::Disable_Creation_Loot_},
    {"Elite_Reward__Egg_Nest", _Data_Levels::Elite_Reward__Egg_Nest},
    {"Exalted_Reward__Egg_Nest", _Data_Levels::Exalted_Reward__Egg_Nest},
    {"Wind_Loot", _Data_Levels::Wind_Loot},
    {"Wind_Loot_Speed_Range", _Data_Levels::Wind_Loot_Speed_Range},
    {"Wind_Loot_Spawn_Delay_Range_Seconds", _Data_Levels::Wind_Loot_Spawn_Delay_Range_Seconds},
    {"Wind_Loot_Count_per_Wave_Range", _Data_Levels::Wind_Loot_Count_per_Wave_Range},
    {"Wind_Loot_Wave_Delay_Range_Seconds", _Data_Levels::Wind_Loot_Wave_Delay_Range_Seconds},
    {"Good_Mins", _Data_Levels::Good_Mins},
    {"Good_Secs", _Data_Levels::Good_Secs},
    {"Great_Mins", _Data_Levels::Great_Mins},
    {"Great_Secs", _Data_Levels::Great_Secs},
    {"Epic_Mins", _Data_Levels::Epic_Mins},
    {"Epic_Secs", _Data_Levels::Epic_Secs},
    {"Challenge_Secs_Inc", _Data_Levels::Challenge_Secs_Inc},
    {"Good_Score", _Data_Levels::Good_Score},
    {"Great_Score", _Data_Levels::Great_Score},
    {"Epic_Score", _Data_Levels::Epic_Score},
    {"Progress_Reward_1", _Data_Levels::Progress_Reward_1},
    {"Key___Banner", _Data_Levels::Key___Banner},
    {"Key___Map_Name_Override", _Data_Levels::Key___Map_Name_Override},
}};

}  // namespace

// The parameter has no name because its value is never read; its type alone picks this overload
// among functions of the same name. Generic code can pass any value of the enum, such as
// _Data_Levels{}, and gets the same table.
std::span<const EnumMember<_Data_Levels>> EnumMembers(_Data_Levels) {
  // The span does not own the rows. It stays valid for the whole run because the array has static
  // storage, so callers may keep it without copying.
  return kDataLevels;
}

}  // namespace ashvale

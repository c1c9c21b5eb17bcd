#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumMember.h"

namespace ashvale {

class DrawnObject;
class ExcelTextDataObject;
class MonsterServices;

enum class ShoutCategoryID : std::int32_t { EnemyAppear = 0, UserDirect = 1, BattleCry = 2, Hi = 3 };
constexpr auto EnumMembers(ShoutCategoryID) {
  return std::array{EnumMember<ShoutCategoryID>{"EnemyAppear", ShoutCategoryID::EnemyAppear},
                    EnumMember<ShoutCategoryID>{"UserDirect", ShoutCategoryID::UserDirect},
                    EnumMember<ShoutCategoryID>{"BattleCry", ShoutCategoryID::BattleCry},
                    EnumMember<ShoutCategoryID>{"Hi", ShoutCategoryID::Hi}};
}

// The two speech text styles, each the name of its text template.
enum class ShoutPrefabID : std::int32_t { FloatingTextPro_ShoutRed = 0, FloatingTextPro_ShoutYelloPurple = 1 };
constexpr auto EnumMembers(ShoutPrefabID) {
  return std::array{
      EnumMember<ShoutPrefabID>{"FloatingTextPro_ShoutRed", ShoutPrefabID::FloatingTextPro_ShoutRed},
      EnumMember<ShoutPrefabID>{"FloatingTextPro_ShoutYelloPurple", ShoutPrefabID::FloatingTextPro_ShoutYelloPurple}};
}

// A live event's extra lines for one owner (a chain key, or "Default").
struct CategoryShout {
  ShoutCategoryID Category = ShoutCategoryID::EnemyAppear;
  std::vector<std::string> Shouts;
};
struct CategoryShoutOverrides {
  std::string Owner;
  std::vector<CategoryShout> CategoryShouts;
};

// The short lines creatures say over their heads: per owner (a dragon chain's key, or "Default" for
// everybody else) and category, a list of localisation terms, one picked at random. Filled from the
// sheet "_Data_Shouts" at start-up and by live events; never cleared. Main thread only.
class Shouts {
 public:
  static constexpr std::string_view k_DataResourceFileName = "_Data_Shouts";
  static constexpr std::string_view k_DefaultOwner = "Default";
  enum Column : std::int32_t { Category = 0, Loc_Key = 1 };

  using CategoryLines = std::map<ShoutCategoryID, std::vector<std::string>>;
  static inline std::map<std::string, CategoryLines, std::less<>> ShoutsPerOwner;

  // Reads the sheet through the asset lookup; false (logged) when it is missing.
  [[nodiscard]] static bool LoadShouts();
  // Adds the sheet's rows under "Default", in order; rows without a category are skipped and rows
  // whose category names no member are reported and skipped. The number of lines added.
  static std::int32_t LoadShouts(const ExcelTextDataObject& sheet);
  static void AddShout(ShoutCategoryID category, std::string locKey, std::string_view owner);
  // A live event's lines, appended to what is there.
  static void AddShouts(const std::vector<CategoryShoutOverrides>& overrides);
  // A random line of the owner's (or, for an owner without lines, of "Default") for the category,
  // translated by the creature services given and in straight double quotes; none when that owner
  // has no line for it.
  static std::optional<std::string> GetShout(ShoutCategoryID category, std::string_view owner,
                                             const MonsterServices& localiser);
  // Shows a line over the object, its owner the object's chain key.
  static void Shout(ShoutCategoryID category, ShoutPrefabID style, DrawnObject& object);
};

}  // namespace ashvale

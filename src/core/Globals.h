#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/CurrencyID.h"
#include "core/GlobalVariableTargets.h"
#include "core/GlobalsSceneUtils.h"
#include "core/GlobalsTextUtils.h"
#include "core/RandomNumberGenerator.h"
#include "core/RangeF.h"
#include "core/UberDictionary.h"

namespace ashvale {

class ExcelTextDataObject;

// The game's global tuning values (read once from the sheet "_Data_Globals"), its fixed names and
// constants, and the shared random functions. Main thread only.
// The scene, text and timing helpers are reached through Globals as well.
class Globals : public GlobalsSceneUtils, public GlobalsTextUtils {
 public:
  // Constants.
  static constexpr std::string_view k_homeLevelID = "Level_Home";
  static constexpr std::string_view k_firstLevelID = "Level_Start_1";
  static constexpr std::string_view k_arcadiaLevelID = "Level_Arcadia";
  static constexpr std::string_view k_DataResourceFileName = "_Data_Globals";
  static constexpr std::int32_t k_minFreeLivingTiles = 2;
  static constexpr std::int32_t k_minFreeLivingTilesToInitiateHarvests = 3;
  static constexpr std::int32_t k_minFreeLivingTilesForBeingToCreateObjects = 5;
  static constexpr float k_chanceOfTier2HomeEggProxyChest = 0.2f;
  static constexpr float k_FloatPrecision = 1e-8f;
  static constexpr float k_DegreesToRadians = 0.017453292f;
  static constexpr float k_RadiansToDegrees = 57.29578f;

  // Fixed names.
  static constexpr std::string_view k_defaultDialogTextColorRed = "[63020B]";
  static constexpr std::string_view k_LEVEL_EGG = "LEVEL_EGG";
  static constexpr std::string_view k_DEFAULT_EGG = "Dragon_Crimson_0";
  static constexpr RangeF k_CRAZY_FLOAT_POSITION_CHECK_RANGE{-9999.0f, 9999.0f};
  static constexpr std::string_view k_HSV_BLACK_MaterialName = "Resource_Material_HSV_0-0-0";
  static constexpr std::string_view InGameChests = "InGameChests";
  static constexpr std::string_view TreasureChests = "TreasureChests";
  static constexpr std::string_view VictoryChests = "VictoryChests";
  static constexpr std::string_view Misc = "Misc";
  // Purchase limit per restricted category ("Nests", "InGameChests", "TreasureChests",
  // "VictoryChests", "Misc"), in that order.
  static inline const UberDictionary<std::string, std::int32_t> PURCHASE_LIMITS = [] {
    UberDictionary<std::string, std::int32_t> limits;
    limits.Add("Nests", 50);
    limits.Add(std::string(InGameChests), 50);
    limits.Add(std::string(TreasureChests), 50);
    limits.Add(std::string(VictoryChests), 50);
    limits.Add(std::string(Misc), 50);
    return limits;
  }();

  // Tuning values of "_Data_Globals": 0, false or empty until Init has run.
  static inline UberDictionary<CurrencyID, std::int32_t> CurrencyBaseStorageAmounts{"CurrencyBaseStorageAmounts",
                                                                                    "Globals.cs"};
  static inline float k_chanceToGetFreeItemOnLevelRecomplete = 0.0f;
  static inline bool DropBonusPoints_InHomeLevels = false;
  static inline bool DropBonusPoints_InAwayLevels = false;
  static inline std::int32_t DropBonusPoints_MinStars = 0;
  static inline float k_rareEggChance = 0.0f;
  static inline float k_pickAndChoose_EliteNestChance = 0.0f;
  static inline float k_pickAndChoose_ExaltedNestChance = 0.0f;
  static inline float k_pickAndChoose_BasicEggIsFreeChance = 0.0f;
  static inline float k_pickAndChoose_BasicEggIsFreeChance_VictoryChest = 0.0f;
  static inline float k_pickAndChoose_ChanceOfBasicEggIfNotFree = 0.0f;

  // Reads the 47 variables of the sheet into their fields, in sheet-table order, each stored at once.
  // Raises an error (ending the load, the values before it kept) for a missing sheet, a duplicate name
  // (before anything is stored), a missing integer, float or bool, or an unset target; a missing
  // text or range stores nothing. Runs once: a second run fails on the currency keys already added.
  static void Init(const ExcelTextDataObject* sheet, const GlobalVariableTargets& targets);
  // Puts the tuning values of Globals back to their state before Init (for tests).
  static void ResetLoadedValues();

  // The purchase-limit category of an object definition, given the member names of its categories in
  // list order (empty when it has none) and whether its loot information has at least one entry
  // (asked only when no category is restricted): the first name that PURCHASE_LIMITS knows, else
  // "Misc" for an object with loot information, else nothing.
  static std::optional<std::string> GetRestrictedCategory(std::span<const std::string_view> categoryMemberNames,
                                                          const std::function<bool()>& hasLootInfo);

  // The shared generator: seeded from the clock at the first draw unless SeedRandom ran before.
  static constinit inline RandomNumberGenerator s_randomNumberGenerator{};
  // Seeds the shared generator (the host's --seed, tests).
  static void SeedRandom(std::uint32_t seed);

  // (max - min) × f(u) + min in single precision, f(u) the next draw rounded to a float (which can
  // come out as exactly 1).
  static float Random(float min, float max);
  static float Random(float max) { return Random(0.0f, max); }
  // f(u), in [0, 1].
  static float RandomFloat();
  // Both bounds included: Random(min, max + 0.9999) truncated toward zero, never above max.
  static std::int32_t RandomInt(std::int32_t min, std::int32_t max);
  // RandomFloat() <= chanceOfSuccess.
  static bool Chance(float chanceOfSuccess);
  static bool CoinFlip();
  static float RandomSignFlip(float f) { return CoinFlip() ? f : -f; }

  // An element at an index drawn by RandomInt; the default of T for an empty list.
  template <class List>
  static typename List::value_type RandomElement(const List& list) {
    if (list.empty()) return typename List::value_type{};
    return list[static_cast<std::size_t>(RandomInt(0, static_cast<std::int32_t>(list.size()) - 1))];
  }
  template <class T>
  static T RemoveRandomElement(std::vector<T>& list) {
    if (list.empty()) return T{};
    const auto index = static_cast<std::size_t>(RandomInt(0, static_cast<std::int32_t>(list.size()) - 1));
    T element = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return element;
  }
  // A new list of the elements in random order; the given list is unchanged.
  template <class T>
  static std::vector<T> RandomizedListCopy(const std::vector<T>& list) {
    std::vector<T> scratch;
    std::vector<T> result;
    RandomizedListCopy(list, scratch, result);
    return result;
  }
  // The same draws into the caller's lists, which keep their room for the next call.
  template <class T>
  static void RandomizedListCopy(const std::vector<T>& list, std::vector<T>& scratch, std::vector<T>& result) {
    scratch.assign(list.begin(), list.end());
    result.clear();
    result.reserve(scratch.size());
    while (!scratch.empty()) result.push_back(RemoveRandomElement(scratch));
  }
  // A key drawn by weight, walking the map in its enumeration order: the first key whose running total
  // reaches the draw, else (rounding) the last key; the default key for an empty map.
  template <class Map>
  static std::remove_cvref_t<typename Map::key_type> RandomElementWeighted(const Map& weights) {
    using Key = std::remove_cvref_t<typename Map::key_type>;
    float sum = 0.0f;
    bool any = false;
    for (const auto& entry : weights) {
      sum += static_cast<float>(entry.second);
      any = true;
    }
    if (!any) return Key{};
    const float r = Random(sum);
    float running = 0.0f;
    const Key* last = nullptr;
    for (const auto& entry : weights) {
      running += static_cast<float>(entry.second);
      if (r <= running) return entry.first;
      last = &entry.first;
    }
    return *last;
  }

  // Deterministic noise and curves.
  static float IntegerNoise(std::int32_t seed);
  static float CoherentNoise(float x);
  static float SCurve_Quintic(float x);
  static float SCurve_Cubic(float x);
  static float Lerp(float a, float b, float weight);
  static double LerpDouble(double a, double b, double weight);
};

}  // namespace ashvale

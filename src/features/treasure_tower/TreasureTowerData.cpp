/*
 * Turns the tower's sheets into config records in memory and answers lookups on them. Each loader
 * asks the injected sheet source for its sheet, walks the rows through the cell readers and stores
 * the finished records: maps keyed by id for floors, top floors, runs and themes, a sorted list
 * for buckets. The reward slots of floors and top floors go through one shared builder, which
 * checks prefab names against the known definitions. Runs take their top floor from the map filled
 * before them, so the order of loading matters. The name tables near the end turn cell text into
 * enumeration values for the loaders.
 */
#include "features/treasure_tower/TreasureTowerData.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/ExcelTextDataObject.h"
#include "core/SheetTextUtils.h"
#include "core/TextFormat.h"

namespace ashvale {
namespace {

// Column positions of the five sheets.
enum FloorColumn : std::int32_t {
  // The values are zero-based positions in a row, so a column inserted into the sheet shifts every
  // value after it.
  Floor_ID = 0,
  Floor_Type = 1,
  Zomblin_Chance = 2,
  Zomblin_Replaces_Jar = 3,
  Reward_Slot_1_Rarity = 4,  // then prefab and amount; slots 2 to 4 follow in threes
  Forced_Reward_Prefab_Name = 16,
  Forced_Reward_Rarity = 17,
  Forced_Reward_Amount = 18,
  Second_Draw_Gem_Cost = 19,
};
enum TopFloorColumn : std::int32_t {
  Top_Floor_ID = 0,
  Grand_Prize_Prefab = 1,
  Grand_Prize_Amount = 2,
  Other_Reward_1_Rarity = 3,  // then prefab and amount; rewards 2 to 4 follow in threes
  Prefab_Name = 15,
};
enum RunColumn : std::int32_t { Run_ID = 0, Floor_Configs = 1, Is_FTUE = 2, Top_Floor_Config = 3, Run_Tags = 4 };
enum ThemeColumn : std::int32_t {
  Theme_ID = 0,
  Duration_Seconds = 1,
  Run_Configs = 2,
  Theme_Tags = 3,
  Entry_Modal_Prefab = 5,
  Default_Floor_Prefab = 6,
  Transition_Floor_Prefab = 7,
  Transition_Floor_VFX = 8,
  Intro_Top_Floor_Prefab = 9,
  Intro_Top_Floor_Transition_VFX = 10,
  Background_Prefab = 11,
  // The prize displays are read from here in sequence, ten columns from 12 to 21, which is why the
  // next named column is 22.
  Grand_Prize = 12,  // to Jackpot_5 in column 21
  Asset_Bundle_ID = 22,
  Loc_Key = 23,
  Order_ID = 24,
};
enum BucketColumn : std::int32_t {
  Bucket_ID = 0,
  Min_Camp_Score = 1,
  Common_Loot_Table = 2,
  Uncommon_Loot_Table = 3,
  Rare_Loot_Table = 4,
  Epic_Loot_Table = 5,
  Legendary_Loot_Table = 6,
};
constexpr std::int32_t kPrizeDisplayCount = 10;
// Four slots of three columns fill 4 to 15 in the floor sheet and 3 to 14 in the top floor sheet,
// ending right before the next named column; a fifth slot would read into it.
constexpr std::int32_t kSlotCount = 4;

// The cell readers: text (none for a column the row lacks, which the row logs), int and float (0 when
// empty, not a number or absent), and a list split at commas with each part trimmed.
std::optional<std::string> Text(const ExcelRowData& row, std::int32_t column) { return ExcelCellData::ToText(row[column]); }
// Folds a missing text into an empty one, so the loaders can test with empty() alone.
std::string TextOrEmpty(const ExcelRowData& row, std::int32_t column) { return Text(row, column).value_or(std::string()); }
std::int32_t Int(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row[column];
  return cell ? cell->Int32() : 0;
}
float Float(const ExcelRowData& row, std::int32_t column) {
  const ExcelCellData* cell = row[column];
  return cell ? cell->Float() : 0.0f;
}
std::vector<std::string> List(const ExcelRowData& row, std::int32_t column) {
  return ExcelCellData::ToStringArray(row[column]).value_or(std::vector<std::string>());
}
bool FirstColumnEmpty(const ExcelRowData& row) { return !row.HasValue(0); }

}  // namespace

// With no sheet source set the result is null, which the loaders treat like a missing sheet: their
// store has been cleared by then and stays empty.
std::shared_ptr<const ExcelTextDataObject> TreasureTowerData::Sheet(std::string_view name) const {
  return m_sources.sheet ? m_sources.sheet(name) : nullptr;
}

// A run copies the pointer to its top floor while it loads, so with an empty m_topFloors every run
// would be rejected. If top floors are reloaded alone, the runs keep the earlier top floor objects
// until they are loaded again.
void TreasureTowerData::LoadConfig() {
  LoadFloorConfigs();
  LoadTopFloorConfigs();
  LoadRunConfigs();
  LoadThemeConfigs();
  LoadBucketConfigs();
}

// Top floors need no test of their own, since a run is stored only with one; buckets do not affect
// the answer.
bool TreasureTowerData::HasConfigDataLoaded() const { return !m_runs.empty() && !m_themes.empty() && !m_floors.empty(); }

std::optional<TreasureTowerRewardSlotConfig> TreasureTowerData::CreateRewardSlotConfig(
    const std::string& floorId, std::int32_t slotNumber, const std::optional<std::string>& rarityText,
    const std::optional<std::string>& rewardName, std::int32_t amount) const {
  const bool hasName = rewardName && !rewardName->empty();
  const bool hasRarity = rarityText && !rarityText->empty();
  // A prefab without a rarity loses the slot and is logged, while a slot with both cells empty
  // falls to the silent return below, so unused slots add nothing to the log.
  if (hasName && !hasRarity) {
    Error(TextFormat::Format("No Rarity specified for floor {0} reward slot {1} with prefab {2}",
                             {floorId, slotNumber, *rewardName}));
    return std::nullopt;
  }
  if (!hasRarity) return std::nullopt;
  TreasureTowerRewardSlotConfig slot;
  if (const auto rarity = ParseTreasureTowerRarity(*rarityText)) {
    slot.Rarity = *rarity;
  } else {
    // Rarity text that matches no member, such as "Rar", does not lose the slot: it becomes
    // Common, is logged, and the prefab name is still checked afterwards.
    slot.Rarity = TreasureTowerRarity::Common;
    Error(TextFormat::Format("No Rarity specified for floor {0} reward slot {1}", {floorId, slotNumber}));
  }
  // A rarity alone makes a slot. PrefabName and Amount keep their defaults, so readers of the
  // slots must expect one that names no prefab.
  if (!hasName) return slot;
  // An unknown name also leaves the slot in place with just its rarity, the amount being dropped
  // with the name. When no isKnownDefinition function is set, every name takes that path.
  if (m_sources.isKnownDefinition && m_sources.isKnownDefinition(*rewardName)) {
    slot.PrefabName = *rewardName;
    slot.Amount = amount;
  } else {
    Error(TextFormat::Format("$Invalid MatchObjectDefinition {0} for Floor {1} reward slot {2}",
                             {*rewardName, floorId, slotNumber}));
  }
  return slot;
}

void TreasureTowerData::LoadFloorConfigs() {
  m_floors.clear();
  // The shared pointer held here keeps the rows alive for the whole loop.
  const auto sheet = Sheet(kDataSheetFloors);
  if (!sheet) return;
  for (const ExcelRowData& row : sheet->Rows) {
    if (FirstColumnEmpty(row)) continue;
    auto floor = std::make_shared<TreasureTowerFloorConfig>();
    floor->ID = TextOrEmpty(row, Floor_ID);
    // An id is taken only once its row is stored. The first accepted row wins, and a row dropped
    // for its type does not block a later row with the same id.
    if (m_floors.contains(floor->ID)) {
      Error("Found duplicate floor config with id " + floor->ID + "!");
      continue;
    }
    floor->BaseZomblinChance = Float(row, Zomblin_Chance);
    floor->ZomblinReplacesJar = Int(row, Zomblin_Replaces_Jar);
    const std::string typeText = TextOrEmpty(row, Floor_Type);
    const auto type = ParseTreasureTowerFloorType(typeText);
    if (!type) {
      Error("Invalid Treasure Tower Floor Type " + typeText);
      continue;
    }
    floor->FloorType = *type;
    floor->ForcedRewardPrefabName = TextOrEmpty(row, Forced_Reward_Prefab_Name);
    const std::string forcedRarity = TextOrEmpty(row, Forced_Reward_Rarity);
    // Three outcomes: an empty cell gives Common, a readable one its own rarity, and an unreadable
    // one Unset without an error line.
    floor->ForcedRewardRarity = forcedRarity.empty()
                                    ? TreasureTowerRarity::Common
                                    : ParseTreasureTowerRarity(forcedRarity).value_or(TreasureTowerRarity::Unset);
    floor->ForcedRewardAmount = Int(row, Forced_Reward_Amount);
    floor->SecondDrawUpsellGemCost = Int(row, Second_Draw_Gem_Cost);
    for (std::int32_t slot = 0; slot < kSlotCount; ++slot) {
      // For slot 2 this gives 4 + 6 = 10, so rarity, prefab and amount come from columns 10, 11
      // and 12; the error lines count from one and call it slot 3.
      const std::int32_t column = Reward_Slot_1_Rarity + 3 * slot;
      // Slots that come back as none are not pushed, so the list closes up: with sheet slot 2
      // empty, slot 3 lands at index 1. An index in RewardSlots is therefore not a sheet slot
      // number.
      if (auto made = CreateRewardSlotConfig(floor->ID, slot + 1, Text(row, column), Text(row, column + 1),
                                             Int(row, column + 2)))
        floor->RewardSlots.push_back(std::move(*made));
    }
    // Using floor->ID beside std::move(floor) works because the move only hands over the pointer;
    // the object that holds the key text lives on in the map.
    m_floors.emplace(floor->ID, std::move(floor));
  }
}

void TreasureTowerData::LoadTopFloorConfigs() {
  m_topFloors.clear();
  const auto sheet = Sheet(kDataSheetTopFloors);
  if (!sheet) return;
  for (const ExcelRowData& row : sheet->Rows) {
    if (FirstColumnEmpty(row)) continue;
    auto top = std::make_shared<TreasureTowerTopFloorConfig>();
    top->ID = TextOrEmpty(row, Top_Floor_ID);
    if (m_topFloors.contains(top->ID)) {
      Error("Found duplicate top floor config with id " + top->ID + "!");
      continue;
    }
    top->GrandPrizePrefabName = TextOrEmpty(row, Grand_Prize_Prefab);
    top->GrandPrizeAmount = Int(row, Grand_Prize_Amount);
    for (std::int32_t slot = 0; slot < kSlotCount; ++slot) {
      // The same triple layout as for floors, starting at column 3: the last slot reads columns
      // 12, 13 and 14. Error lines from the builder show the top floor's id as the floor.
      const std::int32_t column = Other_Reward_1_Rarity + 3 * slot;
      if (auto made =
              CreateRewardSlotConfig(top->ID, slot + 1, Text(row, column), Text(row, column + 1), Int(row, column + 2)))
        top->SecondaryRewards.push_back(std::move(*made));
    }
    top->PrefabName = TextOrEmpty(row, Prefab_Name);
    m_topFloors.emplace(top->ID, std::move(top));
  }
}

void TreasureTowerData::LoadRunConfigs() {
  // m_ftueRunConfig is not cleared along with the map. It shares ownership of its run, so that run
  // and its top floor stay valid after the map entry is gone.
  m_runs.clear();
  const auto sheet = Sheet(kDataSheetRuns);
  if (!sheet) return;
  for (const ExcelRowData& row : sheet->Rows) {
    if (FirstColumnEmpty(row)) continue;
    auto run = std::make_shared<TreasureTowerRunConfig>();
    run->ID = TextOrEmpty(row, Run_ID);
    if (m_runs.contains(run->ID)) {
      Error("Found duplicate run config with id " + run->ID + "!");
      continue;
    }
    // The flag is set by presence: any non-empty text in the cell marks the run.
    run->IsFTUE = !TextOrEmpty(row, Is_FTUE).empty();
    run->FloorConfigs = List(row, Floor_Configs);
    if (row.HasValue(Run_Tags)) run->Tags = List(row, Run_Tags);
    const std::string topFloorId = TextOrEmpty(row, Top_Floor_Config);
    // The run shares ownership of the top floor found here. An id without a match leaves the
    // pointer null, which rejects the row further down. Floor ids, by contrast, stay plain text in
    // FloorConfigs.
    const auto top = m_topFloors.find(topFloorId);
    if (top != m_topFloors.end()) run->TopFloorConfig = top->second;
    // The first FTUE row is taken before its other checks, so a rejected row can still be the FTUE run.
    if (run->IsFTUE && !m_ftueRunConfig) m_ftueRunConfig = run;
    if (!run->TopFloorConfig) {
      Error("Invalid top floor config " + topFloorId + " specified for run config " + run->ID);
      continue;
    }
    if (run->FloorConfigs.empty()) {
      Error("No floor configs specified for run " + run->ID + "!");
      continue;
    }
    m_runs.emplace(run->ID, std::move(run));
  }
}

void TreasureTowerData::LoadThemeConfigs() {
  m_themes.clear();
  m_themeOrder.clear();
  const auto sheet = Sheet(kDataSheetThemes);
  if (!sheet) return;
  for (const ExcelRowData& row : sheet->Rows) {
    if (FirstColumnEmpty(row)) continue;
    auto theme = std::make_shared<TreasureTowerThemeConfig>();
    theme->ID = TextOrEmpty(row, Theme_ID);
    if (m_themes.contains(theme->ID)) {
      Error("Found duplicate theme config with id " + theme->ID + "!");
      continue;
    }
    theme->RunConfigs = List(row, Run_Configs);
    // Themes without runs are dropped before they reach either store, so m_themes and m_themeOrder
    // hold the same ids.
    if (theme->RunConfigs.empty()) {
      Error("No run configs specified for theme " + theme->ID + "!");
      continue;
    }
    theme->DurationSeconds = Int(row, Duration_Seconds);
    theme->Tags = List(row, Theme_Tags);
    theme->EntryModalPrefab = TextOrEmpty(row, Entry_Modal_Prefab);
    theme->DefaultFloorPrefab = TextOrEmpty(row, Default_Floor_Prefab);
    theme->TransitionFloorPrefab = TextOrEmpty(row, Transition_Floor_Prefab);
    theme->TransitionFloorVFX = TextOrEmpty(row, Transition_Floor_VFX);
    theme->IntroTopFloorPrefab = TextOrEmpty(row, Intro_Top_Floor_Prefab);
    theme->IntroTopFloorTransitionVFX = TextOrEmpty(row, Intro_Top_Floor_Transition_VFX);
    theme->BackgroundPrefab = TextOrEmpty(row, Background_Prefab);
    // Empty cells are pushed too, so the list has exactly ten entries and index i stands for
    // column 12 + i.
    for (std::int32_t i = 0; i < kPrizeDisplayCount; ++i) theme->PrizeDisplays.push_back(TextOrEmpty(row, Grand_Prize + i));
    theme->AssetBundleId = TextOrEmpty(row, Asset_Bundle_ID);
    theme->LocKey = TextOrEmpty(row, Loc_Key);
    theme->OrderID = Int(row, Order_ID);
    // Must come before the emplace, which moves the pointer out of theme and leaves it null.
    m_themeOrder.push_back(theme->ID);
    m_themes.emplace(theme->ID, std::move(theme));
  }
  const auto order = [this](const std::string& id) {
    const auto found = m_themes.find(id);
    return found == m_themes.end() ? 0 : found->second->OrderID;
  };
  // Being stable, the sort keeps sheet order among equal OrderIDs: rows A, B, C with 2, 1, 2 come
  // out as B, A, C.
  std::stable_sort(m_themeOrder.begin(), m_themeOrder.end(),
                   [&order](const std::string& a, const std::string& b) { return order(a) < order(b); });
}

void TreasureTowerData::LoadBucketConfigs() {
  m_buckets.clear();
  const auto sheet = Sheet(kDataSheetBuckets);
  if (!sheet) return;
  for (const ExcelRowData& row : sheet->Rows) {
    if (FirstColumnEmpty(row)) continue;
    TreasureTowerBucketConfig bucket;
    bucket.ID = TextOrEmpty(row, Bucket_ID);
    // An empty or non-numeric score reads as 0, which sorts the bucket ahead of those with a
    // positive minimum.
    bucket.MinCampScore = Int(row, Min_Camp_Score);
    bucket.CommonLootTable = TextOrEmpty(row, Common_Loot_Table);
    bucket.UncommonLootTable = TextOrEmpty(row, Uncommon_Loot_Table);
    bucket.RareLootTable = TextOrEmpty(row, Rare_Loot_Table);
    bucket.EpicLootTable = TextOrEmpty(row, Epic_Loot_Table);
    bucket.LegendaryLootTable = TextOrEmpty(row, Legendary_Loot_Table);
    m_buckets.push_back(std::move(bucket));
  }
  std::stable_sort(m_buckets.begin(), m_buckets.end(),
                   [](const auto& a, const auto& b) { return a.MinCampScore < b.MinCampScore; });
}

// Null for an unknown id. The map owns the object, so a returned pointer must not be kept across a
// reload, which clears the map. The transparent comparator lets a string_view be looked up without
// building a string.
const TreasureTowerFloorConfig* TreasureTowerData::Floor(std::string_view id) const {
  const auto found = m_floors.find(id);
  return found == m_floors.end() ? nullptr : found->second.get();
}
// Finds accepted runs only; a rejected FTUE row can be reached through FtueRunConfig but not here.
const TreasureTowerRunConfig* TreasureTowerData::Run(std::string_view id) const {
  const auto found = m_runs.find(id);
  return found == m_runs.end() ? nullptr : found->second.get();
}
const TreasureTowerThemeConfig* TreasureTowerData::Theme(std::string_view id) const {
  const auto found = m_themes.find(id);
  return found == m_themes.end() ? nullptr : found->second.get();
}

// The enumerations by member name or number.
namespace {
// Names are compared exactly, case included, and tried before numbers. A number counts only when
// it equals the value of a listed member, so no value outside the table is returned.
template <class T, std::size_t N>
std::optional<T> ParseMember(std::string_view text, const std::array<std::pair<std::string_view, T>, N>& members) {
  for (const auto& [name, value] : members)
    if (name == text) return value;
  if (const auto number = SheetTextUtils::ParseInt32(text))
    for (const auto& [name, value] : members)
      if (static_cast<std::int64_t>(value) == *number) return value;
  return std::nullopt;
}
// Invalid is a member like the others, so that text parses; none is returned only for text
// matching no name or number.
constexpr std::array<std::pair<std::string_view, TreasureTowerFloorType>, 5> kFloorTypes{{
    {"Invalid", TreasureTowerFloorType::Invalid},
    {"Default", TreasureTowerFloorType::Default},
    {"Jackpot", TreasureTowerFloorType::Jackpot},
    {"SuperJackpot", TreasureTowerFloorType::SuperJackpot},
    {"TopFloor", TreasureTowerFloorType::TopFloor},
}};
constexpr std::array<std::pair<std::string_view, TreasureTowerRarity>, 7> kRarities{{
    {"Unset", TreasureTowerRarity::Unset},
    {"Common", TreasureTowerRarity::Common},
    {"Uncommon", TreasureTowerRarity::Uncommon},
    {"Rare", TreasureTowerRarity::Rare},
    {"Epic", TreasureTowerRarity::Epic},
    {"Legendary", TreasureTowerRarity::Legendary},
    {"Event", TreasureTowerRarity::Event},
}};
}  // namespace

std::optional<TreasureTowerFloorType> ParseTreasureTowerFloorType(std::string_view text) {
  return ParseMember(text, kFloorTypes);
}
std::optional<TreasureTowerRarity> ParseTreasureTowerRarity(std::string_view text) { return ParseMember(text, kRarities); }
// The view refers to the table's string literals and so never dangles. A value outside the table
// prints the same as Unset.
std::string_view ToString(TreasureTowerRarity rarity) {
  for (const auto& [name, value] : kRarities)
    if (value == rarity) return name;
  return "Unset";
}

}  // namespace ashvale

/*
 * Turns the cloud isle's experiment JSON and four spreadsheet tables into typed settings, and maps
 * difficulty scores to classes and target numbers. The two inputs fail differently: a wrongly
 * shaped JSON value throws and ends the read, while a bad sheet cell is logged or given a neutral
 * value and the import goes on. The sheet loaders share the static data object, and the misc sheet
 * has to load first because the lock chain loader filters against its blacklist and adds to its
 * prerequisite set. Catalogue items then hold a shared chain record, and buckets hold a difficulty
 * and an optional reward list for each lock.
 */
#include "features/cloud_isle/CloudIsleData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/ExcelTextDataObject.h"
#include "core/JsonInteger.h"
#include "game/experiments/QVExperimentConfig.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

// Read in both directions, by the parser from text to value and by the name lookup from value to
// text, so each name and each value should stay unique. Matching is exact, including case.
constexpr std::pair<const char*, CloudIsleDifficulty> kDifficulties[] = {
    {"Invalid", CloudIsleDifficulty::Invalid}, {"VeryEasy", CloudIsleDifficulty::VeryEasy},
    {"Easy", CloudIsleDifficulty::Easy},       {"Medium", CloudIsleDifficulty::Medium},
    {"Hard", CloudIsleDifficulty::Hard},       {"VeryHard", CloudIsleDifficulty::VeryHard},
};
constexpr std::pair<const char*, CloudIsleRewardTier> kTiers[] = {
    {"Invalid", CloudIsleRewardTier::Invalid}, {"ChestShard", CloudIsleRewardTier::ChestShard},
    {"Tier1", CloudIsleRewardTier::Tier1},     {"Tier2", CloudIsleRewardTier::Tier2},
    {"Tier3", CloudIsleRewardTier::Tier3},     {"Tier4", CloudIsleRewardTier::Tier4},
};

// A row shorter than the requested column reads as empty text, so callers treat a missing cell and
// a blank one alike.
std::string Cell(const ExcelRowData& row, std::int32_t column) {
  return row.HasColumn(column) ? row.Data[static_cast<std::size_t>(column)].String() : std::string();
}

// Accepts a whole 32-bit number with spaces or tabs around it. On failure the output keeps its
// former value, so callers must check the result.
bool ParseInt(const std::string& text, std::int32_t& out) {
  std::size_t begin = text.find_first_not_of(" \t");
  std::size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return false;
  const std::string trimmed = text.substr(begin, end - begin + 1);
  try {
    std::size_t used = 0;
    const long value = std::stol(trimmed, &used);
    // The used count rejects trailing text: "12x" stops after 2 of 3 characters. The range check
    // matters where long is wider than 32 bits; where it is not, stol itself throws.
    if (used != trimmed.size() || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<std::int32_t>(value);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Text that is no number, or that parses to infinity or NaN, becomes 0, which the lock chain
// loader takes as a reason to skip the row.
float ParseFloat(const std::string& text) {
  try {
    std::size_t used = 0;
    const float value = std::stof(text, &used);
    return std::isfinite(value) ? value : 0.0f;
  } catch (const std::exception&) {
    return 0.0f;
  }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads as many characters from the second text as
  // the first one has. The casts keep negative char values out of tolower, where they would be
  // undefined.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A property set to null counts as absent, so the reader's fallback applies to it. The argument
// must be a JSON object, since key() throws on array elements; callers check this beforehand.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (EqualsIgnoreCase(it.key(), name)) return it->is_null() ? nullptr : &*it;
  return nullptr;
}

// Never returns, which lets the readers use the value right after their check without another
// branch.
[[noreturn]] void Wrong(const std::string& path, const char* expected) {
  throw ExperimentConfigError("av_cloud_isle: " + path + " is not " + expected);
}

bool ReadBool(const nlohmann::json& object, std::string_view name, bool fallback) {
  const nlohmann::json* value = Member(object, name);
  if (!value) return fallback;
  if (!value->is_boolean()) Wrong(std::string(name), "a bool");
  return value->get<bool>();
}

std::int32_t ReadInt(const nlohmann::json& object, std::string_view name, std::int32_t fallback,
                     const std::string& where) {
  const nlohmann::json* value = Member(object, name);
  if (!value) return fallback;
  const std::optional<std::int32_t> number = JsonIntegerOf<std::int32_t>(*value);
  if (!number) Wrong(where + std::string(name), "a 32-bit integer");
  return *number;
}

}  // namespace

CloudIsleDifficulty ParseCloudIsleDifficulty(std::string_view name) {
  for (const auto& [text, value] : kDifficulties)
    if (name == text) return value;
  return CloudIsleDifficulty::Invalid;
}

CloudIsleRewardTier ParseCloudIsleRewardTier(std::string_view name) {
  for (const auto& [text, value] : kTiers)
    if (name == text) return value;
  return CloudIsleRewardTier::Invalid;
}

const char* CloudIsleDifficultyName(CloudIsleDifficulty difficulty) {
  for (const auto& [text, value] : kDifficulties)
    if (value == difficulty) return text;
  return "Invalid";
}

std::optional<CloudIsleExperimentData> ReadCloudIsleExperimentData(const nlohmann::json& value) {
  if (value.is_null() || (value.is_object() && value.empty())) return std::nullopt;
  if (!value.is_object()) Wrong("the record", "an object");
  // The struct's own initial values serve as fallbacks below, so a record that leaves out UnlockDP
  // keeps 15 and one without ResetGemCost keeps 55.
  CloudIsleExperimentData data;
  data.Active = ReadBool(value, "Active", data.Active);
  data.ResetEnabled = ReadBool(value, "ResetEnabled", data.ResetEnabled);
  data.UnlockDP = ReadInt(value, "UnlockDP", data.UnlockDP, "");
  data.ResetGemCost = ReadInt(value, "ResetGemCost", data.ResetGemCost, "");
  data.ResetLimit = ReadInt(value, "ResetLimit", data.ResetLimit, "");
  if (const nlohmann::json* beacon = Member(value, "BeaconConfig"))
    data.BeaconConfig = ReadFeatureBeaconExperiment(*beacon, "av_cloud_isle.BeaconConfig");
  if (const nlohmann::json* tiers = Member(value, "DifficultyTiers")) {
    if (!tiers->is_object()) Wrong("DifficultyTiers", "an object");
    // A tier missing from a present DifficultyTiers object becomes 0. Only when the whole object
    // is absent does the optional stay empty.
    CloudIsleDifficultyTiers t;
    t.VeryEasy = ReadInt(*tiers, "VeryEasy", 0, "DifficultyTiers.");
    t.Easy = ReadInt(*tiers, "Easy", 0, "DifficultyTiers.");
    t.Medium = ReadInt(*tiers, "Medium", 0, "DifficultyTiers.");
    t.Hard = ReadInt(*tiers, "Hard", 0, "DifficultyTiers.");
    t.VeryHard = ReadInt(*tiers, "VeryHard", 0, "DifficultyTiers.");
    data.DifficultyTiers = t;
  }
  if (const nlohmann::json* overrides = Member(value, "BucketOverrideData")) {
    if (!overrides->is_array()) Wrong("BucketOverrideData", "a list");
    for (const nlohmann::json& entry : *overrides) {
      if (!entry.is_object()) Wrong("BucketOverrideData[]", "an object");
      // An entry without BucketId is still added, with an empty id, and a missing MaxCampScore
      // gives 0.
      CloudIsleBucketExperimentData bucket;
      if (const nlohmann::json* id = Member(entry, "BucketId")) {
        if (!id->is_string()) Wrong("BucketOverrideData[].BucketId", "a text");
        bucket.BucketId = id->get<std::string>();
      }
      bucket.MaxCampScore = ReadInt(entry, "MaxCampScore", 0, "BucketOverrideData[].");
      data.BucketOverrideData.push_back(std::move(bucket));
    }
  }
  return data;
}

void CloudIsleStaticData::Import(const SheetSource& sheets, const ChainLookup& chains,
                                 const DefinitionLookup& definitions, Logger& log) {
  auto fetch = [&sheets](const char* name) { return sheets ? sheets(name) : nullptr; };
  // Each sheet's shared pointer stays in a local so that the raw pointer handed to the loader
  // remains valid during the call. Without a sheet source every loader receives null.
  const auto misc = fetch(kMiscSheet);
  LoadMiscData(misc.get(), log);
  const auto lockChains = fetch(kLockChainsSheet);
  LoadLockChainsData(lockChains.get(), chains, definitions, log);
  const auto lootTables = fetch(kRewardLootTablesSheet);
  LoadRewardLootTables(lootTables.get(), log);
  const auto buckets = fetch(kBucketsSheet);
  LoadBucketData(buckets.get(), log);
}

void CloudIsleStaticData::LoadMiscData(const ExcelTextDataObject* sheet, Logger& log) {
  if (!sheet) {
    log.Error("{0}", "Failed to load Cloud Isle Misc data");
    return;
  }
  // This reset also empties the blacklist and the seen prerequisites, so running it after the lock
  // chains would lose what they recorded. A missing sheet returns earlier and leaves the former
  // values in place.
  Misc = CloudIsleData_Misc{};
  for (std::size_t i = 0; i < sheet->Rows.size(); ++i) {
    const ExcelRowData& row = sheet->Rows[i];
    // The first three columns count only in the first row, while the blacklist column is read from
    // every row, the first included.
    if (i == 0) {
      for (std::int32_t column = 0; column < 3; ++column) {
        const std::string item = Cell(row, column);
        if (!item.empty()) Misc.FtueLocks.push_back(item);
      }
    }
    const std::string blacklisted = Cell(row, 3);
    if (!blacklisted.empty()) Misc.LockItemBlacklist.insert(blacklisted);
  }
}

// Judges one object at a time, so a rejected member drops out of the catalogue while the rest of
// its chain stays. The blacklist must already be loaded.
bool CloudIsleStaticData::IsValidMatchObjectDefinition(const std::string& name, const CloudIsleDefinitionInfo& info,
                                                       Logger& log) const {
  if (info.IsEggOrDragon) {
    log.Info("{0}", "cloud isle item is invalid - is egg or dragon " + name);
    return false;
  }
  if (info.IsWonder) {
    log.Info("{0}", "cloud isle item is invalid - is a wonder " + name);
    return false;
  }
  if (info.WidthInTiles > 1 || info.HeightInTiles > 1) {
    log.Info("{0}", "cloud isle item is invalid - takes up more than 1 tile " + name);
    return false;
  }
  if (Misc.LockItemBlacklist.count(name) != 0) {
    log.Info("{0}", "cloud isle item is invalid - is on the blacklist " + name);
    return false;
  }
  return true;
}

void CloudIsleStaticData::LoadLockChainsData(const ExcelTextDataObject* sheet, const ChainLookup& chains,
                                             const DefinitionLookup& definitions, Logger& log) {
  if (!sheet) {
    log.Error("{0}", "Failed to load CloudIsle lock chains data");
    return;
  }
  Catalogue.clear();
  for (const ExcelRowData& row : sheet->Rows) {
    const std::string id = Cell(row, 0);
    const float modifier = ParseFloat(Cell(row, 1));
    // Rows with no id or without a positive modifier are passed over without a log entry; a blank
    // modifier cell parses to 0 and lands here.
    if (id.empty() || !(modifier > 0.0f)) continue;
    // The id is tried as a merge chain first and as a single object definition only if it is no
    // chain. An id that is neither gets logged and skipped.
    const std::optional<std::vector<std::string>> members = chains ? chains(id) : std::nullopt;
    const std::optional<CloudIsleDefinitionInfo> single =
        members || !definitions ? std::nullopt : definitions(id);
    if (!members && !single) {
      log.Error("{0}", "invalid cloud isle lock chain id " + id);
      continue;
    }
    // One record is shared by every item of the row, so they all see the same modifier. The chain
    // id is set only for a real chain and stays empty for a single object.
    auto chain = std::make_shared<CloudIsleLockChain>();
    if (members) chain->ChainLocId = id;
    chain->DifficultyModifier = modifier;

    // An unknown prerequisite or override item is only logged; the row's items still enter the
    // catalogue without it.
    std::optional<std::string> prerequisite;
    if (const std::string value = Cell(row, 2); !value.empty()) {
      if (chains && chains(value)) {
        prerequisite = value;
        // Recorded as soon as the prerequisite proves to be a chain, even if every item of this
        // row is rejected later.
        Misc.SeenItemPrerequisites.insert(value);
      } else {
        log.Info("{0}", "cloud isle item " + id + " has invalid prerequisite chain " + value);
      }
    }
    std::optional<std::string> overrideItem;
    if (const std::string value = Cell(row, 3); !value.empty()) {
      if (definitions && definitions(value)) {
        overrideItem = value;
      } else {
        log.Info("{0}", "cloud isle item " + id + " has invalid override difficulty item " + value);
      }
    }
    // Both the chain and the single object go through this step, so the same validity rules apply
    // to each.
    auto add = [&](const std::string& name, const CloudIsleDefinitionInfo& info) {
      if (!IsValidMatchObjectDefinition(name, info, log)) return;
      CloudIsleLockItem item;
      item.PrefabName = name;
      item.Chain = chain;
      item.PrerequisiteChain = prerequisite;
      item.OverrideDifficultyItem = overrideItem;
      Catalogue.push_back(std::move(item));
    };
    if (members) {
      // Members enter in chain order, and a member without a definition is left out silently.
      for (const std::string& name : *members)
        if (const auto info = definitions ? definitions(name) : std::nullopt) add(name, *info);
    } else {
      // The value is present here, because a row with neither members nor a single definition was
      // skipped above.
      add(id, *single);
    }
  }
}

void CloudIsleStaticData::LoadRewardLootTables(const ExcelTextDataObject* sheet, Logger& log) {
  if (!sheet) {
    log.Error("{0}", "Failed to load CloudIsle reward loot tables");
    return;
  }
  for (const ExcelRowData& row : sheet->Rows) {
    const std::string cell = Cell(row, 0);
    const CloudIsleRewardTier tier = ParseCloudIsleRewardTier(cell);
    if (tier == CloudIsleRewardTier::Invalid) {
      log.Error("{0}", "could not parse cloud isle reward tier " + cell);
      continue;
    }
    // The first row for a tier wins; later ones are logged and ignored. Repeated tiers inside a
    // reward cell work the other way round.
    if (RewardLootTables.count(tier) != 0) {
      log.Error("{0}", "we already loaded a loot table for reward tier " + cell);
      continue;
    }
    RewardLootTables[tier] = Cell(row, 1);
  }
}

std::optional<CloudIsleRewardConfig> CloudIsleStaticData::ParseRewardConfig(const std::string& cell, Logger& log) {
  // A blank cell gives no config at all, whereas a cell whose parts are all malformed gives a
  // config with an empty list.
  if (cell.empty()) return std::nullopt;
  CloudIsleRewardConfig config;
  std::size_t start = 0;
  while (start <= cell.size()) {
    const std::size_t comma = cell.find(',', start);
    const std::string part = cell.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Moving past the end after the last part ends the loop. For "Tier1:2,Tier2:1" start goes from
    // 0 to 8 and then to 16, one more than the size of 15. A trailing comma leaves one empty part,
    // which is logged as malformed.
    start = comma == std::string::npos ? cell.size() + 1 : comma + 1;
    const std::size_t colon = part.find(':');
    // A part needs exactly one colon. A bad part is skipped and the others in the cell still
    // count.
    if (colon == std::string::npos || part.find(':', colon + 1) != std::string::npos) {
      log.Error("{0}", "invalid format on cloud isle reward config " + cell);
      continue;
    }
    const std::string tierName = part.substr(0, colon);
    const std::string amountText = part.substr(colon + 1);
    const CloudIsleRewardTier tier = ParseCloudIsleRewardTier(tierName);
    if (tier == CloudIsleRewardTier::Invalid) {
      log.Error("{0}", "could not parse cloud isle reward tier " + tierName);
      continue;
    }
    std::int32_t amount = 0;
    if (!ParseInt(amountText, amount)) {
      log.Error("{0}", "could not parse cloud isle reward amount " + amountText);
      continue;
    }
    // Searching the list instead of using a map keeps first-appearance order:
    // "Tier1:2,Tier2:1,Tier1:5" yields Tier1 with 5, then Tier2 with 1.
    auto it = std::find_if(config.RewardTierAmounts.begin(), config.RewardTierAmounts.end(),
                           [tier](const auto& entry) { return entry.first == tier; });
    if (it != config.RewardTierAmounts.end())
      it->second = amount;
    else
      config.RewardTierAmounts.emplace_back(tier, amount);
  }
  return config;
}

void CloudIsleStaticData::LoadBucketData(const ExcelTextDataObject* sheet, Logger& log) {
  // Clearing comes before the null check, so a missing sheet leaves no buckets, while the
  // catalogue loader keeps its former items in that case.
  Buckets.clear();
  if (!sheet) {
    log.Error("{0}", "Failed to load CloudIsle bucket data");
    return;
  }
  for (const ExcelRowData& row : sheet->Rows) {
    const std::string name = Cell(row, 0);
    if (name.empty()) continue;
    CloudIsleData_Bucket bucket;
    bucket.Name = name;
    // Without a readable score the whole bucket is dropped, not just the field.
    if (!ParseInt(Cell(row, 1), bucket.MaxCampScore)) {
      log.Error("{0}", "could not parse cloud isle bucket max camp score " + Cell(row, 1) + " of " + name);
      continue;
    }
    // Ten difficulties sit in columns 2 to 11 and their rewards in columns 12 to 21, so index 3
    // reads columns 5 and 15. Changing the number of locks would make the two ranges overlap or
    // leave a gap unless the 12 changes too.
    for (std::size_t i = 0; i < CloudIsleData_Bucket::kNumLocks; ++i) {
      bucket.LockDifficulties[i] = ParseCloudIsleDifficulty(Cell(row, static_cast<std::int32_t>(2 + i)));
      bucket.LockRewardConfigs[i] = ParseRewardConfig(Cell(row, static_cast<std::int32_t>(12 + i)), log);
    }
    Buckets.push_back(std::move(bucket));
  }
}

// Gives the middle of a class's score range, rounded up between two bounds: with VeryEasy 10 and
// Easy 21, Easy yields (10 + 21 + 1) / 2 = 16. VeryEasy has 0 as its lower end and rounds down,
// giving 5. Invalid shares the default branch with VeryHard.
std::int32_t GetTargetDifficultyNumber(CloudIsleDifficulty difficulty, const CloudIsleDifficultyTiers& t) {
  switch (difficulty) {
    case CloudIsleDifficulty::VeryEasy: return t.VeryEasy / 2;
    case CloudIsleDifficulty::Easy: return (t.VeryEasy + t.Easy + 1) / 2;
    case CloudIsleDifficulty::Medium: return (t.Easy + t.Medium + 1) / 2;
    case CloudIsleDifficulty::Hard: return (t.Medium + t.Hard + 1) / 2;
    default: return (t.Hard + t.VeryHard + 1) / 2;
  }
}

// Relies on the bounds rising from tier to tier, since the first one that fits decides. With
// VeryEasy 10 and Easy 20, a score of 10 is VeryEasy and 10.5 is Easy. A NaN score fails every
// comparison and ends as Invalid.
CloudIsleDifficulty ClassifyDifficultyScore(float score, const CloudIsleDifficultyTiers& t) {
  if (score <= static_cast<float>(t.VeryEasy)) return CloudIsleDifficulty::VeryEasy;
  if (score <= static_cast<float>(t.Easy)) return CloudIsleDifficulty::Easy;
  if (score <= static_cast<float>(t.Medium)) return CloudIsleDifficulty::Medium;
  if (score <= static_cast<float>(t.Hard)) return CloudIsleDifficulty::Hard;
  if (score <= static_cast<float>(t.VeryHard)) return CloudIsleDifficulty::VeryHard;
  return CloudIsleDifficulty::Invalid;
}

}  // namespace ashvale

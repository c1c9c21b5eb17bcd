#include "game/creatures/DragonHouseConfig.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "net/Logger.h"

namespace ashvale {

namespace {

using Json = nlohmann::ordered_json;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseConfig");
  return logger;
}

bool SameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The member whose key matches without regard to case; none when absent or null.
const Json* Find(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (SameKey(it.key(), key)) return it->is_null() ? nullptr : &*it;
  return nullptr;
}

const Json* FindObject(const Json& object, std::string_view key) {
  const Json* found = Find(object, key);
  if (found && !found->is_object())
    throw std::invalid_argument("\"" + std::string(key) + "\" is not an object");
  return found;
}

const Json* FindArray(const Json& object, std::string_view key) {
  const Json* found = Find(object, key);
  if (found && !found->is_array()) throw std::invalid_argument("\"" + std::string(key) + "\" is not a list");
  return found;
}

template <class T>
void Read(const Json& object, std::string_view key, T& out) {
  if (const Json* found = Find(object, key)) out = found->get<T>();
}

std::int32_t ReadInt(const Json& object, std::string_view key) {
  std::int64_t value = 0;
  Read(object, key, value);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw std::invalid_argument("\"" + std::string(key) + "\" is out of range");
  return static_cast<std::int32_t>(value);
}

std::vector<std::string> ReadNames(const Json& array) {
  std::vector<std::string> names;
  for (const Json& entry : array) names.push_back(entry.get<std::string>());
  return names;
}

bool NonEmptyArrayIn(const Json& document, std::string_view record, std::string_view list) {
  const Json* holder = FindObject(document, record);
  const Json* entries = holder ? FindArray(*holder, list) : nullptr;
  return entries && !entries->empty();
}

DragonHouseConfig Read(const Json& document) {
  if (!document.is_object()) throw std::invalid_argument("the document is not an object");
  DragonHouseConfig config;
  Read(document, "Active", config.Active);
  config.HasDailyDealItems = NonEmptyArrayIn(document, "DailyDeals", "Items");
  config.HasGachaTiers = NonEmptyArrayIn(document, "GachaData", "GachaTierMap");
  if (const Json* tutorial = FindObject(document, "Tutorial"))
    if (const Json* dusts = FindArray(*tutorial, "RiggedItemDusts")) config.RiggedItemDusts = ReadNames(*dusts);
  if (const Json* dust = FindObject(document, "DustData")) {
    if (const Json* entries = FindArray(*dust, "DustEntries")) {
      for (const Json& entry : *entries) {
        if (!entry.is_object()) throw std::invalid_argument("a dust entry is not an object");
        DragonHouseDustEntryR0 read;
        Read(entry, "MPRange", read.MPRange);
        read.DailyDustMin = ReadInt(entry, "DailyDustMin");
        read.DailyDustMax = ReadInt(entry, "DailyDustMax");
        read.TimeOutSeconds = ReadInt(entry, "TimeOutSeconds");
        read.HiddenBunnyChanceMin = ReadInt(entry, "HiddenBunnyChanceMin");
        read.HiddenBunnyChanceMax = ReadInt(entry, "HiddenBunnyChanceMax");
        config.DustEntries.push_back(std::move(read));
      }
    }
  }
  if (const Json* bunnies = FindArray(document, "UsedBunnies")) config.UsedBunnies = ReadNames(*bunnies);
  Read(document, "DragonHouseId", config.DragonHouseId);
  if (const Json* ranges = FindObject(document, "MPRangeData")) {
    if (const Json* map = FindObject(*ranges, "MPRangeMap")) {
      for (auto it = map->begin(); it != map->end(); ++it) {
        if (!it->is_object()) throw std::invalid_argument("the range \"" + it.key() + "\" is not an object");
        DragonHouseMPRangeEntryR0 range;
        Read(*it, "RangeLabel", range.RangeLabel);
        range.Min = ReadInt(*it, "Min");
        range.Max = ReadInt(*it, "Max");
        config.MPRangeMap.emplace_back(it.key(), std::move(range));
      }
    }
  }
  Read(document, "DragonDustTimeDelta", config.DragonDustTimeDelta);
  if (const Json* mayhem = FindObject(document, "MayhemConfig")) {
    Read(*mayhem, "Enabled", config.MayhemConfig.Enabled);
    config.MayhemConfig.MayhemDuration = ReadInt(*mayhem, "MayhemDuration");
    config.MayhemConfig.BunnySpawnAmount = ReadInt(*mayhem, "BunnySpawnAmount");
    Read(*mayhem, "DefaultCrateId", config.MayhemConfig.DefaultCrateId);
    Read(*mayhem, "SpecialCrateID", config.MayhemConfig.SpecialCrateID);
    config.MayhemConfig.SpecialCrateInterval = ReadInt(*mayhem, "SpecialCrateInterval");
  }
  return config;
}

}  // namespace

std::shared_ptr<const DragonHouseConfig> DragonHouseConfig::Import(std::string_view text) {
  if (text.empty()) return nullptr;
  try {
    return std::make_shared<const DragonHouseConfig>(Read(Json::parse(text)));
  } catch (const std::exception& error) {
    Log().Error(std::string("Failed to deserialize dragon house experiment data: ") + error.what());
    return nullptr;
  }
}

const DragonHouseMPRangeEntryR0* DragonHouseConfig::GetMPRange(std::string_view key) const {
  for (const auto& [name, range] : MPRangeMap)
    if (name == key) return &range;
  return nullptr;
}

const DragonHouseMPRangeEntryR0* DragonHouseConfig::GetMPRange(std::int32_t moodPoints) const {
  const auto* pair = GetMPRangePair(moodPoints);
  return pair ? &pair->second : nullptr;
}

const std::pair<std::string, DragonHouseMPRangeEntryR0>* DragonHouseConfig::GetMPRangePair(
    std::int32_t moodPoints) const {
  for (const auto& pair : MPRangeMap)
    if (pair.second.InRange(moodPoints)) return &pair;
  return nullptr;
}

}  // namespace ashvale

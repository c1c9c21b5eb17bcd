/*
 * Turns an override text into rules and applies them to loot tables. The constructor parses the
 * whole text into TestData or, if any part fails, leaves it empty, so a partly read override is
 * never applied. Apply runs the Replaces before the Overwrites, so an overwrite's index refers to
 * the entries that a replace of the same table has just put in. Both registries share their tables
 * through pointers, so edits also show through the registry passed in.
 */
#include "economy/LootTableTest.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/ErrorReporting.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

using Json = nlohmann::ordered_json;

// A missing or null member gives empty text, which Apply takes as "keep the current default" for
// DefaultItem. The contains test must come first, because operator[] on a const object requires
// the key to exist. A value that is not a string throws.
std::string OptionalText(const Json& object, const char* member) {
  if (!object.contains(member) || object[member].is_null()) return {};
  return object[member].get<std::string>();
}

// Returns the reference it was given, so a check can wrap the range of a loop; the elements stay
// owned by the parsed root.
const Json& Expect(const Json& value, Json::value_t type, const char* what) {
  if (value.type() != type)
    throw std::invalid_argument(std::string("The loot table override's ") + what + " has the wrong type");
  return value;
}

LootTableTest::ItemChancePair ReadPair(const Json& value) {
  Expect(value, Json::value_t::object, "item");
  LootTableTest::ItemChancePair pair;
  pair.Id = OptionalText(value, "Id");
  // Without a Chance the pair keeps 0.
  if (value.contains("Chance") && !value["Chance"].is_null()) pair.Chance = value["Chance"].get<float>();
  return pair;
}

// The whole key must be a number: "2" gives 2, while "2x" and an empty key throw. "-1" parses here
// and is turned down later by Apply's range check.
std::int64_t ReadIndex(const std::string& key) {
  std::int64_t index = 0;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
  if (ec != std::errc() || end != key.data() + key.size()) {
    throw std::invalid_argument("Could not convert string '" + key + "' to an entry index");
  }
  return index;
}

LootTableTest::Data ReadData(std::string_view text) {
  const Json root = platform::ParseJson<Json>(text);
  if (!root.is_object()) throw std::invalid_argument("The loot table override is not a JSON object");
  LootTableTest::Data data;
  if (root.contains("Replaces") && !root["Replaces"].is_null()) {
    for (const Json& rule : Expect(root["Replaces"], Json::value_t::array, "Replaces")) {
      Expect(rule, Json::value_t::object, "rule");
      LootTableTest::ReplaceRule replace;
      replace.Name = OptionalText(rule, "Name");
      replace.DefaultItem = OptionalText(rule, "DefaultItem");
      // Absent and empty differ: without OtherItems the optional stays unset and the table keeps
      // its entries, while an empty array sets it and leaves the table with an empty list.
      if (rule.contains("OtherItems") && !rule["OtherItems"].is_null()) {
        replace.OtherItems.emplace();
        for (const Json& item : Expect(rule["OtherItems"], Json::value_t::array, "OtherItems")) {
          replace.OtherItems->push_back(ReadPair(item));
        }
      }
      data.Replaces.push_back(std::move(replace));
    }
  }
  if (root.contains("Overwrites") && !root["Overwrites"].is_null()) {
    for (const Json& rule : Expect(root["Overwrites"], Json::value_t::array, "Overwrites")) {
      Expect(rule, Json::value_t::object, "rule");
      LootTableTest::OverwriteRule overwrite;
      overwrite.Name = OptionalText(rule, "Name");
      overwrite.DefaultItem = OptionalText(rule, "DefaultItem");
      if (rule.contains("OtherItems") && !rule["OtherItems"].is_null()) {
        // Here OtherItems is an object keyed by index, not an array; the ordered JSON type keeps
        // its members in text order.
        for (const auto& [key, item] : Expect(rule["OtherItems"], Json::value_t::object, "OtherItems").items()) {
          overwrite.OtherItems.emplace_back(ReadIndex(key), ReadPair(item));
        }
      }
      data.Overwrites.push_back(std::move(overwrite));
    }
  }
  return data;
}

}  // namespace

LootTableTest::LootTableTest(std::optional<std::string_view> json) {
  if (!json) return;
  try {
    if (json->size() > k_maxOverrideTextBytes) {
      throw std::length_error("The loot table override is longer than " + std::to_string(k_maxOverrideTextBytes) +
                              " bytes");
    }
    TestData = ReadData(*json);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error,
                                    std::string("[LootTable][Test] The override could not be read: ") + error.what());
    TestData.reset();
  }
}

LootTable::Registry LootTableTest::Apply(const LootTable::Registry& registry) const {
  if (!TestData) return registry;
  // Copies the map's names and pointers, not the tables behind them.
  LootTable::Registry result = registry;
  for (const ReplaceRule& rule : TestData->Replaces) {
    const auto found = result.find(rule.Name);
    if (found == result.end() || !found->second) {
      ErrorReporting::RecordException("[LootTable][Test] Replace error", "Missing entry",
                                      ErrorKeys{{"name", rule.Name}});
      return registry;
    }
    LootTable& table = *found->second;
    // The new default has quantity 1, whatever quantity the old one had.
    if (!rule.DefaultItem.empty()) table.m_defaultDrop = LootItemChancePair::Create(rule.DefaultItem, 1.0f, 1);
    if (rule.OtherItems) {
      LootTable::Pairs entries;
      for (const ItemChancePair& item : *rule.OtherItems) {
        entries.push_back(LootItemChancePair::Create(item.Id, item.Chance, 1));
      }
      table.m_lootTable = std::move(entries);
    }
  }
  for (const OverwriteRule& rule : TestData->Overwrites) {
    const auto found = result.find(rule.Name);
    if (found == result.end() || !found->second) {
      ErrorReporting::RecordException("[LootTable][Test] Overwrite error", "Missing entry",
                                      ErrorKeys{{"name", rule.Name}});
      return registry;
    }
    LootTable& table = *found->second;
    if (!rule.DefaultItem.empty()) table.m_defaultDrop = LootItemChancePair::Create(rule.DefaultItem, 1.0f, 1);
    for (const auto& [index, item] : rule.OtherItems) {
      // A table without a list counts as 0 entries, so every index fails and the optional is not
      // dereferenced while unset. With 3 entries, 0 to 2 pass, while 3 and -1 are reported.
      const std::size_t count = table.m_lootTable ? table.m_lootTable->size() : 0;
      if (index < 0 || static_cast<std::size_t>(index) >= count) {
        ErrorReporting::RecordException("[LootTable][Test] Overwrite error", "Invalid index for loot",
                                        ErrorKeys{{"index", std::to_string(index)}, {"name", rule.Name}});
        return registry;
      }
      (*table.m_lootTable)[static_cast<std::size_t>(index)] = LootItemChancePair::Create(item.Id, item.Chance, 1);
    }
  }
  return result;
}

}  // namespace ashvale

/*
 * Converts the egg bank configuration to and from JSON and its enum members to and from names.
 * from_json unwraps the top value, then the pricing, drop chance and egg content readers unwrap
 * their own, since each may arrive as a text holding JSON. A missing or null field keeps its
 * default, while a present one of the wrong form ends in Fail, which throws. to_json writes the
 * same keys, so its output can be read back, as the bank's cache does.
 */
#include "game/eggbank/QVEggBankExperiment.h"

#include <array>
#include <charconv>
#include <utility>

#include "core/JsonInteger.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Config = QVEggBankExperiment;

// The position of a name is the value of its enum member, so these three tables must keep the
// order of the enums and grow with them.
constexpr std::array<std::string_view, 3> kEvents = {"None", "DailyChest", "Vavu"};
constexpr std::array<std::string_view, 5> kSlots = {"None", "Unopened", "Decision1", "Decision2", "Decision3"};
constexpr std::array<std::string_view, 5> kSelectors = {"None", "Dupe", "Unweighted", "Weighted", "CampDupe"};

// Names are tried first, then a whole number within the table. For the slots "Decision1" and "2"
// both give 2, while "5", "-1", "2x" and an empty text give none.
template <std::size_t N>
std::optional<std::int32_t> ParseMember(const std::array<std::string_view, N>& names, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == text) return static_cast<std::int32_t>(i);
  std::int32_t number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && number >= 0 &&
      static_cast<std::size_t>(number) < N)
    return number;
  return std::nullopt;
}

// Throws a type derived from nlohmann::json::exception, as the header promises. Being noreturn, it
// lets the readers below end without a return value.
[[noreturn]] void Fail(std::string_view what, const Json& value) {
  throw Json::other_error::create(501, std::string(what) + " does not read: " + value.dump(), &value);
}

// Strict on purpose of catching bad data: the number 1 or the text "TRUE" throws instead of being
// taken for a switch.
bool ReadBool(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if (text == "true" || text == "True") return true;
    if (text == "false" || text == "False") return false;
  }
  Fail("a switch", value);
}

// A number that JsonIntegerOf does not give as a 32-bit integer falls through to Fail.
std::int32_t ReadInt(const Json& value) {
  if (value.is_number()) {
    if (const std::optional<std::int32_t> number = JsonIntegerOf<std::int32_t>(value)) return *number;
  }
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    std::int32_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "12" reads, "12.5" stops at the point and throws, and a
    // value too large for 32 bits is reported through ec.
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return number;
  }
  Fail("a whole number", value);
}

// Texts follow the same whole-text rule as in ReadInt: "0.25" reads, "25%" throws.
float ReadFloat(const Json& value) {
  if (value.is_number()) return value.get<float>();
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    float number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return number;
  }
  Fail("a number", value);
}

// Treats null like an absent key, so the default stays. The pointer refers into the object, which
// must outlive it; the readers therefore keep the unwrapped value in a local.
const Json* Field(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

Config::PricingConfig ReadPricing(const Json& json) {
  const Json value = NestedJsonConverter::ReadJson(json);
  if (!value.is_object()) Fail("the pricing", value);
  Config::PricingConfig pricing;
  if (const Json* flat = Field(value, "isFlat")) pricing.isFlat = ReadBool(*flat);
  if (const Json* amount = Field(value, "value")) pricing.value = ReadInt(*amount);
  return pricing;
}

// One unknown event or one malformed entry rejects the whole map, so a configuration is not taken
// over with some of its chances lost. Absent Chance and Count stay 0.
Config::DropChanceMap ReadDropChances(const Json& json) {
  const Json value = NestedJsonConverter::ReadJson(json);
  if (!value.is_object()) Fail("the drop chances", value);
  Config::DropChanceMap map;
  for (const auto& [key, list] : value.items()) {
    const auto event = Config::ParseDropEvent(key);
    if (!event || !list.is_array()) Fail("a drop event", value);
    // The list is created even for an empty array, and two keys for the same event, such as "1"
    // and "DailyChest", add to one list.
    auto& entries = map[*event];
    for (const Json& entry : list) {
      if (!entry.is_object()) Fail("a drop chance", entry);
      Config::QVEggBankItemDropChanceData data;
      if (const Json* chance = Field(entry, "Chance")) data.Chance = ReadFloat(*chance);
      if (const Json* count = Field(entry, "Count")) data.Count = ReadInt(*count);
      entries.push_back(data);
    }
  }
  return map;
}

// Works like ReadDropChances, but by slot.
Config::EggContentMap ReadEggContent(const Json& json) {
  const Json value = NestedJsonConverter::ReadJson(json);
  if (!value.is_object()) Fail("the egg contents", value);
  Config::EggContentMap map;
  for (const auto& [key, list] : value.items()) {
    const auto slot = Config::ParseSlot(key);
    if (!slot || !list.is_array()) Fail("an egg content slot", value);
    auto& entries = map[*slot];
    for (const Json& entry : list) {
      if (!entry.is_object()) Fail("an egg content", entry);
      Config::QVEggContentData data;
      if (const Json* type = Field(entry, "Type")) {
        if (!type->is_string()) Fail("an egg content type", *type);
        data.Type = type->get<std::string>();
      }
      // The selector is read as a number or a numeric text, the form to_json writes. A member name
      // such as "Dupe" throws here; names are understood by ParseSelector, which the sheet reader
      // uses.
      if (const Json* selector = Field(entry, "Selector")) data.Selector = ReadInt(*selector);
      if (const Json* chance = Field(entry, "Chance")) data.Chance = ReadFloat(*chance);
      entries.push_back(std::move(data));
    }
  }
  return map;
}

}  // namespace

// The cast turns a negative value into a very large index, so the single size check catches values
// on both sides of the table and gives "None".
std::string_view QVEggBankExperiment::ToString(QVEggBankItemDropEvent event) {
  const auto i = static_cast<std::size_t>(event);
  return i < kEvents.size() ? kEvents[i] : "None";
}
std::string_view QVEggBankExperiment::ToString(EggContentSlot slot) {
  const auto i = static_cast<std::size_t>(slot);
  return i < kSlots.size() ? kSlots[i] : "None";
}
std::string_view QVEggBankExperiment::ToString(SpecialSelector selector) {
  const auto i = static_cast<std::size_t>(selector);
  return i < kSelectors.size() ? kSelectors[i] : "None";
}
std::optional<QVEggBankExperiment::QVEggBankItemDropEvent> QVEggBankExperiment::ParseDropEvent(std::string_view text) {
  const auto value = ParseMember(kEvents, text);
  return value ? std::optional(static_cast<QVEggBankItemDropEvent>(*value)) : std::nullopt;
}
// None for an unknown text lets the caller decide: the JSON reader throws, while the sheet reader
// files the row under the None slot.
std::optional<QVEggBankExperiment::EggContentSlot> QVEggBankExperiment::ParseSlot(std::string_view text) {
  const auto value = ParseMember(kSlots, text);
  return value ? std::optional(static_cast<EggContentSlot>(*value)) : std::nullopt;
}
std::optional<QVEggBankExperiment::SpecialSelector> QVEggBankExperiment::ParseSelector(std::string_view text) {
  const auto value = ParseMember(kSelectors, text);
  return value ? std::optional(static_cast<SpecialSelector>(*value)) : std::nullopt;
}

void from_json(const nlohmann::json& json, QVEggBankExperiment& config) {
  const Json value = NestedJsonConverter::ReadJson(json);
  if (!value.is_object()) Fail("the egg bank configuration", value);
  // Starting from defaults keeps values of an earlier configuration from surviving where the new
  // JSON is silent. If a later field throws, the fields read before it remain set in config.
  config = QVEggBankExperiment{};
  if (const Json* enabled = Field(value, "isEnabled")) config.IsEnabled = ReadBool(*enabled);
  if (const Json* threshold = Field(value, "threshold")) config.Threshold = ReadInt(*threshold);
  if (const Json* pricing = Field(value, "pricing")) config.Pricing = ReadPricing(*pricing);
  // Absent maps stay unset, which is different from empty: QVEggBankManager fills unset ones from
  // its sheets and leaves empty ones as they are.
  if (const Json* chances = Field(value, "dropChances")) config.DropChances = ReadDropChances(*chances);
  if (const Json* content = Field(value, "eggContent")) config.EggContent = ReadEggContent(*content);
  if (const Json* variant = Field(value, "mysteryDropVariant")) {
    if (!variant->is_string()) Fail("the mystery drop variant", *variant);
    config.MysteryDropVariant = variant->get<std::string>();
  }
}

void to_json(nlohmann::json& json, const QVEggBankExperiment& config) {
  json = Json::object();
  json["isEnabled"] = config.IsEnabled;
  json["threshold"] = config.Threshold;
  json["pricing"] = Json{{"isFlat", config.Pricing.isFlat}, {"value", config.Pricing.value}};
  // An unset map is left out instead of written as an empty object, so that reading the cache back
  // still lets the sheets fill it.
  if (config.DropChances) {
    Json chances = Json::object();
    for (const auto& [event, list] : *config.DropChances) {
      Json entries = Json::array();
      for (const auto& entry : list) entries.push_back(Json{{"Chance", entry.Chance}, {"Count", entry.Count}});
      // Written by name, which ParseDropEvent maps back to the same member.
      chances[std::string(QVEggBankExperiment::ToString(event))] = std::move(entries);
    }
    json["dropChances"] = std::move(chances);
  }
  if (config.EggContent) {
    Json content = Json::object();
    for (const auto& [slot, list] : *config.EggContent) {
      Json entries = Json::array();
      for (const auto& entry : list)
        entries.push_back(Json{{"Type", entry.Type}, {"Selector", entry.Selector}, {"Chance", entry.Chance}});
      content[std::string(QVEggBankExperiment::ToString(slot))] = std::move(entries);
    }
    json["eggContent"] = std::move(content);
  }
  json["mysteryDropVariant"] = config.MysteryDropVariant;
}

}  // namespace ashvale

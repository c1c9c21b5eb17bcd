/*
 * Turns the JSON text of an effect asset into a list of steps and picks out those that answer to a
 * score result. Parse walks the document and ReadStep fills one step through ReadIf and ReadEnum,
 * which throw on values they cannot take. Parse catches the exception and returns its text as the
 * error, so one bad step rejects the whole asset. FindConfigs later filters the parsed steps with
 * SwitchConfig::IsMatch.
 */
#include "board/FXConfig.h"
#include "core/JsonInteger.h"
#include "platform/engine/TextNesting.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace ashvale {
namespace {

using nlohmann::json;

// One accepted value of an enum field. ReadEnum knows only the rows of the tables below, so a new
// enumerator needs a row before an asset can use it.
template <class E>
struct EnumNames {
  const char* name;
  E value;
};

constexpr EnumNames<FXTargetType> kTargetTypes[] = {
    {"None", FXTargetType::None}, {"POINTS_HUD", FXTargetType::POINTS_HUD}, {"WISHINGWELL", FXTargetType::WISHINGWELL}};
constexpr EnumNames<SwitchType> kSwitchTypes[] = {
    {"Undefined", SwitchType::Undefined}, {"ItemLevel", SwitchType::ItemLevel}, {"Points", SwitchType::Points}};
constexpr EnumNames<EventScoreType> kScoreTypes[] = {
    {"None", EventScoreType::None},           {"Default", EventScoreType::Default},
    {"Merge3Base", EventScoreType::Merge3Base}, {"Merge5Base", EventScoreType::Merge5Base},
    {"Merge3Goal", EventScoreType::Merge3Goal}, {"Merge5Goal", EventScoreType::Merge5Goal}};

// An enum field by member name or number; anything else is an error naming the field.
template <class E, std::size_t N>
E ReadEnum(const json& value, const EnumNames<E> (&names)[N], const char* field) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    // Names must match exactly, case included: "Points" is read, "points" falls through to the
    // throw.
    for (const auto& entry : names)
      if (text == entry.name) return entry.value;
  } else if (const std::optional<std::int64_t> number = value.is_number_integer() ? JsonIntegerOf<std::int64_t>(value)
                                                                                   : std::nullopt) {
    // A number must equal a listed value: for SwitchType, 2 gives Points and 3 throws.
    for (const auto& entry : names)
      if (*number == static_cast<std::int64_t>(entry.value)) return entry.value;
  }
  throw std::invalid_argument(std::string("\"") + field + "\" is not one of its values: " + platform::DumpJson(value));
}

// Leaves the target untouched when the field is absent or null, so the defaults set in FXConfig
// and SwitchConfig stand.
template <class T>
void ReadIf(const json& object, const char* field, T& out) {
  const auto it = object.find(field);
  if (it == object.end() || it->is_null()) return;
  // bool counts as an integral type in C++, so it is excluded by name and read as a JSON boolean.
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    out = ReadJsonInteger<T>(*it, field);
  } else {
    out = it->get<T>();
  }
}

FXConfig ReadStep(const json& step) {
  if (!step.is_object()) throw std::invalid_argument("a step is not an object: " + platform::DumpJson(step));
  FXConfig config;
  // A step without this object still loads, but its switch type stays Undefined and IsMatch never
  // selects it; it can only be played by passing it on directly.
  if (const auto it = step.find("SwitchConfig"); it != step.end() && !it->is_null()) {
    const json& sw = *it;
    if (!sw.is_object()) throw std::invalid_argument("\"SwitchConfig\" is not an object");
    if (const auto type = sw.find("SwitchType"); type != sw.end())
      config.switchConfig.switchType = ReadEnum(*type, kSwitchTypes, "SwitchType");
    ReadIf(sw, "MinRange", config.switchConfig.minRange);
    ReadIf(sw, "MaxRange", config.switchConfig.maxRange);
    if (const auto types = sw.find("ScoreTypes"); types != sw.end() && !types->is_null()) {
      if (!types->is_array()) throw std::invalid_argument("\"ScoreTypes\" is not a list");
      for (const json& type : *types) config.switchConfig.scoreTypes.push_back(ReadEnum(type, kScoreTypes, "ScoreTypes"));
    }
  }
  ReadIf(step, "FxPrefabName", config.fxPrefabName);
  ReadIf(step, "FloatingTextPrefabName", config.floatingTextPrefabName);
  ReadIf(step, "Message", config.message);
  ReadIf(step, "Delay", config.delay);
  ReadIf(step, "MoveX", config.moveX);
  ReadIf(step, "MoveY", config.moveY);
  ReadIf(step, "Scale", config.scale);
  ReadIf(step, "Duration", config.duration);
  // Only absence keeps the default here: an explicit null reaches ReadEnum, which throws.
  if (const auto it = step.find("FxTargetType"); it != step.end())
    config.fxTargetType = ReadEnum(*it, kTargetTypes, "FxTargetType");
  ReadIf(step, "NumTrails", config.numTrails);
  ReadIf(step, "TrailsInterval", config.trailsInterval);
  return config;
}

}  // namespace

// Both tests must pass. With Points, a range of 10 to 20 and Merge3Base listed, a Merge3Base
// result of 20 points matches and one of 21 does not. An empty list of score types matches
// nothing.
bool SwitchConfig::IsMatch(const EventScoreResult& result) const {
  if (std::find(scoreTypes.begin(), scoreTypes.end(), result.scoreType) == scoreTypes.end()) return false;
  switch (switchType) {
    case SwitchType::Points:
      return minRange <= result.score && result.score <= maxRange;
    case SwitchType::ItemLevel:
      return minRange <= result.itemLevel && result.itemLevel <= maxRange;
    case SwitchType::Undefined:
      break;
  }
  return false;
}

FXConfigAsset::ParseResult FXConfigAsset::Parse(std::string name, std::string_view text) {
  try {
    const json document = json::parse(text);
    if (!document.is_object()) return {nullptr, "the effect configuration is not a JSON object"};
    std::vector<FXConfig> configs;
    // A missing or null list is no error: the asset loads with zero steps.
    if (const auto it = document.find("FXConfigs"); it != document.end() && !it->is_null()) {
      if (!it->is_array()) return {nullptr, "\"FXConfigs\" is not a list"};
      for (const json& step : *it) configs.push_back(ReadStep(step));
    }
    return {std::make_shared<FXConfigAsset>(std::move(name), std::move(configs)), {}};
  } catch (const std::exception& error) {
    return {nullptr, error.what()};
  }
}

// Returns copies, so the steps found stay usable after the asset itself is released.
std::vector<FXConfig> FXConfigAsset::FindConfigs(const EventScoreResult& result) const {
  std::vector<FXConfig> found;
  for (const FXConfig& config : m_configs)
    if (config.switchConfig.IsMatch(result)) found.push_back(config);
  return found;
}

}  // namespace ashvale

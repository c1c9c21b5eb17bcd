/*
 * Turns experiment records into keyed sync objects and JSON and back, and answers typed lookups of
 * experiment variables. The experiment state is split over two stores: its id, migration mark and
 * attributes travel in the sync object, while the experiments go as one JSON text into the
 * preference store, if there is one. Export writes and Import reads that text under the same
 * preference key. The assignment record keeps a sync object as its own storage, with members
 * addressed by name instead of number.
 */
#include "save/records/SaveData_Experiment.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "app/IPersistencyService.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

namespace {

using StringMap = std::map<std::string, std::string>;

std::string MapText(const StringMap& map) {
  return platform::DumpJson(nlohmann::json(map));
}

// The map under the key; an empty map for a missing or empty text. A malformed text throws.
StringMap ReadMap(const QVSyncObject& data, int key) {
  // The JSON must be an object whose values are all strings: {"a":"1"} loads, while {"a":1} parses
  // but throws in the conversion.
  const std::optional<std::string> text = data.GetString(key);
  if (!text || text->empty()) return {};
  return nlohmann::json::parse(*text).get<StringMap>();
}

// Reads a missing member, or one that is not a string, as nullopt. That covers the null ToJson
// writes for an unset id or variant, so unset survives a round trip.
std::optional<std::string> OptionalText(const nlohmann::json& json, const char* name) {
  const auto it = json.find(name);
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

QVSyncObject SaveData_Experiment::Export() const {
  SyncData_Experiment data;
  data.SetValue(SyncData_Experiment::Id, QVSyncValue(Id));
  data.SetValue(SyncData_Experiment::Variant, QVSyncValue(Variant));
  data.SetValue(SyncData_Experiment::Variables, QVSyncValue(MapText(Variables)));
  data.SetValue(SyncData_Experiment::FullNameToVariant, QVSyncValue(MapText(FullNameToVariant)));
  return data;
}

void SaveData_Experiment::Import(const QVSyncObject& syncData) {
  Id = syncData.GetString(SyncData_Experiment::Id);
  Variant = syncData.GetString(SyncData_Experiment::Variant);
  Variables = ReadMap(syncData, SyncData_Experiment::Variables);
  FullNameToVariant = ReadMap(syncData, SyncData_Experiment::FullNameToVariant);
}

// The pointer refers into Variables, so it must not be kept across an Import, which replaces the
// map.
const std::string* SaveData_Experiment::Find(const std::string& name) const {
  if (name.empty()) return nullptr;
  const auto it = Variables.find(name);
  return it == Variables.end() ? nullptr : &it->second;
}

std::string SaveData_Experiment::GetStringOrDefault(const std::string& name, const std::string& defaultValue) const {
  const std::string* text = Find(name);
  return text ? *text : defaultValue;
}

bool SaveData_Experiment::GetBoolOrDefault(const std::string& name, bool defaultValue) const {
  const std::string* text = Find(name);
  if (!text) return defaultValue;
  std::string lower(*text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII text. "TRUE" gives true; "1" or " true" matches neither word
  // and gives the default.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  return defaultValue;
}

std::int32_t SaveData_Experiment::GetIntOrDefault(const std::string& name, std::int32_t defaultValue) const {
  const std::string* text = Find(name);
  if (!text || text->empty()) return defaultValue;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text has to be a number that fits: "12" gives 12, "12px" stops at the p and gives
  // the default, and "3000000000" is out of range and gives the default too.
  if (error != std::errc() || end != text->data() + text->size()) return defaultValue;
  return value;
}

float SaveData_Experiment::GetFloatOrDefault(const std::string& name, float defaultValue) const {
  const std::string* text = Find(name);
  // An empty text has to be caught here: strtof would consume nothing, the end check below would
  // still hold, and the result would be 0 instead of the default.
  if (!text || text->empty()) return defaultValue;
  char* end = nullptr;
  const float value = std::strtof(text->c_str(), &end);
  if (end != text->c_str() + text->size()) return defaultValue;
  return value;
}

nlohmann::json SaveData_Experiment::ToJson() const {
  nlohmann::json json = nlohmann::json::object();
  json["Id"] = Id ? nlohmann::json(*Id) : nlohmann::json();
  json["Variant"] = Variant ? nlohmann::json(*Variant) : nlohmann::json();
  json["Variables"] = Variables;
  json["FullNameToVariant"] = FullNameToVariant;
  return json;
}

SaveData_Experiment SaveData_Experiment::FromJson(const nlohmann::json& json) {
  SaveData_Experiment experiment;
  experiment.Id = OptionalText(json, "Id");
  experiment.Variant = OptionalText(json, "Variant");
  // An absent map stays empty, but one that is present with a non-string value throws, unlike the
  // id and variant.
  if (json.contains("Variables")) experiment.Variables = json.at("Variables").get<StringMap>();
  if (json.contains("FullNameToVariant"))
    experiment.FullNameToVariant = json.at("FullNameToVariant").get<StringMap>();
  return experiment;
}

QVSyncObject SaveData_ExperimentState::Export() const {
  SyncData_ExperimentState data;
  data.SetValue(SyncData_ExperimentState::BXID, QVSyncValue(BXID));
  data.SetValue(SyncData_ExperimentState::HasMigrated, QVSyncValue(HasMigrated));
  data.SetValue(SyncData_ExperimentState::Attributes, QVSyncValue(platform::DumpJson(Attributes)));
  // The cached text is replaced as a whole, so exporting with no experiments stores an empty
  // object over the earlier ones.
  if (m_preferences) {
    nlohmann::json experiments = nlohmann::json::object();
    for (const auto& [id, experiment] : Experiments) experiments[id] = experiment.ToJson();
    m_preferences->SetString(kPersistencyKey, platform::DumpJson(experiments), PreferenceFlush::Later);
  }
  return data;
}

void SaveData_ExperimentState::Import(const QVSyncObject& syncData) {
  BXID = syncData.GetString(SyncData_ExperimentState::BXID);
  HasMigrated = syncData.GetBool(SyncData_ExperimentState::HasMigrated);
  // Emplace keeps an existing entry, so without this clear an old experiment would win over the
  // cached one of the same id.
  Experiments.clear();
  const std::string cached = m_preferences ? m_preferences->GetString(kPersistencyKey, "") : std::string();
  if (!cached.empty()) {
    const nlohmann::json experiments = nlohmann::json::parse(cached);
    for (const auto& [id, experiment] : experiments.items())
      Experiments.emplace(id, SaveData_Experiment::FromJson(experiment));
  }
  const std::optional<std::string> attributes = syncData.GetString(SyncData_ExperimentState::Attributes);
  // A missing or empty text gives an empty object, the member's initial value, not a JSON null.
  Attributes = attributes && !attributes->empty() ? nlohmann::json::parse(*attributes) : nlohmann::json::object();
}

const SaveData_Experiment* SaveData_ExperimentState::GetExperiment(const std::string& id) const {
  const auto it = Experiments.find(id);
  return it == Experiments.end() ? nullptr : &it->second;
}

QVSyncObject SaveData_Assignment::Export() const {
  return _data;
}

void SaveData_Assignment::Import(const QVSyncObject& syncData) {
  // Building a separate object first keeps the import correct even when syncData is this record's
  // own data, as returned by GetData.
  QVSyncObject data;
  for (const std::string& name : syncData.GetKeys()) data.SetValue(name, QVSyncValue(syncData.GetString(name)));
  _data = std::move(data);
}

std::optional<std::string> SaveData_Assignment::GetEntry(const std::string& fullName) const {
  if (!_data.ContainsKey(fullName)) return std::nullopt;
  return _data.GetString(fullName);
}

void SaveData_Assignment::SetEntry(const std::string& fullName, const std::string& variant) {
  _data.SetValue(fullName, QVSyncValue(variant));
}

}  // namespace ashvale

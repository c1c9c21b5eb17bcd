/*
 * Turns the raw JSON objects of two experiment sources into one typed configuration with a
 * version. SetData, ClearData and RetrievePersistedData change the raw object of a source and then
 * go through RegenerateData, which merges, converts, stores the result and raises the event.
 * ReplaceData writes the configuration directly and leaves the raw objects alone. New input is
 * parsed and converted in local variables first, so an object that fails its own checks is refused
 * before it reaches the raw objects.
 */
#include "game/experiments/QVExperimentState.h"

#include <exception>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "core/JsonRecord.h"
#include "game/experiments/ExperimentJson.h"
#include "game/experiments/JSONMergeExtension.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The set is looked up on each call, so a reference taken from it belongs to the context in use at
// that moment. RegenerateData keeps one reference for its whole run, so data, version and event
// come from the same set.
QVExperimentStateData& State() {
  return ContextSlot<QVExperimentStateData>::Current();
}

// RegenerateData walks this list, not the map, so a source left out here would be stored but would
// not reach the merged configuration.
constexpr ExperimentSource kSourcesInOrder[] = {ExperimentSource::Vireq, ExperimentSource::QUOR_AB};

bool IsPersisted(ExperimentSource source) {
  for (const ExperimentSource persisted : QVExperimentState::_persistedCache)
    if (persisted == source) return true;
  return false;
}

}  // namespace

QVExperimentStateData::QVExperimentStateData() : version(NextVersion()) {}

QVExperimentStateData::QVExperimentStateData(std::function<IPersistencyService*()> preferenceSource)
    : version(NextVersion()), preferences(std::move(preferenceSource)) {}

std::uint64_t QVExperimentStateData::NextVersion() {
  // The first version handed out is 1, so a reader can start from 0 to mean that nothing has been
  // read yet. The counter is a plain static without a lock and relies on main-thread use.
  static std::uint64_t last = 0;
  return ++last;
}

// The names are part of the preference keys, so changing one would leave the caches already saved
// under the old key unread.
const char* ExperimentSourceName(ExperimentSource source) {
  switch (source) {
    case ExperimentSource::Vireq:
      return "Vireq";
    case ExperimentSource::QUOR_AB:
      return "QUOR_AB";
  }
  return "Unknown";
}

QuorEvent<>& QVExperimentState::DataRegenerated() {
  return State().regenerated;
}

const QVExperimentConfig& QVExperimentState::Data() {
  return State().data;
}

// The next regeneration overwrites this configuration with one built from the raw objects.
void QVExperimentState::ReplaceData(QVExperimentConfig config) {
  State().data = std::move(config);
  State().version = QVExperimentStateData::NextVersion();
}

std::uint64_t QVExperimentState::DataVersion() {
  return State().version;
}

std::string QVExperimentState::PersistencyKey(ExperimentSource source) {
  return std::string(PERSISTENCY_KEY) + ":" + ExperimentSourceName(source);
}

// The pointer leads into the map. It stays valid until ClearData erases the source, and a later
// SetData for that source changes the value behind it.
const nlohmann::json* QVExperimentState::RawData(ExperimentSource source) {
  const auto it = State().rawData.find(source);
  return it == State().rawData.end() ? nullptr : &it->second;
}

void QVExperimentState::SetPreferenceSource(std::function<IPersistencyService*()> source) {
  State().preferences = std::move(source);
}

IPersistencyService* QVExperimentState::Preferences() {
  // A source set on the state has the last word: if it returns null there is no fallback to the
  // locator. Callers therefore test the result and go on without a store.
  if (State().preferences) return State().preferences();
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

void QVExperimentState::Record(const std::string& message, const std::string& detail) {
  ErrorReporting::RecordException(kExceptionName, message, ErrorKeys{{kErrorKey, detail}});
}

std::optional<QVExperimentConfig> QVExperimentState::Convert(const nlohmann::json& object, std::string& error) {
  try {
    return QVExperimentConfig::FromJson(object);
  } catch (const std::exception& failure) {
    error = failure.what();
    return std::nullopt;
  }
}

bool QVExperimentState::SetData(const std::optional<std::string>& key, const nlohmann::json& value,
                                ExperimentSource source) {
  const std::string where = std::string("[SetData] ") + ExperimentSourceName(source);
  nlohmann::json updated;
  if (!key) {
    if (!value.is_object()) {
      Record(where + " refused a configuration that is not an object",
             std::string("the value is a ") + value.type_name());
      return false;
    }
    updated = value;
  } else {
    const nlohmann::json* existing = RawData(source);
    // The change is made on a copy, so a refusal further down leaves the stored raw object as it
    // was.
    updated = existing ? *existing : nlohmann::json::object();
    const auto property = updated.find(*key);
    // Only an object already under the key is merged into; any other value is replaced. With
    // {"a":[1]} stored, key "a" and value {"x":2} give {"a":{"x":2}}.
    if (property != updated.end() && property->is_object()) {
      JSONMergeExtension::Merge(&*property, value);
    } else {
      updated[*key] = value;
    }
  }
  // The same limits as a cache read back, so that what is cached always reads again.
  if (ExperimentJson::ValueDepth(updated, ExperimentJson::kMaxDepth) > ExperimentJson::kMaxDepth) {
    Record(where + " refused a configuration", "it nests deeper than " + std::to_string(ExperimentJson::kMaxDepth));
    return false;
  }
  // Serialized once for both the size check and the cache, and before the object is moved into the
  // map below. A text of exactly the limit passes.
  std::string text = updated.dump();
  if (text.size() > ExperimentJson::kMaxDocumentBytes) {
    Record(where + " refused a configuration", "it is " + std::to_string(text.size()) + " bytes, above the limit of " +
                                                   std::to_string(ExperimentJson::kMaxDocumentBytes));
    return false;
  }
  std::string error;
  std::optional<QVExperimentConfig> converted = Convert(updated, error);
  if (!converted) {
    Record(where + " refused a configuration that does not convert", error);
    return false;
  }
  // The raw object has to be in place before RegenerateData runs, because that reads the map.
  State().rawData[source] = std::move(updated);
  if (IsPersisted(source)) {
    // Without a store the new object is kept in memory only and the call still goes on.
    if (IPersistencyService* preferences = Preferences())
      preferences->SetString(PersistencyKey(source), text, PreferenceFlush::Later);
  }
  return RegenerateData(std::move(converted));
}

void QVExperimentState::ClearData(ExperimentSource source) {
  // As the cache is kept, a later RetrievePersistedData brings the object back.
  State().rawData.erase(source);
  RegenerateData();
}

bool QVExperimentState::RegenerateData() {
  return RegenerateData(std::nullopt);
}

bool QVExperimentState::RegenerateData(std::optional<QVExperimentConfig> onlyObjectConverted) {
  QVExperimentStateData& state = State();
  // The raw objects in source order; the merge is made on a copy only when there are two.
  std::vector<const nlohmann::json*> objects;
  for (const ExperimentSource source : kSourcesInOrder) {
    const auto it = state.rawData.find(source);
    // These pointers stay good because nothing changes the map until the configuration is built.
    if (it != state.rawData.end()) objects.push_back(&it->second);
  }
  QVExperimentConfig config;
  // The caller's conversion counts only when its object stands alone. If SetData stores Vireq
  // while QUOR_AB is also present, there are two objects and the merge is converted instead.
  if (objects.size() == 1 && onlyObjectConverted) {
    config = std::move(*onlyObjectConverted);
  } else if (!objects.empty()) {
    std::optional<nlohmann::json> merged;
    if (objects.size() > 1) {
      // Merging into the stored front object would mix the second source's values into the first,
      // and ClearData could then no longer take them out.
      merged = *objects.front();
      for (std::size_t i = 1; i < objects.size(); ++i) JSONMergeExtension::Merge(&*merged, *objects[i]);
    }
    try {
      config = QVExperimentConfig::FromJson(merged ? *merged : *objects.front());
    } catch (const std::exception& error) {
      Record("[Regenerate] The merged configuration does not convert; the last one stays", error.what());
      return false;
    }
  }
  // Data and version are both stored before the event, so a listener that reads them gets the new
  // pair.
  state.data = std::move(config);
  state.version = QVExperimentStateData::NextVersion();
  // A throwing listener is only logged: the configuration is already stored, so the result is
  // still true.
  try {
    state.regenerated.Invoke();
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("QVExperimentState: a DataRegenerated listener failed: ") + error.what());
  }
  return true;
}

void QVExperimentState::RetrievePersistedData() {
  IPersistencyService* preferences = Preferences();
  // The configuration of the one cache restored, which is the data when nothing else is added.
  std::optional<QVExperimentConfig> onlyRestored;
  int restored = 0;
  if (preferences) {
    for (const ExperimentSource source : _persistedCache) {
      const std::string key = PersistencyKey(source);
      if (!preferences->HasKey(key)) continue;
      const std::string text = preferences->GetString(key, "");
      ExperimentJson::Result parsed = ExperimentJson::ParseObject(text);
      // Starts as the parse error and is overwritten by Convert if the text parses but does not
      // convert, so the record below names the step that failed.
      std::string error = parsed.error;
      std::optional<QVExperimentConfig> converted;
      if (parsed.value) converted = Convert(*parsed.value, error);
      if (converted) {
        State().rawData[source] = std::move(*parsed.value);
        // Only a first restored object keeps its configuration. If QUOR_AB and Vireq both read,
        // the count reaches 2 and it is dropped, since the merge has to be converted; if QUOR_AB
        // fails, Vireq is the first and keeps its own.
        onlyRestored = ++restored == 1 ? std::move(converted) : std::nullopt;
        continue;
      }
      Record(std::string("[Persisted Cache] The cache of ") + ExperimentSourceName(source) +
                 " does not read and was removed",
             error);
      preferences->Remove(key);
    }
  }
  // This also runs when the Vireq cache was present but has just been removed as unreadable.
  if (!RawData(ExperimentSource::Vireq)) LoadLegacyCaches();
  // With a legacy object added there are two to merge; the restored one's configuration goes unused.
  RegenerateData(std::move(onlyRestored));
}

void QVExperimentState::LoadLegacyCaches() {
  IPersistencyService* preferences = Preferences();
  if (!preferences) return;
  // All or nothing: one legacy text that does not parse throws, and what the other keys held is
  // not kept either.
  try {
    nlohmann::json config = nlohmann::json::object();
    const std::string royalPass = preferences->GetString(kRoyalPassLegacyKey, "");
    if (!royalPass.empty()) {
      ExperimentJson::Result parsed = ExperimentJson::ParseObject(royalPass);
      if (!parsed.value) throw ExperimentConfigError(std::string(kRoyalPassLegacyKey) + ": " + parsed.error);
      config["av_royal_pass"] = std::move(*parsed.value);
    }
    nlohmann::json basicCamp = nlohmann::json::object();
    const std::pair<const char*, const char*> arrays[] = {{kBeaconsLegacyKey, "beacon_missions"},
                                                          {kBeaconsThresholdsLegacyKey, "beacons"}};
    for (const auto& [legacyKey, property] : arrays) {
      const std::string text = preferences->GetString(legacyKey, "");
      // An empty text leaves the property out instead of adding an empty array.
      if (text.empty()) continue;
      ExperimentJson::Result parsed = ExperimentJson::ParseArray(text);
      if (!parsed.value) throw ExperimentConfigError(std::string(legacyKey) + ": " + parsed.error);
      basicCamp[property] = std::move(*parsed.value);
    }
    // Added even when both arrays are absent. With three empty keys the object is
    // {"av_basic_camp":{}}, and once cached it keeps later restores from coming here.
    config["av_basic_camp"] = std::move(basicCamp);
    (void)QVExperimentConfig::FromJson(config);
    // The text is dumped before the next line moves the object away.
    preferences->SetString(PersistencyKey(ExperimentSource::Vireq), config.dump(), PreferenceFlush::Later);
    State().rawData[ExperimentSource::Vireq] = std::move(config);
  } catch (const std::exception& error) {
    Record("[Legacy Cache] Error while loading config from cache", std::string("DeserializeObject: ") + error.what());
  }
  // Placed after the catch so that a legacy text that failed is removed too and does not fail
  // again on the next restore.
  preferences->Remove(kRoyalPassLegacyKey);
  preferences->Remove(kBeaconsLegacyKey);
  preferences->Remove(kBeaconsThresholdsLegacyKey);
}

}  // namespace ashvale

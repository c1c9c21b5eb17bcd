/*
 * Joins the beacon records of several providers into one cached list and reads two of those
 * sources from experiment data. A request through Data() first asks the providers whether they are
 * dirty; if one is, or there is no cache, ReloadData reads all of them again and clears their
 * flags. The experiment providers raise their flag in OnDataRegen and fetch their source anew on
 * each read, so an update shows up at the next request.
 */
#include "features/beacons/BeaconDataProvider.h"

#include <algorithm>
#include <utility>

#include "features/beacons/BeaconMissionRules.h"
#include "game/experiments/QVExperimentState.h"
#include "net/Logger.h"

namespace ashvale {

void BeaconDataProvider::AddProvider(IBeaconDataProvider& provider) {
  _providers.push_back(&provider);
  // A newly added provider may not be dirty, so dropping the cache is what gets its records read.
  _cachedData.reset();
}

void BeaconDataProvider::AddProviderBefore(IBeaconDataProvider& provider, const IBeaconDataProvider& next) {
  const auto found = std::find(_providers.begin(), _providers.end(), &next);
  _providers.insert(found, &provider);
  _cachedData.reset();
}

void BeaconDataProvider::RemoveProvider(IBeaconDataProvider& provider) {
  const auto found = std::find(_providers.begin(), _providers.end(), &provider);
  if (found != _providers.end()) _providers.erase(found);
  _cachedData.reset();
}

bool BeaconDataProvider::isDirty() const {
  return std::any_of(_providers.begin(), _providers.end(), [](const IBeaconDataProvider* p) { return p->isDirty(); });
}

std::optional<std::vector<FeatureBeaconExperiment>> BeaconDataProvider::GetData() { return Data(); }

// The reference points into the cache: do not keep it across a change of the provider list or a
// later call that may rebuild.
const std::vector<FeatureBeaconExperiment>& BeaconDataProvider::Data() {
  if (isDirty() || !_cachedData) _cachedData = ReloadData();
  return *_cachedData;
}

std::vector<FeatureBeaconExperiment> BeaconDataProvider::ReloadData() {
  std::vector<FeatureBeaconExperiment> joined;
  // One dirty provider causes all of them to be read, since the joined list keeps no record of
  // which part came from whom.
  for (IBeaconDataProvider* provider : _providers) {
    if (auto records = provider->GetData()) joined.insert(joined.end(), records->begin(), records->end());
    // Consumed even when the provider gave nothing; otherwise it would stay dirty and every
    // request would rebuild the list.
    provider->SetDataConsumed();
  }
  return joined;
}

BasicCampExperimentDataProvider::BasicCampExperimentDataProvider(Source source) : m_source(std::move(source)) {
  if (!m_source) {
    m_source = []() -> const BasicCampExperimentData* {
      // Bound by reference, so the returned pointer leads into the configuration itself and not to
      // a local copy.
      const auto& data = QVExperimentState::Data().BasicCampExperimentData;
      return data ? &*data : nullptr;
    };
  }
}

std::optional<std::vector<FeatureBeaconExperiment>> BasicCampExperimentDataProvider::GetData() {
  const BasicCampExperimentData* data = m_source();
  if (data == nullptr) return std::nullopt;
  std::vector<FeatureBeaconExperiment> records;
  for (const auto& beacon : data->Beacons)
    if (FeatureBeaconTypeFromPrefab(beacon.Prefab) != FeatureBeaconType::Season) records.push_back(beacon);
  return records;
}

namespace {

Logger& SeasonBeaconLog() {
  static Logger& logger = Logger::Factory::Create("ashvale.RoyalPassBeaconExperimentDataProvider");
  return logger;
}

// A missing record, a record that is no object, a missing key and a JSON null all give null. The
// result points into the record, which must outlive it.
const nlohmann::json* Member(const std::optional<nlohmann::json>& record, const char* key) {
  if (!record || !record->is_object()) return nullptr;
  const auto it = record->find(key);
  return it == record->end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

RoyalPassBeaconExperimentDataProvider::RoyalPassBeaconExperimentDataProvider(Source source) : m_source(std::move(source)) {
  if (!m_source) m_source = [] { return QVExperimentState::Data().RoyalPassBeaconExperimentData; };
}

std::optional<std::vector<FeatureBeaconExperiment>> RoyalPassBeaconExperimentDataProvider::GetData() {
  // Kept in a named local because data below points into it.
  const std::optional<nlohmann::json> record = m_source();
  if (!record) return std::nullopt;
  std::vector<FeatureBeaconExperiment> records;
  const nlohmann::json* data = Member(record, "BeaconData");
  // A record without BeaconData gives an empty list, while no record gives none; ReloadData adds
  // nothing in either case.
  if (!data) return records;
  if (!data->is_array()) {
    SeasonBeaconLog().Error("The season beacon record \"av_royalpass_beacon\" has a BeaconData that is no list");
    return records;
  }
  for (std::size_t i = 0; i < data->size(); ++i) {
    // The try is inside the loop, so a bad entry costs only itself: if entry 1 of 3 throws,
    // entries 0 and 2 are kept.
    try {
      records.push_back(ReadFeatureBeaconExperiment((*data)[i], "av_royalpass_beacon.BeaconData[" + std::to_string(i) + "]"));
    } catch (const std::exception& e) {
      SeasonBeaconLog().Error("The season beacon record is dropped: {0}", std::string(e.what()));
    }
  }
  return records;
}

std::optional<std::vector<BeaconMission>> RoyalPassBeaconExperimentDataProvider::BeaconMissions() const {
  const std::optional<nlohmann::json> record = m_source();
  const nlohmann::json* missions = Member(record, "BeaconMissions");
  if (!missions) return std::nullopt;
  // Unlike the beacon records, the missions are read in one call, so a single exception drops the
  // whole list.
  try {
    return ReadBeaconMissions(*missions, "av_royalpass_beacon.BeaconMissions");
  } catch (const std::exception& e) {
    SeasonBeaconLog().Error("The season beacon missions are dropped: {0}", std::string(e.what()));
    return std::nullopt;
  }
}

// Missions that are absent, unreadable or an empty list all mean not in the test. The record is
// fetched and parsed on each call.
bool RoyalPassBeaconExperimentDataProvider::IsInTest() const {
  const std::optional<std::vector<BeaconMission>> missions = BeaconMissions();
  return missions && !missions->empty();
}

}  // namespace ashvale

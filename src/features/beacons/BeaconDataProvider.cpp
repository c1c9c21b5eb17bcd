#include "features/beacons/BeaconDataProvider.h"

#include <algorithm>
#include <utility>

#include "features/beacons/BeaconMissionRules.h"
#include "game/experiments/QVExperimentState.h"

namespace ashvale {

void BeaconDataProvider::AddProvider(IBeaconDataProvider& provider) {
  _providers.push_back(&provider);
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

std::optional<std::vector<FeatureBeaconExperiment>> BeaconDataProvider::GetData() {
  if (!isDirty() && _cachedData) return _cachedData;
  _cachedData = ReloadData();
  return _cachedData;
}

std::vector<FeatureBeaconExperiment> BeaconDataProvider::ReloadData() {
  std::vector<FeatureBeaconExperiment> joined;
  for (IBeaconDataProvider* provider : _providers) {
    if (auto records = provider->GetData()) joined.insert(joined.end(), records->begin(), records->end());
    provider->SetDataConsumed();
  }
  return joined;
}

BasicCampExperimentDataProvider::BasicCampExperimentDataProvider(Source source) : m_source(std::move(source)) {
  if (!m_source) {
    m_source = []() -> const BasicCampExperimentData* {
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

}  // namespace ashvale

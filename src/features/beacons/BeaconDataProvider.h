#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "game/experiments/BasicCampExperimentData.h"

namespace ashvale {

// What a feature supplies to the joined list of camp beacon records.
class IBeaconDataProvider {
 public:
  virtual ~IBeaconDataProvider() = default;
  // The provider's records changed since they were last consumed.
  virtual bool isDirty() const = 0;
  // None when the provider has nothing.
  virtual std::optional<std::vector<FeatureBeaconExperiment>> GetData() = 0;
  virtual void SetDataConsumed() = 0;
};

// The providers joined in registration order into one cached list; the first record of a type wins
// wherever the list is searched by type. Rebuilt only when a provider is dirty or the list of
// providers changed; a rebuild consumes every provider's dirty state. Providers are not owned.
class BeaconDataProvider : public IBeaconDataProvider {
 public:
  void AddProvider(IBeaconDataProvider& provider);
  // Registers the provider just before `next`; at the end when `next` is not registered.
  void AddProviderBefore(IBeaconDataProvider& provider, const IBeaconDataProvider& next);
  // The first registration of the provider.
  void RemoveProvider(IBeaconDataProvider& provider);

  bool isDirty() const override;
  std::optional<std::vector<FeatureBeaconExperiment>> GetData() override;
  // The joined records, read again when a provider changed; kept until then, so a caller that asks
  // again and again (a once-a-second check) reads them without a copy.
  const std::vector<FeatureBeaconExperiment>& Data();
  void SetDataConsumed() override {}
  std::vector<FeatureBeaconExperiment> ReloadData();

 private:
  std::vector<IBeaconDataProvider*> _providers;
  std::optional<std::vector<FeatureBeaconExperiment>> _cachedData;
};

// The camp experiment's beacon records, without the season beacon's (that comes from the season's
// own provider). Dirty after every experiment update (OnDataRegen).
class BasicCampExperimentDataProvider : public IBeaconDataProvider {
 public:
  using Source = std::function<const BasicCampExperimentData*()>;
  // Without a source the current experiment configuration is read.
  explicit BasicCampExperimentDataProvider(Source source = {});

  void OnDataRegen() { m_isDirty = true; }
  bool isDirty() const override { return m_isDirty; }
  std::optional<std::vector<FeatureBeaconExperiment>> GetData() override;
  void SetDataConsumed() override { m_isDirty = false; }

 private:
  Source m_source;
  bool m_isDirty = false;
};

// Holds the place of a feature whose records are not in this build (the season pass): it supplies
// none and is never dirty.
class EmptyBeaconDataProvider : public IBeaconDataProvider {
 public:
  bool isDirty() const override { return false; }
  std::optional<std::vector<FeatureBeaconExperiment>> GetData() override { return std::nullopt; }
  void SetDataConsumed() override {}
};

// The season beacon's records and missions, from the "av_royalpass_beacon" experiment record
// ("BeaconData", "BeaconMissions"). A player is in the season beacon's test while the record lists
// season missions. A record that does not read is logged and gives none.
class RoyalPassBeaconExperimentDataProvider : public IBeaconDataProvider {
 public:
  using Source = std::function<std::optional<nlohmann::json>()>;
  // Without a source the current experiment configuration is read.
  explicit RoyalPassBeaconExperimentDataProvider(Source source = {});

  void OnDataRegen() { m_isDirty = true; }
  bool isDirty() const override { return m_isDirty; }
  std::optional<std::vector<FeatureBeaconExperiment>> GetData() override;
  void SetDataConsumed() override { m_isDirty = false; }
  bool IsInTest() const;
  std::optional<std::vector<BeaconMission>> BeaconMissions() const;

 private:
  Source m_source;
  bool m_isDirty = false;
};

}  // namespace ashvale

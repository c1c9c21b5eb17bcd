// The realm's experiment record as the configuration reads it (objects or texts holding them), a
// record that does not read (the realm off, one error line and report, the rest of the
// configuration read), and the realm's beacon record as the beacon system gets it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ArcadiaFixture.h"
#include "features/arcadia/ArcadiaBeaconDataProvider.h"
#include "game/experiments/ArcadiaExperimentData.h"

namespace ashvale::arcadia_test {
namespace {

using Json = nlohmann::json;

// Feeds experiment records as JSON to the configuration and checks what the realm, its beacon
// provider and the bundle loading make of them. Configure wraps a record under "av_arcadia" and
// replaces the whole configuration, and the static helpers then answer from it, together with the
// save record and the camp's power. The beacon below holds three different thresholds, so a mix-up
// of them shows: 800 unlocks the feature, 500 governs visibility and 600 starts the download.
const Json kBeacon = {
    {"Prefab", "Arcadia_Beacon"}, {"DpThreshold", 800}, {"VisibilityThreshold", 500}, {"BundleDownloadThreshold", 600}};

class ArcadiaConfigTest : public ArcadiaFixture {
 protected:
  // Nothing of the earlier configuration remains, so a member left out of the record is truly
  // absent.
  void Configure(const Json& arcadia) { experiments = QVExperimentConfig::FromJson(Json{{"av_arcadia", arcadia}}); }
};

TEST_F(ArcadiaConfigTest, EachRecordMemberReadsAsAnObjectOrAsATextHoldingIt) {
  struct Case {
    const char* name;
    Json record;
  };
  // The second case holds the same values as texts, the flag with a capital letter, and must read
  // the same as the first.
  const Case cases[] = {
      {"objects", {{"featureEnabled", true}, {"beacon", kBeacon}, {"shopData", {{"price", 5}}}}},
      {"texts", {{"featureEnabled", "True"}, {"beacon", kBeacon.dump()}, {"shopData", Json{{"price", 5}}.dump()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Configure(c.record);
    const ArcadiaExperimentData* data = ArcadiaConfigManager::ExperimentData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsFeatureEnabled);
    ASSERT_TRUE(data->BeaconData.has_value());
    EXPECT_EQ(data->BeaconData->DpThreshold, 800);
    EXPECT_EQ(data->BeaconData->BundleDownloadThreshold, 600);
    ASSERT_TRUE(data->ShopData.has_value());
    EXPECT_EQ((*data->ShopData)["price"], 5);
    // A member missing from the record stays empty and gets no default value.
    EXPECT_FALSE(data->SeasonRewardsData.has_value());
  }
}

TEST_F(ArcadiaConfigTest, ARecordThatDoesNotReadLeavesTheRealmOffWithOneErrorAndTheRestRead) {
  struct Case {
    const char* name;
    Json record;
  };
  // The faults lie at different depths: in a nested text, in a nested field, in the flag and in
  // the record itself. The first two have the flag on, yet the realm must be off, so one bad
  // member discards the whole record.
  const Case cases[] = {
      {"a beacon text that is no JSON", {{"featureEnabled", true}, {"beacon", "{not json"}}},
      {"a threshold of the wrong kind", {{"featureEnabled", true}, {"beacon", {{"DpThreshold", "lots"}}}}},
      {"a flag of the wrong kind", {{"featureEnabled", {1, 2}}}},
      {"not an object", Json::array({1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so the single error counted below belongs to this record.
    log.Clear();
    experiments = QVExperimentConfig::FromJson(Json{{"av_arcadia", c.record}, {"av_w2e", {{"Enabled", true}}}});
    ASSERT_TRUE(experiments.W2EExperimentData.has_value()) << "the other members read on";
    EXPECT_FALSE(ArcadiaUtils::IsArcadiaEnabled());
    EXPECT_FALSE(ArcadiaBeaconDataProvider::IsFeatureEnabled());
    EXPECT_FALSE(ArcadiaBeaconDataProvider::Instance().GetData());
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u) << "reported once however often it is asked";
    EXPECT_NE(errors[0].find("av_arcadia"), std::string::npos) << errors[0];
  }
  log.Clear();
}

TEST_F(ArcadiaConfigTest, TheBeaconRecordGoesToTheBeaconSystemWhileTheRealmIsOn) {
  Start();
  // No configuration at all is an error and is logged, unlike a realm that is merely switched off.
  hasConfig = false;
  EXPECT_FALSE(ArcadiaBeaconDataProvider::IsFeatureEnabled());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "Experiment config is null! No arcadia for this player.");
  log.Clear();
  hasConfig = true;
  Configure({{"featureEnabled", false}, {"beacon", kBeacon}});
  EXPECT_FALSE(ArcadiaBeaconDataProvider::Instance().GetData()) << "the realm is off";
  EXPECT_FALSE(ArcadiaBeaconDataProvider::TryGetFeatureUnlockThreshold());
  Configure({{"featureEnabled", true}});
  EXPECT_FALSE(ArcadiaBeaconDataProvider::Instance().GetData()) << "no beacon";
  EXPECT_FALSE(ArcadiaBeaconDataProvider::TryGetFeatureUnlockThreshold());

  Configure({{"featureEnabled", true}, {"beacon", kBeacon}});
  // The unlock threshold is the record's DpThreshold, not the 500 for visibility.
  EXPECT_EQ(ArcadiaBeaconDataProvider::TryGetFeatureUnlockThreshold(), 800);
  auto offered = ArcadiaBeaconDataProvider::Instance().GetData();
  ASSERT_TRUE(offered && offered->size() == 1u);
  EXPECT_EQ((*offered)[0].VisibilityThreshold, 500);
  Save().SetSeenBeacon();
  // Asked for again, since the save record is taken into account when the data is given out: the
  // threshold drops from 500 to 0.
  offered = ArcadiaBeaconDataProvider::Instance().GetData();
  ASSERT_TRUE(offered && offered->size() == 1u);
  EXPECT_EQ((*offered)[0].VisibilityThreshold, 0) << "a beacon once seen stays shown";

  // New experiment data marks the provider dirty (as the feature joins them); the beacon system's
  // read clears it.
  ArcadiaConfigManager::SetRealmDataUpdated([] { ArcadiaBeaconDataProvider::Instance().MarkDirty(); });
  // Cleared first, so the dirty mark checked below can come from the update event alone.
  ArcadiaBeaconDataProvider::Instance().SetDataConsumed();
  bus.RaiseEvent(SystemEventType::VireqUpdated, BoxedValue());
  Deliver();
  EXPECT_TRUE(ArcadiaBeaconDataProvider::Instance().isDirty());
  ArcadiaBeaconDataProvider::Instance().SetDataConsumed();
  EXPECT_FALSE(ArcadiaBeaconDataProvider::Instance().isDirty());
  // The callback is held by the static manager, so it is taken off before the test ends.
  ArcadiaConfigManager::SetRealmDataUpdated(nullptr);
}

TEST_F(ArcadiaConfigTest, TheContentBundlesLoadFromTheDownloadThresholdOrOnceUnlocked) {
  Configure({{"featureEnabled", true}, {"beacon", kBeacon}});
  Start();
  bool ready = false;
  // Starts from the services in use and replaces one of them; the others stay as the fixture set
  // them.
  ArcadiaUtils::Services utils = ArcadiaUtils::GetServices();
  utils.bundlesReady = [&ready] { return ready; };
  *ownRealmUtils = utils;
  struct Case {
    const char* name;
    std::int32_t campPower;
    bool unlocked;
    bool ready;
    bool load;
  };
  // The threshold of 600 is inclusive: 599 does not load and 600 does. Being unlocked loads even
  // at 10, and bundles already there stop the loading although both other conditions hold.
  const Case cases[] = {
      {"below the threshold", 599, false, false, false},
      {"at the threshold", 600, false, false, true},
      {"unlocked below it", 10, true, false, true},
      {"already loaded", 900, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    campPower = c.campPower;
    ready = c.ready;
    Save().SaveData().IsFeatureUnlocked = c.unlocked;
    EXPECT_EQ(ArcadiaUtils::ShouldLoadArcadiaBundles(), c.load);
  }
}

}  // namespace
}  // namespace ashvale::arcadia_test

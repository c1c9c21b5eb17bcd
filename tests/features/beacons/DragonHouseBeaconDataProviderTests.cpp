// The dragon house's beacon record: none without a configuration or its beacon, the record read
// from the document otherwise, and the changed state raised by each import and consumed by a read.

#include <gtest/gtest.h>

#include "features/beacons/DragonHouseBeaconDataProvider.h"
#include "game/creatures/DragonHouseManager.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

TEST(DragonHouseBeaconDataProviderTest, GivesTheDocumentsBeaconAndIsDirtyAfterEachImport) {
  testing_support::OwnSlot<DragonHouseManager> house;
  DragonHouseBeaconDataProvider provider;
  EXPECT_FALSE(provider.GetData()) << "no configuration";
  DragonHouseManager::ImportConfigText(R"({"Active": true})");
  EXPECT_TRUE(provider.isDirty());
  EXPECT_FALSE(provider.GetData()) << "no beacon";
  provider.SetDataConsumed();
  EXPECT_FALSE(provider.isDirty());
  DragonHouseManager::ImportConfigText(
      R"({"Beacon": {"Prefab": "DragonHome_Beacon", "DpThreshold": 40, "InitialPosition": {"x": 3, "y": 4, "z": 0}}})");
  EXPECT_TRUE(provider.isDirty());
  const auto data = provider.GetData();
  ASSERT_TRUE(data);
  ASSERT_EQ(data->size(), 1u);
  EXPECT_EQ((*data)[0].Prefab, "DragonHome_Beacon");
  EXPECT_EQ((*data)[0].DpThreshold, 40);
  EXPECT_EQ((*data)[0].InitialPosition[1], 4.0f);
}

}  // namespace
}  // namespace ashvale

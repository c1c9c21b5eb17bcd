/*
 * Checks how running totals of revenue and level starts are turned into conversion event keys, and
 * which row of the event table each total selects. The tracker is used through static calls: it
 * finds the attribution service in the service locator and keeps its totals in the engine's
 * preferences. The fixture therefore sets up both before a test runs, and the recording service
 * keeps the keys in the order they arrive. The last test looks at the table alone and needs no
 * fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/INMBRAttributionService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "platform/engine/Engine.h"
#include "services/ConversionEventTracker.h"

namespace ashvale {
namespace {

// The attribution core, keeping the keys handed to it.
class RecordingAttribution final : public AbstractService, public INMBRAttributionService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool IsFirstInstallSession() const override { return false; }
  std::int64_t GetFirstInstallTimestamp() const override { return -1; }
  void AddOnApplicationAttributionSignalSent(const AttributionSignalHandler&) override {}
  void RemoveOnApplicationAttributionSignalSent(const AttributionSignalHandler&) override {}
  void RegisterAttributionEvent(const std::string&, const std::string&, const std::any&) override {}
  // The parameters are dropped, so these tests check which key is sent and when, not what goes
  // with it.
  void SendAttributionEvent(const std::string& eventKey, const AttributionParameters&) override {
    keys.push_back(eventKey);
  }
  std::vector<std::string> keys;
};

class ConversionEventTrackerTest : public ::testing::Test {
 protected:
  // The locator is shared by the whole process, so it is emptied before the recorder is loaded and
  // again in TearDown. Otherwise a service from another test could receive the keys.
  void SetUp() override {
    ServiceLocator::Instance().Destroy();
    ServiceBatch batch;
    batch.Add<INMBRAttributionService>(attribution);
    ServiceLocator::Instance().LoadServices(batch);
  }
  void TearDown() override { ServiceLocator::Instance().Destroy(); }

  platform::Engine engine;
  std::shared_ptr<RecordingAttribution> attribution = std::make_shared<RecordingAttribution>();
};

TEST_F(ConversionEventTrackerTest, RevenueAccumulatesAndHandsOverTheHighestThresholdReached) {
  ConversionEventTracker::OnRevenue(6);
  ConversionEventTracker::OnRevenue(30);
  ConversionEventTracker::OnRevenue(68);
  // The totals run 6, 36 and 104, so the highest thresholds reached are 5, 35 and 100.
  EXPECT_EQ(attribution->keys,
            (std::vector<std::string>{"revenue_threshold_5", "revenue_threshold_35", "revenue_threshold_100"}));
  EXPECT_FLOAT_EQ(engine.preferences().GetFloat(ConversionEventTracker::_RevenueKey), 104.0f);
  // 500 is followed by 600: a total of 590 still hands over 500; past the last row the last stays.
  ConversionEventTracker::SetRevenue(0);
  ConversionEventTracker::OnRevenue(590);
  ConversionEventTracker::OnRevenue(100000);
  // Places 0 to 2 hold the keys of the first three calls. The totals behind these two are 590 and
  // 100590.
  EXPECT_EQ(attribution->keys.at(3), "revenue_threshold_500");
  EXPECT_EQ(attribution->keys.at(4), "revenue_threshold_3250");
}

TEST_F(ConversionEventTrackerTest, LevelStartsAreCountedInThePreferencesAndEveryStartSendsAgain) {
  for (int start = 1; start <= 21; ++start) ConversionEventTracker::OnLevelStart();
  ASSERT_EQ(attribution->keys.size(), 21u);
  // Place i holds the key of start i + 1. Starts 1 to 5 stay on the first row, start 6 moves to
  // the next, start 20 is still on row 11 and start 21 reaches row 21.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(attribution->keys[i], "levels_start_1");
  EXPECT_EQ(attribution->keys[5], "levels_start_6");
  EXPECT_EQ(attribution->keys[19], "levels_start_11");
  EXPECT_EQ(attribution->keys[20], "levels_start_21");
  EXPECT_EQ(engine.preferences().GetInt(ConversionEventTracker::_PlayedLevelCountKey), 21);
}

TEST_F(ConversionEventTrackerTest, NoRowBelowTheFirstThresholdOrForNaN) {
  // 0.5 lies under the first level row, which begins at 1. NaN compares false with every number,
  // so it reaches no threshold.
  EXPECT_FALSE(ConversionEventTracker::FindEvent(0.5f, ConversionEventTracker::LevelEvents()));
  EXPECT_FALSE(ConversionEventTracker::FindEvent(std::nanf(""), ConversionEventTracker::RevenueEvents()));
  // A negative refund total finds no revenue row: nothing is handed over and the total is kept.
  ConversionEventTracker::OnRevenue(-3);
  EXPECT_TRUE(attribution->keys.empty());
  EXPECT_FLOAT_EQ(ConversionEventTracker::GetRevenue(), -3.0f);
}

TEST(ConversionEventMap, HoldsTheInstallEntryThenTheLevelAndRevenueRowsWithTheirValues) {
  const auto& map = ConversionEventTracker::EventMap();
  // One install entry, four level rows with values 1 to 4 and 59 revenue rows with values 5 to 63
  // make 64.
  ASSERT_EQ(map.size(), 64u);
  EXPECT_EQ(map.front().second, 0);
  EXPECT_EQ(map[1], (std::pair<std::string, std::int32_t>{"levels_start_1", 1}));
  EXPECT_EQ(map[4], (std::pair<std::string, std::int32_t>{"levels_start_21", 4}));
  EXPECT_EQ(map[5], (std::pair<std::string, std::int32_t>{"revenue_threshold_0", 5}));
  EXPECT_EQ(map.back(), (std::pair<std::string, std::int32_t>{"revenue_threshold_3250", 63}));
  // A value equals its row's position, so a row put in the middle would shift the value of each
  // row after it.
  for (std::size_t i = 0; i < map.size(); ++i) EXPECT_EQ(map[i].second, static_cast<std::int32_t>(i));
}

}  // namespace
}  // namespace ashvale

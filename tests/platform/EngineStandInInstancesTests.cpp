#include <gtest/gtest.h>

#include "platform/engine/DeviceReadings.h"
#include "platform/engine/EngineAnalytics.h"

namespace platform {
namespace {

// An instance made inside another starts at the defaults and hears only its own calls; once it goes
// the outer one answers again with what was set on it.
TEST(EngineStandInInstances, AnInnerAnalyticsInstanceStartsAtTheDefaultsAndTheOuterOneComesBack) {
  const EngineAnalyticsInstance outer;
  EngineAnalytics::SetEnabled(false);
  (void)EngineAnalytics::CustomEvent("outer", {});
  {
    const EngineAnalyticsInstance inner;
    EXPECT_TRUE(EngineAnalytics::Current().enabled);
    EXPECT_TRUE(EngineAnalytics::CustomEvents().empty());
    (void)EngineAnalytics::CustomEvent("inner", {});
  }
  EXPECT_FALSE(EngineAnalytics::Current().enabled);
  const auto events = EngineAnalytics::CustomEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "outer");
}

TEST(EngineStandInInstances, AnInnerSetOfDeviceReadingsStartsAtTheDefaultsAndTheOuterOneComesBack) {
  const DeviceReadingsInstance outer;
  DeviceReadings::Graphics().vendor = "outer vendor";
  DeviceReadings::SetMemory(MemoryProfilerReadings{1, 2, 3, 4, 5});
  {
    const DeviceReadingsInstance inner;
    EXPECT_EQ(DeviceReadings::Graphics().deviceType, "Null");
    EXPECT_EQ(DeviceReadings::Graphics().vendor, "");
    EXPECT_EQ(DeviceReadings::Memory().textures, 0);
  }
  EXPECT_EQ(DeviceReadings::Graphics().vendor, "outer vendor");
  EXPECT_EQ(DeviceReadings::Memory().textures, 5);
}

}  // namespace
}  // namespace platform

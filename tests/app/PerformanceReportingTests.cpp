/*
 * Runs the performance service on simulated engine frames and a simulated Android device, then
 * compares the texts and numbers it reports. Frame rates reach the service through an updater
 * object that Start places in the engine, so without engine frames the readings stand still. The
 * rate tests use frame times such as 1/32 s, which binary floating point holds exactly, so windows
 * close on a known frame and texts can be compared literally.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/MemoryStats.h"
#include "app/PerformanceReportingModules.h"
#include "app/PerformanceReportingService.h"
#include "app/PerformanceReportingUpdater.h"
#include "app/RingBuffer.h"
#include "app/ServiceLocator.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

class PerformanceReportingTest : public testing::Test {
 protected:
  void SetUp() override { m_service.Start(); }

  void Frames(int count, double delta) { m_engine.RunFrames(count, delta); }

  // Declared before the service, so it exists when SetUp starts the service and is destroyed after
  // it.
  platform::Engine m_engine;
  PerformanceReportingService m_service;
};

TEST_F(PerformanceReportingTest, StartAddsAnUpdaterThatSurvivesSceneLoads) {
  platform::GameObject* holder = m_engine.Find(PerformanceReportingService::kUpdaterObjectName);
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(holder->GetComponent<PerformanceReportingUpdater>(), nullptr);
  EXPECT_TRUE(holder->SurvivesSceneLoad());

  m_service.Destroy();
  // The updater object is looked up after one more frame, so the test does not require it to
  // vanish inside Destroy.
  Frames(1, 0.02);
  EXPECT_EQ(m_engine.Find(PerformanceReportingService::kUpdaterObjectName), nullptr);
}

TEST_F(PerformanceReportingTest, CurrentFpsIsTheAverageOfTheLastHalfSecondWindow) {
  EXPECT_EQ(m_service.GetCurrentFPS(), "0.000000");
  // 15 / 32 = 0.469 s does not fill the half-second window; the sixteenth frame brings it to
  // exactly 0.5 s.
  Frames(15, 1.0 / 32);
  EXPECT_EQ(m_service.GetCurrentFPS(), "0.000000");
  Frames(1, 1.0 / 32);
  EXPECT_EQ(m_service.GetCurrentFPS(), "32.000000");

  // Each window reports the mean of its per-frame rates.
  Frames(4, 1.0 / 16);
  // 4 / 16 = 0.25 s is half a window, so the last finished reading still stands.
  EXPECT_EQ(m_service.GetCurrentFPS(), "32.000000");
  Frames(4, 1.0 / 16);
  EXPECT_EQ(m_service.GetCurrentFPS(), "16.000000");
  Frames(2, 1.0 / 8);
  Frames(8, 1.0 / 32);
  // Ten frames in 0.5 s would be 20 per second; 27.2 shows that rates are averaged per frame and
  // not derived from the frame count.
  EXPECT_EQ(m_service.GetCurrentFPS(), "27.200000");  // (2 * 8 + 8 * 32) / 10
}

TEST_F(PerformanceReportingTest, HalvedTimeScaleStillReportsTheRealRate) {
  m_engine.clock().SetTimeScale(0.5f);
  // At half scale a frame adds 1/64 s to the window, so 31 frames give 0.484 s and the next one
  // closes it. The rate still comes out as 32 because it is taken from unscaled time.
  Frames(31, 1.0 / 32);
  EXPECT_EQ(m_service.GetCurrentFPS(), "0.000000");  // each window lasts twice as long
  Frames(1, 1.0 / 32);
  EXPECT_EQ(m_service.GetCurrentFPS(), "32.000000");
}

TEST_F(PerformanceReportingTest, PausedFramesAddNoRateSample) {
  Frames(8, 1.0 / 32);
  m_engine.clock().SetTimeScale(0.0f);
  // With a time scale of 0 these frames add neither window time nor a rate; the 8 + 8 running
  // frames alone make up the 0.5 s.
  Frames(20, 1.0 / 32);
  m_engine.clock().SetTimeScale(1.0f);
  Frames(8, 1.0 / 32);
  EXPECT_EQ(m_service.GetCurrentFPS(), "32.000000");
  // Half a scaled second has passed, so there is no full one-second reading yet. Zero is printed
  // without its leading digit.
  EXPECT_EQ(m_service.GetAverageFPS(1), ".00");
}

TEST_F(PerformanceReportingTest, AverageFpsListsTheLastSecondsOldestFirst) {
  Frames(64, 1.0 / 64);
  Frames(32, 1.0 / 32);
  // 64 frames of 1/64 s and 32 of 1/32 s make two one-second readings; the third, older place was
  // never filled and reads as zero.
  EXPECT_EQ(m_service.GetAverageFPS(3), ".00,64.00,32.00");
  EXPECT_EQ(m_service.GetAverageFPS(2), "64.00,32.00");
  EXPECT_EQ(m_service.GetAverageFPS(0), "");
}

TEST(PerformanceReportingRegistration, TheLocatorStartsItUnderItsInterface) {
  platform::Engine engine;
  ServiceLocator locator;
  ServiceBatch batch;
  batch.Add<IPerformanceReportingService>(std::make_shared<PerformanceReportingService>());
  EXPECT_TRUE(locator.LoadServices(batch));
  ASSERT_TRUE(locator.HasService<IPerformanceReportingService>());
  auto& service = locator.GetService<IPerformanceReportingService>();
  // Sixteen frames fill the first window. A reading other than zero shows that the locator called
  // Start, as that is what adds the updater.
  engine.RunFrames(16, 1.0 / 32);
  EXPECT_EQ(service.GetCurrentFPS(), "32.000000");
  locator.Destroy();
  engine.Advance(0.02);
  EXPECT_EQ(engine.Find(PerformanceReportingService::kUpdaterObjectName), nullptr);
}

TEST(PeriodicFpsModule, TheRemainderOfASecondCarriesOver) {
  PeriodicFPSPerformanceReportingModule module;
  for (int i = 0; i < 3; ++i) module.UpdateModule(0.375f);  // 1.125 s: one reading, 0.125 s carried
  EXPECT_EQ(module.GetValue(1), "2.67");
  for (int i = 0; i < 7; ++i) module.UpdateModule(0.125f);  // 0.125 + 0.875 = 1 s
  // 2.67 is 1 / 0.375 and 8.00 is 1 / 0.125. The carried time counts towards the second but not
  // the rate: 7 frames over a full second would have given 7.
  EXPECT_EQ(module.GetValue(2), "2.67,8.00");
}

TEST(PerformanceRingBuffer, ReadsBackTheNewestReadingsAcrossTheWrap) {
  RingBuffer<float> ring(4);
  // Places that were never written read back as zeros, so the result has the requested length even
  // on a new ring.
  EXPECT_EQ(ring.ReadBackFromIndex(3), (std::vector<float>{0, 0, 0}));
  for (int i = 1; i <= 6; ++i) ring.Add(static_cast<float>(i));
  EXPECT_EQ(ring.TotalReadings(), 6);
  // The head is the next place to write: 6 mod 4 = 2. The ring then holds 5, 6, 3, 4, so reading
  // four back starts at the head and wraps round to 6.
  EXPECT_EQ(ring.HeadIndex(), 2);
  EXPECT_EQ(ring.ReadBackFromIndex(4), (std::vector<float>{3, 4, 5, 6}));
  EXPECT_EQ(ring.ReadBackFromIndex(2), (std::vector<float>{5, 6}));
  EXPECT_TRUE(ring.ReadBackFromIndex(0).empty());
  // Outside 0..capacity the window is kept within it.
  EXPECT_EQ(ring.ReadBackFromIndex(9), (std::vector<float>{3, 4, 5, 6}));
  EXPECT_TRUE(ring.ReadBackFromIndex(-1).empty());

  EXPECT_EQ(RingBuffer<float>::Loop(0, -1, 4), 3);
  // 2 - 7 = -5, which wraps to 3. In C++ -5 % 4 is -1, so negative positions need a correction
  // that a bare remainder does not give.
  EXPECT_EQ(RingBuffer<float>::Loop(2, -7, 4), 3);
  EXPECT_EQ(RingBuffer<float>::Loop(3, 1, 4), 0);
}

class MemoryStatsTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::AndroidBridgeSettings settings;
    // 1024 MiB free of 4096 MiB in total, with a low-memory threshold of 256 MiB.
    settings.memoryInfo = platform::AndroidMemoryInfo{kMiB * 1024, kMiB * 4096, kMiB * 256, false};
    settings.totalPssKb = "204800";
    settings.sdkInt = 33;
    // The copy lets a test change one setting and configure the device again.
    m_settings = settings;
    m_device.Configure(settings);
  }

  static constexpr std::int64_t kMiB = 1024 * 1024;
  platform::AndroidDevice m_device;  // the device the test's calls reach
  platform::AndroidBridgeSettings m_settings;
  platform::Engine m_engine;
};

TEST_F(MemoryStatsTest, ServiceMapCarriesMegabytesAndTheLowFlag) {
  PerformanceReportingService service;
  service.Start();
  // Used memory is total minus free, 4096 - 1024 = 3072, and the app's 204800 KB become 200 MB.
  const std::map<std::string, std::string> expected = {
      {"app_memory", "200"},       {"free_memory", "1024"},    {"used_system_memory", "3072"},
      {"memory_threshold", "256"}, {"is_memory_low", "False"},
  };
  EXPECT_EQ(service.GetMemoryStats(), expected);

  MemoryPerformanceReportingModule module;
  // The service answers with a map sorted by key, so the order of the entries can be checked only
  // on the module's list.
  const auto ordered = module.GetValue();
  ASSERT_EQ(ordered.size(), 5u);
  EXPECT_EQ(ordered[0].first, "app_memory");
  EXPECT_EQ(ordered[2].first, "used_system_memory");
  EXPECT_EQ(ordered[4].first, "is_memory_low");
}

TEST_F(MemoryStatsTest, AppMemoryNeedsTheDebugApiAndSdk24) {
  EXPECT_EQ(MemoryStats::Read(DebugMemoryApi::Skip).app_memory, 0);
  EXPECT_EQ(MemoryStats::Read(DebugMemoryApi::Use).app_memory, 204800LL * 1024);
  m_settings.sdkInt = 23;
  m_device.Configure(m_settings);
  EXPECT_EQ(MemoryStats::Read(DebugMemoryApi::Use).app_memory, 0);
  // An SDK level below 24 costs just the app's own figure; the device-wide figures are still read.
  const MemoryStats stats = MemoryStats::Read(DebugMemoryApi::Use);
  EXPECT_FLOAT_EQ(stats.FreeMemory(), 1024.0f);
  EXPECT_FALSE(stats.AndroidLowMemory());
}

TEST_F(MemoryStatsTest, FailuresAreLoggedAndGiveZeros) {
  struct Case {
    const char* what;
    std::set<platform::AndroidCall> failing;
    std::optional<std::string> pss;
  };
  const Case cases[] = {
      {"memory info", {platform::AndroidCall::MemoryInfo}, "204800"},
      {"process memory", {platform::AndroidCall::ProcessMemoryInfo}, "204800"},
      {"unparsable pss", {}, "lots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_settings.failingCalls = c.failing;
    m_settings.totalPssKb = c.pss;
    m_device.Configure(m_settings);
    testing_support::LogCapture log;
    // One failing part zeroes the whole result: with an unparsable pss even the free memory, which
    // the device could supply, reads 0.
    const MemoryStats stats = MemoryStats::Read(DebugMemoryApi::Use);
    EXPECT_EQ(stats.app_memory, 0);
    EXPECT_EQ(stats.free_memory, 0);
    EXPECT_EQ(stats.used_memory, 0);
    EXPECT_FALSE(stats.isLowMemory);
    // The capture is created anew in each round, so this counts the errors of one case.
    ASSERT_EQ(log.Errors().size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check.
    EXPECT_EQ(log.Errors()[0].rfind("Exception while reading memory stats: ", 0), 0u);
  }
}

}  // namespace
}  // namespace ashvale

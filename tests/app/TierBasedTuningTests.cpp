/*
 * Checks how a device is graded: processor and graphics names are matched to score tables by exact
 * or nearest name, memory by size, and the scores are turned into coarse tiers. The table and edit
 * distance tests pass literal values. The fixture tests write a cpuinfo text and point the Android
 * device at it before they ask a TierBasedTuning object for anything, since the name it reports
 * comes from that text or from the engine's figures.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/LevenshteinDistanceExtensions.h"
#include "app/TierBasedTuning.h"
#include "app/TierBasedTuningReference.h"
#include "app/TierBasedTuningUtility.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

// One lookup and its full expected result. For MatchingType::None the row repeats the name in
// matchedWith and expects distance 999 and score 100.
struct NameCase {
  const char* name;
  MatchingType type;
  const char* matchedWith;
  int distance;
  int score;
  CoarseTier tier;
};

// The tier is graded from the score the lookup returned, so a wrong score can fail both of the
// last two checks.
void ExpectMatch(const NameCase& c, const TierBasedTuningReference::NameTable& table) {
  SCOPED_TRACE(c.name);
  const MatchingResult result = TierBasedTuningUtility::TryGetScoreWithBestMatchingName(c.name, table);
  EXPECT_EQ(result.MatchingType, c.type);
  EXPECT_EQ(result.Original, c.name);
  EXPECT_EQ(result.MatchedWith, c.matchedWith);
  EXPECT_EQ(result.LevenshteinScore, c.distance);
  EXPECT_EQ(result.ComponentScore, c.score);
  EXPECT_EQ(TierBasedTuningUtility::GetCoarseGrading(result.ComponentScore), c.tier);
}

TEST(TierBasedTuningMatch, CpuNamesMatchExactlyOrByTheNearestEarlierName) {
  // A name that differs only in case has distance 0 but still counts as Fuzzy; Original needs the
  // same spelling. "Kirin980" lacks one space, hence distance 1. "MT6732" is itself a row, so it
  // wins over "MT6735", which is one substitution away. The unmatched Qualcomm name gets the
  // default score 100, which grades as Ultra.
  const NameCase cases[] = {
      {"Snapdragon 845", MatchingType::Original, "Snapdragon 845", 0, 127, CoarseTier::Ultra},
      {"snapdragon 845", MatchingType::Fuzzy, "Snapdragon 845", 0, 127, CoarseTier::Ultra},
      {"Kirin980", MatchingType::Fuzzy, "Kirin 980", 1, 137, CoarseTier::Ultra},
      // "MT6735" and "MT6765" ... several rows lie at distance 1; the first in table order wins.
      {"MT6765", MatchingType::Fuzzy, "MT6735", 1, 42, CoarseTier::Low},
      // "Exynos 9810" (one swap) is also at distance 1, but "Exynos 980" comes first.
      {"Exynos 9801", MatchingType::Fuzzy, "Exynos 980", 1, 135, CoarseTier::Ultra},
      {"QualcommTechnologies,IncSDM845", MatchingType::None, "QualcommTechnologies,IncSDM845", 999, 100,
       CoarseTier::Ultra},
      {"MT6732", MatchingType::Original, "MT6732", 0, 41, CoarseTier::Low},
  };
  for (const NameCase& c : cases) ExpectMatch(c, TierBasedTuningReference::CPUScores());
}

TEST(TierBasedTuningMatch, GpuNamesMatchWithinTheThreshold) {
  // Dropping "(TM) " takes five deletions and dropping "Rogue " takes six, and both are still
  // accepted, so lowering the threshold under 6 would lose the PowerVR row. The framebuffer name
  // is too far from every row and gets the default result.
  const NameCase cases[] = {
      {"Adreno (TM) 640", MatchingType::Fuzzy, "Adreno 640", 5, 118, CoarseTier::Ultra},
      {"PowerVR Rogue GE8320", MatchingType::Fuzzy, "PowerVR GE8320", 6, 51, CoarseTier::Medium},
      {"Mali-450 MP4", MatchingType::Original, "Mali-450 MP4", 0, 27, CoarseTier::Low},
      // The typographic apostrophe is one code unit: the plain one is a single substitution away.
      {"A14 Bionic's GPU", MatchingType::Fuzzy, "A14 Bionic\u2019s GPU", 1, 135, CoarseTier::Ultra},
      {"Virtual Framebuffer Device", MatchingType::None, "Virtual Framebuffer Device", 999, 100, CoarseTier::Ultra},
  };
  for (const NameCase& c : cases) ExpectMatch(c, TierBasedTuningReference::GPUScores());
}

TEST(TierBasedTuningMatch, ABlankNameMatchesNoRow) {
  // A blank name has no distance to anything; it must not take the first (best) row.
  for (const char* name : {"", "   ", "\t"}) {
    // The quotes make an empty or whitespace name visible in a failure message.
    SCOPED_TRACE(std::string("'") + name + "'");
    const MatchingResult result =
        TierBasedTuningUtility::TryGetScoreWithBestMatchingName(name, TierBasedTuningReference::CPUScores());
    EXPECT_EQ(result.MatchingType, MatchingType::None);
    EXPECT_EQ(result.LevenshteinScore, 999);
    EXPECT_EQ(result.ComponentScore, 100);
  }
}

// Row order is part of the matching result: when several rows are equally near, the earlier one
// supplies the score. Moving or adding a row can therefore change the grade of names that have no
// row of their own.
TEST(TierBasedTuningMatch, ReferenceTablesKeepTheirRowsAndOrder) {
  const auto& cpu = TierBasedTuningReference::CPUScores();
  const auto& gpu = TierBasedTuningReference::GPUScores();
  EXPECT_EQ(cpu.Count(), 159);
  EXPECT_EQ(gpu.Count(), 87);
  EXPECT_EQ(TierBasedTuningReference::MemoryScores().Count(), 7);
  EXPECT_EQ(TierBasedTuningReference::IOS().Count(), 8);
  EXPECT_EQ(TierBasedTuningReference::Android().Count(), 8);

  // Scores may stay equal or fall from one row to the next, but never rise. Starting at the
  // largest int lets the first row pass. Each key must also equal the name stored in its row.
  for (const auto* table : {&cpu, &gpu}) {
    int previous = std::numeric_limits<int>::max();
    for (const auto& [name, row] : *table) {
      EXPECT_EQ(row.Name, name);
      EXPECT_LE(row.Score, previous) << name;
      previous = row.Score;
    }
  }
  EXPECT_EQ(cpu.begin()->first, "Apple A14 Bionic");
  EXPECT_EQ(gpu.begin()->first, "A14 Bionic\u2019s GPU");
  // Keys are kept literally, including the trailing asterisk and the mix of "Mali-G78" with a
  // hyphen and "Mali G78" with a space.
  EXPECT_TRUE(gpu.ContainsKey("Adreno 619L*"));
  EXPECT_TRUE(gpu.ContainsKey("Mali-G78 MP14"));
  EXPECT_TRUE(gpu.ContainsKey("Mali G78 MP10"));

  const auto* iphone = TierBasedTuningReference::IOS().Find("IPHONE 12");
  // Stops the test here on a missing row, because the pointer is dereferenced below.
  ASSERT_NE(iphone, nullptr);
  EXPECT_EQ(iphone->ModelId, "IPHONE 12");
  EXPECT_EQ(iphone->GPUScore, 58);
  EXPECT_EQ(iphone->CPUScore, 23);
  EXPECT_EQ(iphone->MemoryScore, 78);
  EXPECT_TRUE(TierBasedTuningReference::Android().ContainsKey("Android 8"));
}

TEST(TierBasedTuningMatch, MemoryScoresTakeTheLastRowAtOrBelowTheSize) {
  // Sizes on both sides of a step show that a row applies from its own size upwards: 2047 still
  // scores 25 and 2048 scores 50. A size between rows takes the lower one, so 3700 scores 50 until
  // 4096 is reached.
  const struct {
    int memory;
    int score;
    CoarseTier tier;
  } cases[] = {
      {0, 25, CoarseTier::Low},       {1023, 25, CoarseTier::Low},    {2047, 25, CoarseTier::Low},
      {2048, 50, CoarseTier::Medium}, {3700, 50, CoarseTier::Medium}, {4096, 80, CoarseTier::High},
      {8000, 90, CoarseTier::High},   {8192, 100, CoarseTier::Ultra}, {16000, 140, CoarseTier::Ultra},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.memory);
    int score = 0;
    EXPECT_TRUE(TierBasedTuningUtility::TryGetMemoryScore(c.memory, score));
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(TierBasedTuningUtility::GetCoarseGrading(score), c.tier);
  }
  int score = 0;
  // With an empty third argument the call still returns true but sets the score to -1, so the
  // return value alone does not tell whether a row was found.
  EXPECT_TRUE(TierBasedTuningUtility::TryGetMemoryScore(4096, score, {}));
  EXPECT_EQ(score, -1);
}

TEST(TierBasedTuningMatch, CoarseGradingBoundaries) {
  // Each limit belongs to the tier above it: 25, 50, 75 and 100 open Low, Medium, High and Ultra.
  // Whatever is below 25, negative scores included, is Destitute.
  const std::pair<int, CoarseTier> cases[] = {
      {24, CoarseTier::Destitute}, {25, CoarseTier::Low},    {49, CoarseTier::Low},
      {50, CoarseTier::Medium},    {74, CoarseTier::Medium}, {75, CoarseTier::High},
      {99, CoarseTier::High},      {100, CoarseTier::Ultra}, {-5, CoarseTier::Destitute},
  };
  for (const auto& [score, tier] : cases) EXPECT_EQ(TierBasedTuningUtility::GetCoarseGrading(score), tier) << score;
}

TEST(LevenshteinDistance, OptimalStringAlignment) {
  // Swapping two neighbouring characters costs one edit, so "9801" and "9810" are 1 apart.
  // "kitten" needs two substitutions and one insertion. A blank text on either side gives -1
  // instead of the other text's length, which keeps it apart from a true distance of 0.
  const struct {
    const char* a;
    const char* b;
    CaseSensitivity sensitivity;
    int distance;
  } cases[] = {
      {"abc", "ABC", CaseSensitivity::Ignore, 0},
      {"abc", "ABC", CaseSensitivity::Respect, 3},
      {"Exynos 9801", "Exynos 9810", CaseSensitivity::Ignore, 1},
      {"Exynos 9801", "Exynos 980", CaseSensitivity::Ignore, 1},
      {"ca", "abc", CaseSensitivity::Respect, 3},  // restricted: no edit of a transposed pair
      {"kitten", "sitting", CaseSensitivity::Respect, 3},
      {"abc", "", CaseSensitivity::Ignore, -1},
      {"", "abc", CaseSensitivity::Ignore, -1},
      {"abc", "  \t", CaseSensitivity::Ignore, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(LevenshteinDistanceExtensions::LevenshteinDistance(c.a, c.b, c.sensitivity), c.distance);
  }
}

// Empty and null input give opposite extremes: the largest int for an empty list, the smallest for
// a null pointer.
TEST(LevenshteinDistance, FindMinimum) {
  const std::vector<int> values = {4, -2, 9};
  EXPECT_EQ(LevenshteinDistanceExtensions::FindMinimum(&values), -2);
  const std::vector<int> empty;
  EXPECT_EQ(LevenshteinDistanceExtensions::FindMinimum(&empty), std::numeric_limits<int>::max());
  EXPECT_EQ(LevenshteinDistanceExtensions::FindMinimum(nullptr), std::numeric_limits<int>::min());
}

TEST(LevenshteinDistance, BestMatchWithoutACandidateKeepsTheName) {
  const std::vector<std::string> candidates = {"Adreno 640", "Adreno 630"};
  // The out value is overwritten in both calls: the largest int when no candidate is near enough,
  // then 1 for "adreno 631", whose case is ignored and whose last digit differs from "Adreno 630".
  // "Adreno 640" is 2 away.
  int best = 0;
  EXPECT_EQ(TierBasedTuningUtility::GetBestMatch("Completely different GPU", candidates, best),
            "Completely different GPU");
  EXPECT_EQ(best, std::numeric_limits<int>::max());
  EXPECT_EQ(TierBasedTuningUtility::GetBestMatch("adreno 631", candidates, best), "Adreno 630");
  EXPECT_EQ(best, 1);
}

// Grading a device through the engine's figures and a "/proc/cpuinfo" text.
class TierBasedTuningDevice : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's directory.
    m_dir = std::filesystem::temp_directory_path() / ("ashvale_tiers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    auto& app = m_engine.application();
    // These figures are what the tests expect back when the cpuinfo text gives no usable name, and
    // they supply the graphics name and memory size for a full grading.
    app.processorType = "ARM64 FP ASIMD AES";
    app.deviceName = "Pocket 7";
    app.graphicsDeviceName = "Mali-G76 MP10";
    app.systemMemorySizeMB = 3700;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  void UseCpuInfo(const std::string& text) {
    const auto path = m_dir / "cpuinfo";
    // The temporary stream closes at the end of this statement, so the whole text is written
    // before the device is pointed at the file.
    std::ofstream(path, std::ios::binary) << text;
    UseCpuInfoPath(path);
  }
  // Kept apart from UseCpuInfo so that a test can name a path where no file exists.
  void UseCpuInfoPath(const std::filesystem::path& path) {
    platform::AndroidBridgeSettings settings;
    settings.cpuInfoPath = path;
    m_device.Configure(settings);
  }

  platform::AndroidDevice m_device;  // the device the test's calls reach
  platform::Engine m_engine;
  std::filesystem::path m_dir;
};

TEST_F(TierBasedTuningDevice, CpuNameComesFromTheHardwareLine) {
  // Spaces inside the hardware name are removed, which yields the long Qualcomm name the matching
  // test looks up. Two fallbacks are told apart: a missing Hardware line gives the processor type,
  // while the value "Unknown" gives the device name.
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"processor\t: 0\nBogoMIPS\t: 26.00\nHardware\t: Kirin980\nSerial : 0\n", "Kirin980"},
      {"Hardware : Qualcomm Technologies, Inc SDM845\n", "QualcommTechnologies,IncSDM845"},
      {"processor : 0\nmodel name : Some CPU\n", "ARM64 FP ASIMD AES"},  // no Hardware line
      {"Hardware : Unknown\n", "Pocket 7"},
      {"", "ARM64 FP ASIMD AES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    UseCpuInfo(c.text);
    TierBasedTuning tuning;
    EXPECT_EQ(tuning.GetCpuInfo(), c.name);
  }
}

TEST_F(TierBasedTuningDevice, AnUnreadableCpuInfoFallsBackToTheProcessorType) {
  UseCpuInfoPath(m_dir / "missing");
  // The capture has to exist before the read, since exactly one exception message is expected from
  // it.
  testing_support::LogCapture log;
  TierBasedTuning tuning;
  EXPECT_EQ(tuning.GetCpuInfo(), "ARM64 FP ASIMD AES");
  EXPECT_EQ(log.Messages(platform::LogType::Exception).size(), 1u);
}

TEST_F(TierBasedTuningDevice, InitialiseGradesAllThreeComponents) {
  UseCpuInfo("Hardware : Kirin980\n");
  TierBasedTuning tuning;
  tuning.Initialise();
  // "Kirin980" takes 137 from the "Kirin 980" row, the graphics name matches a row exactly, and
  // 3700 MB falls in the step that starts at 2048 and scores 50.
  EXPECT_EQ(tuning.FineScore.CPU, 137);
  EXPECT_EQ(tuning.FineScore.GPU, 108);
  EXPECT_EQ(tuning.FineScore.Memory, 50);
  EXPECT_EQ(tuning.CoarseScore.CPU, CoarseTier::Ultra);
  EXPECT_EQ(tuning.CoarseScore.GPU, CoarseTier::Ultra);
  EXPECT_EQ(tuning.CoarseScore.Memory, CoarseTier::Medium);
  EXPECT_EQ(tuning.DeviceInfo.Memory, "3700");

  EXPECT_EQ(FormatText(tuning.FineScore), "CPU: 137, GPU: 108, Memory: 50");
  EXPECT_EQ(FormatText(tuning.CoarseScore), "CPU: Ultra, GPU: Ultra, Memory: Medium");
  // The layout is compared character by character: a space follows the first line break but not
  // the second.
  EXPECT_EQ(FormatText(tuning.DeviceInfo),
            "Memory reported: 3700\n CPU match: MatchingType: Fuzzy, Original: Kirin980, MatchedWith: Kirin 980, "
            "LevenshteinScore: 1\nGPU match: MatchingType: Original, Original: Mali-G76 MP10, MatchedWith: Mali-G76 "
            "MP10, LevenshteinScore: 0");
}

TEST_F(TierBasedTuningDevice, InstanceIsCreatedOnceAndGraded) {
  UseCpuInfo("Hardware : MT6765\n");
  TierBasedTuning& first = TierBasedTuning::Instance();
  // The test never calls Initialise, so a filled match shows that Instance has graded the object
  // itself. The cpuinfo text must be in place before that first call.
  EXPECT_EQ(first.DeviceInfo.CPUMatched.MatchedWith, "MT6735");
  EXPECT_EQ(&TierBasedTuning::Instance(), &first);
}

}  // namespace
}  // namespace ashvale

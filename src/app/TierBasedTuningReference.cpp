/*
 * Holds the reference scores as constant rows and turns them into dictionaries on demand. Each
 * accessor keeps its table in a local static, so the first call builds it and later calls return
 * the same object by reference. The CPU and GPU tables share one builder, the memory table is
 * keyed by size, and the two model tables are generated by counting loops. Row order matters to
 * the readers in TierBasedTuningUtility, which walk the name and memory tables from front to back.
 */
#include "app/TierBasedTuningReference.h"

#include <utility>

namespace ashvale {
namespace {

// A plain pointer to a literal lets the rows be constexpr; the std::string keys are made only when
// a table is built.
struct NamedScore {
  const char* name;
  int score;
};

// Model tables: every row has the same placeholder scores; the grading does not read them.
constexpr int kModelGpuScore = 58;
// Passed after the GPU score, as the constructors of the model records expect.
constexpr int kModelCpuScore = 23;
constexpr int kModelMemoryScore = 78;

// Each name is a dictionary key, so it has to be unique and spelled exactly as wanted in the match
// result. In a nearest-name search the earlier of two equally close rows wins, which with this
// descending order is the one with the higher or equal score. Under GetCoarseGrading, "Snapdragon
// 662" (101) is Ultra, "Helio P70" (99) High, "Snapdragon 653" (74) Medium and "MT6738" (49) Low.
// The lowest row has 41, so a CPU matched here is never graded Destitute.
constexpr NamedScore kCpuRows[] = {
    {"Apple A14 Bionic", 165},
    {"Snapdragon 888", 158},
    {"Exynos 2100", 156},
    {"Apple A13 Bionic", 154},
    {"Kirin 9000", 152},
    {"Kirin 9000E", 151},
    {"Exynos 1080", 151},
    {"Snapdragon 870", 151},
    {"Snapdragon 865+", 150},
    {"Dimensity 1200", 150},
    {"Snapdragon 865", 149},
    {"Dimensity 1100", 149},
    {"Snapdragon 780G", 147},
    {"Dimensity 1000+", 146},
    {"Apple A12 Bionic", 146},
    {"Dimensity 1000", 146},
    {"Snapdragon 855+", 145},
    {"Snapdragon 860", 145},
    {"Exynos 990", 144},
    {"Snapdragon 855", 144},
    {"Kirin 990 5G", 144},
    {"Kirin 990 4G", 143},
    {"Kirin 990E 5G", 143},
    {"Exynos 9825", 142},
    {"Exynos 9820", 140},
    {"Dimensity 1000L", 140},
    {"Kirin 985 5G", 139},
    {"Kirin 980", 137},
    {"Dimensity 1000C", 137},
    {"Snapdragon 768G", 136},
    {"Dimensity 820", 136},
    {"Exynos 980", 135},
    {"Snapdragon 765G", 134},
    {"Dimensity 800U", 134},
    {"Exynos 880", 134},
    {"Snapdragon 765", 133},
    {"Dimensity 800", 133},
    {"Snapdragon 750G", 132},
    {"Snapdragon 690", 131},
    {"Dimensity 720", 131},
    {"Dimensity 700", 131},
    {"Apple A11 Bionic", 130},
    {"Snapdragon 845", 127},
    {"Exynos 9810", 125},
    {"Snapdragon 732G", 125},
    {"Snapdragon 730G", 124},
    {"Kirin 810", 124},
    {"Snapdragon 730", 123},
    {"Snapdragon 720G", 123},
    {"Snapdragon 480", 122},
    {"Kirin 970", 121},
    {"Helio G95", 120},
    {"Helio G90T", 119},
    {"Apple A10 Fusion", 118},
    {"Helio G90", 118},
    {"Snapdragon 835", 117},
    {"Exynos 8895", 114},
    {"Snapdragon 712", 114},
    {"Snapdragon 710", 113},
    {"Snapdragon 678", 113},
    {"Snapdragon 675", 112},
    {"Snapdragon 670", 111},
    {"Helio P95", 111},
    {"Helio P90", 110},
    {"Helio X30", 109},
    {"Apple A9", 109},
    {"Snapdragon 821", 108},
    {"Snapdragon 820", 107},
    {"Helio G85", 107},
    {"Exynos 8890", 106},
    {"Helio G80", 106},
    {"Helio G70", 105},
    {"Helio P65", 105},
    {"Kirin 960", 103},
    {"Exynos 9611", 103},
    {"Exynos 9610", 102},
    {"Snapdragon 660", 101},
    {"Exynos 9609", 101},
    {"Snapdragon 665", 101},
    {"Snapdragon 662", 101},
    {"Helio P70", 99},
    {"Snapdragon 460", 99},
    {"Helio P60", 98},
    {"Exynos 7885", 98},
    {"Kirin 710", 98},
    {"Snapdragon 636", 97},
    {"Exynos 7904", 96},
    {"Exynos 850", 96},
    {"Snapdragon 632", 92},
    {"Exynos 7884", 92},
    {"Exynos 7884A", 91},
    {"Kirin 955", 89},
    {"Snapdragon 630", 88},
    {"Kirin 950", 88},
    {"Exynos 7872", 87},
    {"Helio X27", 85},
    {"Exynos 7420", 81},
    {"Helio P35", 81},
    {"Helio G35", 81},
    {"Snapdragon 810", 80},
    {"Helio P30", 80},
    {"Helio G25", 80},
    {"Helio X23", 79},
    {"Helio P23", 79},
    {"Helio A25", 78},
    {"Helio X25", 77},
    {"Exynos 7880", 77},
    {"Helio X20", 75},
    {"Helio P25", 75},
    {"Snapdragon 653", 74},
    {"Helio P20", 74},
    {"Apple A8", 74},
    {"Snapdragon 626", 72},
    {"Snapdragon 625", 71},
    {"Kirin 659", 71},
    {"Kirin 658", 71},
    {"Snapdragon 650", 70},
    {"Kirin 655", 70},
    {"Kirin 650", 70},
    {"Snapdragon 439", 69},
    {"Helio P22", 69},
    {"Snapdragon 652", 69},
    {"Snapdragon 450", 69},
    {"Snapdragon 808", 68},
    {"Exynos 7870", 67},
    {"Helio A22", 66},
    {"Kirin 935", 66},
    {"Kirin 930", 65},
    {"Apple A7", 65},
    {"Snapdragon 429", 65},
    {"Helio A20", 63},
    {"Exynos 5433", 61},
    {"Helio P18", 61},
    {"Helio P10", 59},
    {"Snapdragon 435", 59},
    {"Helio X10", 59},
    {"Exynos 7580", 58},
    {"Snapdragon 430", 57},
    {"Snapdragon 617", 55},
    {"Exynos 7570", 53},
    {"Snapdragon 616", 52},
    {"Snapdragon 615", 51},
    {"MT6750T", 51},
    {"Snapdragon 427", 50},
    {"MT6739", 50},
    {"Snapdragon 425", 49},
    {"MT6738", 49},
    {"MT6753", 49},
    {"MT6752", 48},
    {"MT6750", 48},
    {"Qualcomm 215", 48},
    {"Snapdragon 415", 47},
    {"Kirin 620", 47},
    {"Snapdragon 412", 46},
    {"MT6737T", 46},
    {"Snapdragon 410", 45},
    {"MT6737", 45},
    {"MT6735", 42},
    {"MT6732", 41},
};

constexpr NamedScore kGpuRows[] = {
    {"A14 Bionic\u2019s GPU", 135},
    {"Adreno 660", 131},
    {"A13 Bionic\u2019s GPU", 126},
    {"Mali-G78 MP24", 124},
    {"Mali-G78 MP22", 122},
    {"Adreno 650", 122},
    {"Mali-G78 MP14", 120},
    {"A12 Bionic\u2019s GPU", 119},
    {"Mali G78 MP10", 118},
    {"Adreno 640", 118},
    {"Adreno 630", 115},
    {"Mali G77 MP11", 115},
    {"Mali-G77 MC9", 112},
    {"Mali-G76 MP16", 111},
    {"Mali-G77 MP8", 110},
    {"Mali-G77 MC7", 110},
    {"Mali-G76 MP14", 110},
    {"Mali-G76 MP12", 109},
    {"Mali-G76 MP10", 108},
    {"Mali G77 MP5", 107},
    {"Mali-G57 MC5", 106},
    {"Mali-G72 MP18", 106},
    {"Adreno 620", 105},
    {"Mali-G57 MC4", 105},
    {"A11 Bionic\u2019s GPU", 105},
    {"Mali-G52 MP6", 104},
    {"Adreno 540", 104},
    {"Adreno 619", 103},
    {"Adreno 619L*", 101},
    {"Mali-G76 MP5", 101},
    {"Mali-G72 MP12", 101},
    {"Mali-G76 3EEMC4", 101},
    {"Mali-G57 MC3", 99},
    {"Adreno 618", 99},
    {"Mali-G71 MP20", 97},
    {"PowerVR 7XT GT7600 Plus", 95},
    {"Adreno 530", 94},
    {"Adreno 616", 90},
    {"PowerVR 7XT GT7600", 89},
    {"PowerVR 7XTP-MT4", 88},
    {"Adreno 615", 86},
    {"Mali-G71 MP8", 85},
    {"IMG PowerVR GM 9446", 83},
    {"Adreno 612", 82},
    {"Mali-T880 MP12", 82},
    {"Mali-G52 MC2", 82},
    {"Adreno 610", 80},
    {"Adreno 512", 79},
    {"Mali-G72 MP3", 77},
    {"Adreno 430", 76},
    {"Mali-T760 MP8", 73},
    {"Mali-T860 MP4", 72},
    {"Mali-G52 MP1", 70},
    {"Adreno 510", 70},
    {"Adreno 509", 70},
    {"Adreno 508", 69},
    {"Adreno 420", 69},
    {"Adreno 418", 68},
    {"Mali-G51 MP4", 67},
    {"PowerVR GX6450", 66},
    {"Mali-T830 MP3", 66},
    {"Mali-T880 MP4", 65},
    {"Mali-G71 MP2", 63},
    {"Mali-G71 MP1", 62},
    {"Mali-T880 MP2", 61},
    {"Adreno 506", 60},
    {"Mali-T760 MP6", 57},
    {"Mali-T628 MP6", 57},
    {"PowerVR G6430", 56},
    {"Mali-T830 MP2", 54},
    {"Adreno 505", 53},
    {"Mali-T860 MP2", 52},
    {"Mali-T760 MP4", 52},
    {"PowerVR G6200", 51},
    {"PowerVR GE8320", 51},
    {"Adreno 405", 51},
    {"Adreno 504", 47},
    {"Mali-T628 MP4", 46},
    {"Mali-T830 MP1", 46},
    {"Mali-T720 MP2", 42},
    {"Mali-T604 MP4", 42},
    {"Mali-T760 MP2", 42},
    {"Mali-T720 MP1", 40},
    {"Adreno 308", 39},
    {"PowerVR GE8100", 32},
    {"Adreno 306", 31},
    {"Mali-450 MP4", 27},
};

// Sizes must rise from row to row, because TryGetMemoryScore stops at the first row larger than
// the device's memory. For 3000 MB it passes 1024 (25) and 2048 (50), stops at 4096 and keeps 50.
// A larger size placed early would hide the rows behind it.
constexpr TierBasedTuningDataMemoryHeuristic kMemoryRows[] = {
    {1024, 25}, {2048, 50}, {4096, 80}, {6144, 90}, {8192, 100}, {10240, 120}, {12288, 140},
};

// N is deduced from the array, so added rows are picked up without a separate count.
template <std::size_t N>
TierBasedTuningReference::NameTable BuildNameTable(const NamedScore (&rows)[N]) {
  TierBasedTuningReference::NameTable table;
  // The name is stored twice, as the key and inside the record, and both come from the same row.
  for (const NamedScore& row : rows) table.Add(row.name, TierBasedTuningDataHeuristic{row.name, row.score});
  return table;
}

}  // namespace

const UberDictionary<std::string, TierBasedTuningDataIOS>& TierBasedTuningReference::IOS() {
  // A local static is initialised once, even when several threads make the first call, and the
  // returned reference stays valid until the program's statics are destroyed.
  static const auto table = [] {
    UberDictionary<std::string, TierBasedTuningDataIOS> built;
    // Both ends are included: eight entries, "IPHONE 5" to "IPHONE 12". The prefix is in capitals
    // and belongs to the key.
    for (int model = 5; model <= 12; ++model) {
      const std::string id = "IPHONE " + std::to_string(model);
      built.Add(id, TierBasedTuningDataIOS(id, kModelGpuScore, kModelCpuScore, kModelMemoryScore));
    }
    return built;
  }();
  return table;
}

const UberDictionary<std::string, TierBasedTuningDataAndroid>& TierBasedTuningReference::Android() {
  static const auto table = [] {
    UberDictionary<std::string, TierBasedTuningDataAndroid> built;
    // Eight entries again, "Android 1" to "Android 8", here with a mixed-case prefix.
    for (int model = 1; model <= 8; ++model) {
      const std::string id = "Android " + std::to_string(model);
      built.Add(id, TierBasedTuningDataAndroid(id, kModelGpuScore, kModelCpuScore, kModelMemoryScore));
    }
    return built;
  }();
  return table;
}

const TierBasedTuningReference::NameTable& TierBasedTuningReference::CPUScores() {
  // The rows are added in array order, which the tie rule of the nearest-name search relies on.
  static const NameTable table = BuildNameTable(kCpuRows);
  return table;
}

const TierBasedTuningReference::NameTable& TierBasedTuningReference::GPUScores() {
  static const NameTable table = BuildNameTable(kGpuRows);
  return table;
}

const UberDictionary<int, TierBasedTuningDataMemoryHeuristic>& TierBasedTuningReference::MemoryScores() {
  static const auto table = [] {
    UberDictionary<int, TierBasedTuningDataMemoryHeuristic> built;
    // The size is both key and field; TryGetMemoryScore compares the field, so the two must agree.
    for (const auto& row : kMemoryRows) built.Add(row.SizeInMB, row);
    return built;
  }();
  return table;
}

}  // namespace ashvale

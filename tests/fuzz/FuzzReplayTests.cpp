#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FuzzEntries.h"

// A single allocation this large is a fault here (a count taken from the input), not a big input:
// the sanitizer stops the replay instead of letting it take the machine's memory.
extern "C" const char* __asan_default_options() {
  return "max_allocation_size_mb=1024";
}

namespace {

namespace fs = std::filesystem;
using ashvale::fuzz::FuzzEntry;

const fs::path kFuzzDir = ASHVALE_FUZZ_DIR;

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public ::testing::TestWithParam<FuzzEntry> {};

// Every seed and every input that once showed a fault goes through the harness's own entry under
// the sanitizers; a crash, a sanitizer report or a huge allocation fails the run.
TEST_P(FuzzReplay, EveryCorpusAndRegressionFileRunsCleanly) {
  const FuzzEntry& entry = GetParam();
  const auto seeds = FilesIn(kFuzzDir / "corpus" / entry.name);
  EXPECT_FALSE(seeds.empty()) << "every harness has seeds";
  std::vector<fs::path> files = seeds;
  const auto regressions = FilesIn(kFuzzDir / "regressions" / entry.name);
  files.insert(files.end(), regressions.begin(), regressions.end());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::vector<std::uint8_t> bytes = Bytes(file);
    EXPECT_EQ(entry.run(bytes.data(), bytes.size()), 0);
  }
  // The empty input too.
  EXPECT_EQ(entry.run(nullptr, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Parsers, FuzzReplay, ::testing::ValuesIn(ashvale::fuzz::FuzzEntries().begin(),
                                                                 ashvale::fuzz::FuzzEntries().end()),
                         [](const ::testing::TestParamInfo<FuzzEntry>& info) { return std::string(info.param.name); });

TEST(FuzzReplayLayout, EveryCorpusAndRegressionFolderNamesAnEntry) {
  for (const char* kind : {"corpus", "regressions"}) {
    for (const auto& dir : fs::directory_iterator(kFuzzDir / kind)) {
      SCOPED_TRACE(dir.path().string());
      EXPECT_NE(ashvale::fuzz::FindFuzzEntry(dir.path().filename().string()), nullptr);
    }
  }
}

}  // namespace

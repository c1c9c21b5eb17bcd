// The event SDK's store write (JSON, MD5 signature, two enciphered lines to temporary files renamed over
// the old ones) against writing the same JSON and signature bytes plainly to the two files.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "BenchRatio.h"
#include "services/analytics/sdk/DictionaryFile.h"
#include "services/analytics/sdk/MD5Tool.h"
#include "services/analytics/sdk/PathProvider.h"

namespace {

namespace fs = std::filesystem;

struct TempPaths : ashvale::IPathProvider {
  fs::path dir = fs::temp_directory_path() / ("bench-store-" + std::to_string(::getpid()));
  std::string GetPersistentDataPath() const override { return dir.string(); }
  std::string GetDataPath() const override { return dir.string(); }
};

const ashvale::SdkFileCipher kCipher{"00112233445566778899aabbccddeeff",
                                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};

std::shared_ptr<TempPaths> Paths() {
  static std::shared_ptr<TempPaths> paths = [] {
    auto made = std::make_shared<TempPaths>();
    fs::create_directories(made->dir);
    ashvale::PathProvider::SetInstance(made);
    return made;
  }();
  return paths;
}

// The SDK's store as it is in play: its session counters and flags (state.range(0) entries).
void Fill(ashvale::DictionaryFile& store, int entries) {
  for (int i = 0; i < entries; ++i) store.SetLong("key" + std::to_string(i), 1767225600LL + i, false);
}

void BM_DictionaryFileWrite(benchmark::State& state) {
  Paths();
  ashvale::DictionaryFile store(kCipher, "bench_store", "", "");
  Fill(store, static_cast<int>(state.range(0)));
  for (auto _ : state) store.Write();
}

void BM_PlainWrite(benchmark::State& state) {
  const fs::path dir = Paths()->dir;
  std::string json = "{";
  for (int i = 0; i < state.range(0); ++i)
    json += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":\"" + std::to_string(1767225600LL + i) + "\"";
  json += "}";
  const std::string signature = ashvale::MD5Tool::CalculateMD5Hash(json);
  for (auto _ : state) {
    std::ofstream(dir / "plain_store", std::ios::binary | std::ios::trunc) << json << "\n" << std::flush;
    std::ofstream(dir / "plain_store.signature", std::ios::binary | std::ios::trunc) << signature << "\n" << std::flush;
  }
}

BENCHMARK(BM_DictionaryFileWrite)->Arg(4)->Arg(64);
BENCHMARK(BM_PlainWrite)->Arg(4)->Arg(64);

}  // namespace

// Above 1: how much slower the store's write is than the plain write of the same bytes.
int main(int argc, char** argv) {
  const int result = bench_support::RunWithRatios(
      argc, argv, {{"BM_DictionaryFileWrite/4", "BM_PlainWrite/4"}, {"BM_DictionaryFileWrite/64", "BM_PlainWrite/64"}});
  std::error_code ignored;
  fs::remove_all(Paths()->dir, ignored);
  return result;
}

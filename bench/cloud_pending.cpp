// Marking 300 saved files (about 5 MB of JSON) pending for a cloud upload through the storage back
// end: each file's text read from the save engine, its MD5 compared with the remote catalogue (here
// empty, so every file is marked), one frame after each, and the cloud state written. The baseline
// is OpenSSL's MD5 of the same 300 texts, to hexadecimal.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "app/AshvaleAppConfig.h"
#include "backend/cloud/NakamaCloudStorage.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/NkStorageUtility.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"

namespace {

using namespace ashvale;

constexpr int kFiles = 300;
constexpr int kValuesPerFile = 1260;  // about 17 KB of JSON each, 5 MB in all

// An empty component, there to give the sync manager a host attached to a live game object.
struct Host : platform::Component {};

// Generated content for one save file: Export computes its values afresh on each call, and Import
// drops its input because the benchmark only saves.
class BenchFile : public ISyncObject {
 public:
  explicit BenchFile(std::string fileId) : m_fileId(std::move(fileId)) {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return m_fileId; }
  QVSyncObject Export() const override {
    QVSyncObject object;
    // The largest product, 1259 * 7919, is about ten million and fits an int. Key 1 of
    // "Level_Bench_0", an id of 13 characters, gives 7919 + 13 = 7932; only the id's length
    // enters, so ids of equal length export equal values.
    for (int key = 0; key < kValuesPerFile; ++key)
      object.SetValue(key, (key * 7919 + static_cast<int>(m_fileId.size())) % 1000000);
    return object;
  }
  void Import(const QVSyncObject&) override {}

 private:
  std::string m_fileId;
};

// The path is built once and reused; the process id in it keeps simultaneous runs out of each
// other's saves.
std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ashvale-bench-cloud-pending-" + std::to_string(::getpid()));
  return folder;
}

std::vector<std::string> FileIds() {
  std::vector<std::string> ids;
  for (int i = 0; i < kFiles; ++i) ids.push_back("Level_Bench_" + std::to_string(i));
  return ids;
}

// The engine, the save engine holding the 300 files, and the texts as stored.
struct World {
  World() : engine(platform::EngineOptions{.dataDir = Folder(), .contentDir = {}}) {
    platform::EngineLog::SetConsoleEcho(false);
    AshvaleAppConfig::InitApplicationSettings();
    Host* host = engine.CreateGameObject("Game")->AddComponent<Host>();
    engine.Advance(0.02);
    IQVSyncManager* sync = QVSyncManager::CreateLegacyInstance((Folder() / "av_db.db").string(), "av_db", host, true);
    sync->LoadGameState([](bool) {});
    SaveSet set;
    for (const std::string& id : FileIds()) set.Add(id, std::make_shared<BenchFile>(id));
    // The engine is stepped until the save has completed, so the texts below are read after it has
    // ended.
    platform::Task<bool> saved = QVSaveLoad::TrySaveAsync(set, false);
    while (!saved.IsCompleted()) engine.RunFrames(1, 0.02);
    for (const std::string& id : FileIds()) texts.push_back(QVSaveLoad::GetFileJson(id));
  }
  // This body runs before the members are destroyed, so the sync manager is reset while the engine
  // that owns its host still exists.
  ~World() { QVSyncManager::ResetInstance(); }

  platform::Engine engine;
  std::vector<std::string> texts;
};

void BM_MarkPending(benchmark::State& state) {
  std::filesystem::create_directories(Folder());
  World world;
  std::size_t bytes = 0;
  for (const std::string& text : world.texts) bytes += text.size();
  auto manager = std::make_shared<QVCloudSaveManager>(CloudSaveServices{}, CloudClusterSettings{});
  manager->LoadCloudState();
  NkStorageUtility facade;
  const auto storage = std::make_shared<NakamaCloudStorage>(manager, facade);
  (void)storage->_Initialize();
  const std::vector<std::string> ids = FileIds();
  for (auto _ : state) {
    // Without this the marks of the previous iteration would still count, and the check below
    // could pass with nothing newly marked. The clearing is part of the timed work, as are the
    // frames stepped while waiting.
    manager->ClearPendingAll();
    platform::Task<void> marked = storage->_SetPendingAsync(ids);
    while (!marked.IsCompleted()) world.engine.RunFrames(1, 0.02);
    if (manager->GetPendingCount() != kFiles) {
      state.SkipWithError("not every file was marked");
      break;
    }
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_MarkPending)->Unit(benchmark::kMillisecond);

void BM_OpenSslMd5(benchmark::State& state) {
  std::filesystem::create_directories(Folder());
  World world;
  // One context serves all the texts, because EVP_DigestInit_ex starts it afresh for each.
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::vector<std::string> hashes(world.texts.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < world.texts.size(); ++i) {
      unsigned char digest[EVP_MAX_MD_SIZE];
      unsigned int length = 0;
      EVP_DigestInit_ex(context, EVP_md5(), nullptr);
      EVP_DigestUpdate(context, world.texts[i].data(), world.texts[i].size());
      EVP_DigestFinal_ex(context, digest, &length);
      // An MD5 digest has 16 bytes, so hex gets 32 characters. Each snprintf writes two digits and
      // a NUL; the next pair overwrites that NUL, and the last one, at index 32, lands on the
      // string's own terminator.
      std::string hex(2 * length, '0');
      for (unsigned int b = 0; b < length; ++b) std::snprintf(&hex[2 * b], 3, "%02x", digest[b]);
      hashes[i] = std::move(hex);
    }
    benchmark::DoNotOptimize(hashes.data());
  }
  EVP_MD_CTX_free(context);
}
BENCHMARK(BM_OpenSslMd5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int result = bench_support::RunWithRatios(argc, argv, {{"BM_MarkPending", "BM_OpenSslMd5"}});
  std::error_code ignored;
  // The error_code overload reports a failed removal without throwing, so the benchmark result is
  // still returned. Both benchmarks use the folder, hence the removal after the run.
  std::filesystem::remove_all(Folder(), ignored);
  return result;
}

// Installing a downloaded cloud save of 300 files (about 5 MB of JSON) into the save database: the
// conversion, the checks against the save's metadata and the one-transaction swap with the cloud
// state, once from current JSON texts and once from Base64 of gzip JSON (the older form, decoded
// on the way). The baseline writes the same 300 rows through the save engine as one save set.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "app/AshvaleAppConfig.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/NkStorageUtility.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"

namespace {

using namespace ashvale;

// Times writes of 300 generated files into a temporary save database. For the installs, RemoteSave
// turns the files into cloud records with hashes and metadata, and each pass hands the resulting
// mismatch to the manager; the baseline wraps the same JSON in sync objects and saves them as one
// set. Both go through tasks that World::Await completes by running engine frames, so both sides
// of a ratio carry that cost.
constexpr int kFiles = 300;
constexpr int kValuesPerFile = 1260;  // about 17 KB of JSON each

struct Host : platform::Component {};

// A save object with fixed content: Export hands out a copy and Import changes nothing, so each
// pass writes the same row.
class BenchFile : public ISyncObject {
 public:
  BenchFile(std::string fileId, QVSyncObject object) : m_fileId(std::move(fileId)), m_object(std::move(object)) {}
  // The return type is qualified because inside the class the plain name finds this method.
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return m_fileId; }
  QVSyncObject Export() const override { return m_object; }
  void Import(const QVSyncObject&) override {}

 private:
  std::string m_fileId;
  QVSyncObject m_object;
};

// The process id keeps two runs at the same time out of each other's database.
std::filesystem::path Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ashvale-bench-cloud-install-" + std::to_string(::getpid()));
  return folder;
}

// Equal arguments give equal files, so the installs and the baseline write the same values. Key
// 1259 of file 0 in generation 1 holds 9,970,022 modulo 1,000,000, which is 970,022.
std::map<std::string, std::string> Files(int generation) {
  std::map<std::string, std::string> files;
  for (int i = 0; i < kFiles; ++i) {
    QVSyncObject object;
    for (int key = 0; key < kValuesPerFile; ++key) object.SetValue(key, (key * 7919 + i + generation) % 1000000);
    files["Level_Bench_" + std::to_string(i)] = object.WriteToJson();
  }
  return files;
}

// The engine and the save engine holding a save of its own.
struct World {
  World() : engine(platform::EngineOptions{.dataDir = Folder(), .contentDir = {}}) {
    // The folder has to exist before the database is opened in it.
    std::filesystem::create_directories(Folder());
    platform::EngineLog::SetConsoleEcho(false);
    AshvaleAppConfig::InitApplicationSettings();
    Host* host = engine.CreateGameObject("Game")->AddComponent<Host>();
    engine.Advance(0.02);
    IQVSyncManager* sync = QVSyncManager::CreateLegacyInstance((Folder() / "av_db.db").string(), "av_db", host, true);
    sync->LoadGameState([](bool) {});
    manager = std::make_shared<QVCloudSaveManager>(CloudSaveServices{}, CloudClusterSettings{});
    manager->LoadCloudState();
  }
  // The manager goes first, then the sync manager, and only then the folder with their database.
  // The sync instance is shared by the whole process, so it is reset before another World creates
  // its own. The error code keeps a failed removal from throwing out of the destructor.
  ~World() {
    manager.reset();
    QVSyncManager::ResetInstance();
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
  }
  template <class T>
  T Await(const platform::Task<T>& task) {
    while (!task.IsCompleted()) engine.RunFrames(1, 0.02);
    return task.Result();
  }

  platform::Engine engine;
  std::shared_ptr<QVCloudSaveManager> manager;
};

QVCloudSaveMismatch RemoteSave(World& world, bool compressed) {
  std::map<std::string, std::string> records;
  std::map<std::string, std::string> hashes;
  for (const auto& [id, json] : Files(1)) {
    const std::string text = compressed ? *QVSaveLoad::Compress(json) : json;
    // The hash covers the text as stored, so for a compressed record it is taken over the Base64
    // and not over the JSON.
    hashes[id] = NkStorageUtility::HashLocalValue(text);
    records[id] = text;
  }
  QVSaveMetaData metadata;
  metadata.appVersion = "1.0.0";
  // Added after the loop, when the hashes of all files are known; the metadata record has no hash
  // of its own.
  records["save_metadata"] = metadata.ToJson("bench", hashes);
  return *world.manager->CreateMismatchData(records);
}

void Install(benchmark::State& state, bool compressed) {
  World world;
  // Made before the loop and so not timed. Each pass installs this same save over what the pass
  // before left.
  const QVCloudSaveMismatch mismatch = RemoteSave(world, compressed);
  for (auto _ : state) {
    const QVCloudSaveManager::InstallResult result = world.Await(world.manager->InstallRemoteDataAsync(mismatch));
    if (!result.success) {
      state.SkipWithError(result.error.value_or("install failed").c_str());
      break;
    }
  }
}

void BM_InstallJson(benchmark::State& state) {
  Install(state, false);
}
BENCHMARK(BM_InstallJson)->Unit(benchmark::kMillisecond);

void BM_InstallGzipBase64(benchmark::State& state) {
  Install(state, true);
}
BENCHMARK(BM_InstallGzipBase64)->Unit(benchmark::kMillisecond);

void BM_SaveEngineWrite(benchmark::State& state) {
  World world;
  SaveSet set;
  for (const auto& [id, json] : Files(1)) set.Add(id, std::make_shared<BenchFile>(id, QVSyncObject(json)));
  for (auto _ : state) benchmark::DoNotOptimize(world.Await(QVSaveLoad::TrySaveAsync(set, false)));
  // A written file has about 17 KB, so a text this short means that the row is missing or not
  // complete.
  if (QVSaveLoad::GetFileJson("Level_Bench_0").size() < 1000) state.SkipWithError("the rows were not written");
}
BENCHMARK(BM_SaveEngineWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_InstallJson", "BM_SaveEngineWrite"}, {"BM_InstallGzipBase64", "BM_SaveEngineWrite"}});
}

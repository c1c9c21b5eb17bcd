#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/ISyncObject.h"
#include "save/facade/IQVCloudSaveManager.h"
#include "save/facade/QVSaveLoad.h"
#include "save/local/QVLocalSaveManager.h"
#include "save/records/IBinarySerialization.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"

namespace ashvale::facade_test {

// A record of one number under key 0, with an older binary form of one int32.
class NumberRecord : public ISyncObject, public IBinarySerialization {
 public:
  NumberRecord() = default;
  NumberRecord(std::string fileId, std::int32_t number) : m_fileId(std::move(fileId)), value(number) {}

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return m_fileId; }
  QVSyncObject Export() const override {
    QVSyncObject object;
    object.SetValue(0, value);
    return object;
  }
  void Import(const QVSyncObject& syncData) override { value = syncData.GetInt(0); }
  void Write(QVBinaryWriter& w) const override { w.Write(value); }
  void Read(QVBinaryReader& r) override { value = r.ReadInt32(); }

  std::string m_fileId;
  std::int32_t value = 0;
};

struct Host : platform::Component {};

// Cloud save as the save engine sees it: a pending set in marking order, and uploads that drain it
// batch by batch through the engine's data provider, each batch recorded.
class FakeCloudSave : public IQVCloudSaveManager {
 public:
  bool CanSave() const override { return canSave; }
  platform::Task<void> SetPendingAsync(std::vector<std::string> fileIds) override {
    marked.push_back(fileIds);
    for (std::string& id : fileIds) {
      if (std::find(pending.begin(), pending.end(), id) == pending.end()) pending.push_back(std::move(id));
    }
    return platform::Task<void>::FromResult();
  }
  platform::Task<CloudSaveResult> SavePendingFilesAsync(DataHandler provider) override {
    if (answer != CloudSaveResult::Success || !drain) co_return answer;
    for (int round = 0; round < 100; ++round) {
      const CloudBatch batch = co_await provider(compress);
      if (!batch) break;
      std::vector<std::string> ids;
      for (const auto& entry : *batch) ids.push_back(entry.first);
      batches.push_back(*batch);
      ClearPending(ids);
    }
    co_return answer;
  }
  platform::Task<CloudSaveResult> SaveAllFilesAsync() override { return platform::Task<CloudSaveResult>::FromResult(answer); }
  std::vector<std::string> GetPending() const override { return pending; }
  void ClearPending(const std::vector<std::string>& fileIds) override {
    std::erase_if(pending, [&fileIds](const std::string& id) {
      return std::find(fileIds.begin(), fileIds.end(), id) != fileIds.end();
    });
  }

  bool canSave = true;
  bool drain = false;  // the uploads ask for batches (off: the answer alone)
  bool compress = false;
  CloudSaveResult answer = CloudSaveResult::Success;
  std::vector<std::string> pending;
  std::vector<std::vector<std::string>> marked;
  std::vector<std::map<std::string, std::string>> batches;
};

// An engine on a fresh data folder with the SQLite sync manager on its save database, an older save
// folder, and the facade's hooks recorded; the device has an id of its own, as the host gives it.
class FacadeFixture {
 public:
  explicit FacadeFixture(std::filesystem::path dataDir) : dir(std::move(dataDir)), engine(MakeOptions(dir)) {
    engine.application().deviceUniqueIdentifier = "facade-test-device";
    AshvaleAppConfig::InitApplicationSettings();
    host = engine.CreateGameObject("Game")->AddComponent<Host>();
    engine.Advance(0.1);
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      std::string line = message;
      if (keys) {
        for (const auto& [key, value] : *keys) line += " " + key + "=" + value;
      }
      reports.push_back(line);
    };
    errorBackend.emplace(backend);
    std::filesystem::create_directories(dir / "save");
    local = std::make_shared<QVLocalSaveManager>(dir, "save");
    QVSaveLoad::SetLocalManager(local);
  }
  ~FacadeFixture() {
    syncManager.reset();
    platform::EngineLog::SetDevelopmentBuild(false);
  }
  FacadeFixture(const FacadeFixture&) = delete;
  FacadeFixture& operator=(const FacadeFixture&) = delete;

  std::filesystem::path DbFile() const { return dir / "av_db.db"; }

  // The manager on the database, loaded (a new player when the table is empty).
  IQVSyncManager& StartManager() {
    IQVSyncManager* manager = QVSyncManager::CreateLegacyInstance(DbFile().string(), "av_db", host, true);
    bool loaded = false;
    manager->LoadGameState([&loaded](bool ok) { loaded = ok; });
    if (!loaded) throw std::runtime_error("the save database did not load");
    return *manager;
  }

  template <class T>
  T Await(const platform::Task<T>& task) {
    for (int frame = 0; frame < 100 && !task.IsCompleted(); ++frame) engine.RunFrames(1, 0.1);
    if constexpr (!std::is_void_v<T>) return task.Result();
  }
  void Await(const platform::Task<void>& task) {
    for (int frame = 0; frame < 100 && !task.IsCompleted(); ++frame) engine.RunFrames(1, 0.1);
    task.Result();
  }

  void PutBinary(const std::string& fileId, std::int32_t number) const {
    NumberRecord record(fileId, number);
    const auto bytes = WriteBinaryRecord(record);
    std::ofstream out(dir / "save" / (fileId + ".txt"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.Value().data()), static_cast<std::streamsize>(bytes.Value().size()));
  }

  static std::shared_ptr<NumberRecord> Number(std::string fileId, std::int32_t number) {
    return std::make_shared<NumberRecord>(std::move(fileId), number);
  }

  // The save database's manager of the test, gone with it (a new run: emplace again).
  // The facade's hooks and switches of the test's own, gone after everything that uses them.
  testing_support::OwnSlot<QVSaveLoad::State> saveLoad;
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  std::filesystem::path dir;
  platform::Engine engine;
  Host* host = nullptr;
  std::shared_ptr<QVLocalSaveManager> local;
  std::vector<std::string> reports;

 private:
  static platform::EngineOptions MakeOptions(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    return platform::EngineOptions{.dataDir = dataDir, .contentDir = {}};
  }
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

}  // namespace ashvale::facade_test

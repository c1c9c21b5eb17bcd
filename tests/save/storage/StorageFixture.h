#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

#include "GameServerModule.h"
#include "StorageModule.h"
#include "platform/engine/Engine.h"
#include "save/NkStorageService.h"
#include "save/remote/NkOwner.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"
#include "save/remote/NkConnection.h"
#include "support/Deadline.h"

namespace ashvale {
// Failures show the error's id and name.
inline void PrintTo(const NkError& error, std::ostream* out) {
  *out << error.Id << " " << error.Name;
}
}  // namespace ashvale

namespace storage_test {

inline constexpr const char* kKey = "service-test-key";
inline constexpr const char* kDevice = "service-device-0001";
inline constexpr const char* kSuid = "suid-service-A";

// The loopback game server with its collection store, and a "process" of the game: an engine on a
// data folder and the storage service configured as the game configures it, signing in by device.
class StorageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    store.Attach(server);
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    StartProcess();
  }
  ~StorageFixture() override {
    service.reset();
    FinishDisconnects();
    engine.reset();
    server.Stop();
    std::filesystem::remove_all(m_dir);
  }

  // `port`: the game server's port; 0 for the loopback server above.
  void StartProcess(bool withAppInfo = true, int port = 0) {
    service.reset();
    FinishDisconnects();
    engine.reset();
    platform::EngineOptions options;
    options.dataDir = m_dir;
    engine = std::make_unique<platform::Engine>(options);
    service = std::make_unique<ashvale::NkStorageService>();
    ASSERT_TRUE(service->SetServerInfo("127.0.0.1", port ? port : server.Port(), kKey, false).Success());
    if (withAppInfo) {
      ASSERT_TRUE(service->SetApplicationInfo("1", "com.ashvale.game", "1.2.0", "Linux", kSuid).Success());
    }
    ASSERT_TRUE(service->SetDeviceId(kDevice).Success());
    ASSERT_TRUE(service->SetAuthToken(kDevice).Success());
    service->Session().AuthenticationType = ashvale::NkAuthType::Device;
    ASSERT_TRUE(service->MakeClient().Success());
  }

  void Frame(double dt = 0.016) { engine->Advance(dt); }

  // A disconnect's socket close ends on a later frame: before the engine goes, frames run until
  // every one has, so none is left suspended (and leaked) however slow the machine.
  void FinishDisconnects() {
    if (!engine) return;
    for (testing_support::Deadline deadline; ashvale::NkConnection::DisconnectsUnderWay() > 0 && !deadline.Passed();) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Steps frames until the condition holds (at most 30 s: a loaded machine under the thread
  // sanitizer is slow).
  bool StepUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Waits in real time, without a frame, until the condition holds (at most 30 s, as above).
  static bool WaitWithoutFrames(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  template <class T>
  T Await(const platform::Task<T>& task) {
    if (!StepUntil([&] { return task.IsCompleted(); }) || !task.IsCompletedSuccessfully())
      throw std::runtime_error("the call did not finish");
    return task.Result();
  }

  // Calls to the collection store that the server got.
  int StoreCalls() {
    int calls = 0;
    for (const auto& entry : server.Record().Entries()) calls += entry.rpcId.starts_with("ST_") ? 1 : 0;
    return calls;
  }

  // What the test's processes know of the collection's owner, from nothing known.
  testing_support::OwnSlot<ashvale::NkOwner> owner;
  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-storage-service");
  loopback::GameServerModule server{loopback::GameServerModule::Options{kKey, {}, 7200}};
  loopback::StorageModule store{loopback::StorageModule::Options{}};
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<ashvale::NkStorageService> service;
};

}  // namespace storage_test

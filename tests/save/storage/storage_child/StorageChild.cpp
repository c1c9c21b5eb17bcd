// One installation of the game against a game server: an engine on its own data folder, the storage
// service in the service locator and the facade driving it, frame by frame.
//   save_storage_child <port> <server key> <data dir> <device id> <suid> write <count> <size> <generation>
//   save_storage_child <port> <server key> <data dir> <device id> <suid> own
// It prints "connected" once signed in, "posting" right before a write, "written <n>" with the number
// of acknowledged keys, "owned <state>" after taking ownership, and "done" at the end; a failure
// prints "failed <step> <error>" and exits with 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/ServiceLocator.h"
#include "platform/engine/Engine.h"
#include "save/NkStorageService.h"
#include "save/NkStorageUtility.h"
#include "save/remote/NkOwner.h"
#include "save/storage/RecordValues.h"

namespace {

using ashvale::NkError;
using ashvale::NkStorageUtility;

std::unique_ptr<platform::Engine> g_engine;

template <class T>
bool Await(const platform::Task<T>& task) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!task.IsCompleted()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    g_engine->Advance(0.016);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return task.IsCompletedSuccessfully();
}

int Fail(const char* step, const NkError& error) {
  std::printf("failed %s %s\n", step, error.Name.c_str());
  std::fflush(stdout);
  return 1;
}

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: save_storage_child <port> <key> <data dir> <device> <suid> write|own ...\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const std::string key = argv[2];
  const std::filesystem::path data = argv[3];
  const std::string device = argv[4];
  const std::string suid = argv[5];
  const std::string mode = argv[6];

  platform::EngineOptions options;
  options.dataDir = data;
  g_engine = std::make_unique<platform::Engine>(options);
  {
    ashvale::ServiceBatch batch;
    batch.Add<ashvale::INkStorageService>(std::make_shared<ashvale::NkStorageService>());
    ashvale::ServiceLocator::Instance().LoadServices(batch);
  }
  NkStorageUtility facade;
  ashvale::NkConf conf;
  conf.ServerName = "127.0.0.1";
  conf.ServerPort = port;
  conf.ServerKey = key;
  conf.ApiVersion = "4.7.33";
  conf.AppId = "com.ashvale.game";
  conf.AppVersion = "1.2.0";
  conf.Platform = "Linux";
  conf.NimbrelUserId = suid;
  conf.DeviceId = device;
  if (NkError e = facade.Initialize(conf); !e.Success()) return Fail("initialize", e);
  if (NkError e = facade.MakeClient(); !e.Success()) return Fail("client", e);
  (void)NkStorageUtility::SetAuthenticatingId(device, ashvale::NkAuthType::Device);
  Say("starting");
  auto connect = facade.Connect("Bootstrap");
  if (!Await(connect) || !connect.Result().Success()) return Fail("connect", connect.Result());
  Say("connected");

  int status = 0;
  if (mode == "write" && argc >= 10) {
    const auto records = facade_test::RecordSet(std::atoi(argv[7]), std::atoi(argv[9]),
                                                static_cast<std::size_t>(std::atol(argv[8])));
    Say("posting");
    auto write = facade.PostSetToStorage(records);
    if (!Await(write) || !write.Result().Error.Success()) return Fail("write", write.Result().Error);
    Say("written " + std::to_string(write.Result().Written.size()));
  } else if (mode == "own") {
    auto own = facade.StatusWrite();
    if (!Await(own) || !own.Result().Success()) return Fail("own", own.Result());
    Say(std::string("owned ") + ashvale::NkOwner::Name(ashvale::NkOwner::GetState()));
  } else {
    std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
    status = 2;
  }
  Say("done");
  ashvale::ServiceLocator::Instance().Destroy();
  g_engine.reset();
  return status;
}

// Through the host's start-up against the loopback game server, for a player whose account has a
// camp name: saving the camp owes visitors a copy; three late passes after the game has loaded one
// "save_upload" carries the camp and the dragons, and the server's answer decides whether the owed
// flag clears or stays for the next sign-in.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "TermsAccepted.h"
#include "GameServerModule.h"
#include "backend/QVNakamaCloudSave.h"
#include "core/Base64.h"
#include "game/Game.h"
#include "host/Host.h"
#include "InstallDeviceId.h"
#include "platform/engine/Engine.h"
#include "save/facade/QVSaveLoad.h"
#include "SavedFiles.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using loopback::GameServerModule;

std::string ServerKeyOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// The packed text's JSON: Base64 of gzip of the file's JSON text.
nlohmann::json Unpacked(const std::string& packed) {
  const auto bytes = ashvale::Base64::Decode(packed);
  if (!bytes) return {};
  const std::optional<std::string> text = ashvale::QVSaveLoad::Decompress(bytes.Value());
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

struct HostRun {
  int uploads = 0;
  int dirtyAtEnd = -1;
  std::vector<std::string> uploadedIds;
  nlohmann::json camp;
  nlohmann::json dragons;
  std::string firstError;
};

class CampUploadHost : public ::testing::Test {
 protected:
  ~CampUploadHost() override { std::filesystem::remove_all(m_dir); }

  // The player's account exists on the server with a camp name.
  void SetUp() override {
    std::filesystem::create_directories(m_dir);
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    // The install's id, as its earlier starts stored it.
    const std::string device = "c4a5e0d2b7f1498a9e3c6d0b2a7f5e18";
    host_test::StoreDeviceId(m_dir / "data", device);
    httplib::Client client("127.0.0.1", server.Port());
    client.set_basic_auth(m_key, "");
    const httplib::Result made = client.Post("/v2/account/authenticate/device?create=true",
                                             nlohmann::json{{"id", device}}.dump(), "application/json");
    ASSERT_TRUE(made && made->status == 200);
    server.SetUserProfile(server.UserIdOfDevice(device), "Ember Hollow", "{}");
  }

  // One launch of the game into the camp and out again, with the data of earlier launches; the
  // server's "save_upload" answers `reply` (the loopback store when empty).
  HostRun Launch(const std::string& reply) {
    if (!reply.empty()) {
      server.SetRpc("save_upload", [reply](const GameServerModule::RpcCall&) { return GameServerModule::Reply(reply); });
    } else {
      server.SetRpc("save_upload", m_storeUpload);
    }
    server.Record().Clear();
    const std::filesystem::path result = m_dir / "launch.json";
    std::filesystem::remove(result);
    const std::string command = "ASHVALE_CAMP_LAUNCH_PORT=" + std::to_string(server.Port()) + " ASHVALE_CAMP_LAUNCH_DIR='" +
                                m_dir.string() + "' '" + std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_also_run_disabled_tests --gtest_filter=CampUploadLaunch.DISABLED_OneLaunch > '" +
                                (m_dir / "launch.log").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "launch.log");
    HostRun run;
    const nlohmann::json seen = nlohmann::json::parse(testing_support::ReadFileText(result), nullptr, false);
    if (seen.is_object()) {
      run.dirtyAtEnd = seen.value("dirty", -1);
      run.firstError = seen.value("error", std::string());
    } else {
      run.firstError = "the launch left no result";
    }
    for (const loopback::RecordedRequest& entry : server.Record().Entries()) {
      if (entry.rpcId != "save_upload") continue;
      ++run.uploads;
      const nlohmann::ordered_json payload = nlohmann::ordered_json::parse(entry.rpcPayload);
      for (const auto& [id, text] : payload.at("data").items()) {
        run.uploadedIds.push_back(id);
        if (id == "Level_Home") run.camp = Unpacked(text.get<std::string>());
        if (id == "_ownedMonsters") run.dragons = Unpacked(text.get<std::string>());
      }
    }
    return run;
  }


  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-camp-upload");
  const std::string m_key = ServerKeyOfTheContent();
  GameServerModule server{GameServerModule::Options{m_key, {}, 7200}};
  // The server's own handler, kept before a test replaces it.
  const GameServerModule::RpcHandler m_storeUpload = server.RpcHandlerOf("save_upload");
};

TEST_F(CampUploadHost, ASavedCampIsUploadedOnceWithBothFilesAtTheNextLoadAndTheOwedFlagClears) {
  // The first launch plays the camp; leaving saves it, which owes visitors a copy.
  const HostRun first = Launch("");
  EXPECT_EQ(first.uploads, 0) << "a new player's camp is empty until it is first saved";
  EXPECT_EQ(first.dirtyAtEnd, 1);
  EXPECT_TRUE(first.firstError.empty()) << first.firstError;
  const nlohmann::json savedCamp = host_test::SavedFile(m_dir / "data", m_dir, "Level_Home");
  const nlohmann::json savedDragons = host_test::SavedFile(m_dir / "data", m_dir, "_ownedMonsters");
  ASSERT_TRUE(savedCamp.is_object());

  // The next launch uploads the saved pair once the load has finished, and the flag clears.
  const HostRun second = Launch("");
  EXPECT_EQ(second.uploads, 1);
  EXPECT_THAT(second.uploadedIds, testing::ElementsAre("Level_Home", "_ownedMonsters"));
  EXPECT_EQ(second.camp, savedCamp);
  EXPECT_EQ(second.dragons, savedDragons);
  EXPECT_EQ(second.dirtyAtEnd, 0);
  EXPECT_TRUE(second.firstError.empty()) << second.firstError;
}

TEST_F(CampUploadHost, AFailedUploadKeepsTheFlagForTheNextLaunch) {
  (void)Launch("");
  const HostRun refused = Launch(R"({"status_code":-1000})");
  EXPECT_EQ(refused.uploads, 1);
  EXPECT_EQ(refused.dirtyAtEnd, 1);
  EXPECT_TRUE(refused.firstError.empty()) << refused.firstError;
  const HostRun retried = Launch("");
  EXPECT_EQ(retried.uploads, 1);
  EXPECT_EQ(retried.dirtyAtEnd, 0);
}

// One launch of the game into the camp and out again, for the tests above (each launch is a process
// of its own, as the services boot once per process): the owed flag the last frame saw, and the
// first error line, go to launch.json.
TEST(CampUploadLaunch, DISABLED_OneLaunch) {
  const char* port = std::getenv("ASHVALE_CAMP_LAUNCH_PORT");
  const char* dir = std::getenv("ASHVALE_CAMP_LAUNCH_DIR");
  ASSERT_TRUE(port && dir);
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = std::filesystem::path(dir) / "data";
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.frames = 600;
  options.level = "Level_Home";
  options.gameServer = std::string("http://127.0.0.1:") + port;
  int dirty = -1;
  options.beforeFrame = [&](int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the server's answers take real time
    if (platform::Engine* engine = platform::Engine::Current())
      dirty = engine->preferences().GetInt(ashvale::QVNakamaCloudSave::kDirtyPreference, 0);
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::ofstream(std::filesystem::path(dir) / "launch.json")
      << nlohmann::json{{"dirty", dirty}, {"error", log.Errors().empty() ? std::string() : log.Errors().front()}}.dump();
}

}  // namespace

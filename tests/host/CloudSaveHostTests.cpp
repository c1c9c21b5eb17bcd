// Cloud save in runs of the program against the loopback game server and its collection store: a
// China login is linked once the game has loaded and every local file is uploaded, with the
// metadata naming that generation last; the next start relinks the stored credentials and uploads
// only files that changed; another device taking the save over stops the running game in its error
// scene; and a run without any login links nothing. No log line holds the login's id.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TermsAccepted.h"
#include "GameServerModule.h"
#include "SavedFiles.h"
#include "StorageModule.h"
#include "core/CryptoExtensions.h"
#include "platform/engine/Preferences.h"
#include "save/QVSyncObject.h"
#include "save/records/QVSaveLoad_Generated.h"
#include "save/records/SaveData_Cloud.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using loopback::GameServerModule;
using Json = nlohmann::json;
using Hashes = std::map<std::string, std::string>;

constexpr const char* kLogin = "cn-player-58213";

// The key of the content's settings at this place ("nakama" for the game server, "cloudStorage"
// for the storage cluster, which the loopback server stands in for too).
std::string KeyOfTheContent(const char* section) {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at(section).at("serverKey").get<std::string>();
}

Json Parsed(const std::string& text) {
  Json json = Json::parse(text, nullptr, false);
  if (json.is_string()) json = Json::parse(json.get<std::string>(), nullptr, false);
  return json;
}

class CloudSaveHost : public ::testing::Test {
 protected:
  void SetUp() override {
    store.Attach(server);
    server.AcceptServerKey(KeyOfTheContent("cloudStorage"));
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    std::filesystem::create_directories(m_dir);
  }
  ~CloudSaveHost() override { std::filesystem::remove_all(m_dir); }

  struct RunResult {
    int exitCode = -1;
    std::string log;
  };

  // One start of the program as its own process, long enough to load, link and upload.
  RunResult Run(const std::filesystem::path& data, const std::string& name, const std::string& chinaLogin,
                int frames = 2400) {
    const std::filesystem::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(data);
    std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                          " --dt 0.02 --data-dir '" + data.string() + "' --content '" + ASHVALE_CONTENT_DIR +
                          "' --game-server http://127.0.0.1:" + std::to_string(server.Port());
    if (!chinaLogin.empty()) command += " --china-login " + chinaLogin;
    command += " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.log = testing_support::ReadFileText(logFile);
    return result;
  }

  std::optional<ashvale::SaveData_Cloud> StoredCloudState(const std::filesystem::path& data) {
    const std::string text = host_test::SavedFileText(data, m_dir, "CloudState");
    if (text.empty()) return std::nullopt;
    return ashvale::SaveData_Cloud(ashvale::QVSyncObject(text));
  }

  // Every file of the data folder that cloud save uploads, with the MD5 of its stored text.
  Hashes LocalCloudFiles(const std::filesystem::path& data) {
    const std::filesystem::path out = m_dir / "all-rows.txt";
    const std::string command = std::string("'") + ASHVALE_SAVE_EXECUTABLE + "' --data-dir '" + data.string() +
                                "' rows > '" + out.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    Hashes files;
    std::istringstream rows(testing_support::ReadFileText(out));
    for (std::string line; std::getline(rows, line);) {
      const std::size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      const std::string id = line.substr(0, tab);
      if (id == "CloudState" || ashvale::QVSaveLoad_Generated::IsExcludedFile(id) || id.starts_with("__")) continue;
      files[id] = ashvale::CryptoExtensions::ToMD5(line.substr(tab + 1));
    }
    return files;
  }

  // The writes the store got from `first` on: each one's keys with the MD5 of the value sent.
  std::vector<Hashes> Writes(std::size_t first = 0) {
    std::vector<Hashes> writes;
    std::size_t index = 0;
    for (const auto& entry : server.Record().Entries()) {
      if (entry.rpcId != "ST_WriteCollection") continue;
      if (index++ < first) continue;
      const Json payload = Parsed(entry.rpcPayload);
      Hashes keys;
      if (payload.is_object() && payload.contains("content") && payload["content"].contains("records")) {
        for (const Json& record : payload["content"]["records"]) {
          std::string value = record.value("value", "");
          if (value.starts_with("md5:")) value = value.substr(4);
          keys[record.value("key", "")] = value;
        }
      }
      writes.push_back(std::move(keys));
    }
    return writes;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-cloud-save");
  GameServerModule server{GameServerModule::Options{KeyOfTheContent("nakama"), {}, 7200}};
  loopback::StorageModule store{loopback::StorageModule::Options{}};
};

TEST_F(CloudSaveHost, AChinaLoginUploadsEveryFileAndTheNextStartOnlyTheChangedOnes) {
  const std::filesystem::path linked = m_dir / "linked";
  const RunResult first = Run(linked, "first", kLogin);
  EXPECT_EQ(first.exitCode, 0) << first.log;
  EXPECT_EQ(first.log.find("Lost auth between sessions"), std::string::npos);
  std::optional<ashvale::SaveData_Cloud> state = StoredCloudState(linked);
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->IsActive);
  EXPECT_FALSE(state->FirstLinkPending);
  EXPECT_EQ(state->AuthType, ashvale::NkAuthType::Custom);
  EXPECT_EQ(state->AuthToken, std::optional<std::string>(kLogin));

  // Every local file went up, and the metadata came last, naming each of them.
  const std::vector<Hashes> firstWrites = Writes();
  ASSERT_GE(firstWrites.size(), 2u) << first.log;
  Hashes remote;
  for (const Hashes& write : firstWrites) {
    for (const auto& [key, md5] : write) remote[key] = md5;
  }
  std::size_t lastMetadata = 0;
  for (std::size_t i = 0; i < firstWrites.size(); ++i) {
    if (firstWrites[i].contains("save_metadata")) {
      EXPECT_EQ(firstWrites[i].size(), 1u) << "the metadata is a write of its own";
      lastMetadata = i;
    }
  }
  EXPECT_GT(lastMetadata, 0u);
  const Hashes localAfterFirst = LocalCloudFiles(linked);
  ASSERT_FALSE(localAfterFirst.empty());
  std::set<std::string> uploaded;
  for (const auto& [key, md5] : remote) {
    if (key != "save_metadata" && key != "InitializationRecord") uploaded.insert(key);
  }
  std::set<std::string> local;
  for (const auto& [key, md5] : localAfterFirst) local.insert(key);
  EXPECT_EQ(uploaded, local) << "a first link uploads every file";

  // The next start relinks and uploads only what differs from the store.
  const RunResult second = Run(linked, "second", kLogin);
  EXPECT_EQ(second.exitCode, 0) << second.log;
  const std::vector<Hashes> secondWrites = Writes(firstWrites.size());
  const Hashes localAfterSecond = LocalCloudFiles(linked);
  std::set<std::string> uploadedAgain;
  for (const Hashes& write : secondWrites) {
    for (const auto& [key, md5] : write) {
      if (key == "save_metadata") continue;
      uploadedAgain.insert(key);
      // Sent because its text at the relink was not the store's: changed after the last upload of
      // the first run, or during this one.
      const bool staleAfterFirst = localAfterFirst.contains(key) && remote[key] != localAfterFirst.at(key);
      const bool changedSince = localAfterSecond.contains(key) && localAfterFirst.contains(key) &&
                                localAfterSecond.at(key) != localAfterFirst.at(key);
      EXPECT_TRUE(staleAfterFirst || changedSince || !localAfterFirst.contains(key)) << key;
    }
  }
  EXPECT_LT(uploadedAgain.size(), uploaded.size()) << "not every file again";
  ASSERT_FALSE(secondWrites.empty()) << second.log;
  EXPECT_TRUE(secondWrites.back().contains("save_metadata"));

  // A start on a new device without a login: nothing links and no cloud state is written.
  const std::filesystem::path fresh = m_dir / "fresh";
  const std::size_t before = Writes().size();
  const RunResult third = Run(fresh, "third", "", 600);
  EXPECT_EQ(third.exitCode, 0);
  EXPECT_FALSE(StoredCloudState(fresh).has_value());
  EXPECT_EQ(Writes().size(), before);

  for (const std::string* log : {&first.log, &second.log, &third.log}) {
    EXPECT_EQ(log->find(kLogin), std::string::npos) << "the login's id is never logged";
    EXPECT_EQ(log->find("[Error]"), std::string::npos) << *log;
  }
}

TEST_F(CloudSaveHost, AnotherDeviceTakingTheSaveOverStopsTheRunningGameInItsErrorScene) {
  const std::filesystem::path linked = m_dir / "linked";
  const RunResult first = Run(linked, "first", kLogin);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  const std::size_t before = Writes().size();
  ASSERT_GT(before, 0u);

  // While the next start runs, once it has relinked (its metadata write), another device of the
  // same account takes ownership.
  // Its frames run as fast as they can, so the run is long and the watch close: the takeover must
  // come while it still plays (the run stops at once once it has lost the save).
  RunResult second;
  std::thread run([&] { second = Run(linked, "second", kLogin, 60000); });
  bool tookOver = false;
  for (int i = 0; i < 30000 && !tookOver; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::vector<Hashes> writes = Writes(before);
    if (writes.empty() || !writes.back().contains("save_metadata")) continue;
    std::string userId;
    Json call;
    for (const auto& entry : server.Record().Entries()) {
      if (entry.rpcId != "ST_GetCollectionInfo") continue;
      userId = entry.userId;
      call = Parsed(entry.rpcPayload);
    }
    if (userId.empty()) continue;
    call["call"]["nimbrelUserId"] = "suid-other-device";
    (void)store.Call("ST_OwnCollection", GameServerModule::RpcCall{userId, call.dump(), false, "other-device"});
    tookOver = true;
  }
  run.join();
  ASSERT_TRUE(tookOver) << second.log;
  EXPECT_NE(second.log.find("Deactivate. reason='lost_ownership'"), std::string::npos) << second.log;
  EXPECT_NE(second.log.find("Game: the cloud save belongs to another device; the game stops"), std::string::npos);
  EXPECT_NE(second.log.find("Terminate the app!"), std::string::npos);
  // The host stops at once in the error scene (its exit code is not 0; the storage client's socket
  // close, still under way then, is left unfinished).
  EXPECT_NE(second.exitCode, 0);
}

// This program is a release build: a cloud id stored for the developers' custom login is ignored,
// and the save links to the player's own China login.
// A stored cloud state that does not read kept cloud save off at every start (its error escaped the
// manager's start) without a word. Now the next start logs it, keeps the row aside in the
// quarantine folder and links the login again from a new state: the player is shown the cloud save
// found on the server, as at any first link, and the progress is untouched.
TEST_F(CloudSaveHost, AnUnreadableCloudStateIsKeptAsideAndTheNextStartLinksAgain) {
  const std::filesystem::path data = m_dir / "damaged";
  const RunResult first = Run(data, "first", kLogin);
  ASSERT_EQ(first.exitCode, 0) << first.log;
  ASSERT_TRUE(StoredCloudState(data).has_value()) << first.log;
  const std::string player = host_test::SavedFileText(data, m_dir, "_playerData");
  ASSERT_TRUE(host_test::SeedSavedFile(data, "CloudState", R"({"3":{}})"));

  const RunResult second = Run(data, "second", kLogin);
  EXPECT_EQ(second.exitCode, 0) << second.log;
  EXPECT_NE(second.log.find("The cloud state does not read (file CloudState"), std::string::npos) << second.log;
  std::vector<std::filesystem::path> kept;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data, ec)) {
    if (entry.path().filename().string().starts_with("CloudState-")) kept.push_back(entry.path());
  }
  ASSERT_EQ(kept.size(), 1u) << second.log;
  EXPECT_EQ(testing_support::ReadFileText(kept.front()), R"({"3":{}})");

  const std::optional<ashvale::SaveData_Cloud> state = StoredCloudState(data);
  ASSERT_TRUE(state.has_value()) << second.log;
  EXPECT_TRUE(state->IsActive) << second.log;
  EXPECT_EQ(state->AuthToken, std::optional<std::string>(kLogin));
  EXPECT_NE(second.log.find("UI: dialog shown ModalCloudSaveFound"), std::string::npos) << second.log;
  const nlohmann::json before = nlohmann::json::parse(player);
  const nlohmann::json after = host_test::SavedFile(data, m_dir, "_playerData");
  EXPECT_EQ(after["8"], before["8"]) << "the wallet is untouched";
  EXPECT_EQ(second.log.find(kLogin), std::string::npos) << "the login's id is never logged";
}

TEST_F(CloudSaveHost, AReleaseBuildIgnoresAStoredForcedCloudId) {
  const std::filesystem::path data = m_dir / "forced";
  std::filesystem::create_directories(data);
  {
    platform::Preferences stored(data / "preferences.json");
    // As the preference store files a text: the entry and the list of text keys.
    stored.SetString("force_cloud_id", "dev-forced-4411");
    stored.SetString("database_string_Keys", "force_cloud_id");
    ASSERT_TRUE(stored.Save());
  }
  const RunResult run = Run(data, "forced", kLogin);
  EXPECT_EQ(run.exitCode, 0) << run.log;
  const std::optional<ashvale::SaveData_Cloud> state = StoredCloudState(data);
  ASSERT_TRUE(state.has_value()) << run.log;
  EXPECT_TRUE(state->IsActive);
  EXPECT_EQ(state->AuthToken, std::optional<std::string>(kLogin));
  EXPECT_EQ(state->CustomId, std::optional<std::string>(kLogin));
  EXPECT_EQ(run.log.find("dev-forced-4411"), std::string::npos);
  EXPECT_EQ(run.log.find("cloud_debug_ui"), std::string::npos);
}

}  // namespace

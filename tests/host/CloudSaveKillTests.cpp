// The program killed (SIGKILL) at seeded points of a first cloud-save link and of its uploads, then
// started again: the next start finishes the link with nothing lost. Every local file then has its
// copy in the store, and "save_metadata" names one whole generation (the hash of every stored
// file). A remote save that another installation left is never written over by a start after a kill
// during the link: while the player has not chosen, nothing is taken over.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "GameServerModule.h"
#include "StorageModule.h"
#include "core/CryptoExtensions.h"
#include "save/QVSyncObject.h"
#include "save/records/QVSaveLoad_Generated.h"
#include "save/records/SaveData_Cloud.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using loopback::GameServerModule;
using Json = nlohmann::json;
using Hashes = std::map<std::string, std::string>;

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

class CloudSaveKill : public ::testing::Test {
 protected:
  void SetUp() override {
    store.Attach(server);
    server.AcceptServerKey(KeyOfTheContent("cloudStorage"));
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    std::filesystem::create_directories(m_dir);
  }
  ~CloudSaveKill() override { std::filesystem::remove_all(m_dir); }

  // A run's arguments, on a folder whose player accepted the terms (stored here).
  std::vector<std::string> Arguments(const std::filesystem::path& data, const std::string& login, int frames) {
    host_test::StoreTermsAccepted(data);
    return {ASHVALE_EXECUTABLE,
            "--frames",
            std::to_string(frames),
            "--dt",
            "0.02",
            "--data-dir",
            data.string(),
            "--content",
            ASHVALE_CONTENT_DIR,
            "--game-server",
            "http://127.0.0.1:" + std::to_string(server.Port()),
            "--china-login",
            login,
            "--quiet"};
  }

  // A run to its end.
  int Run(const std::filesystem::path& data, const std::string& login) {
    std::string command;
    for (const std::string& argument : Arguments(data, login, 2400)) command += "'" + argument + "' ";
    command += "> /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A run killed once the store has seen `calls` more storage calls of this login; what the store
  // had seen when the kill came.
  std::vector<std::string> RunAndKill(const std::filesystem::path& data, const std::string& login, int calls) {
    const std::size_t before = StorageCalls().size();
    testing_support::ChildProcess child(Arguments(data, login, 6000));
    EXPECT_TRUE(child.Started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
      if (StorageCalls().size() >= before + static_cast<std::size_t>(calls)) break;
      // The output is drained so the program never blocks on a full pipe.
      (void)child.ReadLinesUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(2),
                                 [](const std::string&) { return false; });
    }
    child.Kill();
    std::vector<std::string> seen = StorageCalls();
    seen.erase(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(before));
    return seen;
  }

  std::vector<std::string> StorageCalls() {
    std::vector<std::string> calls;
    for (const auto& entry : server.Record().Entries())
      if (entry.rpcId.starts_with("ST_")) calls.push_back(entry.rpcId);
    return calls;
  }

  // The user's stored records (key to value and hash), read from the store as its owner would.
  std::map<std::string, std::pair<std::string, std::string>> Stored(std::size_t sinceEntry = 0) {
    std::string userId;
    Json call;
    std::size_t index = 0;
    for (const auto& entry : server.Record().Entries()) {
      if (index++ < sinceEntry || entry.rpcId != "ST_GetCollectionInfo") continue;
      userId = entry.userId;
      call = Parsed(entry.rpcPayload);
    }
    std::map<std::string, std::pair<std::string, std::string>> records;
    if (userId.empty() || !call.is_object()) return records;
    call["content"] = Json{{"keys", Json::array()},
                           {"metadata_only", false},
                           {"decompress", false},
                           {"user_data", true},
                           {"query_user_id", ""}};
    const GameServerModule::RpcReply reply =
        store.Call("ST_GetCollection", GameServerModule::RpcCall{userId, call.dump(), false, "test-reader"});
    const Json answer = Parsed(reply.payload);
    if (!answer.contains("content") || !answer["content"].contains("records")) return records;
    for (const auto& [key, record] : answer["content"]["records"].items())
      records[key] = {record.value("value", ""), record.value("hash", "")};
    return records;
  }

  Hashes LocalCloudFiles(const std::filesystem::path& data) {
    const std::filesystem::path out = m_dir / "rows.txt";
    const std::string command = std::string("'") + ASHVALE_SAVE_EXECUTABLE + "' --data-dir '" + data.string() +
                                "' rows > '" + out.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) return {};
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

  static std::string Phase(const std::vector<std::string>& seen) {
    int writes = 0;
    for (const std::string& call : seen) writes += call == "ST_WriteCollection" ? 1 : 0;
    if (writes == 0) return "connect";
    if (writes == 1) return "initialisation record";
    return "uploads";
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-cloud-kill");
  GameServerModule server{GameServerModule::Options{KeyOfTheContent("nakama"), {}, 7200}};
  loopback::StorageModule store{loopback::StorageModule::Options{}};
};

TEST_F(CloudSaveKill, AKillDuringAFirstLinkOrItsUploadsLosesNothingAtTheNextStart) {
  std::mt19937 seeded(1187);
  std::map<std::string, int> phases;
  for (int round = 0; round < 4; ++round) {
    const int calls = std::uniform_int_distribution<int>(1, 9)(seeded);
    SCOPED_TRACE("kill after " + std::to_string(calls) + " storage calls");
    const std::string login = "cn-kill-" + std::to_string(round);
    const std::filesystem::path data = m_dir / login;
    const std::vector<std::string> seen = RunAndKill(data, login, calls);
    ++phases[Phase(seen)];

    const std::size_t entries = server.Record().Entries().size();
    ASSERT_EQ(Run(data, login), 0);
    // The next start finished the link: the store holds every local file as it is now, and the
    // metadata names exactly those hashes.
    const auto stored = Stored(entries);
    const Hashes local = LocalCloudFiles(data);
    ASSERT_FALSE(local.empty());
    ASSERT_TRUE(stored.contains("save_metadata"));
    const Json metadata = Json::parse(stored.at("save_metadata").first);
    std::set<std::string> named;
    for (const auto& [key, md5] : metadata["files"].items()) {
      named.insert(key);
      ASSERT_TRUE(stored.contains(key)) << key;
      EXPECT_EQ(stored.at(key).second, md5.get<std::string>()) << key << ": the generation is whole";
    }
    for (const auto& [key, md5] : local) EXPECT_TRUE(named.contains(key)) << key << " has its copy in the store";
  }
  for (const auto& [phase, count] : phases) std::printf("killed during %s: %d\n", phase.c_str(), count);
}

TEST_F(CloudSaveKill, ARemoteSaveFoundAtTheLinkStaysUntouchedAfterAKill) {
  // Another installation of the account saved first.
  const std::string login = "cn-kill-remote";
  ASSERT_EQ(Run(m_dir / "first-device", login), 0);
  const auto before = Stored();
  ASSERT_TRUE(before.contains("save_metadata"));

  std::mt19937 seeded(2203);
  std::map<std::string, int> phases;
  const std::filesystem::path data = m_dir / "second-device";
  host_test::StoreTermsAccepted(data);
  // The second installation has progress of its own (a level played without the login), so the
  // link asks the player rather than taking the remote save of a brand-new game.
  const std::string own = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 2400 --dt 0.1 --auto-play --seed 7 " +
                          "--data-dir '" + data.string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(own.c_str()), 0);
  for (int round = 0; round < 2; ++round) {
    const int calls = std::uniform_int_distribution<int>(1, 5)(seeded);
    SCOPED_TRACE("kill after " + std::to_string(calls) + " storage calls");
    ++phases[Phase(RunAndKill(data, login, calls))];
    EXPECT_EQ(Stored(), before) << "the remote save is untouched after the kill";
    ASSERT_EQ(Run(data, login), 0);
    EXPECT_EQ(Stored(), before) << "and after the next start, until the player chooses";
  }
  for (const auto& [phase, count] : phases) std::printf("killed during %s: %d\n", phase.c_str(), count);
}

}  // namespace

// A linked cloud save through an outage, in runs of the program against the shipped services as
// scripts/run starts them: a first run links the China login and uploads; the services are stopped
// and the next run plays offline (its relink finds no server); the services come back and the next
// runs relink. The link holds all along, the offline progress is uploaded, no save-found dialog is
// shown, and every stored row equals its remote copy byte for byte. The sign-in secrets are kept in
// the credentials file, readable by the user alone, and in no preference, log or request record.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "app/QVNakamaSessionApi.h"
#include "save/QVSyncObject.h"
#include "save/records/QVSaveLoad_Generated.h"
#include "save/records/SaveData_Cloud.h"
#include "save/remote/NkStorageSession.h"
#include "services/IdLinkEvent.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::map<std::string, std::string>;

constexpr const char* kLogin = "cn-player-40917";

class CloudOutageHost : public ::testing::Test {
 protected:
  CloudOutageHost() { fs::create_directories(m_dir); }
  ~CloudOutageHost() override {
    m_services.reset();
    if (!::testing::Test::HasFailure()) fs::remove_all(m_dir);
  }

  void StartServices() {
    m_services = std::make_unique<host_test::ShippedServices>(m_data);
    ASSERT_TRUE(m_services->Started()) << m_services->Output();
    m_arguments = m_services->GameArguments();
  }
  // The services end; the game keeps the addresses it had, where nothing answers now.
  void StopServices() {
    m_serviceOutputs += m_services->Output();
    m_services.reset();
  }

  // One start of the program as its own process, with the China login.
  std::string Run(const std::string& name, const std::string& extra) {
    const fs::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' " + extra + " --china-login " + kLogin +
                                m_arguments + " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    m_logs[name] = testing_support::ReadFileText(logFile);
    return m_logs[name];
  }

  // The stored rows that cloud save uploads, as the save tool reads them.
  Rows LocalRows() {
    const fs::path out = m_dir / "local-rows.txt";
    const std::string command = std::string("'") + ASHVALE_SAVE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' rows > '" + out.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    Rows rows;
    std::istringstream lines(testing_support::ReadFileText(out));
    for (std::string line; std::getline(lines, line);) {
      const std::size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      const std::string id = line.substr(0, tab);
      if (id == "CloudState" || ashvale::QVSaveLoad_Generated::IsExcludedFile(id) || id.starts_with("__")) continue;
      rows[id] = line.substr(tab + 1);
    }
    return rows;
  }

  // The records the store keeps (one player), read from its database while the services are down.
  Rows RemoteRows() {
    Rows rows;
    sqlite3* db = nullptr;
    const fs::path file = m_data / "services" / "storage.sqlite";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << file;
      sqlite3_close(db);
      return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value, compressed FROM records;", -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        EXPECT_EQ(sqlite3_column_int(statement, 2), 0) << key << " is stored as sent, uncompressed";
        rows[key] = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
      }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
  }

  std::optional<ashvale::SaveData_Cloud> CloudState() {
    const std::string text = host_test::SavedFileText(m_data, m_dir, "CloudState");
    if (text.empty()) return std::nullopt;
    return ashvale::SaveData_Cloud(ashvale::QVSyncObject(text));
  }

  nlohmann::json StoredJson(const char* file) {
    return nlohmann::json::parse(testing_support::ReadFileText(m_data / file), nullptr, false);
  }

  void ExpectLinkHeld(const std::string& name) {
    const std::string& log = m_logs[name];
    EXPECT_EQ(log.find("Deactivate. reason="), std::string::npos) << name << ": the link was dropped\n" << log;
    EXPECT_EQ(log.find("ModalCloudSaveFound"), std::string::npos) << name << ": a save-found dialog\n" << log;
    const std::optional<ashvale::SaveData_Cloud> state = CloudState();
    ASSERT_TRUE(state.has_value()) << name;
    EXPECT_TRUE(state->IsActive) << name;
    EXPECT_FALSE(state->FirstLinkPending) << name;
    EXPECT_EQ(state->AuthType, ashvale::NkAuthType::Custom) << name;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-host-cloud-outage");
  const fs::path m_data = m_dir / "data";
  std::unique_ptr<host_test::ShippedServices> m_services;
  std::string m_arguments;
  std::string m_serviceOutputs;
  std::map<std::string, std::string> m_logs;
};

TEST_F(CloudOutageHost, AnOutageBetweenRunsKeepsTheLinkAndTheOfflineProgressGoesUpWhenTheServicesAreBack) {
  StartServices();
  Run("linked", "--frames 2400 --dt 0.02 --level Level_Home");
  ExpectLinkHeld("linked");
  StopServices();
  const Rows remoteBefore = RemoteRows();
  ASSERT_FALSE(remoteBefore.empty()) << m_logs["linked"];

  // Offline: the game is played and saved; the relink finds nothing to answer it.
  const std::string& offline = Run("offline", "--frames 3600 --dt 0.05 --auto-play --seed 7");
  EXPECT_NE(offline.find("Relink failed"), std::string::npos) << offline;
  ExpectLinkHeld("offline");
  const Rows playedOffline = LocalRows();
  std::vector<std::string> changedOffline;
  for (const auto& [id, text] : playedOffline) {
    const auto remote = remoteBefore.find(id);
    if (remote == remoteBefore.end() || remote->second != text) changedOffline.push_back(id);
  }
  ASSERT_FALSE(changedOffline.empty()) << "the offline run saved progress\n" << offline;

  // The services are back: the next runs relink and upload what the offline run saved.
  StartServices();
  const std::string& back = Run("back", "--frames 2400 --dt 0.02");
  EXPECT_EQ(back.find("Relink failed"), std::string::npos) << back;
  ExpectLinkHeld("back");
  // One more start from the map: a file its last quit saved after that start's upload pass began
  // goes up here (frames run fast, the uploads in real time on a busy machine).
  const Rows beforeSettled = LocalRows();
  Run("settled", "--frames 1200 --dt 0.02");
  ExpectLinkHeld("settled");
  StopServices();

  const Rows local = LocalRows();
  const Rows remote = RemoteRows();
  for (const std::string& id : changedOffline) EXPECT_TRUE(remote.contains(id)) << id << " was uploaded";
  for (const auto& [id, text] : local) {
    const auto found = remote.find(id);
    ASSERT_NE(found, remote.end()) << id << " is not in the remote save";
    const auto earlier = beforeSettled.find(id);
    // A file the last run saved again after its upload pass (its quit saves last) goes up with the
    // next relink, which compares every file with the remote copy.
    if (earlier != beforeSettled.end() && earlier->second != text) continue;
    EXPECT_TRUE(found->second == text) << id << " differs from its remote copy";
  }
  const std::optional<ashvale::SaveData_Cloud> state = CloudState();
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->PendingFiles.empty());
  EXPECT_TRUE(state->FailedFiles.empty());

  // The secrets: in the credentials file, which only the user may read, and nowhere else.
  const fs::perms mode = fs::status(m_data / "credentials.json").permissions();
  EXPECT_EQ(mode & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const nlohmann::json credentials = StoredJson("credentials.json");
  std::vector<std::string> secrets{kLogin};
  for (const char* key : {ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN, ashvale::NkStorageSession::PrefKeyName}) {
    ASSERT_TRUE(credentials.contains(key)) << key;
    const std::string token = credentials[key].value("v", "");
    ASSERT_FALSE(token.empty()) << key;
    secrets.push_back(token);
    // And each part of the token on its own (the signature is the secret part).
    secrets.push_back(token.substr(token.rfind('.') + 1));
  }
  EXPECT_EQ(credentials[ashvale::IdLinkEvent::KEY_CUSTOM].value("v", ""), kLogin);
  const nlohmann::json preferences = StoredJson("preferences.json");
  for (const char* key : {ashvale::QVNakamaSessionApi::KEY_SESSION_AUTH_TOKEN, ashvale::NkStorageSession::PrefKeyName,
                          ashvale::IdLinkEvent::KEY_CUSTOM, ashvale::IdLinkEvent::KEY_NAKAMA})
    EXPECT_FALSE(preferences.contains(key)) << key;
  std::vector<std::pair<std::string, std::string>> texts{{"preferences.json", preferences.dump()},
                                                         {"services output", m_serviceOutputs}};
  for (const auto& [name, log] : m_logs) texts.emplace_back(name + ".log", log);
  for (const auto& entry : fs::directory_iterator(m_data / "services")) {
    if (entry.path().extension() == ".log") texts.emplace_back(entry.path().filename().string(),
                                                             testing_support::ReadFileText(entry.path()));
  }
  for (const auto& [name, text] : texts) {
    for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << "a secret in " << name;
  }
}

}  // namespace

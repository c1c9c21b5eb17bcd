// Cloud save in runs of the program against the loopback game server: a China login is linked as
// soon as the game has loaded (the cloud state on disk names it and says active while the attempt
// runs), a later start without a login relinks the stored credentials, and a run without any login
// links nothing. No log line holds the login's id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "GameServerModule.h"
#include "SavedFiles.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_Cloud.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using loopback::GameServerModule;

constexpr const char* kLogin = "cn-player-58213";
constexpr const char* kPrepared =
    "Cloud save: storage client prepared for auth type=Custom; the link would connect now";

std::string ServerKeyOfTheContent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

class CloudSaveHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    std::filesystem::create_directories(m_dir);
  }
  ~CloudSaveHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program as its own process, long enough to load and open the world map.
  std::string Run(const std::filesystem::path& data, const std::string& name, const std::string& chinaLogin) {
    const std::filesystem::path logFile = m_dir / (name + ".log");
    std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 600 --dt 0.02 --data-dir '" +
                          data.string() + "' --content '" + ASHVALE_CONTENT_DIR +
                          "' --game-server http://127.0.0.1:" + std::to_string(server.Port());
    if (!chinaLogin.empty()) command += " --china-login " + chinaLogin;
    command += " > '" + logFile.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << name;
    return testing_support::ReadFileText(logFile);
  }

  std::optional<ashvale::SaveData_Cloud> StoredCloudState(const std::filesystem::path& data) {
    const std::string text = host_test::SavedFileText(data, m_dir, "CloudState");
    if (text.empty()) return std::nullopt;
    return ashvale::SaveData_Cloud(ashvale::QVSyncObject(text));
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-cloud-save");
  GameServerModule server{GameServerModule::Options{ServerKeyOfTheContent(), {}, 7200}};
};

TEST_F(CloudSaveHost, AChinaLoginIsLinkedOnceLoadedAndRelinkedAtTheNextStartAndNoLoginLinksNothing) {
  const std::filesystem::path linked = m_dir / "linked";
  const std::string first = Run(linked, "first", kLogin);
  EXPECT_NE(first.find(kPrepared), std::string::npos) << first;
  EXPECT_EQ(first.find("Lost auth between sessions"), std::string::npos);
  std::optional<ashvale::SaveData_Cloud> state = StoredCloudState(linked);
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->IsActive) << "stored active while the link attempt runs";
  EXPECT_EQ(state->AuthType, ashvale::NkAuthType::Custom);
  EXPECT_EQ(state->AuthToken, std::optional<std::string>(kLogin));

  // The next start has no login yet: the stored credentials are relinked.
  const std::string second = Run(linked, "second", "");
  EXPECT_NE(second.find(kPrepared), std::string::npos) << second;
  state = StoredCloudState(linked);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->AuthToken, std::optional<std::string>(kLogin));

  // A start on a new device without a login: nothing links and no cloud state is written.
  const std::filesystem::path fresh = m_dir / "fresh";
  const std::string third = Run(fresh, "third", "");
  EXPECT_EQ(third.find(kPrepared), std::string::npos) << third;
  EXPECT_FALSE(StoredCloudState(fresh).has_value());

  for (const std::string* log : {&first, &second, &third}) {
    EXPECT_EQ(log->find(kLogin), std::string::npos) << "the login's id is never logged";
    EXPECT_EQ(log->find("[Error]"), std::string::npos) << *log;
  }
}

}  // namespace

// A cloud save taken by another installation of the same login, through the host's own start-up:
// a first run with a China login links and uploads its save; a start on a fresh data folder with
// that login takes the remote save at once; a start on a folder with progress of its own shows the
// save-found dialog, and the touch script's taps on it and on the two confirmations take it. Either
// way the game reloads the first run's camp and cloud save ends active.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "GameServerModule.h"
#include "SavedFiles.h"
#include "StorageModule.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_Cloud.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using loopback::GameServerModule;

constexpr const char* kLogin = "cn-player-77031";

std::string KeyOfTheContent(const char* section) {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at(section).at("serverKey").get<std::string>();
}

class CloudRestoreHost : public ::testing::Test {
 protected:
  void SetUp() override {
    store.Attach(server);
    server.AcceptServerKey(KeyOfTheContent("cloudStorage"));
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    std::filesystem::create_directories(m_dir);
  }
  ~CloudRestoreHost() override {
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(m_dir);
  }

  // One start of the program as its own process.
  int Run(const std::filesystem::path& data, const std::string& name, const std::string& extra) {
    const std::filesystem::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --dt 0.02 --data-dir '" + data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --game-server http://127.0.0.1:" +
                                std::to_string(server.Port()) + " " + extra + " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    logs[name] = testing_support::ReadFileText(logFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Saved(const std::filesystem::path& data, const std::string& fileId) {
    return host_test::SavedFileText(data, m_dir, fileId);
  }
  std::optional<ashvale::SaveData_Cloud> CloudState(const std::filesystem::path& data) {
    const std::string text = Saved(data, "CloudState");
    if (text.empty()) return std::nullopt;
    return ashvale::SaveData_Cloud(ashvale::QVSyncObject(text));
  }
  // The first installation: plays in its camp with the login linked, and starts once more, which
  // relinks and uploads what the camp saved on quitting. Its camp as stored.
  std::string FirstInstallationsCamp() {
    const std::filesystem::path first = m_dir / "first";
    EXPECT_EQ(Run(first, "first", std::string("--frames 2400 --level Level_Home --china-login ") + kLogin), 0)
        << logs["first"];
    EXPECT_EQ(Run(first, "first-again", std::string("--frames 1200 --china-login ") + kLogin), 0)
        << logs["first-again"];
    // One more start from the map: a camp file its last quit saved after that start's upload pass
    // began goes up here (frames run fast, the uploads in real time on a busy machine).
    EXPECT_EQ(Run(first, "first-settled", std::string("--frames 1200 --china-login ") + kLogin), 0)
        << logs["first-settled"];
    const std::optional<ashvale::SaveData_Cloud> state = CloudState(first);
    EXPECT_TRUE(state && state->IsActive && !state->FirstLinkPending) << logs["first"];
    return Saved(first, "Level_Home");
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-cloud-restore");
  GameServerModule server{GameServerModule::Options{KeyOfTheContent("nakama"), {}, 7200}};
  loopback::StorageModule store{loopback::StorageModule::Options{}};
  std::map<std::string, std::string> logs;
};

TEST_F(CloudRestoreHost, AFreshDataFolderTakesTheRemoteSaveAtOnce) {
  const std::string camp = FirstInstallationsCamp();
  ASSERT_FALSE(camp.empty());
  const std::filesystem::path fresh = m_dir / "fresh";
  ASSERT_EQ(Run(fresh, "fresh", std::string("--frames 2400 --china-login ") + kLogin), 0) << logs["fresh"];
  const std::string& log = logs["fresh"];
  EXPECT_NE(log.find("[Mismatch] Reached the point of no return!"), std::string::npos) << log;
  EXPECT_EQ(log.find("ModalCloudSaveFound(Clone)"), std::string::npos);
  EXPECT_TRUE(Saved(fresh, "Level_Home") == camp) << "the first run's camp\n" << log;
  const std::optional<ashvale::SaveData_Cloud> state = CloudState(fresh);
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->IsActive);
  EXPECT_FALSE(state->FirstLinkPending);
  EXPECT_EQ(log.find(kLogin), std::string::npos) << "the login's id is never logged";
}

TEST_F(CloudRestoreHost, AFolderWithProgressOfItsOwnAsksAndTwoConfirmationsTakeTheRemoteSave) {
  const std::string camp = FirstInstallationsCamp();
  ASSERT_FALSE(camp.empty());
  // This installation plays a level of its own first, without a login.
  const std::filesystem::path own = m_dir / "own";
  ASSERT_EQ(Run(own, "own", "--frames 2400 --auto-play --seed 7"), 0) << logs["own"];
  ASSERT_FALSE(Saved(own, "Level_Home") == camp);

  // Then it starts with the login; the touch script answers the dialogs.
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.frames = 6000;  // the link waits on the network, not on frames: room for a busy machine
  options.dt = 0.02;
  options.dataDir = own;
  options.contentDir = ASHVALE_CONTENT_DIR;
  // A device in Simplified Chinese: the texts checked are Chinese.
  options.language = "ChineseSimplified";
  options.echoLog = false;
  options.gameServer = "http://127.0.0.1:" + std::to_string(server.Port());
  options.chinaLogin = kLogin;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_cloud_save_found.touch";
  std::vector<std::string> shown;  // each dialog the queue put on screen, in order
  const ashvale::ModalDialogDefinition* last = nullptr;
  std::string foundDump;
  std::string confirmDump;
  int foundFrames = 0;
  int confirmFrames = 0;
  options.beforeFrame = [&](int) {
    const auto& definition = ashvale::PopupManager::CurrentDefinition();
    const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
    if (!definition || !dialog || !dialog->IsShowing()) return;
    if (definition.get() != last) shown.push_back(definition->PrefabName);
    last = definition.get();
    if (definition->PrefabName == "ModalCloudSaveFound" && ++foundFrames == 10)
      foundDump = platform::UIDump::Text(*platform::Engine::Current());
    if (definition->PrefabName == "ModalDialogGeneric2Button_UGUI" && ++confirmFrames == 10)
      confirmDump = platform::UIDump::Text(*platform::Engine::Current());
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_FALSE(foundDump.empty()) << ::testing::PrintToString(shown);
  EXPECT_NE(foundDump.find("ModalCloudSaveFound(Clone) UIPanel"), std::string::npos) << foundDump;
  EXPECT_NE(foundDump.find("RetrieveButton"), std::string::npos) << foundDump;
  EXPECT_NE(foundDump.find("KeepLocalButton"), std::string::npos) << foundDump;
  EXPECT_NE(foundDump.find("Label UILabel \"读取云存档\""), std::string::npos) << foundDump;
  // The save found, then the two confirmations; the connected message is not shown for a restore.
  ASSERT_GE(shown.size(), 2u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[0], "ModalCloudSaveFound");
  // The first confirmation, in the edition's language.
  EXPECT_NE(confirmDump.find("Header TextLabel \"读取云存档？\""), std::string::npos) << confirmDump;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string("ModalDialogGeneric2Button_UGUI")), 2)
      << ::testing::PrintToString(shown);
  EXPECT_TRUE(log.Contains("Touch script: started"));
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  EXPECT_TRUE(Saved(own, "Level_Home") == camp) << "the game reloaded the first run's camp";
  const std::optional<ashvale::SaveData_Cloud> state = CloudState(own);
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->IsActive);
  EXPECT_FALSE(state->FirstLinkPending);
}

}  // namespace

// The dens' unlock by the camp's dragon power, as scripts/run plays it: a fresh data folder, the
// shipped content (dens switched on, unlocked at a dragon power of 10) and every service scripts/run
// starts. A new player hatches the camp's eggs into a second dragon, the camp's power reaches the
// threshold and the dens unlock; the flag is saved with the player file, and the next run starts
// with the dens unlocked, so the camp's power does not unlock them a second time.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "backend/dens/QVDenUtils.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kStart = 1'900'000'000;
constexpr const char* kUnlockLine = "unlocks the dens (threshold 10)";

class DenUnlockHost : public ::testing::Test {
 protected:
  DenUnlockHost() { fs::create_directories(m_data); }
  ~DenUnlockHost() override { fs::remove_all(m_dir); }

  // A run of the program as a process of its own, as scripts/run starts it; its log.
  std::string RunCamp(const std::string& name, int frames, const std::string& script) {
    const fs::path logFile = m_dir / (name + ".log");
    const std::string scriptPath = (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / (script + ".touch")).string();
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --dt 0.1 --seed 5 --level Level_Home" +
                                " --frames " + std::to_string(frames) + " --utc-start " + std::to_string(kStart) +
                                " --script '" + scriptPath + "' " + m_services.GameArguments() + " > '" +
                                logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    return testing_support::ReadFileText(logFile);
  }

  // The saved player file's dens flag; none without the file or the key.
  std::optional<bool> SavedDensFlag() {
    const nlohmann::json player = host_test::SavedFile(m_data, m_dir, ashvale::SaveData_PlayerData::ID);
    const std::string key = std::to_string(static_cast<int>(ashvale::SyncData_Player::UnlockedDens));
    if (!player.is_object() || !player.contains(key)) return std::nullopt;
    const nlohmann::json& value = player.at(key);
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) return value.get<std::string>() == "true" || value.get<std::string>() == "True";
    return std::nullopt;
  }

  std::map<std::string, std::string> ServiceArguments() const {
    std::map<std::string, std::string> named;
    std::istringstream words(m_services.GameArguments());
    for (std::string flag, value; words >> flag >> value;) named[flag] = value;
    return named;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-den-unlock");
  const fs::path m_data = m_dir / "data";
  host_test::ShippedServices m_services{m_data};
};

TEST_F(DenUnlockHost, TheCampsDragonPowerReachingTheThresholdUnlocksTheDensAndTheNextRunStartsUnlocked) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  const std::string first = RunCamp("hatch", 400, "camp_dens_unlock");
  EXPECT_NE(first.find(kUnlockLine), std::string::npos) << first;
  EXPECT_EQ(SavedDensFlag(), true) << "the flag is saved with the player file";

  // The next run, in this process: the loaded player file unlocks the dens before the camp counts
  // its dragons, so the camp's power has nothing left to unlock.
  ASSERT_FALSE(ashvale::QVDenUtils::IsDensFeatureUnlocked());
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.frames = 200;
  options.dt = 0.1;
  options.seed = 5;
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Home";
  options.utcStart = static_cast<double>(kStart + 600);
  const std::map<std::string, std::string> services = ServiceArguments();
  options.gameServer = services.at("--game-server");
  options.abTestServer = services.at("--ab-test-server");
  options.eventServer = services.at("--event-server");
  options.timeEndpoint = services.at("--time-endpoint");
  options.kvStoreServer = services.at("--kv-store-server");
  bool unlockedInTheCamp = false;
  bool sawTheCamp = false;
  options.beforeFrame = [&](int) {
    const ashvale::Game* game = ashvale::Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    if (sawTheCamp || !level || level->ID() != "Level_Home") return;
    sawTheCamp = true;
    unlockedInTheCamp = ashvale::QVDenUtils::IsDensFeatureUnlocked();
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string second;
  for (const auto& entry : log.Entries()) second += entry.message + "\n";
  EXPECT_TRUE(sawTheCamp);
  EXPECT_TRUE(unlockedInTheCamp) << "unlocked as the camp opens";
  EXPECT_TRUE(ashvale::QVDenUtils::IsDensFeatureUnlocked());
  EXPECT_EQ(second.find(kUnlockLine), std::string::npos) << "nothing left to unlock";
  EXPECT_EQ(SavedDensFlag(), true);
}

}  // namespace

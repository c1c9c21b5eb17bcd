// The dens' unlock counts the camp's dragon power wherever the player is, as scripts/run plays it: a
// fresh data folder, the shipped content and every service scripts/run starts. A new player's first
// start (the auto-play) plays the harvest festival's level, whose own dragons reach the dens'
// threshold while the camp has no dragon power saved: the dens stay locked there. The next start
// opens the camp, where the auto-play hatches the camp's eggs: the camp's power reaches the
// threshold and the dens unlock in the camp.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "app/AshvaleAppConfig.h"
#include "backend/dens/QVDenUtils.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "game/Game.h"
#include "game/GameBoardHooks.h"
#include "game/Level.h"
#include "host/Host.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEventLevel = "Level_Event_Harvest_1";
constexpr const char* kUnlockLine = "unlocks the dens";

class DensUnlockHost : public ::testing::Test {
 protected:
  DensUnlockHost() { fs::create_directories(m_data); }
  ~DensUnlockHost() override { fs::remove_all(m_dir); }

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

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-dens-unlock");
  const fs::path m_data = m_dir / "data";
  host_test::ShippedServices m_services{m_data};
};

// What the first start saw in the event level: the highest tally of its board, the camp's power
// there and whether the dens were unlocked while the level played.
struct InTheLevel {
  bool played = false;
  int highestTally = 0;
  int campPower = -1;
  bool unlocked = false;
};

TEST_F(DensUnlockHost, ALevelsDragonsDoNotUnlockTheDensButTheCampsPowerAtTheThresholdDoes) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  // The first start, in this process: the auto-play enters the live event's level from the map.
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.frames = 3600;
  options.dt = 0.1;
  options.seed = 5;
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.autoPlay = true;
  host_test::PointAtServices(options, m_services.GameArguments());
  InTheLevel seen;
  int threshold = 0;
  options.beforeFrame = [&](int) {
    const ashvale::Game* game = ashvale::Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    if (!level || level->ID() != kEventLevel || ashvale::Game::GameState() != ashvale::GameStateID::InLevel) return;
    const std::shared_ptr<const ashvale::BoardContext> context = ashvale::GameBoardHooks::Context();
    seen.played = true;
    seen.highestTally = std::max(seen.highestTally, context->Registries().TotalDragonPower);
    seen.campPower = std::max(seen.campPower, ashvale::DrawnObject::GetCampDragonPower(*context));
    seen.unlocked = seen.unlocked || ashvale::QVDenUtils::IsDensFeatureUnlocked();
    threshold = ashvale::AshvaleAppConfig::DEN_UNLOCK_DRAGON_POWER_THRESHOLD();
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string first;
  for (const auto& entry : log.Entries()) first += entry.message + "\n";
  ASSERT_TRUE(seen.played) << first;
  ASSERT_GT(threshold, 0);
  EXPECT_GE(seen.highestTally, threshold) << "the level's own dragons reach the threshold";
  EXPECT_LT(seen.campPower, threshold) << "the camp's do not";
  EXPECT_FALSE(seen.unlocked);
  EXPECT_THAT(first, ::testing::Not(::testing::HasSubstr(kUnlockLine)));
  EXPECT_NE(SavedDensFlag(), true);

  // The next start, as a process of its own, in the camp: its eggs hatch a second dragon.
  const fs::path logFile = m_dir / "camp.log";
  host_test::StoreTermsAccepted(m_data);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                              "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --dt 0.1 --seed 5 --level Level_Home --frames 600 --auto-play " +
                              m_services.GameArguments() + " > '" + logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string camp = testing_support::ReadFileText(logFile);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << camp;
  const std::string unlock = "The camp's dragon power " + std::to_string(threshold) + " unlocks the dens (threshold " +
                             std::to_string(threshold) + ")";
  const std::size_t unlocked = camp.find(unlock);
  ASSERT_NE(unlocked, std::string::npos) << camp;
  const std::size_t campPlays = camp.find("Level Level_Home: state Playing");
  ASSERT_NE(campPlays, std::string::npos) << camp;
  EXPECT_LT(campPlays, unlocked) << "unlocked in the camp as it plays";
  EXPECT_EQ(SavedDensFlag(), true);
}

}  // namespace

// The engine's custom events and the attribution milestones of a fresh run as scripts/run makes it:
// the program beside the loopback services, a new data folder and the auto-play, which wins the
// first level. The engine's events are in the log as "Analytics (engine): <name> <json>", the
// milestones as ordinary "Analytics: <name> {}" events. A second start sends the first level's
// milestone no more. On another new folder the player turns the data toggle off in the settings
// dialog (taps on the world map); the next start sends no engine event at all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "DefaultRun.h"
#include "SavedFiles.h"
#include "TermsAccepted.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

int Count(const std::string& log, const std::string& fragment) {
  int count = 0;
  for (std::size_t at = log.find(fragment); at != std::string::npos; at = log.find(fragment, at + 1)) ++count;
  return count;
}

class EngineCustomEventsHost : public ::testing::Test {
 protected:
  ~EngineCustomEventsHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program on the data folder, beside its services; the log's text.
  std::string Run(const std::filesystem::path& data, const host_test::DefaultRunServices& services,
                  const std::string& how, const std::string& name) {
    const std::filesystem::path logFile = m_dir / (name + ".log");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR + "' " +
                                how + services.Arguments() + " --data-dir '" + data.string() + "' > '" +
                                logFile.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << name;
    return testing_support::ReadFileText(logFile);
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-engine-events");
};

TEST_F(EngineCustomEventsHost, TheFirstWinSendsItsMilestoneOnceAndTheEngineEventsWhileDataSharingIsOn) {
  const std::filesystem::path data = m_dir / "data";
  std::filesystem::create_directories(data);
  host_test::DefaultRunServices services(data);
  ASSERT_TRUE(services.Problem().empty()) << services.Problem();
  host_test::StoreTermsAccepted(data);

  const std::string first = Run(data, services, "--frames 900 --dt 0.1 --auto-play --seed 7", "first");
  ASSERT_EQ(Count(first, "Level Level_Start_1: the level statistics are saved (won 1 times)"), 1) << first;
  EXPECT_EQ(Count(first, "Analytics: event_level_1_complete {}"), 1) << first;
  EXPECT_EQ(Count(first, R"(Analytics (engine): LevelFirstWin {"level_id":"Level_Start_1"})"), 1) << first;
  EXPECT_GE(Count(first, R"(Analytics (engine): Level_Load {"level_id":"Level_Start_1","result":"success"})"), 1)
      << first;
  // Every level start hands the attribution core its conversion id: the first starts count 1.
  EXPECT_GE(Count(first, "[ConversionEvent] levels_start_1"), 1) << first;
  // The milestone is remembered in the saved metrics record.
  const nlohmann::json metrics = host_test::SavedFile(data, m_dir, "_InnerMetrics");
  ASSERT_TRUE(metrics.is_object()) << "the metrics record is saved";
  EXPECT_NE(metrics.dump().find("event_level_1_complete"), std::string::npos) << metrics.dump();

  const std::string second = Run(data, services, "--frames 300 --dt 0.1 --auto-play --seed 7", "second");
  EXPECT_EQ(Count(second, "Analytics: event_level_1_complete"), 0) << second;
  EXPECT_GE(Count(second, "Analytics (engine): Level_Load"), 1) << second;
  EXPECT_TRUE(services.Stop());
}

TEST_F(EngineCustomEventsHost, TheDataToggleTurnedOffInTheSettingsStopsEngineEventsAcrossARestart) {
  const std::filesystem::path data = m_dir / "data";
  std::filesystem::create_directories(data);
  host_test::DefaultRunServices services(data);
  ASSERT_TRUE(services.Problem().empty()) << services.Problem();
  host_test::StoreTermsAccepted(data);

  const std::string script = (std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_data_off.touch").string();
  const std::string off = Run(data, services, "--frames 200 --dt 0.1 --script '" + script + "'", "off");
  EXPECT_EQ(Count(off, "touch script: no UI object"), 0) << off;
  EXPECT_GE(Count(off, "UI: dialog closed ModalSettings-China"), 1) << off;
  const nlohmann::json metrics = host_test::SavedFile(data, m_dir, "_InnerMetrics");
  ASSERT_TRUE(metrics.is_object()) << "the metrics record is saved";
  EXPECT_EQ(metrics["4"], false) << metrics.dump();

  const std::string next = Run(data, services, "--frames 900 --dt 0.1 --auto-play --seed 7", "next");
  ASSERT_GE(Count(next, "Game: the level Level_Start_1 is built"), 1) << next;
  EXPECT_EQ(Count(next, "Analytics (engine):"), 0) << next;
  // The ordinary analytics and the milestones are not the engine's: they go on.
  EXPECT_GE(Count(next, "Analytics: "), 1);
  EXPECT_TRUE(services.Stop());
}

}  // namespace

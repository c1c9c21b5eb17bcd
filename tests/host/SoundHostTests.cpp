// What a player hears, from the program itself: a new player's start plays the world map, enters
// the first level and plays it by itself; the session summary lists the sounds that played (the
// level panel's page flip and the merge among them) and the music tracks of the map and the level,
// and no sound asked for is missing from the sound tables.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;

class SoundHost : public ::testing::Test {
 protected:
  ~SoundHost() override { std::filesystem::remove_all(m_dir); }

  int Run(const std::string& arguments, const std::filesystem::path& logFile) {
    std::filesystem::create_directories(m_dir);
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' " + arguments + " --data-dir '" +
                                (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" +
                                logFile.string() + "' 2>&1";
    return std::system(command.c_str());
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-sound");
};

TEST_F(SoundHost, TheSessionSummaryListsTheSoundsAndMusicOfAnAutoPlayedLevel) {
  ASSERT_EQ(Run("--frames 3600 --dt 0.1 --seed 7 --auto-play", m_dir / "run.log"), 0);
  const std::string log = testing_support::ReadFileText(m_dir / "run.log");
  ASSERT_NE(log.find("Session: playing Level_Start_1"), std::string::npos) << log;
  std::smatch merges;
  ASSERT_TRUE(std::regex_search(log, merges, std::regex("Session: (\\d+) merges")));
  ASSERT_GE(std::stoi(merges[1]), 1) << "the auto-play merged";

  std::smatch sounds;
  ASSERT_TRUE(std::regex_search(log, sounds, std::regex("Session: sounds: (\\d+) played \\(([^)]*)\\); music: (.*)")))
      << log;
  EXPECT_GE(std::stoi(sounds[1]), 2);
  const std::string clips = sounds[2];
  EXPECT_TRUE(std::regex_search(clips, std::regex("(^|, )page_flip_\\d x\\d+"))) << "the level's panel: " << clips;
  EXPECT_TRUE(std::regex_search(clips, std::regex("(^|, )match_\\d x\\d+"))) << "the merge: " << clips;
  const std::string music = sounds[3];
  EXPECT_NE(music.find("Music_WorldMap"), std::string::npos) << music;
  EXPECT_TRUE(music.find("Music_LevelFriendly") != std::string::npos ||
              music.find("Music_LevelSuspense") != std::string::npos)
      << "the level's track: " << music;
  EXPECT_EQ(Count(log, "[AudioManager] Tried to load undefined"), 0u) << log;
  EXPECT_EQ(Count(log, "[AudioManager] Failed to load AudioClip"), 0u) << log;
  EXPECT_EQ(Count(log, "[AudioManager] Invalid"), 0u) << log;
}

}  // namespace

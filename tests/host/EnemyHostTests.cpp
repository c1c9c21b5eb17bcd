// The zomblin meadow played by the program itself, as separate processes on one data folder: the
// first start enters the level, its director places nexus objects, the nexuses bring zomblins and
// the quit saves the level with the director's record and the spawned nexuses; the second start
// builds the level from that save, with the director's count kept and no nexus spawning twice.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;

class EnemyHost : public ::testing::Test {
 protected:
  ~EnemyHost() override { std::filesystem::remove_all(m_dir); }

  int Start(const std::string& name, int frames) {
    std::filesystem::create_directories(m_dir);
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 7 --level Level_Zomblin_1 --data-dir '" + (m_dir / "data").string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' > '" + (m_dir / (name + ".log")).string() +
                                "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  nlohmann::json SavedFile(const std::string& fileId) { return host_test::SavedFile(m_dir / "data", m_dir, fileId); }
  // The saved level's nexus records (key 16 of an object record).
  static std::size_t SpawnedNexuses(const nlohmann::json& level) {
    std::size_t count = 0;
    for (const auto& [guid, object] : level["2"].items())
      if (object.contains("16") && object["16"].value("1", false)) ++count;
    return count;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-enemies");
};

TEST_F(EnemyHost, TheDirectorsZomblinsAppearAndTheLevelSaveKeepsThemAcrossARestart) {
  // About 3 s of start-up, then 30 s in the meadow: two spawn intervals of 5 s, then the attempts.
  ASSERT_EQ(Start("first", 330), 0) << Log("first");
  const std::string first = Log("first");
  EXPECT_EQ(Count(first, "Level Level_Zomblin_1: built fresh from its map"), 1u) << first;
  EXPECT_GE(Count(first, "EnemyDirector: Nexus_Zomblin1_Root placed"), 1u) << first;
  EXPECT_GE(Count(first, "Enemy nexus: Zomblin_1_Root appears"), 1u) << first;
  EXPECT_EQ(Count(first, "[Error]"), 0u) << first;

  const nlohmann::json saved = SavedFile("Level_Zomblin_1");
  ASSERT_TRUE(saved.is_object()) << "the level's file is in the save database";
  ASSERT_TRUE(saved.contains("6")) << "the director's record: " << saved.dump();
  const int spawned = saved["6"]["4"].get<int>();
  EXPECT_GE(spawned, 1);
  EXPECT_EQ(saved["6"]["13"], 1) << "the cave's item level at set-up";
  const std::size_t nexuses = SpawnedNexuses(saved);
  EXPECT_GE(nexuses, 1u);

  // The restart: the level comes back from its save and its spawned nexuses make no second enemy.
  ASSERT_EQ(Start("second", 100), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "Level Level_Zomblin_1: built from its save"), 1u) << second;
  EXPECT_LE(Count(second, "Enemy nexus: Zomblin_1_Root appears"), Count(second, "EnemyDirector: Nexus_Zomblin1_Root placed"))
      << "only nexuses placed in this run spawn: " << second;
  EXPECT_EQ(Count(second, "[Error]"), 0u) << second;
  const nlohmann::json again = SavedFile("Level_Zomblin_1");
  ASSERT_TRUE(again.contains("6"));
  EXPECT_GE(again["6"]["4"].get<int>(), spawned) << "the director's count is kept";
  EXPECT_GE(SpawnedNexuses(again), nexuses);
}

}  // namespace

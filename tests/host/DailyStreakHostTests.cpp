// The daily streak's start in the shipped game: a fresh data folder beside every service scripts/run
// starts, the load's streak step asking the key-value store for its record, reading the streak
// sheets and saving the player's streak record with the intro group's days; the next start on the
// same folder reads that record back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ContentCopy.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class DailyStreakHost : public ::testing::Test {
 protected:
  ~DailyStreakHost() override { fs::remove_all(m_dir); }

  int Start(const std::string& name, const std::string& services) {
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --frames 200 --dt 0.1 --seed 5" + services + " --data-dir '" + m_data.string() +
                                "' > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  // The streak record of the saved player data (member 60), null when there is none.
  nlohmann::json StreakRecord() const {
    const nlohmann::json player = host_test::SavedFile(m_data, m_dir, "_playerData");
    return player.is_object() && player.contains("60") ? player["60"] : nlohmann::json();
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-daily-streak");
  const fs::path m_data = m_dir / "data";
};

TEST_F(DailyStreakHost, AFreshStartLoadsTheStreakLockedAndTheNextStartReadsItsRecordBack) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();

  ASSERT_EQ(Start("first", services.GameArguments()), 0) << Log("first");
  const std::string first = Log("first");
  EXPECT_EQ(host_test::Count(first, "Step: DailyStreakLoadModule Optional: False  Result: <color=green>Success</color>"), 1u)
      << "the streak's load step";
  EXPECT_EQ(host_test::Count(first, "Loaded KvStore av_daily_streak."), 1u) << "the key-value store's entry";
  // A new camp is below the unlock's dragon power.
  EXPECT_EQ(host_test::Count(first, "DailyStreak: the state is Locked"), 1u) << first;
  EXPECT_EQ(host_test::Count(first, "Found invalid reward data"), 0u) << first;
  EXPECT_EQ(host_test::Count(first, "in Day Config!"), 0u) << first;
  EXPECT_EQ(host_test::Count(first, "Failed to load"), 0u) << first;

  const nlohmann::json record = StreakRecord();
  ASSERT_TRUE(record.is_object()) << host_test::SavedFileText(m_data, m_dir, "_playerData");
  EXPECT_EQ(record["3"], "Group_Intro_Conservative");
  EXPECT_EQ(record["12"], "bucket_01");
  // The day entries as the save writes a list: an object by position.
  ASSERT_TRUE(record["2"].is_object()) << record.dump();
  ASSERT_EQ(record["2"].size(), 7u) << record.dump();
  EXPECT_EQ(record["2"]["0"]["0"], "Intro_D1");
  EXPECT_EQ(record["2"]["6"]["0"], "Intro_D7");

  ASSERT_EQ(Start("second", services.GameArguments()), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(host_test::Count(second, "DailyStreak: the state is Locked"), 1u) << second;
  const nlohmann::json again = StreakRecord();
  EXPECT_EQ(again["3"], record["3"]);
  EXPECT_EQ(again["2"], record["2"]) << "the same day entries, none added twice";
}

}  // namespace

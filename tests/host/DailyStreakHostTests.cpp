// The daily streak's start in the shipped game: a fresh data folder beside every service scripts/run
// starts, the load's streak step asking the key-value store for its record, whose shipped entry
// switches the streak off (the camp's daily chest takes its place): the streak stays disabled and
// saves no days for the player; the next start on the same folder does the same.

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

TEST_F(DailyStreakHost, AFreshStartLoadsTheShippedRecordWhichKeepsTheStreakOffAndSoDoesTheNextStart) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();

  ASSERT_EQ(Start("first", services.GameArguments()), 0) << Log("first");
  const std::string first = Log("first");
  EXPECT_EQ(host_test::Count(first, "Step: DailyStreakLoadModule Optional: False  Result: <color=green>Success</color>"), 1u)
      << "the streak's load step";
  EXPECT_EQ(host_test::Count(first, "Loaded KvStore av_daily_streak."), 1u) << "the key-value store's entry";
  // The shipped entry is not active: the streak never leaves its disabled state.
  EXPECT_EQ(host_test::Count(first, "DailyStreak: the state is Disabled"), 1u) << first;
  EXPECT_EQ(host_test::Count(first, "DailyStreak: the state is Locked"), 0u) << first;
  EXPECT_EQ(host_test::Count(first, "Found invalid reward data"), 0u) << first;
  EXPECT_EQ(host_test::Count(first, "in Day Config!"), 0u) << first;
  EXPECT_EQ(host_test::Count(first, "Failed to load"), 0u) << first;

  // No group, bucket or day entries are chosen for a player without the streak.
  const nlohmann::json record = StreakRecord();
  if (record.is_object()) {
    EXPECT_FALSE(record.contains("3") && record["3"].is_string() && !record["3"].get<std::string>().empty()) << record.dump();
    EXPECT_FALSE(record.contains("2") && !record["2"].empty()) << record.dump();
  }

  ASSERT_EQ(Start("second", services.GameArguments()), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(host_test::Count(second, "DailyStreak: the state is Disabled"), 1u) << second;
  EXPECT_EQ(host_test::Count(second, "DailyStreak: the state is Locked"), 0u) << second;
  EXPECT_EQ(StreakRecord(), record) << "the record as the first start left it";
}

}  // namespace

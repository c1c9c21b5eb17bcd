// The treasure tower's start-up in the shipped game: a fresh data folder beside every service
// scripts/run starts, the load's tower step reading the key-value store's record, the five sheets and
// the loot tables, and the "TreasureTower" row it saves with its rotating theme; and the same start
// with the store's record switched off.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "ContentCopy.h"
#include "KvStoreServer.h"
#include "ShippedServices.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class TreasureTowerHost : public ::testing::Test {
 protected:
  ~TreasureTowerHost() override { fs::remove_all(m_dir); }

  int Start(const fs::path& content, const std::string& services) {
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + content.string() +
                                "' --frames 200 --dt 0.1 --seed 5" + services + " --data-dir '" + m_data.string() +
                                "' > '" + (m_dir / "run.log").string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log() const { return testing_support::ReadFileText(m_dir / "run.log"); }

  // The stored row of a file, as the save tool prints it; empty when there is none.
  std::string Row(const std::string& file) const {
    const fs::path out = m_dir / "rows.txt";
    const std::string command = std::string("'") + ASHVALE_SAVE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' rows > '" + out.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::istringstream lines(testing_support::ReadFileText(out));
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(file + "\t", 0) == 0) return line.substr(file.size() + 1);
    return {};
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-tower");
  const fs::path m_data = m_dir / "data";
};

TEST_F(TreasureTowerHost, AFreshStartInitialisesTheTowerAndSavesItsRotatingTheme) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  ASSERT_EQ(Start(ASHVALE_CONTENT_DIR, services.GameArguments()), 0) << Log();
  const std::string log = Log();
  // The first theme in rotation order takes over from the placeholder of the first refresh.
  EXPECT_EQ(host_test::Count(log, "TreasureTower: Treasure Tower initialized with theme TT_Theme_Classic"), 1u) << log;
  EXPECT_EQ(host_test::Count(log, "Could not initialize!"), 0u) << log;
  EXPECT_EQ(host_test::Count(log, "No Rarity specified"), 0u) << log;
  EXPECT_EQ(host_test::Count(log, "Invalid MatchObjectDefinition"), 0u) << log;

  const std::string row = Row("TreasureTower");
  ASSERT_FALSE(row.empty()) << testing_support::ReadFileText(m_dir / "rows.txt");
  // The rotating event names the theme, started at the run's synchronised time.
  EXPECT_NE(row.find("TT_Theme_Classic"), std::string::npos) << row;
  EXPECT_EQ(row.find("TT_Theme_Frost"), std::string::npos) << row;
}

TEST_F(TreasureTowerHost, WithTheRecordSwitchedOffTheTowerStaysOffAndSavesNothing) {
  const fs::path content = host_test::CopyContent(m_dir);
  const fs::path kvstore = content / "config" / "kvstore.json";
  nlohmann::json entries = nlohmann::json::parse(testing_support::ReadFileText(kvstore));
  for (auto& entry : entries["entries"])
    if (entry["key"] == "av_treasure_tower") entry["data"]["active"] = false;
  host_test::WriteText(kvstore, entries.dump());
  fs::create_directories(m_data);
  host_test::KvStoreServer store(content);
  ASSERT_EQ(Start(ASHVALE_CONTENT_DIR, store.Argument()), 0) << Log();
  const std::string log = Log();
  EXPECT_EQ(host_test::Count(log, "Could not initialize! No Experiment Data, or it is not active"), 1u) << log;
  EXPECT_EQ(host_test::Count(log, "Treasure Tower initialized"), 0u) << log;
  EXPECT_TRUE(Row("TreasureTower").empty());
}

}  // namespace

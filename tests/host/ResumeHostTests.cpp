// The whole game from the program, twice on one data folder: the first start boots a new player to
// the world map, enters the first level through level entry, plays by itself (auto-play): it wins
// the first level and goes on to the next ones, and saves the level it is in on quitting; the second
// start reopens that level from its save, with the first start's board, wallet and goals.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "TermsAccepted.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

class ResumeHost : public ::testing::Test {
 protected:
  ~ResumeHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program on the data folder; its log goes to logFile.
  int Run(const std::string& arguments, const std::filesystem::path& logFile) {
    std::filesystem::create_directories(m_dir);
    host_test::StoreTermsAccepted(data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' " + arguments + " --data-dir '" +
                                data.string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" + logFile.string() +
                                "' 2>&1";
    return std::system(command.c_str());
  }

  // A save file's JSON from the save database; null when it has no row.
  nlohmann::json Stored(const std::string& file) const {
    nlohmann::json value;
    sqlite3* handle = nullptr;
    const std::filesystem::path db = data / "files" / "av_db.db";
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(handle);
      return value;
    }
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT data FROM storage WHERE file = ?;", -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(row, 1, file.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(row) == SQLITE_ROW)
      value = nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
    sqlite3_finalize(row);
    sqlite3_close(handle);
    return value;
  }

  // Sets one value of a save file's JSON in the save database (the player's progress elsewhere).
  void Store(const std::string& file, const std::string& key, int value) const {
    sqlite3* handle = nullptr;
    const std::filesystem::path db = data / "files" / "av_db.db";
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(handle, "UPDATE storage SET data = json_set(data, ?, ?) WHERE file = ?;", -1, &row, nullptr),
        SQLITE_OK);
    const std::string path = "$.\"" + key + "\"";
    sqlite3_bind_text(row, 1, path.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(row, 2, value);
    sqlite3_bind_text(row, 3, file.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(row), SQLITE_DONE);
    sqlite3_finalize(row);
    sqlite3_close(handle);
  }

  // The level record's objects: GUID -> template name.
  static std::map<std::string, std::string> Objects(const nlohmann::json& level) {
    std::map<std::string, std::string> objects;
    if (!level.contains("2")) return objects;
    for (const auto& [guid, record] : level["2"].items()) objects[guid] = record.value("1", "");
    return objects;
  }

  // The level record's goals: local id -> progress count.
  static std::map<std::string, int> Goals(const nlohmann::json& level) {
    std::map<std::string, int> goals;
    if (!level.contains("4")) return goals;
    for (const auto& [id, record] : level["4"].items()) goals[id] = record.value("1", 0);
    return goals;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-resume");
  const std::filesystem::path data = m_dir / "data";
};

TEST_F(ResumeHost, TheSecondStartResumesTheFirstStartsBoardWalletAndGoals) {
  // Two minutes: the first level is won in less than one, the second one is in progress at the end.
  ASSERT_EQ(Run("--frames 1200 --dt 0.1 --seed 7 --auto-play", m_dir / "first.log"), 0);
  const std::string first = testing_support::ReadFileText(m_dir / "first.log");
  EXPECT_NE(first.find("GameLoader: opening the world map (no level to reopen)"), std::string::npos) << first;
  EXPECT_NE(first.find("Session: on the world map, entering Level_Start_1"), std::string::npos);
  EXPECT_NE(first.find("WorldMap: entering Level_Start_1 free of charge"), std::string::npos) << "through level entry";
  EXPECT_NE(first.find("Session: playing Level_Start_1 (fresh from its map)"), std::string::npos);
  EXPECT_NE(first.find("[Automation] Start playing."), std::string::npos);
  EXPECT_NE(first.find("Session: won Level_Start_1"), std::string::npos) << "the first level is won on the way";
  EXPECT_NE(first.find("Session: saved before quitting"), std::string::npos);
  std::smatch merges;
  ASSERT_TRUE(std::regex_search(first, merges, std::regex("Session: (\\d+) merges")));
  EXPECT_GE(std::stoi(merges[1]), 1);
  EXPECT_EQ(first.find("[Error] Host"), std::string::npos);
  // The level being played when the run ended: the last one the session started.
  std::string played;
  const std::regex playing("Session: playing (\\w+) \\(fresh from its map\\)");
  for (auto it = std::sregex_iterator(first.begin(), first.end(), playing); it != std::sregex_iterator(); ++it)
    played = (*it)[1];
  ASSERT_EQ(played, "Level_Grasslands_1") << "the run went on to the level the first one unlocks";
  EXPECT_EQ(first.find("Session: won " + played), std::string::npos) << "and quit in the middle of " << played;

  const nlohmann::json level = Stored(played);
  ASSERT_FALSE(level.is_null()) << "the level was saved";
  const auto objects = Objects(level);
  const auto goals = Goals(level);
  ASSERT_FALSE(objects.empty());
  int progress = 0;
  for (const auto& [id, count] : goals) progress += count;
  EXPECT_GE(progress, 1) << "the merge counted for a goal";
  const nlohmann::json player = Stored("_playerData");
  EXPECT_EQ(player.value("16", false), true) << "saved while in the level";
  EXPECT_EQ(player.value("17", ""), played);
  // Progress the player made elsewhere, in the save: the second start must show it.
  Store("_playerData", "9", 1234);

  ASSERT_EQ(Run("--frames 300 --dt 0.1 --seed 8", m_dir / "second.log"), 0);
  const std::string second = testing_support::ReadFileText(m_dir / "second.log");
  EXPECT_NE(second.find("GameLoader: reopening the level " + played), std::string::npos) << second;
  EXPECT_NE(second.find("Session: playing " + played + " (from its save)"), std::string::npos);
  // Reported once the level's first frame ran: the fog objects the board makes for the fog still
  // closed are counted with the saved objects, as in a fresh start.
  std::smatch shown;
  ASSERT_TRUE(std::regex_search(second, shown, std::regex("\\(from its save\\): (\\d+) objects")));
  EXPECT_GE(std::stoul(shown[1]), objects.size());
  EXPECT_NE(second.find("Stone 1234"), std::string::npos) << "the wallet came from the save";
  EXPECT_EQ(second.find("Session: on the world map"), std::string::npos);

  // Saved again on quitting: the same objects (by GUID; meanwhile the level's flower patches may have
  // grown more flowers and its dragons harvested coins, or a grown flower into its loot orb), the same
  // goal progress, the same wallet.
  const nlohmann::json resumed = Stored(played);
  const auto resumedObjects = Objects(resumed);
  const auto isFlower = [](const std::string& kind) { return kind.rfind("Dreamflower_", 0) == 0; };
  for (const auto& [guid, kind] : objects) {
    const auto found = resumedObjects.find(guid);
    if (found == resumedObjects.end() && isFlower(kind)) continue;  // harvested
    EXPECT_TRUE(found != resumedObjects.end() && found->second == kind) << guid << " " << kind;
  }
  for (const auto& [guid, kind] : resumedObjects)
    if (!objects.count(guid))
      EXPECT_TRUE(kind == "Dreamflower_1" || kind == "Magic_Coin_1_Root" || kind == "Loot_Orb_1_Root")
          << kind << ": only grown flowers, coins and harvest orbs";
  EXPECT_EQ(Goals(resumed), goals);
  const nlohmann::json resumedPlayer = Stored("_playerData");
  EXPECT_EQ(resumedPlayer.value("9", 0), 1234);
  for (const char* key : {"8", "10", "11"}) EXPECT_EQ(resumedPlayer[key], player[key]) << key;
}

}  // namespace

// Damaged stored data met by the program's own start-up, as separate processes on one data folder:
// a first start writes a new player's save; its rows are then damaged as a broken or edited save
// would be, and the second start must quit normally (exit 0) without losing anything saved.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;

class HostileSave : public ::testing::Test {
 protected:
  ~HostileSave() override { std::filesystem::remove_all(m_dir); }

  // One start on the data folder; its log goes to <name>.log. The exit status of the program.
  int Start(const std::string& name) {
    std::filesystem::create_directories(m_dir);
    host_test::StoreTermsAccepted(Data());
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 400 --dt 0.0166667 --data-dir '" +
                                Data().string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" +
                                (m_dir / (name + ".log")).string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }
  std::filesystem::path Data() const { return m_dir / "data"; }
  std::filesystem::path Db() const { return Data() / "files" / "av_db.db"; }

  // The stored text of a row, byte for byte; none when there is no such row.
  std::optional<std::string> Row(const std::string& fileId) const {
    sqlite3* handle = nullptr;
    std::optional<std::string> text;
    if (sqlite3_open_v2(Db().c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* select = nullptr;
      if (sqlite3_prepare_v2(handle, "SELECT data FROM storage WHERE file = ?;", -1, &select, nullptr) == SQLITE_OK &&
          sqlite3_bind_text(select, 1, fileId.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
          sqlite3_step(select) == SQLITE_ROW) {
        text.emplace(reinterpret_cast<const char*>(sqlite3_column_blob(select, 0)),
                     static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
      }
      sqlite3_finalize(select);
    }
    sqlite3_close(handle);
    return text;
  }
  // Stores the text (any bytes) as the row of that file.
  bool SetRow(const std::string& fileId, const std::string& text) {
    sqlite3* handle = nullptr;
    bool written = sqlite3_open_v2(Db().c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    written = written && sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO storage (file, data) VALUES (?, ?);", -1,
                                            &statement, nullptr) == SQLITE_OK;
    written = written && sqlite3_bind_text(statement, 1, fileId.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return written;
  }

  // The first start: a new player's save and preferences.
  void StartANewPlayer() {
    ASSERT_EQ(Start("first"), 0) << Log("first");
    ASSERT_TRUE(Row("_playerData")) << Log("first");
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-hostile-save");
};

// A text of the player record that is not UTF-8 (a byte FF in the den-chest leaderboard id) goes
// into the preferences at load: every flush and the quit still save them, the scene is saved on
// quitting, and the program ends normally.
TEST_F(HostileSave, APlayerTextThatIsNotUtf8StopsNoSave) {
  StartANewPlayer();
  nlohmann::json player = nlohmann::json::parse(*Row("_playerData"));
  const std::string userId = nlohmann::json::parse(testing_support::ReadFileText(Data() / "preferences.json"))
                                 ["userService_UserId"]["v"];
  player["75"] = "lb_MARK";
  std::string text = player.dump();
  text.replace(text.find("MARK"), 4, "\xff\xfe");
  ASSERT_TRUE(SetRow("_playerData", text));

  ASSERT_EQ(Start("second"), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "Future adapter got exception"), 0u) << second;
  EXPECT_EQ(Count(second, "type_error"), 0u) << second;
  EXPECT_EQ(Count(second, "PlayerGameDataLoadModule: loaded the saved player data"), 1u) << second;
  EXPECT_EQ(Count(second, "Session: saves: 0 auto-save(s), 1 on quitting"), 1u) << second;

  // The preferences were written and read as JSON: the user's id kept, the id's bad bytes each
  // replaced with U+FFFD.
  const nlohmann::json preferences = nlohmann::json::parse(testing_support::ReadFileText(Data() / "preferences.json"));
  EXPECT_EQ(preferences["userService_UserId"]["v"], userId);
  EXPECT_EQ(preferences["ashvale_den_chest_event_claimable_den_chest_leaderboard_id"]["v"],
            "lb_\xef\xbf\xbd\xef\xbf\xbd");
  // The player record saved on quitting keeps the wallet the first start saved.
  const nlohmann::json saved = nlohmann::json::parse(*Row("_playerData"));
  EXPECT_EQ(saved["8"], player["8"]);
  EXPECT_EQ(saved["75"], "lb_\xef\xbf\xbd\xef\xbf\xbd");
}

// Without its packaged content the program says so and stops with a failure instead of waiting at
// a load step it cannot finish.
TEST_F(HostileSave, AMissingOrEmptyPackagedFolderIsAnError) {
  std::filesystem::create_directories(m_dir / "empty");
  for (const std::filesystem::path& packaged : {m_dir / "missing", m_dir / "empty"}) {
    SCOPED_TRACE(packaged.string());
    host_test::StoreTermsAccepted(Data());
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 60 --dt 0.0166667 --data-dir '" +
                                Data().string() + "' --content '" + ASHVALE_CONTENT_DIR + "' --packaged '" +
                                packaged.string() + "' > '" + (m_dir / "run.log").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string log = Log("run");
    EXPECT_EQ(Count(log, "Host: the packaged content folder '" + packaged.string() + "'"), 1u) << log;
    EXPECT_EQ(Count(log, "the built-in content cannot be read"), 1u) << log;
    EXPECT_EQ(Count(log, "AssetMapException"), 0u) << log;
    EXPECT_EQ(Count(log, "content is read from the content folder"), 0u) << log;
  }
}

}  // namespace

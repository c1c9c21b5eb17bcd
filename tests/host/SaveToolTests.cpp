/*
 * Runs the save program as a child process and checks its exit code, what it prints on each stream
 * and what it leaves on disk. A test gets its database option from Db, or names a data folder, and
 * hands it to Run together with a command. Runs share nothing but the temporary folder, so a
 * second run sees only what the first one stored there.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "save/sync/SaveDatabaseFixtures.h"
#include "support/TempDir.h"

namespace {

using ashvale::sync_test::MakeFixtureDatabase;
using ashvale::sync_test::ReadWholeFile;

// ashvale-save run as its own process on a temporary folder.
class SaveTool : public ::testing::Test {
 protected:
  // m_dir is declared last but is initialized before this body runs, so the path is already set.
  SaveTool() { std::filesystem::create_directories(m_dir); }
  ~SaveTool() override { std::filesystem::remove_all(m_dir); }

  struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
  };

  // The arguments reach the shell unchanged and are split there, so callers quote paths
  // themselves, as Db does.
  Result Run(const std::string& arguments) {
    const std::filesystem::path out = m_dir / "out.txt";
    const std::filesystem::path err = m_dir / "err.txt";
    const std::string command = std::string("'") + ASHVALE_SAVE_EXECUTABLE + "' " + arguments + " >'" + out.string() +
                                "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    Result result;
    // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
    // 256, which WEXITSTATUS turns back into 1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The next Run overwrites both files, so their text is copied into the result now.
    result.out = ReadWholeFile(out);
    result.err = ReadWholeFile(err);
    return result;
  }
  // Writes the fixture each time it is called, so a test keeps the returned option and reuses it
  // to see the effects of earlier runs.
  std::string Db(const std::string& fixture) {
    const std::filesystem::path file = m_dir / (fixture + ".db");
    MakeFixtureDatabase(fixture, file);
    return "--db '" + file.string() + "'";
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-save-tool");
};

// One stored file per line: id, tab, JSON text. Comparison is exact, so -10 here and -10.0 below
// are different output.
constexpr const char* kNewPlayerRows =
    "_WorldMap\t{\"0\":{\"0\":{\"x\":1.96,\"y\":21.41,\"z\":-10},\"1\":3},\"1\":null,\"2\":{}}\n"
    "_playerData\t{}\n";
constexpr const char* kPlayerRows =
    "_WorldMap\t{\"0\":{\"0\":{\"x\":4.5,\"y\":12.25,\"z\":-10.0},\"1\":3.0},\"1\":\"Level_Start_2\"}\n"
    "_playerData\t{\"8\":120,\"9\":40,\"10\":25}\n";

TEST_F(SaveTool, AFreshDataFolderStartsANewPlayer) {
  const std::string dataDir = "--data-dir '" + (m_dir / "data").string() + "'";
  const Result load = Run(dataDir + " load");
  EXPECT_EQ(load.exitCode, 0) << load.err;
  EXPECT_EQ(load.out, kNewPlayerRows);
  EXPECT_TRUE(std::filesystem::exists(m_dir / "data" / "av_db.db"));
  const Result again = Run(dataDir + " load");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, kNewPlayerRows) << "a second start loads the player";
  EXPECT_EQ(Run(Db(ashvale::sync_test::kEmptyDatabase) + " load").out, kNewPlayerRows);
}

TEST_F(SaveTool, AProtectedClearIsRefusedAndAnUnprotectedOneDeletes) {
  const std::string db = Db(ashvale::sync_test::kTwoRowDatabase);
  const Result denied = Run(db + " clear Level_Home");
  EXPECT_EQ(denied.exitCode, 1);
  EXPECT_EQ(denied.err, "ashvale-save: error CLEARFILE_DENIED: tried to clear a protected file: Level_Home\n");
  EXPECT_EQ(Run(db + " rows").out, kPlayerRows);
  const Result cleared = Run(db + " clear _WorldMap");
  EXPECT_EQ(cleared.exitCode, 0) << cleared.err;
  // clear prints the rows that remain.
  EXPECT_EQ(cleared.out, "_playerData\t{\"8\":120,\"9\":40,\"10\":25}\n");
}

TEST_F(SaveTool, AOneRowDatabaseIsAnErrorAndLeftUntouched) {
  const std::string db = Db(ashvale::sync_test::kOneRowDatabase);
  const std::string before = ReadWholeFile(m_dir / "one_row.db");
  const Result load = Run(db + " load");
  EXPECT_EQ(load.exitCode, 1);
  EXPECT_EQ(load.err, "ashvale-save: error DB_INCOMPLETE: The database holds a single file: _playerData\n");
  EXPECT_EQ(load.out, "");
  // Comparing whole files also catches a rewrite that would leave the same rows.
  EXPECT_EQ(ReadWholeFile(m_dir / "one_row.db"), before);
  EXPECT_EQ(Run(db + " rows").out, "_playerData\t{\"8\":120,\"9\":40,\"10\":25}\n");
}

TEST_F(SaveTool, ABadRowIsKeptAsideAndStopsTheLoadWithTheRowLeftAsItIs) {
  const std::string db = Db(ashvale::sync_test::kBadJsonDatabase);
  const std::string before = ReadWholeFile(m_dir / "bad_json.db");
  const Result load = Run(db + " load");
  EXPECT_EQ(load.exitCode, 1);
  EXPECT_EQ(load.err, "ashvale-save: error DB_ROW_UNREADABLE: The saved file _settings does not parse\n");
  EXPECT_EQ(load.out, "");
  EXPECT_EQ(ReadWholeFile(m_dir / "bad_json.db"), before) << "the row itself stays";
  // Must be an ASSERT: is_empty throws when the folder does not exist.
  ASSERT_TRUE(std::filesystem::is_directory(m_dir / "bad_json_quarantine"));
  EXPECT_FALSE(std::filesystem::is_empty(m_dir / "bad_json_quarantine"));
  // rows prints the broken text as stored, cut off after "1":, where load stops with an error.
  EXPECT_EQ(Run(db + " rows").out, std::string(kPlayerRows) + "_settings\t{\"0\":true,\"1\":\n");
}

TEST_F(SaveTool, ANonDatabaseCannotBeReadAndWrongArgumentsAreRefused) {
  EXPECT_EQ(Run("--db '" + (m_dir / "missing.db").string() + "' rows").exitCode, 1);
  // A failed read must not create the database it was asked for.
  EXPECT_FALSE(std::filesystem::exists(m_dir / "missing.db"));
  // Without a database option the code is 2, distinct from the 1 of a command that fails.
  EXPECT_EQ(Run("rows").exitCode, 2);
  EXPECT_NE(Run(Db(ashvale::sync_test::kTwoRowDatabase) + " drop").exitCode, 0);
}

}  // namespace

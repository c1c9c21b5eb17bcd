/*
 * Checks a key-value store kept in an SQLite table from two sides: what the adapter returns, and
 * what the row really holds when read over a separate connection. Each test works in a temporary
 * folder of its own. Adapters opened on the same location share one file, and the tests use this
 * to change rows behind another adapter's back and to compare prefixed with plain keys. The tests
 * also cover migration between two databases, the diagnostics kept for each key, and an adapter
 * whose database could not be opened.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "save/prefs/SqlitePrefsAdapter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

// A fresh "_PlayerPrefs.db" in its own folder.
class SqlitePrefsAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = testing_support::UniqueTempPath("ashvale-prefs");
    std::filesystem::create_directories(m_folder);
  }
  // The error_code overload keeps a failed removal from throwing out of the cleanup.
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
  }
  SqliteDatabaseInfo Location() const { return SqliteDatabaseInfo::FromPath((m_folder / "_PlayerPrefs.db").string()); }

  // The row of the key as text, column by column, read with plain SQLite ("NULL" for null).
  std::map<std::string, std::string> Row(const std::string& key) const {
    // Stays empty when the key has no row; indexing the result then yields an empty string, which
    // differs from the "NULL" of a null column.
    std::map<std::string, std::string> row;
    sqlite3* handle = nullptr;
    // A connection of its own sees committed data only, so a row found here was really written,
    // even though the tests pass PreferenceFlush::Later. Read-only mode also means that a missing
    // file is not created.
    sqlite3_open_v2(Location().dbPath.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT * FROM KeyValuePair WHERE key = ?", -1, &statement, nullptr);
    // Binding the key keeps quotes in it from being read as SQL. SQLITE_TRANSIENT makes SQLite
    // take its own copy of the text.
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        // SQLite returns a null pointer for a null column, and a std::string must not be built
        // from that, hence the substitute text. The pointer is valid only until the statement
        // moves on or is finalized, so the text is copied into the map at once.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        row[sqlite3_column_name(statement, column)] = text ? text : "NULL";
      }
    }
    // The statement has to be finalized first, since sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return row;
  }

  std::filesystem::path m_folder;
};

TEST_F(SqlitePrefsAdapterTest, RowsHoldOneTypedColumnAndReadBack) {
  SqlitePrefsAdapter adapter("", Location());
  ASSERT_TRUE(adapter.HasDatabase());
  adapter.SetInt("a", 5, PreferenceFlush::Later);
  auto row = Row("a");
  EXPECT_EQ(row["type"], "0");
  EXPECT_EQ(row["intValue"], "5");
  EXPECT_EQ(row["stringValue"], "NULL");
  EXPECT_EQ(row["boolValue"], "NULL");
  EXPECT_EQ(row["floatValue"], "NULL");
  EXPECT_EQ(row["revision"], "1");
  EXPECT_NE(row["updatedAt"], "NULL");
  EXPECT_EQ(adapter.GetInt("a", 0), 5);

  // A bool has its own type number and column, where true is kept as 1. The untyped Get hands it
  // back as the integer 1, not as a bool.
  adapter.SetBool("b", true, PreferenceFlush::Later);
  EXPECT_EQ(Row("b")["type"], "3");
  EXPECT_EQ(Row("b")["boolValue"], "1");
  EXPECT_TRUE(adapter.GetBool("b", false));
  EXPECT_EQ(adapter.Get("b", std::nullopt), PreferenceValue(1));

  adapter.SetFloat("f", 1.5f, PreferenceFlush::Later);
  EXPECT_EQ(adapter.GetFloat("f", 0), 1.5f);
  // This value needs more than 32 bits, so a narrowing anywhere on the way would show.
  adapter.SetLong("l", std::int64_t{1} << 40, PreferenceFlush::Later);
  EXPECT_EQ(adapter.GetLong("l", 0), std::int64_t{1} << 40);

  // Reads convert where they can: the text "12" is returned as the integer 12, while the float 1.5
  // gives the caller's default.
  adapter.SetString("c", "12", PreferenceFlush::Later);
  EXPECT_EQ(adapter.GetInt("c", 0), 12);
  EXPECT_EQ(adapter.GetInt("f", -1), -1);  // a float cannot become an int
  EXPECT_EQ(adapter.GetString("nothing", "def"), "def");

  // A write of another type replaces the whole row.
  adapter.SetString("a", "x'); DROP TABLE KeyValuePair; --", PreferenceFlush::Later);
  // The text written just before contains SQL. That this write and the read after it still work
  // shows the text was stored as plain data.
  adapter.SetInt("a", 7, PreferenceFlush::Later);
  EXPECT_EQ(Row("a")["stringValue"], "NULL");
  EXPECT_EQ(adapter.GetInt("a", 0), 7);

  EXPECT_TRUE(adapter.HasKey("c"));
  adapter.Remove("c");
  EXPECT_FALSE(adapter.HasKey("c"));
  adapter.DeleteAll();
  EXPECT_TRUE(adapter.GetKeys().empty());
}

// The prefix is part of the stored key, so "a" is found in the row "p_a". GetKeys strips it, but
// also lists "other", which has no prefix.
TEST_F(SqlitePrefsAdapterTest, PrefixedKeysAndMigration) {
  SqlitePrefsAdapter prefixed("p_", Location());
  prefixed.SetInt("a", 1, PreferenceFlush::Later);
  SqlitePrefsAdapter plain("", Location());
  plain.SetInt("other", 2, PreferenceFlush::Later);
  auto keys = prefixed.GetKeys();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "other"}));
  EXPECT_EQ(Row("p_a")["intValue"], "1");

  // Copy into a second database; the mark lives in the source.
  SqlitePrefsAdapter target("", SqliteDatabaseInfo::FromPath((m_folder / "target.db").string()));
  // The source adapter has no prefix, so the prefixed row is copied under its full name "p_a".
  target.MigrateFrom(plain, false);
  EXPECT_EQ(target.GetInt("other", 0), 2);
  EXPECT_EQ(target.GetInt("p_a", 0), 1);
  EXPECT_TRUE(plain.GetBool(SqlitePrefsAdapter::MigrationCompletedKey, false));
  // With the target emptied, a second run shows whether anything is copied. The mark in the source
  // stops it when the flag is false; passing true copies regardless of the mark.
  target.DeleteAll();
  target.MigrateFrom(plain, false);
  EXPECT_TRUE(target.GetKeys().empty());
  target.MigrateFrom(plain, true);
  EXPECT_EQ(target.GetInt("other", 0), 2);
}

// Before the first write the payload is a lone "N/A" entry. After it, the payload describes the
// value, column, type and revision, all as strings.
TEST_F(SqlitePrefsAdapterTest, DiagnosticsAndAFailedOpen) {
  SqlitePrefsAdapterFuture future(Location());
  EXPECT_EQ(future.Name(), "Sqlite");
  std::map<std::string, PreferenceValue> payload;
  future.FillPayloadForKey("k", payload);
  EXPECT_EQ(payload, (std::map<std::string, PreferenceValue>{{"data", std::string("N/A")}}));
  future.SetInt("k", 3, PreferenceFlush::Later);
  EXPECT_EQ(future.GetInt("k", 0), 3);
  payload.clear();
  future.FillPayloadForKey("k", payload);
  EXPECT_EQ(payload.at("data"), PreferenceValue(std::string("3")));
  EXPECT_EQ(payload.at("data_type"), PreferenceValue(std::string("Int")));
  EXPECT_EQ(payload.at("sqlite_field_name"), PreferenceValue(std::string("intValue")));
  EXPECT_EQ(payload.at("sqlite_field_type"), PreferenceValue(std::string("Int")));
  EXPECT_EQ(payload.at("data_revision"), PreferenceValue(std::string("1")));

  // A read of another type reports the mismatch and keeps what it found: the stored value's type.
  testing_support::LogCapture log;
  // The value is readable as 12, yet asking for an Int where a String is stored logs a mismatch
  // once.
  future.SetString("s", "12", PreferenceFlush::Later);
  const auto* written = future.GetDataCollection("s");
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->valueType, std::optional<std::string>("String"));
  EXPECT_EQ(written->filteredValueType, std::optional<std::string>("String"));
  EXPECT_EQ(future.GetInt("s", 0), 12);
  EXPECT_EQ(log.Count("Value Data Type is not matching with the database value for Key: s Requested DataType: Int"), 1);
  EXPECT_EQ(future.GetDataCollection("s")->filteredValueType, std::optional<std::string>("String"));
  EXPECT_EQ(future.GetDataCollection("s")->dataType, SqlitePrefsAdapter::DataType::String);

  // Only the first read after a write is compared; a row changed behind the adapter's back is
  // reported once.
  future.SetInt("n", 5, PreferenceFlush::Later);
  // A second adapter on the same file stands for the outside change. The first one wrote 5 but
  // finds 6: the database value wins and the difference is logged. The later change to 7 is
  // returned without another message.
  SqlitePrefsAdapter other("", Location());
  other.SetInt("n", 6, PreferenceFlush::Later);
  EXPECT_EQ(future.GetInt("n", 0), 6);
  EXPECT_EQ(log.Count("Value is not matching with the database value for Key: n"), 1);
  EXPECT_EQ(future.GetDataCollection("n")->filteredValueType, std::nullopt);
  EXPECT_EQ(future.GetInt("n", 0), 6);
  other.SetInt("n", 7, PreferenceFlush::Later);
  EXPECT_EQ(future.GetInt("n", 0), 7);
  EXPECT_EQ(log.Count("Value is not matching with the database value for Key: n"), 1);
  // Counterpart to the case above: an untouched row must log nothing.
  future.SetInt("m", 1, PreferenceFlush::Later);
  EXPECT_EQ(future.GetInt("m", 0), 1);
  EXPECT_EQ(log.Count("Value is not matching with the database value for Key: m"), 0);

  // SQLite can create a missing file but not a missing folder, so this open fails. Writes are then
  // dropped, reads give the default, and no keys are listed.
  SqlitePrefsAdapter broken("", SqliteDatabaseInfo::FromPath((m_folder / "missing" / "x.db").string()));
  EXPECT_FALSE(broken.HasDatabase());
  broken.SetInt("a", 1, PreferenceFlush::Later);
  EXPECT_EQ(broken.GetInt("a", 9), 9);
  EXPECT_FALSE(broken.HasKey("a"));
  EXPECT_TRUE(broken.GetKeys().empty());
}

}  // namespace
}  // namespace ashvale

/*
 * Runs the SQLite wrapper against real database files and pins the SQL it builds, the values it
 * stores and reads back, and the way it reports failures. Most tests open a storage database
 * through the fixture, write rows and compare the whole table, so an unwanted side effect shows as
 * well as the wanted one. Failures come in two forms that callers must tell apart: writes and
 * deletes answer -1 and log, while faulty queries, names and files throw SqliteException. Log
 * texts are compared word for word, so rewording a message breaks tests here. Raw sqlite3 handles
 * set up states from outside the wrapper, such as a lock held by another writer.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "SqliteTestFixture.h"
#include "save/sqlite/SqliteConnection.h"
#include "save/sqlite/SqliteException.h"
#include "save/sqlite/SqliteQuery.h"
#include "save/sqlite/SqliteUtilities.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;
using namespace std::string_literals;

// Index of the first log entry holding the fragment, or -1.
int IndexOf(const LogCapture& log, const std::string& fragment) {
  // Entries are searched in the order they were logged, so two results tell which message came
  // first. A missing fragment gives -1, which would pass as "earlier", so a caller must first
  // assert that the smaller index is at least 0.
  const auto entries = log.Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].message.find(fragment) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

TEST(SqliteTableTest, CreateTextsFollowTheDefinitions) {
  SqliteTable storage("storage", "file", SqliteFieldType::String);
  storage.AddField("data", SqliteFieldType::String, false);
  SqliteTable keyOnly("T", "k", SqliteFieldType::Int);
  SqliteTable mixed("M", "id", SqliteFieldType::Int);
  // The name repeats the primary key, with another type. The expected text holds 'id' once, as
  // INTEGER PRIMARY KEY, so the key's definition wins and the added field is dropped.
  mixed.AddField("id", SqliteFieldType::String, false);
  mixed.AddField("score", SqliteFieldType::Float, true);
  mixed.AddField("note", SqliteFieldType::String, true);
  mixed.AddField("count", SqliteFieldType::Int, false);
  const struct {
    const SqliteTable* table;
    const char* text;
  } cases[] = {
      {&storage, "CREATE TABLE IF NOT EXISTS 'storage' ('file' TEXT PRIMARY KEY, 'data' TEXT NOT NULL);"},
      {&keyOnly, "CREATE TABLE IF NOT EXISTS 'T' ('k' INTEGER PRIMARY KEY);"},
      {&mixed,
       "CREATE TABLE IF NOT EXISTS 'M' ('id' INTEGER PRIMARY KEY, 'score' REAL NULL, 'note' TEXT NULL, "
       "'count' INTEGER NOT NULL);"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table->name);
    EXPECT_EQ(c.table->GetCreateCommand(), c.text);
  }

  LogCapture log;
  // An undefined type does not stop the text from being built: the word UNDEFINED takes the type's
  // place and an error is logged. This differs from a bad name, which throws.
  SqliteTable undefined("U", "k", SqliteFieldType::Undefined);
  EXPECT_EQ(undefined.GetCreateCommand(), "CREATE TABLE IF NOT EXISTS 'U' ('k' UNDEFINED PRIMARY KEY);");
  EXPECT_TRUE(log.Contains("[SQLITE] Tried to get undefined SQLite field type=Undefined"));
}

TEST(SqliteTableTest, NamesThatAreNotPlainIdentifiersNeverReachTheCreateText) {
  // Each pair breaks the name rule in one place: a quote in the table, a quote in the column, a
  // leading digit, an empty name, a space. The create text puts names between single quotes, so a
  // quote inside one would end it early.
  for (const auto& [table, column] : std::vector<std::pair<std::string, std::string>>{
           {"st'orage", "data"}, {"storage", "da'ta"}, {"1storage", "data"}, {"", "data"}, {"storage", "x y"}}) {
    SCOPED_TRACE(table + "/" + column);
    SqliteTable definition(table, "file", SqliteFieldType::String);
    // This call stands outside the EXPECT_THROW: a definition accepts the name, and the check
    // comes when the text is built.
    definition.AddField(column, SqliteFieldType::String, false);
    EXPECT_THROW((void)definition.GetCreateCommand(), SqliteException);
  }
}

TEST(SqliteFieldTest, TypeNamesMapExactlyAndFieldsCompareByNameTypeAndValue) {
  LogCapture log;
  EXPECT_EQ(SqliteField::GetFieldTypeFromNativeType("INTEGER"), SqliteFieldType::Int);
  EXPECT_EQ(SqliteField::GetFieldTypeFromNativeType("REAL"), SqliteFieldType::Float);
  EXPECT_EQ(SqliteField::GetFieldTypeFromNativeType("TEXT"), SqliteFieldType::String);
  // Checked before the lower-case name is tried, so the error found below can only come from that
  // name. The mapping is case-sensitive.
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(SqliteField::GetFieldTypeFromNativeType("integer"), SqliteFieldType::Undefined);
  EXPECT_TRUE(log.Contains("[SQLITE] Tried to get undefined SQLite field type=integer"));

  // This field carries no value. Equality includes the value, so the same name and type with "x"
  // set is a different field, while the native name "TEXT" and the enum value String give equal
  // ones.
  const SqliteField a("file", SqliteFieldType::String);
  EXPECT_EQ(a, SqliteField("file", "TEXT"));
  EXPECT_EQ(a.GetHashCode(), SqliteField("file", SqliteFieldType::String).GetHashCode());
  EXPECT_FALSE(a == SqliteField("File", SqliteFieldType::String));
  EXPECT_FALSE(a == SqliteField("file", SqliteFieldType::Int));
  EXPECT_FALSE(a == SqliteField("file", SqliteFieldType::String, "x"s));
  EXPECT_EQ(SqliteField("n", SqliteFieldType::Int, 3), SqliteField("n", SqliteFieldType::Int, 3));

  // The copy takes the width of the field's type: a 64-bit 42 becomes a 32-bit one, the double 0.5
  // becomes a float, and a number in a String field becomes its text.
  EXPECT_EQ(SqliteField::ConvertedCopy(SqliteField("n", SqliteFieldType::Int, std::int64_t{42})).value,
            SqliteValue(std::int32_t{42}));
  EXPECT_EQ(SqliteField::ConvertedCopy(SqliteField("f", SqliteFieldType::Float, 0.5)).value, SqliteValue(0.5f));
  EXPECT_EQ(SqliteField::ConvertedCopy(SqliteField("s", SqliteFieldType::String, 1.25f)).value, SqliteValue("1.25"s));
  // 1 << 40 is 1099511627776, far above the 32-bit maximum of 2147483647. A plain cast would keep
  // the low 32 bits, which are 0, so the conversion throws instead of storing a wrong number.
  EXPECT_THROW((void)SqliteField::ConvertedCopy(SqliteField("n", SqliteFieldType::Int, std::int64_t{1} << 40)),
               std::out_of_range);
}

// Adds nothing to the shared fixture; it gives the tests below their own suite name.
class SqliteDatabaseTest : public SqliteTestFixture {};

TEST_F(SqliteDatabaseTest, OpensWithTheRollbackJournalAndFullSyncAndCreatesTheTable) {
  LogCapture log;
  SqliteDatabase& database = OpenStorage();
  EXPECT_TRUE(database.IsConnectionOpen());
  EXPECT_EQ(database.GetConnectionState(), SqliteConnectionState::Open);
  EXPECT_TRUE(std::filesystem::exists(PathOf("av_db.db")));
  EXPECT_TRUE(log.Contains("[SQLITE] opened connection to database: URI=file:" + PathOf("av_db.db")));

  const auto mode = database.Query("PRAGMA journal_mode;");
  ASSERT_TRUE(mode);
  EXPECT_EQ(std::get<std::string>(mode->rows.at(0).fields.at(0).second), "truncate");
  const auto sync = database.Query("PRAGMA synchronous;");
  ASSERT_TRUE(sync);
  EXPECT_EQ(std::get<std::int64_t>(sync->rows.at(0).fields.at(0).second), 2);  // FULL

  // A database left in WAL mode by another writer comes back to the rollback journal.
  database.CloseConnectionImmediately();
  // WAL mode is recorded in the database file and outlives the connection that set it. The
  // wrapper's connection is closed first because the switch to WAL needs the file to itself.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(PathOf("av_db.db").c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  SqliteDatabase& again = OpenStorage();
  EXPECT_EQ(std::get<std::string>(again.Query("PRAGMA journal_mode;")->rows.at(0).fields.at(0).second), "truncate");

  const auto empty = again.Query("SELECT * FROM storage;");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->rows.empty());
  // Between transactions the journal beside the database is empty: the database file is whole.
  ASSERT_EQ(again.ReplaceRowInTable("storage", Row("a", "1"s)), 1);
  // The truncate mode cuts the journal to zero length at commit and leaves the file in place. In
  // delete mode the file would be gone and file_size would throw.
  EXPECT_EQ(std::filesystem::file_size(PathOf("av_db.db-journal")), 0u);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SqliteDatabaseTest, ASecondSchemaWithTheSameTableNameLeavesTheTableAsItIs) {
  SqliteDatabase& database = OpenStorage();
  ASSERT_EQ(database.ReplaceRowInTable("storage", Row("a", "1"s)), 1);
  // Key name, key type and columns all differ from the stored table. CREATE TABLE IF NOT EXISTS
  // looks at the table name alone, so the mismatch neither throws nor alters a column, and the
  // existing row survives.
  SqliteTable other("storage", "key", SqliteFieldType::Int);
  other.AddField("value", SqliteFieldType::Float, true);
  EXPECT_NO_THROW(database.CreateSchema(SqliteSchema(SqliteDatabaseInfo::FromPath(PathOf("av_db.db")), other)));
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"a", "1"}}));
}

TEST_F(SqliteDatabaseTest, HostileKeysAndDataRoundTripAsData) {
  SqliteDatabase& database = OpenStorage();
  // The s suffix keeps the zero byte and what follows it; as a plain C string the key would end
  // after O'Brien. The quote and the DROP after it would act as SQL if the key were pasted into
  // the text.
  const std::string hostile = "O'Brien\0x'; DROP TABLE storage; --"s;
  const std::string data = "{\"0\":\"it's\\u0000\"}\0tail"s;
  ASSERT_EQ(database.ReplaceRowInTable("storage", Row(hostile, data)), 1);
  // A second row is needed to show that the query and the delete below touch the hostile key
  // alone.
  ASSERT_EQ(database.ReplaceRowInTable("storage", Row("plain", "p"s)), 1);

  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{hostile, data}, {"plain", "p"}}));

  SqliteQuery one("storage");
  one.WhereEquals(SqliteField("file", SqliteFieldType::String, hostile));
  // The command text carries the column name and a parameter, never the value, so it stays the
  // same for every key.
  EXPECT_EQ(one.GetCommandText(), "SELECT * FROM storage WHERE file = @file;");
  const auto found = database.QueryTable(one);
  ASSERT_TRUE(found);
  ASSERT_EQ(found->rows.size(), 1u);
  EXPECT_EQ(*found->rows[0].Get(SqliteField("data", SqliteFieldType::String)), SqliteValue(data));

  // One deleted row shows that the key is bound with its full length; cut at the zero byte, it
  // would match nothing and the answer would be 0.
  EXPECT_EQ(database.DeleteRowInTable("storage", SqliteField("file", SqliteFieldType::String, hostile)), 1);
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"plain", "p"}}));
}

TEST_F(SqliteDatabaseTest, ReplacingAnExistingKeyOverwritesItAsOneChangedRow) {
  SqliteDatabase& database = OpenStorage();
  ASSERT_EQ(database.ReplaceRowInTable("storage", Row("_playerData", "old"s)), 1);
  // INSERT OR REPLACE removes the old row and inserts a new one, but SQLite does not count the
  // removal as a change, so the answer is 1 and not 2.
  EXPECT_EQ(database.ReplaceRowInTable("storage", Row("_playerData", "new"s)), 1);
  // A batch answers the sum over its rows: one replaced plus one new makes 2.
  EXPECT_EQ(database.ReplaceRowsInTable("storage", {Row("_playerData", "newer"s), Row("_WorldMap", "w"s)}), 2);
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"_playerData", "newer"}, {"_WorldMap", "w"}}));
}

TEST_F(SqliteDatabaseTest, ABatchWhoseSecondRowFailsStoresNothing) {
  SqliteDatabase& database = OpenStorage();
  ASSERT_EQ(database.ReplaceRowInTable("storage", Row("a", "before"s)), 1);

  LogCapture log;
  // The second row has no data for a NOT NULL column.
  const int result =
      database.ReplaceRowsInTable("storage", {Row("a", "after"s), Row("b", std::monostate{}), Row("c", "c"s)});
  EXPECT_EQ(result, -1);
  // Row "a" comes before the failing row, so its old value "before" shows that an already executed
  // write was undone, not merely that later rows were skipped.
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"a", "before"}}));

  const int rowError = IndexOf(log, "[SQLITE] INSERT command failed, reason=NOT NULL constraint failed: storage.data");
  const int rollback = IndexOf(log, "[SQLITE] Transaction failed -- rolling back");
  // Guards the comparison below: with the row error missing, its index of -1 would be smaller than
  // any rollback index.
  ASSERT_GE(rowError, 0);
  EXPECT_GT(rollback, rowError);
  // The failed row is reported once; the batch adds its rollback message but does not repeat the
  // INSERT error.
  EXPECT_EQ(log.Count("INSERT command failed"), 1);

  // The connection is usable afterwards, outside any transaction.
  EXPECT_EQ(sqlite3_get_autocommit(database.Connection()->NativeHandle()), 1);
  // Autocommit 1 means that no transaction is open. A leftover one would make the BEGIN of this
  // two-row batch fail.
  EXPECT_EQ(database.ReplaceRowsInTable("storage", {Row("b", "b"s), Row("c", "c"s)}), 2);
}

TEST_F(SqliteDatabaseTest, AOneRowBatchIsAPlainWriteAndEmptyBatchesAreRefused) {
  SqliteDatabase& database = OpenStorage();
  sqlite3* handle = database.Connection()->NativeHandle();
  // Inside a caller's transaction a one-row batch still writes (it begins no transaction of its own);
  // a two-row batch cannot begin one and fails without writing.
  ASSERT_EQ(sqlite3_exec(handle, "BEGIN;", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(database.ReplaceRowsInTable("storage", {Row("one", "1"s)}), 1);
  LogCapture log;
  // SQLite does not nest BEGIN, so the batch fails before its first row is written.
  EXPECT_EQ(database.ReplaceRowsInTable("storage", {Row("two", "2"s), Row("three", "3"s)}), -1);
  EXPECT_TRUE(log.Contains("[SQLITE] INSERT OR REPLACE multiple rows failed with exception: "));
  // The batch must not roll back a transaction it did not begin: that would also discard the
  // caller's row "one", which the COMMIT below still has to store.
  EXPECT_FALSE(log.Contains("rolling back"));
  ASSERT_EQ(sqlite3_exec(handle, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"one", "1"}}));

  EXPECT_EQ(database.ReplaceRowsInTable("storage", {}), -1);
  EXPECT_TRUE(log.Contains("[SQLITE] tried to replace rows in table storage but no data was provided"));
  // Here the braces are a row without fields, whereas the call above passed a batch without rows.
  // Both answer -1 and not 0, so a caller can tell a refused write from one that changed nothing.
  EXPECT_EQ(database.ReplaceRowInTable("storage", {}), -1);
  EXPECT_TRUE(log.Contains("[SQLITE] tried to replace row in table storage but no data was provided"));
}

TEST_F(SqliteDatabaseTest, AWriterHoldingTheLockMakesWritesFailWithoutThrowing) {
  SqliteDatabase& database = OpenStorage();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(PathOf("av_db.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without a write of its own. Any other connection
  // that tries to write then gets "database is locked".
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);

  LogCapture log;
  // The same lock is reported in different words: the batch logs it as an exception of the whole
  // operation, the single row and the delete log it with their command text. In each case the
  // caller sees only -1.
  EXPECT_EQ(database.ReplaceRowsInTable("storage", {Row("a", "1"s), Row("b", "2"s)}), -1);
  EXPECT_TRUE(log.Contains("[SQLITE] INSERT OR REPLACE multiple rows failed with exception: database is locked"));
  EXPECT_EQ(database.ReplaceRowInTable("storage", Row("a", "1"s)), -1);
  EXPECT_TRUE(
      log.Contains("[SQLITE] INSERT command failed, reason=database is locked, command=INSERT OR REPLACE "
                   "INTO storage (file, data) VALUES (@file, @data);"));
  EXPECT_EQ(database.DeleteRowInTable("storage", SqliteField("file", SqliteFieldType::String, "a"s)), -1);
  EXPECT_TRUE(
      log.Contains("[SQLITE] DELETE command failed, reason='database is locked', command=DELETE FROM storage "
                   "WHERE file = @file;"));

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // The batch that failed above succeeds once the lock is gone, so the failed tries left no
  // transaction open on this connection.
  EXPECT_EQ(database.ReplaceRowsInTable("storage", {Row("a", "1"s), Row("b", "2"s)}), 2);
}

TEST_F(SqliteDatabaseTest, NamesThatAreNotPlainIdentifiersAreRefusedByWritesAndDeletes) {
  SqliteDatabase& database = OpenStorage();
  ASSERT_EQ(database.ReplaceRowInTable("storage", Row("keep", "k"s)), 1);
  LogCapture log;
  EXPECT_EQ(database.ReplaceRowInTable("storage; DROP TABLE storage", Row("a", "1"s)), -1);
  // Column names are checked as well as the table name. Names cannot be bound as parameters and
  // stand in the command text itself, so this one would otherwise close the column list and supply
  // its own VALUES.
  EXPECT_EQ(database.ReplaceRowInTable("storage", {SqliteField("file", SqliteFieldType::String, "a"s),
                                                   SqliteField("data) VALUES (1); --", SqliteFieldType::String)}),
            -1);
  EXPECT_EQ(database.DeleteRowInTable("storage", SqliteField("file OR 1=1", SqliteFieldType::String, "x"s)), -1);
  // The shared prefix counts both refused inserts, one for the table name and one for the column
  // name.
  EXPECT_EQ(log.Count("[SQLITE] INSERT command failed, reason=invalid "), 2);
  EXPECT_TRUE(log.Contains("[SQLITE] DELETE command failed, reason='invalid column name 'file OR 1=1''"));
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"keep", "k"}}));
}

TEST_F(SqliteDatabaseTest, NumbersThatAreNotFiniteAreRefused) {
  SqliteTable table("scores", "id", SqliteFieldType::Int);
  // The column accepts NULL, which matters here: SQLite turns a bound NaN into NULL, so without
  // the wrapper's refusal row 2 would be stored without its number and without an error.
  table.AddField("value", SqliteFieldType::Float, true);
  m_database = std::make_unique<SqliteDatabase>(SqliteSchema(SqliteDatabaseInfo::FromPath(PathOf("s.db")), table));
  const auto row = [](std::int32_t id, float value) {
    return std::vector<SqliteField>{SqliteField("id", SqliteFieldType::Int, id),
                                    SqliteField("value", SqliteFieldType::Float, value)};
  };
  LogCapture log;
  EXPECT_EQ(m_database->ReplaceRowInTable("scores", row(1, 0.1f)), 1);
  EXPECT_EQ(m_database->ReplaceRowInTable("scores", row(2, std::numeric_limits<float>::quiet_NaN())), -1);
  // Row 3 is valid but shares the batch with an infinity, so it is not stored either; the query
  // below finds row 1 alone.
  EXPECT_EQ(m_database->ReplaceRowsInTable("scores", {row(3, 1.0f), row(4, std::numeric_limits<float>::infinity())}),
            -1);
  EXPECT_EQ(log.Count("[SQLITE] INSERT command failed, reason=value of parameter @value is not a finite number"), 2);

  const auto result = m_database->Query("SELECT id, value FROM scores;");
  ASSERT_TRUE(result);
  ASSERT_EQ(result->rows.size(), 1u);
  EXPECT_EQ(*result->rows[0].Get(SqliteField("id", SqliteFieldType::Int)), SqliteValue(std::int64_t{1}));
  // The stored number is the float widened to a double, about 0.10000000149, which is not equal to
  // the double literal 0.1. The expected value therefore takes the same cast.
  EXPECT_EQ(*result->rows[0].Get(SqliteField("value", SqliteFieldType::Float)), SqliteValue(static_cast<double>(0.1f)));
}

TEST_F(SqliteDatabaseTest, DeletesAnswerTheRowCount) {
  SqliteDatabase& database = OpenStorage();
  ASSERT_EQ(database.ReplaceRowInTable("storage", Row("a", "1"s)), 1);
  LogCapture log;
  // A key that matches nothing is a normal outcome: the answer is 0 and nothing is logged. Only -1
  // means that the delete did not run.
  EXPECT_EQ(database.DeleteRowInTable("storage", SqliteField("file", SqliteFieldType::String, "missing"s)), 0);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(database.DeleteRowInTable("storage", SqliteField("file", SqliteFieldType::String, "a"s)), 1);
  // A field without a value gives the delete nothing to compare with, so it is refused with a
  // warning, not an error. The two spaces after the tag are part of the expected message.
  EXPECT_EQ(database.DeleteRowInTable("storage", SqliteField("file", SqliteFieldType::String)), -1);
  EXPECT_EQ(log.Messages(platform::LogType::Warning),
            std::vector<std::string>{"[SQLITE]  tried to delete rows in table storage but no data was provided"});
  EXPECT_TRUE(Stored().empty());
}

TEST_F(SqliteDatabaseTest, AClosedDatabaseAnswersMinusOneAndNoResultUntilReopened) {
  SqliteDatabase& database = OpenStorage();
  EXPECT_TRUE(database.TryCloseConnection());
  // The second call finds nothing open and answers false, so the result tells whether this call
  // did the closing.
  EXPECT_FALSE(database.TryCloseConnection());
  EXPECT_EQ(database.Connection(), nullptr);
  EXPECT_EQ(database.GetConnectionState(), SqliteConnectionState::Closed);

  LogCapture log;
  // A query on a closed database is silent and gives no result, unlike writes and deletes, which
  // log an error. It does not throw either, so callers must check the optional.
  EXPECT_FALSE(database.Query("SELECT * FROM storage;").has_value());
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(database.ReplaceRowInTable("storage", Row("a", "1"s)), -1);
  EXPECT_EQ(database.ReplaceRowsInTable("storage", {Row("a", "1"s), Row("b", "2"s)}), -1);
  EXPECT_EQ(database.DeleteRowInTable("storage", SqliteField("file", SqliteFieldType::String, "a"s)), -1);
  // The whole list is compared, in call order: one error for each call, and the two-row batch does
  // not report its rows separately.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                              "[SQLITE] tried to replace row in table storage but database connection is closed",
                              "[SQLITE] tried to replace rows in table storage but database connection is closed",
                              "[SQLITE] tried to delete rows in table storage but database connection is closed"}));

  // The same object can be opened again after a close; it keeps what it needs to find its file.
  database.OpenConnection();
  EXPECT_TRUE(database.IsConnectionOpen());
  EXPECT_EQ(database.ReplaceRowInTable("storage", Row("a", "1"s)), 1);
}

TEST_F(SqliteDatabaseTest, QueriesThrowForBadSqlAndReadValuesAsSqliteHoldsThem) {
  SqliteDatabase& database = OpenStorage();
  EXPECT_THROW((void)database.Query("SELECT * FROM nowhere;"), SqliteException);
  // A text holding a second statement is refused as a whole and does not quietly run its first
  // part.
  EXPECT_THROW((void)database.Query("SELECT * FROM storage; DELETE FROM storage;"), SqliteException);
  // The value is named "other" while the text asks for @file. The mismatch throws, so the
  // parameter is not left as NULL to match no row.
  EXPECT_THROW((void)database.Query("SELECT * FROM storage WHERE file = @file;",
                                    {SqliteField("other", SqliteFieldType::String, "x"s)}),
               SqliteException);

  LogCapture log;
  // These columns are expressions without a declared type, so each field type follows from the
  // value itself. COUNT(*) also guarantees one row although the table is empty.
  const auto result = database.Query("SELECT 7 AS i, 2.5 AS r, 'txt' AS t, NULL AS n, COUNT(*) AS c FROM storage;");
  ASSERT_TRUE(result);
  ASSERT_EQ(result->rows.size(), 1u);
  const auto& row = result->rows[0];
  // Query results keep SQLite's own widths, a 64-bit integer and a double, unlike the narrower
  // values that ConvertedCopy produces. A 32-bit 7 on the expected side would be a different
  // alternative and compare unequal.
  EXPECT_EQ(*row.Get(SqliteField("i", SqliteFieldType::Int)), SqliteValue(std::int64_t{7}));
  EXPECT_EQ(*row.Get(SqliteField("r", SqliteFieldType::Float)), SqliteValue(2.5));
  EXPECT_EQ(*row.Get(SqliteField("t", SqliteFieldType::String)), SqliteValue("txt"s));
  EXPECT_EQ(*row.Get(SqliteField("n", SqliteFieldType::Undefined)), SqliteValue());
  EXPECT_EQ(*row.Get(SqliteField("c", SqliteFieldType::Int)), SqliteValue(std::int64_t{0}));
  // Exactly one error for five columns: only the NULL one has no type to map to.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"[SQLITE] Tried to get undefined SQLite field type=NULL"});

  // A declared type outside the three names maps to Undefined with an error (SQLite itself writes the
  // standard names in capitals, so "integer" comes back as "INTEGER").
  ASSERT_NO_THROW((void)database.Query("CREATE TABLE other (k TEXT PRIMARY KEY, n varchar(10));"));
  ASSERT_NO_THROW((void)database.Query("INSERT INTO other (k, n) VALUES ('a', 5);"));
  // Cleared so that the error found below comes from reading the column, not from creating or
  // filling the table.
  log.Clear();
  const auto other = database.Query("SELECT n FROM other;");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->rows.at(0).fields.at(0).first, SqliteField("n", SqliteFieldType::Undefined));
  EXPECT_TRUE(log.Contains("[SQLITE] Tried to get undefined SQLite field type=varchar(10)"));
}

// A query is kept prepared on the connection: each run binds its own values and reads the rows of the
// moment, a failed run leaves it usable, and texts past the cache's size still answer.
TEST_F(SqliteDatabaseTest, AQueryRunAgainReadsItsOwnValuesAndTheRowsOfTheMoment) {
  SqliteDatabase& database = OpenStorage();
  ASSERT_EQ(database.ReplaceRowInTable("storage", Row("a", "1"s)), 1);
  ASSERT_EQ(database.ReplaceRowInTable("storage", Row("b", "2"s)), 1);
  const std::string byFile = "SELECT data FROM storage WHERE file = @file;";
  const auto dataOf = [&](const std::string& file) -> std::string {
    const auto result = database.Query(byFile, {SqliteField("file", SqliteFieldType::String, file)});
    if (!result || result->rows.empty()) return "<none>";
    return std::get<std::string>(result->rows.front().fields.at(0).second);
  };
  EXPECT_EQ(dataOf("a"), "1");
  EXPECT_EQ(dataOf("b"), "2");
  // This run fails at its parameters, between good runs of the same text; the calls after it show
  // that the statement still takes new values.
  EXPECT_THROW((void)database.Query(byFile, {SqliteField("other", SqliteFieldType::String, "x"s)}), SqliteException);
  ASSERT_EQ(database.ReplaceRowInTable("storage", Row("a", "3"s)), 1);
  // The row was replaced since the first run, and the answer moves from "1" to "3": the statement
  // is kept, its results are not.
  EXPECT_EQ(dataOf("a"), "3");
  EXPECT_EQ(dataOf("c"), "<none>");

  // Each limit makes a different text, so the loop runs more than twice as many queries as the
  // cache holds. With two rows stored, limit 1 answers 1 row and every larger limit answers 2.
  for (std::size_t limit = 1; limit <= 2 * SqliteConnection::kMaxCachedStatements + 1; ++limit) {
    const auto rows = database.Query("SELECT file FROM storage ORDER BY file LIMIT " + std::to_string(limit) + ";");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->rows.size(), std::min<std::size_t>(limit, 2)) << limit;
  }
  // Runs the first text again after the loop has pushed so many others through the cache.
  EXPECT_EQ(dataOf("b"), "2");
  EXPECT_EQ(database.DeleteRowInTable("storage", SqliteField("file", SqliteFieldType::String, "a"s)), 1);
  EXPECT_EQ(dataOf("a"), "<none>");
}

TEST_F(SqliteDatabaseTest, SchemaValidationChecksRowsAndKeysAgainstTheDefinitions) {
  SqliteDatabase& database = OpenStorage();
  // The switch is a static member, so it applies to the class and not only to this database.
  SqliteDatabase::EnableSchemaValidation = true;
  // An empty problem text marks a valid row. Only the first case is valid, so after the loop the
  // table holds just "a".
  const struct {
    const char* table;
    std::vector<SqliteField> row;
    const char* problem;
  } rows[] = {
      {"storage", Row("a", "1"s), ""},
      {"other", Row("a", "1"s), "[SQLITE] schema validation failed: table other not found in database av_db"},
      {"storage",
       {SqliteField("file", SqliteFieldType::String, "a"s), SqliteField("extra", SqliteFieldType::String, "x"s)},
       "[SQLITE] schema validation failed in table storage: field extra not found"},
      {"storage",
       {SqliteField("file", SqliteFieldType::Int, 1)},
       "[SQLITE] type Int for field file in table storage does not match expected type String"},
  };
  for (const auto& c : rows) {
    SCOPED_TRACE(c.problem);
    // The check is called directly and then reached through the write, which must answer -1 and
    // log the same text behind its own prefix.
    EXPECT_EQ(database.ValidateSchemaTable(c.table, c.row), c.problem);
    LogCapture log;
    EXPECT_EQ(database.ReplaceRowInTable(c.table, c.row), *c.problem == '\0' ? 1 : -1);
    if (*c.problem != '\0') {
      EXPECT_EQ(log.Errors(),
                std::vector<std::string>{
                    std::string("[SQLITE] INSERT OR REPLACE single row failed -- validation error: ") + c.problem});
    }
  }
  // A delete checks its field against the primary key: "data" exists in the table but is not the
  // key, and "file" with type Int has the right name but the wrong type.
  EXPECT_EQ(database.ValidateSchemaPrimaryKey("storage", SqliteField("data", SqliteFieldType::String)),
            "[SQLITE] schema validation failed in table storage: index data does not match primary key file");
  EXPECT_EQ(
      database.ValidateSchemaPrimaryKey("storage", SqliteField("file", SqliteFieldType::Int)),
      "[SQLITE] schema validation failed in table storage: index type Int does not match primary key type String");

  LogCapture log;
  // The first row is valid and the second is not. Validation refuses the batch as a whole, so "b"
  // is missing from the final table.
  EXPECT_EQ(database.ReplaceRowsInTable("storage", {Row("b", "2"s), {SqliteField("bad", SqliteFieldType::String)}}),
            -1);
  EXPECT_TRUE(log.Contains("[SQLITE] INSERT OR REPLACE multiple rows failed -- validation error: "));
  EXPECT_EQ(database.DeleteRowInTable("storage", SqliteField("file", SqliteFieldType::Int, 1)), -1);
  EXPECT_TRUE(log.Contains("[SQLITE] DELETE command failed -- validation error: "));
  EXPECT_EQ(Stored(), (std::map<std::string, std::string>{{"a", "1"}}));
}

TEST_F(SqliteDatabaseTest, PathsAreFileNamesNeverUriOptions) {
  // "?" and "#" would start URI options and a fragment; here they are part of the file name.
  const std::string name = "av?mode=ro&vfs=unix-none#frag.db";
  SqliteDatabase& database = OpenStorage(name);
  EXPECT_EQ(database.ReplaceRowInTable("storage", Row("a", "1"s)), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(PathOf(name)));
  // If "?" began URI options, the database would have been created under the shorter name "av".
  EXPECT_FALSE(std::filesystem::exists(PathOf("av")));

  // A relative name starting with "file:" or ":" stays a file of the current folder.
  const auto previous = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back after the loop. The checks
  // in between are EXPECTs, which carry on after a failure and so still reach that line.
  std::filesystem::current_path(m_folder);
  for (const std::string relative : {"file:local.db?mode=memory", ":memory:"}) {
    SCOPED_TRACE(relative);
    // SQLite gives both names a special meaning, an in-memory database or a URI. A regular file on
    // disk shows that they were taken as plain file names.
    SqliteDatabase local(SqliteSchema(SqliteDatabaseInfo::FromPath(relative), StorageTable()));
    EXPECT_EQ(local.ReplaceRowInTable("storage", Row("a", "1"s)), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(m_folder / relative));
  }
  std::filesystem::current_path(previous);

  // SQLite's open call takes a C string and would stop at the zero byte, opening a file named
  // "nul" instead. The constructor throws rather than use a shortened path.
  EXPECT_THROW(SqliteDatabase(SqliteSchema(SqliteDatabaseInfo{PathOf("nul\0.db"s), "nul"}, StorageTable())),
               SqliteException);
}

TEST_F(SqliteDatabaseTest, AFileThatIsNotADatabaseFailsToOpen) {
  // The stream is a temporary, so it is closed, and its bytes are written out, at the end of this
  // statement and before the database is opened.
  std::ofstream(PathOf("garbage.db")) << std::string(4096, 'x');
  EXPECT_THROW(OpenStorage("garbage.db"), SqliteException);
  // The exception leaves the fixture without a database object, so no half-opened one remains to
  // be used.
  EXPECT_EQ(m_database, nullptr);
}

TEST_F(SqliteDatabaseTest, DeletingTheFileRemovesItsJournalsAndLogsAMissingFile) {
  SqliteDatabase& database = OpenStorage();
  ASSERT_EQ(database.ReplaceRowInTable("storage", Row("a", "1"s)), 1);
  database.CloseConnectionImmediately();
  // Puts a journal with content beside the closed database. SQLite could take such a leftover for
  // the journal of a later database of the same name, so it has to go together with the file.
  std::ofstream(PathOf("av_db.db-journal")) << "stale";

  LogCapture log;
  const SqliteDatabaseInfo info = SqliteDatabaseInfo::FromPath(PathOf("av_db.db"));
  // The database name is the file name without folder and extension.
  EXPECT_EQ(info.dbName, "av_db");
  SqliteUtilities::DeleteDatabaseFile(info);
  EXPECT_FALSE(std::filesystem::exists(PathOf("av_db.db")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("av_db.db-journal")));
  EXPECT_EQ(log.Messages(platform::LogType::Warning),
            std::vector<std::string>{"[SQLITE] deleted database file: " + PathOf("av_db.db")});

  log.Clear();
  // A repeated delete is harmless: the missing file gives an ordinary log entry, not a warning or
  // an exception.
  SqliteUtilities::DeleteDatabaseFile(info);
  EXPECT_EQ(log.Messages(platform::LogType::Log),
            std::vector<std::string>{"[SQLITE] database file does not exist: " + PathOf("av_db.db")});
  // That entry is the only one, so missing journals are not reported separately.
  EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
}  // namespace ashvale

// The wrapper's demonstration component: actions run once per set flag, in a frame, and every value
// it sends reaches SQLite as a bound value.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "save/sqlite/SQLiteExample.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

// The component is driven only through its public flags and fields: a flag is set, the engine
// advances a frame, and the outcome is read back. The steps build on each other, since the rows
// written early are the ones that the later queries and the delete count, so a moved step changes
// the expected sizes.
TEST(SQLiteExampleTest, FlagsRunTheirActionOnceAndTheQueryAndTheDeleteBindTheirValues) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("sqlite-example");
  std::filesystem::create_directories(dir);
  {
    platform::Engine engine(platform::EngineOptions{.dataDir = dir, .contentDir = {}});
    testing_support::LogCapture log;
    auto* example = engine.CreateGameObject("Example")->AddComponent<SQLiteExample>();
    ASSERT_NE(example->_database, nullptr);
    EXPECT_TRUE(log.Contains("SQLite version: 3."));
    EXPECT_TRUE(std::filesystem::exists(dir / "SQLiteExample.db"));

    example->_prepareNewRow = true;
    engine.Advance(0.1);
    EXPECT_FALSE(example->_prepareNewRow) << "a flag is cleared when its action runs";
    ASSERT_EQ(example->_rowData.size(), 1u);
    ASSERT_EQ(example->_rowData[0].fields.size(), 1u);
    EXPECT_EQ(example->_rowData[0].fields[0].fieldName, "id");
    example->_rowData[0].fields[0].stringValue = "first";
    // Copied after the value is set, so row 1 inherits the field name and type and only its text
    // and write flag differ.
    example->_rowData.push_back(example->_rowData[0]);
    example->_rowData[1].fields[0].stringValue = "x' OR '1'='1";
    example->_rowData[1].write = true;
    engine.Advance(0.1);
    EXPECT_FALSE(example->_rowData[1].write) << "the flagged row alone was written";

    example->_doQuery = true;
    engine.Advance(0.1);
    ASSERT_TRUE(example->_lastQueryResult.has_value());
    EXPECT_EQ(example->_lastQueryResult->rows.size(), 1u);

    example->_doInsertRows = true;
    example->_query = "x' OR '1'='1";
    example->_doQuery = true;
    // Both rows are stored by now, so a condition pasted into the SQL would match 2 rows; a bound
    // value matches 1.
    engine.Advance(0.1);
    ASSERT_TRUE(example->_lastQueryResult.has_value());
    ASSERT_EQ(example->_lastQueryResult->rows.size(), 1u) << "the text is a value, not SQL";
    example->_query = "first";
    example->_doQuery = true;
    engine.Advance(0.1);
    EXPECT_EQ(example->_lastQueryResult->rows.size(), 1u);

    example->_deleteIndex = "first";
    example->_deleteRow = true;
    example->_query.clear();
    example->_doQuery = true;
    // One frame handles both flags, and the delete has to come before the query: 2 stored rows
    // minus "first" leaves 1, while the other order would answer 2.
    engine.Advance(0.1);
    EXPECT_EQ(example->_lastQueryResult->rows.size(), 1u) << "one row left after the delete";

    example->_doCloseConnection = true;
    engine.Advance(0.1);
    // The state is read after a second frame, so the test does not depend on the change showing
    // within the first.
    engine.Advance(0.1);
    EXPECT_EQ(example->_connectionState, SqliteConnectionState::Closed);
    example->_doOpenConnection = true;
    engine.Advance(0.1);
    engine.Advance(0.1);
    EXPECT_EQ(example->_connectionState, SqliteConnectionState::Open);

    // This field belongs to no row. An undefined type yields the empty alternative and an error
    // that names the field, not an exception.
    SQLiteExample::UpdateField odd;
    odd.fieldName = "odd";
    odd.fieldType = SqliteFieldType::Undefined;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(odd.GetValue()));
    EXPECT_TRUE(log.Contains("[SQLITE] field odd has unhandled field type: Undefined"));
  }
  // The error_code overload keeps a failed cleanup from throwing and failing the test.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace ashvale

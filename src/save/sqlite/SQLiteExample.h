#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "save/sqlite/SqliteConnection.h"
#include "save/sqlite/SqliteDatabase.h"
#include "save/sqlite/SqliteField.h"
#include "save/sqlite/SqliteQueryResult.h"
#include "save/sqlite/SqliteTable.h"

namespace ashvale {

// A developer demonstration of the database wrapper that nothing in the game creates: a scene
// component driven by its editable fields. When created it logs the library's version, deletes the
// database first when asked and opens it on its table; every frame it records the connection state
// and runs each action whose trigger flag is set (clearing the flag first), in this order: open the
// connection, close it, prepare a new row, write the prepared rows, delete a row by key, run the
// query. Every value reaches SQLite as a bound parameter: the query selects the rows whose key
// equals _query (all rows when it is empty), and a database name that is not a plain name is refused.
class SQLiteExample final : public platform::Component {
 public:
  // One cell of a row to write: the column, its kind and the value of that kind.
  struct UpdateField {
    std::string fieldName;
    SqliteFieldType fieldType = SqliteFieldType::String;
    std::string stringValue;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;

    // The value of fieldType; for any other type it logs "[SQLITE] field {0} has unhandled field
    // type: {1}" and gives null.
    SqliteValue GetValue() const;
  };
  // A prepared row; while _doInsertRows is clear, the first row whose flag is set is written (and
  // its flag cleared).
  struct RowData {
    bool write = false;
    std::vector<UpdateField> fields;
  };

  SQLiteExample() : Component(platform::Ticks::Update) {}

  bool _deleteDatabaseOnAwake = false;
  std::string _databaseName = "SQLiteExample";
  SqliteTable _tableDefinition{"example", "id", SqliteFieldType::String};
  std::vector<RowData> _rowData;
  bool _prepareNewRow = false;
  bool _doInsertRows = false;
  // Deletes the row of _deleteFromTable whose key is _deleteIndex.
  bool _deleteRow = false;
  std::string _deleteFromTable;
  std::string _deleteIndex;
  std::string _query;
  bool _doQuery = false;
  bool _doOpenConnection = false;
  bool _doCloseConnection = false;

  // Shown: the connection state of the last frame, the database, the last query's rows.
  SqliteConnectionState _connectionState = SqliteConnectionState::Closed;
  std::unique_ptr<SqliteDatabase> _database;
  std::optional<SqliteQueryResult> _lastQueryResult;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void PrepareNewRow();
  void InsertAllRows();
  void InsertFlaggedRow();
  std::vector<SqliteField> Fields(const RowData& row) const;
  void DeleteRow();
  void RunQuery();
};

}  // namespace ashvale

/*
 * Drives one SqliteDatabase from editable fields: Awake opens it, and Update, once a frame, turns
 * each set flag into one call on it. The rows in _rowData become SqliteField lists through Fields
 * and UpdateField::GetValue before they are written. A null _database means that opening failed or
 * was refused, and the actions depend on that check at the top of Update. Failed writes and
 * deletes are logged by the database itself, so their results are dropped here, while opening and
 * querying can throw and are caught on the spot.
 */
#include "save/sqlite/SQLiteExample.h"

#include <exception>
#include <string_view>

#include "platform/engine/EngineLog.h"
#include "save/sqlite/SqliteField.h"
#include "save/sqlite/SqliteFluent.h"
#include "save/sqlite/SqliteQueryBuilder.h"
#include "save/sqlite/SqliteSchema.h"
#include "save/sqlite/SqliteUtilities.h"

namespace ashvale {
namespace {

using platform::EngineLog;

// Takes the flag and answers whether it was set.
bool Take(bool& flag) {
  const bool was = flag;
  flag = false;
  return was;
}

}  // namespace

SqliteValue SQLiteExample::UpdateField::GetValue() const {
  switch (fieldType) {
    case SqliteFieldType::String:
      return stringValue;
    case SqliteFieldType::Int:
      return intValue;
    case SqliteFieldType::Float:
      return floatValue;
    default:
      EngineLog::LogError("[SQLITE] field " + fieldName + " has unhandled field type: " + SqliteFieldTypeName(fieldType));
      return {};
  }
}

void SQLiteExample::Awake() {
  EngineLog::Log("SQLite version: " + SqliteUtilities::GetSqliteVersion());
  // The name becomes a file of the persistent data folder: no folder of its own, nothing outside it.
  if (!IsValidSqliteIdentifier(_databaseName)) {
    // Refused before the location is built or any file is deleted; _database stays null.
    EngineLog::LogError("[SQLITE] The example database name \"" + _databaseName + "\" is not a plain name.");
    return;
  }
  const SqliteDatabaseInfo location = SqliteDatabaseInfo::FromName(_databaseName);
  // Deletion has to come first, because the SqliteDatabase constructor already opens the file and
  // creates the tables.
  if (_deleteDatabaseOnAwake) (void)SqliteUtilities::DeleteDatabaseFile(location);
  try {
    _database = std::make_unique<SqliteDatabase>(SqliteSchema(location, _tableDefinition));
  } catch (const std::exception& error) {
    EngineLog::LogError(std::string("[SQLITE] The example database did not open: ") + error.what());
    _database.reset();
  }
}

void SQLiteExample::Update() {
  // Recorded before the actions run, so a connection opened or closed in this frame shows its new
  // state one frame later.
  _connectionState = _database ? _database->GetConnectionState() : SqliteConnectionState::Closed;
  if (!_database) return;
  if (Take(_doOpenConnection)) {
    try {
      _database->OpenConnection();
    } catch (const std::exception& error) {
      EngineLog::LogError(std::string("[SQLITE] ") + error.what());
    }
  }
  // Runs after the open action: with both flags set in one frame the connection ends up closed,
  // and a write in that frame is logged as an error.
  if (Take(_doCloseConnection)) (void)_database->TryCloseConnection();
  if (Take(_prepareNewRow)) PrepareNewRow();
  if (Take(_doInsertRows)) {
    InsertAllRows();
  } else {
    // One flagged row goes out per frame, so three flagged rows take three frames.
    InsertFlaggedRow();
  }
  if (Take(_deleteRow)) DeleteRow();
  if (Take(_doQuery)) RunQuery();
}

void SQLiteExample::PrepareNewRow() {
  RowData row;
  for (const SqliteField& field : _tableDefinition.fields) {
    UpdateField cell;
    cell.fieldName = field.name;
    cell.fieldType = field.type;
    row.fields.push_back(cell);
  }
  _rowData.push_back(std::move(row));
}

std::vector<SqliteField> SQLiteExample::Fields(const RowData& row) const {
  std::vector<SqliteField> fields;
  for (const UpdateField& cell : row.fields) fields.emplace_back(cell.fieldName, cell.fieldType, cell.GetValue());
  return fields;
}

void SQLiteExample::InsertAllRows() {
  std::vector<std::vector<SqliteField>> rows;
  for (const RowData& row : _rowData) rows.push_back(Fields(row));
  // An empty list would be logged as an error by ReplaceRowsInTable; here it just means nothing
  // was prepared.
  if (rows.empty()) return;
  (void)_database->ReplaceRowsInTable(_tableDefinition.name, rows);
}

void SQLiteExample::InsertFlaggedRow() {
  for (RowData& row : _rowData) {
    // The flag is cleared before the write, so a row that fails is not tried again until it is
    // flagged again.
    if (!Take(row.write)) continue;
    (void)_database->ReplaceRowInTable(_tableDefinition.name, Fields(row));
    return;
  }
}

void SQLiteExample::DeleteRow() {
  const std::string table = _deleteFromTable.empty() ? _tableDefinition.name : _deleteFromTable;
  const SqliteField* key = _tableDefinition.GetField(_tableDefinition.primaryKey.name);
  // A primary key that is not among the table's fields is treated as text.
  const SqliteFieldType keyType = key ? key->type : SqliteFieldType::String;
  SqliteValue keyValue = _deleteIndex;
  if (keyType == SqliteFieldType::Int) {
    try {
      // std::stoi throws for text without a number, the empty string included, and for a number
      // outside the range of int.
      keyValue = static_cast<std::int32_t>(std::stoi(_deleteIndex));
    } catch (const std::exception&) {
      EngineLog::LogError("[SQLITE] The key " + _deleteIndex + " is not a number.");
      return;
    }
  }
  (void)_database->DeleteRowInTable(table, SqliteField(_tableDefinition.primaryKey.name, keyType, keyValue));
}

void SQLiteExample::RunQuery() {
  try {
    SqliteQueryBuilder query;
    query.Select(_tableDefinition.name);
    if (!_query.empty()) query.Where().Expr(_tableDefinition.primaryKey.name).Equals(_query).End();
    _lastQueryResult = _database->Query(query);
    // Query answers nullopt on a closed connection, which is logged as 0 rows just like an empty
    // result.
    const std::size_t rows = _lastQueryResult ? _lastQueryResult->rows.size() : 0;
    EngineLog::Log("[SQLITE] The query found " + std::to_string(rows) + " rows.");
  } catch (const std::exception& error) {
    EngineLog::LogError(std::string("[SQLITE] ") + error.what());
    // The throw skipped the assignment above, so without this the rows of an earlier query would
    // still be shown.
    _lastQueryResult.reset();
  }
}

}  // namespace ashvale

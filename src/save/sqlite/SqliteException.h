#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace ashvale {

// An SQLite failure that the database wrapper hands to its caller: opening a database, creating its
// tables and running a query. Writes and deletes never throw; they answer -1 and log.
class SqliteException : public std::runtime_error {
 public:
  SqliteException(int resultCode, const std::string& message) : std::runtime_error(message), m_resultCode(resultCode) {}

  // The SQLite result code (SQLITE_ERROR for failures the wrapper detects itself).
  int ResultCode() const { return m_resultCode; }

 private:
  int m_resultCode;
};

}  // namespace ashvale

#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace ashvale {

// A saved file that is stored but does not read as its record: the file (its row of the save
// database), the key whose value failed (empty when the failure names none) and why.
struct QVUnreadableRow {
  std::string fileId;
  std::string key;
  std::string message;

  // "file _playerData, key 8: <why>" (without the key part when there is none).
  std::string Describe() const;
  // The row described by the failure of its record's import.
  static QVUnreadableRow Of(const std::string& fileId, const std::exception& error);
};

// The failure of a typed load of an unreadable row, as QVSaveLoad::Load gives it to its caller and
// as a load module fails with it: a caller that must not go on with the file's defaults (which
// would overwrite the stored row) stops on it, and anything above it can tell which row it was.
class QVUnreadableRowError : public std::runtime_error {
 public:
  explicit QVUnreadableRowError(QVUnreadableRow row);
  const QVUnreadableRow& Row() const { return m_row; }

 private:
  QVUnreadableRow m_row;
};

// Logs "[Save] The saved file <id> could not be read (key <key>): <why>" and reports it.
void ReportUnreadableRow(const QVUnreadableRow& row, const std::exception& error);
// The same for a row found unreadable without the exception at hand.
void ReportUnreadableRow(const QVUnreadableRow& row);

}  // namespace ashvale

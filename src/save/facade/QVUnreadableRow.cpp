/*
 * Turns the exception from a failed record import into a row naming the file, key and reason, then
 * words that row for the engine log, error reporting and QVUnreadableRowError.
 */
#include "save/facade/QVUnreadableRow.h"

#include <utility>

#include "core/ErrorReporting.h"
#include "platform/engine/EngineLog.h"
#include "save/QVSyncErrors.h"

namespace ashvale {

std::string QVUnreadableRow::Describe() const {
  std::string text = "file " + fileId;
  if (!key.empty()) text += ", key " + key;
  return text + ": " + message;
}

QVUnreadableRow QVUnreadableRow::Of(const std::string& fileId, const std::exception& error) {
  QVUnreadableRow row{fileId, {}, error.what()};
  // Only a QVSyncReadError supplies a key; for other exceptions it stays empty and the texts leave
  // it out.
  if (const auto* read = dynamic_cast<const QVSyncReadError*>(&error)) row.key = read->Key();
  return row;
}

// The base is initialised before m_row, so Describe reads row before it is moved from.
QVUnreadableRowError::QVUnreadableRowError(QVUnreadableRow row)
    : std::runtime_error("The saved " + row.Describe()), m_row(std::move(row)) {}

void ReportUnreadableRow(const QVUnreadableRow& row, const std::exception& error) {
  std::string line = "[Save] The saved file " + row.fileId + " could not be read";
  if (!row.key.empty()) line += " (key " + row.key + ")";
  platform::EngineLog::LogError(line + ": " + row.message);
  ErrorReporting::RecordException(error, "Unreadable save file " + row.fileId + (row.key.empty() ? "" : " key " + row.key));
}

void ReportUnreadableRow(const QVUnreadableRow& row) {
  ReportUnreadableRow(row, QVUnreadableRowError(row));
}

}  // namespace ashvale

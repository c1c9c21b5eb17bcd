#pragma once

#include <string>

namespace ashvale {

// Copies a stored file that does not read as its record out of the save, into the save database's
// quarantine folder (as the rows that do not parse are kept), so that its feature can start anew and
// save over it. Logged and reported; false when no copy was kept (no database, or the write failed).
bool SetAsideUnreadableRow(const std::string& fileId);

}  // namespace ashvale

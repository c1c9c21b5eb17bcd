/*
 * Reports a record that failed to read by a fingerprint of its stored bytes, so that equal stored
 * forms can be matched across reports.
 */
#include "save/records/SaveRecordReading.h"

#include <cstdio>

#include "core/ErrorReporting.h"

namespace ashvale {

std::uint64_t SaveDataHash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

void ReportUnreadableRecord(std::string_view typeName, std::size_t length, std::uint64_t hash,
                            std::string_view failureKind) {
  // Sixteen hex digits and the terminating null. The zero padding keeps the width fixed: a hash of
  // 255 prints as 00000000000000ff.
  char hashText[17];
  std::snprintf(hashText, sizeof hashText, "%016llx", static_cast<unsigned long long>(hash));
  ErrorReporting::RecordException("SaveRecordUnreadable", std::string(typeName) + " could not be read (" +
                                                              std::string(failureKind) + "): length " +
                                                              std::to_string(length) + ", hash " + hashText);
}

}  // namespace ashvale

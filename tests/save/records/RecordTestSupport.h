#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "support/OwnErrorBackend.h"

namespace ashvale::record_test {

using Bytes = std::vector<std::uint8_t>;

// A hand-built legacy file of tests/fixtures/LegacyRecords (see make_feature_records.py).
inline Bytes Fixture(const std::string& name) {
  std::ifstream file(std::filesystem::path(ASHVALE_FIXTURES_DIR) / "LegacyRecords" / name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The sync object through its JSON text, as a save file holds it.
inline QVSyncObject ThroughJson(const QVSyncObject& data) {
  return QVSyncObject(data.WriteToJson());
}

// The record through its own legacy binary form.
template <class T>
std::optional<T> ThroughBinary(const T& record) {
  QVBinaryResult<Bytes> bytes = WriteBinaryRecord(record);
  if (!bytes) return std::nullopt;
  QVBinaryResult<T> read = ReadBinaryRecord<T>(bytes.Value());
  if (!read) return std::nullopt;
  return std::move(read).Value();
}

// The record exported, written as JSON, read back and imported into a new record.
template <class T>
T ThroughSync(const T& record) {
  return T(ThroughJson(record.Export()));
}

// Collects the messages of the error reports made while it lives.
class ReportCapture {
 public:
  ReportCapture() {
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) { m_reports.push_back(message); };
    errorBackend.emplace(backend);
  }
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;

  const std::vector<std::string>& Reports() const { return m_reports; }
  int Count(const std::string& fragment) const {
    int count = 0;
    for (const std::string& report : m_reports)
      if (report.find(fragment) != std::string::npos) ++count;
    return count;
  }

 private:
  std::vector<std::string> m_reports;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

}  // namespace ashvale::record_test

/*
 * Reads and writes three small records field by field, each writer putting the fields out in the
 * order its reader takes them. The timer pair calls the range pair for its optional tail, so a
 * nested range carries a version number of its own.
 */
#include "save/records/SmallRecordsBinary.h"

namespace ashvale {

void ReadBinary(QVBinaryReader& r, SaveData_RangeF& record) {
  const std::int32_t version = r.Read<std::int32_t>();
  // Nothing behind the version is consumed on this path, so an enclosing record goes on reading
  // right after it.
  if (version < 1) return;
  record.Min = r.Read<float>();
  record.Max = r.Read<float>();
}

void WriteBinary(QVBinaryWriter& w, const SaveData_RangeF& record) {
  w.Write(SaveData_RangeF::Format);
  w.Write(record.Min);
  w.Write(record.Max);
}

void ReadBinary(QVBinaryReader& r, SaveData_Timer& record) {
  const std::int32_t version = r.Read<std::int32_t>();
  if (version < 1) return;
  record.m_timeLeft = r.Read<float>();
  record.m_originalTime = r.Read<float>();
  record.m_exists_timeRange = r.Read<bool>();
  // With the flag false no range bytes follow, and the record's range stays as the caller passed
  // it.
  if (record.m_exists_timeRange) ReadBinary(r, record.m_timeRange);
}

void WriteBinary(QVBinaryWriter& w, const SaveData_Timer& record) {
  w.Write(SaveData_Timer::Format);
  w.Write(record.m_timeLeft);
  w.Write(record.m_originalTime);
  w.Write(record.m_exists_timeRange);
  if (record.m_exists_timeRange) WriteBinary(w, record.m_timeRange);
}

void ReadBinary(QVBinaryReader& r, SaveData_TimeStamp& record) {
  const std::int32_t version = r.Read<std::int32_t>();
  if (version < 1) return;
  record.m_timestamp = r.Read<std::uint64_t>();
}

void WriteBinary(QVBinaryWriter& w, const SaveData_TimeStamp& record) {
  w.Write(SaveData_TimeStamp::Format);
  w.Write(record.m_timestamp);
}

}  // namespace ashvale

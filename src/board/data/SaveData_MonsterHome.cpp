/*
 * Saves two lists of 64-bit GUIDs and an optional sleep end time. In the sync form GUIDs travel as
 * decimal texts, which have to be parsed and can fail one by one; in the binary form they are
 * plain numbers behind a count. The helpers above the class methods serve both lists alike, and
 * the time is stored only while its flag is set.
 */
#include "board/data/SaveData_MonsterHome.h"

#include <charconv>
#include <string_view>

#include "platform/engine/EngineLog.h"
#include "save/QVSyncUtils.h"
#include "save/records/SmallRecordsBinary.h"
#include "save/records/SyncData_TimeStamp.h"

namespace ashvale {
namespace {

using HomeKeys = SyncData_MonsterHome::Keys;

// An unset list gives the same result as an empty one, so Import returns it as set and empty.
QVSyncObject GuidTexts(const std::optional<std::vector<std::uint64_t>>& guids) {
  std::vector<std::string> texts;
  if (guids) {
    texts.reserve(guids->size());
    for (const std::uint64_t guid : *guids) texts.push_back(std::to_string(guid));
  }
  return QVSyncUtils::SerializeList(texts);
}

// Returns the GUIDs that parse, in list order. A bad text is dropped without a placeholder, so
// positions in the result may not match those in the saved list; the failure text tells the two
// lists apart in the log.
std::vector<std::uint64_t> ParseGuids(const QVSyncObject& syncData, int key, std::string_view failure) {
  std::vector<std::uint64_t> guids;
  for (const std::string& text : QVSyncUtils::TryDeserializeList<std::string>(syncData, key)) {
    std::uint64_t guid = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, guid);
    // The whole text must be one number that fits. For "12a" from_chars succeeds with 12 but stops
    // at the "a", so the end pointer exposes it; 18446744073709551616, one above the largest
    // 64-bit value, comes back as an error code.
    if (text.empty() || ec != std::errc() || ptr != last) {
      platform::EngineLog::LogError(std::string(failure) + text);
      continue;
    }
    guids.push_back(guid);
  }
  return guids;
}

std::vector<std::uint64_t> ReadGuids(QVBinaryReader& r) {
  const std::int32_t count = r.ReadCount(QVBinaryReader::MinEncodedSize<std::uint64_t>());
  std::vector<std::uint64_t> guids;
  guids.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) guids.push_back(r.ReadUInt64());
  return guids;
}

void WriteGuids(QVBinaryWriter& w, const std::optional<std::vector<std::uint64_t>>& guids) {
  w.WriteCount(guids ? guids->size() : 0);
  if (guids)
    for (const std::uint64_t guid : *guids) w.Write(guid);
}

}  // namespace

QVSyncObject SaveData_MonsterHome::Export() const {
  SyncData_MonsterHome data;
  data.SetValue(HomeKeys::SleeperGuids, GuidTexts(m_sleeperGuids));
  data.SetValue(HomeKeys::RelaxerGuids, GuidTexts(m_relaxerGuids));
  if (m_existsSleepAppt)
    data.SetValue(HomeKeys::SleepTimeAppointment, SyncData_TimeStamp::Export(m_sleepTimeAppointment));
  return data;
}

void SaveData_MonsterHome::Import(const QVSyncObject& syncData) {
  m_sleeperGuids = ParseGuids(syncData, HomeKeys::SleeperGuids, "Failed to import sleeper guid: ");
  m_relaxerGuids = ParseGuids(syncData, HomeKeys::RelaxerGuids, "Failed to import relaxer guid: ");
  SyncData_TimeStamp appointment;
  // The sync form has no flag of its own: the presence of the key is the flag. Without it, the
  // time is reset as well, so no earlier appointment lingers in a reused object.
  m_existsSleepAppt = syncData.TryGetSyncObject(HomeKeys::SleepTimeAppointment, appointment);
  m_sleepTimeAppointment = m_existsSleepAppt ? SyncData_TimeStamp::Import(appointment) : SaveData_TimeStamp{};
}

void SaveData_MonsterHome::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  WriteGuids(w, m_sleeperGuids);
  WriteGuids(w, m_relaxerGuids);
  w.Write(m_existsSleepAppt);
  // Read decides by the flag just written whether a time follows, so both sides must branch on it
  // in the same way.
  if (m_existsSleepAppt) WriteBinary(w, m_sleepTimeAppointment);
}

void SaveData_MonsterHome::Read(QVBinaryReader& r) {
  *this = SaveData_MonsterHome();
  // A version below 1 leaves both lists unset, while Import and newer streams always set them.
  if (r.ReadInt32() < 1) return;
  m_sleeperGuids = ReadGuids(r);
  m_relaxerGuids = ReadGuids(r);
  m_existsSleepAppt = r.ReadBoolean();
  if (m_existsSleepAppt) ReadBinary(r, m_sleepTimeAppointment);
}

}  // namespace ashvale

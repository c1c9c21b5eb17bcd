/*
 * Converts the wave director's state between memory and two saved forms. Export and Import use a
 * keyed sync object, with states as numbers and unset timers or range left out. Write and Read use
 * a flat binary record, with states as names and a value for each field in a fixed order. In both
 * forms an unknown state reads as the first one. A new field has to be added to both pairs.
 */
#include "game/SaveData_EnemyDirector.h"

#include <array>

#include "save/SyncData_Timer.h"
#include "save/records/SmallRecordsBinary.h"

namespace ashvale {
namespace {

// Entry i names the enumerator with value i, so the array must follow the enumeration's order. The
// binary record stores these strings, and renaming one would make records already written with it
// read as the first state.
constexpr std::array<std::string_view, 3> k_spawnStateNames = {"LeadInToSpawnZone", "InSpawnZone",
                                                               "FinishedNormalSpawns"};
// Follows the same index rule, with OnslaughtStateID as the enumeration.
constexpr std::array<std::string_view, 3> k_onslaughtStateNames = {"NoOnslaughts", "BetweenWaves", "Wave"};

template <class E, std::size_t N>
std::string_view NameOf(E state, const std::array<std::string_view, N>& names) {
  // A negative state becomes a very large index here, so the single upper bound check covers both
  // ends; onslaught state 3 gives "NoOnslaughts".
  const auto index = static_cast<std::size_t>(state);
  return index < N ? names[index] : names[0];
}

// The match is exact, including case. E cannot be deduced from the arguments, so callers name it.
// "Wave" is found at index 2 and becomes OnslaughtStateID::Wave.
template <class E, std::size_t N>
E Parse(std::string_view name, const std::array<std::string_view, N>& names) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return static_cast<E>(0);
}

// A state number outside the enumeration reads as the first state.
template <class E, std::size_t N>
E FromNumber(std::int32_t value, const std::array<std::string_view, N>&) {
  // The sign is tested before the cast to an unsigned type. The array argument only supplies N:
  // with three names, 2 is kept while 3 and -1 become state 0.
  return value >= 0 && static_cast<std::size_t>(value) < N ? static_cast<E>(value) : static_cast<E>(0);
}

// Keeps an absent timer apart from a zero one: a missing key gives an empty optional.
std::optional<SaveData_Timer> ImportTimer(const QVSyncObject& data, int key) {
  QVSyncObject timer;
  if (!data.TryGetSyncObject(key, timer)) return std::nullopt;
  return SyncData_Timer::Import(timer);
}

// Returns the timer by value so that Read can assign it straight to an optional member.
SaveData_Timer ReadTimer(QVBinaryReader& r) {
  SaveData_Timer timer;
  ReadBinary(r, timer);
  return timer;
}

}  // namespace

std::string_view ToString(EnemyDirectorSpawnStateID state) {
  return NameOf(state, k_spawnStateNames);
}
std::string_view ToString(OnslaughtStateID state) {
  return NameOf(state, k_onslaughtStateNames);
}
EnemyDirectorSpawnStateID ParseEnemyDirectorSpawnState(std::string_view name) {
  return Parse<EnemyDirectorSpawnStateID>(name, k_spawnStateNames);
}
OnslaughtStateID ParseOnslaughtState(std::string_view name) {
  return Parse<OnslaughtStateID>(name, k_onslaughtStateNames);
}

using DirectorKeys = SyncData_EnemyDirector::Keys;

QVSyncObject SaveData_EnemyDirector::Export() const {
  SyncData_EnemyDirector data;
  data.SetValue(DirectorKeys::SpawnState, static_cast<std::int32_t>(m_spawnState));
  data.SetValue(DirectorKeys::OnslaughtState, static_cast<std::int32_t>(m_onslaughtState));
  data.SetValue(DirectorKeys::SpawnInterval, m_normalSpawnIntervalSeconds);
  data.SetValue(DirectorKeys::NumToSpawnThisInterval, m_numToSpawnThisInterval);
  data.SetValue(DirectorKeys::TotalSpawned, m_totalSpawned_Normal);
  data.SetValue(DirectorKeys::NumSpawnedThisOnslaught, m_numSpawned_thisOnslaught);
  data.SetValue(DirectorKeys::NumSpawnedThisInterval, m_numSpawnedThisInterval);
  data.SetValue(DirectorKeys::OnslaughtWave, m_onslaughtWave);
  data.SetValue(DirectorKeys::NumToSpawnThisOnslaught, m_numToSpawnThisOnslaught);
  // The range and the timers are written only when set, because Import takes a missing key to mean
  // unset.
  if (m_onslaughtTimeRange)
    data.SetValue(DirectorKeys::OnslaughtTimeRange, SyncData_RangeF::Export(*m_onslaughtTimeRange));
  if (m_spawnTimer) data.SetValue(DirectorKeys::SpawnTimer, SyncData_Timer::Export(*m_spawnTimer));
  if (m_onslaughtTimer) data.SetValue(DirectorKeys::OnslaughtTimer, SyncData_Timer::Export(*m_onslaughtTimer));
  if (m_onslaughtRapidSpawnTimer)
    data.SetValue(DirectorKeys::OnslaughtRapidSpawnTimer, SyncData_Timer::Export(*m_onslaughtRapidSpawnTimer));
  data.SetValue(DirectorKeys::InitialSpawnPointItemLevelTotal, m_initialSpawnPointItemLevelTotal);
  return data;
}

void SaveData_EnemyDirector::Import(const QVSyncObject& syncData) {
  // The stored number goes through FromNumber, so an out-of-range value never reaches the enum
  // member.
  m_spawnState =
      FromNumber<EnemyDirectorSpawnStateID>(syncData.GetInt(DirectorKeys::SpawnState), k_spawnStateNames);
  m_onslaughtState =
      FromNumber<OnslaughtStateID>(syncData.GetInt(DirectorKeys::OnslaughtState), k_onslaughtStateNames);
  m_normalSpawnIntervalSeconds = syncData.GetFloat(DirectorKeys::SpawnInterval);
  m_numToSpawnThisInterval = syncData.GetInt(DirectorKeys::NumToSpawnThisInterval);
  m_totalSpawned_Normal = syncData.GetInt(DirectorKeys::TotalSpawned);
  m_numSpawned_thisOnslaught = syncData.GetInt(DirectorKeys::NumSpawnedThisOnslaught);
  m_numSpawnedThisInterval = syncData.GetInt(DirectorKeys::NumSpawnedThisInterval);
  m_onslaughtWave = syncData.GetInt(DirectorKeys::OnslaughtWave);
  m_numToSpawnThisOnslaught = syncData.GetInt(DirectorKeys::NumToSpawnThisOnslaught);
  // Import may run on a record that already holds a range, so it is cleared first; the timers need
  // no reset because ImportTimer's result overwrites them.
  m_onslaughtTimeRange.reset();
  QVSyncObject range;
  if (syncData.TryGetSyncObject(DirectorKeys::OnslaughtTimeRange, range))
    m_onslaughtTimeRange = SyncData_RangeF::Import(range);
  m_spawnTimer = ImportTimer(syncData, DirectorKeys::SpawnTimer);
  m_onslaughtTimer = ImportTimer(syncData, DirectorKeys::OnslaughtTimer);
  m_onslaughtRapidSpawnTimer = ImportTimer(syncData, DirectorKeys::OnslaughtRapidSpawnTimer);
  m_initialSpawnPointItemLevelTotal = syncData.GetInt(DirectorKeys::InitialSpawnPointItemLevelTotal);
}

// Nothing in the stream marks where a field begins, so the order and types here must match Read
// exactly.
void SaveData_EnemyDirector::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(ToString(m_spawnState));
  w.Write(ToString(m_onslaughtState));
  w.Write(m_normalSpawnIntervalSeconds);
  w.Write(m_numToSpawnThisInterval);
  w.Write(m_totalSpawned_Normal);
  w.Write(m_numSpawned_thisOnslaught);
  w.Write(m_numSpawnedThisInterval);
  w.Write(m_onslaughtWave);
  w.Write(m_numToSpawnThisOnslaught);
  // The binary form has no presence flag: an unset range or timer is written as a default record
  // to keep the following fields in place.
  WriteBinary(w, m_onslaughtTimeRange.value_or(SaveData_RangeF{}));
  WriteBinary(w, m_spawnTimer.value_or(SaveData_Timer{}));
  WriteBinary(w, m_onslaughtTimer.value_or(SaveData_Timer{}));
  WriteBinary(w, m_onslaughtRapidSpawnTimer.value_or(SaveData_Timer{}));
  w.Write(m_initialSpawnPointItemLevelTotal);
}

void SaveData_EnemyDirector::Read(QVBinaryReader& r) {
  *this = SaveData_EnemyDirector();
  // A format number below 1 leaves the defaults and consumes nothing more; a number above 1 is
  // read with this same layout.
  if (r.ReadInt32() < 1) return;
  // The names are turned back into states through the same arrays that Write used.
  m_spawnState = ParseEnemyDirectorSpawnState(r.ReadString());
  m_onslaughtState = ParseOnslaughtState(r.ReadString());
  m_normalSpawnIntervalSeconds = r.ReadSingle();
  m_numToSpawnThisInterval = r.ReadInt32();
  m_totalSpawned_Normal = r.ReadInt32();
  m_numSpawned_thisOnslaught = r.ReadInt32();
  m_numSpawnedThisInterval = r.ReadInt32();
  m_onslaughtWave = r.ReadInt32();
  m_numToSpawnThisOnslaught = r.ReadInt32();
  SaveData_RangeF range;
  ReadBinary(r, range);
  // After a binary read the range and all three timers are set, even where Write had stored a
  // default record for an unset one. Only the sync form brings back the unset state.
  m_onslaughtTimeRange = range;
  m_spawnTimer = ReadTimer(r);
  m_onslaughtTimer = ReadTimer(r);
  m_onslaughtRapidSpawnTimer = ReadTimer(r);
  m_initialSpawnPointItemLevelTotal = r.ReadInt32();
}

}  // namespace ashvale

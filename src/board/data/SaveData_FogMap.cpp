/*
 * Turns a grid of fog groups into two saved forms and back, storing groups by name rather than by
 * number. The sync form nests one object per column, so each column keeps its own length and a
 * record without a map stays recognisable. The binary form flattens the grid to one list of names
 * with a width and height in front, and Read hands all three to CreateFogMapFromIDList, which
 * checks them before it rebuilds the cells.
 */
#include "board/data/SaveData_FogMap.h"

#include <string>
#include <vector>

#include "core/ErrorReporting.h"

namespace ashvale {

QVSyncObject SaveData_FogMap::Export() const {
  SyncData_FogMap data;
  // Leaving the key out is what marks a record without a map; Import sets m_hasMap from the
  // presence of that key. A map with no columns still writes the key.
  if (!m_hasMap) return data;
  QVSyncObject columns;
  for (std::size_t x = 0; x < m_fogGroupIDMap.size(); ++x) {
    QVSyncObject column;
    const auto& cells = m_fogGroupIDMap[x];
    for (std::size_t y = 0; y < cells.size(); ++y)
      column.SetValue(static_cast<int>(y), QVSyncValue(std::string_view(FogGroupIDName(cells[y]))));
    columns.SetValue(static_cast<int>(x), column);
  }
  data.SetValue(SyncData_FogMap::Map, columns);
  return data;
}

void SaveData_FogMap::Import(const QVSyncObject& syncData) {
  m_fogGroupIDMap.clear();
  m_hasMap = syncData.ContainsKey(SyncData_FogMap::Map);
  if (!m_hasMap) return;
  const QVSyncObject columns = syncData.GetSyncObject(SyncData_FogMap::Map);
  m_fogGroupIDMap.resize(static_cast<std::size_t>(columns.GetCount()));
  for (int x = 0; x < columns.GetCount(); ++x) {
    const QVSyncObject column = columns.GetSyncObject(x);
    auto& cells = m_fogGroupIDMap[static_cast<std::size_t>(x)];
    // Cells start as NONE, so a name that fails to parse below leaves its cell at NONE and the
    // cells after it keep their y.
    cells.assign(static_cast<std::size_t>(column.GetCount()), FogGroupID::NONE);
    for (int y = 0; y < column.GetCount(); ++y) {
      const std::string name = column.GetString(y).value_or(std::string());
      if (const auto group = TryParseFogGroupID(name)) {
        cells[static_cast<std::size_t>(y)] = *group;
      } else {
        ErrorReporting::RecordException("FogMapImportException", "Failed to import FogGroupID[" + std::to_string(x) +
                                                                     "][" + std::to_string(y) + "] : " + name);
      }
    }
  }
}

std::vector<std::string> SaveData_FogMap::GetStringListOfFogMapIDs() const {
  std::vector<std::string> names;
  for (const auto& column : m_fogGroupIDMap)
    for (const FogGroupID group : column) names.push_back(FogGroupIDName(group));
  return names;
}

void SaveData_FogMap::CreateFogMapFromIDList(const std::vector<std::string>& names, std::int32_t width,
                                             std::int32_t height) {
  if (width < 0 || height < 0)
    throw QVBinaryException(QVBinaryErrorCode::NegativeLength, "The fog map has a negative size");
  // The product is taken in 64 bits because two valid 32-bit sizes can overflow: 70000 x 70000 is
  // 4900000000. The negative check has to come first, since a negative size cast to unsigned would
  // become a huge one.
  const auto cells = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  if (cells > names.size())
    throw QVBinaryException(QVBinaryErrorCode::EndOfStream, "The fog map lists " + std::to_string(names.size()) +
                                                                " groups for " + std::to_string(cells) + " cells");
  // Columns without cells cost memory without any bytes behind them: a width beyond what a list could
  // describe is refused.
  if (height == 0 && static_cast<std::size_t>(width) > names.size() + k_maxEmptyColumns)
    throw QVBinaryException(QVBinaryErrorCode::LengthTooLarge, "The fog map has too many empty columns");
  // Members change only from here on, after the size checks, so a refused list leaves the object
  // as it was.
  m_hasMap = true;
  m_fogGroupIDMap.assign(static_cast<std::size_t>(width), {});
  for (std::size_t x = 0; x < m_fogGroupIDMap.size(); ++x) {
    auto& column = m_fogGroupIDMap[x];
    column.reserve(static_cast<std::size_t>(height));
    // Names lie column after column: with a height of 3, cell [2][1] comes from names[2 * 3 + 1],
    // the eighth name. Spare names at the end of the list are ignored.
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
      column.push_back(TryParseFogGroupID(names[x * static_cast<std::size_t>(height) + y]).value_or(FogGroupID::NONE));
  }
}

void SaveData_FogMap::Write(QVBinaryWriter& w) const {
  w.Write(Version);
  w.Write(static_cast<std::int32_t>(m_fogGroupIDMap.size()));
  // One height stands for all columns, and Read cuts the flat list by it, so cells return to their
  // places when the columns share one length.
  w.Write(static_cast<std::int32_t>(m_fogGroupIDMap.empty() ? 0 : m_fogGroupIDMap.front().size()));
  w.Write(GetStringListOfFogMapIDs());
}

void SaveData_FogMap::Read(QVBinaryReader& r) {
  *this = SaveData_FogMap();
  // An older version leaves the default state, which counts as holding a map of no columns.
  if (r.ReadInt32() < 1) return;
  const std::int32_t width = r.ReadInt32();
  const std::int32_t height = r.ReadInt32();
  CreateFogMapFromIDList(r.ReadList<std::string>(), width, height);
}

}  // namespace ashvale

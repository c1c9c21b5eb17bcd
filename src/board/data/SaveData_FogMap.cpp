#include "board/data/SaveData_FogMap.h"

#include <string>

#include "core/ErrorReporting.h"

namespace ashvale {

QVSyncObject SaveData_FogMap::Export() const {
  SyncData_FogMap data;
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

}  // namespace ashvale

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"

namespace ashvale {

// The records one save writes together, by file id, in the order they were added; the transaction's
// steps follow that order. Adding an id that is already there replaces its record in place. A null
// record is kept and skipped when the set is saved.
class SaveSet {
 public:
  using Record = std::shared_ptr<const ISyncObject>;
  using Entry = std::pair<std::string, Record>;

  void Add(std::string fileId, Record record) {
    for (Entry& entry : m_entries) {
      if (entry.first == fileId) {
        entry.second = std::move(record);
        return;
      }
    }
    m_entries.emplace_back(std::move(fileId), std::move(record));
  }
  bool Contains(std::string_view fileId) const {
    for (const Entry& entry : m_entries)
      if (entry.first == fileId) return true;
    return false;
  }
  const std::vector<Entry>& Entries() const { return m_entries; }
  std::vector<std::string> FileIds() const {
    std::vector<std::string> ids;
    ids.reserve(m_entries.size());
    for (const Entry& entry : m_entries) ids.push_back(entry.first);
    return ids;
  }
  std::size_t Size() const { return m_entries.size(); }

 private:
  std::vector<Entry> m_entries;
};

}  // namespace ashvale

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ashvale {

// A map of text to text that keeps its entries in the order they were first added, as the event
// record's JSON form needs.
class EventMap {
 public:
  using Entry = std::pair<std::string, std::string>;

  EventMap() = default;
  EventMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.first, entry.second);
  }

  // Replaces the value of a present key in place, else appends.
  void Set(const std::string& key, std::string value) {
    for (Entry& entry : m_entries) {
      if (entry.first == key) {
        entry.second = std::move(value);
        return;
      }
    }
    m_entries.emplace_back(key, std::move(value));
  }
  const std::string* Find(const std::string& key) const {
    for (const Entry& entry : m_entries)
      if (entry.first == key) return &entry.second;
    return nullptr;
  }
  bool Contains(const std::string& key) const { return Find(key) != nullptr; }
  const std::vector<Entry>& Entries() const { return m_entries; }
  std::size_t Size() const { return m_entries.size(); }
  bool operator==(const EventMap&) const = default;

 private:
  std::vector<Entry> m_entries;
};

}  // namespace ashvale

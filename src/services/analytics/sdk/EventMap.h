#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ashvale {

// A map of text to text or null that keeps its entries in the order they were first added, as the
// event record's JSON form needs. A null value is a present key without text (written as JSON null).
class EventMap {
 public:
  using Value = std::optional<std::string>;
  using Entry = std::pair<std::string, Value>;

  EventMap() = default;
  EventMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.first, entry.second);
  }

  // Replaces the value of a present key in place, else appends.
  void Set(const std::string& key, Value value) {
    for (Entry& entry : m_entries) {
      if (entry.first == key) {
        entry.second = std::move(value);
        return;
      }
    }
    m_entries.emplace_back(key, std::move(value));
  }
  // The key's value, a null one included; nullptr when the key is absent.
  const Value* FindValue(const std::string& key) const {
    for (const Entry& entry : m_entries)
      if (entry.first == key) return &entry.second;
    return nullptr;
  }
  // The key's text; nullptr when the key is absent or its value is null.
  const std::string* Find(const std::string& key) const {
    const Value* value = FindValue(key);
    return value && *value ? &**value : nullptr;
  }
  // True for a present key, whatever its value.
  bool Contains(const std::string& key) const { return FindValue(key) != nullptr; }
  const std::vector<Entry>& Entries() const { return m_entries; }
  std::size_t Size() const { return m_entries.size(); }
  bool operator==(const EventMap&) const = default;

 private:
  std::vector<Entry> m_entries;
};

}  // namespace ashvale

#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ashvale {

// The data of one analytics event: text keys, each with a text value or none (null, which is not
// the empty text), kept in the order they were first inserted. A key is inserted once; inserting
// a key that is already present fails and marks the event (the first such key is kept), so the
// sending side can drop a malformed event instead of passing it on. Set overwrites in place.
class AnalyticsEventData {
 public:
  using Value = std::optional<std::string>;
  using Entry = std::pair<std::string, Value>;

  AnalyticsEventData() = default;
  // Inserts the entries in order.
  AnalyticsEventData(std::initializer_list<Entry> entries);

  // False, with the value left as it was and the key remembered, when the key is present.
  bool Insert(std::string key, Value value);
  // Replaces the value of a present key where it stands, else appends the entry.
  void Set(std::string key, Value value);

  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // The value of the key; nullptr when the key is absent (a present null value is a disengaged optional).
  const Value* Find(std::string_view key) const;
  // The text of the key; std::out_of_range when the key is absent or its value is null.
  const std::string& at(std::string_view key) const;
  bool contains(std::string_view key) const { return Contains(key); }

  std::size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  const std::vector<Entry>& Entries() const { return m_entries; }
  std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

  // The first key whose insertion failed; none while every insertion succeeded.
  const std::optional<std::string>& DuplicateKey() const { return m_duplicateKey; }

  // A compact JSON object of the entries in their order, null values as null.
  std::string ToJson() const;
  // The entries with a value as a sorted map (null values left out).
  std::map<std::string, std::string> TextMap() const;

  // Same entries in the same order (the duplicate mark is not compared).
  friend bool operator==(const AnalyticsEventData& a, const AnalyticsEventData& b) {
    return a.m_entries == b.m_entries;
  }

 private:
  std::vector<Entry> m_entries;
  std::optional<std::string> m_duplicateKey;
};

inline std::ostream& operator<<(std::ostream& out, const AnalyticsEventData& data) { return out << data.ToJson(); }

}  // namespace ashvale

/*
 * Keeps an analytics event's entries in a vector, so insertion order survives into the JSON, and
 * finds keys by linear scan. Insert and Set both look for the key before appending, which keeps
 * keys unique.
 */
#include "app/AnalyticsEventData.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace ashvale {

AnalyticsEventData::AnalyticsEventData(std::initializer_list<Entry> entries) {
  m_entries.reserve(entries.size());
  for (const Entry& entry : entries) Insert(entry.first, entry.second);
}

bool AnalyticsEventData::Insert(std::string key, Value value) {
  if (Contains(key)) {
    // Only the first repeat is remembered: inserting a=1, a=2, b=3, b=4 leaves a=1 and b=3, with
    // "a" as the duplicate key.
    if (!m_duplicateKey) m_duplicateKey = std::move(key);
    return false;
  }
  m_entries.emplace_back(std::move(key), std::move(value));
  return true;
}

void AnalyticsEventData::Set(std::string key, Value value) {
  const auto found =
      std::find_if(m_entries.begin(), m_entries.end(), [&key](const Entry& entry) { return entry.first == key; });
  if (found != m_entries.end()) {
    found->second = std::move(value);
    return;
  }
  m_entries.emplace_back(std::move(key), std::move(value));
}

const AnalyticsEventData::Value* AnalyticsEventData::Find(std::string_view key) const {
  for (const Entry& entry : m_entries)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

const std::string& AnalyticsEventData::at(std::string_view key) const {
  const Value* value = Find(key);
  if (!value) throw std::out_of_range("analytics event has no key \"" + std::string(key) + "\"");
  // A present key with a null value gets its own message, distinct from an absent key.
  if (!*value) throw std::out_of_range("analytics event key \"" + std::string(key) + "\" has no value");
  return **value;
}

std::string AnalyticsEventData::ToJson() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : m_entries) object[key] = value ? nlohmann::ordered_json(*value) : nullptr;
  // Indent -1 gives single-line output; the replace handler substitutes invalid UTF-8 bytes, where
  // the default handler would throw.
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::map<std::string, std::string> AnalyticsEventData::TextMap() const {
  std::map<std::string, std::string> map;
  for (const auto& [key, value] : m_entries)
    if (value) map.emplace(key, *value);
  return map;
}

}  // namespace ashvale

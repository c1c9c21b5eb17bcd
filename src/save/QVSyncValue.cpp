/*
 * Implements the value type of sync objects and the insertion-ordered map that holds them. The
 * entry vector is the truth and the slot table is a cache over it: look-ups build it when a map is
 * large enough, appends extend it, and assignment or clearing drops it. Entries are appended,
 * replaced in place or cleared all together, so a position stored in a slot stays right. Look-ups
 * and the setters all go through IndexOf.
 */
#include "save/QVSyncValue.h"

#include <functional>

namespace ashvale {

// A null pointer leaves the value as none, so a value built here with kind Map has a map behind
// it. Comparison and deep copy dereference it without a check.
QVSyncValue::QVSyncValue(SyncMapPtr map) {
  if (map) m_value = std::move(map);
}

QVSyncValue::QVSyncValue(SyncListPtr list) {
  if (list) m_value = std::move(list);
}

const char* QVSyncValue::TypeName() const {
  switch (Kind()) {
    case SyncValueKind::None:
      return "null";
    case SyncValueKind::Int:
      return "Int32";
    case SyncValueKind::Float:
      return "Single";
    case SyncValueKind::Bool:
      return "Boolean";
    case SyncValueKind::Text:
      return "String";
    case SyncValueKind::Map:
      return "Dictionary";
    case SyncValueKind::List:
      return "List";
  }
  return "unknown";
}

bool operator==(const QVSyncValue& a, const QVSyncValue& b) {
  if (a.Kind() != b.Kind()) return false;
  switch (a.Kind()) {
    case SyncValueKind::None:
      return true;
    case SyncValueKind::Int:
      return a.Int() == b.Int();
    case SyncValueKind::Float:
      return a.Float() == b.Float();
    case SyncValueKind::Bool:
      return a.Bool() == b.Bool();
    case SyncValueKind::Text:
      return a.Text() == b.Text();
    case SyncValueKind::Map:
      // A shared map is equal at once; otherwise the entries are compared recursively and in
      // order, so the same keys inserted in another order are unequal.
      return a.Map() == b.Map() || *a.Map() == *b.Map();
    case SyncValueKind::List:
      return a.List() == b.List() || *a.List() == *b.List();
  }
  return false;
}

SyncEntryMap& SyncEntryMap::operator=(const SyncEntryMap& other) {
  if (this != &other) {
    m_entries = other.m_entries;
    // The old slots point into the old entries. Emptied, they are rebuilt by the next look-up that
    // needs them.
    m_slots.clear();
  }
  return *this;
}

namespace {

std::size_t HashKey(std::string_view key) {
  return std::hash<std::string_view>{}(key);
}

// The position a key of decimal digits names ("12" -> 12), or -1.
std::ptrdiff_t PositionOf(std::string_view key) {
  // Six digits keep the value at 999999 or below, so the sum cannot overflow.
  if (key.empty() || key.size() > 6) return -1;
  // Refuses "07", which is a different key from "7"; "0" alone passes.
  if (key.size() > 1 && key[0] == '0') return -1;
  std::ptrdiff_t value = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::ptrdiff_t SyncEntryMap::IndexOf(std::string_view key) const {
  const std::ptrdiff_t position = PositionOf(key);
  const auto count = static_cast<std::ptrdiff_t>(m_entries.size());
  // The position is a guess that the stored key must confirm. With entries "5", "0", the key "0"
  // points at position 0, finds "5" there and falls through to the search.
  if (position >= 0 && position < count && m_entries[static_cast<std::size_t>(position)].first == key) return position;
  if (m_entries.size() < kIndexFrom) {
    for (std::ptrdiff_t i = 0; i < count; ++i)
      if (m_entries[static_cast<std::size_t>(i)].first == key) return i;
    return -1;
  }
  if (m_slots.empty()) RebuildIndex();
  const std::size_t mask = m_slots.size() - 1;
  // The table size is a power of two, so the mask wraps the probe around. The loop ends because
  // the table keeps free slots, and a free slot means the key is absent.
  for (std::size_t slot = HashKey(key) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = m_slots[slot];
    if (held == 0) return -1;
    if (m_entries[held - 1].first == key) return static_cast<std::ptrdiff_t>(held - 1);
  }
}

void SyncEntryMap::AddToIndex(std::size_t entry) const {
  if (m_slots.empty()) return;  // built on the next look-up
  // The new entry is already counted. With 32 slots, the 16th entry still fits (32 > 32 is false);
  // the 17th gives 34 and rebuilds to 64.
  if ((m_entries.size()) * 2 > m_slots.size()) {
    RebuildIndex();
    return;
  }
  const std::size_t mask = m_slots.size() - 1;
  std::size_t slot = HashKey(m_entries[entry].first) & mask;
  while (m_slots[slot] != 0) slot = (slot + 1) & mask;
  m_slots[slot] = static_cast<std::uint32_t>(entry + 1);
}

void SyncEntryMap::RebuildIndex() const {
  std::size_t size = 32;
  while (size < m_entries.size() * 2 + 2) size *= 2;
  m_slots.assign(size, 0);
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    std::size_t slot = HashKey(m_entries[i].first) & mask;
    while (m_slots[slot] != 0) slot = (slot + 1) & mask;
    // Stored plus one, so entry 0 becomes 1 and stays distinct from a free slot.
    m_slots[slot] = static_cast<std::uint32_t>(i + 1);
  }
}

const QVSyncValue* SyncEntryMap::Find(std::string_view key) const {
  const std::ptrdiff_t index = IndexOf(key);
  return index < 0 ? nullptr : &m_entries[static_cast<std::size_t>(index)].second;
}

// The pointer goes into the entry vector, so an append that reallocates it leaves the pointer
// dangling.
QVSyncValue* SyncEntryMap::Find(std::string_view key) {
  const std::ptrdiff_t index = IndexOf(key);
  return index < 0 ? nullptr : &m_entries[static_cast<std::size_t>(index)].second;
}

void SyncEntryMap::Set(std::string_view key, QVSyncValue value) {
  if (QVSyncValue* existing = Find(key)) {
    *existing = std::move(value);
    return;
  }
  m_entries.emplace_back(std::string(key), std::move(value));
  AddToIndex(m_entries.size() - 1);
}

void SyncEntryMap::Set(std::string&& key, QVSyncValue value) {
  if (QVSyncValue* existing = Find(key)) {
    *existing = std::move(value);
    return;
  }
  m_entries.emplace_back(std::move(key), std::move(value));
  AddToIndex(m_entries.size() - 1);
}

// Skips the look-up, so a key that is already there would end up in the map twice.
void SyncEntryMap::AppendNew(std::string key, QVSyncValue value) {
  m_entries.emplace_back(std::move(key), std::move(value));
  AddToIndex(m_entries.size() - 1);
}

void SyncEntryMap::Clear() {
  m_entries.clear();
  m_slots.clear();
}

SyncMapPtr DeepCopyMap(const SyncEntryMap& source) {
  auto copy = std::make_shared<SyncEntryMap>();
  copy->Reserve(source.Size());
  for (const auto& [key, value] : source.Entries()) {
    // Copying the pointer alone would leave both maps sharing the nested one, and a change through
    // one would show in the other.
    if (value.IsMap()) {
      copy->AppendNew(key, QVSyncValue(DeepCopyMap(*value.Map())));
    } else {
      copy->AppendNew(key, value);
    }
  }
  return copy;
}

}  // namespace ashvale

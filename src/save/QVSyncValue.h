#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ashvale {

class SyncEntryMap;
class QVSyncValue;

using SyncMapPtr = std::shared_ptr<SyncEntryMap>;
using SyncList = std::vector<QVSyncValue>;
// Lists only come from JSON arrays; copies of a sync object share them.
using SyncListPtr = std::shared_ptr<const SyncList>;

enum class SyncValueKind : std::uint8_t { None, Int, Float, Bool, Text, Map, List };

// One value of a sync object: none, a 32-bit integer, a 32-bit float, a bool, a text (UTF-8), a nested
// entry map or a list. 64-bit and unsigned 32-bit integers have no number form here (records keep them
// as decimal text), so constructing a value from one does not compile.
class QVSyncValue {
 public:
  QVSyncValue() = default;
  QVSyncValue(std::nullptr_t) {}                       // NOLINT(google-explicit-constructor)
  QVSyncValue(std::int32_t value) : m_value(value) {}  // NOLINT
  QVSyncValue(float value) : m_value(value) {}         // NOLINT
  // A 64-bit float is narrowed to 32 bits, as it would be written.
  QVSyncValue(double value) : m_value(static_cast<float>(value)) {}     // NOLINT
  QVSyncValue(bool value) : m_value(value) {}                           // NOLINT
  QVSyncValue(std::string value) : m_value(std::move(value)) {}         // NOLINT
  QVSyncValue(std::string_view value) : m_value(std::string(value)) {}  // NOLINT
  QVSyncValue(const char* value) : m_value(std::string(value)) {}       // NOLINT
  // A none text is a none value.
  QVSyncValue(const std::optional<std::string>& value) {  // NOLINT
    if (value) m_value = *value;
  }
  QVSyncValue(SyncMapPtr map);    // NOLINT; none gives a none value
  QVSyncValue(SyncListPtr list);  // NOLINT; none gives a none value
  // Enums are stored by number.
  template <class E>
  requires std::is_enum_v<E> &&(sizeof(E) <= sizeof(std::int32_t)) QVSyncValue(E value)
      : m_value(static_cast<std::int32_t>(value)) {}  // NOLINT

  SyncValueKind Kind() const { return static_cast<SyncValueKind>(m_value.index()); }
  bool IsNone() const { return Kind() == SyncValueKind::None; }
  bool IsInt() const { return Kind() == SyncValueKind::Int; }
  bool IsFloat() const { return Kind() == SyncValueKind::Float; }
  bool IsBool() const { return Kind() == SyncValueKind::Bool; }
  bool IsText() const { return Kind() == SyncValueKind::Text; }
  bool IsMap() const { return Kind() == SyncValueKind::Map; }
  bool IsList() const { return Kind() == SyncValueKind::List; }

  // Unchecked accessors: the kind must match.
  std::int32_t Int() const { return std::get<std::int32_t>(m_value); }
  float Float() const { return std::get<float>(m_value); }
  bool Bool() const { return std::get<bool>(m_value); }
  const std::string& Text() const { return std::get<std::string>(m_value); }
  const SyncMapPtr& Map() const { return std::get<SyncMapPtr>(m_value); }
  const SyncListPtr& List() const { return std::get<SyncListPtr>(m_value); }

  // The kind's name as error lines show it.
  const char* TypeName() const;

  // Same kind and value; maps and lists compare by content.
  friend bool operator==(const QVSyncValue& a, const QVSyncValue& b);

 private:
  std::variant<std::monostate, std::int32_t, float, bool, std::string, SyncMapPtr, SyncListPtr> m_value;
};

// The entries of a sync object under their text keys, in insertion order: a new key goes to the end,
// setting an existing key replaces its value in place. Large maps keep a hash index of their keys, and
// the key "i" is looked for at position i first, so lists stored by position are read in one pass.
class SyncEntryMap {
 public:
  using Entry = std::pair<std::string, QVSyncValue>;

  SyncEntryMap() = default;
  SyncEntryMap(const SyncEntryMap& other) : m_entries(other.m_entries) {}
  SyncEntryMap& operator=(const SyncEntryMap& other);
  SyncEntryMap(SyncEntryMap&&) noexcept = default;
  SyncEntryMap& operator=(SyncEntryMap&&) noexcept = default;

  const QVSyncValue* Find(std::string_view key) const;
  QVSyncValue* Find(std::string_view key);
  void Set(std::string_view key, QVSyncValue value);
  void Set(std::string&& key, QVSyncValue value);
  // Appends an entry whose key is known not to be present yet (copies of another map).
  void AppendNew(std::string key, QVSyncValue value);
  void Clear();
  void Reserve(std::size_t count) { m_entries.reserve(count); }

  std::size_t Size() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }
  const std::vector<Entry>& Entries() const { return m_entries; }

  friend bool operator==(const SyncEntryMap& a, const SyncEntryMap& b) { return a.m_entries == b.m_entries; }

 private:
  static constexpr std::size_t kIndexFrom = 12;

  std::ptrdiff_t IndexOf(std::string_view key) const;
  void AddToIndex(std::size_t entry) const;
  void RebuildIndex() const;

  std::vector<Entry> m_entries;
  // Open-addressing slots holding entry index + 1 (0 = free); empty until the map is large.
  mutable std::vector<std::uint32_t> m_slots;
};

// A new map holding a deep copy of the source: nested maps are copied, lists are shared.
SyncMapPtr DeepCopyMap(const SyncEntryMap& source);

}  // namespace ashvale

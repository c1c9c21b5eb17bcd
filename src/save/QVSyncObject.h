#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "save/QVSyncErrors.h"
#include "save/QVSyncValue.h"

namespace ashvale {

// A key of a sync object: a text, or an integer (a member of a record's key enum included) that stands
// for its decimal text, so key 3 is the member "3". Made for the duration of one call.
class SyncKey {
 public:
  SyncKey(int key) {  // NOLINT(google-explicit-constructor)
    const auto result = std::to_chars(m_buffer, m_buffer + sizeof m_buffer, key);
    m_text = std::string_view(m_buffer, static_cast<std::size_t>(result.ptr - m_buffer));
  }
  template <class E>
  requires std::is_enum_v<E> SyncKey(E key) : SyncKey(static_cast<int>(key)) {}  // NOLINT
  SyncKey(std::string_view key) : m_text(key) {}                                 // NOLINT
  SyncKey(const std::string& key) : m_text(key) {}                               // NOLINT
  SyncKey(const char* key) : m_text(key) {}                                      // NOLINT
  SyncKey(const SyncKey&) = delete;
  SyncKey& operator=(const SyncKey&) = delete;

  std::string_view Text() const { return m_text; }

 private:
  char m_buffer[12] = {};
  std::string_view m_text;
};

// The form in which saved game state exists between the game and the save engine: an object of
// entries under text keys, in insertion order (a key set for the first time goes to the end; setting an
// existing key replaces the value in place). Records address their fields by the numbers of their key
// enums. Copies are deep; GetSyncObjectReference is the one way to share a nested object.
class QVSyncObject {
 public:
  QVSyncObject() = default;
  QVSyncObject(const QVSyncObject& copyObj);
  QVSyncObject(QVSyncObject&& other) noexcept = default;
  QVSyncObject& operator=(const QVSyncObject& other);
  QVSyncObject& operator=(QVSyncObject&& other) noexcept = default;
  explicit QVSyncObject(const SyncEntryMap& copyObj);
  // ReadFromJson of the text.
  explicit QVSyncObject(std::string_view json);
  virtual ~QVSyncObject() = default;

  // Replaces the entries by a deep copy of copyObj's.
  void Copy(const QVSyncObject& copyObj);
  // Replaces the entries by a deep copy of source (nested maps copied, lists shared).
  void DeepCopy(const SyncEntryMap& source);

  // --- Writing ---
  // Stores a plain value (number, bool, text, none; a none text is none) as it is.
  void SetValue(const SyncKey& key, QVSyncValue value);
  // Stores a new map holding value's entries (one level deep: maps nested inside are shared with value).
  void SetValue(const SyncKey& key, const QVSyncObject& value);
  // Stores value at a path of integer keys, creating missing levels; an empty path does nothing.
  void InsertValue(const QVSyncValue& value, std::span<const int> pathToValue);
  void InsertValue(const QVSyncObject& value, std::span<const int> pathToValue);
  void InsertValue(const QVSyncValue& value, std::initializer_list<int> pathToValue) {
    InsertValue(value, std::span<const int>(pathToValue.begin(), pathToValue.size()));
  }
  void InsertValue(const QVSyncObject& value, std::initializer_list<int> pathToValue) {
    InsertValue(value, std::span<const int>(pathToValue.begin(), pathToValue.size()));
  }
  void Clear();

  // --- Reading by key ---
  bool ContainsKey(const SyncKey& key) const { return Find(key) != nullptr; }
  bool HasKey(const SyncKey& key) const { return ContainsKey(key); }
  // None when missing.
  QVSyncValue GetValue(const SyncKey& key) const;
  // T's default when missing; else the value as T, which must be of T's kind (an integer T, or an enum,
  // takes only a 32-bit integer; std::string and std::optional<std::string> take a text or none).
  // Another kind fails with an invalid-cast QVSyncReadError.
  template <class T>
  T GetValue(const SyncKey& key) const;
  // None when missing or none; an integer in decimal, a float in its general form (7 digits), a bool as
  // "True" or "False", a text as it is, a nested object or list as its JSON text.
  std::optional<std::string> GetString(const SyncKey& key) const;
  // 0 when missing or none. A float rounds to the nearest integer (halves to even), a bool gives 1 or 0,
  // a text is parsed as a decimal integer; a text that is not one fails with a format error, a number
  // out of range with an overflow error, a nested object or list with an invalid-cast error.
  std::int32_t GetInt(const SyncKey& key) const;
  // 0 when missing or none. Numbers as 32-bit floats, a bool 1 or 0, a text parsed (failures as GetInt).
  float GetFloat(const SyncKey& key) const;
  // The value's text parsed as a signed / unsigned 64-bit decimal integer; 0 when it does not parse.
  std::int64_t GetLong(const SyncKey& key) const;
  std::uint64_t GetULong(const SyncKey& key) const;
  // false when missing. A bool itself; a text "true" or "false" in any letter case with surrounding
  // blanks; anything else reports "QVSyncBoolInvalid" and gives false.
  bool GetBool(const SyncKey& key) const;
  // A new object holding a deep copy of the nested object; an empty one when missing, and after an
  // error line when the value is not an object.
  QVSyncObject GetSyncObject(const SyncKey& key) const { return GetSyncObject<QVSyncObject>(key); }
  template <class T>
  T GetSyncObject(const SyncKey& key) const;
  // True when the key is present; out is GetSyncObject<T> of the key (a new empty T when missing).
  template <class T>
  bool TryGetSyncObject(const SyncKey& key, T& out) const;
  // An object that wraps the stored nested map itself: changes through it change this object. When the
  // key is missing, or (after an error line) does not hold an object, a detached empty object.
  QVSyncObject GetSyncObjectReference(const SyncKey& key);

  // --- Whole-object reads ---
  std::vector<std::string> GetKeys() const;
  int GetCount() const { return static_cast<int>(Data().Size()); }
  bool IsEmpty() const { return Data().Empty(); }
  // The texts of all values (as GetString), in entry order; a none value fails with a null-reference error.
  std::vector<std::string> GetStrings() const;
  // All values' texts parsed as decimal 32-bit integers, in entry order (format / overflow errors).
  std::vector<std::int32_t> GetInts() const;
  // A new T (deep copy) for every value that is a nested object, in entry order; other values are
  // skipped after an error line.
  template <class T>
  std::vector<T> GetUnorderedList() const;

  // --- JSON and patching ---
  // Replaces the entries by the object the text holds; when it holds none, the object becomes empty and
  // an error line is written (naming the length of the text, never its content: files may hold tokens).
  void ReadFromJson(std::string_view json);
  std::string WriteToJson() const;
  virtual std::string ToString() const { return WriteToJson(); }
  // Merges patch into this object: an empty patch (at any depth) clears; nested objects are patched
  // recursively; plain values replace; keys the patch does not name are kept.
  void ApplyPatch(const QVSyncObject& patch);

  // The entries, for records and helpers that walk them.
  const SyncEntryMap& Data() const { return m_data ? *m_data : EmptyMap(); }

  friend bool operator==(const QVSyncObject& a, const QVSyncObject& b) { return a.Data() == b.Data(); }

 private:
  static const SyncEntryMap& EmptyMap();
  SyncEntryMap& MutableData();
  const QVSyncValue* Find(const SyncKey& key) const { return Data().Find(key.Text()); }
  // The nested map under the key; none (after the error line when present but not an object) otherwise.
  const SyncEntryMap* NestedMap(const SyncKey& key) const;
  void InsertAt(std::span<const int> path, const QVSyncValue* plain, const QVSyncObject* object);
  [[noreturn]] static void ThrowInvalidCast(std::string_view key, const QVSyncValue& value, const char* wanted);

  SyncMapPtr m_data;  // none until the first write: reads of an unwritten object see no entries
};

// Logs "QVSyncObject tried to get an invalid nested object! key={0} type={1} value={2}", with a text
// value shown by its length only.
void LogInvalidNestedObject(std::string_view key, const QVSyncValue& value);
// Logs "QVSyncObject tried to get an invalid nested object!" (a list entry that is no object).
void LogInvalidNestedListEntry();

template <class T>
T QVSyncObject::GetValue(const SyncKey& key) const {
  const QVSyncValue* value = Find(key);
  if (!value) return T{};
  if constexpr (std::is_same_v<T, QVSyncValue>) {
    return *value;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value->IsBool()) ThrowInvalidCast(key.Text(), *value, "Boolean");
    return value->Bool();
  } else if constexpr (std::is_same_v<T, float>) {
    if (!value->IsFloat()) ThrowInvalidCast(key.Text(), *value, "Single");
    return value->Float();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (value->IsNone()) return std::string();
    if (!value->IsText()) ThrowInvalidCast(key.Text(), *value, "String");
    return value->Text();
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    if (value->IsNone()) return std::nullopt;
    if (!value->IsText()) ThrowInvalidCast(key.Text(), *value, "String");
    return value->Text();
  } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, std::int32_t>) {
    if (!value->IsInt()) ThrowInvalidCast(key.Text(), *value, "Int32");
    return static_cast<T>(value->Int());
  } else {
    static_assert(!sizeof(T), "GetValue<T>: T must be a sync value kind");
  }
}

template <class T>
T QVSyncObject::GetSyncObject(const SyncKey& key) const {
  static_assert(std::is_base_of_v<QVSyncObject, T>, "GetSyncObject<T>: T must be a sync object");
  T result;
  if (const SyncEntryMap* nested = NestedMap(key)) result.DeepCopy(*nested);
  return result;
}

template <class T>
bool QVSyncObject::TryGetSyncObject(const SyncKey& key, T& out) const {
  if (!ContainsKey(key)) {
    out = T();
    return false;
  }
  out = GetSyncObject<T>(key);
  return true;
}

template <class T>
std::vector<T> QVSyncObject::GetUnorderedList() const {
  std::vector<T> list;
  list.reserve(Data().Size());
  for (const auto& [entryKey, value] : Data().Entries()) {
    if (!value.IsMap()) {
      LogInvalidNestedListEntry();
      continue;
    }
    list.emplace_back();
    list.back().DeepCopy(*value.Map());
  }
  return list;
}

}  // namespace ashvale

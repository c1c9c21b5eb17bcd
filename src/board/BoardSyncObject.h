#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ashvale {

// The sync-object form of the board's save records: an object of entries addressed by integer keys
// written as decimal text ("3" for key 3), in insertion order (setting an existing key keeps its
// place). Values are 32-bit integers, floats, bools, texts, none, or nested objects. This carries
// only what the cell and dead-land records use; the save layer's full sync object replaces it.
class BoardSyncObject {
 public:
  BoardSyncObject() : m_data(nlohmann::ordered_json::object()) {}

  void SetValue(int key, std::int32_t value);
  void SetValue(int key, float value);
  void SetValue(int key, bool value);
  void SetValue(int key, std::string_view value);
  void SetValue(int key, const char* value) { SetValue(key, std::string_view(value)); }
  // A none text is stored as none.
  void SetValue(int key, const std::optional<std::string>& value);
  void SetValue(int key, std::nullptr_t);
  // Stores a copy of the object's entries.
  void SetValue(int key, const BoardSyncObject& value);

  bool ContainsKey(int key) const;
  // 0 when missing; a float rounds to the nearest integer (halves to even); a bool gives 1 or 0; a
  // decimal text parses (0 when it does not).
  std::int32_t GetInt(int key) const;
  // 0 when missing; numbers as floats; a bool gives 1 or 0; a text parses (0 when it does not).
  float GetFloat(int key) const;
  // false when missing; a bool itself; the text "true" or "false" in any letter case; else false.
  bool GetBool(int key) const;
  // none when missing or none; a text as it is; other values in their text form.
  std::optional<std::string> GetString(int key) const;
  // A copy of the nested object; an empty object when missing or not an object.
  BoardSyncObject GetSyncObject(int key) const;
  // The key holds a nested object (empty or not).
  bool HoldsSyncObject(int key) const;

  // Entries under text keys, for records keyed by text (the board's cells under "x_y").
  void SetValue(std::string_view textKey, const BoardSyncObject& value);
  // A copy of the nested object under the text key; an empty object when missing or not an object.
  BoardSyncObject GetSyncObject(std::string_view textKey) const;
  // The entries that hold nested objects, with their keys, in entry order (one pass, for records
  // with many entries).
  std::vector<std::pair<std::string, BoardSyncObject>> GetSyncObjectEntries() const;

  // The JSON text of the object, and an object read back from such a text (none when the text is not
  // a JSON object).
  std::string ToJsonText() const;
  static std::optional<BoardSyncObject> FromJsonText(std::string_view text);

  int GetCount() const { return static_cast<int>(m_data.size()); }
  bool IsEmpty() const { return m_data.empty(); }
  // The keys in entry order.
  std::vector<std::string> GetKeys() const;

 private:
  const nlohmann::ordered_json* Find(int key) const;

  nlohmann::ordered_json m_data;
};

}  // namespace ashvale

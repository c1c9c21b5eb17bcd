#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/IDataStoreAdapter.h"

namespace platform {
class Preferences;
}

namespace ashvale {

class Logger;

// Whether the adapter keeps every value as text.
enum class OnlyUseStrings { No, Yes };

// The preference-store adapter over the engine's stored preferences of the running engine.
//
// Stored form (every entry name has the prefix in front): one entry per key, an integer for int
// and bool (1/0) values, a float for float values, a text for string values and a tagged text
// ("42#T#System.Int64#T#<library>") for long values; beside them one text entry per type listing
// the keys filed under it, joined with "||" ("database_int_Keys" = "a||b"). The engine cannot list
// its entries, so these lists are how the adapter knows its keys after a restart. They are read
// once, at construction, and written on a flushed write and on PersistData; "database_long_Keys"
// is read (older data) but never receives a key, since long values are filed as strings.
//
// A key is filed under one type: a write of another type moves it to that type's list. Without a
// running engine nothing is stored and nothing is found. Main thread only.
class PlayerPrefsAdapter final : public IDataStoreAdapter {
 public:
  static constexpr const char* DbFloatKeys = "database_float_Keys";
  static constexpr const char* DbIntKeys = "database_int_Keys";
  static constexpr const char* DbStringKeys = "database_string_Keys";
  static constexpr const char* DbBoolKeys = "database_bool_Keys";
  static constexpr const char* DbLongKeys = "database_long_Keys";
  static constexpr const char* Delimeter = "||";
  static constexpr const char* TypeDelimeter = "#T#";
  static constexpr const char* kLongTypeName = "System.Int64";
  static constexpr const char* kLongLibraryName =
      "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

  PlayerPrefsAdapter(OnlyUseStrings onlyUseStrings, std::string prefix);

  void Set(std::string_view key, const PreferenceValue& value) override;
  void SetFloat(std::string_view key, float valueToSet, PreferenceFlush flush) override;
  void SetLong(std::string_view key, std::int64_t valueToSet, PreferenceFlush flush) override;
  void SetInt(std::string_view key, int valueToSet, PreferenceFlush flush) override;
  void SetString(std::string_view key, std::string_view valueToSet, PreferenceFlush flush) override;
  void SetBool(std::string_view key, bool valueToSet, PreferenceFlush flush) override;
  // Unfiles the key and deletes its entry; the stored lists follow at the next flush.
  void Remove(std::string_view key) override;
  // Deletes every engine preference of the app, also those other code wrote, whatever the prefix.
  void DeleteAll() override;
  // The filed keys, list by list (int, long, float, string, bool).
  std::vector<std::string> GetKeys() const override;
  // Writes the key lists and saves the engine's preferences.
  void PersistData() override;

  std::optional<PreferenceValue> Get(std::string_view key,
                                     const std::optional<PreferenceValue>& defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  float GetFloat(std::string_view key, float def) const override;
  std::int64_t GetLong(std::string_view key, std::int64_t def) const override;
  int GetInt(std::string_view key, int def) const override;
  std::string GetString(std::string_view key, std::string_view def) const override;
  bool GetBool(std::string_view key, bool def) const override;

  // The tagged text of a long value: its decimal digits, "#T#", "System.Int64", "#T#", the library.
  static std::string SerializeLong(std::int64_t value);
  // The value of a tagged text; none (logged, without the text) when it cannot be rebuilt. Only
  // "System.Int64" is accepted.
  std::optional<PreferenceValue> DeserializeObject(std::string_view objectDefinition) const;

 private:
  void ReadKeys();
  void WriteKeys();
  // Files the key under the type, taking it out of every other type's list.
  void AddKey(PreferenceType dataType, std::string_view key);
  std::optional<PreferenceType> GetTypeForKey(std::string_view key) const;
  // Whether the entry holds a value of the kind the type is stored as.
  bool EntryHolds(const platform::Preferences& preferences, const std::string& entry, PreferenceType type) const;
  void FlushIf(PreferenceFlush flush);
  std::string Entry(std::string_view name) const { return m_prefix + std::string(name); }
  static platform::Preferences* Preferences();
  static const char* ListName(PreferenceType type);

  Logger& m_logger;
  // Keys filed per type, in PreferenceType order (int, long, float, string, bool).
  std::array<std::vector<std::string>, 5> m_keys;
  std::map<std::string, PreferenceType, std::less<>> m_typeLookupTable;
  OnlyUseStrings m_onlyUseStrings;
  std::string m_prefix;
};

}  // namespace ashvale

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/IDataStoreAdapter.h"
#include "save/sqlite/SqliteDatabase.h"
#include "save/sqlite/SqliteField.h"

namespace ashvale {

class Logger;

// A preference-store adapter that keeps each preference as one row of the table "KeyValuePair" in
// its own database "_PlayerPrefs.db" (persistent data folder): key TEXT primary key (prefix + key),
// type INTEGER (DataType), stringValue TEXT, intValue INTEGER, boolValue INTEGER, floatValue REAL
// (only the column of the row's type holds a value), updatedAt INTEGER (UTC seconds), revision
// INTEGER (1). Every write is durable at once. It keeps per-key diagnostics of what it wrote and
// read. The game does not create it. Main thread only.
class SqlitePrefsAdapter : public IDataStoreAdapter, public IDataStoreAdapterMigration {
 public:
  static constexpr const char* DbName = "_PlayerPrefs";
  static constexpr const char* TableName = "KeyValuePair";
  static constexpr const char* MigrationCompletedKey = "_migration_completed";
  static constexpr int Revision = 1;

  enum class DataType : std::int32_t { Int = 0, Float = 1, String = 2, Bool = 3, Long = 4, Object = 5 };

  // The diagnostic record of one key: what was last written or read, and how it went to or came from
  // its column. A value type is named like the data type that holds it ("Int", "Float", "String",
  // "Bool", "Long"); none when unknown.
  struct DataCollection {
    std::string key;
    // The value written, or the raw column value of the last read.
    std::optional<SqliteValue> value;
    std::optional<std::string> valueType;
    DataType dataType = DataType::Object;
    std::string sqliteFieldName;
    SqliteFieldType sqliteFieldType = SqliteFieldType::Undefined;
    // The value as it went to the column, or as the last read normalised it.
    std::optional<SqliteValue> filteredValue;
    // Set by a write, and by a read that had to convert (the stored value's type); a read whose types
    // matched clears it, so only the first read after each write is compared.
    std::optional<std::string> filteredValueType;
    int revision = Revision;
  };

  // Opens "_PlayerPrefs.db" in the persistent data folder; a database that does not open leaves the
  // adapter without one (every call then logs and does nothing).
  explicit SqlitePrefsAdapter(std::string prefix);
  // On a database file of the caller's choosing (tests, tools).
  SqlitePrefsAdapter(std::string prefix, const SqliteDatabaseInfo& location);
  ~SqlitePrefsAdapter() override;

  void Set(std::string_view key, const PreferenceValue& value) override;
  void SetFloat(std::string_view key, float valueToSet, PreferenceFlush flush) override;
  void SetLong(std::string_view key, std::int64_t valueToSet, PreferenceFlush flush) override;
  void SetInt(std::string_view key, int valueToSet, PreferenceFlush flush) override;
  void SetString(std::string_view key, std::string_view valueToSet, PreferenceFlush flush) override;
  void SetBool(std::string_view key, bool valueToSet, PreferenceFlush flush) override;
  void Remove(std::string_view key) override;
  void DeleteAll() override;
  // Every stored key, the prefix taken off the keys that start with it.
  std::vector<std::string> GetKeys() const override;
  // Nothing to do: every write is durable.
  void PersistData() override {}

  // The stored value in its stored type (a bool row as the integer 1 or 0); the default when absent.
  std::optional<PreferenceValue> Get(std::string_view key,
                                     const std::optional<PreferenceValue>& defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  float GetFloat(std::string_view key, float def) const override;
  std::int64_t GetLong(std::string_view key, std::int64_t def) const override;
  int GetInt(std::string_view key, int def) const override;
  std::string GetString(std::string_view key, std::string_view def) const override;
  bool GetBool(std::string_view key, bool def) const override;

  // Copies every key of the source into this adapter, once: the source is then marked with
  // "_migration_completed" and a later call copies nothing unless forced.
  void MigrateFrom(IDataStoreAdapter& dataStoreAdapter, bool force) override;

  const DataCollection* GetDataCollection(std::string_view key) const;
  bool HasDatabase() const { return m_database != nullptr; }

  static const char* GetFieldName(DataType dataType);
  static SqliteFieldType GetFieldType(DataType dataType);

 private:
  void InitDatabase(const SqliteDatabaseInfo& location);
  bool IsSafeToUseAPI() const;
  void SetValue(std::string_view key, const SqliteValue& value, DataType dataType);
  // The stored row's value converted to the requested type; none when absent or not convertible.
  std::optional<PreferenceValue> GetValue(std::string_view key, DataType dataType) const;
  std::string Prefixed(std::string_view key) const { return m_prefix + std::string(key); }
  void RecordWrite(std::string_view key, const SqliteValue& value, DataType dataType);
  // What a read found: the stored type, the raw column value and its normalised form.
  struct ReadTrace {
    std::optional<DataType> stored;
    std::optional<SqliteValue> raw;
    std::optional<SqliteValue> normalised;
    bool converted = false;
  };
  void CheckRead(std::string_view key, DataType requested, const std::optional<PreferenceValue>& finalValue,
                 const ReadTrace& trace) const;
  void Dump(const DataCollection& record) const;

  Logger& m_logger;
  std::string m_prefix;
  std::unique_ptr<SqliteDatabase> m_database;
  mutable std::map<std::string, DataCollection, std::less<>> m_stats;
};

// The same adapter with an empty prefix in the role of a future adapter: the store writes to it and
// compares its answers with the cache, adding these diagnostics to a disagreement's payload.
class SqlitePrefsAdapterFuture final : public SqlitePrefsAdapter, public IDataStoreAdapterFuture {
 public:
  SqlitePrefsAdapterFuture() : SqlitePrefsAdapter("") {}
  explicit SqlitePrefsAdapterFuture(const SqliteDatabaseInfo& location) : SqlitePrefsAdapter("", location) {}

  std::string Name() const override { return "Sqlite"; }
  // "data" (the value written or read, or "N/A" for a key without record), "data_type",
  // "sqlite_field_name", "sqlite_field_type" and "data_revision".
  void FillPayloadForKey(std::string_view key, std::map<std::string, PreferenceValue>& payload) const override;
};

}  // namespace ashvale

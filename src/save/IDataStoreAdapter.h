#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/IPersistencyService.h"

namespace ashvale {

// The writing side of one storage behind the preference store. A flushed write (and PersistData)
// makes the adapter's data durable.
class IWDataStore {
 public:
  virtual ~IWDataStore() = default;

  // Stores a value of whichever type it holds, without flushing.
  virtual void Set(std::string_view key, const PreferenceValue& value) = 0;
  virtual void SetFloat(std::string_view key, float valueToSet, PreferenceFlush flush) = 0;
  virtual void SetLong(std::string_view key, std::int64_t valueToSet, PreferenceFlush flush) = 0;
  virtual void SetInt(std::string_view key, int valueToSet, PreferenceFlush flush) = 0;
  virtual void SetString(std::string_view key, std::string_view valueToSet, PreferenceFlush flush) = 0;
  virtual void SetBool(std::string_view key, bool valueToSet, PreferenceFlush flush) = 0;
  virtual void Remove(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  virtual std::vector<std::string> GetKeys() const = 0;
  virtual void PersistData() = 0;
};

// The reading side: a typed getter returns the default when the adapter has no value for the key.
class IRDataStore {
 public:
  virtual ~IRDataStore() = default;

  // The stored value in its own type; the default when the key is absent; none when it cannot be
  // read back.
  virtual std::optional<PreferenceValue> Get(std::string_view key,
                                             const std::optional<PreferenceValue>& defaultValue) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual float GetFloat(std::string_view key, float def) const = 0;
  virtual std::int64_t GetLong(std::string_view key, std::int64_t def) const = 0;
  virtual int GetInt(std::string_view key, int def) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) const = 0;
  virtual bool GetBool(std::string_view key, bool def) const = 0;
};

// One storage behind the preference store.
class IDataStoreAdapter : public IWDataStore, public IRDataStore {};

// A storage that receives every write and whose answers are compared with the store's cache on
// every typed read, without ever being read into it. Implemented next to IDataStoreAdapter.
class IDataStoreAdapterFuture {
 public:
  virtual ~IDataStoreAdapterFuture() = default;
  virtual std::string Name() const = 0;
  // Adds the adapter's own diagnostic entries for the key to a failure payload.
  virtual void FillPayloadForKey(std::string_view key, std::map<std::string, PreferenceValue>& payload) const = 0;
};

// A storage that can copy the contents of another adapter into itself.
class IDataStoreAdapterMigration {
 public:
  virtual ~IDataStoreAdapterMigration() = default;
  virtual void MigrateFrom(IDataStoreAdapter& dataStoreAdapter, bool force) = 0;
};

}  // namespace ashvale

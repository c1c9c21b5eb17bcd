#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ashvale {

// One storage behind the preference store: typed values by key.
class IDataStoreAdapter {
 public:
  virtual ~IDataStoreAdapter() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  // None when the key is absent or holds another type.
  virtual std::optional<int> GetInt(std::string_view key) const = 0;
  virtual std::optional<std::string> GetString(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Writes what changed through to the storage.
  virtual void Flush() = 0;
};

}  // namespace ashvale

#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/KeyValueContainer.h"

namespace ashvale {

// Whether creating a context replaces one that exists.
enum class ForceOverride { No, Yes };

// The process-wide registry of named configuration contexts, each a container of values by key.
// Main thread only. Values are read back with the type they were written with.
class Context {
 public:
  using Container = KeyValueContainer<std::string, std::any>;

  // The registry, created empty on first use.
  static Context& GetInstance();
  // Drops the registry (references to it become invalid); the next GetInstance creates an empty one.
  static void Destroy();

  // An empty name raises 60400007 "contextKey is null or empty". A new empty context is stored when
  // none of that name exists or when forced (replacing the old one).
  void CreateContext(std::string_view name, ForceOverride forceOverride);
  bool HasContext(std::string_view name) const;

  // False when either name is empty or the context does not exist; otherwise puts the value.
  bool PutData(std::string_view contextName, std::string_view key, std::any value, IfExists ifExists);
  void RemoveData(std::string_view contextName, std::string_view key);
  // The value, or an empty std::any for an empty name, a missing context or a missing key.
  std::any GetData(std::string_view contextName, std::string_view key) const;
  bool ContainsData(std::string_view contextName, std::string_view key) const;

  // The value when it is present and of type T, else nullptr; copies nothing.
  template <class T>
  const T* GetDataAs(std::string_view contextName, std::string_view key) const {
    const std::any* value = FindData(contextName, key);
    return value ? std::any_cast<T>(value) : nullptr;
  }

 private:
  Context() = default;
  const std::any* FindData(std::string_view contextName, std::string_view key) const;
  Container* FindContext(std::string_view name);
  const Container* FindContext(std::string_view name) const;

  std::unordered_map<std::string, std::unique_ptr<Container>> m_contextMap;
};

}  // namespace ashvale

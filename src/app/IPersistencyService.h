#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/EventHandlerList.h"
#include "core/IService.h"
#include "platform/engine/Delegate.h"

namespace ashvale {

// Whether a preference write goes through to storage at once.
enum class PreferenceFlush { Later, Now };

// The value types of the preference store, in the store's order.
enum class PreferenceType { Int, Long, Float, String, Bool };

inline constexpr PreferenceType kPreferenceTypes[] = {PreferenceType::Int, PreferenceType::Long, PreferenceType::Float,
                                                      PreferenceType::String, PreferenceType::Bool};

// One stored preference value; the alternatives follow PreferenceType.
using PreferenceValue = std::variant<int, std::int64_t, float, std::string, bool>;

inline PreferenceType TypeOf(const PreferenceValue& value) {
  return static_cast<PreferenceType>(value.index());
}

// "int", "long", "float", "string" or "bool".
inline const char* PreferenceTypeName(PreferenceType type) {
  switch (type) {
    case PreferenceType::Int:
      return "int";
    case PreferenceType::Long:
      return "long";
    case PreferenceType::Float:
      return "float";
    case PreferenceType::String:
      return "string";
    case PreferenceType::Bool:
      return "bool";
  }
  return "unknown";
}

// The value's text form: a text as it stands, "True"/"False", numbers in decimal.
inline std::string PreferenceValueText(const PreferenceValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "True" : "False";
        } else {
          return std::to_string(v);
        }
      },
      value);
}

// Called after a write of the key, with the key and the value written.
using OnKeyChangedEvent = platform::Delegate<void(const std::string& key, const PreferenceValue& value)>;

// What a storage adapter that disagreed with the store's cache reports: entries "adapter",
// "storage_key", "actual_data", "actual_data_type" and the adapter's own diagnostics.
struct AdapterFailedEventArgs {
  std::map<std::string, PreferenceValue> Payload;
};

class IPersistencyService;
using AdapterFailedHandler = EventHandlerList<IPersistencyService*, const AdapterFailedEventArgs&>::Handler;

// The typed preference store of the first boot tier (reached through QVServices::GetDB): small
// settings by string key, read from memory and written through to the storage adapters. A typed
// getter never fails: it returns the default for a key never stored or stored with another type.
// Main thread only (failure-event subscriptions are safe from any thread).
class IPersistencyService : public IService {
 public:
  // Raised when a future storage adapter disagrees with the cache (at most once per key).
  virtual void AddOnAdapterFailed(const AdapterFailedHandler& handler) = 0;
  virtual void RemoveOnAdapterFailed(const AdapterFailedHandler& handler) = 0;

  // A callback added twice runs twice; removing takes out its last occurrence.
  virtual void AddListener(std::string_view key, const OnKeyChangedEvent& callback) = 0;
  virtual void RemoveListener(std::string_view key, const OnKeyChangedEvent& callback) = 0;

  // Stores the value (a key holds one type: the write replaces a value of another type), writes it
  // through to every adapter, then calls the key's listeners. Now makes the write durable at once.
  virtual void SetFloat(std::string_view key, float value, PreferenceFlush flush) = 0;
  virtual void SetLong(std::string_view key, std::int64_t value, PreferenceFlush flush) = 0;
  virtual void SetInt(std::string_view key, int value, PreferenceFlush flush) = 0;
  virtual void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) = 0;
  virtual void SetBool(std::string_view key, bool value, PreferenceFlush flush) = 0;
  // Forgets the key in memory and in every adapter; no listener is called.
  virtual void Remove(std::string_view key) = 0;
  // Removes every key of the store and empties every adapter; listeners stay, none is called.
  virtual void DeleteAll() = 0;
  virtual std::vector<std::string> GetKeys() const = 0;
  // Makes every earlier write durable (ends a batch of writes made with PreferenceFlush::Later).
  virtual void PersistData() = 0;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
  virtual std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const = 0;
  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
};

}  // namespace ashvale

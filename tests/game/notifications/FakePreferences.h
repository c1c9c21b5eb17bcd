/*
 * Keeps preferences in one map of typed values, so that tests can run code that reads and writes
 * settings and then look at what it stored. The typed setters and getters go through the templates
 * Set and Get, which must agree on the type for a value to come back. A write is visible to the
 * next read whatever its flush argument says; the two public counters record the flush requests.
 * Listeners and adapter handlers are ignored, so no change event ever reaches a caller.
 */
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "app/IPersistencyService.h"

namespace notifications_test {

// A preference store in memory that counts the durable writes.
class FakePreferences final : public ashvale::IPersistencyService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void AddOnAdapterFailed(const ashvale::AdapterFailedHandler&) override {}
  void RemoveOnAdapterFailed(const ashvale::AdapterFailedHandler&) override {}
  void AddListener(std::string_view, const ashvale::OnKeyChangedEvent&) override {}
  void RemoveListener(std::string_view, const ashvale::OnKeyChangedEvent&) override {}
  void SetFloat(std::string_view key, float value, ashvale::PreferenceFlush flush) override { Set(key, value, flush); }
  void SetLong(std::string_view key, std::int64_t value, ashvale::PreferenceFlush flush) override { Set(key, value, flush); }
  void SetInt(std::string_view key, int value, ashvale::PreferenceFlush flush) override { Set(key, value, flush); }
  void SetString(std::string_view key, std::string_view value, ashvale::PreferenceFlush flush) override {
    Set(key, std::string(value), flush);
  }
  void SetBool(std::string_view key, bool value, ashvale::PreferenceFlush flush) override { Set(key, value, flush); }
  void Remove(std::string_view key) override { m_values.erase(std::string(key)); }
  void DeleteAll() override { m_values.clear(); }
  // Keys come back in the map's sorted order, not in the order they were written.
  std::vector<std::string> GetKeys() const override {
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_values) keys.push_back(key);
    return keys;
  }
  // The values are in the map already, so this just raises the counter.
  void PersistData() override { ++persisted; }
  bool HasKey(std::string_view key) const override { return m_values.count(std::string(key)) > 0; }
  float GetFloat(std::string_view key, float fallback) const override { return Get(key, fallback); }
  std::int64_t GetLong(std::string_view key, std::int64_t fallback) const override { return Get(key, fallback); }
  int GetInt(std::string_view key, int fallback) const override { return Get(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return Get(key, std::string(fallback));
  }
  bool GetBool(std::string_view key, bool fallback) const override { return Get(key, fallback); }

  int flushedAtOnce = 0;
  int persisted = 0;

 private:
  using Value = std::variant<int, std::int64_t, float, std::string, bool>;
  // T picks the variant's alternative, so writing a key again with another type replaces both the
  // value and its type.
  template <class T>
  void Set(std::string_view key, T value, ashvale::PreferenceFlush flush) {
    m_values[std::string(key)] = std::move(value);
    if (flush == ashvale::PreferenceFlush::Now) ++flushedAtOnce;
  }
  // A key held under another type counts as missing: after SetInt("k", 1), GetBool("k", false)
  // returns false. Nothing is converted, not even int to long.
  template <class T>
  T Get(std::string_view key, T fallback) const {
    const auto found = m_values.find(std::string(key));
    if (found == m_values.end()) return fallback;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : fallback;
  }
  std::map<std::string, Value> m_values;
};

}  // namespace notifications_test

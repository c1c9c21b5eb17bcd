/*
 * Stands in for the preference service in tests: it implements the whole interface with empty
 * bodies and constant answers. It holds no state, so calls may come in any order and a value set
 * earlier never shows up in a later getter. Handlers and listeners are not kept either, so nothing
 * registered here is ever called back. A derived double that overrides a setter has to override
 * the matching getter and HasKey too if its test reads the value back.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/IPersistencyService.h"

namespace testing_support {

// A preference store that keeps nothing: every getter answers its default and every write is
// dropped. Test doubles derive from it and override the calls they record.
class PreferenceStoreDouble : public ashvale::IPersistencyService {
 public:
  using PreferenceFlush = ashvale::PreferenceFlush;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void AddOnAdapterFailed(const ashvale::AdapterFailedHandler&) override {}
  void RemoveOnAdapterFailed(const ashvale::AdapterFailedHandler&) override {}
  void AddListener(std::string_view, const ashvale::OnKeyChangedEvent&) override {}
  void RemoveListener(std::string_view, const ashvale::OnKeyChangedEvent&) override {}

  void SetFloat(std::string_view, float, PreferenceFlush) override {}
  void SetLong(std::string_view, std::int64_t, PreferenceFlush) override {}
  void SetInt(std::string_view, int, PreferenceFlush) override {}
  void SetString(std::string_view, std::string_view, PreferenceFlush) override {}
  void SetBool(std::string_view, bool, PreferenceFlush) override {}
  void Remove(std::string_view) override {}
  void DeleteAll() override {}
  std::vector<std::string> GetKeys() const override { return {}; }
  void PersistData() override {}

  // Agrees with the getters: a key that reads as its default is also reported as absent, even
  // after a write.
  bool HasKey(std::string_view) const override { return false; }
  float GetFloat(std::string_view, float d) const override { return d; }
  std::int64_t GetLong(std::string_view, std::int64_t d) const override { return d; }
  int GetInt(std::string_view, int d) const override { return d; }
  // The default arrives as a view, so the answer is a string of its own that outlives the caller's
  // text.
  std::string GetString(std::string_view, std::string_view d) const override { return std::string(d); }
  bool GetBool(std::string_view, bool d) const override { return d; }
};

}  // namespace testing_support

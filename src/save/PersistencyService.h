#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/IPersistencyService.h"
#include "core/AbstractService.h"
#include "save/IDataStoreAdapter.h"

namespace ashvale {

// The typed preference store over its storage adapters: a value is read from the first adapter
// that holds the key and written to every adapter. Bools are kept as the ints 0 and 1.
class PersistencyService final : public AbstractService, public IPersistencyService {
 public:
  explicit PersistencyService(std::vector<std::shared_ptr<IDataStoreAdapter>> adapters);

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  bool GetBool(std::string_view key, bool defaultValue) const override;
  int GetInt(std::string_view key, int defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetBool(std::string_view key, bool value, PreferenceFlush flush) override;
  void SetInt(std::string_view key, int value, PreferenceFlush flush) override;
  void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) override;
  bool HasKey(std::string_view key) const override;
  void DeleteAll() override;

 private:
  void Flush(PreferenceFlush flush);

  std::vector<std::shared_ptr<IDataStoreAdapter>> m_adapters;
};

}  // namespace ashvale

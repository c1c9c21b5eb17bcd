#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "save/IDataStoreAdapter.h"

namespace platform {
class Preferences;
}

namespace ashvale {

// Whether the adapter keeps every value as text.
enum class OnlyUseStrings { No, Yes };

// The preference-store adapter over the engine's stored preferences of the running engine. Keys are
// stored with the prefix in front. Without a running engine nothing is stored and nothing is found.
class PlayerPrefsAdapter final : public IDataStoreAdapter {
 public:
  PlayerPrefsAdapter(OnlyUseStrings onlyUseStrings, std::string prefix);

  bool HasKey(std::string_view key) const override;
  std::optional<int> GetInt(std::string_view key) const override;
  std::optional<std::string> GetString(std::string_view key) const override;
  void SetInt(std::string_view key, int value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  // Removes every engine preference (the adapter's keys are not told apart from others).
  void DeleteAll() override;
  void Flush() override;

 private:
  std::string Key(std::string_view key) const { return m_prefix + std::string(key); }
  static platform::Preferences* Preferences();

  OnlyUseStrings m_onlyUseStrings;
  std::string m_prefix;
};

}  // namespace ashvale

#include "save/PlayerPrefsAdapter.h"

#include <charconv>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

PlayerPrefsAdapter::PlayerPrefsAdapter(OnlyUseStrings onlyUseStrings, std::string prefix)
    : m_onlyUseStrings(onlyUseStrings), m_prefix(std::move(prefix)) {}

platform::Preferences* PlayerPrefsAdapter::Preferences() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->preferences() : nullptr;
}

bool PlayerPrefsAdapter::HasKey(std::string_view key) const {
  const platform::Preferences* preferences = Preferences();
  return preferences && preferences->HasKey(Key(key));
}

std::optional<int> PlayerPrefsAdapter::GetInt(std::string_view key) const {
  const platform::Preferences* preferences = Preferences();
  const std::string stored = Key(key);
  if (!preferences || !preferences->HasKey(stored)) return std::nullopt;
  if (m_onlyUseStrings == OnlyUseStrings::No) {
    // An int read back differently from both defaults is a stored int; anything else is another type.
    const int value = preferences->GetInt(stored, 0);
    if (value != 0 || preferences->GetInt(stored, 1) == 0) return value;
  }
  const std::string text = preferences->GetString(stored);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::string> PlayerPrefsAdapter::GetString(std::string_view key) const {
  const platform::Preferences* preferences = Preferences();
  const std::string stored = Key(key);
  if (!preferences || !preferences->HasKey(stored)) return std::nullopt;
  // A stored int or float reads as the default text: tell "absent as text" apart by two defaults.
  const std::string value = preferences->GetString(stored, "");
  if (!value.empty() || preferences->GetString(stored, "x") == "") return value;
  return std::nullopt;
}

void PlayerPrefsAdapter::SetInt(std::string_view key, int value) {
  platform::Preferences* preferences = Preferences();
  if (!preferences) return;
  if (m_onlyUseStrings == OnlyUseStrings::Yes) {
    preferences->SetString(Key(key), std::to_string(value));
  } else {
    preferences->SetInt(Key(key), value);
  }
}

void PlayerPrefsAdapter::SetString(std::string_view key, std::string_view value) {
  if (platform::Preferences* preferences = Preferences()) preferences->SetString(Key(key), std::string(value));
}

void PlayerPrefsAdapter::DeleteKey(std::string_view key) {
  if (platform::Preferences* preferences = Preferences()) preferences->DeleteKey(Key(key));
}

void PlayerPrefsAdapter::DeleteAll() {
  if (platform::Preferences* preferences = Preferences()) preferences->DeleteAll();
}

void PlayerPrefsAdapter::Flush() {
  platform::Preferences* preferences = Preferences();
  if (preferences && !preferences->Save())
    platform::EngineLog::LogError("PlayerPrefsAdapter: the preferences could not be saved");
}

}  // namespace ashvale

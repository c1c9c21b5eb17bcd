/*
 * Moves the JSON text of whole objects between the templates in the header and the engine's
 * preferences. The engine is looked up anew on each call, so without one writes and deletes do
 * nothing and reads find nothing.
 */
#include "save/prefs/QVPersistance.h"

#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"

namespace ashvale {
namespace {

platform::Preferences* EnginePreferences() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->preferences() : nullptr;
}

}  // namespace

void QVPersistance::StoreText(std::string_view key, const std::string& text) {
  platform::Preferences* preferences = EnginePreferences();
  if (preferences == nullptr) return;
  preferences->SetString(key, text);
  preferences->SaveSoon();
}

std::optional<std::string> QVPersistance::ReadText(std::string_view key) {
  const platform::Preferences* preferences = EnginePreferences();
  if (preferences == nullptr || !preferences->HasKey(key)) return std::nullopt;
  // An entry of another type has no text: it reads as missing.
  const std::string missing = "\x01";
  // The one-character fallback cannot be JSON text, so it is never mistaken for an object that
  // StoreText wrote, and a stored empty text still comes back as a text.
  std::string text = preferences->GetString(key, missing);
  if (text == missing) return std::nullopt;
  return text;
}

void QVPersistance::ReportReadFailure(std::string_view key, const std::exception& error) {
  // Wraps the failure in a new error so that the report names the key.
  ErrorReporting::RecordException(
      JsonValueError("The stored object \"" + std::string(key) + "\" could not be read: " + JsonFailureText(error)));
}

bool QVPersistance::Has(std::string_view key) {
  const platform::Preferences* preferences = EnginePreferences();
  return preferences != nullptr && preferences->HasKey(key);
}

void QVPersistance::Delete(std::string_view key) {
  if (platform::Preferences* preferences = EnginePreferences()) preferences->DeleteKey(key);
}

}  // namespace ashvale

/*
 * Keeps one phrase table current for the compliance dialogs and looks phrases up in it. The static
 * calls reach the table through CurrentSlot, which belongs to the Choice in use, so changing the
 * choice changes the table too. Switching by system language ends in SwitchTranslation, which
 * replaces the slot's object; a reference taken from Instance before such a replacement dangles
 * after it.
 */
#include "services/compliance/Translator.h"

#include "core/TextFormat.h"
#include <algorithm>

#include "platform/engine/Engine.h"

namespace ashvale {

Translator::Choice& Translator::Choice::Current() {
  if (s_inUse) return *s_inUse;
  // Allocated once and not deleted, so the choice outlasts static objects that may still ask for a
  // phrase during shutdown.
  static auto* process = new Choice();
  return *process;
}

std::unique_ptr<Translator>& Translator::CurrentSlot() { return Choice::Current().m_current; }

Translator::Choice* Translator::Choice::Use(Choice* choice) {
  Choice* before = s_inUse;
  s_inUse = choice;
  return before;
}

Logger& Translator::Log() {
  return Logger::Factory::Create<Translator>();
}

Translator& Translator::Instance() {
  if (!CurrentSlot()) CurrentSlot() = SupportedLanguagePrototype::CreateTranslator(SupportedLanguage::EN);
  return *CurrentSlot();
}

void Translator::SwitchTranslationViaSystemLanguage(platform::SystemLanguage systemLanguage) {
  SwitchTranslationViaSystemLanguageString(platform::SystemLanguageName(systemLanguage));
}

void Translator::SwitchTranslationViaSystemLanguageString(std::string_view languageName) {
  const std::vector<std::int32_t> supported = SupportedLanguagePrototype::ToIntArray();
  for (const auto& [value, name] : platform::kSystemLanguages) {
    if (name != languageName) continue;
    const auto code = static_cast<std::int32_t>(value);
    // Code 15 is in the list and gives DE; a language the engine knows but the list lacks gives
    // EN, even when another table was current.
    const bool hasTable = std::find(supported.begin(), supported.end(), code) != supported.end();
    SwitchTranslation(hasTable ? static_cast<SupportedLanguage>(code) : SupportedLanguage::EN);
    return;
  }
}

void Translator::SwitchTranslation(SupportedLanguage language) {
  if (CurrentSlot() && CurrentSlot()->Language() == language) return;
  std::unique_ptr<Translator> next = SupportedLanguagePrototype::CreateTranslator(language);
  // A value without a table leaves the current one in place.
  if (!next) return;
  CurrentSlot() = std::move(next);
  Log().Debug("Switching to language: {0}", SupportedLanguageName(language));
}

std::string Translator::GetPhrase(const std::string& key) const {
  const auto found = phraseMap.find(key);
  return found != phraseMap.end() ? found->second : "{" + key + "}";
}

std::string Translator::GetPhrase(const std::string& key, const std::vector<std::string>& arguments) const {
  const auto found = phraseMap.find(key);
  if (found == phraseMap.end()) {
    if (arguments.empty()) return "{" + key + "}";
    std::string text = "{" + key + " with ARGS: [";
    for (std::size_t i = 0; i < arguments.size(); ++i) text += (i == 0 ? " " : ", ") + arguments[i];
    return text + " ]}";
  }
  // Without arguments the text skips the formatter, so braces in it stay as they are.
  if (arguments.empty()) return found->second;
  std::vector<FormatArg> args;
  args.reserve(arguments.size());
  for (const std::string& argument : arguments) args.emplace_back(argument);
  try {
    return TextFormat::Format(found->second, std::span<const FormatArg>(args));
  } catch (const FormatError& error) {
    Log().Error("The phrase {0} cannot be formatted: {1}", key, error.what());
    return found->second;
  }
}

std::optional<ComplianceFontAsset> Translator::GetCustomFontAsset() {
  // The outer optional tells whether the search has run, the inner one whether it found a font, so
  // a search without a find is not repeated.
  if (!_customFontAsset) {
    std::optional<ComplianceFontAsset> font;
    if (platform::Engine* engine = platform::Engine::Current()) {
      for (const char* key : {kCustomFontResource, kCustomFontFallbackResource}) {
        if (engine->resources().Exists(key)) {
          font = ComplianceFontAsset{key};
          break;
        }
      }
    }
    _customFontAsset = font;
  }
  return *_customFontAsset;
}

}  // namespace ashvale

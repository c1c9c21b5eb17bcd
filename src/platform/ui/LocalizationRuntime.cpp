/*
 * Keeps the language the program runs in and picks it at start-up. The static calls go through
 * TheState to the State of the runtime in use and lock its mutex before touching the data, so each
 * works on its own from different threads. The table languages have to be handed over first:
 * SelectStartupLanguage looks up the saved name, then the system name, among them, makes the
 * result current and leaves a record that TakeStartupReport gives out once. The saved name lives
 * in the engine's preferences, outside the mutex.
 */
#include "platform/ui/LocalizationRuntime.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace platform {

LocalizationRuntime& LocalizationRuntime::Current() {
  if (LocalizationRuntime* runtime = s_inUse.load()) return *runtime;
  // Allocated and never deleted, so calls made while other statics are being destroyed still find
  // a usable mutex.
  static auto* process = new LocalizationRuntime();
  return *process;
}

// The exchange swaps and reads the old pointer in one step; passing the result to Use again
// restores the earlier runtime. The pointer is not owned, so a runtime has to be taken out of use
// before it is destroyed.
LocalizationRuntime* LocalizationRuntime::Use(LocalizationRuntime* runtime) { return s_inUse.exchange(runtime); }

// Callers keep the reference for their whole body, so the lock and the data belong to the same
// runtime even when Use switches in between.
LocalizationRuntime::State& LocalizationRuntime::TheState() { return Current().m_state; }

void LocalizationRuntime::SetSavedLanguage(Engine& engine, std::string_view languageName) {
  engine.preferences().SetString(kSavedLanguagePreference, std::string(languageName));
  engine.preferences().SaveSoon();
}

std::string LocalizationRuntime::SavedLanguage(Engine& engine) {
  return engine.preferences().GetString(kSavedLanguagePreference);
}

namespace {

// A language name without its region part: "Chinese (PRC)" -> "Chinese".
std::string_view WithoutRegion(std::string_view name) {
  const std::size_t open = name.find(" (");
  // A name with no " (" comes back whole. The result is a view into the argument and lives no
  // longer than its text.
  return open == std::string_view::npos ? name : name.substr(0, open);
}

}  // namespace

void LocalizationRuntime::SetTableLanguages(std::vector<TableLanguage> languages) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.tableLanguages = std::move(languages);
}

std::vector<LocalizationRuntime::TableLanguage> LocalizationRuntime::TableLanguages() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  // Returns a copy, because the list may be replaced as soon as the lock is released.
  return state.tableLanguages;
}

std::string LocalizationRuntime::CodeOfLanguage(std::string_view languageName) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  // Only the exact name matches here; the match without the region is left to FindTableLanguage.
  for (const TableLanguage& language : state.tableLanguages)
    if (language.name == languageName) return language.code;
  return {};
}

std::string LocalizationRuntime::LanguageOfCode(std::string_view languageCode) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  for (const TableLanguage& language : state.tableLanguages)
    if (language.code == languageCode) return language.name;
  return {};
}

std::optional<LocalizationRuntime::TableLanguage> LocalizationRuntime::FindTableLanguage(std::string_view languageName) {
  // An empty name means nothing was saved, and it must not reach the comparisons below; the
  // start-up selection then moves on to the system language.
  if (languageName.empty()) return std::nullopt;
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  for (const TableLanguage& language : state.tableLanguages)
    if (language.name == languageName) return language;
  // Runs only after the whole table had no exact match, so an exact name wins over an earlier
  // regional relative. "Chinese (Simplified)" becomes "Chinese" and matches a table entry "Chinese
  // (PRC)"; among several such entries, table order decides.
  const std::string_view base = WithoutRegion(languageName);
  for (const TableLanguage& language : state.tableLanguages)
    if (WithoutRegion(language.name) == base) return language;
  return std::nullopt;
}

// The caller must hold the state's mutex. The flag is derived from the code here, so the two
// cannot drift apart.
void LocalizationRuntime::SetCurrentLocked(State& state, std::string_view languageName, std::string_view languageCode) {
  state.language = languageName;
  state.code = languageCode;
  state.rightToLeft = IsRightToLeftCode(languageCode);
}

void LocalizationRuntime::SetCurrentLanguage(std::string_view languageName, std::string_view languageCode) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  SetCurrentLocked(state, languageName, languageCode);
}

void LocalizationRuntime::SetCurrentLanguage(Engine& engine, std::string_view languageName,
                                             std::string_view languageCode, Remember remember) {
  SetCurrentLanguage(languageName, languageCode);
  if (remember == Remember::Yes) SetSavedLanguage(engine, languageName);
}

bool LocalizationRuntime::SetCurrentLanguageCode(Engine& engine, std::string_view languageCode) {
  // No lock is held across these steps, since each helper takes the same non-recursive mutex
  // itself.
  if (languageCode == CurrentLanguageCode()) return false;
  const std::string name = LanguageOfCode(languageCode);
  if (name.empty()) return false;
  SetCurrentLanguage(engine, name, languageCode, Remember::Yes);
  return true;
}

std::string LocalizationRuntime::SystemLanguageName(std::string_view systemLanguage) {
  if (systemLanguage == "ChineseSimplified") return "Chinese (Simplified)";
  if (systemLanguage == "ChineseTraditional") return "Chinese (Traditional)";
  return std::string(systemLanguage);
}

std::string LocalizationRuntime::SelectStartupLanguage(Engine& engine) {
  StartupRecord record;
  // With an empty table both lookups fail and English replaces the saved preference, so the table
  // languages must be set before this call.
  record.savedLanguage = SavedLanguage(engine);
  record.systemLanguage = SystemLanguageName(engine.application().systemLanguage);
  if (const auto saved = FindTableLanguage(record.savedLanguage)) {
    record.type = "chose_saved";
    record.supportedLanguage = saved->name;
    // Saves the table's own spelling, which may differ from the stored one when only the part
    // before the region matched.
    SetCurrentLanguage(engine, saved->name, saved->code, Remember::Yes);
  } else if (const auto system = FindTableLanguage(record.systemLanguage)) {
    record.type = "chose_system";
    record.supportedLanguage = system->name;
    // Not remembered, so the next start follows the device's language again if it has changed.
    SetCurrentLanguage(engine, system->name, system->code, Remember::No);
  } else {
    record.type = "fallback";
    record.supportedLanguage = kEnglish;
    SetCurrentLanguage(engine, kEnglish, "en", Remember::Yes);
  }
  // Copied out first, because the record is moved into the state below.
  std::string type = record.type;
  State& state = TheState();
  // Locked only now: SetCurrentLanguage above takes this mutex too and would deadlock under it.
  std::lock_guard lock(state.mutex);
  state.startup = std::move(record);
  return type;
}

std::optional<LocalizationRuntime::StartupRecord> LocalizationRuntime::TakeStartupReport() {
  State& state = TheState();
  std::unique_lock lock(state.mutex);
  const char* error = nullptr;
  if (!state.startup) {
    error = kReportNotReadyError;
  } else if (state.startupReported) {
    error = kReportAgainError;
  }
  if (error) {
    // The lock is released before logging, so the log call never runs with the mutex held.
    lock.unlock();
    EngineLog::LogError(error);
    return std::nullopt;
  }
  state.startupReported = true;
  return state.startup;
}

std::string LocalizationRuntime::CurrentLanguage() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.language;
}

std::string LocalizationRuntime::CurrentLanguageCode() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.code;
}

bool LocalizationRuntime::IsRightToLeft() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.rightToLeft;
}

// Compares the whole code, case included: "ar-EG" is found, while a regional form that is not
// listed gives false.
bool LocalizationRuntime::IsRightToLeftCode(std::string_view languageCode) {
  static constexpr std::array<std::string_view, 20> kCodes = {
      "ar",    "ar-AE", "ar-BH", "ar-DZ", "ar-EG", "ar-IQ", "ar-JO", "ar-KW", "ar-LB", "ar-LY",
      "ar-MA", "ar-OM", "ar-QA", "ar-SA", "ar-SY", "ar-TN", "ar-YE", "he",    "ur",    "ji"};
  for (std::string_view code : kCodes)
    if (code == languageCode) return true;
  return false;
}

namespace {

// The length of the UTF-8 sequence that starts with the byte, 1 for a byte that starts none.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  // `at` must lie inside the text. The lead byte's high bits give the length: 0xD7 masked with
  // 0xE0 is 0xC0, so two bytes.
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  if ((lead & 0xE0) == 0xC0) length = 2;
  else if ((lead & 0xF0) == 0xE0) length = 3;
  else if ((lead & 0xF8) == 0xF0) length = 4;
  // A sequence cut off by the end of the text, or lacking a continuation byte, counts as one byte,
  // so the caller always advances and loses nothing.
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
  return length;
}

}  // namespace

std::string LocalizationRuntime::FixRightToLeft(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t lineStart = 0;
  // The `<=` lets an empty text, or the empty line after a final newline, run once and leave
  // through the break.
  while (lineStart <= text.size()) {
    // Without a further newline, find gives npos, the largest value, and min turns it into the
    // text's end.
    const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
    std::vector<std::string_view> units;
    for (std::size_t at = lineStart; at < lineEnd;) {
      const std::size_t length = SequenceLength(text, at);
      units.push_back(text.substr(at, length));
      at += length;
    }
    // Units are reversed but the bytes inside each keep their order, so the UTF-8 stays valid.
    // Lines stay in place: "ab\ncd" becomes "ba\ndc".
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) out += *unit;
    if (lineEnd == text.size()) break;
    out += '\n';
    lineStart = lineEnd + 1;
  }
  return out;
}

void LocalizationRuntime::MarkInitialized() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.initialized = true;
}

bool LocalizationRuntime::IsInitialized() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.initialized;
}

}  // namespace platform

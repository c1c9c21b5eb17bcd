/*
 * Reads a term table from JSON and answers lookups of a term's text by language. The reader takes
 * the parser's events one by one and notes failures while parsing goes on, so the table is
 * replaced only after its whole text has been accepted. A load swaps the texts, the languages and
 * the current language together under the table's mutex, and the static lookups lock the same
 * mutex on whichever table is in use. That mutex is not recursive, so the lazy load, which locks
 * it too, must be over before a lookup takes it. The translator is read without the lock.
 */
#include "core/TermTable.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "core/JsonRecord.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"
#include "platform/ui/LocalizationRuntime.h"

namespace ashvale {

namespace {

using TermTexts = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

// Reads a term table in one pass over its text, straight into the table's own maps: the table is
// the biggest JSON document the start-up reads, and a document tree of it cost more than all the
// rest of its reading. What it accepts and refuses is what a tree's checks would: a JSON syntax
// error first, then the table's shape (a non-empty "languages" list and a "terms" object), then the
// first bad language, then the first bad term in the text. A key given twice keeps its last value;
// a term given twice is named in `repeatedTerms` (a table merged by hand loses a text that way).
class TermTableReader final : public nlohmann::json::json_sax_t {
 public:
  explicit TermTableReader(std::string where) : m_where(std::move(where)) {}

  std::vector<platform::LocalizationRuntime::TableLanguage> languages;
  TermTexts terms;
  std::vector<std::string> repeatedTerms;

  // The reason the text is refused, or empty when it is a table.
  std::string Failure() const {
    if (m_syntaxError) return m_where + " are not valid JSON: " + *m_syntaxError;
    // An absent key leaves its state at Missing and a value of the wrong type sets Wrong, so
    // comparing with Read covers both.
    if (!m_rootIsObject || m_languagesState != ListState::Read || m_languageEntries == 0 ||
        m_termsState != ListState::Read)
      return m_where + " need a non-empty \"languages\" list and a \"terms\" object";
    if (!m_languageError.empty()) return m_languageError;
    return m_termError;
  }

  // Values that are not strings reach Scalar as a null pointer, which stands there for "not a
  // text".
  bool null() override { return Scalar(nullptr); }
  bool boolean(bool) override { return Scalar(nullptr); }
  bool number_integer(number_integer_t) override { return Scalar(nullptr); }
  bool number_unsigned(number_unsigned_t) override { return Scalar(nullptr); }
  bool number_float(number_float_t, const string_t&) override { return Scalar(nullptr); }
  bool binary(binary_t&) override { return Scalar(nullptr); }
  bool string(string_t& text) override { return Scalar(&text); }

  bool start_object(std::size_t) override { return Open(/*object=*/true); }
  bool start_array(std::size_t) override { return Open(/*object=*/false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  // A key only records where the next value belongs; the Scalar or Open call that follows acts on
  // it.
  bool key(string_t& key) override {
    if (m_skipDepth > 0) return true;
    switch (m_place) {
      case Place::Root:
        m_rootKey = key == "languages" ? RootKey::Languages : key == "terms" ? RootKey::Terms : RootKey::Other;
        break;
      case Place::LanguageEntry:
        m_languageField = key == "name" ? Field::Name : key == "code" ? Field::Code : Field::Other;
        break;
      case Place::Terms:
        // Open makes the map entry, so a term counts as repeated only after an earlier object. A
        // term given three times is listed twice.
        if (terms.contains(key)) repeatedTerms.push_back(key);
        m_term = std::move(key);
        break;
      case Place::TermTexts:
        m_language = std::move(key);
        break;
      default:
        break;
    }
    // The handlers return true for a badly shaped table too: false would end the parse, and a
    // syntax error further on could no longer take precedence.
    return true;
  }

  // LoadFromJson also calls this itself for text nested too deeply, so that failure is reported
  // like a syntax error.
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override {
    if (!m_syntaxError) m_syntaxError = JsonFailureText(error);
    return false;
  }

 private:
  // Where the reader stands: the containers it reads are the root object, the languages list with
  // its entries, and the terms object with each term's texts; any other value is passed over.
  enum class Place { Before, Root, Languages, LanguageEntry, Terms, TermTexts, After };
  enum class RootKey { Other, Languages, Terms };
  enum class Field { Other, Name, Code };
  enum class ListState { Missing, Wrong, Read };

  bool Scalar(std::string* text) {
    if (m_skipDepth > 0) return true;
    switch (m_place) {
      case Place::Before:
        m_place = Place::After;  // a root that is not an object
        break;
      case Place::Root:
        // A scalar under a repeated key undoes an earlier good value, because the last one counts.
        if (m_rootKey == RootKey::Languages) m_languagesState = ListState::Wrong;
        if (m_rootKey == RootKey::Terms) m_termsState = ListState::Wrong;
        break;
      case Place::Languages:
        ++m_languageEntries;
        if (text && !text->empty()) {
          languages.push_back({*text, *text});
        } else {
          LanguageFailed();
        }
        break;
      case Place::LanguageEntry:
        if (m_languageField == Field::Name) m_entryName = text ? std::optional<std::string>(*text) : std::nullopt;
        if (m_languageField == Field::Code) m_entryCode = text ? std::optional<std::string>(*text) : std::nullopt;
        break;
      case Place::Terms:
        TermFailed("\" is not an object of texts by language");
        break;
      case Place::TermTexts:
        // Both strings can be moved from, since the next key sets m_language again before another
        // value comes. An earlier text for the same language is overwritten.
        if (text) {
          (*m_texts)[std::move(m_language)] = std::move(*text);
        } else {
          TermFailed("\", language \"" + m_language + "\" is not a text");
        }
        break;
      case Place::After:
        break;
    }
    return true;
  }

  bool Open(bool object) {
    // Inside a passed-over value only the depth is tracked. For {"x": [{}]} under an unknown root
    // key it goes 1, 2, 3, 2, 1, 0 while m_place stays at Root.
    if (m_skipDepth > 0) {
      ++m_skipDepth;
      return true;
    }
    // After doubles as the mark for a value to pass over; a case that enters the container
    // replaces it. m_place is left alone for a skipped value, so reading resumes in the same
    // container.
    Place next = Place::After;
    switch (m_place) {
      case Place::Before:
        if (object) {
          m_rootIsObject = true;
          m_place = Place::Root;
          return true;
        }
        break;
      case Place::Root:
        if (m_rootKey == RootKey::Languages) {
          m_languagesState = object ? ListState::Wrong : ListState::Read;
          if (!object) {
            // A second list starts from nothing, and errors noted in the first no longer count.
            languages.clear();
            m_languageEntries = 0;
            m_languageError.clear();
            next = Place::Languages;
          }
        } else if (m_rootKey == RootKey::Terms) {
          m_termsState = object ? ListState::Read : ListState::Wrong;
          if (object) {
            terms.clear();
            repeatedTerms.clear();
            m_termError.clear();
            next = Place::Terms;
          }
        }
        break;
      case Place::Languages:
        ++m_languageEntries;
        if (object) {
          // Without the reset, an entry lacking a code would take over the code of the entry
          // before it.
          m_entryName.reset();
          m_entryCode.reset();
          m_languageField = Field::Other;
          next = Place::LanguageEntry;
        } else {
          LanguageFailed();
        }
        break;
      case Place::LanguageEntry:
        // A name or code that is a list or an object is not a text.
        if (m_languageField == Field::Name) m_entryName.reset();
        if (m_languageField == Field::Code) m_entryCode.reset();
        break;
      case Place::Terms:
        if (object) {
          // A std::map keeps its elements in place, so the pointer holds while the texts are read.
          // The clear drops what an earlier entry had: {"a": {"en": "x", "fr": "y"}, "a": {"en":
          // "z"}} leaves "a" with "en" alone.
          m_texts = &terms[m_term];
          m_texts->clear();
          next = Place::TermTexts;
        } else {
          TermFailed("\" is not an object of texts by language");
        }
        break;
      case Place::TermTexts:
        TermFailed("\", language \"" + m_language + "\" is not a text");
        break;
      case Place::After:
        break;
    }
    if (next == Place::After) {
      m_skipDepth = 1;
    } else {
      m_place = next;
    }
    return true;
  }

  bool Close() {
    if (m_skipDepth > 0) {
      --m_skipDepth;
      return true;
    }
    switch (m_place) {
      case Place::Root:
        m_place = Place::After;
        break;
      case Place::Languages:
      case Place::Terms:
        m_place = Place::Root;
        break;
      case Place::LanguageEntry:
        // Judged when the entry closes, because name and code may come in either order.
        if (m_entryName && m_entryCode && !m_entryName->empty() && !m_entryCode->empty()) {
          languages.push_back({std::move(*m_entryName), std::move(*m_entryCode)});
        } else {
          LanguageFailed();
        }
        m_place = Place::Languages;
        break;
      case Place::TermTexts:
        m_place = Place::Terms;
        break;
      default:
        break;
    }
    return true;
  }

  void LanguageFailed() {
    if (m_languageError.empty())
      m_languageError = m_where + ": every language is a non-empty code or a name and a code";
  }
  // `what` starts with the quote that closes the term's name, which gives for instance: term
  // "Hours" is not an object of texts by language.
  void TermFailed(const std::string& what) {
    if (m_termError.empty()) m_termError = m_where + ": term \"" + m_term + what;
  }

  std::string m_where;
  Place m_place = Place::Before;
  std::size_t m_skipDepth = 0;  // open containers of a value passed over
  RootKey m_rootKey = RootKey::Other;
  Field m_languageField = Field::Other;
  bool m_rootIsObject = false;
  ListState m_languagesState = ListState::Missing;
  ListState m_termsState = ListState::Missing;
  std::size_t m_languageEntries = 0;  // good and bad: a list of bad entries is not an empty list
  std::optional<std::string> m_entryName;
  std::optional<std::string> m_entryCode;
  std::string m_term;
  std::string m_language;
  std::map<std::string, std::string, std::less<>>* m_texts = nullptr;
  std::optional<std::string> m_syntaxError;  // the reader's own words for a text that is not JSON
  std::string m_languageError;
  std::string m_termError;
};

}  // namespace

// The text is parsed before the mutex is taken, so other threads can go on looking up in the old
// table meanwhile.
bool TermTable::LoadFromJson(std::string_view jsonText, std::string_view origin) {
  const std::string where = "Localisation terms \"" + std::string(origin) + "\"";
  TermTableReader reader(where);
  // Text past the nesting limit never reaches the parser; the reader is handed the error directly
  // and Failure words it as usual.
  if (const auto at = platform::FindJsonNestingPastLimit(jsonText)) {
    reader.parse_error(*at + 1, {},
                       nlohmann::json::parse_error::create(101, *at + 1, platform::JsonTooDeepMessage(), nullptr));
  } else {
    nlohmann::json::sax_parse(jsonText, &reader);
  }
  if (const std::string failure = reader.Failure(); !failure.empty()) {
    platform::EngineLog::LogError(failure);
    return false;
  }
  std::vector<std::string> languages;
  languages.reserve(reader.languages.size());
  // The codes are copied, because the entries with their names are moved to the localisation
  // runtime below.
  for (const auto& language : reader.languages) languages.push_back(language.code);
  for (const std::string& term : reader.repeatedTerms)
    platform::EngineLog::LogWarning(where + " give the term \"" + term + "\" more than once; its last texts hold");
  auto named = std::move(reader.languages);
  auto terms = std::move(reader.terms);
  TermTable& table = Current();
  std::lock_guard lock(table.m_mutex);
  table.m_loadedText.assign(jsonText);
  table.m_terms = std::move(terms);
  table.m_languages = std::set<std::string, std::less<>>(languages.begin(), languages.end());
  // A first language exists here: Failure refused an empty list, and every counted entry was
  // either added or set m_languageError.
  table.m_defaultLanguage = languages.front();
  // A chosen language outlives a reload when the new table lists it. At the first load m_language
  // is still empty, which no accepted code is, so the default is taken: "en" for a list of "en"
  // and "zh-CN".
  if (!table.m_languages.contains(table.m_language)) table.m_language = table.m_defaultLanguage;
  // A key that the new table lacks as well is warned of once more.
  table.m_reportedMissing.clear();
  table.m_loaded = true;
  // Called with m_mutex held, so it must not lead back into a locking call on this table from the
  // same thread.
  platform::LocalizationRuntime::SetTableLanguages(std::move(named));
  return true;
}

// Having no engine is a quiet false, while a missing resource also writes an error line.
bool TermTable::LoadFromResources() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  const auto asset = engine->resources().LoadText(kResourceKey);
  if (!asset) {
    platform::EngineLog::LogError(std::string("Localisation terms not found: ") + kResourceKey);
    return false;
  }
  return LoadFromJson(asset->text, kResourceKey);
}

bool TermTable::RefreshFromResources() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  const auto asset = engine->resources().LoadText(kResourceKey);
  if (!asset) return false;
  {
    // The block ends the lock before LoadFromJson, which takes the same mutex.
    TermTable& table = Current();
    std::lock_guard lock(table.m_mutex);
    // Set even if the parse below fails, so a later lookup does not read the resource again by
    // itself.
    table.m_loadTried = true;
    // The table read from this very text is already loaded (the first lookup read it): not parsed
    // twice.
    if (table.m_loaded && table.m_loadedText == asset->text) return true;
  }
  return LoadFromJson(asset->text, kResourceKey);
}

void TermTable::EnsureSourcesLoaded() { EnsureLoaded(); }

TermTable& TermTable::Current() {
  if (TermTable* table = s_inUse.load()) return *table;
  // The initialisation runs once even if several threads arrive first together. As the table is
  // not deleted, code running at process exit can still reach it.
  static auto* process = new TermTable();
  return *process;
}

// Takes no ownership: the caller keeps the table alive while it is in use and puts the answered
// pointer back before destroying it.
TermTable* TermTable::Use(TermTable* table) { return s_inUse.exchange(table); }

void TermTable::EnsureLoaded() {
  {
    TermTable& table = Current();
    std::lock_guard lock(table.m_mutex);
    if (table.m_loaded || table.m_loadTried) return;
    // Marked before reading, so there is a single attempt whatever its outcome. A lookup made
    // while no engine runs uses it up too; LoadFromJson or RefreshFromResources can still fill the
    // table later.
    table.m_loadTried = true;
  }
  LoadFromResources();
}

bool TermTable::SetLanguage(std::string_view languageCode) {
  EnsureLoaded();
  TermTable& table = Current();
  std::lock_guard lock(table.m_mutex);
  // With no table loaded the set is empty, so every code is refused.
  if (!table.m_languages.contains(languageCode)) return false;
  table.m_language = std::string(languageCode);
  return true;
}

// Does not trigger a load, so the answer is empty until a table has been loaded.
std::string TermTable::CurrentLanguage() {
  TermTable& table = Current();
  std::lock_guard lock(table.m_mutex);
  return table.m_language;
}

// An empty text counts as a text and ends the search. With "zh-CN" current and "en" the default, a
// term with only "en" gives that text, and a term with only "fr" gives none although Has answers
// true for it.
std::optional<std::string> TermTable::Find(std::string_view term) const {
  const auto entry = m_terms.find(term);
  if (entry == m_terms.end()) return std::nullopt;
  if (auto text = entry->second.find(m_language); text != entry->second.end()) return text->second;
  if (auto text = entry->second.find(m_defaultLanguage); text != entry->second.end()) return text->second;
  return std::nullopt;
}

std::string TermTable::Get(std::string_view term) {
  EnsureLoaded();
  TermTable& table = Current();
  std::lock_guard lock(table.m_mutex);
  if (auto text = table.Find(term)) return *text;
  // emplace tells whether the key is new, which keeps the warning to one per key until the next
  // load clears the set.
  if (table.m_reportedMissing.emplace(term).second) {
    platform::EngineLog::LogWarning("Missing localisation term: " + std::string(term));
  }
  return std::string(term);
}

std::optional<std::string> TermTable::TryGet(std::string_view term) {
  EnsureLoaded();
  TermTable& table = Current();
  std::lock_guard lock(table.m_mutex);
  return table.Find(term);
}

// The code is looked for among the term's own texts and is not checked against the table's listed
// languages.
std::optional<std::string> TermTable::TryGetIn(std::string_view term, std::string_view languageCode) {
  EnsureLoaded();
  TermTable& table = Current();
  std::lock_guard lock(table.m_mutex);
  const auto entry = table.m_terms.find(term);
  if (entry == table.m_terms.end()) return std::nullopt;
  const auto text = entry->second.find(languageCode);
  if (text == entry->second.end()) return std::nullopt;
  return text->second;
}

bool TermTable::Has(std::string_view term) {
  EnsureLoaded();
  TermTable& table = Current();
  std::lock_guard lock(table.m_mutex);
  return table.m_terms.find(term) != table.m_terms.end();
}

std::string TermTable::Translate(std::string_view term) {
  // Read once into a local, so a SetTranslator on another thread cannot clear it between the test
  // and the call. No lock is held, so a translator may itself call the lookups here.
  const auto translator = s_translator.load();
  return translator ? translator(term) : Get(term);
}

void TermTable::SetTranslator(std::string (*translator)(std::string_view term)) { s_translator = translator; }

// With the text "{0}h" the number 5 gives "5h"; with "{1}h" the index is out of range, so the
// result is "5" and an error line. An unknown term arrives from Get as its own key, which is
// formatted like a text and shows no number when it holds no item.
std::string TermTable::Format(std::string_view term, std::int64_t number) {
  const std::string format = Translate(term);
  try {
    return TextFormat::Format(format, number);
  } catch (const std::exception& error) {
    platform::EngineLog::LogError("Localised format of \"" + std::string(term) + "\" cannot be used: " + error.what());
    return std::to_string(number);
  }
}

}  // namespace ashvale

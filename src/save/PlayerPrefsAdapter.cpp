/*
 * Stores typed values as entries of the engine's preferences and keeps a list of keys per type,
 * saved as entries of its own. The constructor rebuilds the lists from the store; a write updates
 * list and entry, and a flush writes the lists before it asks the engine to save. Reads go to the
 * engine each time, and Get uses the lists to choose the type. 64-bit integers travel as tagged
 * text filed under the string type, and strings-only mode turns numbers and booleans into text
 * too. Without a running engine, values set are dropped and reads give the default.
 */
#include "save/PlayerPrefsAdapter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "net/Logger.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

// The order decides which type a key gets when several stored lists name it, since ReadKeys keeps
// the first valid one: a key listed as both Int and Bool becomes Int. WriteKeys also uses the
// array to clear the list entries, so it has to name every type.
constexpr PreferenceType kReadOrder[] = {PreferenceType::Float, PreferenceType::Int, PreferenceType::String,
                                         PreferenceType::Bool, PreferenceType::Long};

std::size_t Slot(PreferenceType type) {
  return static_cast<std::size_t>(type);
}

// The pieces of a text split on a separator, empty pieces dropped.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  // With ";" as separator, "a;;b;" gives "a" and "b": the gap between the two separators and the
  // rest after the last one are empty. The separator must not be empty, or start would stop
  // advancing. The loop admits start equal to the size, where substr is still valid.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find(separator, start);
    const std::string_view piece =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!piece.empty()) pieces.emplace_back(piece);
    if (end == std::string_view::npos) break;
    start = end + separator.size();
  }
  return pieces;
}

// The inverse of Split as long as the pieces are not empty and do not contain the separator; a key
// holding the separator would come back as several keys.
std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (const std::string& piece : pieces) {
    if (!text.empty()) text += separator;
    text += piece;
  }
  return text;
}

// Succeeds only when the whole text is a number: "42" and "+42" give 42, while "42x", "+", an
// empty text and a value out of range for T fail. The plus sign is skipped by hand because
// from_chars does not accept one. The outcome does not depend on the locale.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  if (begin == end) return false;
  const auto [last, error] = std::from_chars(begin, end, value);
  return error == std::errc() && last == end;
}

// Strings-only mode: numbers that do not read back fail like the platform's number parser, with a
// message that never holds the stored text.
template <class T>
T ParseStored(std::string_view text) {
  T value{};
  if (!ParseWhole(text, value)) throw std::invalid_argument("the stored preference text is not in the number format");
  return value;
}

// to_chars writes the shortest text that reads back as the same float, so 0.1f becomes "0.1" and
// ParseStored returns the identical value.
std::string FloatText(float value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The lengths count too, as both ends are given. The casts are needed because tolower is
  // undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The text form of a default given to the indexer (the empty text for none).
std::string TextOf(const std::optional<PreferenceValue>& value) {
  if (!value) return {};
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          // The same words SetBool writes in strings-only mode.
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<T, float>) {
          return FloatText(v);
        } else {
          return std::to_string(v);
        }
      },
      *value);
}

// A default of another type counts as no default: a text passed for an int key gives the fallback.
template <class T>
T DefaultAs(const std::optional<PreferenceValue>& value, T fallback) {
  if (value) {
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
  }
  return fallback;
}

}  // namespace

PlayerPrefsAdapter::PlayerPrefsAdapter(OnlyUseStrings onlyUseStrings, std::string prefix)
    : m_logger(Logger::Factory::Create<PlayerPrefsAdapter>()),
      m_onlyUseStrings(onlyUseStrings),
      m_prefix(std::move(prefix)) {
  // Runs in the body because it needs the mode and the prefix, both set by then. Without an engine
  // the lists start empty and are not read again later.
  ReadKeys();
}

// Looked up at each use instead of being kept, so callers have to handle null, the answer when no
// engine is running.
platform::Preferences* PlayerPrefsAdapter::Preferences() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? &engine->preferences() : nullptr;
}

const char* PlayerPrefsAdapter::ListName(PreferenceType type) {
  switch (type) {
    case PreferenceType::Int:
      return DbIntKeys;
    case PreferenceType::Long:
      return DbLongKeys;
    case PreferenceType::Float:
      return DbFloatKeys;
    case PreferenceType::String:
      return DbStringKeys;
    case PreferenceType::Bool:
      return DbBoolKeys;
  }
  // Reached only by a value outside the enum; the cases above cover the five types.
  return DbStringKeys;
}

// For an int entry holding 5, GetInt gives 5 for both defaults and the check passes; asked for as
// text, the same entry gives "a" and "b" and fails. Long is checked as text because it is stored
// tagged, and Bool as an int because it is stored as 1 or 0, so this check cannot tell Bool from
// Int.
bool PlayerPrefsAdapter::EntryHolds(const platform::Preferences& preferences, const std::string& entry,
                                    PreferenceType type) const {
  // The engine answers the default for an entry of another kind: two defaults tell the kinds apart.
  const bool asText =
      m_onlyUseStrings == OnlyUseStrings::Yes || type == PreferenceType::String || type == PreferenceType::Long;
  if (asText) return preferences.GetString(entry, "a") == preferences.GetString(entry, "b");
  if (type == PreferenceType::Float) return preferences.GetFloat(entry, 0.0f) == preferences.GetFloat(entry, 1.0f);
  return preferences.GetInt(entry, 0) == preferences.GetInt(entry, 1);
}

// Rebuilds the key lists and the lookup table from the stored list entries. The lists can lag
// behind the entries, as they are written only on a flush, so a listed key is taken over only
// after its entry has been checked.
void PlayerPrefsAdapter::ReadKeys() {
  const platform::Preferences* preferences = Preferences();
  if (!preferences) return;
  for (const PreferenceType type : kReadOrder) {
    const std::string listEntry = Entry(ListName(type));
    if (!preferences->HasKey(listEntry)) continue;
    const std::string listText = preferences->GetString(listEntry);
    const std::vector<std::string> pieces = Split(listText, Delimeter);
    if (pieces.empty()) continue;
    m_logger.Debug("Reading in keys from PlayerPrefs for type '{0}': {1}", PreferenceTypeName(type), listText);
    std::vector<std::string>& list = m_keys[Slot(type)];
    for (const std::string& piece : pieces) {
      m_logger.Debug("Checking key: {0}", piece);
      std::string keyText = piece;
      // A key may itself be stored as a tagged value. It is rebuilt and its plain text becomes the
      // key, so a tagged 42 is filed as "42"; one that cannot be rebuilt is skipped.
      if (piece.find(TypeDelimeter) != std::string::npos) {
        m_logger.Debug("Key of unknown type detected! Trying to convert...");
        const std::optional<PreferenceValue> rebuilt = DeserializeObject(piece);
        if (!rebuilt) continue;
        keyText = TextOf(rebuilt);
        m_logger.Debug("Rebuilt object is of type '{0}', with the data: {1}", PreferenceTypeName(TypeOf(*rebuilt)),
                       keyText);
      }
      const std::string entry = Entry(keyText);
      // A listed key whose entry is gone, or holds a value of another kind, is dropped; a key
      // already filed under an earlier list keeps that type.
      if (!preferences->HasKey(entry) || !EntryHolds(*preferences, entry, type)) continue;
      // This also drops a key named twice in the same list.
      if (m_typeLookupTable.contains(keyText)) continue;
      m_logger.Debug("Adding key: {0}, to store for {1}", keyText, PreferenceTypeName(type));
      m_typeLookupTable.emplace(keyText, type);
      list.push_back(keyText);
    }
  }
}

// A key whose list was not written is missing from GetKeys after the next start, although HasKey
// and the typed getters still reach its entry.
void PlayerPrefsAdapter::WriteKeys() {
  platform::Preferences* preferences = Preferences();
  if (!preferences) return;
  // The old lists are deleted first because empty ones are not written below; otherwise a type
  // that lost its last key would keep its former list.
  for (const PreferenceType type : kReadOrder) preferences->DeleteKey(Entry(ListName(type)));
  for (const PreferenceType type : kPreferenceTypes) {
    const std::vector<std::string>& list = m_keys[Slot(type)];
    if (list.empty()) continue;
    m_logger.Debug("Saving all keys of type {0} to disk!", PreferenceTypeName(type));
    std::string text = Join(list, Delimeter);
    m_logger.Debug("Writing type {0}: {1}", PreferenceTypeName(type), text);
    preferences->SetString(Entry(ListName(type)), std::move(text));
  }
}

// Files the key under one type, moving it when the type changes: a key set as int and later as
// text leaves the Int list and joins the String list. Setting it again with the same type adds no
// second copy.
void PlayerPrefsAdapter::AddKey(PreferenceType dataType, std::string_view key) {
  for (const PreferenceType type : kPreferenceTypes) {
    if (type == dataType) continue;
    std::erase(m_keys[Slot(type)], key);
  }
  std::vector<std::string>& list = m_keys[Slot(dataType)];
  if (std::find(list.begin(), list.end(), key) == list.end()) list.emplace_back(key);
  m_typeLookupTable.insert_or_assign(std::string(key), dataType);
}

void PlayerPrefsAdapter::FlushIf(PreferenceFlush flush) {
  if (flush != PreferenceFlush::Now) return;
  // The lists go in before the save is requested, so they are stored along with the entries they
  // describe.
  WriteKeys();
  // A value set with a flush is written with the frame's other saves, at its end (at once outside a
  // frame); a failed save is logged by the engine and stays pending for its next save.
  if (platform::Preferences* preferences = Preferences()) preferences->SaveSoon();
}

void PlayerPrefsAdapter::PersistData() {
  WriteKeys();
  // An explicit flush (a flag that goes with a grant, a consent) is written before it returns; a
  // failed save is logged by the engine and stays pending for its next save.
  if (platform::Preferences* preferences = Preferences()) (void)preferences->Save();
}

// Writes are deferred whatever the type, so a caller that needs the value on disk has to follow
// with PersistData.
void PlayerPrefsAdapter::Set(std::string_view key, const PreferenceValue& value) {
  m_logger.Debug("Setting object of type: {0} for Key: {1}", PreferenceTypeName(TypeOf(value)), key);
  std::visit(
      [this, key](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) {
          SetInt(key, v, PreferenceFlush::Later);
        } else if constexpr (std::is_same_v<T, float>) {
          SetFloat(key, v, PreferenceFlush::Later);
        } else if constexpr (std::is_same_v<T, bool>) {
          SetBool(key, v, PreferenceFlush::Later);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          SetLong(key, v, PreferenceFlush::Later);
        } else {
          SetString(key, v, PreferenceFlush::Later);
        }
      },
      value);
}

// In strings-only mode the key is filed under String, so Get returns the text "5" for a stored 5,
// while GetInt parses it back to the number.
void PlayerPrefsAdapter::SetInt(std::string_view key, int valueToSet, PreferenceFlush flush) {
  platform::Preferences* preferences = Preferences();
  if (!preferences) return;
  if (m_onlyUseStrings == OnlyUseStrings::Yes) {
    AddKey(PreferenceType::String, key);
    preferences->SetString(Entry(key), std::to_string(valueToSet));
  } else {
    AddKey(PreferenceType::Int, key);
    preferences->SetInt(Entry(key), valueToSet);
  }
  FlushIf(flush);
}

void PlayerPrefsAdapter::SetFloat(std::string_view key, float valueToSet, PreferenceFlush flush) {
  platform::Preferences* preferences = Preferences();
  if (!preferences) return;
  if (m_onlyUseStrings == OnlyUseStrings::Yes) {
    AddKey(PreferenceType::String, key);
    preferences->SetString(Entry(key), FloatText(valueToSet));
  } else {
    AddKey(PreferenceType::Float, key);
    preferences->SetFloat(Entry(key), valueToSet);
  }
  FlushIf(flush);
}

// Outside strings-only mode a bool is an int entry, 1 or 0; what tells it from a number is the
// list its key is filed in.
void PlayerPrefsAdapter::SetBool(std::string_view key, bool valueToSet, PreferenceFlush flush) {
  platform::Preferences* preferences = Preferences();
  if (!preferences) return;
  if (m_onlyUseStrings == OnlyUseStrings::Yes) {
    AddKey(PreferenceType::String, key);
    preferences->SetString(Entry(key), valueToSet ? "True" : "False");
  } else {
    AddKey(PreferenceType::Bool, key);
    preferences->SetInt(Entry(key), valueToSet ? 1 : 0);
  }
  FlushIf(flush);
}

void PlayerPrefsAdapter::SetString(std::string_view key, std::string_view valueToSet, PreferenceFlush flush) {
  platform::Preferences* preferences = Preferences();
  if (!preferences) return;
  AddKey(PreferenceType::String, key);
  preferences->SetString(Entry(key), std::string(valueToSet));
  FlushIf(flush);
}

// Going through SetString files the key under String, not Long. The tags in the text are what lets
// Get return a 64-bit integer again.
void PlayerPrefsAdapter::SetLong(std::string_view key, std::int64_t valueToSet, PreferenceFlush flush) {
  SetString(key, SerializeLong(valueToSet), flush);
}

// The stored list entry still names the key until the next flush; ReadKeys tolerates that by
// dropping listed keys without an entry.
void PlayerPrefsAdapter::Remove(std::string_view key) {
  for (std::vector<std::string>& list : m_keys) std::erase(list, key);
  if (platform::Preferences* preferences = Preferences()) preferences->DeleteKey(Entry(key));
}

void PlayerPrefsAdapter::DeleteAll() {
  for (std::vector<std::string>& list : m_keys) list.clear();
  m_typeLookupTable.clear();
  if (platform::Preferences* preferences = Preferences()) preferences->DeleteAll();
}

// Built from the lists, not from the store, so entries that no list names do not appear. The order
// is by type and then by when the key was filed.
std::vector<std::string> PlayerPrefsAdapter::GetKeys() const {
  std::vector<std::string> keys;
  for (const std::vector<std::string>& list : m_keys) keys.insert(keys.end(), list.begin(), list.end());
  return keys;
}

// Asks the store itself, not the lists. It is false without an engine, which is why the getters
// may dereference Preferences() once it has returned true.
bool PlayerPrefsAdapter::HasKey(std::string_view key) const {
  const platform::Preferences* preferences = Preferences();
  return preferences && preferences->HasKey(Entry(key));
}

// In strings-only mode a text that is not a whole number throws to the caller instead of giving
// the default; the default covers a missing key.
int PlayerPrefsAdapter::GetInt(std::string_view key, int def) const {
  if (!HasKey(key)) return def;
  const platform::Preferences& preferences = *Preferences();
  if (m_onlyUseStrings == OnlyUseStrings::Yes) return ParseStored<int>(preferences.GetString(Entry(key)));
  return preferences.GetInt(Entry(key), def);
}

float PlayerPrefsAdapter::GetFloat(std::string_view key, float def) const {
  if (!HasKey(key)) return def;
  const platform::Preferences& preferences = *Preferences();
  if (m_onlyUseStrings == OnlyUseStrings::Yes) return ParseStored<float>(preferences.GetString(Entry(key)));
  return preferences.GetFloat(Entry(key), def);
}

bool PlayerPrefsAdapter::GetBool(std::string_view key, bool def) const {
  if (!HasKey(key)) return def;
  const platform::Preferences& preferences = *Preferences();
  if (m_onlyUseStrings == OnlyUseStrings::Yes) {
    // The text form this mode writes ("True"/"False"), or an integer compared with 1.
    const std::string text = preferences.GetString(Entry(key));
    if (EqualsIgnoringCase(text, "True")) return true;
    if (EqualsIgnoringCase(text, "False")) return false;
    return ParseStored<int>(text) == 1;
  }
  // Anything but 1 reads as false, so an entry holding 2 gives false. The default is passed as 1
  // or 0 to go through the same comparison.
  return preferences.GetInt(Entry(key), def ? 1 : 0) == 1;
}

std::string PlayerPrefsAdapter::GetString(std::string_view key, std::string_view def) const {
  if (!HasKey(key)) return std::string(def);
  return Preferences()->GetString(Entry(key), def);
}

// Goes through Get because the value is tagged text: a stored 42 comes back from DeserializeObject
// as a 64-bit integer. A plain int or an untagged text under the key gives the default, not a
// converted number.
std::int64_t PlayerPrefsAdapter::GetLong(std::string_view key, std::int64_t def) const {
  const std::optional<PreferenceValue> value = Get(key, PreferenceValue(def));
  if (value) {
    if (const std::int64_t* typed = std::get_if<std::int64_t>(&*value)) return *typed;
  }
  return def;
}

// The lookup table answers first and the lists are the fallback. A key written by SetLong is
// reported as String.
std::optional<PreferenceType> PlayerPrefsAdapter::GetTypeForKey(std::string_view key) const {
  if (const auto found = m_typeLookupTable.find(key); found != m_typeLookupTable.end()) {
    m_logger.Debug("'{0}' present in _typeLookupTable! Returning type: {1}", key, PreferenceTypeName(found->second));
    return found->second;
  }
  for (const PreferenceType type : kPreferenceTypes) {
    const std::vector<std::string>& list = m_keys[Slot(type)];
    if (std::find(list.begin(), list.end(), key) != list.end()) return type;
  }
  return std::nullopt;
}

// Int, Float and Bool keys go to their typed getters; the rest, including keys that no list names,
// are read as text. A text without the type delimiter is returned as it is, and one with it is
// taken as a tagged value.
std::optional<PreferenceValue> PlayerPrefsAdapter::Get(std::string_view key,
                                                       const std::optional<PreferenceValue>& defaultValue) const {
  if (!HasKey(key)) return defaultValue;
  const std::optional<PreferenceType> type = GetTypeForKey(key);
  m_logger.Debug("Getting object of type: {0} for Key: {1}", type ? PreferenceTypeName(*type) : "none", key);
  if (type == PreferenceType::Int) return PreferenceValue(GetInt(key, DefaultAs<int>(defaultValue, 0)));
  if (type == PreferenceType::Float) return PreferenceValue(GetFloat(key, DefaultAs<float>(defaultValue, 0.0f)));
  if (type == PreferenceType::Bool) return PreferenceValue(GetBool(key, DefaultAs<bool>(defaultValue, false)));
  const std::string defaultText = TextOf(defaultValue);
  std::string text = GetString(key, defaultText);
  if (text.find(TypeDelimeter) == std::string::npos) return PreferenceValue(std::move(text));
  // The engine may have answered with the default's own text. The default is then returned in its
  // original type instead of being parsed.
  if (text == defaultText) return defaultValue;
  return DeserializeObject(text);
}

// For 42 the result is "42", the type name and the library name, joined by the type delimiter.
// DeserializeObject depends on this order.
std::string PlayerPrefsAdapter::SerializeLong(std::int64_t value) {
  return std::to_string(value) + TypeDelimeter + kLongTypeName + TypeDelimeter + kLongLibraryName;
}

// Failures are thrown and caught within the method, so each of them ends in one logged error and
// an empty result.
std::optional<PreferenceValue> PlayerPrefsAdapter::DeserializeObject(std::string_view objectDefinition) const {
  try {
    const std::vector<std::string> pieces = Split(objectDefinition, TypeDelimeter);
    // Split drops empty pieces, so a text with an empty value, type or library also comes up short
    // here. The library has to be present but its name is not compared.
    if (pieces.size() < 3) throw std::invalid_argument("the tagged text lacks its value, type or library");
    // Long is the only tagged type that can be rebuilt; any other type name gives no value.
    if (pieces[1] != kLongTypeName) throw std::invalid_argument("the tagged type cannot be resolved");
    std::int64_t value = 0;
    // The whole piece has to be a number within 64 bits, so "42x" is rejected rather than read as
    // 42.
    if (!ParseWhole(pieces[0], value)) throw std::invalid_argument("the tagged value is not a 64-bit integer");
    return PreferenceValue(value);
  } catch (const std::exception& error) {
    m_logger.Error("Something went wrong rebuilding our object!", error);
    return std::nullopt;
  }
}

}  // namespace ashvale

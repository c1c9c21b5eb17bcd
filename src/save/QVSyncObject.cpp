/*
 * Keeps keyed entries in a map held through a shared pointer and converts them on request to
 * texts, numbers, bools and nested objects. Reads start at Data(), which falls back to one
 * constant empty map; writes create the map when there is none and otherwise change it in place,
 * so objects that share it see the change. GetInt and GetFloat convert by the stored kind and
 * throw on values they cannot convert, while the 64-bit and bool reads give 0 or false. JSON
 * reading and patching end in the same map.
 */
#include "save/QVSyncObject.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "core/ErrorReporting.h"
#include "platform/engine/EngineLog.h"
#include "save/QVSyncJson.h"

namespace ashvale {
namespace {

// Returns a view into the same characters, so the result lives no longer than the caller's text.
// Zero characters count as blanks at both ends, but one in the middle stays and makes a number
// text fail.
std::string_view Trim(std::string_view text) {
  // The cast matters: std::isspace is undefined for negative char values, which UTF-8 bytes can
  // be.
  const auto white = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\0'; };
  while (!text.empty() && white(text.front())) text.remove_prefix(1);
  while (!text.empty() && white(text.back())) text.remove_suffix(1);
  return text;
}

enum class ParseStatus { Ok, Format, Overflow };

// A decimal integer with optional blanks around it and an optional sign, as integer texts are read.
template <class T>
ParseStatus ParseInteger(std::string_view text, T& out) {
  // Only the outer blanks go, so " -5 " parses while "- 5" is a format error. On any failure out
  // is left as it was.
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return ParseStatus::Format;
  // All characters are checked before any arithmetic, so a long text with a stray letter is a
  // format error, never an overflow.
  for (const char c : text)
    if (c < '0' || c > '9') return ParseStatus::Format;
  // Accumulated as the magnitude in 64 unsigned bits, then range-checked.
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, since unsigned arithmetic would wrap silently. With
    // 1844674407370955161 gathered so far, a next digit 5 gives exactly the 64-bit maximum and
    // passes; a next digit 6 lowers the bound to 1844674407370955160 and is refused.
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return ParseStatus::Overflow;
    magnitude = magnitude * 10 + digit;
  }
  if constexpr (std::is_signed_v<T>) {
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (negative) {
      // The negative range reaches one further than the positive one. For an Int32 the limit is
      // 2147483647, so "-2147483648" has the magnitude limit + 1 and is mapped straight to the
      // minimum; for 64 bits that magnitude would not fit the signed type before negation.
      if (magnitude > limit + 1) return ParseStatus::Overflow;
      out = magnitude == limit + 1 ? std::numeric_limits<T>::min()
                                   : static_cast<T>(-static_cast<std::int64_t>(magnitude));
    } else {
      if (magnitude > limit) return ParseStatus::Overflow;
      out = static_cast<T>(magnitude);
    }
  } else {
    // For unsigned types "-0" is accepted as 0, and any other negative number is out of range
    // rather than badly formed.
    if (negative && magnitude != 0) return ParseStatus::Overflow;
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return ParseStatus::Overflow;
    out = static_cast<T>(magnitude);
  }
  return ParseStatus::Ok;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A float text: blanks, sign, digits, point, exponent, or the names of the special values.
ParseStatus ParseFloat(std::string_view text, float& out) {
  // The special names are matched here, in any letter case, because the digit check further down
  // keeps std::from_chars from seeing names at all.
  text = Trim(text);
  if (EqualsIgnoreCase(text, "NaN")) {
    out = std::numeric_limits<float>::quiet_NaN();
    return ParseStatus::Ok;
  }
  if (EqualsIgnoreCase(text, "Infinity") || EqualsIgnoreCase(text, "+Infinity")) {
    out = std::numeric_limits<float>::infinity();
    return ParseStatus::Ok;
  }
  if (EqualsIgnoreCase(text, "-Infinity")) {
    out = -std::numeric_limits<float>::infinity();
    return ParseStatus::Ok;
  }
  // std::from_chars takes a leading minus but no leading plus, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return ParseStatus::Format;
  // Looks past a minus to the first real character and demands a digit or point. Without this,
  // std::from_chars would also accept short forms such as "inf" or "-inf".
  const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  if (!(first == '.' || (first >= '0' && first <= '9'))) return ParseStatus::Format;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return ParseStatus::Overflow;
  // The whole text must be used up. "1.5x" stops at the x and is a format error, although out
  // already holds 1.5 by then, so callers must check the status before using it.
  if (ec != std::errc() || ptr != text.data() + text.size()) return ParseStatus::Format;
  return ParseStatus::Ok;
}

// Call it only after a failed parse: every status but Overflow, Ok included, is thrown as a format
// error.
[[noreturn]] void ThrowParse(ParseStatus status, std::string_view text, const char* type, std::string_view key) {
  if (status == ParseStatus::Overflow)
    throw QVSyncReadError(QVSyncReadErrorKind::Overflow,
                          std::string("Value was either too large or too small for ") + type + ": '" + std::string(text) + "'",
                          std::string(key));
  throw QVSyncReadError(QVSyncReadErrorKind::Format,
                        std::string("Input string was not in a correct format for ") + type + ": '" + std::string(text) + "'",
                        std::string(key));
}

// The value's text as GetString gives it; none for none.
std::optional<std::string> ValueText(const QVSyncValue& value) {
  // Only a none value gives no text. GetStrings and GetInts turn that into an error, while GetLong
  // and GetULong turn it into 0.
  switch (value.Kind()) {
    case SyncValueKind::None:
      return std::nullopt;
    case SyncValueKind::Int:
      return std::to_string(value.Int());
    case SyncValueKind::Float:
      return QVSyncJson::GeneralFloatText(value.Float());
    case SyncValueKind::Bool:
      return std::string(value.Bool() ? "True" : "False");
    case SyncValueKind::Text:
      return value.Text();
    case SyncValueKind::Map:
    case SyncValueKind::List: {
      std::string text;
      QVSyncJson::WriteValue(text, value);
      return text;
    }
  }
  return std::nullopt;
}

// A value as error lines show it: a text only by its length, since records may hold tokens.
std::string ShownValue(const QVSyncValue& value) {
  // A text is handled here for its length alone; maps and lists go through the masked writer,
  // which hides the texts nested inside them.
  if (value.IsText()) return "<text of " + std::to_string(value.Text().size()) + " characters>";
  std::string text;
  QVSyncJson::WriteValue(text, value, QVSyncJson::TextMode::Masked);
  return text;
}

std::int32_t IntOfFloat(float value, std::string_view key) {
  // NaN has to be caught before the range check, because both comparisons there are false for it
  // and the cast to an integer would be undefined.
  if (!std::isfinite(value))
    throw QVSyncReadError(QVSyncReadErrorKind::Overflow, "Value was either too large or too small for an Int32.",
                          std::string(key));
  // Works in double, which holds both Int32 limits exactly; as a float, 2147483647 would become
  // 2147483648 and let that value through. Halves go to the even neighbour: 2.5 gives 2 and 3.5
  // gives 4.
  const double rounded = std::nearbyint(static_cast<double>(value));  // default rounding: halves to even
  if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    throw QVSyncReadError(QVSyncReadErrorKind::Overflow, "Value was either too large or too small for an Int32.",
                          std::string(key));
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

void LogInvalidNestedObject(std::string_view key, const QVSyncValue& value) {
  platform::EngineLog::LogError("QVSyncObject tried to get an invalid nested object! key=" + std::string(key) +
                                " type=" + value.TypeName() + " value=" + ShownValue(value));
}

void LogInvalidNestedListEntry() {
  platform::EngineLog::LogError("QVSyncObject tried to get an invalid nested object!");
}

// Unwritten objects share this one map, so it is handed out as const. A reference taken from
// Data() before the first write points here and does not show entries written later.
const SyncEntryMap& QVSyncObject::EmptyMap() {
  static const SyncEntryMap empty;
  return empty;
}

SyncEntryMap& QVSyncObject::MutableData() {
  if (!m_data) m_data = std::make_shared<SyncEntryMap>();
  return *m_data;
}

// An empty source leaves the new object without a map; it never shares the source's map.
QVSyncObject::QVSyncObject(const QVSyncObject& copyObj) {
  if (!copyObj.Data().Empty()) m_data = DeepCopyMap(copyObj.Data());
}

QVSyncObject& QVSyncObject::operator=(const QVSyncObject& other) {
  if (this != &other) Copy(other);
  return *this;
}

QVSyncObject::QVSyncObject(const SyncEntryMap& copyObj) : m_data(DeepCopyMap(copyObj)) {}

QVSyncObject::QVSyncObject(std::string_view json) {
  ReadFromJson(json);
}

// Copy assignment ends here too, so it refills the existing map, and objects that share that map
// see the new entries. Move assignment takes over the other object's pointer instead.
void QVSyncObject::Copy(const QVSyncObject& copyObj) {
  DeepCopy(copyObj.Data());
}

void QVSyncObject::DeepCopy(const SyncEntryMap& source) {
  // The copy is made before the old entries go, so copying from a nested part of this object works.
  SyncMapPtr copy = DeepCopyMap(source);
  if (m_data) {
    *m_data = std::move(*copy);
  } else {
    m_data = std::move(copy);
  }
}

void QVSyncObject::SetValue(const SyncKey& key, QVSyncValue value) {
  MutableData().Set(key.Text(), std::move(value));
}

void QVSyncObject::SetValue(const SyncKey& key, const QVSyncObject& value) {
  // The new map is built before Set runs, so storing an object under one of its own keys puts in
  // its entries as they were before the call.
  MutableData().Set(key.Text(), QVSyncValue(std::make_shared<SyncEntryMap>(value.Data())));
}

// Needs a path of at least one key, which both InsertValue forms ensure, and exactly one of plain
// and object set.
void QVSyncObject::InsertAt(std::span<const int> path, const QVSyncValue* plain, const QVSyncObject* object) {
  if (path.size() == 1) {
    if (object) {
      SetValue(path.front(), *object);
    } else {
      SetValue(path.front(), *plain);
    }
    return;
  }
  // Yields the stored map itself, or a detached empty object when the level is missing or, after
  // an error line, holds something else. For path {3, 7} on an empty object, "7" goes into the
  // detached object, which is then stored under "3".
  QVSyncObject nested = GetSyncObjectReference(path.front());
  nested.InsertAt(path.subspan(1), plain, object);
  // Needed to attach a level that was just created. It stores a new map even for an existing
  // level, so a reference taken earlier sees this insert but no longer shares the stored map
  // afterwards.
  SetValue(path.front(), nested);
}

void QVSyncObject::InsertValue(const QVSyncValue& value, std::span<const int> pathToValue) {
  if (pathToValue.empty()) return;
  InsertAt(pathToValue, &value, nullptr);
}

void QVSyncObject::InsertValue(const QVSyncObject& value, std::span<const int> pathToValue) {
  if (pathToValue.empty()) return;
  InsertAt(pathToValue, nullptr, &value);
}

void QVSyncObject::Clear() {
  // The map is emptied, not dropped, so objects sharing it become empty as well.
  if (m_data) m_data->Clear();
}

QVSyncValue QVSyncObject::GetValue(const SyncKey& key) const {
  const QVSyncValue* value = Find(key);
  return value ? *value : QVSyncValue();
}

void QVSyncObject::ThrowInvalidCast(std::string_view key, const QVSyncValue& value, const char* wanted) {
  throw QVSyncReadError(QVSyncReadErrorKind::InvalidCast,
                        "Specified cast is not valid: key " + std::string(key) + " holds " + value.TypeName() + ", not " + wanted,
                        std::string(key));
}

std::optional<std::string> QVSyncObject::GetString(const SyncKey& key) const {
  const QVSyncValue* value = Find(key);
  return value ? ValueText(*value) : std::nullopt;
}

std::int32_t QVSyncObject::GetInt(const SyncKey& key) const {
  const QVSyncValue* value = Find(key);
  if (!value) return 0;
  switch (value->Kind()) {
    case SyncValueKind::None:
      return 0;
    case SyncValueKind::Int:
      return value->Int();
    case SyncValueKind::Float:
      return IntOfFloat(value->Float(), key.Text());
    case SyncValueKind::Bool:
      return value->Bool() ? 1 : 0;
    case SyncValueKind::Text: {
      std::int32_t parsed = 0;
      const ParseStatus status = ParseInteger(value->Text(), parsed);
      if (status != ParseStatus::Ok) ThrowParse(status, value->Text(), "an Int32", key.Text());
      return parsed;
    }
    case SyncValueKind::Map:
    case SyncValueKind::List:
      break;
  }
  // Reached only for maps and lists. The call does not return, so no result is needed after it.
  ThrowInvalidCast(key.Text(), *value, "Int32");
}

float QVSyncObject::GetFloat(const SyncKey& key) const {
  const QVSyncValue* value = Find(key);
  if (!value) return 0.0f;
  switch (value->Kind()) {
    case SyncValueKind::None:
      return 0.0f;
    case SyncValueKind::Int:
      // A float has 24 bits of precision, so larger integers may round: 16777217 reads back as
      // 16777216.
      return static_cast<float>(value->Int());
    case SyncValueKind::Float:
      return value->Float();
    case SyncValueKind::Bool:
      return value->Bool() ? 1.0f : 0.0f;
    case SyncValueKind::Text: {
      float parsed = 0.0f;
      const ParseStatus status = ParseFloat(value->Text(), parsed);
      if (status != ParseStatus::Ok) ThrowParse(status, value->Text(), "a Single", key.Text());
      return parsed;
    }
    case SyncValueKind::Map:
    case SyncValueKind::List:
      break;
  }
  ThrowInvalidCast(key.Text(), *value, "Single");
}

std::int64_t QVSyncObject::GetLong(const SyncKey& key) const {
  const std::optional<std::string> text = GetString(key);
  std::int64_t parsed = 0;
  // Goes through the text form, so results differ from GetInt: a stored true has the text "True"
  // and gives 0 here but 1 there, and the float 1.5 gives 0 here but 2 there.
  if (!text || ParseInteger(*text, parsed) != ParseStatus::Ok) return 0;
  return parsed;
}

std::uint64_t QVSyncObject::GetULong(const SyncKey& key) const {
  const std::optional<std::string> text = GetString(key);
  std::uint64_t parsed = 0;
  if (!text || ParseInteger(*text, parsed) != ParseStatus::Ok) return 0;
  return parsed;
}

bool QVSyncObject::GetBool(const SyncKey& key) const {
  const QVSyncValue* value = Find(key);
  if (!value) return false;
  // Numbers are not converted: a stored 1 is reported and read as false, and so is a key that is
  // present with a none value.
  if (value->IsBool()) return value->Bool();
  if (value->IsText()) {
    const std::string_view text = Trim(value->Text());
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
  }
  // The report shows the record's structure; its texts are masked, since records may hold tokens.
  std::string json;
  QVSyncJson::WriteObject(json, Data(), QVSyncJson::TextMode::Masked);
  // Bounds only the JSON part; the type name is put in front afterwards.
  if (json.size() > 255) json.resize(255);
  ErrorReporting::RecordException("QVSyncBoolInvalid", "Invalid boolean cast. Saved data might be corrupted.",
                                  {{"qvsync_bool", std::string(value->TypeName()) + ": " + json}});
  return false;
}

const SyncEntryMap* QVSyncObject::NestedMap(const SyncKey& key) const {
  const QVSyncValue* value = Find(key);
  if (!value) return nullptr;
  if (!value->IsMap()) {
    LogInvalidNestedObject(key.Text(), *value);
    return nullptr;
  }
  // The pointer does not keep the map alive, so use it before the entry can be replaced.
  // GetSyncObject copies from it at once.
  return value->Map().get();
}

QVSyncObject QVSyncObject::GetSyncObjectReference(const SyncKey& key) {
  QVSyncObject reference;
  const QVSyncValue* value = Find(key);
  if (!value) return reference;
  if (!value->IsMap()) {
    LogInvalidNestedObject(key.Text(), *value);
    return reference;
  }
  // Sharing the pointer is what makes this a reference; a deep copy here would lose writes made
  // through it, including those of InsertAt.
  reference.m_data = value->Map();
  return reference;
}

std::vector<std::string> QVSyncObject::GetKeys() const {
  std::vector<std::string> keys;
  keys.reserve(Data().Size());
  for (const auto& entry : Data().Entries()) keys.push_back(entry.first);
  return keys;
}

std::vector<std::string> QVSyncObject::GetStrings() const {
  std::vector<std::string> texts;
  texts.reserve(Data().Size());
  for (const auto& [key, value] : Data().Entries()) {
    std::optional<std::string> text = ValueText(value);
    if (!text)
      throw QVSyncReadError(QVSyncReadErrorKind::NullReference, "Object reference not set: key " + key + " is null", key);
    texts.push_back(std::move(*text));
  }
  return texts;
}

std::vector<std::int32_t> QVSyncObject::GetInts() const {
  std::vector<std::int32_t> numbers;
  numbers.reserve(Data().Size());
  for (const auto& [key, value] : Data().Entries()) {
    // Parses the text form of each value, so a bool or the float 1.5 fails with a format error
    // here, though GetInt would convert both. One bad value fails the whole call.
    const std::optional<std::string> text = ValueText(value);
    if (!text)
      throw QVSyncReadError(QVSyncReadErrorKind::NullReference, "Object reference not set: key " + key + " is null", key);
    std::int32_t parsed = 0;
    const ParseStatus status = ParseInteger(*text, parsed);
    if (status != ParseStatus::Ok) ThrowParse(status, *text, "an Int32", key);
    numbers.push_back(parsed);
  }
  return numbers;
}

void QVSyncObject::ReadFromJson(std::string_view json) {
  QVSyncValue value = QVSyncJson::Read(json);
  // Well-formed JSON whose first value is not an object, such as "5", takes the failure path below
  // as well.
  if (value.IsMap()) {
    // In place, so an object that wraps a nested map of another keeps sharing it.
    if (m_data) {
      *m_data = std::move(*value.Map());
    } else {
      m_data = value.Map();
    }
    return;
  }
  Clear();
  // The text itself is not logged: save files can hold account tokens.
  platform::EngineLog::LogError("[QVSyncObject] Failed to read from json: <text of " + std::to_string(json.size()) +
                                " characters>");
}

std::string QVSyncObject::WriteToJson() const {
  std::string text;
  QVSyncJson::WriteObject(text, Data());
  return text;
}

namespace {

void ApplyPatchTo(SyncEntryMap& target, const SyncEntryMap& patch) {
  // Tested at every level, so a patch of {"2": {}} empties the object under "2" if there is one
  // and leaves the other keys alone.
  if (patch.Empty()) {
    target.Clear();
    return;
  }
  for (const auto& [key, value] : patch.Entries()) {
    if (!value.IsMap()) {
      target.Set(key, value);
      continue;
    }
    SyncMapPtr copy = DeepCopyMap(*value.Map());
    const QVSyncValue* current = target.Find(key);
    if (!current) {
      target.Set(key, QVSyncValue(std::move(copy)));
      continue;
    }
    SyncMapPtr merged;
    // The merge runs on a copy that then replaces the entry, so references taken earlier to the
    // nested map keep its old content. Patching {"1": 5, "2": {"0": 1}} with {"2": {"3": 4}} gives
    // {"1": 5, "2": {"0": 1, "3": 4}}.
    if (current->IsMap()) {
      merged = DeepCopyMap(*current->Map());
    } else {
      LogInvalidNestedObject(key, *current);
      merged = std::make_shared<SyncEntryMap>();
    }
    ApplyPatchTo(*merged, *copy);
    target.Set(key, QVSyncValue(std::move(merged)));
  }
}

}  // namespace

void QVSyncObject::ApplyPatch(const QVSyncObject& patch) {
  // A copy of the patch first, so patching an object with itself (or a part of itself) is safe.
  const SyncMapPtr patchCopy = DeepCopyMap(patch.Data());
  ApplyPatchTo(MutableData(), *patchCopy);
}

}  // namespace ashvale

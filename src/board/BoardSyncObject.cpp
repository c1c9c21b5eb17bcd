/*
 * Keeps a JSON object in m_data and gives typed access to its members, turning integer keys into
 * decimal text so that they serve as JSON member names. Setters overwrite whatever the key held,
 * while the typed getters look the value up through Find and convert between kinds, falling back
 * to a default instead of failing. Nested objects go in and come out as copies. Text enters
 * through FromJsonText and leaves through ToJsonText, with member order preserved between them.
 */
#include "board/BoardSyncObject.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace ashvale {
namespace {

// Integer and text keys share one namespace: key 7 and text key "7" address the same member.
std::string KeyText(int key) {
  return std::to_string(key);
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is tested after rounding
// and before the cast, because casting an out-of-range double to an integer is undefined
// behaviour.
std::int32_t RoundHalfToEven(double value) {
  if (!std::isfinite(value)) return 0;
  const double rounded = std::nearbyint(value);  // the default rounding mode rounds halves to even
  if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

void BoardSyncObject::SetValue(int key, std::int32_t value) {
  m_data[KeyText(key)] = value;
}
void BoardSyncObject::SetValue(int key, float value) {
  // JSON floats are held as double, so 0.1f is later written as 0.10000000149011612.
  m_data[KeyText(key)] = value;
}
void BoardSyncObject::SetValue(int key, bool value) {
  m_data[KeyText(key)] = value;
}
void BoardSyncObject::SetValue(int key, std::string_view value) {
  m_data[KeyText(key)] = std::string(value);
}
void BoardSyncObject::SetValue(int key, const std::optional<std::string>& value) {
  if (value) {
    SetValue(key, std::string_view(*value));
  } else {
    SetValue(key, nullptr);
  }
}
// Storing null keeps the key: ContainsKey still returns true, while GetString returns nullopt.
void BoardSyncObject::SetValue(int key, std::nullptr_t) {
  m_data[KeyText(key)] = nullptr;
}
void BoardSyncObject::SetValue(int key, const BoardSyncObject& value) {
  m_data[KeyText(key)] = value.m_data;
}

// The pointer refers into m_data and ordered_json keeps its members in a vector, so adding a key
// can invalidate it. Use it before any setter runs.
const nlohmann::ordered_json* BoardSyncObject::Find(int key) const {
  const auto it = m_data.find(KeyText(key));
  return it == m_data.end() ? nullptr : &*it;
}

bool BoardSyncObject::ContainsKey(int key) const {
  return Find(key) != nullptr;
}

std::int32_t BoardSyncObject::GetInt(int key) const {
  const auto* value = Find(key);
  if (!value) return 0;
  if (value->is_number_integer()) {
    const auto v = value->get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(v);
  }
  if (value->is_number_float()) return RoundHalfToEven(value->get<double>());
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    std::int32_t parsed = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be consumed: "12" gives 12, but "12a", " 12" and "2.6" give 0, although
    // a stored number 2.6 would round to 3.
    return ec == std::errc() && ptr == text.data() + text.size() ? parsed : 0;
  }
  return 0;
}

float BoardSyncObject::GetFloat(int key) const {
  const auto* value = Find(key);
  if (!value) return 0.0f;
  if (value->is_number()) return value->get<float>();
  if (value->is_boolean()) return value->get<bool>() ? 1.0f : 0.0f;
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    float parsed = 0.0f;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    return ec == std::errc() && ptr == text.data() + text.size() ? parsed : 0.0f;
  }
  return 0.0f;
}

// Numbers read as false, even 1, so this does not mirror GetInt, which reads true as 1. Text
// counts as true after trimming and lowercasing, so " True " passes.
bool BoardSyncObject::GetBool(int key) const {
  const auto* value = Find(key);
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_string()) {
    std::string text = value->get<std::string>();
    // Taking unsigned char matters, since std::isspace is undefined for negative char values such
    // as UTF-8 bytes.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
  }
  return false;
}

std::optional<std::string> BoardSyncObject::GetString(int key) const {
  const auto* value = Find(key);
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_boolean()) return value->get<bool>() ? "True" : "False";
  // Numbers and nested objects or arrays come back as their compact JSON text, so 5 gives "5".
  return value->dump();
}

// A missing key and a non-object value both yield an empty result; HoldsSyncObject tells these
// from a stored empty object. Edits to the copy reach this object only when written back with
// SetValue.
BoardSyncObject BoardSyncObject::GetSyncObject(int key) const {
  BoardSyncObject copy;
  if (const auto* value = Find(key); value && value->is_object()) copy.m_data = *value;
  return copy;
}

bool BoardSyncObject::HoldsSyncObject(int key) const {
  const auto* value = Find(key);
  return value && value->is_object();
}

// Keys follow insertion order, and overwriting an existing key keeps its position.
std::vector<std::string> BoardSyncObject::GetKeys() const {
  std::vector<std::string> keys;
  keys.reserve(m_data.size());
  for (const auto& item : m_data.items()) keys.push_back(item.key());
  return keys;
}

void BoardSyncObject::SetValue(std::string_view textKey, const BoardSyncObject& value) {
  m_data[std::string(textKey)] = value.m_data;
}

BoardSyncObject BoardSyncObject::GetSyncObject(std::string_view textKey) const {
  BoardSyncObject nested;
  const auto it = m_data.find(std::string(textKey));
  if (it != m_data.end() && it->is_object()) nested.m_data = *it;
  return nested;
}

std::vector<std::pair<std::string, BoardSyncObject>> BoardSyncObject::GetSyncObjectEntries() const {
  std::vector<std::pair<std::string, BoardSyncObject>> entries;
  for (const auto& item : m_data.items()) {
    if (!item.value().is_object()) continue;
    entries.emplace_back(item.key(), BoardSyncObject());
    entries.back().second.m_data = item.value();
  }
  return entries;
}

std::string BoardSyncObject::ToJsonText() const {
  // Texts from old or damaged records may hold invalid UTF-8; they are written with replacement
  // characters instead of failing the whole record.
  return m_data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<BoardSyncObject> BoardSyncObject::FromJsonText(std::string_view text) {
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed text parses to a discarded value, which is not an object, so
  // this one test rejects both broken JSON and valid non-objects such as [1].
  if (!parsed.is_object()) return std::nullopt;
  BoardSyncObject object;
  object.m_data = std::move(parsed);
  return object;
}

}  // namespace ashvale

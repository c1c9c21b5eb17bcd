/*
 * Holds typed values in a map and mirrors them to one JSON object, with every access after
 * construction taking m_mutex. The setters go through Store, which drops the entry's cached text
 * and marks the store changed; Save joins the cached texts and rewrites the file only when the
 * result differs from the last write. SaveSoon puts that off to EndFrame while a frame runs. Where
 * both locks are needed, m_writeMutex is taken before m_mutex, and keeping that order prevents a
 * deadlock between saves.
 */
#include "platform/engine/Preferences.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/engine/EngineLog.h"
#include "platform/engine/FileReplace.h"
#include "platform/engine/JsonInteger.h"
#include "platform/engine/TextNesting.h"

namespace platform {

Preferences::Preferences(std::filesystem::path file, Access access) : m_file(std::move(file)), m_access(access) {
  if (!m_file.empty()) Load();
}

// Each step locks one store at a time, never both, so two moves in opposite directions cannot
// deadlock.
bool Preferences::MoveKeys(Preferences& from, Preferences& to, const std::vector<std::string_view>& keys) {
  std::vector<std::string_view> moved;
  for (const std::string_view key : keys) {
    if (!from.HasKey(key)) continue;
    // The value is looked up again under the lock, because another thread may delete the key after
    // HasKey has answered.
    std::optional<Value> value;
    {
      std::lock_guard lock(from.m_mutex);
      if (const auto it = from.m_values.find(key); it != from.m_values.end()) value = it->second;
    }
    if (!value) continue;
    if (!to.HasKey(key)) {
      std::lock_guard lock(to.m_mutex);
      to.Store(key, std::move(*value));
    }
    // A key that `to` already held counts as moved too: with 3 in `to` and 5 in `from`, `to` keeps
    // 3 and the 5 is deleted below.
    moved.push_back(key);
  }
  if (moved.empty()) return true;
  if (!to.Save()) return false;
  for (const std::string_view key : moved) from.DeleteKey(key);
  return from.Save();
}

// Runs only from the constructor, before another thread can know the object, so it fills m_values
// without the lock. It leaves m_dirty false: loading alone gives Save nothing to write.
void Preferences::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(m_file, ec)) return;
  if (m_access == Access::Private) {
    const auto permissions = std::filesystem::status(m_file, ec).permissions();
    using P = std::filesystem::perms;
    // One group or other bit is enough: 0640 is narrowed to 0600, while 0600 passes untouched.
    if (!ec && (permissions & (P::group_all | P::others_all)) != P::none) {
      std::filesystem::permissions(m_file, P::owner_read | P::owner_write, ec);
      if (ec) {
        EngineLog::LogError("Credentials file " + m_file.string() + " is readable by others and cannot be narrowed (" +
                            ec.message() + ")");
      } else {
        EngineLog::LogWarning("Credentials file " + m_file.string() + " was readable by others; narrowed to its owner");
      }
    }
  }
  std::ifstream in(m_file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    const auto doc = platform::ParseJson<nlohmann::json>(buffer.str());
    for (const auto& [key, entry] : doc.items()) {
      // A missing "t" or "v" or a value of the wrong kind throws, and one such entry rejects the
      // whole file through the catch below. An entry with another type letter is passed over.
      const std::string type = entry.at("t").get<std::string>();
      if (type == "i") {
        // Only a whole number within the range of int: casting any other number is undefined.
        const auto& number = entry.at("v");
        if (!number.is_number_integer()) throw std::invalid_argument("an int preference that is not a whole number");
        const std::optional<int> fits = JsonIntegerOf<int>(number);
        if (!fits) throw std::out_of_range("an int preference outside the range of int");
        m_values[key] = *fits;
      } else if (type == "f") {
        // Only a finite number within the range of float: narrowing any other double is undefined.
        const auto& number = entry.at("v");
        if (!number.is_number()) throw std::invalid_argument("a float preference that is not a number");
        const std::optional<float> fits = FloatOfDouble(number.get<double>());
        if (!fits) throw std::out_of_range("a float preference outside the range of float");
        m_values[key] = *fits;
      } else if (type == "s") {
        m_values[key] = entry.at("v").get<std::string>();
      }
    }
  } catch (const std::exception& error) {
    // Keep the unreadable file aside rather than overwrite it, and start empty.
    m_values.clear();
    auto aside = m_file;
    aside += ".corrupt";
    std::filesystem::rename(m_file, aside, ec);
    EngineLog::LogError("Preferences file " + m_file.string() + " could not be read (" + error.what() +
                        "); kept as " + aside.filename().string());
  }
}

void Preferences::SetInt(std::string_view key, int value) {
  std::lock_guard lock(m_mutex);
  Store(key, Value(value));
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(m_mutex);
  auto it = m_values.find(key);
  if (it == m_values.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

void Preferences::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(m_mutex);
  Store(key, Value(value));
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(m_mutex);
  auto it = m_values.find(key);
  if (it == m_values.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

void Preferences::SetString(std::string_view key, std::string value) {
  std::lock_guard lock(m_mutex);
  Store(key, Value(std::move(value)));
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(m_mutex);
  auto it = m_values.find(key);
  if (it == m_values.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

std::vector<std::pair<std::string, std::string>> Preferences::Entries() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(m_values.size());
  for (const auto& [key, value] : m_values) {
    std::string text;
    if (const int* i = std::get_if<int>(&value)) {
      text = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      char buffer[32];
      const auto written = std::to_chars(buffer, buffer + sizeof buffer, *f);
      text.assign(buffer, written.ptr);
      // The shortest text of 1.0f is "1", which gets ".0" so that it does not read as an integer.
      // "0.25" has its point, "1e+20" its exponent, and "inf" and "nan" are caught by the n.
      if (text.find_first_of(".en") == std::string::npos) text += ".0";
    } else {
      text = std::get<std::string>(value);
    }
    entries.emplace_back(key, std::move(text));
  }
  return entries;
}

// The caller must hold m_mutex; it is not recursive, so locking it again here would hang.
void Preferences::Store(std::string_view key, Value value) {
  // Setting a value a key already holds changes nothing to write.
  const auto it = m_values.find(key);
  if (it != m_values.end()) {
    // Variants compare their type as well as their value, so int 1 over float 1.0 is a change.
    // Returning here keeps the cached text, which still matches.
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    m_values.emplace(std::string(key), std::move(value));
  }
  // Without this the next Save would write the old value from the cache.
  if (const auto text = m_entryTexts.find(key); text != m_entryTexts.end()) m_entryTexts.erase(text);
  if (const auto removed = m_removedKeys.find(key); removed != m_removedKeys.end()) m_removedKeys.erase(removed);
  m_dirty = true;
}

bool Preferences::HasKey(std::string_view key) const {
  std::lock_guard lock(m_mutex);
  return m_values.find(key) != m_values.end();
}

void Preferences::DeleteKey(std::string_view key) {
  std::lock_guard lock(m_mutex);
  auto it = m_values.find(key);
  // Deleting an absent key leaves the store unchanged and causes no write.
  if (it == m_values.end()) return;
  m_values.erase(it);
  if (const auto text = m_entryTexts.find(key); text != m_entryTexts.end()) m_entryTexts.erase(text);
  m_removedKeys.emplace(key);
  m_dirty = true;
}

void Preferences::DeleteAll() {
  std::lock_guard lock(m_mutex);
  // The keys are noted before the map is cleared, as Save needs to know that written values have
  // gone.
  for (const auto& [key, value] : m_values) m_removedKeys.insert(key);
  m_values.clear();
  m_entryTexts.clear();
  m_dirty = true;
}

// The entry's text in the file: its key, then its type and value ("i", "f" or "s" and "v").
std::string Preferences::EntryText(const std::string& key, const Value& value) {
  nlohmann::json entry;
  if (const int* i = std::get_if<int>(&value)) {
    entry = {{"t", "i"}, {"v", *i}};
  } else if (const float* f = std::get_if<float>(&value)) {
    entry = {{"t", "f"}, {"v", *f}};
  } else {
    entry = {{"t", "s"}, {"v", std::get<std::string>(value)}};
  }
  // Dumping the key as JSON quotes and escapes it, so a key holding a quote mark cannot break the
  // object that Save joins by hand. Int 3 under volume becomes "volume":{"t":"i","v":3}.
  return DumpJson(nlohmann::json(key)) + ':' + DumpJson(entry);
}

bool Preferences::Save() {
  // One save writes at a time, in the order their texts were made: a later text is never
  // overwritten by an earlier one, and the kept temporary file has one writer.
  std::unique_lock writing(m_writeMutex);
  std::string text;
  bool removed = false;
  {
    std::lock_guard lock(m_mutex);
    // A store without a file has nothing to write, which counts as success.
    if (!m_dirty || m_file.empty()) return true;
    // Called from the quit path, the engine's destructor and pause: nothing may escape from here.
    try {
      // The file is one object of the entries by key. Each entry's text is kept until its value
      // changes: most saves change a few small values beside large ones (experiment documents).
      std::vector<const std::string*> entries;
      entries.reserve(m_values.size());
      // Two for the braces, then each entry's length and a comma. Entries of 10 and 20 characters
      // reserve 34 for a text of 33, so the joining does not reallocate.
      std::size_t size = 2;
      for (const auto& [key, value] : m_values) {
        auto kept = m_entryTexts.find(key);
        if (kept == m_entryTexts.end()) kept = m_entryTexts.emplace(key, EntryText(key, value)).first;
        // Pointers to the cached texts stay good while more are added, because a std::map does not
        // move its nodes.
        entries.push_back(&kept->second);
        size += kept->second.size() + 1;
      }
      text.reserve(size);
      text += '{';
      for (const std::string* entry : entries) {
        if (text.size() > 1) text += ',';
        text += *entry;
      }
      text += '}';
    } catch (const std::exception& error) {
      writing.unlock();  // the log's listeners may save
      EngineLog::LogError("Preferences could not be written (" + std::string(error.what()) + "); " +
                          m_file.string() + " is left as it was");
      // m_dirty is still true here, so the next Save tries again.
      return false;
    }
    // Cleared under the lock and before the write: a setter that runs while the file is being
    // written marks the store changed again, and its value goes into the next save.
    m_dirty = false;
    // Changes that came back to what was written last need no write.
    if (text == m_written) return true;
    // The removals are taken over for this write and the set emptied, so keys deleted during the
    // write count towards the next one.
    removed = !m_removedKeys.empty() || m_dropOnNextWrite;
    m_removedKeys.clear();
    m_dropOnNextWrite = false;
  }
  const bool isPrivate = m_access == Access::Private;
  // The disk work runs without m_mutex, so readers and setters do not wait for it; only other
  // saves do.
  if (!RewriteFileDurably(m_file, text, isPrivate ? 0600 : 0644,
                          isPrivate || removed ? OldContents::Dropped : OldContents::Kept)) {
    {
      std::lock_guard lock(m_mutex);
      // The changes are still unsaved, so the flag cleared above is set again. The removed keys
      // themselves were forgotten, and m_dropOnNextWrite carries their effect over.
      m_dirty = true;
      if (removed) m_dropOnNextWrite = true;
    }
    // Released before logging for the same reason as above: a log listener that saves on this
    // thread would otherwise wait for a lock it already holds.
    writing.unlock();
    EngineLog::LogError("Preferences could not be saved to " + m_file.string());
    return false;
  }
  std::lock_guard lock(m_mutex);
  // Recorded only after a successful write, so a text that failed is not mistaken for the file's
  // content. It is empty until this object's first write.
  m_written = std::move(text);
  return true;
}

// The inner scope ends before Save is called, because Save takes m_mutex itself.
void Preferences::SaveSoon() {
  {
    std::lock_guard lock(m_mutex);
    if (m_inFrame) {
      m_saveWanted = true;
      return;
    }
  }
  (void)Save();
}

void Preferences::BeginFrame() {
  std::lock_guard lock(m_mutex);
  m_inFrame = true;
}

void Preferences::EndFrame() {
  bool wanted = false;
  {
    std::lock_guard lock(m_mutex);
    m_inFrame = false;
    // The wish is read and cleared under the same lock that ends the frame, so a SaveSoon from
    // another thread is either seen here or writes by itself.
    wanted = m_saveWanted;
    m_saveWanted = false;
  }
  // Save logs its own failure, and the store stays changed for the next save.
  if (wanted) (void)Save();
}

}  // namespace platform

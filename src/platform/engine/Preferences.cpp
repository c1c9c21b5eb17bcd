#include "platform/engine/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/engine/EngineLog.h"
#include "platform/engine/JsonInteger.h"
#include "platform/engine/TextNesting.h"

namespace platform {

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file)) {
  if (!m_file.empty()) Load();
}

void Preferences::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(m_file, ec)) return;
  std::ifstream in(m_file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    const auto doc = platform::ParseJson<nlohmann::json>(buffer.str());
    for (const auto& [key, entry] : doc.items()) {
      const std::string type = entry.at("t").get<std::string>();
      if (type == "i") {
        // Only a whole number within the range of int: casting any other number is undefined.
        const auto& number = entry.at("v");
        if (!number.is_number_integer()) throw std::invalid_argument("an int preference that is not a whole number");
        const std::optional<int> fits = JsonIntegerOf<int>(number);
        if (!fits) throw std::out_of_range("an int preference outside the range of int");
        m_values[key] = *fits;
      } else if (type == "f") {
        m_values[key] = entry.at("v").get<float>();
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
      if (text.find_first_of(".en") == std::string::npos) text += ".0";
    } else {
      text = std::get<std::string>(value);
    }
    entries.emplace_back(key, std::move(text));
  }
  return entries;
}

void Preferences::Store(std::string_view key, Value value) {
  // Setting a value a key already holds changes nothing to write.
  const auto it = m_values.find(key);
  if (it != m_values.end()) {
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    m_values.emplace(std::string(key), std::move(value));
  }
  m_dirty = true;
}

bool Preferences::HasKey(std::string_view key) const {
  std::lock_guard lock(m_mutex);
  return m_values.find(key) != m_values.end();
}

void Preferences::DeleteKey(std::string_view key) {
  std::lock_guard lock(m_mutex);
  auto it = m_values.find(key);
  if (it == m_values.end()) return;
  m_values.erase(it);
  m_dirty = true;
}

void Preferences::DeleteAll() {
  std::lock_guard lock(m_mutex);
  m_values.clear();
  m_dirty = true;
}

bool Preferences::Save() {
  std::string text;
  {
    std::lock_guard lock(m_mutex);
    if (!m_dirty || m_file.empty()) return true;
    // Called from the quit path, the engine's destructor and pause: nothing may escape from here.
    try {
      nlohmann::json doc = nlohmann::json::object();
      for (const auto& [key, value] : m_values) {
        if (const int* i = std::get_if<int>(&value)) {
          doc[key] = {{"t", "i"}, {"v", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
          doc[key] = {{"t", "f"}, {"v", *f}};
        } else {
          doc[key] = {{"t", "s"}, {"v", std::get<std::string>(value)}};
        }
      }
      text = DumpJson(doc);
    } catch (const std::exception& error) {
      EngineLog::LogError("Preferences could not be written (" + std::string(error.what()) + "); " +
                          m_file.string() + " is left as it was");
      return false;
    }
    m_dirty = false;
    // Changes that came back to what was written last need no write.
    if (text == m_written) return true;
  }
  if (!WriteFileAtomically(m_file, text)) {
    std::lock_guard lock(m_mutex);
    m_dirty = true;
    EngineLog::LogError("Preferences could not be saved to " + m_file.string());
    return false;
  }
  std::lock_guard lock(m_mutex);
  m_written = std::move(text);
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  auto temp = path;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  if (path.has_parent_path()) {
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return true;
}

}  // namespace platform

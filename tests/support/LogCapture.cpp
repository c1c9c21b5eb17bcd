/*
 * Collects engine log messages through a listener into a mutex-guarded list that the query methods
 * read by way of Entries. The listener is registered by the constructor and removed by the
 * destructor.
 */
#include "support/LogCapture.h"

#include <mutex>

namespace testing_support {

struct LogCapture::Shared {
  mutable std::mutex mutex;
  std::vector<Entry> entries;
};

LogCapture::LogCapture() : m_shared(new Shared) {
  // The listener captures this pointer and not the LogCapture, so it touches nothing but the
  // locked state.
  Shared* shared = m_shared;
  m_listenerId = platform::EngineLog::AddMessageListener(
      [shared](const std::string& message, const std::string&, platform::LogType type) {
        std::lock_guard lock(shared->mutex);
        shared->entries.push_back({message, type});
      });
}

LogCapture::~LogCapture() {
  // Must come before the delete, since the listener writes through the pointer being freed.
  platform::EngineLog::RemoveMessageListener(m_listenerId);
  delete m_shared;
}

// Returns a copy made under the lock, so callers can loop over it while logging goes on.
std::vector<LogCapture::Entry> LogCapture::Entries() const {
  std::lock_guard lock(m_shared->mutex);
  return m_shared->entries;
}

std::vector<std::string> LogCapture::Messages(platform::LogType type) const {
  std::vector<std::string> out;
  for (const auto& e : Entries())
    if (e.type == type) out.push_back(e.message);
  return out;
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (const auto& e : Entries())
    if (e.type == platform::LogType::Error || e.type == platform::LogType::Exception ||
        e.type == platform::LogType::Assert)
      out.push_back(e.message);
  return out;
}

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts entries, not occurrences: "aa" counts once for the fragment "a".
int LogCapture::Count(const std::string& fragment) const {
  int n = 0;
  for (const auto& e : Entries())
    if (e.message.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(m_shared->mutex);
  m_shared->entries.clear();
}

}  // namespace testing_support

#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale::host_tests {

// The analytics events of an in-process host run, read back from the host's "Analytics: <name>
// <json>" log lines while the capture lives.
class HostAnalyticsCapture {
 public:
  HostAnalyticsCapture() {
    m_listener = platform::EngineLog::AddMessageListener(
        [this](const std::string& message, const std::string&, platform::LogType) { OnMessage(message); });
  }
  ~HostAnalyticsCapture() { platform::EngineLog::RemoveMessageListener(m_listener); }
  HostAnalyticsCapture(const HostAnalyticsCapture&) = delete;
  HostAnalyticsCapture& operator=(const HostAnalyticsCapture&) = delete;

  std::vector<AnalyticsEvent> Events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_events.clear();
  }

  // One "Analytics: " line as an event; none for any other line.
  static std::optional<AnalyticsEvent> Parse(std::string_view line) {
    constexpr std::string_view kPrefix = "Analytics: ";
    if (!line.starts_with(kPrefix)) return std::nullopt;
    line.remove_prefix(kPrefix.size());
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const nlohmann::ordered_json data = nlohmann::ordered_json::parse(line.substr(blank + 1), nullptr, false);
    if (!data.is_object()) return std::nullopt;
    AnalyticsEvent event{std::string(line.substr(0, blank)), {}};
    for (const auto& [key, value] : data.items())
      event.data.Insert(key, value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt);
    return event;
  }

 private:
  void OnMessage(const std::string& message) {
    std::optional<AnalyticsEvent> event = Parse(message);
    if (!event) return;
    {
      std::lock_guard lock(m_mutex);
      m_events.push_back(*event);
    }
    if (onEvent) onEvent(*event);
  }

 public:
  // Called with each event as it is logged (set before the run).
  std::function<void(const AnalyticsEvent&)> onEvent;

 private:

  mutable std::mutex m_mutex;
  std::vector<AnalyticsEvent> m_events;
  int m_listener = 0;
};

}  // namespace ashvale::host_tests

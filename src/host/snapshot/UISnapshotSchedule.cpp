/*
 * Turns "FRAME:FILE" texts into requests and carries each out when its frame starts, as a PNG
 * through ScreenSnapshot or as the UI dump's text. m_taken runs parallel to m_requests and marks
 * what was attempted; AtFrameStart sets the marks, and LogMissed, meant for after the last frame,
 * reports the requests still unmarked.
 */
#include "host/snapshot/UISnapshotSchedule.h"

#include <charconv>
#include <fstream>
#include <string>
#include <utility>

#include "host/snapshot/ScreenSnapshot.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/UIDump.h"

namespace ashvale::host {

std::optional<UISnapshotRequest> ParseUISnapshotRequest(std::string_view text) {
  // The first colon separates, so the file may contain more: "120:out/a:b.png" gives frame 120 and
  // file "out/a:b.png".
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return std::nullopt;
  UISnapshotRequest request;
  const char* end = text.data() + colon;
  const auto [stop, error] = std::from_chars(text.data(), end, request.frame);
  // Comparing stop with end refuses trailing characters as in "12x:a.png"; a number too large for
  // int arrives as an error.
  if (error != std::errc() || stop != end || request.frame < 0) return std::nullopt;
  request.file = std::string(text.substr(colon + 1));
  return request;
}

namespace {

void WriteDump(platform::Engine& engine, int frame, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << platform::UIDump::Text(engine);
  // Closing before the test flushes the buffer, so a failed open, write or flush all end in the
  // error message.
  out.close();
  if (out)
    platform::EngineLog::Log("Host: UI dump of frame " + std::to_string(frame) + " written to " + file.string());
  else
    platform::EngineLog::LogError("Host: the UI dump " + file.string() + " cannot be written");
}

}  // namespace

UISnapshotSchedule::UISnapshotSchedule(std::vector<UISnapshotRequest> requests)
    : m_requests(std::move(requests)), m_taken(m_requests.size(), false) {}

void UISnapshotSchedule::AtFrameStart(platform::Engine& engine, int frame) {
  for (std::size_t i = 0; i < m_requests.size(); ++i) {
    const UISnapshotRequest& request = m_requests[i];
    if (request.frame != frame || m_taken[i]) continue;
    // Marked before the attempt, so a failed write is logged once, and neither repeated nor
    // reported by LogMissed.
    m_taken[i] = true;
    if (request.dump) {
      WriteDump(engine, frame, request.file);
      continue;
    }
    const PngWriteResult written = ScreenSnapshot::Write(engine, request.file);
    if (written.ok)
      platform::EngineLog::Log("Host: UI snapshot of frame " + std::to_string(frame) + " written to " +
                               request.file.string());
    else
      platform::EngineLog::LogError("Host: the UI snapshot " + request.file.string() +
                                    " cannot be written: " + written.message);
  }
}

void UISnapshotSchedule::LogMissed(int frames) const {
  for (std::size_t i = 0; i < m_requests.size(); ++i)
    if (!m_taken[i])
      platform::EngineLog::LogWarning(std::string(m_requests[i].dump ? "Host: no UI dump " : "Host: no UI snapshot ") +
                                      m_requests[i].file.string() +
                                      ": the run stopped after " + std::to_string(frames) + " frames, before frame " +
                                      std::to_string(m_requests[i].frame));
}

}  // namespace ashvale::host

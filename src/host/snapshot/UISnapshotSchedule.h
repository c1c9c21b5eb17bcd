#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
}

namespace ashvale::host {

// A picture of the screen asked for: drawn at the start of that frame (counted from 0, after the
// frames before it ran) into that PNG file; or, for a dump, the UI dump's text written to the file
// (where the "/" paths touch scripts tap are found).
struct UISnapshotRequest {
  int frame = 0;
  std::filesystem::path file;
  bool dump = false;
};

// "FRAME:FILE", FRAME a whole number from 0 and FILE not empty; none for anything else.
std::optional<UISnapshotRequest> ParseUISnapshotRequest(std::string_view text);

// The pictures a run asked for, each drawn once as its frame starts.
class UISnapshotSchedule {
 public:
  explicit UISnapshotSchedule(std::vector<UISnapshotRequest> requests);

  // Writes the pictures and dumps asked for at this frame, logging the file written ("Host: UI
  // snapshot of frame N written to FILE", "Host: UI dump of frame N ...") or why it was not.
  void AtFrameStart(platform::Engine& engine, int frame);
  // Logs each picture whose frame the run, stopped after that many frames, never started.
  void LogMissed(int frames) const;

 private:
  std::vector<UISnapshotRequest> m_requests;
  std::vector<bool> m_taken;
};

}  // namespace ashvale::host

#pragma once

#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"

namespace host_test {

// For plays that touch from their frame callback: Holding(engine) every frame taps the button at the
// path (a press at its centre, lifted at once) once a finger can press it, and answers true while
// it is up and for `settleFrames` frames after the tap, while the play should not touch.
class DialogCloser {
 public:
  explicit DialogCloser(const char* path, int settleFrames = 15) : m_path(path), m_settleFrames(settleFrames) {}

  bool Holding(platform::Engine& engine) {
    using Status = platform::UIDump::Reach::Status;
    const platform::UIDump::Reach reach = platform::UIDump::ReachOf(engine, m_path);
    if (reach.status == Status::Reached && (m_sinceTap < 0 || m_sinceTap > m_settleFrames)) {
      engine.input().PressAt(kFinger, reach.point);
      engine.input().Release(kFinger);
      m_sinceTap = 0;
      ++m_closed;
      return true;
    }
    if (reach.status != Status::NoObject && reach.status != Status::NoRect) {
      if (m_sinceTap >= 0) ++m_sinceTap;
      return true;
    }
    if (m_sinceTap < 0) return false;
    if (++m_sinceTap <= m_settleFrames) return true;
    m_sinceTap = -1;
    return false;
  }
  int Closed() const { return m_closed; }

 private:
  static constexpr int kFinger = 6;
  const char* m_path;
  int m_settleFrames;
  int m_sinceTap = -1;
  int m_closed = 0;
};

}  // namespace host_test

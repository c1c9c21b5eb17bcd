#pragma once

#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"

namespace host_test {

// For plays that touch from their frame callback: Holding(engine) every frame taps the button at the
// path (a press at its centre, lifted at once) once a finger can press it, and answers true while
// it is up and for `settleFrames` frames after the tap, while the play should not touch.
class DialogCloser {
 public:
  explicit DialogCloser(const char* path, int settleFrames = 15, int finger = 6)
      : m_path(path), m_settleFrames(settleFrames), m_finger(finger) {}

  bool Holding(platform::Engine& engine) {
    using Status = platform::UIDump::Reach::Status;
    const platform::UIDump::Reach reach = platform::UIDump::ReachOf(engine, m_path);
    // A tap that did not take (the button still there once the settle is over) is tried again.
    if (reach.status == Status::Reached && (m_sinceTap < 0 || m_sinceTap > m_settleFrames)) {
      engine.input().PressAt(m_finger, reach.point);
      engine.input().Release(m_finger);
      m_sinceTap = 0;
      ++m_closed;
      return true;
    }
    if (reach.status != Status::NoObject && reach.status != Status::NoRect) {
      // Up, sliding in or covered, or not yet gone after the tap.
      if (m_sinceTap >= 0) ++m_sinceTap;
      return true;
    }
    if (m_sinceTap < 0) return false;
    if (++m_sinceTap <= m_settleFrames) return true;
    m_sinceTap = -1;
    return false;
  }
  // How often its button was tapped.
  int Closed() const { return m_closed; }

 private:
  const char* m_path;
  int m_settleFrames;
  int m_finger;
  int m_sinceTap = -1;
  int m_closed = 0;
};

}  // namespace host_test

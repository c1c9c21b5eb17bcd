#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"

namespace platform {

// An animation player with one clip. Headless, it records whether it plays, how often it was played,
// and whether its pose is the clip's first frame.
class Animation : public Component {
 public:
  Animation() : Component(Ticks::None) {}

  void Play() {
    m_playing = true;
    m_atFirstFrame = false;
    ++m_playCount;
  }
  void Stop() { m_playing = false; }
  // Back to the clip's first frame; Sample applies that pose.
  void Rewind() { m_rewound = true; }
  void Sample() {
    if (m_rewound) m_atFirstFrame = true;
    m_rewound = false;
  }

  bool isPlaying() const { return m_playing; }
  int playCount() const { return m_playCount; }
  bool atFirstFrame() const { return m_atFirstFrame; }

  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<Animation>(); }

 private:
  bool m_playing = false;
  bool m_rewound = false;
  bool m_atFirstFrame = true;
  int m_playCount = 0;
};

}  // namespace platform

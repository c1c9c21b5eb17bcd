#pragma once

#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform {

// Tweens placed on one time line: Append puts a tween after everything so far, Join starts it
// with the last appended (or joined) one, AppendInterval leaves a gap. A tween in a sequence is
// played by the sequence alone. The sequence completes when its last tween ends; one holding an
// endless tween never completes. Killing the sequence kills what it holds, without completions.
class Sequence final : public Tween {
 public:
  Sequence& Append(std::shared_ptr<Tween> tween);
  Sequence& Join(std::shared_ptr<Tween> tween);
  Sequence& AppendInterval(float seconds);
  Sequence& Insert(float atTime, std::shared_ptr<Tween> tween);

  float Duration() const override { return m_duration; }
  // Holds an endless tween.
  bool HoldsEndless() const { return m_endless; }
  std::size_t Size() const { return m_entries.size(); }
  // Whether one of its tweens changes that object.
  bool Changes(const GameObject& object) const;

 protected:
  void GotoPass(float local) override;
  bool OpenEnded() const override { return m_endless; }

 private:
  struct Entry {
    float start = 0.0f;
    std::shared_ptr<Tween> tween;
    bool done = false;
  };
  void Place(float start, std::shared_ptr<Tween> tween);

  std::vector<Entry> m_entries;
  float m_duration = 0.0f;
  float m_lastStart = 0.0f;
  bool m_endless = false;
};

}  // namespace platform

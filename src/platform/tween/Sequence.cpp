/*
 * Keeps tweens with their start times on one time line and seeks each to the time since its own
 * start. Placing a tween also extends the sequence's length, which is where the next Append goes.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

void Sequence::Place(float start, std::shared_ptr<Tween> tween) {
  if (!tween) return;
  tween->m_inSequence = true;
  if (tween->NeverCompletes()) {
    m_endless = true;
  } else {
    // The length is read once, here, so a tween's delay and loops have to be set before it is
    // placed.
    m_duration = std::max(m_duration, start + tween->FullDuration());
  }
  m_entries.push_back({start, std::move(tween), false});
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
  // Taken before Place extends m_duration. After an Append of 2 seconds and a Join of 3, both
  // start at 0 and the next Append starts at 3.
  m_lastStart = m_duration;
  Place(m_lastStart, std::move(tween));
  return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
  Place(m_lastStart, std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (std::isfinite(seconds) && seconds > 0.0f) m_duration += seconds;
  return *this;
}

Sequence& Sequence::Insert(float atTime, std::shared_ptr<Tween> tween) {
  Place(std::max(0.0f, atTime), std::move(tween));
  return *this;
}

bool Sequence::Changes(const GameObject& object) const {
  return std::any_of(m_entries.begin(), m_entries.end(), [&object](const Entry& entry) {
    if (entry.tween->Target() == &object) return true;
    // A nested sequence has no target of its own, so its entries are searched too.
    const auto* inner = dynamic_cast<const Sequence*>(entry.tween.get());
    return inner && inner->Changes(object);
  });
}

void Sequence::GotoPass(float local) {
  // In time-line order, so that a later tween starts from where an earlier one left its target.
  for (Entry& entry : m_entries) {
    Tween& tween = *entry.tween;
    if (!tween.IsActive() || entry.done) continue;
    if (tween.LostTarget()) continue;
    // Before the entry's start this time is negative, and Seek leaves the target untouched.
    if (tween.Seek(local - entry.start)) {
      entry.done = true;
      tween.Complete();
    }
  }
}

}  // namespace platform

#include "platform/async/PromiseTimer.h"

#include <cmath>
#include <stdexcept>

namespace platform {
namespace {

// Frame deltas are summed in binary floating point, so decimal lengths may fall a hair short.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

Promise PromiseTimer::WaitFor(double seconds) {
  if (std::isnan(seconds)) {
    return Promise::Rejected(std::make_exception_ptr(std::invalid_argument("promise timer wait of NaN seconds")));
  }
  return Start(Mode::For, nullptr, seconds);
}

Promise PromiseTimer::Start(Mode mode, Predicate predicate, double duration) {
  auto wait = std::make_shared<Wait>();
  wait->mode = mode;
  wait->duration = duration;
  wait->predicate = std::move(predicate);
  Promise promise = wait->promise;
  if (mode != Mode::For && !wait->predicate) {
    promise.Reject(std::make_exception_ptr(std::invalid_argument("promise timer wait without a predicate")));
    return promise;
  }
  m_waits.push_back(std::move(wait));
  return promise;
}

void PromiseTimer::Advance(Wait& wait, double deltaTime) {
  wait.tick.elapsedTime += deltaTime;
  wait.tick.deltaTime = deltaTime;
  wait.tick.elapsedUpdates += 1;

  bool done = false;
  try {
    switch (wait.mode) {
      case Mode::For:
        done = wait.tick.elapsedTime + kTimeTolerance >= wait.duration;
        break;
      case Mode::Until:
        done = wait.predicate(wait.tick);
        break;
      case Mode::While:
        done = !wait.predicate(wait.tick);
        break;
    }
  } catch (...) {
    wait.settled = true;
    wait.promise.Reject(std::current_exception());
    return;
  }
  if (done) {
    wait.settled = true;
    wait.promise.Resolve();
  }
}

void PromiseTimer::Update(double deltaTime) {
  // Continuations run inside Resolve and may start new waits (or tick this timer again), so the
  // waits of this tick are taken as a snapshot first. The snapshot reuses the buffer of the last
  // tick (a tick inside a tick makes its own); it is held locally, as the timer may be destroyed by
  // a continuation.
  std::vector<std::shared_ptr<Wait>> waits = std::move(m_snapshot);
  m_snapshot = {};
  waits.assign(m_waits.begin(), m_waits.end());
  const std::weak_ptr<int> alive = m_lifetime;
  for (const std::shared_ptr<Wait>& wait : waits) {
    if (!wait->settled) Advance(*wait, deltaTime);
    if (alive.expired()) return;
  }
  std::erase_if(m_waits, [](const std::shared_ptr<Wait>& wait) { return wait->settled; });
  waits.clear();
  if (waits.capacity() > m_snapshot.capacity()) m_snapshot = std::move(waits);
}

}  // namespace platform

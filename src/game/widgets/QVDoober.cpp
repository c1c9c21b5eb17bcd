/*
 * Runs each flight as two separate things: a pair of tweens that move and scale the container, and
 * a timed wait whose task sits in m_flights under the flight's number. Whoever takes a flight out
 * of the map settles its task, either ArriveAfter on arrival or CancelFlights on disable and
 * destroy. KillTweens leaves the map alone, so stopping the motion does not stop the arrival.
 */
#include "game/widgets/QVDoober.h"

#include <cmath>
#include <exception>

#include "board/data/MatchObjectDefinition.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {
namespace {

// A world point in the local space of the transform (position and scale; the UI is not turned).
platform::Vector3 InverseTransformPoint(const platform::Transform& transform, const platform::Vector3& world) {
  const platform::Vector3 origin = transform.position();
  const platform::Vector3 scale = transform.lossyScale();
  // An axis scaled to zero gives 0 and not infinity. Otherwise, with origin 100 and scale 2, world
  // 300 becomes 100.
  const auto divide = [](float value, float by) { return by == 0.0f ? 0.0f : value / by; };
  return {divide(world.x - origin.x, scale.x), divide(world.y - origin.y, scale.y),
          divide(world.z - origin.z, scale.z)};
}

}  // namespace

void QVDoober::Awake() {
  if (!DooberContainer) DooberContainer = gameObject().GetComponent<platform::RectTransform>();
}

void QVDoober::OnEnable() {
  // OnDisable unloads the icon but keeps the name, so the same object is drawn again here.
  if (_prefabName) Render(*_prefabName);
}

void QVDoober::OnDisable() {
  if (Component_UGUI_DrawnObjectIcon* icon = MatchObjectView.Get()) icon->Unload();
  // The arrival waits run on this object, which stops them: their callers are not left waiting.
  CancelFlights();
}

void QVDoober::OnDestroy() {
  KillTweens();
  _prefabName.reset();
  CancelFlights();
}

void QVDoober::CancelFlights() {
  // The map is emptied before any task is settled, so code that runs on cancellation may start a
  // new flight without disturbing this loop. The clear is needed because a moved-from map has
  // unspecified contents.
  std::map<int, platform::TaskCompletionSource<void>> flights = std::move(m_flights);
  m_flights.clear();
  for (auto& [number, flight] : flights) flight.TrySetCanceled();
}

void QVDoober::Reset() {
  platform::RectTransform* container = DooberContainer.Get();
  if (!container) return;
  container->transform().SetLocalPosition({});
  container->transform().SetLocalScale(platform::Vector3::One());
  gameObject().SetActive(true);
}

void QVDoober::Render(const MatchObjectDefinition* definition) {
  Render(definition ? definition->PrefabName : std::string());
}

void QVDoober::Render(const std::string& prefabName) {
  // Stored before the checks, so a name given while there is no view can still be drawn at the
  // next enable.
  _prefabName = prefabName;
  Component_UGUI_DrawnObjectIcon* icon = MatchObjectView.Get();
  if (!icon || prefabName.empty()) return;
  icon->CreateLayeredObject(prefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                            Component_UGUI_DrawnObjectIcon::Tweens::Keep);
}

void QVDoober::KillTweens() {
  if (_positionTween) platform::Tweening::Cancel(*_positionTween);
  if (_scaleTween) platform::Tweening::Cancel(*_scaleTween);
  _positionTween.reset();
  _scaleTween.reset();
}

bool QVDoober::IsTweening() const {
  return (_positionTween && platform::Tweening::IsTweening(*_positionTween)) ||
         (_scaleTween && platform::Tweening::IsTweening(*_scaleTween));
}

platform::Task<void> QVDoober::Fly(float duration, std::function<void()> callback) {
  platform::RectTransform* container = DooberContainer.Get();
  platform::RectTransform* target = Target.Get();
  if (!container || !target) return platform::Task<void>::FromResult();
  // Keeps two flights from pulling at the same container. The earlier flight's arrival still comes
  // at its own time.
  KillTweens();
  // Read once at the start; a target that moves later is not followed.
  const platform::Vector3 to = InverseTransformPoint(container->transform(), target->transform().position());
  _positionTween = platform::Tweening::MoveAnchored(*container, to, duration, platform::Ease::OutExpo);
  _scaleTween = platform::Tweening::Scale(container->gameObject(), EndScale, duration, platform::Ease::InSine);

  const int flight = ++m_nextFlight;
  platform::TaskCompletionSource<void> arrived;
  // Registered before the routine starts, because ArriveAfter treats a missing number as a
  // cancelled flight.
  m_flights.emplace(flight, arrived);
  // Cuts the wait to whole milliseconds: 0.0015 seconds waits 1 ms.
  const int milliseconds = static_cast<int>(duration * 1000.0f);
  StartRoutine(ArriveAfter(milliseconds / 1000.0, std::move(callback), flight));
  return arrived.GetTask();
}

platform::Routine QVDoober::ArriveAfter(double seconds, std::function<void()> callback, int flight) {
  co_await platform::WaitForSecondsRealtime{seconds};
  const auto found = m_flights.find(flight);
  if (found == m_flights.end()) co_return;
  platform::TaskCompletionSource<void> arrived = std::move(found->second);
  // Taken out before the callback runs, so a callback that disables this doober cannot cancel the
  // flight that has just arrived.
  m_flights.erase(found);
  try {
    if (callback) callback();
    arrived.TrySetResult();
  } catch (...) {
    // A throwing callback fails the task, so the caller of Fly receives the exception.
    arrived.TrySetException(std::current_exception());
  }
}

}  // namespace ashvale

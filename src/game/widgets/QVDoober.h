#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class RectTransform;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;
class MatchObjectDefinition;

// A reward "doober": an engine-UI element showing a board object's live icon that flies from its
// resting place to a target element while scaling to its end size, and tells its caller when it
// has arrived. The arrival is timed apart from the tweens: the callback runs after the flight's
// duration of real time even when the tweens were cancelled meanwhile.
class QVDoober final : public platform::Component {
 public:
  QVDoober() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::RectTransform> DooberContainer;  // the doober's own rect when not set
  platform::Handle<platform::RectTransform> Target;
  platform::Vector3 EndScale = platform::Vector3::One();
  platform::Handle<Component_UGUI_DrawnObjectIcon> MatchObjectView;

  // Back at the start place with scale one, and active.
  void Reset();
  void Render(const MatchObjectDefinition* definition);
  // Remembers the template and shows it (an empty name shows nothing).
  void Render(const std::string& prefabName);
  void SetTarget(platform::RectTransform* target) { Target = target; }
  // Flies to the target over the duration; the task completes after the callback (at once, with no
  // callback, without a container or a target). A doober disabled or destroyed in flight cancels the
  // task without calling back.
  platform::Task<void> Fly(float duration, std::function<void()> callback = {});
  void KillTweens();

  bool IsTweening() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CancelFlights();
  platform::Routine ArriveAfter(double seconds, std::function<void()> callback, int flight);

  std::optional<int> _positionTween;
  std::optional<int> _scaleTween;
  std::optional<std::string> _prefabName;
  // The flights waiting for their arrival, by number.
  std::map<int, platform::TaskCompletionSource<void>> m_flights;
  int m_nextFlight = 0;
};

}  // namespace ashvale

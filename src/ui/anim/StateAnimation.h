#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweener.h"
#include "ui/anim/StateModels.h"

namespace platform {
class Animation;
}

namespace ashvale {

// The base through which a screen holds any state animation. Creating the component initialises it.
class BaseAnimation : public platform::Component {
 public:
  using EndAction = std::function<void()>;

  virtual void Initialize() = 0;
  virtual void PlayState(const std::string& stateName, bool checkIsActiveInHierarchy, bool forcePlay,
                         EndAction endCallback) = 0;
  virtual float GetStateDuration(const std::string& stateName) const = 0;
  virtual void StopAllAnimations() = 0;

 protected:
  BaseAnimation() : platform::Component(platform::Ticks::None) {}
  void Awake() override { Initialize(); }
};

// Switches the look of an object between named states. A state is an ordered list of authored
// actions: some set a property of another component at once, others start a tween (a material
// colour, a scale or position, a preset sequence). The states are looked up in a cache built once;
// entering a state runs its actions in order within the call and waits for nothing. An error in an
// action is logged with the state's and the object's names, and the state's remaining actions are
// skipped. Main thread only.
class StateAnimation final : public BaseAnimation {
 public:
  StateAnimation() = default;
  // With its authored states (they must be there when the component is created, which builds the
  // cache), and the state to enter then, if any.
  explicit StateAnimation(std::vector<StateModel> states, std::string defaultState = {})
      : SimpleStateModels(std::move(states)), UseDefaultState(!defaultState.empty()),
        DefaultState(std::move(defaultState)) {}

  // Authored: the states, and the state entered when the component is created.
  std::vector<StateModel> SimpleStateModels;
  bool UseDefaultState = false;
  std::string DefaultState;

  void Initialize() override;
  // Enters the state with both flags off and no end callback.
  void PlayState(const std::string& stateName);
  // Enters the state: nothing for an unknown name, for the current name without `forcePlay`, or
  // (when asked) while the object is inactive in the hierarchy. The end callback runs when the
  // state's last transform tween completes; a state without one never calls it.
  void PlayState(const std::string& stateName, bool checkIsActiveInHierarchy, bool forcePlay,
                 EndAction endAction) override;
  // The cached state of that name, or none (building the cache first when there is none).
  const StateModel* GetSimpleStateModel(const std::string& stateName);
  // The cached state's length, 0 for a name that is not cached.
  float GetStateDuration(const std::string& stateName) const override;
  // The state last entered; the layer is not used.
  const std::string& CurrentState(int layer = -1) const;
  void StopAllAnimations() override;
  // Makes the clip player apply its playing clips' pose at once.
  void AnimationSample();

  // The tweens last started by a colour action and by a transform-tween action.
  const std::shared_ptr<platform::Tweener>& ColorTween() const { return _colorTween; }
  const std::shared_ptr<platform::Sequence>& TransformTween() const { return _transformTween; }
  // The clip names the cache gathered for a state.
  const std::vector<std::string>* CachedClips(const std::string& stateName) const;

  std::unique_ptr<platform::Component> CloneComponent() const override;

 protected:
  void OnDestroy() override;

 private:
  void CacheData();
  void RunAction(const StateActionModel& action, const EndAction& endAction);
  void AnimateColor(const TweenColorActionData& data);
  void AnimateSharedColor(const TweenColorActionData& data);
  void TweenTransform(const TweenTransformActionData& data, const EndAction& endAction);

  std::unique_ptr<std::map<std::string, StateModel, std::less<>>> _cacheData;
  std::map<std::string, std::vector<std::string>, std::less<>> _cacheAnims;
  std::map<int, std::string> _layerStatus;
  std::string _currentState;
  platform::Handle<platform::Animation> _animation;
  bool _initialized = false;
  std::shared_ptr<platform::Tweener> _colorTween;
  std::shared_ptr<platform::Sequence> _transformTween;
};

}  // namespace ashvale

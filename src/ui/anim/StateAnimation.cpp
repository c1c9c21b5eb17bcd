/*
 * Builds a lookup of authored states and, when one is entered, runs its actions in order against
 * other components. CacheData copies the states that have actions into a map and works out their
 * durations. PlayState finds the name there, records it as current and hands the actions one at a
 * time to RunAction. Instant actions write to their targets directly, while tween actions go
 * through helpers that keep the started tween in _colorTween or _transformTween. Exceptions thrown
 * by an action surface in PlayState, which logs them. The cache has to exist before a state can be
 * entered, so PlayState builds it if Initialize has not.
 */
#include "ui/anim/StateAnimation.h"

#include <stdexcept>
#include <utility>

#include "core/ListExtension.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {
namespace {

// Both colour actions write this one material property, so a tween shows only on materials that
// use it.
constexpr const char* kColorProperty = "_BaseColor";

// An action whose payload or target it needs is missing.
[[noreturn]] void Missing(const char* what) {
  // The exception leaves RunAction and is caught in PlayState, so a missing payload or target
  // reported this way also drops the state's later actions. Cases that only log and return let
  // them go on.
  throw std::runtime_error(std::string("StateAnimation: ") + what + " is missing");
}

// The world rotation about the screen axis: the local rotations up the hierarchy added.
float WorldRotationZ(const platform::Transform& transform) {
  // The sum includes the transform's own angle and is not wrapped: a local 5 under parents at 10
  // and 30 gives 45, and two angles of 200 give 400.
  float degrees = 0.0f;
  for (const platform::Transform* t = &transform; t; t = t->parent()) degrees += t->localRotationZ();
  return degrees;
}

// Turns a world angle into the local one by taking off what the parents already add: 90 wanted
// under parents summing to 40 stores a local 50. Without a parent the angle is stored unchanged.
void SetWorldRotationZ(platform::Transform& transform, float degrees) {
  const float parent = transform.parent() ? WorldRotationZ(*transform.parent()) : 0.0f;
  transform.SetLocalRotationZ(degrees - parent);
}

// Gives a reference into the vector so callers can change one component and keep the other two.
// Index 0 is x, 1 is y and any other value is z, so callers must keep the index within 0 to 2.
float& Axis(platform::Vector3& v, int index) {
  return index == 0 ? v.x : (index == 1 ? v.y : v.z);
}

// Rotation and scale properties, shared by transforms and rects. Headless rotations turn about the
// screen axis only: X and Y rotations are accepted and change nothing.
void SetRotationOrScale(platform::Transform& transform, PropertyType type, float value) {
  switch (type) {
    case PropertyType::RotationZ:
      // Rotation is set as a world angle, whereas the scale below is the local one.
      SetWorldRotationZ(transform, value);
      return;
    case PropertyType::ScaleX:
    case PropertyType::ScaleY:
    case PropertyType::ScaleZ: {
      platform::Vector3 scale = transform.localScale();
      // The subtraction relies on the three scale values standing together in PropertyType in x,
      // y, z order: ScaleY is 7 and ScaleX is 6, which gives index 1, the y component.
      Axis(scale, static_cast<int>(type) - static_cast<int>(PropertyType::ScaleX)) = value;
      transform.SetLocalScale(scale);
      return;
    }
    // Position values also end here without effect; both callers deal with them before calling.
    default:
      return;
  }
}

// Works on a copy of the slot list and hands the whole list back, since changing the copy alone
// would not reach the renderer. An index outside the list replaces nothing: with two slots, 0 and
// 1 are valid, while 2 or -1 writes the same materials back.
void SwapMaterialOf(platform::Renderer& renderer, int index, const std::shared_ptr<platform::Material>& material) {
  std::vector<std::shared_ptr<platform::Material>> slots = renderer.sharedMaterials();
  if (index >= 0 && static_cast<std::size_t>(index) < slots.size()) slots[static_cast<std::size_t>(index)] = material;
  renderer.SetSharedMaterials(std::move(slots));
}

}  // namespace

// The default state is entered without a check that the object is active and with no end callback.
// Calling this again keeps the existing cache and does nothing more if the default state is still
// the current one.
void StateAnimation::Initialize() {
  CacheData();
  if (UseDefaultState) PlayState(DefaultState, false, false, {});
}

void StateAnimation::CacheData() {
  // The cache is built once, so states added to SimpleStateModels after that stay unknown to
  // PlayState.
  if (_initialized) return;
  _cacheData = std::make_unique<std::map<std::string, StateModel, std::less<>>>();
  _cacheAnims.clear();
  _layerStatus.clear();
  _animation = gameObject().GetComponent<platform::Animation>();
  // Clips are to start only through a state's action, so the player must not start one by itself.
  if (platform::Animation* clips = _animation.Get()) clips->playAutomatically = false;
  for (const StateModel& authored : SimpleStateModels) {
    // A state without actions is left out of the cache. PlayState depends on this, because it
    // dereferences the action list without checking it.
    if (!authored.StateActionModels || ListExtension::IsEmptyOrNull(*authored.StateActionModels)) continue;
    // The copy has its own Duration, so the authored one stays unchanged, but its actions point to
    // the same payload objects as the authored state. If two states share a name, the later one
    // replaces the earlier.
    StateModel& model = (*_cacheData)[authored.State] = authored;
    for (StateActionModel& action : *model.StateActionModels) {
      switch (action.uiAction) {
        case UiAction::PlayAnimation: {
          platform::Animation* clips = _animation.Get();
          AnimationActionData* data = action.animationActionData.get();
          if (!clips || !data || !data->Clip) break;
          const platform::AnimationState* clip = clips->State(*data->Clip);
          // A clip the player does not know is passed over while caching; RunAction throws for it
          // once the state is entered.
          if (!clip) break;
          // Written through the shared payload, so the authored action sees the length too.
          data->Length = clip->length;
          // Clips can only lengthen the state: an authored 0.5 with clips of 1.2 and 0.8 ends at
          // 1.2.
          if (data->Length > model.Duration) model.Duration = data->Length;
          _cacheAnims[model.State].push_back(*data->Clip);
          break;
        }
        case UiAction::TweenColor:
          // Tween actions assign their duration instead of keeping the larger one, so the order of
          // actions matters: a 1.2 clip followed by a 0.3 tween leaves 0.3, while the reverse
          // order leaves 1.2.
          if (action.tweenColorActionData) model.Duration = action.tweenColorActionData->Duration;
          break;
        case UiAction::TweenSharedColor:
          if (action.tweenSharedColorActionData) model.Duration = action.tweenSharedColorActionData->Duration;
          break;
        case UiAction::TweenTransform:
          if (action.tweenTransformActionData) model.Duration = action.tweenTransformActionData->Duration;
          break;
        default:
          break;
      }
    }
  }
  // When no state has a usable clip, the player has nothing to do for this component and is
  // switched off.
  if (_cacheAnims.empty())
    if (platform::Animation* clips = _animation.Get()) clips->SetEnabled(false);
  _initialized = true;
}

// Passes an empty end callback, which TweenTransform tests for before attaching it.
void StateAnimation::PlayState(const std::string& stateName) { PlayState(stateName, false, false, {}); }

void StateAnimation::PlayState(const std::string& stateName, bool checkIsActiveInHierarchy, bool forcePlay,
                               EndAction endAction) {
  // An object about to be destroyed must not start new tweens or change its targets.
  if (IsDestroyPending()) return;
  try {
    // Covers a call that arrives before Initialize, for example from another component that is
    // created earlier.
    if (!_cacheData) CacheData();
    if (!_cacheData) return;
    if (checkIsActiveInHierarchy && !gameObject().activeInHierarchy()) return;
    const auto found = _cacheData->find(stateName);
    // States that were left out for having no actions end here as well, and the current state
    // stays as it was.
    if (found == _cacheData->end()) return;
    if (stateName == _currentState && !forcePlay) return;
    // Recorded before the actions run, so a state whose action fails still counts as current.
    // Entering it again then needs forcePlay or a different state in between.
    _currentState = stateName;
    const StateModel& model = found->second;
    if (const auto layer = _layerStatus.find(model.LayerIndex); layer != _layerStatus.end()) {
      if (const auto clips = _cacheAnims.find(layer->second); clips != _cacheAnims.end()) {
        if (platform::Animation* animation = _animation.Get())
          for (const std::string& clip : clips->second)
            if (platform::AnimationState* state = animation->State(clip); state && state->enabled) state->enabled = false;
      }
      _layerStatus.erase(layer);
    }
    // The end callback is offered to each action, but only a transform tween attaches it. The loop
    // does not wait for a tween or clip, so a later action may change a target while an earlier
    // tween is still running on it.
    for (const StateActionModel& action : *model.StateActionModels) RunAction(action, endAction);
  } catch (const std::exception& error) {
    // The exception stops here and does not reach the caller. Changes made by earlier actions are
    // not undone.
    platform::EngineLog::LogWarning("Exception Playing State : " + stateName + " Object name: " + gameObject().Name());
    platform::EngineLog::LogWarning(error.what());
  }
}

void StateAnimation::RunAction(const StateActionModel& action, const EndAction& endAction) {
  switch (action.uiAction) {
    case UiAction::NoAction:
      return;
    case UiAction::PlayAnimation: {
      const AnimationActionData* data = action.animationActionData.get();
      platform::Animation* clips = _animation.Get();
      // An incomplete action or an object without a clip player is skipped quietly, while a clip
      // name the player lacks is treated as an error below.
      if (!data || !data->Clip || !clips) return;
      platform::AnimationState* state = clips->State(*data->Clip);
      if (!state) throw std::runtime_error("StateAnimation: no clip named " + *data->Clip);
      // Layer and weight are set on the clip's state before Play, so the clip starts with the
      // authored values rather than those left from an earlier use.
      state->layer = data->Layer;
      state->weight = data->Weight;
      clips->Play(*data->Clip);
      return;
    }
    case UiAction::SetSprite: {
      const UpdateSpriteActionData* data = action.updateSpriteActionData.get();
      // Without a sprite the action does nothing, so it cannot be used to clear one. With a
      // sprite, both targets are updated if both are assigned.
      if (!data || !data->Sprite) return;
      if (platform::Image* image = data->Image.Get()) image->SetSprite(data->Sprite);
      if (platform::SpriteRenderer* sprite = data->SpriteRenderer.Get()) sprite->SetSprite(data->Sprite);
      return;
    }
    case UiAction::UpdateCanvasGroup: {
      const UpdateCanvasGroupActionData* data = action.updateCanvasGroupActionData.get();
      platform::CanvasGroup* group = data ? data->CanvasGroup.Get() : nullptr;
      if (!group) return;
      group->SetAlpha(data->Alpha);
      group->SetInteractable(data->Interact);
      group->SetBlocksRaycasts(data->BlockRayCasts);
      return;
    }
    case UiAction::UpdateMeshRenderer: {
      const EnableMeshActionData* data = action.enableMeshActionData.get();
      if (platform::MeshRenderer* mesh = data ? data->MeshRenderer.Get() : nullptr) mesh->SetEnabled(data->Enabled);
      return;
    }
    case UiAction::UpdateCollider: {
      const ColliderActionData* data = action.colliderActionData.get();
      if (platform::Collider2D* collider = data ? data->Collider.Get() : nullptr) collider->SetEnabled(data->Enabled);
      return;
    }
    case UiAction::SwapMaterial: {
      const ChangeMaterialActionData* data = action.changeMaterialActionData.get();
      platform::Renderer* renderer = data ? data->Renderer.Get() : nullptr;
      if (!renderer || !data->Material) return;
      SwapMaterialOf(*renderer, data->Index, data->Material);
      return;
    }
    case UiAction::SetActive: {
      const SetActiveActionData* data = action.setActiveActionData.get();
      if (!data) Missing("the SetActive payload");
      platform::GameObject* target = data->Target.Get();
      // A missing target only logs a warning, and the state's next actions still run; a missing
      // payload ends the state.
      if (!target) {
        platform::EngineLog::LogWarning("Your Target game object is missing in StateAnimation in " + gameObject().Name());
        return;
      }
      target->SetActive(data->Active);
      return;
    }
    case UiAction::SetTransform: {
      const SetTransformActionData* data = action.setTransformActionData.get();
      if (!data) Missing("the SetTransform payload");
      platform::GameObject* target = data->Target.Get();
      if (!target) {
        platform::EngineLog::LogWarning("Target gameObject not assigned in StateAnimation in " + gameObject().Name());
        return;
      }
      target->transform().SetPosition(data->Position);
      // Only the z angle is used. It is a world angle, so the parents' rotation is taken off,
      // while the scale in the next step is stored as local.
      SetWorldRotationZ(target->transform(), data->Rotation.z);
      target->transform().SetLocalScale(data->Scale);
      return;
    }
    case UiAction::SetTransformProperty: {
      const SetPropertyActionData* data = action.setPropertyActionData.get();
      if (!data) Missing("the SetTransformProperty payload");
      if (!data->Targets) {
        platform::EngineLog::LogWarning("Target transforms are null in StateAnimation in " + gameObject().Name());
        return;
      }
      for (const auto& handle : *data->Targets) {
        platform::GameObject* target = handle.Get();
        // Targets earlier in the list have already been changed when this throws, and they stay
        // changed.
        if (!target) Missing("a target transform");
        platform::Transform& transform = target->transform();
        const int index = static_cast<int>(data->TransformType);
        // Position values come first in PropertyType, so 0 to 2 serve directly as the Axis index.
        // The position is read, changed in one component and written back, which keeps the other
        // two.
        if (index <= static_cast<int>(PropertyType::PositionZ)) {
          platform::Vector3 position = transform.position();
          Axis(position, index) = data->Value;
          transform.SetPosition(position);
        } else {
          SetRotationOrScale(transform, data->TransformType, data->Value);
        }
      }
      return;
    }
    case UiAction::UpdateMultiCanvasGroup: {
      const SetCanvasGroupStateActionData* data = action.setCanvasGroupStateActionData.get();
      if (!data || !data->CanvasGroups || data->CanvasGroups->empty()) return;
      for (const auto& handle : *data->CanvasGroups) {
        platform::CanvasGroup* group = handle.Get();
        // Empty entries are skipped here, unlike in the target lists of the property and raycaster
        // actions, where one ends the state.
        if (!group) continue;
        group->SetAlpha(data->Alpha);
        group->SetInteractable(data->Interact);
        group->SetBlocksRaycasts(data->BlockRayCasts);
      }
      return;
    }
    case UiAction::StopAnimation: {
      const StopAnimationActionData* data = action.stopAnimationActionData.get();
      platform::Animation* clips = _animation.Get();
      if (!data) Missing("the StopAnimation payload");
      if (!clips) Missing("the clip animation component");
      clips->Stop(data->Clip);
      return;
    }
    case UiAction::SetGraphicColor: {
      const ashvale::SetImageColorActionModel* data = action.SetImageColorActionModel.get();
      if (!data) Missing("the SetGraphicColor payload");
      // The three references are independent, and the colour goes to each one that is assigned.
      if (platform::Image* image = data->Image.Get()) image->SetColor(data->Color);
      if (platform::Graphic* graphic = data->Graphic.Get()) graphic->SetColor(data->Color);
      if (platform::SpriteRenderer* sprite = data->SpriteRenderer.Get()) sprite->SetColor(data->Color);
      return;
    }
    case UiAction::SetGraphicsRayCasters: {
      const SetGraphicsRayCasterActionData* data = action.setGraphicsRayCasterActionData.get();
      if (!data || !data->RayCasters || data->RayCasters->empty()) return;
      for (const auto& handle : *data->RayCasters) {
        platform::GraphicRaycaster* raycaster = handle.Get();
        // Raycasters before the empty entry have already been switched, and the state's later
        // actions do not run.
        if (!raycaster) Missing("a graphic raycaster");
        raycaster->SetEnabled(data->IsEnabled);
      }
      return;
    }
    case UiAction::SetRectProperty: {
      const SetRectPropertyActionData* data = action.setRectPropertyActionData.get();
      if (!data) Missing("the SetRectProperty payload");
      if (!data->Targets) {
        platform::EngineLog::LogWarning("Target transforms are null in StateAnimation in " + gameObject().Name());
        return;
      }
      for (const auto& handle : *data->Targets) {
        platform::RectTransform* rect = handle.Get();
        if (!rect) Missing("a target rect transform");
        platform::Vector2 anchored = rect->anchoredPosition();
        switch (data->TransformType) {
          case PropertyType::PositionX: anchored.x = data->Value; break;
          case PropertyType::PositionY: anchored.y = data->Value; break;
          case PropertyType::PositionZ: break;  // a rect's anchored position has no depth
          // The continue moves on to the next target, past the write of the anchored position,
          // which only the position cases need. A break here would leave just the switch and write
          // that position back as well.
          default: SetRotationOrScale(rect->transform(), data->TransformType, data->Value); continue;
        }
        rect->SetAnchoredPosition(anchored);
      }
      return;
    }
    case UiAction::SwapMaterialList: {
      const ChangeMaterialsActionData* data = action.changeMaterialsActionData.get();
      if (!data || !data->Renderers || !data->Material) return;
      // The same slot index applies to each renderer; one with fewer slots keeps its materials.
      for (const auto& handle : *data->Renderers)
        if (platform::Renderer* renderer = handle.Get()) SwapMaterialOf(*renderer, data->Index, data->Material);
      return;
    }
    case UiAction::UpdateCanvasGroupInteraction: {
      const SetCanvasInteractionActionData* data = action.setCanvasInteractionActionData.get();
      // Changes only the interactable flag; alpha and raycast blocking keep their values.
      if (platform::CanvasGroup* group = data ? data->CanvasGroup.Get() : nullptr) group->SetInteractable(data->Interact);
      return;
    }
    case UiAction::TweenColor:
      if (!action.tweenColorActionData) Missing("the TweenColor payload");
      AnimateColor(*action.tweenColorActionData);
      return;
    case UiAction::TweenSharedColor:
      if (!action.tweenSharedColorActionData) Missing("the TweenSharedColor payload");
      AnimateSharedColor(*action.tweenSharedColorActionData);
      return;
    case UiAction::TweenTransform:
      if (!action.tweenTransformActionData) Missing("the TweenTransform payload");
      // The only action that receives the end callback.
      TweenTransform(*action.tweenTransformActionData, endAction);
      return;
  }
}

void StateAnimation::AnimateColor(const TweenColorActionData& data) {
  for (const auto& handle : data.Target) {
    platform::Renderer* renderer = handle.Get();
    if (!renderer) continue;
    const std::vector<std::shared_ptr<platform::Material>> materials = renderer->materials();
    // The sign is tested before the cast to an unsigned type. With two materials, an id of 2 or -1
    // is logged and this renderer is skipped, while the other targets still get their tween.
    if (data.MaterialId < 0 || static_cast<std::size_t>(data.MaterialId) >= materials.size()) {
      platform::EngineLog::LogWarning("Invalid index [" + std::to_string(data.MaterialId) +
                                      "] for MaterialId in StateAnimation AnimateColor for gameObject: [" +
                                      renderer->Name() + "]  Error: index out of range");
      continue;
    }
    // Each target gets a tween of its own, and the field ends up holding the one started last.
    _colorTween = platform::Tweening::ColorTo(renderer->gameObject(), materials[static_cast<std::size_t>(data.MaterialId)],
                                              kColorProperty, data.TargetColor, data.Duration);
  }
}

void StateAnimation::AnimateSharedColor(const TweenColorActionData& data) {
  for (const auto& handle : data.Target) {
    platform::Renderer* renderer = handle.Get();
    if (!renderer) continue;
    const std::vector<std::shared_ptr<platform::Material>> materials = renderer->sharedMaterials();
    // An empty material slot is refused along with a bad index, since both paths below need a real
    // material.
    if (data.MaterialId < 0 || static_cast<std::size_t>(data.MaterialId) >= materials.size() ||
        !materials[static_cast<std::size_t>(data.MaterialId)]) {
      platform::EngineLog::LogWarning("Invalid index [" + std::to_string(data.MaterialId) +
                                      "] for MaterialId AnimateColor for gameObject: [" + renderer->Name() +
                                      "] error: index out of range");
      continue;
    }
    const std::shared_ptr<platform::Material>& material = materials[static_cast<std::size_t>(data.MaterialId)];
    if (data.Duration != 0.0f) {
      TweenExtensions::SafeKill(_colorTween);
      _colorTween = platform::Tweening::ColorTo(renderer->gameObject(), material, kColorProperty, data.TargetColor,
                                                data.Duration);
    } else {
      // A duration of exactly 0 applies the colour within the call and creates no tween.
      material->SetColor(kColorProperty, data.TargetColor);
    }
  }
}

void StateAnimation::TweenTransform(const TweenTransformActionData& data, const EndAction& endAction) {
  platform::GameObject* target = data.Target.Get();
  // Returns before the running tween is ended, so a missing target leaves an earlier transform
  // tween in place. The end callback is not attached in that case.
  if (!target) {
    platform::EngineLog::LogError("target is missing for transform tween on " + gameObject().Name());
    return;
  }
  // One transform tween is kept at a time. The previous one is ended first, even if it moves
  // another object, so two transform tweens in one state leave only the second running.
  TweenExtensions::SafeKill(_transformTween);
  std::shared_ptr<platform::Sequence> sequence;
  switch (data.TweenType) {
    case TweenTransformType::Preset:
      // A preset takes only its kind and the target; the authored vector and duration are not
      // passed on.
      sequence = TweenPresets::GetPreset(data.PresetType, *target);
      break;
    case TweenTransformType::LocalPosition:
      sequence = platform::Tweening::NewSequence();
      sequence->Append(platform::Tweening::MoveTo(*target, data.TargetVector, data.Duration, false));
      break;
    case TweenTransformType::Scale:
      sequence = platform::Tweening::NewSequence();
      sequence->Append(platform::Tweening::ScaleTo(*target, data.TargetVector, data.Duration));
      break;
    default:
      return;
  }
  _transformTween = sequence;
  // The sequence is tested because it may be empty after the preset lookup. The callback is
  // attached to the whole sequence, not to a single step in it.
  if (sequence && endAction) sequence->SetOnComplete(endAction);
}

// The pointer leads into the cache. Map entries do not move, so it stays usable until the cache is
// rebuilt or the component is destroyed.
const StateModel* StateAnimation::GetSimpleStateModel(const std::string& stateName) {
  if (!_cacheData) CacheData();
  if (!_cacheData) return nullptr;
  const auto found = _cacheData->find(stateName);
  return found == _cacheData->end() ? nullptr : &found->second;
}

// Being const, this does not build the cache, so it gives 0 for every name until Initialize,
// PlayState or GetSimpleStateModel has done so.
float StateAnimation::GetStateDuration(const std::string& stateName) const {
  if (!_cacheData) return 0.0f;
  const auto found = _cacheData->find(stateName);
  return found == _cacheData->end() ? 0.0f : found->second.Duration;
}

const std::string& StateAnimation::CurrentState(int /*layer*/) const { return _currentState; }

// Stops clips only. Running tweens go on and the current state is kept, so playing the same state
// again needs forcePlay.
void StateAnimation::StopAllAnimations() {
  if (platform::Animation* clips = _animation.Get()) clips->Stop();
}

void StateAnimation::AnimationSample() {
  if (platform::Animation* clips = _animation.Get()) clips->Sample();
}

// Gives null for a state whose actions found no clip, as well as for an unknown name.
const std::vector<std::string>* StateAnimation::CachedClips(const std::string& stateName) const {
  const auto found = _cacheAnims.find(stateName);
  return found == _cacheAnims.end() ? nullptr : &found->second;
}

// Only the authored setup is carried over; the clone builds its own cache and starts with no
// current state or tweens. The copied actions still share their payload objects with this
// component. An empty name tells the constructor to leave the default state off.
std::unique_ptr<platform::Component> StateAnimation::CloneComponent() const {
  return std::make_unique<StateAnimation>(SimpleStateModels, UseDefaultState ? DefaultState : std::string());
}

// Ends the tweens held in the two fields, so they do not run on after the component is gone.
void StateAnimation::OnDestroy() {
  TweenExtensions::SafeKill(_colorTween);
  TweenExtensions::SafeKill(_transformTween);
}

}  // namespace ashvale

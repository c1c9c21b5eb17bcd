/*
 * Defines the authored data that StateAnimation plays: a state holds a list of actions, and an
 * action names its kind and points to a payload for it. StateAnimation copies the states into its
 * cache, then picks the payload field by the action's kind when the state is entered. Payloads are
 * held by shared pointer, so copies of a state or an action refer to the same payload objects.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/anim/TweenPresets.h"

namespace platform {
// Declarations are enough here, as the records hold these types only through handles and shared
// pointers. Code that calls their members includes the full headers.
class CanvasGroup;
class Collider2D;
class GameObject;
class Graphic;
class GraphicRaycaster;
class Image;
class Material;
class MeshRenderer;
class RectTransform;
class Renderer;
class Sprite;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

// The kinds of action a state runs.
enum class UiAction {
  // A new kind needs a payload field in StateActionModel, a case in RunAction and, if it takes
  // time, one in CacheData.
  NoAction = 0,
  PlayAnimation = 1,
  SetSprite = 2,
  UpdateCanvasGroup = 3,
  UpdateMeshRenderer = 4,
  UpdateCollider = 5,
  SwapMaterial = 6,
  SetActive = 7,
  SetTransform = 8,
  SetTransformProperty = 9,
  UpdateMultiCanvasGroup = 10,
  StopAnimation = 11,
  SetGraphicColor = 12,
  SetGraphicsRayCasters = 13,
  SetRectProperty = 14,
  SwapMaterialList = 15,
  UpdateCanvasGroupInteraction = 16,
  TweenColor = 17,
  TweenSharedColor = 18,
  TweenTransform = 19,
};

// The order is part of the contract: StateAnimation uses positions 0 to 2 as axis indices and
// subtracts ScaleX from a scale value to get its axis.
enum class PropertyType { PositionX = 0, PositionY, PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ };
enum class TweenTransformType { Scale = 0, LocalPosition = 1, Preset = 2 };

// The payloads of the actions: plain authored records. A reference left empty reads as none.
struct AnimationActionData {
  // While unset, the action does nothing; a name the player lacks is an error when the state is
  // entered.
  std::optional<std::string> Clip;
  float Weight = 0.5f;
  int Layer = 0;
  float Length = 0.0f;  // the clip's length, filled while caching
};
struct UpdateSpriteActionData {
  platform::Handle<platform::SpriteRenderer> SpriteRenderer;
  platform::Handle<platform::Image> Image;
  std::shared_ptr<platform::Sprite> Sprite;
};
struct UpdateCanvasGroupActionData {
  platform::Handle<platform::CanvasGroup> CanvasGroup;
  float Alpha = 0.0f;
  bool Interact = false;
  bool BlockRayCasts = false;
};
struct EnableMeshActionData {
  platform::Handle<platform::MeshRenderer> MeshRenderer;
  bool Enabled = false;
};
struct ColliderActionData {
  platform::Handle<platform::Collider2D> Collider;
  bool Enabled = false;
};
struct ChangeMaterialActionData {
  platform::Handle<platform::Renderer> Renderer;
  // Slot in the renderer's material list, from 0; outside the list nothing is replaced.
  int Index = 0;
  std::shared_ptr<platform::Material> Material;
};
struct ChangeMaterialsActionData {
  std::optional<std::vector<platform::Handle<platform::Renderer>>> Renderers;
  int Index = 0;
  std::shared_ptr<platform::Material> Material;
};
struct SetActiveActionData {
  platform::Handle<platform::GameObject> Target;
  bool Active = false;
};
struct SetTransformActionData {
  platform::Handle<platform::GameObject> Target;
  platform::Vector3 Position;
  // Only z is applied, as a world angle.
  platform::Vector3 Rotation;  // Euler angles in degrees
  platform::Vector3 Scale = platform::Vector3::One();
};
struct SetPropertyActionData {
  // A target entry that is empty is an error for the action (caught with the state's others).
  std::optional<std::vector<platform::Handle<platform::GameObject>>> Targets;
  PropertyType TransformType = PropertyType::PositionX;
  float Value = 0.0f;
};
struct SetRectPropertyActionData {
  // An unset list logs a warning, while an empty entry in it ends the state.
  std::optional<std::vector<platform::Handle<platform::RectTransform>>> Targets;
  PropertyType TransformType = PropertyType::PositionX;
  float Value = 0.0f;
};
struct SetCanvasGroupStateActionData {
  // Empty entries are skipped.
  std::optional<std::vector<platform::Handle<platform::CanvasGroup>>> CanvasGroups;
  float Alpha = 0.0f;
  bool Interact = false;
  bool BlockRayCasts = false;
};
struct SetCanvasInteractionActionData {
  platform::Handle<platform::CanvasGroup> CanvasGroup;
  bool Interact = false;
};
struct StopAnimationActionData {
  std::string Clip;
};
struct SetImageColorActionModel {
  platform::Handle<platform::SpriteRenderer> SpriteRenderer;
  platform::Handle<platform::Graphic> Graphic;
  platform::Handle<platform::Image> Image;
  platform::Color Color;
};
struct SetGraphicsRayCasterActionData {
  std::optional<std::vector<platform::Handle<platform::GraphicRaycaster>>> RayCasters;
  bool IsEnabled = false;
};
struct TweenColorActionData {
  std::vector<platform::Handle<platform::Renderer>> Target;
  platform::Color TargetColor;
  // Material slot, from 0; a bad index is logged and that renderer is skipped.
  int MaterialId = 0;
  // Also becomes the state's length while caching. For a shared colour, 0 applies the colour at
  // once.
  float Duration = 0.0f;
};
using TweenSharedColorActionData = TweenColorActionData;
struct TweenTransformActionData {
  TweenTransformType TweenType = TweenTransformType::Scale;
  platform::Handle<platform::GameObject> Target;
  // The end scale or the end position, depending on TweenType; a preset does not read it.
  platform::Vector3 TargetVector;
  // Does not change a preset's own timing, yet it still sets the state's reported length.
  float Duration = 0.0f;
  TweenPresetEnum PresetType = TweenPresetEnum::QuickScaleBounce;
};

// One action of a state: its kind and one payload per kind, of which only the kind's is read.
struct StateActionModel {
  UiAction uiAction = UiAction::NoAction;
  std::shared_ptr<AnimationActionData> animationActionData;
  std::shared_ptr<UpdateSpriteActionData> updateSpriteActionData;
  std::shared_ptr<UpdateCanvasGroupActionData> updateCanvasGroupActionData;
  std::shared_ptr<EnableMeshActionData> enableMeshActionData;
  std::shared_ptr<ColliderActionData> colliderActionData;
  std::shared_ptr<ChangeMaterialActionData> changeMaterialActionData;
  std::shared_ptr<ChangeMaterialsActionData> changeMaterialsActionData;
  std::shared_ptr<SetActiveActionData> setActiveActionData;
  std::shared_ptr<SetTransformActionData> setTransformActionData;
  std::shared_ptr<TweenColorActionData> tweenColorActionData;
  // Same type as the field above, but a separate field: the action's kind decides which of the two
  // is read.
  std::shared_ptr<TweenSharedColorActionData> tweenSharedColorActionData;
  std::shared_ptr<TweenTransformActionData> tweenTransformActionData;
  std::shared_ptr<SetPropertyActionData> setPropertyActionData;
  std::shared_ptr<SetCanvasGroupStateActionData> setCanvasGroupStateActionData;
  std::shared_ptr<SetCanvasInteractionActionData> setCanvasInteractionActionData;
  std::shared_ptr<StopAnimationActionData> stopAnimationActionData;
  // The type is written with its namespace because the field has the same name and would otherwise
  // hide it within the struct.
  std::shared_ptr<ashvale::SetImageColorActionModel> SetImageColorActionModel;
  std::shared_ptr<SetGraphicsRayCasterActionData> setGraphicsRayCasterActionData;
  std::shared_ptr<SetRectPropertyActionData> setRectPropertyActionData;
};

// A named state: its actions in running order, its layer and its length in seconds.
struct StateModel {
  // A state whose list is unset or empty is not cached and cannot be entered.
  std::optional<std::vector<StateActionModel>> StateActionModels;
  // The lookup key; of two states with one name, the later one counts.
  std::string State;
  int LayerIndex = 0;
  // A starting value: in the cached copy a longer clip raises it and a tween action replaces it.
  float Duration = 0.0f;
};

}  // namespace ashvale

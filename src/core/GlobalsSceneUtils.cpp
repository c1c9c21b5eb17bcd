/*
 * Creates objects from templates, finds what lies under a screen point, measures and restyles
 * object trees, and runs delayed actions and fireworks. Whatever depends on the game layers goes
 * through one set of hooks, looked up again at each call, so a newly installed set counts from the
 * next call on. The small functions in the unnamed namespace choose between a hook and its engine
 * fallback, and the public methods build on them. Delayed work is written as coroutines handed to
 * SceneAttachment, which note the scene name first and compare it after each wait.
 */
#include "core/GlobalsSceneUtils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "core/ContextSlot.h"
#include "core/DebugSwitches.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/SceneAttachment.h"
#include "core/ShadowCompanionBase.h"
#include "core/SheetTextUtils.h"
#include "core/TextFormat.h"
#include "core/VfxTogglerBase.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

using platform::Bounds;
using platform::GameObject;
using platform::IncludeInactive;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

// The set of the game context in use, else the process set (which the game's root adopts).
GlobalsSceneHooks& Hooks() { return ContextSlot<GlobalsSceneHooks>::Current(); }

// An installed hook decides alone: its result is returned even when it is null, with no second try
// at the engine. The cache choice reaches only the hook; the engine fallback ignores it.
// HasTemplate is asked first, so an unknown name gives null here instead of reaching
// InstantiateTemplate.
GameObject* InstantiatePrefab(std::string_view name, Transform* parent, PrefabCacheUse cache) {
  if (const auto& hook = Hooks().instantiatePrefab) return hook(name, parent, cache);
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || !engine->HasTemplate(name)) return nullptr;
  return engine->InstantiateTemplate(name, parent);
}

// The routines below compare this name before and after a wait, so a scene that was left and
// entered again under the same name counts as unchanged.
std::string CurrentScene() {
  if (const auto& hook = Hooks().currentScene) return hook();
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->activeSceneName() : std::string();
}

bool InLevelOrHome() {
  const auto& hook = Hooks().inLevelOrHome;
  return hook && hook();
}

platform::Camera* MainCamera() {
  if (const auto& hook = Hooks().mainCamera) return hook();
  return platform::Camera::Main();
}

// The world rectangle of the part of the screen between the start and end fractions (from the
// bottom-left corner) through the main camera; all at the origin without a camera.
struct WorldRect {
  // The zero defaults are the result without a camera, so a random draw between the edges still
  // has valid bounds and gives 0.
  float xMin = 0.0f;
  float yMin = 0.0f;
  float xMax = 0.0f;
  float yMax = 0.0f;
};

// The fractions are scaled to pixels before conversion: on a 1000 by 800 camera, (0.1, 0.5) to
// (0.9, 1.0) becomes the pixels (100, 400) to (900, 800).
WorldRect GetWorldSpaceRectOfScreenByRatio(float startX, float startY, float endX, float endY) {
  const platform::Camera* camera = MainCamera();
  if (!camera) return {};
  const auto width = static_cast<float>(camera->pixelWidth());
  const auto height = static_cast<float>(camera->pixelHeight());
  const Vector3 a = camera->ScreenToWorldPoint({width * startX, height * startY, 0.0f});
  const Vector3 b = camera->ScreenToWorldPoint({width * endX, height * endY, 0.0f});
  // Sorting the two corners keeps xMin <= xMax and yMin <= yMax even if the camera's view turns or
  // mirrors the axes, as the callers draw random values from min to max.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The bounds of the first box (or the first other) of the lists, grown to take in all of them.
template <class A, class B>
Bounds EncloseAll(const std::vector<A*>& first, const std::vector<B*>& second) {
  // Growth starts from a real box because a default one would pull its own position into the
  // result: boxes spanning x 5 to 6 and 8 to 9 must give 5 to 9, without reaching back to the
  // origin. The starting box is added once more by the loops, which changes nothing. With both
  // lists empty the default Bounds is returned.
  if (first.empty() && second.empty()) return Bounds();
  Bounds total = first.empty() ? second.front()->bounds() : first.front()->bounds();
  for (const A* item : first) total.Encapsulate(item->bounds());
  for (const B* item : second) total.Encapsulate(item->bounds());
  return total;
}

// Sets the object's own layer, then recurses into its children, so the recursion goes as deep as
// the tree.
void SetLayerDepthFirst(Transform& transform, int layer) {
  transform.gameObject().SetLayer(layer);
  for (Transform* child : transform.children()) SetLayerDepthFirst(*child, layer);
}

// The callable is taken by value because the coroutine outlives the call that started it; a
// reference could dangle by the time the wait ends. The scene name is kept in the coroutine for
// the same reason. With abort set to No the action runs in whichever scene is current then.
platform::Routine WaitSecondsRoutine(float seconds, std::function<void()> action,
                                     GlobalsSceneUtils::AbortIfSceneChanges abort) {
  const std::string scene = CurrentScene();
  co_await platform::WaitForSeconds{seconds};
  if (abort == GlobalsSceneUtils::AbortIfSceneChanges::Yes && CurrentScene() != scene) co_return;
  if (action) action();
}

platform::Routine WaitConditionRoutine(std::function<bool()> condition, std::function<void()> action,
                                       GlobalsSceneUtils::AbortIfSceneChanges abort) {
  const std::string scene = CurrentScene();
  // An empty condition means no wait at all, so the action runs straight away. Calling an empty
  // std::function inside WaitUntil would throw.
  if (condition) co_await platform::WaitUntil{std::move(condition)};
  if (abort == GlobalsSceneUtils::AbortIfSceneChanges::Yes && CurrentScene() != scene) co_return;
  if (action) action();
}

// Plays one firework at the given position, then amount - 1 scattered ones, each after its own
// random pause of 0.2 to 0.4 seconds. An amount of 3 gives one in place and two scattered; 0 or
// less still gives the first. A scene change during a pause drops all that remain. The position is
// held by value since callers pass temporaries.
platform::Routine FireworksRoutine(int amount, Vector3 worldPosition) {
  GlobalsSceneUtils::PlaySingleFireworkAt(GlobalsSceneUtils::ScatterAroundScreen::No, worldPosition);
  const std::string scene = CurrentScene();
  for (int i = 1; i < amount; ++i) {
    co_await platform::WaitForSeconds{Globals::Random(0.2f, 0.4f)};
    if (CurrentScene() != scene) co_return;
    GlobalsSceneUtils::PlaySingleFireworkAt(GlobalsSceneUtils::ScatterAroundScreen::Yes, worldPosition);
  }
}

}  // namespace

// Replaces the whole set, so a hook left empty in the argument goes back to its fallback even if
// it was installed before. Callers use references into the live set while a hook runs, so a hook
// must not install a new set from inside itself.
void GlobalsSceneUtils::InstallHooks(GlobalsSceneHooks hooks) {
  Hooks() = std::move(hooks);
}

bool GlobalsSceneUtils::IsInLevelOrHome() {
  return InLevelOrHome();
}

platform::Camera* GlobalsSceneUtils::GetMainCamera() {
  return MainCamera();
}

bool GlobalsSceneUtils::IsScreenPosOverUgui(const Vector2& screenPoint) {
  const auto& hook = Hooks().isScreenPosOverUgui;
  return hook && hook(screenPoint);
}

// --- Creating objects ---

GameObject* GlobalsSceneUtils::CreateFromGameObject(const GameObject* go) {
  if (!go) return nullptr;
  // The copy is made in the engine that owns the source, not in the current one, and is then moved
  // to the world origin instead of staying where the source stands.
  GameObject* copy = go->engine().Instantiate(*go);
  copy->transform().SetPosition({});
  return copy;
}

// Unlike the overload with a parent, which leaves the position as instantiation set it, this one
// moves the new object to the world origin. A missing template gives null without a log entry.
GameObject* GlobalsSceneUtils::CreateFromPrefab(std::string_view name) {
  GameObject* created = InstantiatePrefab(name, nullptr, PrefabCacheUse::Cached);
  if (created) created->transform().SetPosition({});
  return created;
}

GameObject* GlobalsSceneUtils::CreateFromPrefab(std::string_view name, Transform* parent) {
  return InstantiatePrefab(name, parent, PrefabCacheUse::Cached);
}

GameObject* GlobalsSceneUtils::CreateFromPrefabNoCache(std::string_view name, Transform* parent) {
  return InstantiatePrefab(name, parent, PrefabCacheUse::NoCache);
}

// Reports a missing template as an error, where CreateFromPrefab only returns null. The origin set
// by CreateFromPrefab is overwritten by the given position.
GameObject* GlobalsSceneUtils::CreateFromPrefabAt(std::string_view name, const Vector3& position) {
  GameObject* created = CreateFromPrefab(name);
  if (!created) {
    platform::EngineLog::LogError("CreateFromPrefabAt: there is no template named '" + std::string(name) + "'");
    return nullptr;
  }
  created->transform().SetPosition(position);
  return created;
}

GameObject* GlobalsSceneUtils::CreateNewRoot() {
  return CreateFromPrefab(kRootTemplateName);
}

GameObject* GlobalsSceneUtils::CreateEmptyObject(std::string name) {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->CreateGameObject(std::move(name)) : nullptr;
}

// Asks the engine alone. A template that only the instantiatePrefab hook can supply is reported as
// absent, although CreateFromPrefab would create it.
bool GlobalsSceneUtils::HasEngineTemplate(std::string_view name) {
  const platform::Engine* engine = platform::Engine::Current();
  return engine != nullptr && engine->HasTemplate(name);
}

// The layer comes from the widget but the place from the parent, which may be a different object.
// The local position is cleared after the parent is set, so that zero means the parent's origin
// and not the position held before.
GameObject* GlobalsSceneUtils::CreateParticlesOverUI(std::string_view templateName, platform::Component& widget,
                                                     Transform* parent) {
  GameObject* created = CreateFromPrefab(templateName);
  if (!created) return nullptr;
  SetLayerOnAll(*created, widget.gameObject().layer());
  created->transform().SetParent(parent);
  created->transform().SetLocalPosition({});
  if (const auto& hook = Hooks().addRenderQueueModifier) hook(*created, widget, RenderQueueModifierID::FRONT);
  return created;
}

// Here the interface object supplies both layer and parent, and no render-queue modifier is added.
GameObject* GlobalsSceneUtils::CreateParticlesOverUGUI(std::string_view templateName, GameObject& uiObject) {
  GameObject* created = CreateFromPrefab(templateName);
  if (!created) return nullptr;
  SetLayerOnAll(*created, uiObject.layer());
  created->transform().SetParent(&uiObject.transform());
  created->transform().SetLocalPosition({});
  return created;
}

// The particles stay without a parent: they are placed once at the element's position and then
// depend on the follow hook to keep up with it. Their layer is left as the template has it.
GameObject* GlobalsSceneUtils::CreateUIParticles(std::string_view templateName, GameObject& uiObject) {
  GameObject* created = CreateFromPrefab(templateName);
  if (!created) return nullptr;
  const auto& toWorld = Hooks().uiParticleWorldPosition;
  created->transform().SetPosition(toWorld ? toWorld(uiObject) : uiObject.transform().position());
  if (const auto& hook = Hooks().addFollowUITarget) hook(*created, uiObject);
  return created;
}

// Destroys the game object that carries each system, not just the component, so whatever else sits
// on that object goes too.
void GlobalsSceneUtils::RemoveAllParticleSystemsFrom(GameObject& obj) {
  for (platform::ParticleSystem* system : obj.GetComponentsInChildren<platform::ParticleSystem>(IncludeInactive::Yes)) {
    obj.engine().Destroy(&system->gameObject());
  }
}

void GlobalsSceneUtils::RemoveShadows(const GameObject& root) {
  for (ShadowCompanionBase* shadow : root.GetComponentsInChildren<ShadowCompanionBase>(IncludeInactive::Yes)) {
    shadow->TurnOffShadow();
  }
}

// --- Hit tests ---

GameObject* GlobalsSceneUtils::GetGameObjectUnderScreenPoint(float screenX, float screenY) {
  const platform::Camera* camera = MainCamera();
  // The interface is tested before the world, so an element in front hides any collider behind it.
  // No camera, a covered point and a miss all return null.
  if (!camera || IsScreenPosOverUgui({screenX, screenY})) return nullptr;
  const Vector3 p = camera->ScreenToWorldPoint({screenX, screenY, 0.0f});
  platform::Collider2D* hit = platform::Physics2D::OverlapPoint(p.XY());
  return hit ? &hit->gameObject() : nullptr;
}

// --- Measuring and restyling trees ---

Bounds GlobalsSceneUtils::GetTotalBounds(GameObject& obj) {
  std::vector<platform::SpriteRenderer*> spriteRenderers;
  return GetTotalBounds(obj, spriteRenderers);
}

// Hands the sprite renderers it found to the caller, who need not search the tree again. The list
// is cleared before the inactive check, so old entries never survive; an inactive object leaves it
// empty and returns a fixed box instead of measuring.
Bounds GlobalsSceneUtils::GetTotalBounds(GameObject& obj, std::vector<platform::SpriteRenderer*>& spriteRenderers) {
  spriteRenderers.clear();
  if (!obj.activeInHierarchy()) return Bounds({}, Vector3::One());
  spriteRenderers = obj.GetComponentsInChildren<platform::SpriteRenderer>();
  const auto meshRenderers = obj.GetComponentsInChildren<platform::MeshRenderer>();
  return EncloseAll(spriteRenderers, meshRenderers);
}

Bounds GlobalsSceneUtils::GetTotalColliderBounds(GameObject& obj) {
  if (!obj.activeInHierarchy()) return Bounds({}, Vector3::One());
  return EncloseAll(obj.GetComponentsInChildren<platform::BoxCollider2D>(),
                    obj.GetComponentsInChildren<platform::CircleCollider2D>());
}

// Switches the effect togglers and sprite renderers while the game objects themselves stay active.
// A renderer already in the wanted state is not touched.
void GlobalsSceneUtils::SetVisibility(GameObject& obj, VisibilityID visibility) {
  const bool visible = visibility == VisibilityID::Visible;
  for (VfxTogglerBase* toggler : obj.GetComponentsInChildren<VfxTogglerBase>()) toggler->SetVisible(visible);
  for (platform::SpriteRenderer* renderer : obj.GetComponentsInChildren<platform::SpriteRenderer>()) {
    if (renderer->enabled() != visible) renderer->SetEnabled(visible);
  }
}

void GlobalsSceneUtils::SetLayerOnAll(GameObject& obj, int layer) {
  SetLayerDepthFirst(obj.transform(), layer);
}

void GlobalsSceneUtils::SetLayerOnAll(Transform& transform, int layer) {
  SetLayerDepthFirst(transform, layer);
}

void GlobalsSceneUtils::SetSortingLayerOnAll(GameObject& root, std::string_view sortingLayerName,
                                             SortOrderTransferTypeID sortOrderRemapType) {
  const auto renderers = root.GetComponentsInChildren<platform::SpriteRenderer>(IncludeInactive::Yes);
  for (platform::SpriteRenderer* renderer : renderers) renderer->SetSortingLayerName(std::string(sortingLayerName));
  switch (sortOrderRemapType) {
    case SortOrderTransferTypeID::LeaveAlone:
      break;
    case SortOrderTransferTypeID::RemapTo1AsMinimum: {
      if (renderers.empty()) break;
      // The sums use 64 bits because 1 - smallest can exceed an int: for the lowest int it is
      // 2147483649.
      std::int64_t smallest = std::numeric_limits<std::int64_t>::max();
      for (const platform::SpriteRenderer* renderer : renderers)
        smallest = std::min<std::int64_t>(smallest, renderer->sortingOrder());
      // One shift for all renderers keeps their relative order: orders -3, 0 and 4 get a shift of
      // 4 and become 1, 4 and 8. When the smallest is already 1 or more, nothing changes.
      const std::int64_t shift = smallest < 1 ? 1 - smallest : 0;
      if (shift == 0) break;
      for (platform::SpriteRenderer* renderer : renderers) {
        const std::int64_t order =
            std::min<std::int64_t>(renderer->sortingOrder() + shift, std::numeric_limits<int>::max());
        renderer->SetSortingOrder(static_cast<int>(order));
      }
      break;
    }
    // Turns the sorting order into depth, half a unit of z per step: order 4 at z 10 becomes order
    // 0 at z 8. As the order is then 0, a second run moves nothing further.
    case SortOrderTransferTypeID::CollapseToZ:
      for (platform::SpriteRenderer* renderer : renderers) {
        const int order = renderer->sortingOrder();
        renderer->SetSortingOrder(0);
        Vector3 position = renderer->transform().position();
        position.z -= static_cast<float>(order) * 0.5f;
        renderer->transform().SetPosition(position);
      }
      break;
  }
}

std::shared_ptr<platform::Material> GlobalsSceneUtils::SetMaterialOnAll(
    GameObject& replaceOn, const std::shared_ptr<platform::Material>& targetMaterial,
    MaterialTypeID materialTypeToReturn, MaterialTypeID materialTypeToSet) {
  std::shared_ptr<platform::Material> found;
  for (platform::SpriteRenderer* renderer :
       replaceOn.GetComponentsInChildren<platform::SpriteRenderer>(IncludeInactive::Yes)) {
    // The old material must be read before the replacement below, or the new one would be
    // returned. The first non-null material found is kept; without any, the result is null.
    if (!found) {
      found =
          materialTypeToReturn == MaterialTypeID::InstancedMaterial ? renderer->material() : renderer->sharedMaterial();
    }
    if (materialTypeToSet == MaterialTypeID::InstancedMaterial) {
      renderer->SetMaterial(targetMaterial);
    } else {
      renderer->SetSharedMaterial(targetMaterial);
    }
  }
  return found;
}

void GlobalsSceneUtils::SetLocalScaleToXOnLargestSide(GameObject& obj, float largestSideTargetSize) {
  const platform::Renderer* renderer = obj.GetComponent<platform::Renderer>();
  if (!renderer) {
    platform::EngineLog::LogError("SetLocalScaleToXOnLargestSide: '" + obj.Name() + "' has no renderer");
    return;
  }
  // The bounds already include the current scale, so the factor multiplies that scale instead of
  // replacing it. A size of 4 by 2 with a target of 8 gives a factor of 2 and ends at 8 by 4. Z
  // keeps its scale. If either side is 0, the scale is reset to one on all axes.
  const Vector3 size = renderer->bounds().size();
  if (size.x != 0.0f && size.y != 0.0f) {
    const float factor = largestSideTargetSize / std::max(size.x, size.y);
    Vector3 scale = obj.transform().localScale();
    scale.x *= factor;
    scale.y *= factor;
    obj.transform().SetLocalScale(InfinityAndNaNCheck(scale));
  } else {
    obj.transform().SetLocalScale(Vector3::One());
  }
}

// Lists direct children only, as a separate copy, so a caller can move or destroy them while
// looping over the result. A null parent gives an empty list.
std::vector<GameObject*> GlobalsSceneUtils::GetChildren(const Transform* parent) {
  std::vector<GameObject*> children;
  if (!parent) return children;
  children.reserve(parent->children().size());
  for (Transform* child : parent->children()) children.push_back(&child->gameObject());
  return children;
}

// Depth is ignored: objects at (0, 0, 5) and (3, 4, -9) are 5 apart.
float GlobalsSceneUtils::DistanceBetween(const GameObject& obj1, const GameObject& obj2) {
  return Vector2::Distance(obj1.transform().position().XY(), obj2.transform().position().XY());
}

Vector3 GlobalsSceneUtils::GetScreenCenter_WorldSpace() {
  const platform::Camera* camera = MainCamera();
  if (!camera) return {};
  return camera->ScreenToWorldPoint(GetScreenCenter_Screenpace());
}

Vector3 GlobalsSceneUtils::GetScreenCenter_Screenpace() {
  int width = 0;
  int height = 0;
  if (const platform::Camera* camera = MainCamera()) {
    width = camera->pixelWidth();
    height = camera->pixelHeight();
  } else if (platform::Engine* engine = platform::Engine::Current()) {
    width = engine->application().screenWidth;
    height = engine->application().screenHeight;
  }
  // The sizes become floats before halving, so an odd width of 1001 gives 500.5 and not 500.
  return {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, 0.0f};
}

// --- Position sanity ---

// --- Waiting and fireworks ---

platform::RoutineHandle GlobalsSceneUtils::WaitThenDo(float seconds, std::function<void()> actionOnComplete,
                                                      AbortIfSceneChanges abortIfSceneChanges) {
  return SceneAttachment::AttachRoutine(WaitSecondsRoutine(seconds, std::move(actionOnComplete), abortIfSceneChanges));
}

platform::RoutineHandle GlobalsSceneUtils::WaitThenDo(std::function<bool()> condition,
                                                      std::function<void()> actionOnComplete,
                                                      AbortIfSceneChanges abortIfSceneChanges) {
  return SceneAttachment::AttachRoutine(
      WaitConditionRoutine(std::move(condition), std::move(actionOnComplete), abortIfSceneChanges));
}

// Starts from the middle of the screen's top edge. The z of 0 has no effect, since
// PlaySingleFireworkAt sets its own.
void GlobalsSceneUtils::PlayFireworks(int amount) {
  const WorldRect screen = GetWorldSpaceRectOfScreenByRatio(0.0f, 0.0f, 1.0f, 1.0f);
  PlayFireworksAt(amount, {GetScreenCenter_WorldSpace().x, screen.yMax, 0.0f});
}

void GlobalsSceneUtils::PlayFireworksAt(int amount, const Vector3& worldPosition) {
  SceneAttachment::AttachRoutine(FireworksRoutine(amount, worldPosition));
}

void GlobalsSceneUtils::PlaySingleFireworkAt(ScatterAroundScreen scatterAroundScreen, const Vector3& worldPosition) {
  GameObject* effect = CreateFromPrefab(kFireworksTemplateName);
  Vector3 position = worldPosition;
  if (scatterAroundScreen == ScatterAroundScreen::Yes) {
    // Scattered fireworks land in the upper half of the screen, with a tenth of the width left
    // free on either side. Both draws happen even when the effect could not be created, so the
    // shared generator advances the same way in either case.
    const WorldRect area = GetWorldSpaceRectOfScreenByRatio(0.1f, 0.5f, 0.9f, 1.0f);
    position.x = Globals::Random(area.xMin, area.xMax);
    position.y = Globals::Random(area.yMin, area.yMax);
  }
  if (effect) effect->transform().SetPosition({position.x, position.y, kFireworkZ});
  // The sound does not depend on the effect: it is requested even if the template is missing.
  if (const auto& play = Hooks().playSoundBundle) play(SFX_Bundle_ZuduAppear_Fireworks, kSoundBundleModeRandom);
}

// --- Development and reporting ---

void GlobalsSceneUtils::LogEngineMessage(std::string_view message) {
  // Both the development build and the debug switch are needed for output.
  if (platform::EngineLog::IsDevelopmentBuild() && DEBUG::PrintDebugLogMessages) platform::EngineLog::Log(message);
}

void GlobalsSceneUtils::GarbageCollect() {
  const auto start = std::chrono::steady_clock::now();
  // Memory is released as objects go; there is no collector to run.
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  LogEngineMessage("Garbage Collected. Elapsed milliseconds: " + std::to_string(elapsed));
}

void GlobalsSceneUtils::RecordKey(const std::string& keyName, const std::string& keyValue) {
  ErrorReporting::RecordKey(keyName, keyValue);
}

void GlobalsSceneUtils::RecordLog(const std::string& message) {
  ErrorReporting::RecordLog(message);
}

void GlobalsSceneUtils::SetHasCloudSaveCrashlyticsKey(bool value) {
  ErrorReporting::RecordKey("has_cloud_save", value ? "True" : "False");
}

// The number is read as a 32-bit value and only then widened, so text that ParseInt32 rejects
// gives an empty result, distinct from a parsed 0.
std::optional<std::int64_t> GlobalsSceneUtils::ParseEnumNumber(std::string_view text) {
  const auto number = SheetTextUtils::ParseInt32(text);
  if (!number) return std::nullopt;
  return *number;
}

}  // namespace ashvale

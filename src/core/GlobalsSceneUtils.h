#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/GlobalsSceneHooks.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace platform {
class Camera;
class Component;
class GameObject;
class Material;
class SpriteRenderer;
class Transform;
}  // namespace platform

namespace ashvale {

// The scene utilities that features across the game share: creating objects from named templates
// and effects over interface elements, finding the scene object under a touch, measuring and
// restyling object trees, repairing bad positions, waiting before an action and fireworks.
// Static functions only; main thread only. What they need of the layers above the core comes
// through GlobalsSceneHooks; the board answers its own hit tests (BoardSceneUtils).
class GlobalsSceneUtils {
 public:
  enum class VisibilityID { Visible = 0, Invisible = 1 };
  enum class SortOrderTransferTypeID { LeaveAlone = 0, RemapTo1AsMinimum = 1, CollapseToZ = 2 };
  enum class MaterialTypeID { SharedMaterial = 0, InstancedMaterial = 1 };
  enum class AbortIfSceneChanges { No, Yes };
  enum class ScatterAroundScreen { No, Yes };

  static constexpr std::string_view kRootTemplateName = "Root";
  static constexpr std::string_view kFireworksTemplateName = "FireworksFX";
  // The sound bundle played with each firework, and the bundle play mode Random.
  static constexpr std::int32_t SFX_Bundle_ZuduAppear_Fireworks = 17;
  static constexpr std::int32_t kSoundBundleModeRandom = 1;
  static constexpr float kFireworkZ = -5.0f;

  // Fills the set in use (the game context's, else the process one); a new set is empty.
  static void InstallHooks(GlobalsSceneHooks hooks);
  // What the hooks answer: the player is in a level or the camp; the main game camera (none without
  // one); an engine-UI element lies under the screen point.
  static bool IsInLevelOrHome();
  static platform::Camera* GetMainCamera();
  static bool IsScreenPosOverUgui(const platform::Vector2& screenPoint);

  // --- Creating objects (templates come from the template lookup of the hooks) ---

  // None for none; else a copy of go at the world origin with go's own rotation, without a parent.
  static platform::GameObject* CreateFromGameObject(const platform::GameObject* go);
  // A copy of the named template at the world origin, without a parent; none when it is missing.
  static platform::GameObject* CreateFromPrefab(std::string_view name);
  // A copy of the named template under the parent; none when it is missing.
  static platform::GameObject* CreateFromPrefab(std::string_view name, platform::Transform* parent);
  // As the previous, bypassing the template cache.
  static platform::GameObject* CreateFromPrefabNoCache(std::string_view name, platform::Transform* parent);
  // CreateFromPrefab(name) placed at the world position. The caller names an existing template; a
  // missing one is logged as an error and answers none.
  static platform::GameObject* CreateFromPrefabAt(std::string_view name, const platform::Vector3& position);
  static platform::GameObject* CreateNewRoot();
  // A new empty scene object of that name in the running scene, without a parent; none when no
  // engine runs.
  static platform::GameObject* CreateEmptyObject(std::string name);
  // True when the running engine has a template of that name (the hooks' template lookup is not
  // asked); false when no engine runs.
  static bool HasEngineTemplate(std::string_view name);
  // The named template with the widget's layer on its whole tree, under parent at local position
  // zero, with a render-queue modifier drawing it in front of the widget. None when it is missing.
  static platform::GameObject* CreateParticlesOverUI(std::string_view templateName, platform::Component& widget,
                                                     platform::Transform* parent);
  // The named template with uiObject's layer on its whole tree, under uiObject at local position zero.
  static platform::GameObject* CreateParticlesOverUGUI(std::string_view templateName, platform::GameObject& uiObject);
  // The named template where the effects camera shows uiObject, following it from then on.
  static platform::GameObject* CreateUIParticles(std::string_view templateName, platform::GameObject& uiObject);
  // Destroys the object of every particle system in obj's tree (inactive ones included).
  static void RemoveAllParticleSystemsFrom(platform::GameObject& obj);
  // Turns off every shadow companion in the tree (inactive objects included).
  static void RemoveShadows(const platform::GameObject& root);

  // --- Hit tests (screen points in pixels, world points in world units) ---

  // The object of the first 2D collider under the screen point; none without a main camera or over
  // an engine-UI element.
  static platform::GameObject* GetGameObjectUnderScreenPoint(float screenX, float screenY);

  // --- Measuring and restyling trees ---

  // Inactive obj: size 1 at the origin (and no renderers). Else the bounds of the first sprite
  // renderer (or, when there is none, of the first mesh renderer) on the active objects of the tree,
  // grown to take in every other one; empty bounds when there are none. The second form hands out
  // the sprite renderers.
  static platform::Bounds GetTotalBounds(platform::GameObject& obj);
  static platform::Bounds GetTotalBounds(platform::GameObject& obj,
                                         std::vector<platform::SpriteRenderer*>& spriteRenderers);
  // As GetTotalBounds over the box (first) and circle 2D colliders.
  static platform::Bounds GetTotalColliderBounds(platform::GameObject& obj);
  // Effect togglers and sprite renderers on the active objects of the tree follow the visibility.
  static void SetVisibility(platform::GameObject& obj, VisibilityID visibility);
  // The layer of the object and, depth first, of every descendant.
  static void SetLayerOnAll(platform::GameObject& obj, int layer);
  static void SetLayerOnAll(platform::Transform& transform, int layer);
  // Every sprite renderer of the tree (inactive included) gets the sorting layer; then the sorting
  // orders are left, shifted so that the smallest is at least 1, or collapsed into world z.
  static void SetSortingLayerOnAll(platform::GameObject& root, std::string_view sortingLayerName,
                                   SortOrderTransferTypeID sortOrderRemapType);
  // Every sprite renderer of the tree (inactive included) gets the target material as its own or
  // shared one; answers the material the first renderer with one had before (own or shared as asked),
  // or none.
  static std::shared_ptr<platform::Material> SetMaterialOnAll(platform::GameObject& replaceOn,
                                                              const std::shared_ptr<platform::Material>& targetMaterial,
                                                              MaterialTypeID materialTypeToReturn,
                                                              MaterialTypeID materialTypeToSet);
  // Scales x and y so that the larger side of the renderer's bounds becomes the target size; a
  // zero side resets the local scale to 1. An object without a renderer is logged and left as it is.
  static void SetLocalScaleToXOnLargestSide(platform::GameObject& obj, float largestSideTargetSize);
  // The direct children's objects in child order; empty for no parent or no child.
  static std::vector<platform::GameObject*> GetChildren(const platform::Transform* parent);
  // Distance of the world positions in x and y (z ignored).
  static float DistanceBetween(const platform::GameObject& obj1, const platform::GameObject& obj2);
  // The screen centre in world space through the main camera (the origin without one), or in pixels.
  static platform::Vector3 GetScreenCenter_WorldSpace();
  static platform::Vector3 GetScreenCenter_Screenpace();
  static platform::Vector3 Vec3(const platform::Vector2& vector) { return {vector.x, vector.y, 0.0f}; }
  static platform::Vector2 Vec2(const platform::Vector3& vector) { return {vector.x, vector.y}; }

  // --- Position sanity ---

  // The value, or 0 for one that is not a number or infinite.
  static float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }
  // Every component that is not a number or infinite becomes 0.
  // Inline: every frame of a moving object places its root through it.
  static platform::Vector3 InfinityAndNaNCheck(const platform::Vector3& vector) {
    return {Finite(vector.x), Finite(vector.y), Finite(vector.z)};
  }
  static platform::Vector2 InfinityAndNaNCheck(const platform::Vector2& vector) {
    return {Finite(vector.x), Finite(vector.y)};
  }

  // --- Waiting and fireworks (routines on the scene host) ---

  // Runs the action after the seconds of game time, unless asked to abort and the game's scene
  // changed meanwhile.
  static platform::RoutineHandle WaitThenDo(float seconds, std::function<void()> actionOnComplete,
                                            AbortIfSceneChanges abortIfSceneChanges);
  // The same, once the condition (tested once a frame) holds.
  static platform::RoutineHandle WaitThenDo(std::function<bool()> condition, std::function<void()> actionOnComplete,
                                            AbortIfSceneChanges abortIfSceneChanges);
  // `amount` fireworks (at least one) from the top centre of the screen.
  static void PlayFireworks(int amount);
  // One firework at the position at once, then one at a random upper point of the screen every 0.2
  // to 0.4 seconds of game time until `amount` have played or the game's scene changes.
  static void PlayFireworksAt(int amount, const platform::Vector3& worldPosition);
  // The template "FireworksFX" at the position (or, scattered, at a random point of the screen from
  // 10% to 90% of the width and 50% to 100% of the height) with z -5, and the fireworks sound.
  static void PlaySingleFireworkAt(ScatterAroundScreen scatterAroundScreen, const platform::Vector3& worldPosition);

  // --- Development and reporting ---

  // To the console log only in a development build with DEBUG::PrintDebugLogMessages on.
  static void LogEngineMessage(std::string_view message);
  // Nothing to release in this runtime; logs the time it took through LogEngineMessage.
  static void GarbageCollect();
  static void RecordKey(const std::string& keyName, const std::string& keyValue);
  static void RecordLog(const std::string& message);
  static void SetHasCloudSaveCrashlyticsKey(bool value);

  // --- Type tests ---

  // The member named by the text (exact case) or numbered by it (decimal); the zero value otherwise.
  // T lists its members with a free function EnumMembers(T) next to it (elements with .name and
  // .value), as the enum helpers and the sheet cells use.
  template <class T>
  requires(std::is_enum_v<T>&& requires { EnumMembers(T{}); }) static T GetEnumValue(std::string_view enumValue) {
    for (const auto& member : EnumMembers(T{})) {
      if (member.name == enumValue) return member.value;
    }
    if (const auto number = ParseEnumNumber(enumValue)) {
      for (const auto& member : EnumMembers(T{})) {
        if (static_cast<std::int64_t>(member.value) == *number) return member.value;
      }
    }
    return T{};
  }
  // Whether obj's run-time type is T or derives from T.
  template <class T, class U>
  static bool IsKindOf(const U& obj) {
    return dynamic_cast<const T*>(&obj) != nullptr;
  }

 private:
  static std::optional<std::int64_t> ParseEnumNumber(std::string_view text);
};

}  // namespace ashvale

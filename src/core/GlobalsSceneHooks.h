#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace platform {
class Camera;
class Component;
class GameObject;
class Transform;
}  // namespace platform

namespace ashvale {

// Whether a template fetch goes through the template cache.
enum class PrefabCacheUse { Cached, NoCache };

// Where a render-queue modifier draws its tree relative to the widget.
enum class RenderQueueModifierID { FRONT = 0, BACK = 1 };

// What the scene utilities take from the game layers above the core, installed by them at start-up.
// Every hook may stay unset; the comment says what stands in for it then.
struct GlobalsSceneHooks {
  // A new copy of the named template under the parent (none: no parent), or none when there is no
  // such template. Unset: the templates registered with the engine.
  std::function<platform::GameObject*(std::string_view name, platform::Transform* parent, PrefabCacheUse cache)>
      instantiatePrefab;
  // The game's current scene, compared before and after a wait. Unset: the engine's active scene.
  std::function<std::string()> currentScene;
  // Whether the player is in a level or the camp. Unset: false.
  std::function<bool()> inLevelOrHome;
  // The main game camera, or none. Unset: the engine's main camera.
  std::function<platform::Camera*()> mainCamera;
  // Whether an engine-UI element lies under the screen point. Unset: false.
  std::function<bool(const platform::Vector2& screenPoint)> isScreenPosOverUgui;
  // The world position at which the effects camera shows the interface element. Unset: the
  // element's own world position.
  std::function<platform::Vector3(platform::GameObject& uiObject)> uiParticleWorldPosition;
  // Adds a render-queue modifier to obj, set up to draw its tree relative to the widget. Unset: nothing.
  std::function<void(platform::GameObject& obj, platform::Component& widget, RenderQueueModifierID mode)>
      addRenderQueueModifier;
  // Adds a follow-target component keeping the follower on the interface element. Unset: nothing.
  std::function<void(platform::GameObject& follower, platform::GameObject& uiTarget)> addFollowUITarget;
  // Plays a sound bundle in a play mode at the main camera. Unset: nothing (no audio manager).
  std::function<void(std::int32_t bundleId, std::int32_t playMode)> playSoundBundle;
};

}  // namespace ashvale

#pragma once

#include <functional>
#include <string>

#include "game/GameRoot.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui/HUD_ContainerItem.h"

namespace ashvale {

// The level screen's exit button: the camp's look in the camp (it goes to the world map) and the
// level's look elsewhere (it opens the challenge's or the level's exit options).
class HUD_Button_ExitLevel final : public HUD_ContainerItem {
 public:
  static constexpr const char* kTemplateName = "HUD_Button_ExitLevel";
  // Puts a level on the back button's path (the world map installs it). Unset: nothing.
  static inline std::function<void(const std::string& levelId)> AddLevelToBackPath;

  GameRootLink Root;
  platform::Handle<platform::GameObject> ExitCamp;
  platform::Handle<platform::GameObject> ExitLevel;

  void OnLevelLoaded() override;
  void OnClick_ExitLevel();
};

// The win-goal button: shown in levels with a win condition other than the first level and the live
// event's level; its rays glow once the level is won, it hides when the level completes, and a tap
// shows or hides the HUD's win-goal panel.
class HUD_Button_LevelObjective final : public HUD_ContainerItem {
 public:
  static constexpr const char* kTemplateName = "HUD_Button_LevelObjective";
  static constexpr const char* k_firstLevelId = "Level_Start_1";

  GameRootLink Root;
  platform::Handle<platform::GameObject> Button;
  platform::Handle<platform::GameObject> ToWinGoal_StarGlowRays;

  void Subscribe() override;
  void Unsubscribe() override;
  void OnLevelLoaded() override;
  void OnLevelWin() override;
  void OnClick_ToWinButton();

 private:
  void HandleLevelComplete(Events::SystemEvent event);
};

// The screen-drag lock: shows the saved lock and switches it, with the camera's lock, on a tap.
class HUD_Button_ScrollLock final : public HUD_ContainerItem {
 public:
  static constexpr const char* kTemplateName = "HUD_Button_ScrollLock";
  static constexpr float k_punchMagnitude = 0.65f;
  static constexpr const char* k_punchActive = "ScrollLock_Active";
  static constexpr const char* k_punchDeActive = "ScrollLock_DeActive";

  GameRootLink Root;
  platform::Handle<platform::GameObject> Button;
  platform::Handle<platform::GameObject> Obj_LockBright;
  platform::Handle<platform::GameObject> Obj_LockDark;
  platform::Handle<platform::GameObject> Obj_ArrowsLight;
  platform::Handle<platform::GameObject> Obj_ArrowsDark;
  platform::Handle<platform::GameObject> Obj_BorderLocked;
  platform::Handle<platform::GameObject> Obj_BorderUnlocked;
  platform::Handle<platform::GameObject> Obj_LabelLocked;
  platform::Handle<platform::GameObject> Obj_LabelUnlocked;

  void OnLevelLoaded() override;
  void OnClick_ScrollLockButton();
  void SetScrollLockState(bool locked);
};

// Registers the three buttons' templates (toolkit buttons on the HUD with their looks), answering to
// that root; made again with each level scene.
void RegisterHudLevelButtonTemplates(platform::Engine& engine, const GameRootLink& root);

}  // namespace ashvale

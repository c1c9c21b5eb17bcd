#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class QVGenericSpeechBubble;
class QVGoalSpeechBubble;

// The guide character on the HUD: a face that changes with the guide's expression, eyelids, an
// animator with a "Bounce" trigger, and two speech bubbles that hide 5 s after they show. No bubble
// shows in an event area; no expression plays in an event area or a home area.
class QVZuduHud final : public platform::Component {
 public:
  enum class Expression : std::int32_t { Normal = 0, Happy = 1, Excited = 2, Worried = 3, Surprised = 4, Impressed = 5 };

  // Where the player is, from the game; without them the player is in neither kind of area. The
  // set read is the game context's in use, else the process one (which the game's root adopts).
  struct Hooks {
    std::function<bool()> inAnEventArea;
    std::function<bool()> inAHomeArea;
  };
  static void InstallHooks(Hooks hooks);

  static constexpr float K_GOAL_DURATION = 5.0f;
  static constexpr float K_EXPRESSION_DURATION_MIN = 2.0f;
  static constexpr float K_EXPRESSION_DURATION_MAX = 5.0f;
  static constexpr const char* kBounceTrigger = "Bounce";

  static constexpr const char* kPrefabName = "HUD_Zudu";

  QVZuduHud();

  // The guide's HUD template: the face, the eyelids, the animator and the two bubbles.
  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<platform::UISprite> faceSprite;
  platform::Handle<platform::GameObject> eyelids;
  platform::Handle<platform::Animator> animator;
  platform::Handle<QVGoalSpeechBubble> goalBubble;
  platform::Handle<QVGenericSpeechBubble> genericBubble;
  bool isAnimating = false;
  std::map<Expression, std::string> spriteNames;

  void HideGenericBubble();
  void OnTapGoalBubble();
  void OnTapZuduWorldMap() { HideGenericBubble(); }
  void ShowGoalBubble(const std::string& goalPrefabName, int count);
  void ShowGenericBubble(const std::string& spriteName, const std::string& text, const std::string& info);
  void SetExpression(Expression expression);
  void SetExpression(Expression expression, float chance);
  static void PlayRandomSound(Expression expression);

 protected:
  void Start() override;
  // Hides the generic bubble; an expression cut short by it ends with the normal face.
  void OnDisable() override;

 private:
  bool ActiveInHierarchy() const;
  void EndExpression();
  static platform::Routine HideAfter(platform::Handle<platform::GameObject> bubble, float seconds);
  static platform::Routine PlayExpression(QVZuduHud* self, Expression expression, float seconds);
};

}  // namespace ashvale

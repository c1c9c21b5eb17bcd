/*
 * Drives the guide's face and speech bubbles on the HUD and builds the template they come from. A
 * request first passes gates: the HUD must be active in the hierarchy, and the installed hooks
 * must not place the player in an excluded area. A bubble is then activated, filled and given a
 * routine that hides it after a fixed wait. An expression runs as a routine on the HUD, with
 * isAnimating held from its start until EndExpression restores the resting face.
 */
#include "game/tips/QVZuduHud.h"

#include <utility>

#include "assets/audio/AudioManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "game/tips/QVSpeechBubbles.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"

namespace ashvale {
namespace {

QVZuduHud::Hooks& Installed() { return ContextSlot<QVZuduHud::Hooks>::Current(); }

// An unset hook counts as "no"; calling an empty std::function would throw instead.
bool Ask(const std::function<bool()>& hook) {
  return hook && hook();
}

// The handles hold the bubble components, while showing and hiding works on their game objects. An
// empty handle gives null, which callers check.
template <class Bubble>
platform::GameObject* ObjectOf(const platform::Handle<Bubble>& bubble) {
  Bubble* component = bubble.Get();
  return component ? &component->gameObject() : nullptr;
}

}  // namespace

// Replaces the whole set, so a hook left empty in the new one stops answering and its area no
// longer blocks anything.
void QVZuduHud::InstallHooks(Hooks hooks) {
  Installed() = std::move(hooks);
}

// The component asks for no ticks: everything happens in direct calls and routines. The map must
// name each expression, since SetExpression refuses a value it cannot find here.
QVZuduHud::QVZuduHud() : platform::Component(platform::Ticks::None) {
  spriteNames = {{Expression::Normal, "normal"},       {Expression::Happy, "happy"},
                 {Expression::Excited, "excited"},     {Expression::Worried, "worried"},
                 {Expression::Surprised, "surprised"}, {Expression::Impressed, "impressed"}};
}

void QVZuduHud::Start() {
  if (platform::GameObject* goal = ObjectOf(goalBubble)) goal->SetActive(false);
  if (platform::GameObject* generic = ObjectOf(genericBubble)) generic->SetActive(false);
}

void QVZuduHud::OnDisable() {
  HideGenericBubble();
  // A disabled object drops its routines: a playing expression would never end by itself.
  if (isAnimating) EndExpression();
}

// Shared by the normal end of PlayExpression and by OnDisable. Clearing isAnimating matters most:
// while it is set, SetExpression turns down every request.
void QVZuduHud::EndExpression() {
  if (platform::UISprite* face = faceSprite.Get()) face->SetSpriteName("normal");
  if (platform::GameObject* lids = eyelids.Get()) lids->SetActive(true);
  isAnimating = false;
}

bool QVZuduHud::ActiveInHierarchy() const {
  return gameObject().activeInHierarchy();
}

void QVZuduHud::HideGenericBubble() {
  if (platform::GameObject* generic = ObjectOf(genericBubble)) generic->SetActive(false);
}

void QVZuduHud::OnTapGoalBubble() {
  if (platform::GameObject* goal = ObjectOf(goalBubble)) goal->SetActive(false);
}

// The handle is taken by value because the routine outlives the call that started it, and it is
// resolved only after the wait, when the bubble may be gone.
platform::Routine QVZuduHud::HideAfter(platform::Handle<platform::GameObject> bubble, float seconds) {
  co_await platform::WaitForSeconds{seconds};
  if (platform::GameObject* object = bubble.Get()) object->SetActive(false);
}

void QVZuduHud::ShowGoalBubble(const std::string& goalPrefabName, int count) {
  if (!ActiveInHierarchy() || Ask(Installed().inAnEventArea)) return;
  // Checked before the bubble is touched, so an empty or undefined name leaves a bubble already on
  // screen with its content and timer.
  if (goalPrefabName.empty() || !MatchObjectDefinition::Definitions.ContainsKey(goalPrefabName)) return;
  QVGoalSpeechBubble* bubble = goalBubble.Get();
  if (!bubble) return;
  // Activation comes before StartRoutine because the wait runs on the bubble itself, and a
  // disabled object drops its routines.
  bubble->gameObject().SetActive(true);
  bubble->SetInfo(goalPrefabName, count);
  // The routine runs on the bubble: hiding it earlier drops the wait.
  bubble->StartRoutine(HideAfter(platform::Handle<platform::GameObject>(&bubble->gameObject()), K_GOAL_DURATION));
}

// Unlike the goal bubble, the sprite name is passed on without a lookup; an empty info text only
// hides the info line.
void QVZuduHud::ShowGenericBubble(const std::string& spriteName, const std::string& text, const std::string& info) {
  if (!ActiveInHierarchy() || Ask(Installed().inAnEventArea)) return;
  QVGenericSpeechBubble* bubble = genericBubble.Get();
  if (!bubble) return;
  bubble->gameObject().SetActive(true);
  bubble->SetInfo(spriteName, text, info);
  bubble->StartRoutine(HideAfter(platform::Handle<platform::GameObject>(&bubble->gameObject()), K_GOAL_DURATION));
}

void QVZuduHud::SetExpression(Expression expression) {
  if (!ActiveInHierarchy()) return;
  const auto sprite = spriteNames.find(expression);
  if (sprite == spriteNames.end()) {
    platform::EngineLog::Log("[ZuduHUD] Expression is not found: " + std::to_string(static_cast<int>(expression)));
    return;
  }
  // A request made while another expression plays is dropped, not queued. An unknown value has
  // been logged by now, whatever the area.
  if (isAnimating || Ask(Installed().inAHomeArea) || Ask(Installed().inAnEventArea)) return;
  // Picks a length between the two limits: a draw of 0.5 gives 2 + 0.5 * (5 - 2) = 3.5 seconds.
  const float seconds =
      K_EXPRESSION_DURATION_MIN + platform::Random::Value() * (K_EXPRESSION_DURATION_MAX - K_EXPRESSION_DURATION_MIN);
  StartRoutine(PlayExpression(this, expression, seconds));
}

// The draw must not exceed chance: a draw of 0.3 passes for a chance of 0.5 and does nothing for
// 0.2. A passed draw still faces all the checks of the other overload.
void QVZuduHud::SetExpression(Expression expression, float chance) {
  if (platform::Random::Value() <= chance) SetExpression(expression);
}

void QVZuduHud::PlayRandomSound(Expression expression) {
  SoundBundleId bundle;
  switch (expression) {
    case Expression::Happy:
      bundle = SoundBundleId::SFX_Bundle_Zudu_Happy;
      break;
    case Expression::Excited:
      bundle = SoundBundleId::SFX_Bundle_Zudu_Excited;
      break;
    case Expression::Worried:
      bundle = SoundBundleId::SFX_Bundle_Zudu_Worried;
      break;
    case Expression::Surprised:
      bundle = SoundBundleId::SFX_Bundle_Zudu_Surprised;
      break;
    case Expression::Impressed:
      bundle = SoundBundleId::SFX_Bundle_Zudu_Impressed;
      break;
    // Normal has no sound. Returning here also means that bundle is always assigned when Play is
    // reached.
    default:
      return;
  }
  AudioManager::Play(bundle, SoundBundleMode::Random);
}

// The raw pointer relies on the routine being started on the HUD itself, so disabling the HUD
// drops it; OnDisable then does the cleanup that the last line would have done.
platform::Routine QVZuduHud::PlayExpression(QVZuduHud* self, Expression expression, float seconds) {
  self->isAnimating = true;
  if (platform::Animator* bounce = self->animator.Get()) bounce->SetTrigger(kBounceTrigger);
  PlayRandomSound(expression);
  // operator[] would insert an empty name for a missing key; the lookup in SetExpression has
  // already ruled that out.
  if (platform::UISprite* face = self->faceSprite.Get()) face->SetSpriteName(self->spriteNames[expression]);
  // The eyelids go only with the normal face, so they are switched off for the others until
  // EndExpression brings them back.
  if (platform::GameObject* lids = self->eyelids.Get()) lids->SetActive(expression == Expression::Normal);
  co_await platform::WaitForSeconds{seconds};
  self->EndExpression();
}

void QVZuduHud::RegisterTemplate(platform::Engine& engine) {
  // Makes repeated calls harmless: the first registration stays. The builder below captures
  // nothing, so it can be kept after this call returns.
  if (engine.HasTemplate(kPrefabName)) return;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    auto* hud = root.AddComponent<QVZuduHud>();
    auto* face = platform::UIToolkit::AddWidget<platform::UISprite>(root, 1);
    face->gameObject().SetName("Face");
    face->SetSpriteName("normal");
    face->SetDimensions(160, 160);
    hud->faceSprite = face;
    platform::GameObject* lids = platform::UIToolkit::AddChild(root);
    lids->SetName("Eyelids");
    hud->eyelids = lids;
    hud->animator = root.AddComponent<platform::Animator>();

    platform::GameObject* goal = platform::UIToolkit::AddChild(root);
    goal->SetName("GoalBubble");
    goal->transform().SetLocalPosition({180.0f, 60.0f, 0.0f});
    auto* goalBubbleComponent = goal->AddComponent<QVGoalSpeechBubble>();
    platform::GameObject* iconObject = platform::UIToolkit::AddChild(*goal);
    iconObject->SetName("Icon");
    goalBubbleComponent->m_icon = Component_NGUI_DrawnObjectIcon::AddWithFrame(*iconObject, 96.0f, 2);
    // The bubble's icon takes the tap that closes it.
    iconObject->GetComponent<platform::BoxCollider>()->SetEnabled(true);
    goalBubbleComponent->m_countLabel = platform::UIToolkit::AddWidget<platform::UILabel>(*goal, 3);
    // The tap goes to the HUD, not to the bubble. Binding the raw pointer fits because the button
    // sits below the HUD's own root.
    iconObject->AddComponent<platform::UIButton>()->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&QVZuduHud::OnTapGoalBubble>(hud));
    hud->goalBubble = goalBubbleComponent;

    // This bubble gets no button: it closes by its timer, by OnTapZuduWorldMap or when the HUD is
    // disabled. It shares the goal bubble's x of 180 and sits 120 units lower, at -60 against 60.
    platform::GameObject* generic = platform::UIToolkit::AddChild(root);
    generic->SetName("GenericBubble");
    generic->transform().SetLocalPosition({180.0f, -60.0f, 0.0f});
    auto* genericBubbleComponent = generic->AddComponent<QVGenericSpeechBubble>();
    genericBubbleComponent->m_icon = platform::UIToolkit::AddWidget<platform::UISprite>(*generic, 2);
    genericBubbleComponent->m_textLabel = platform::UIToolkit::AddWidget<platform::UILabel>(*generic, 3);
    genericBubbleComponent->m_infoLabel = platform::UIToolkit::AddWidget<platform::UILabel>(*generic, 3);
    hud->genericBubble = genericBubbleComponent;
  });
}

}  // namespace ashvale

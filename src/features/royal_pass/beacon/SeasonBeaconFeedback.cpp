/*
 * Shows a short floating "+amount" over a board object whenever a season mission's action task
 * counts a step. The manager listens to the mission progress event, makes one instance of the
 * template per accepted step and places it at the target. The component then runs by itself: it
 * rises, folds flat and destroys its own object. RegisterTemplate must have run first, since
 * without the template a step shows nothing.
 */
#include "features/royal_pass/beacon/SeasonBeaconFeedback.h"

#include <string>

#include "board/DrawnObject.h"
#include "features/beacons/BeaconMissionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweening.h"

namespace ashvale {
namespace {

// One flag for the whole process, so several Initialize calls still add a single listener; a
// second one would show each step twice.
bool& Subscribed() {
  static bool subscribed = false;
  return subscribed;
}

// Flattens the part to zero height and leaves its x and z scale alone. A part that is already gone
// is skipped.
void FoldY(const platform::Handle<platform::GameObject>& part, float seconds, platform::Ease ease) {
  if (platform::GameObject* object = part.Get()) {
    platform::Vector3 scale = object->transform().localScale();
    scale.y = 0.0f;
    (void)platform::Tweening::Scale(*object, scale, seconds, ease);
  }
}

}  // namespace

void Component_SeasonBeaconFeedback::Play(std::int32_t amount) {
  if (platform::TextLabel* text = amountTextReference.Get()) text->SetText("+" + std::to_string(amount));
  StartRoutine(Rise());
}

// Runs to a fixed timetable: the move takes 1.5 s, the fold runs from 1.5 s to 2.0 s, then the
// object goes. The waits repeat the tween lengths, so a changed tween time needs the same change
// in its wait.
platform::Routine Component_SeasonBeaconFeedback::Rise() {
  platform::Vector3 up = transform().position();
  up.y += 1.0f;
  platform::Tweening::MoveTo(gameObject(), up, 1.5f)->SetEase(platform::Ease::OutCubic);
  co_await platform::WaitForSeconds{1.5f};
  FoldY(iconSpriteReference, 0.5f, platform::Ease::InQuint);
  if (platform::TextLabel* text = amountTextReference.Get())
    FoldY(platform::Handle<platform::GameObject>(&text->gameObject()), 0.5f, platform::Ease::InQuint);
  co_await platform::WaitForSeconds{0.5f};
  // Must stay the last step, because it destroys the object this routine works on.
  engine().Destroy(&gameObject());
}

void SeasonBeaconFeedbackManager::Initialize(const platform::Vector3&, const platform::Vector3&) {
  if (Subscribed()) return;
  Subscribed() = true;
  BeaconMissionManager::OnSeasonMissionProgress.AddListener(
      platform::SerialEvent<BeaconTaskType, DrawnObject*, std::int32_t>::Listener::FromFunction(&OnGameAction));
}

void SeasonBeaconFeedbackManager::OnGameAction(BeaconTaskType type, DrawnObject* target, std::int32_t amount) {
  // A step without a target has no position to rise from and no engine to reach, so it is dropped
  // along with give steps.
  if (type == BeaconTaskType::Give || target == nullptr) return;
  platform::Engine& engine = target->gameObject().engine();
  if (!engine.HasTemplate(Component_SeasonBeaconFeedback::kTemplate)) return;
  // Made without a parent and placed once, so the text does not follow the target if that moves
  // afterwards.
  platform::GameObject* shown = engine.InstantiateTemplate(Component_SeasonBeaconFeedback::kTemplate, nullptr);
  if (shown == nullptr) return;
  shown->transform().SetPosition(target->RootObject().transform().position());
  auto* feedback = shown->GetComponent<Component_SeasonBeaconFeedback>();
  if (feedback == nullptr) {
    // Play is what leads to the object's destruction, so an instance without the component would
    // stay on the board unless it is destroyed here.
    engine.Destroy(shown);
    return;
  }
  feedback->Play(amount);
}

void SeasonBeaconFeedbackManager::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(Component_SeasonBeaconFeedback::kTemplate)) return;
  engine.RegisterTemplate(Component_SeasonBeaconFeedback::kTemplate, [](platform::GameObject& root) {
    auto* feedback = root.AddComponent<Component_SeasonBeaconFeedback>();
    platform::GameObject* icon = root.engine().CreateGameObject("Icon", &root.transform());
    feedback->iconSpriteReference = icon;
    platform::GameObject* text = root.engine().CreateGameObject("Amount", &root.transform());
    feedback->amountTextReference = text->AddComponent<platform::TextLabel>();
  });
}

}  // namespace ashvale

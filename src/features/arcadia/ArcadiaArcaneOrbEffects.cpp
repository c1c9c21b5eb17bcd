/*
 * Plays a burst where an orb was tapped and, on request, a trail that moves to the icon of the
 * arcane power bar. Play makes both from templates, which RegisterTemplates supplies where the
 * engine has none, and the tweens' completions destroy them. With a trail requested, the landing
 * event follows either the end of the flight or, if no trail could be made, Play itself.
 */
#include "features/arcadia/ArcadiaArcaneOrbEffects.h"

#include <string>

#include "assets/PrefabDB.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/arcadia/ArcadiaArcaneProgressBar.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "game/Game.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/tween/ValueTween.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

void RaiseLanded() {
  if (Game* game = Game::Instance()) game->SystemEventManager().RaiseEvent(SystemEventType::OnArcaneOrbVFXCompleted);
}

// Tests for the template first, so a missing effect is an ordinary null result that both uses in
// Play handle.
platform::GameObject* CreateEffect(platform::Engine& engine, const std::string& name, const platform::Vector3& at) {
  if (!engine.HasTemplate(name)) return nullptr;
  platform::GameObject* effect = PrefabDB::Instantiate(name);
  if (effect) effect->transform().SetPosition(at);
  return effect;
}

}  // namespace

void ArcadiaArcaneOrbEffects::Play(DrawnObject& orb, bool trailToBar) {
  platform::Engine* engine = platform::Engine::Current();
  const MatchObjectDefinition* definition = orb.Definition();
  const auto [burstName, trailName] =
      ArcadiaUtils::GetArcaneOrbVFXPrefabNames(definition ? std::string_view(definition->PrefabName) : std::string_view());
  const platform::Vector3 at{orb.X(), orb.Y(), orb.Z()};
  if (engine) {
    if (platform::GameObject* burst = CreateEffect(*engine, burstName, at)) {
      const platform::Handle<platform::GameObject> handle(burst);
      // The tween has no setter and changes nothing: it only serves as a timer that removes the
      // burst after k_burstSeconds. The handle gives null if the burst has gone by then.
      platform::ValueTween::Start(*burst, 0.0f, 1.0f, k_burstSeconds, platform::Ease::Linear, nullptr)
          ->SetOnComplete([handle] {
            if (platform::GameObject* live = handle.Get()) live->engine().Destroy(live);
          });
    }
  }
  if (!trailToBar) return;
  platform::GameObject* trail = engine ? CreateEffect(*engine, trailName, {at.x, at.y, 0.0f}) : nullptr;
  if (!trail) {
    RaiseLanded();
    return;
  }
  // Without a bar or an icon the target stays the trail's own start, so the trail rests there for
  // k_trailSeconds and the landing is still raised. Start and target both have z 0, which keeps
  // the flight in one plane.
  platform::Vector3 target{at.x, at.y, 0.0f};
  const ArcadiaArcaneProgressBar* bar = ArcadiaArcaneProgressBar::Instance();
  if (const platform::GameObject* icon = bar ? bar->iconSprite.Get() : nullptr) {
    target = GuiManager::GetWorldPositionOfGUI(*icon, platform::Camera::Main());
    target.z = 0.0f;
  }
  const platform::Handle<platform::GameObject> handle(trail);
  platform::Tweening::MoveTo(*trail, target, k_trailSeconds)->SetOnComplete([handle] {
    if (platform::GameObject* live = handle.Get()) live->engine().Destroy(live);
    RaiseLanded();
  });
}

void ArcadiaArcaneOrbEffects::RegisterTemplates(platform::Engine& engine) {
  for (int orb = 1; orb <= 5; ++orb) {
    for (const char* kind : {"ArcaneBurst_Orb_", "ArcaneTrail_Orb_"}) {
      const std::string name = kind + std::to_string(orb);
      // Templates already registered under a name such as "ArcaneTrail_Orb_3" are kept, so a
      // repeated call adds nothing.
      if (engine.HasTemplate(name)) continue;
      engine.RegisterTemplate(name, [](platform::GameObject& root) { root.AddComponent<platform::ParticleSystem>(); });
    }
  }
}

}  // namespace ashvale

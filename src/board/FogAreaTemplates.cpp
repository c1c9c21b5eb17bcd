#include "board/FogAreaTemplates.h"

#include <memory>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/Component_ArcaneFogArea.h"
#include "board/Component_BaseAnimTween.h"
#include "board/Component_FogArea.h"
#include "board/Component_RelicFogArea.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/StateAnimation.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {
namespace {

// The length of the indicators' lock animation, whose end starts the clearing.
constexpr double k_lockAnimationSeconds = 1.0;
// One swell of a complete area's indicator, and how far it swells.
constexpr float k_pulseSeconds = 0.6f;
constexpr float k_pulseScale = 1.15f;
// The area's object stands off the grid, over its fog: a touch finds it by this box where its
// indicator is drawn (the goal text with its icon, in world units: about the 1.7 x 0.87 of a cell).
// It is kept that small so that the fogged cells around it, and open land at the fog's edge, stay
// as they are to a touch; the area switches it off while its indicator is hidden or it clears.
constexpr platform::Vector2 k_hitBoxSize{1.8f, 0.9f};

void AddHitBox(platform::GameObject& go) {
  go.AddComponent<platform::BoxCollider2D>()->SetSize(k_hitBoxSize);
}

// The area's indicator states; the end of its lock animation calls the area back.
template <class Area>
platform::StateAnimation* AddStateAnimation(platform::GameObject& go, Area& area) {
  platform::GameObject* indicator = go.engine().CreateGameObject("Indicator", &go.transform());
  auto* animation = indicator->AddComponent<platform::StateAnimation>();
  animation->SetStateLength(Area::k_stateLockAnimation, k_lockAnimationSeconds);
  const platform::Handle<Area> owner(&area);
  animation->onStateEnded = [owner](const std::string& state) {
    if (Area* a = owner.Get(); a && state == Area::k_stateLockAnimation) a->LockAnimationEndCallback();
  };
  return animation;
}

// The indicator's pulse: the indicator breathes in scale while its goal is complete (switched off
// until then).
Component_GameObjBaseAnimTween* AddPulser(platform::GameObject& go) {
  platform::GameObject* pulse = go.engine().CreateGameObject("TweenPulser", &go.transform());
  auto* pulser = pulse->AddComponent<Component_GameObjBaseAnimTween>();
  pulser->m_animTimeScale = k_pulseSeconds;
  pulser->m_TweenScale = k_pulseScale;
  pulser->SetEnabled(false);
  return pulser;
}

}  // namespace

void FogAreaTemplates::RegisterFor(platform::Engine& engine) {
  for (const std::string_view name :
       {FogMap::k_fogAreaTemplate, FogMap::k_dragonHouseFogAreaTemplate, FogMap::k_cloudDungeonFogAreaTemplate}) {
    const std::string key(name);
    if (engine.HasTemplate(key)) continue;
    std::shared_ptr<const MatchObjectDefinition> definition = Board::SceneContext().Definitions()[key];
    engine.RegisterTemplate(key, [definition](platform::GameObject& go) {
      DrawnObject* drawn = go.AddComponent<DrawnObject>();
      if (definition) drawn->SetDefinition(definition);
      auto* area = go.AddComponent<Component_FogArea>();
      area->TweenPulser = AddPulser(go);
      AddHitBox(go);
    });
  }
  // The realm level's arcane and relic fog areas.
  const auto definitionOf = [](std::string_view name) { return Board::SceneContext().Definitions()[std::string(name)]; };
  if (!engine.HasTemplate(std::string(FogMap::k_arcaneFogAreaTemplate))) {
    engine.RegisterTemplate(std::string(FogMap::k_arcaneFogAreaTemplate),
                            [definition = definitionOf(FogMap::k_arcaneFogAreaTemplate)](platform::GameObject& go) {
                              DrawnObject* drawn = go.AddComponent<DrawnObject>();
                              if (definition) drawn->SetDefinition(definition);
                              auto* area = go.AddComponent<Component_ArcaneFogArea>();
                              area->_stateAnimation = AddStateAnimation(go, *area);
                              platform::GameObject* text = go.engine().CreateGameObject("RequiredLevel", &go.transform());
                              area->_requiredLevelText = text->AddComponent<platform::TextLabel>();
                              AddHitBox(go);
                            });
  }
  if (!engine.HasTemplate(std::string(FogMap::k_relicFogAreaTemplate))) {
    engine.RegisterTemplate(std::string(FogMap::k_relicFogAreaTemplate),
                            [definition = definitionOf(FogMap::k_relicFogAreaTemplate)](platform::GameObject& go) {
                              DrawnObject* drawn = go.AddComponent<DrawnObject>();
                              if (definition) drawn->SetDefinition(definition);
                              auto* area = go.AddComponent<Component_RelicFogArea>();
                              area->_stateAnimation = AddStateAnimation(go, *area);
                              platform::GameObject* look = go.engine().CreateGameObject("Rarity", &go.transform());
                              area->_fogUIStateAnimation = look->AddComponent<platform::StateAnimation>();
                              platform::GameObject* frame = go.engine().CreateGameObject("Frame", &go.transform());
                              frame->AddComponent<platform::SpriteRenderer>();
                              area->_outerObject = frame;
                              platform::GameObject* relic = go.engine().CreateGameObject("Relic", &go.transform());
                              relic->AddComponent<platform::SpriteRenderer>();
                              area->_requiredRelicObject = relic;
                              AddHitBox(go);
                            });
  }
}

}  // namespace ashvale

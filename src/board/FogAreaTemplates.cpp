#include "board/FogAreaTemplates.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/Component_ArcaneFogArea.h"
#include "board/Component_BaseAnimTween.h"
#include "board/Component_FogArea.h"
#include "board/Component_RelicFogArea.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "ui/anim/StateAnimation.h"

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

// The indicator's authored looks. Each state shows one of its parts ("Lock", "Open", "Tooltip"):
//   Locked, Unlocked, Tooltip  that part alone, at full size;
//   Hidden                     no part;
//   LockAnimation              the lock's clip, while the lock shrinks to nothing over the clip's
//                              length; the end of that shrink is the end the area waits for.
platform::GameObject* AddPart(platform::GameObject& indicator, const char* name) {
  platform::GameObject* part = indicator.engine().CreateGameObject(name, &indicator.transform());
  part->AddComponent<platform::SpriteRenderer>();
  return part;
}

StateActionModel ShowAction(platform::GameObject* part, bool active) {
  StateActionModel action;
  action.uiAction = UiAction::SetActive;
  action.setActiveActionData = std::make_shared<SetActiveActionData>(SetActiveActionData{part, active});
  return action;
}

StateActionModel ScaleAction(platform::GameObject* part, float scale, float seconds) {
  StateActionModel action;
  action.uiAction = UiAction::TweenTransform;
  auto data = std::make_shared<TweenTransformActionData>();
  data->TweenType = TweenTransformType::Scale;
  data->Target = part;
  data->TargetVector = {scale, scale, scale};
  data->Duration = seconds;
  action.tweenTransformActionData = std::move(data);
  return action;
}

StateActionModel ClipAction(const char* clip) {
  StateActionModel action;
  action.uiAction = UiAction::PlayAnimation;
  auto data = std::make_shared<AnimationActionData>();
  data->Clip = clip;
  data->Weight = 1.0f;
  action.animationActionData = std::move(data);
  return action;
}

StateModel ShowOnly(const std::string& state, const std::vector<platform::GameObject*>& parts, platform::GameObject* shown) {
  StateModel model;
  model.State = state;
  model.StateActionModels.emplace();
  for (platform::GameObject* part : parts) model.StateActionModels->push_back(ShowAction(part, part == shown));
  if (shown) {
    StateActionModel reset;
    reset.uiAction = UiAction::SetTransformProperty;
    auto data = std::make_shared<SetPropertyActionData>();
    data->Targets = std::vector<platform::Handle<platform::GameObject>>{shown};
    for (const PropertyType axis : {PropertyType::ScaleX, PropertyType::ScaleY}) {
      data->TransformType = axis;
      data->Value = 1.0f;
      reset.setPropertyActionData = std::make_shared<SetPropertyActionData>(*data);
      model.StateActionModels->push_back(reset);
    }
  }
  return model;
}

template <class Area>
StateAnimation* AddStateAnimation(platform::GameObject& go) {
  platform::GameObject* indicator = go.engine().CreateGameObject("Indicator", &go.transform());
  platform::GameObject* lock = AddPart(*indicator, "Lock");
  platform::GameObject* open = AddPart(*indicator, "Open");
  platform::GameObject* tooltip = AddPart(*indicator, "Tooltip");
  const std::vector<platform::GameObject*> parts{lock, open, tooltip};
  auto* clips = indicator->AddComponent<platform::Animation>();
  clips->AddClip(Area::k_stateLockAnimation, static_cast<float>(k_lockAnimationSeconds));

  std::vector<StateModel> states;
  states.push_back(ShowOnly(Area::k_stateLocked, parts, lock));
  states.push_back(ShowOnly(Area::k_stateUnlocked, parts, open));
  states.push_back(ShowOnly("Tooltip", parts, tooltip));
  states.push_back(ShowOnly("Hidden", parts, nullptr));
  StateModel unlocking = ShowOnly(Area::k_stateLockAnimation, parts, lock);
  unlocking.StateActionModels->push_back(ClipAction(Area::k_stateLockAnimation));
  unlocking.StateActionModels->push_back(ScaleAction(lock, 0.0f, static_cast<float>(k_lockAnimationSeconds)));
  states.push_back(std::move(unlocking));
  return indicator->AddComponent<StateAnimation>(std::move(states));
}

// The relic area's rarity look: the frame takes the rarity's colour.
StateAnimation* AddRarityLook(platform::GameObject& go) {
  platform::GameObject* look = go.engine().CreateGameObject("Rarity", &go.transform());
  auto* frame = look->AddComponent<platform::SpriteRenderer>();
  struct Rarity {
    const char* name;
    platform::Color color;
  };
  static constexpr Rarity kRarities[] = {{"Common", {0.8f, 0.8f, 0.8f, 1.0f}},  {"Uncommon", {0.4f, 0.85f, 0.4f, 1.0f}},
                                         {"Rare", {0.3f, 0.55f, 1.0f, 1.0f}},     {"Epic", {0.7f, 0.35f, 0.95f, 1.0f}},
                                         {"Legendary", {1.0f, 0.75f, 0.2f, 1.0f}}};
  std::vector<StateModel> states;
  for (const Rarity& rarity : kRarities) {
    StateModel model;
    model.State = rarity.name;
    StateActionModel tint;
    tint.uiAction = UiAction::SetGraphicColor;
    tint.SetImageColorActionModel = std::make_shared<SetImageColorActionModel>();
    tint.SetImageColorActionModel->SpriteRenderer = frame;
    tint.SetImageColorActionModel->Color = rarity.color;
    model.StateActionModels = std::vector<StateActionModel>{tint};
    states.push_back(std::move(model));
  }
  return look->AddComponent<StateAnimation>(std::move(states));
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

void FogAreaTemplates::RegisterFor(platform::Engine& engine, const BoardContext& context) {
  for (const std::string_view name :
       {FogMap::k_fogAreaTemplate, FogMap::k_dragonHouseFogAreaTemplate, FogMap::k_cloudDungeonFogAreaTemplate}) {
    const std::string key(name);
    if (engine.HasTemplate(key)) continue;
    std::shared_ptr<const MatchObjectDefinition> definition = context.Definitions()[key];
    engine.RegisterTemplate(key, [definition](platform::GameObject& go) {
      DrawnObject* drawn = go.AddComponent<DrawnObject>();
      if (definition) drawn->SetDefinition(definition);
      auto* area = go.AddComponent<Component_FogArea>();
      area->TweenPulser = AddPulser(go);
      AddHitBox(go);
    });
  }
  // The realm level's arcane and relic fog areas.
  const auto definitionOf = [&context](std::string_view name) { return context.Definitions()[std::string(name)]; };
  if (!engine.HasTemplate(std::string(FogMap::k_arcaneFogAreaTemplate))) {
    engine.RegisterTemplate(std::string(FogMap::k_arcaneFogAreaTemplate),
                            [definition = definitionOf(FogMap::k_arcaneFogAreaTemplate)](platform::GameObject& go) {
                              DrawnObject* drawn = go.AddComponent<DrawnObject>();
                              if (definition) drawn->SetDefinition(definition);
                              auto* area = go.AddComponent<Component_ArcaneFogArea>();
                              area->_stateAnimation = AddStateAnimation<std::remove_reference_t<decltype(*area)>>(go);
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
                              area->_stateAnimation = AddStateAnimation<std::remove_reference_t<decltype(*area)>>(go);
                              area->_fogUIStateAnimation = AddRarityLook(go);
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

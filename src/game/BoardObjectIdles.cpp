/*
 * Chooses the idle motion for a board object from its definition and copies it onto the tween
 * component of its template. For makes the choice by testing categories in a fixed order, and
 * small builder functions supply the numbers. AttachTo calls For and writes the result into the
 * component, so the rules and the engine object meet only there.
 */
#include "game/BoardObjectIdles.h"

#include <initializer_list>

#include "board/Component_BaseAnimTween.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

namespace {

// Answers true at the first category that matches; an empty list gives false.
bool HasAny(const MatchObjectDefinition& definition, std::initializer_list<CategoryID> categories) {
  for (CategoryID category : categories)
    if (definition.HasCategory(category)) return true;
  return false;
}

// Each builder sets just the values its motion needs. What it leaves at zero stays without
// movement, so this one turns the object but neither shifts nor jitters it.
BoardObjectIdles::Idle Sway() {
  BoardObjectIdles::Idle idle;
  idle.animTimeRot = 1.4f;
  idle.tweenRot = 3.0f;
  return idle;
}

BoardObjectIdles::Idle Wobble() {
  BoardObjectIdles::Idle idle;
  idle.jitterAmount = {0.05f, 0.0f};
  idle.jitterDelayRange = {2.0f, 6.0f};
  return idle;
}

BoardObjectIdles::Idle Twitch() {
  BoardObjectIdles::Idle idle;
  idle.jitterAmount = {0.03f, 0.03f};
  idle.jitterDelayRange = {4.0f, 8.0f};
  return idle;
}

BoardObjectIdles::Idle Bob() {
  BoardObjectIdles::Idle idle;
  idle.animTimePos = 1.5f;
  idle.tweenPosY = 0.04f;
  return idle;
}

BoardObjectIdles::Idle Drift() {
  BoardObjectIdles::Idle idle;
  idle.animTimePos = 2.5f;
  idle.tweenPosX = 0.06f;
  idle.tweenPosY = 0.03f;
  return idle;
}

}  // namespace

std::optional<BoardObjectIdles::Idle> BoardObjectIdles::For(const MatchObjectDefinition& definition) {
  // Fog lies off the grid over the closed land; the fog map lets a few of its pieces drift.
  if (definition.HasCategory(CategoryID::Fog)) return Drift();
  // Fog has to be tested before this line, or fog that needs no cell would end here without its
  // drift. Dead plants leave here too, so one that also counts as Flowers gets no sway.
  if (!definition.RequiresCellPlacement || definition.HasCategory(CategoryID::DeadPlants)) return std::nullopt;
  if (HasAny(definition, {CategoryID::Flowers, CategoryID::LifeFlowers, CategoryID::Bushes, CategoryID::PrismFlowers,
                          CategoryID::ForgottenFlowers}))
    return Sway();
  // The first match wins from here on: an egg that is also in Riches wobbles and does not twitch.
  if (definition.IsEgg || HasAny(definition, {CategoryID::Eggs, CategoryID::MysteryEggs})) return Wobble();
  if (HasAny(definition, {CategoryID::TreasureChests, CategoryID::Riches, CategoryID::Nests})) return Twitch();
  return Bob();
}

void BoardObjectIdles::AttachTo(platform::GameObject& object, const MatchObjectDefinition& definition) {
  const std::optional<Idle> idle = For(definition);
  // An object that already carries the component keeps its own values, which also makes a second
  // call harmless.
  if (!idle || object.GetComponent<Component_BaseAnimTween>()) return;
  auto* tween = object.AddComponent<Component_BaseAnimTween>();
  tween->m_animTimePos = idle->animTimePos;
  tween->m_TweenPosX = idle->tweenPosX;
  tween->m_TweenPosY = idle->tweenPosY;
  tween->m_animTimeRot = idle->animTimeRot;
  tween->m_TweenRot = idle->tweenRot;
  tween->m_RotLoop = idle->rotLoop;
  tween->m_jitterAmount = idle->jitterAmount;
  tween->m_jitterDelayRange = idle->jitterDelayRange;
  // A fog object rests until the fog map picks it as one of the few it animates.
  if (definition.HasCategory(CategoryID::Fog)) tween->m_enabled = false;
}

}  // namespace ashvale

/*
 * Turns the game's actions into tip dialogs. Loading an event replaces the stored triggers, and
 * the listener passes an action on only while the player is in the event's playable level. The
 * action then runs through the stored narratives in list order; a trigger that fits offers its ids
 * to the show function, whose answer decides whether the search goes on.
 */
#include "features/liveevents/QVEventNarrativeManager.h"

#include <algorithm>
#include <string>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "game/GameActionHandler.h"
#include "game/GameData.h"
#include "game/tips/table/TomeTipManager.h"

namespace ashvale {

void QVEventNarrativeManager::SetupNarrative(const QVEventDefinition* definition) {
  if (!definition) {
    ErrorReporting::RecordException("QVEventNarrativeManager", "Tried to load timed offer with null event definition!",
                                     ErrorKeys{});
    return;
  }
  // Replaces the whole list, so triggers of the event loaded before cannot fire in this one.
  _triggers = definition->GetNarrative();
  if (!_subscribed) {
    GameActionHandler::OnAction.AddListener(&QVEventNarrativeManager::OnGameAction);
    _subscribed = true;
  }
}

void QVEventNarrativeManager::OnGameAction(GameActionTypeID actionId, DrawnObject* target, std::int32_t actionCount) {
  if (QVEventManager::IsPlayerInEventLevelAndEventIsPlayable()) TryShowActionNarrative(actionId, target, actionCount);
}

// Unlike the game's action filter: the chain plays no part, the action step is a minimum and the
// level must match exactly. An action without a target passes the definition tests, but not a
// category test.
bool QVEventNarrativeManager::Matches(const QVEventNarrativeTrigger& trigger, DrawnObject* target,
                                      std::int32_t actionCount) {
  const MatchObjectDefinition* definition = target ? target->Definition() : nullptr;
  if (trigger.PrefabName && definition && definition->PrefabName != *trigger.PrefabName) return false;
  // Level 0 asks for no particular level; a trigger of level 3 fits neither level 2 nor level 4.
  if (trigger.Level != 0 && definition && definition->ItemLevel != trigger.Level) return false;
  if (trigger.Category != CategoryID::ANY && (!target || !target->HasCategory(trigger.Category))) return false;
  // The target's chain key is looked up as a breed id. A chain that belongs to no breed fails here
  // too.
  if (trigger.BreedRarity != RarityID::NONE && definition &&
      std::none_of(GameData::breeds.begin(), GameData::breeds.end(), [&](const DragonBreed& breed) {
        return breed.id == definition->m_locKey_Chain && breed.rarity == trigger.BreedRarity;
      }))
    return false;
  // With a step of 3, the second action fails, and the third and later ones pass.
  return actionCount >= trigger.ActionStep;
}

void QVEventNarrativeManager::TryShowActionNarrative(GameActionTypeID actionId, DrawnObject* target,
                                                     std::int32_t actionCount) {
  if (!_triggers) return;
  // Chosen once per action, so a replacement set through SetShowTip takes effect from the next
  // action.
  const ShowTip show = s_showTip ? s_showTip : ShowTip([](std::string_view id) { return TomeTipManager::ShowDialog(id); });
  for (const QVEventActionNarrative& narrative : *_triggers) {
    if (narrative.Action != actionId || !narrative.Triggers) continue;
    for (const QVEventNarrativeTrigger& trigger : *narrative.Triggers) {
      if (!Matches(trigger, target, actionCount)) continue;
      const std::string ids = trigger.NarrativeId.value_or("");
      std::size_t start = 0;
      // For "a,b" the first round offers "a" and moves start to 2; the second finds no comma,
      // offers "b" up to the end and sets start to 4, past the size of 3, which ends the loop.
      while (start <= ids.size()) {
        const std::size_t comma = std::min(ids.find(',', start), ids.size());
        // A refused id leads to the next id, then to later triggers and narratives that match.
        if (show(std::string_view(ids).substr(start, comma - start))) return;
        start = comma + 1;
      }
    }
  }
}

}  // namespace ashvale

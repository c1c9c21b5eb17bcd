// Coins and stone handed to the player as pickups for the camp.

#include <string>

#include "board/BoardContext.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/PlacementServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "economy/Currencies.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// Makes the pickups as one orb object, which then takes one of two routes. In a home area it stays
// on the board at the screen centre. Elsewhere it is offered to the rewards saved for
// k_homeLevelID and destroyed whether or not they take it, so there the object does not outlive
// the call.
void LootOrb::CreateCurrencyInCamp(const BoardSite& site, CurrencyID type, std::int64_t amount, const ItemSource& source,
                                   LootOrbSource lootOrbSource) {
  LootOrb* orb = CreateCurrencyPickupsOrb(site, type, amount, source, lootOrbSource);
  DrawnObject* object = orb != nullptr ? orb->Object() : nullptr;
  if (object == nullptr) return;
  const BoardContext& context = site.Context();
  if (context.Game().InAHomeArea()) {
    object->SetRootPosition(GlobalsSceneUtils::GetScreenCenter_WorldSpace());
    object->UpdateZ(ForceUpdate::Yes);
    return;
  }
  object->SetLabel(k_orbPackLabelTerm);
  if (!context.Placement().AddItemToSavedBringHomeRewards(Globals::k_homeLevelID, *object)) {
    // The credit is the summed Strength of the orb's items: pickups of 100, 100 and 50 give 250,
    // and an item without a definition adds nothing. It is summed while the orb's object still
    // exists.
    std::int64_t value = 0;
    for (const Item& item : orb->Items())
      if (const auto definition = context.Definitions()[item.PrefabName])
        value += static_cast<std::int64_t>(definition->Strength);
    platform::EngineLog::LogError("The bring-home rewards could not take " + std::to_string(value) + " " +
                                  CurrencyIDName(type) + " as pickups; they are credited to the wallet.");
    CreditKeepingTheRest(site, type, value);
  }
  object->DestroyDrawnObject_Immediate(DeathReasonID::None);
}

}  // namespace ashvale

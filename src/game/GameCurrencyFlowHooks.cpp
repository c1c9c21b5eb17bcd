/*
 * Fills the wallet's callbacks with answers from the game and installs the completed set.
 * Callbacks that need the root capture the link and resolve it at each call, so they cope with a
 * root that is gone; the others use static state. Earn and spend events are translated here into
 * the analytics helper's arguments.
 */
#include "game/GameCurrencyFlowHooks.h"

#include <cstdint>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/InnerMetrics.h"
#include "game/Level.h"
#include "game/shop/AnalyticsItems.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"
#include "services/Track.h"

namespace ashvale {

void GameCurrencyFlowHooks::Install(const GameRootLink& link) {
  // Starts from the services already installed, so members not assigned below keep what was put in
  // them earlier.
  WalletServices wallet = Currencies::Services();
  wallet.inWorld = [] { return GamePlace::InWorld(); };
  wallet.inADragonHouseArea = [link] { return GamePlace(link.Get()).InADragonHouseArea(); };
  wallet.inArcadiaLevel = [link] { return GamePlace(link.Get()).InArcadiaLevel(); };
  // The realm's gem shop, while the realm has filled it.
  if (GameContext::FeaturesOf(link.Get()).arcadia.openGemShop)
    wallet.openArcadiaGemShop = [link](bool fromCannotAfford) {
      // Whether the callback exists is settled at installation, but the hook behind it is looked
      // up anew here, so a hook emptied later makes the call do nothing.
      if (const auto& open = GameContext::FeaturesOf(link.Get()).arcadia.openGemShop) open(fromCannotAfford);
    };
  wallet.unlockedAnyCamps = [] { return Level::UnlockedAnyCamps; };
  wallet.requestLoadHome = [link] {
    if (GameRoot* game = link.Get()) game->Request_LoadHome();
  };
  wallet.saveEssentials = [] { QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true)); };
  wallet.addGemsSpent = [](std::int64_t gems) { InnerMetrics::AddGemsSpent(gems); };
  wallet.trackSpendGemsRefillChalices = [](std::int64_t gems) {
    // Clamped before it is narrowed to 32 bits: 3,000,000,000 gems are tracked as 2,147,483,647
    // instead of an unrelated number.
    Track::SpendGems_RefillChalices(static_cast<std::int32_t>(std::min<std::int64_t>(gems, INT32_MAX)));
  };
  wallet.objectDefinition = [](std::string_view name) -> std::shared_ptr<const MatchObjectDefinition> {
    const auto* found = MatchObjectDefinition::Definitions.Find(std::string(name));
    // An unknown name gives a null definition, which the wallet's side has to expect.
    return found ? *found : nullptr;
  };
  // The level the economy events name: the current level's id, empty outside a level.
  wallet.currentLevelId = [link] { return GamePlace(link.Get()).CurrentLevelId(); };
  // Every credit and charge of the wallet, and the spends the features pass, as economy events; the
  // source's template name gives the item fields.
  wallet.sendEconEarnEvent = [](const EconEarnEvent& event) {
    const auto item = AnalyticsItems::Named(event.objectDefinition);
    // An empty offer id is passed as null, so the event can tell no offer from a named one.
    QVAnalyticsHelper::SendEconEarnEvent(event.currency, static_cast<std::int32_t>(event.earnType), event.levelId,
                                         AnalyticsView(item), event.itemId, event.amount, {}, {},
                                         event.offerId.empty() ? nullptr : &event.offerId);
  };
  wallet.sendEconSpendEvent = [](const EconSpendEvent& event) {
    const auto item = AnalyticsItems::Named(event.objectDefinition);
    QVAnalyticsHelper::SendEconSpendEvent(event.currency, static_cast<std::int32_t>(event.spendType), event.levelId,
                                          AnalyticsView(item), event.itemId, event.amount, event.objectName,
                                          event.objectFID, event.location);
  };
  // Installed in one step at the end, so the wallet is not given a half-filled set.
  Currencies::InstallServices(std::move(wallet));
}

}  // namespace ashvale

/*
 * Supplies the game's own answers for what the missions' world map asks of its surroundings, such
 * as templates, analytics, the gem shop and the way home. Defaults builds a full set of small
 * functions that look up the game's singletons and static helpers when called, not when the set is
 * made. WithDefaults lays the caller's functions over that set, so a screen gets a filled member
 * wherever the caller left one empty.
 */
#include "features/dragon_missions/ui/DragonMissionsMapServices.h"

#include <memory>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "features/dragon_missions/ui/DragonMissionsInfoDefinition.h"
#include "game/Game.h"
#include "game/LevelStats.h"
#include "game/LevelUtils.h"
#include "game/hud/Component_NGUI_PremiumPurchaseButton.h"
#include "services/LevelAnalyticsEvents.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "features/dens/DensUI.h"

namespace ashvale {
namespace {

// Shared by the start and the end event, so that both report the same level.
constexpr const char* kLevelName = "dragon_missions_hub";

// Joins the three values the map passes in with the level statistics as they stand at the moment
// of the call, so it has to run before those statistics are reset for another level.
void SendEndLevel(float secondsOnMap, int activeMissions, int idleSeconds) {
  const LevelStats& s = LevelUtils::Stats();
  EndLevelEventData e;
  e.i_levelEndState = static_cast<std::int32_t>(EnumLevelEndStatus::DRAGON_MISSIONS);
  e.i_level = kLevelName;
  e.i_duration = secondsOnMap;
  e.i_mergeCount = s.mergeCount;
  e.i_movesCount = s.movesCount;
  e.i_orderCount = s.orderCount;
  e.i_comboCount = s.comboCount;
  e.i_coinsEarned = s.coinsEarned;
  e.i_gemsEarned = s.gemsEarned;
  e.i_stonesEarned = s.stonesEarned;
  e.i_noOfTilesHealedByMerge = s.noOfTilesHealedByMerge;
  e.i_noOfTilesHealedByHearts = s.noOfTilesHealedByHearts;
  e.i_noOfTilesHealedByBoosters = s.noOfTilesHealedByBoosts;
  e.i_noOfTilesHealedAutomaticallyAtEnd = s.noOfTilesHealedByAutomaticallyAtEnd;
  e.i_totalDeadTiles = s.totalDeadLandLeft;
  e.i_totalSuperDeadLandLeft = s.totalSuperDeadLandLeft;
  e.i_noOfTilesHealed = s.noOfTilesHealed;
  e.i_noActiveDmMissions = activeMissions;
  e.i_dmIdleDuration = idleSeconds;
  QVAnalyticsHelper::SendEndLevelEvent(e);
}

DragonMissionsMapServices Defaults() {
  DragonMissionsMapServices d;
  d.templateExists = [](const std::string& name) { return PrefabDB::PrefabExists(name); };
  d.instantiate = [](const std::string& name, platform::Transform* parent) {
    return PrefabDB::Instantiate(name, parent);
  };
  // True for a dragon in the Undiscovered state alone. A name with no definition, a template that
  // is no dragon and a dragon in another state all give false.
  d.isUndiscoveredDragon = [](const std::string& name) {
    const std::shared_ptr<MatchObjectDefinition> definition = MatchObjectDefinition::Definitions[name];
    return definition && definition->IsADragon() &&
           definition->m_discoveryState == DiscoveryItemStateID::Undiscovered;
  };
  // No completion callback is passed, so the caller gets no word when the templates have loaded.
  d.preloadTemplates = [](const std::vector<std::string>& names) { PrefabDB::GetPrefabsAsync(names, nullptr); };
  d.sendBeaconFunnel = [](const std::string& type) { QVAnalyticsHelper::SendDMBeaconFunnelEvent(type); };
  d.sendWorldFunnel = [](const std::string& step, const std::string& worldId, int required, int progress) {
    QVAnalyticsHelper::SendDMWorldFunnelEvent(step, worldId, required, progress);
  };
  d.sendStartLevel = [] {
    StartLevelEventData e;
    e.i_level = kLevelName;
    // The event's coin field carries the Emblems amount, and its gem field below carries the
    // Premium one.
    e.i_currentCoin = Currencies::GetCurrencyAmount(CurrencyID::Emblems);
    e.i_currentGem = Currencies::GetCurrencyAmount(CurrencyID::Premium);
    e.i_currentStone = Currencies::GetCurrencyAmount(CurrencyID::Stone);
    QVAnalyticsHelper::SendStartLevelEvent(e);
  };
  d.sendEndLevel = &SendEndLevel;
  d.loadHome = [] {
    // Without a running Game the request is dropped.
    if (Game* game = Game::Instance()) game->Request_LoadHome();
  };
  d.showInfo = [] {
    PopupManager::Show(std::make_shared<DragonMissionsInfoDefinition>(), PopupAdditionMode::STACK);
  };
  d.openGemShop = [] { Component_NGUI_PremiumPurchaseButton::OpenGemShopOfPlace(); };
  d.setDensOverlayShown = [](bool shown) { DensUI::SetOverlayShown(shown); };
  return d;
}

}  // namespace

// The parameter is taken by value so that its functions can be moved out. A caller who sets only
// loadHome gets that one back together with the eleven other defaults. A member added to the
// struct needs a line in Defaults and one here; without the line here, the caller's function would
// be ignored and the default used.
DragonMissionsMapServices DragonMissionsMapServices::WithDefaults(DragonMissionsMapServices services) {
  DragonMissionsMapServices s = Defaults();
  if (services.templateExists) s.templateExists = std::move(services.templateExists);
  if (services.instantiate) s.instantiate = std::move(services.instantiate);
  if (services.isUndiscoveredDragon) s.isUndiscoveredDragon = std::move(services.isUndiscoveredDragon);
  if (services.preloadTemplates) s.preloadTemplates = std::move(services.preloadTemplates);
  if (services.sendBeaconFunnel) s.sendBeaconFunnel = std::move(services.sendBeaconFunnel);
  if (services.sendWorldFunnel) s.sendWorldFunnel = std::move(services.sendWorldFunnel);
  if (services.sendStartLevel) s.sendStartLevel = std::move(services.sendStartLevel);
  if (services.sendEndLevel) s.sendEndLevel = std::move(services.sendEndLevel);
  if (services.loadHome) s.loadHome = std::move(services.loadHome);
  if (services.showInfo) s.showInfo = std::move(services.showInfo);
  if (services.openGemShop) s.openGemShop = std::move(services.openGemShop);
  if (services.setDensOverlayShown) s.setDensOverlayShown = std::move(services.setDensOverlayShown);
  return s;
}

}  // namespace ashvale

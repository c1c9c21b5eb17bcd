/*
 * Assembles the set of functions through which the missions' screens reach the rest of the game.
 * Make starts from the defaults, lays the caller's functions over them and has the map's and the
 * prep dialog's sets completed by their own WithDefaults. The result is shared and read-only, so
 * many screens can hold the same one. Unset is the stand-by for a screen that holds no set: its
 * functions log an error through Unmade and return a harmless answer where one is needed.
 */
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

#include <utility>

#include "assets/audio/AudioManager.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "economy/rewards/RenewableCurrencyManager.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "game/Game.h"
#include "game/PopupFactory.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// Fills the screens' common members only. The nested map and prep sets are left as constructed,
// and Make completes them.
DragonMissionsUIServices Defaults() {
  DragonMissionsUIServices d;
  d.anyTutorialShowing = [] { return TomeTipManager::AnyTutorialShowing(); };
  d.showEnergyRefill = [](std::function<void(std::int32_t)> onPurchase) {
    // With no Game running no offer opens, and onPurchase is dropped without being called.
    if (Game* game = Game::Instance())
      game->Renewables().ShowRefillCurrencyPopup(CurrencyID::DragonMission_Energy, nullptr, std::move(onPurchase));
  };
  d.sendRefillSpend = [](std::int32_t gems) {
    const WalletServices& wallet = Currencies::Services();
    // The wallet may have no hook for spend events; then there is nobody to send to, and the event
    // isn't built.
    if (!wallet.sendEconSpendEvent) return;
    EconSpendEvent event;
    // The amount is counted in gems, so the currency is Premium and not the energy that was
    // bought.
    event.currency = CurrencyID::Premium;
    event.spendType = EnumEconSpendType::DM_REFILL_ENERGY;
    event.levelId = wallet.CurrentLevelId();
    event.amount = gems;
    event.location = DragonMissionsManager::kSpendLocation;
    wallet.sendEconSpendEvent(event);
  };
  d.openPrep = [](const std::string& missionId, std::function<void()> onClosed) {
    PopupFactory::ShowDragonMissionsPrep(missionId, std::move(onClosed));
  };
  d.openHub = [](const std::string& worldId, std::function<void()> onClosed) {
    PopupFactory::ShowDragonMissions(worldId, std::move(onClosed));
  };
  d.playSound = [](SoundClipId id) { AudioManager::Play(id); };
  d.playSoundBundle = [](SoundBundleId id) { AudioManager::Play(id, SoundBundleMode::Random); };
  d.sendUIEvent = [](const std::string& button) {
    // The manager is asked at the moment of the tap, so the event names the screen that is active
    // then. When the lookup yields no manager, the screen is given as "dm_hub".
    const DragonMissionsManager* manager = DragonMissionsBeacon::Services().manager();
    QVAnalyticsHelper::SendUIEvent_Revised(button, manager ? manager->GetActiveDMScreen() : std::string("dm_hub"));
  };
  return d;
}

// The argument finishes the sentence: "to open the hub" logs "A screen made without its services
// asked to open the hub", after the feature's tag. New texts must read on from "asked" in the same
// way.
void Unmade(const char* call) {
  platform::EngineLog::LogError(std::string("[DragonMissions] A screen made without its services asked ") + call);
}

}  // namespace

// Each function that is given replaces its default, so a caller may pass just the ones it cares
// about, or none. The set can be changed only while it is filled here; on return it becomes a
// pointer to const. A new member needs a line here too, or the given function would never take
// effect.
std::shared_ptr<const DragonMissionsUIServices> DragonMissionsUIServices::Make(DragonMissionsUIServices services) {
  auto made = std::make_shared<DragonMissionsUIServices>(Defaults());
  DragonMissionsUIServices& s = *made;
  if (services.anyTutorialShowing) s.anyTutorialShowing = std::move(services.anyTutorialShowing);
  if (services.showEnergyRefill) s.showEnergyRefill = std::move(services.showEnergyRefill);
  if (services.sendRefillSpend) s.sendRefillSpend = std::move(services.sendRefillSpend);
  if (services.openPrep) s.openPrep = std::move(services.openPrep);
  if (services.openHub) s.openHub = std::move(services.openHub);
  if (services.playSound) s.playSound = std::move(services.playSound);
  if (services.playSoundBundle) s.playSoundBundle = std::move(services.playSoundBundle);
  if (services.sendUIEvent) s.sendUIEvent = std::move(services.sendUIEvent);
  // The nested sets are merged member by member as well: giving one map function doesn't cost the
  // caller the map's other defaults.
  s.map = DragonMissionsMapServices::WithDefaults(std::move(services.map));
  s.prep = DragonMissionPrepServices::WithDefaults(std::move(services.prep));
  return made;
}

// Built at the first call and kept until the program ends, which is what lets ServicesOf hand out
// a plain reference. Callers such as the map's HUD call some members without testing them, so a
// member added to the services needs an entry here as well; calling an empty std::function throws.
const DragonMissionsUIServices& DragonMissionsUIServices::Unset() {
  static const DragonMissionsUIServices unset = [] {
    DragonMissionsUIServices u;
    u.anyTutorialShowing = [] {
      Unmade("whether a tutorial shows");
      return false;
    };
    // The callback is ignored, so no purchase is ever reported. The same goes for onClosed in
    // openPrep and openHub: code that waits for it will not be resumed.
    u.showEnergyRefill = [](std::function<void(std::int32_t)>) { Unmade("for the energy refill"); };
    u.sendRefillSpend = [](std::int32_t) { Unmade("to send a refill spend"); };
    u.openPrep = [](const std::string&, std::function<void()>) { Unmade("to open a mission's preparation"); };
    u.openHub = [](const std::string&, std::function<void()>) { Unmade("to open the hub"); };
    u.playSound = [](SoundClipId) { Unmade("to play a sound"); };
    u.playSoundBundle = [](SoundBundleId) { Unmade("to play a sound"); };
    u.sendUIEvent = [](const std::string&) { Unmade("to send a UI event"); };
    DragonMissionsMapServices& onMap = u.map;
    // False tells a caller who checks before instantiating that there is nothing to make.
    onMap.templateExists = [](const std::string&) {
      Unmade("for a template");
      return false;
    };
    // Null is the answer for an object that can't be made, a case the callers of this member have
    // to handle anyway.
    onMap.instantiate = [](const std::string&, platform::Transform*) -> platform::GameObject* {
      Unmade("for a new object");
      return nullptr;
    };
    onMap.isUndiscoveredDragon = [](const std::string&) {
      Unmade("whether a dragon is discovered");
      return false;
    };
    onMap.preloadTemplates = [](const std::vector<std::string>&) { Unmade("to preload templates"); };
    onMap.sendBeaconFunnel = [](const std::string&) { Unmade("to send the beacon funnel"); };
    onMap.sendWorldFunnel = [](const std::string&, const std::string&, int, int) { Unmade("to send the world funnel"); };
    onMap.sendStartLevel = [] { Unmade("to send the map's start"); };
    onMap.sendEndLevel = [](float, int, int) { Unmade("to send the map's end"); };
    onMap.loadHome = [] { Unmade("to load the camp"); };
    onMap.showInfo = [] { Unmade("to show the information dialog"); };
    onMap.openGemShop = [] { Unmade("to open the gem shop"); };
    onMap.setDensOverlayShown = [](bool) { Unmade("for the dens overlay"); };
    DragonMissionPrepServices& onPrep = u.prep;
    // Both this and storeReady answer false, so a screen that asks before selling doesn't go on to
    // the purchase.
    onPrep.canMakePurchase = [] {
      Unmade("whether purchases are allowed");
      return false;
    };
    onPrep.storeReady = [] {
      Unmade("whether the store is ready");
      return false;
    };
    onPrep.showPurchaseDisabled = [] { Unmade("to show the purchase-disabled notice"); };
    onPrep.showStoreNotReady = [](const std::string&) { Unmade("to show the store-not-ready notice"); };
    onPrep.openGemShop = [] { Unmade("to open the gem shop"); };
    onPrep.showNotEnoughGems = [](bool) { Unmade("to offer gems"); };
    // Neither of the two callbacks is run, so the caller hears of no outcome.
    onPrep.confirmPurchase = [](const std::string&, const std::string&, std::int32_t,
                              std::shared_ptr<const MatchObjectDefinition>, std::function<void()>,
                              std::function<void()>) { Unmade("to confirm a purchase"); };
    // Still returns a positive wait of 15 seconds, because the caller needs a number to time with.
    onPrep.jiggleSeconds = [] {
      Unmade("for the jiggle's wait");
      return 15.0f;
    };
    return u;
  }();
  return unset;
}

}  // namespace ashvale

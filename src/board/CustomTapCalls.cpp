// The custom tap operations of the tap component: the closed table of names the object sheet's
// column On_Tap__Custom_Script chooses from. Each runs at the end of a tap, after the loot and the
// tap's sound and particles, and acts on the tapped object. Features that live outside the board
// answer through CustomCallServices.

#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Component_BoonPlinth.h"
#include "board/Component_KeyIndicator.h"
#include "board/Component_OnTapBehavior.h"
#include "board/CustomCallServices.h"
#include "board/CustomCalls.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/DrawnObjectPlaceholderManager.h"
#include "board/LootBundle.h"
#include "board/ObjectTemplateComponents.h"
#include "board/PickupComponents.h"
#include "board/PlacementServices.h"
#include "board/TapServices.h"
#include "board/VarurezuMonument.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/ErrorReporting.h"
#include "core/ITimerService.h"
#include "core/SystemEventType.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// One string plays three parts below: bundle id, timer id and preference key. It also has to match
// k_starterPackTimer in CustomCalls, which the chest's creation hook uses to find the same timer.
constexpr std::string_view kStarterPackBundle = "starter_pack_bundle";
constexpr std::string_view kStarterPackExpiredBundle = "starter_pack_expired_bundle";

// Deselect is called only on an object that is selected, so the tap calls can use this without
// checking first.
void DeselectIfSelected(DrawnObject& object) {
  if (object.Selected()) object.Deselect();
}

// Flies the object to the HUD element; without the HUD the arrival happens at once (the callback,
// or the object ending as though it had arrived).
void FlyToHud(DrawnObject& object, HudTargetID target, std::function<void()> onArrival = nullptr) {
  // With a HUD element the callback is handed to the flight and runs later. Without one it runs
  // before this function returns, so callers must be ready for the object to be gone by then.
  if (platform::GameObject* element = object.Context().CustomCalls().HudTarget(target)) {
    object.TryFlyToUIAtScreenLocation(*element, std::move(onArrival));
    return;
  }
  // A callback takes over responsibility for ending the object. Without a callback the object is
  // set dying here, or it would stay on the board although it was collected.
  if (onArrival) {
    onArrival();
  } else {
    object.TrySetToSetToDying(DeathReasonID::ReachedTarget, Instakill::Yes);
  }
}

// The shortest decimal text of a float: 5 gives "5", 2.5 gives "2.5".
std::string ShortestDecimal(float value) {
  char buffer[32];
  // std::to_chars writes no terminating zero, so the string is built from the returned end. The
  // fallback, std::to_string, prints six decimals, such as 2.500000.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return std::to_string(value);
  return std::string(buffer, end);
}

// An object without a definition counts as level 0.
int ItemLevelOf(const DrawnObject& object) {
  const MatchObjectDefinition* definition = object.Definition();
  return definition ? definition->ItemLevel : 0;
}

// Reuses a component that is already there, so repeated taps do not pile up copies on the same
// object.
template <class T>
T* GetOrAddComponent(DrawnObject& object) {
  platform::GameObject& holder = object.gameObject();
  if (T* existing = holder.GetComponent<T>()) return existing;
  return holder.AddComponent<T>();
}

// Null when no persistency service is registered; the caller then skips the write.
IPersistencyService* Preferences() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IPersistencyService>() ? &locator.GetService<IPersistencyService>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The table

void Component_OnTapBehavior::BindCustomTapCalls() {
  using Self = Component_OnTapBehavior;
  // The first part is the name a sheet uses, the second the member function that runs for it. A
  // name missing from this list has no function registered from here, so a new tap call needs both
  // its method and a row.
  const std::pair<std::string_view, OnTapBehaviorDefinition::CustomTapCall> calls[] = {
      {"CustomCall_NeighborHealerActivate", &Self::CustomCall_NeighborHealerActivate},
      {"CustomCall_MonsterHomeTapped", &Self::CustomCall_MonsterHomeTapped},
      {"CustomCall_WishingWellTapped", &Self::CustomCall_WishingWellTapped},
      {"CustomCall_OnTapVavuShip", &Self::CustomCall_OnTapVavuShip},
      {"CustomCall_OnTapFeatureBeacon", &Self::CustomCall_OnTapFeatureBeacon},
      {"CustomCall_OnTapDensCastle", &Self::CustomCall_OnTapDensCastle},
      {"CustomCall_EmblemTapped", &Self::CustomCall_EmblemTapped},
      {"CustomCall_EventCurrencyTapped", &Self::CustomCall_EventCurrencyTapped},
      {"CustomCall_OnDailyStreakPlinthTapped", &Self::CustomCall_OnDailyStreakPlinthTapped},
      {"CustomCall_FlyByShop_SetOffer_Tapped", &Self::CustomCall_FlyByShop_SetOffer_Tapped},
      {"CustomCall_FlyByShop_ItemsOffer_Tapped", &Self::CustomCall_FlyByShop_ItemsOffer_Tapped},
      {"CustomCall_FlyByShop_IAPOffer_Tapped", &Self::CustomCall_FlyByShop_IAPOffer_Tapped},
      {"CustomCall_OnBoonPlinthTapped", &Self::CustomCall_OnBoonPlinthTapped},
      {"CustomCall_SparkTapped", &Self::CustomCall_SparkTapped},
      {"CustomCall_OnDailyChestPlinthTapped", &Self::CustomCall_OnDailyChestPlinthTapped},
      {"CustomCall_StoneTapped", &Self::CustomCall_StoneTapped},
      {"CustomCall_PremiumTapped", &Self::CustomCall_PremiumTapped},
      {"CustomCall_PointsTapped", &Self::CustomCall_PointsTapped},
      {"CustomCall_EnergyTapped", &Self::CustomCall_EnergyTapped},
      {"CustomCall_TomeTipTapped", &Self::CustomCall_TomeTipTapped},
      {"CustomCall_FogAreaTapped_CloudDungeon", &Self::CustomCall_FogAreaTapped_CloudDungeon},
      {"CustomCall_KeyTapped_CloudDungeon", &Self::CustomCall_KeyTapped_CloudDungeon},
      {"CustomCall_FogAreaTapped", &Self::CustomCall_FogAreaTapped},
      {"CustomCall_EggNestTapped", &Self::CustomCall_EggNestTapped},
      {"CustomCall_StarterPackGoldChestOpen", &Self::CustomCall_StarterPackGoldChestOpen},
      {"CustomCall_OnTapAlarmBonus", &Self::CustomCall_OnTapAlarmBonus},
      {"CustomCall_StarterPackDialogOpen", &Self::CustomCall_StarterPackDialogOpen},
      {"CustomCall_TimedBundleDialogOpen", &Self::CustomCall_TimedBundleDialogOpen},
      {"CustomCall_ProgressionDupeDialogOpen", &Self::CustomCall_ProgressionDupeDialogOpen},
      {"CustomCall_ProgressionDupePurchasedTap", &Self::CustomCall_ProgressionDupePurchasedTap},
      {"CustomCall_ScorePuzzle_Generator", &Self::CustomCall_ScorePuzzle_Generator},
      {OnTapBehaviorDefinition::k_dropLootCustomLootOnlyName, &Self::Drop_Loot_CustomLootOnly},
      {"CustomCall_TapMonument", &Self::CustomCall_TapMonument},
      {"CustomCall_TapRAMShip", &Self::CustomCall_TapRAMShip},
      {"CustomCall_TapTemporaryObject", &Self::CustomCall_TapTemporaryObject},
      {"CustomCall_DirectUpgrade", &Self::CustomCall_DirectUpgrade},
      {"CustomCall_JeweledEggTapped", &Self::CustomCall_JeweledEggTapped},
      {"CustomCall_SeasonEggTapped", &Self::CustomCall_SeasonEggTapped},
      {"CustomCall_DragonShrineEggTapped", &Self::CustomCall_DragonShrineEggTapped},
      {"CustomCall_MysteryEggTapped", &Self::CustomCall_MysteryEggTapped},
      {"CustomCall_ShakeCamera", &Self::CustomCall_ShakeCamera},
      {"CustomCall_DragonHouseItem", &Self::CustomCall_DragonHouseItem},
      {"CustomCall_OpenDenChest", &Self::CustomCall_OpenDenChest},
      {"CustomCall_ArcaneOrbTapped", &Self::CustomCall_ArcaneOrbTapped},
      {"CustomCall_ArcaneChestTapped", &Self::CustomCall_ArcaneChestTapped},
      {"CustomCall_InactiveGuardianPortalTapped", &Self::CustomCall_InactiveGuardianPortalTapped},
  };
  // A rejected name is logged and the remaining rows are still registered.
  for (const auto& [name, call] : calls) {
    if (!OnTapBehaviorDefinition::RegisterBuiltInCustomTapCall(name, call))
      platform::EngineLog::LogError("Component_OnTapBehavior: the tap call " + std::string(name) + " is not in the table");
  }
}

// ---------------------------------------------------------------------------------------------
// Forwarded to the features

void Component_OnTapBehavior::CustomCall_NeighborHealerActivate() {
  if (DrawnObject* owner = Owner()) CustomCalls::NeighborHealerActivate_Tapped(*owner);
}

void Component_OnTapBehavior::CustomCall_MonsterHomeTapped() {
  DrawnObject* owner = Owner();
  // The object is passed on only if the board knows its GUID as a dragon home.
  if (owner != nullptr && Context().Services().IsDragonHome(owner->GUID())) Calls().MonsterHomeTapped(*owner);
}

void Component_OnTapBehavior::CustomCall_WishingWellTapped() {
  Calls().WishingWellTapped();
}

void Component_OnTapBehavior::CustomCall_OnTapVavuShip() {
  Calls().DailyQuestTapped();
}

void Component_OnTapBehavior::CustomCall_OnTapFeatureBeacon() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  // Deselecting comes first, so the feature is opened with the object no longer selected.
  DeselectIfSelected(*owner);
  Calls().FeatureBeaconTapped(*owner);
}

void Component_OnTapBehavior::CustomCall_OnTapDensCastle() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  DeselectIfSelected(*owner);
  CustomCallServices& calls = Calls();
  // With the feature switched off the tap is reported as an error and ends before any click is
  // tracked.
  if (!calls.DensFeatureEnabled()) {
    ErrorReporting::RecordException("DensCastleNotEnabled",
                                    "The player can interact with the Dens castle, but dens feature is disabled!");
    return;
  }
  if (calls.DensUnlocked()) {
    // An unlocked player without a camp profile is sent to the profile popup first, and the click
    // is tracked under a different label from one that opens the panel.
    if (calls.CampProfileSet()) {
      calls.TrackDenCastleClick("unlocked");
      calls.ToggleDensMainPanel();
    } else {
      calls.TrackDenCastleClick("no_profile");
      calls.ShowEditProfilePopup();
    }
    return;
  }
  // Tracked before the recheck, so this tap counts as "locked" even if the recheck unlocks the
  // feature.
  calls.TrackDenCastleClick("locked");
  calls.RecheckDensUnlock(Context().Registries().TotalDragonPower);
  // The lock is tested again because the recheck with the current dragon power may have just
  // opened it. In that case no popup appears, and the next tap takes the unlocked path.
  if (!calls.DensUnlocked()) calls.StackPopup("Canvas-DensUnlock");
}

void Component_OnTapBehavior::CustomCall_OnDailyStreakPlinthTapped() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  // The feature flag guards only the forwarded tap; the plinth is deselected either way.
  if (Calls().DailyStreakEnabled()) Calls().DailyStreakPlinthTapped();
  DeselectIfSelected(*owner);
}

void Component_OnTapBehavior::CustomCall_OnBoonPlinthTapped() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  // The plinth on the owner or on one of its parents.
  for (platform::Transform* at = &owner->gameObject().transform(); at != nullptr; at = at->parent()) {
    // The search starts at the owner and climbs, and the nearest plinth wins. If none is found up
    // to the root, the tap has no effect.
    if (Component_BoonPlinth* plinth = at->gameObject().GetComponent<Component_BoonPlinth>()) {
      plinth->TryShowConfirmPurchasePopup();
      return;
    }
  }
}

void Component_OnTapBehavior::CustomCall_SparkTapped() {
  if (DrawnObject* owner = Owner()) Calls().SparkTapped(*owner);
}

void Component_OnTapBehavior::CustomCall_TomeTipTapped() {
  if (DrawnObject* owner = Owner()) Calls().TomeTipObjectTapped(*owner);
}

void Component_OnTapBehavior::CustomCall_FogAreaTapped_CloudDungeon() {
  // Needs no owner, because the popup is the same whichever fog object was tapped.
  Calls().StackPopup("ModalDialog_CloudLock_InfoPanel");
}

void Component_OnTapBehavior::CustomCall_KeyTapped_CloudDungeon() {
  if (DrawnObject* owner = Owner())
    if (auto* indicator = owner->gameObject().GetComponent<Component_KeyIndicator>()) indicator->ShowInfoPopup();
}

// The tap of a fog area's object (the object sheet names it for the fog area templates).
void Component_OnTapBehavior::CustomCall_FogAreaTapped() {
  if (DrawnObject* owner = Owner())
    if (BaseFogArea* area = BaseFogArea::Of(*owner)) area->Tapped();
}

void Component_OnTapBehavior::CustomCall_EggNestTapped() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  // The nest's look is driven by the taps that are left, so this relies on the count already being
  // up to date when the custom call runs.
  Calls().UpdateNestEggVisibility(*owner, owner->TapsLeft());
  Context().Taps().FlashWhite(*owner);
}

void Component_OnTapBehavior::CustomCall_OnTapAlarmBonus() {
  // Leaves the object untouched; the tap is recorded so that content still naming this call can be
  // found.
  ErrorReporting::RecordException("Obsolete feature used", "CustomCall_OnTapAlarmBonus",
                                  ErrorKeys{{"feature", "AlarmBonus"}});
}

void Component_OnTapBehavior::CustomCall_ProgressionDupeDialogOpen() {
  if (DrawnObject* owner = Owner()) Calls().ProgressionDupeDialogOpen(*owner);
}

void Component_OnTapBehavior::CustomCall_ProgressionDupePurchasedTap() {
  if (DrawnObject* owner = Owner()) Calls().ProgressionDupePurchasedTap(*owner);
}

void Component_OnTapBehavior::CustomCall_ScorePuzzle_Generator() {
  // The name is still registered, so a tap on such an object logs this error and does nothing
  // else.
  platform::EngineLog::LogError("Competition events are deprecated!");
}

void Component_OnTapBehavior::CustomCall_TapMonument() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  if (VarurezuMonument* monument = owner->gameObject().GetComponent<VarurezuMonument>()) monument->Tapped();
}

void Component_OnTapBehavior::CustomCall_TapRAMShip() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  if (Component_RAMShip* ship = owner->gameObject().GetComponent<Component_RAMShip>()) ship->UpdateSprite();
}

void Component_OnTapBehavior::CustomCall_TapTemporaryObject() {
  // Calls a static function with the owner, so no placeholder manager instance is needed here.
  if (DrawnObject* owner = Owner()) DrawnObjectPlaceholderManager::ShowTemporaryObjectPopupFor(*owner);
}

void Component_OnTapBehavior::CustomCall_DirectUpgrade() {
  // The same amount a currency pickup would use is passed along to the upgrade button.
  if (DrawnObject* owner = Owner()) Calls().ToggleDirectUpgradeButton(*owner, pickups::PickupAmount(*owner));
}

void Component_OnTapBehavior::CustomCall_ShakeCamera() {
  Calls().ShakeCamera(0.05f, 0.5f);
}

// Adds nothing to the ordinary tap; it exists so the registered name has a function to run.
void Component_OnTapBehavior::CustomCall_DragonHouseItem() {}

void Component_OnTapBehavior::CustomCall_InactiveGuardianPortalTapped() {
  // The event carries the portal's boxed GUID rather than a pointer, so a receiver holds nothing
  // that dies with the portal.
  if (DrawnObject* owner = Owner())
    Context().Services().RaiseSystemEvent(SystemEventType::OnInactiveGuardianPortalTapped,
                                                      BoxedValue::Box(owner->GUID()));
}

// ---------------------------------------------------------------------------------------------
// Currency pickups

bool Component_OnTapBehavior::StopOnFullWallet(PickupKind kind) {
  DrawnObject* owner = Owner();
  // A missing owner also answers true, which makes callers stop instead of going on to use a null
  // object.
  if (owner == nullptr) return true;
  // Emblems and stone are the kinds checked for a full wallet; premium currency, points and energy
  // go straight through.
  if (kind != PickupKind::Emblem && kind != PickupKind::Stone) return false;
  const bool coins = kind == PickupKind::Emblem;
  // Nothing is shown until the wallet is known to be full, so a normal pickup passes without side
  // effects.
  if (!Currencies::IsFull(coins ? CurrencyID::Emblems : CurrencyID::Stone)) return false;
  BoardServices& board = Context().Services();
  Context().Taps().CreateRedInfoText(
      *owner, board.LocalisedTerm(coins ? "Script/Storage_CoinsFull" : "Script/Storage_StoneFull"));
  // The stone banner is shown wherever the player is, the coin banner just in a home area. The tip
  // that follows does not depend on the area.
  if (!coins) {
    Calls().ShowShopBanner(ShopBannerID::Bricks);
  } else if (Context().Game().InAHomeArea()) {
    Calls().ShowShopBanner(ShopBannerID::Coins);
  }
  board.ShowGameTip(coins ? "Tip_CoinsFull" : "Tip_StoneFull");
  return true;
}

// Collects in a fixed order: wallet check, snapshot of the values, the component's own arrival
// handler, the flight to the HUD, then the floating text. The handler is called here directly,
// before the flight starts, so the gain does not wait for the animation.
void Component_OnTapBehavior::CollectPickup(PickupKind kind) {
  DrawnObject* owner = Owner();
  if (owner == nullptr || StopOnFullWallet(kind)) return;
  // These values are copied now because the object may be gone after the handler or the flight,
  // while the text at the end still needs them.
  const int amount = pickups::PickupAmount(*owner);
  const float strength = owner->Strength();
  const platform::Vector3 position{owner->X(), owner->Y(), owner->Z()};
  const int itemLevel = ItemLevelOf(*owner);
  // The coin bar is the starting value, so the Emblem case below does not set a target.
  HudTargetID target = HudTargetID::CoinBar;
  switch (kind) {
    case PickupKind::Emblem:
      GetOrAddComponent<Component_MagicEmblem>(*owner)->Event_EmblemHitUI();
      break;
    case PickupKind::Stone:
      GetOrAddComponent<Component_Stone>(*owner)->Event_StoneHitUI();
      target = HudTargetID::StoneBar;
      break;
    case PickupKind::Premium:
      GetOrAddComponent<Component_PremiumCurrency>(*owner)->Event_PremiumCurrencyHitUI();
      target = HudTargetID::GemBar;
      break;
    case PickupKind::Points:
      GetOrAddComponent<Component_PointsObject>(*owner)->Event_PointsHitUI();
      target = HudTargetID::ScoreFlyTarget;
      break;
    case PickupKind::Energy:
      GetOrAddComponent<Component_Energy>(*owner)->Event_EnergyHitUI();
      target = HudTargetID::EnergyBar;
      break;
  }
  // Read again rather than trusted, since the handler that just ran may have ended the object.
  owner = Owner();
  if (owner == nullptr) return;
  DeselectIfSelected(*owner);
  FlyToHud(*owner, target);
  // Read once more: without a HUD element FlyToHud sets the object dying at once, so there may be
  // nothing left to flash.
  if (DrawnObject* flying = Owner()) Context().Taps().FlashWhite(*flying);

  CustomCallServices& calls = Calls();
  const std::string whole = std::to_string(amount);
  // The second switch works from the copied values alone and never touches the object.
  switch (kind) {
    case PickupKind::Emblem:
      calls.CreateCurrencyFloatingText(position, "+" + whole, CurrencyID::Emblems, itemLevel);
      break;
    case PickupKind::Stone:
      calls.CreateCurrencyFloatingText(position, "+" + whole, CurrencyID::Stone, itemLevel);
      Context().Services().ShowGameTip("Tip_StoneCollected");
      break;
    case PickupKind::Premium:
      calls.CreateCurrencyFloatingText(position, "+" + whole + "!", CurrencyID::Premium, itemLevel);
      break;
    case PickupKind::Points:
      // Points and energy show the object's strength, not the whole amount. A strength of 2.5 is
      // written as "+2.5", while the number passed beside it for points is cut to 2.
      calls.CreateBonusPointsText(position, "+" + ShortestDecimal(strength), static_cast<int>(strength), itemLevel);
      break;
    case PickupKind::Energy:
      calls.CreateCurrencyFloatingText(position, "+" + ShortestDecimal(strength), CurrencyID::Energy, itemLevel);
      break;
  }
}

void Component_OnTapBehavior::CustomCall_EmblemTapped() {
  CollectPickup(PickupKind::Emblem);
}

void Component_OnTapBehavior::CustomCall_StoneTapped() {
  CollectPickup(PickupKind::Stone);
}

void Component_OnTapBehavior::CustomCall_PremiumTapped() {
  CollectPickup(PickupKind::Premium);
}

void Component_OnTapBehavior::CustomCall_PointsTapped() {
  CollectPickup(PickupKind::Points);
}

void Component_OnTapBehavior::CustomCall_EnergyTapped() {
  CollectPickup(PickupKind::Energy);
}

// A coin pickup with a fixed worth of 1. It credits the wallet itself instead of going through a
// pickup component, but obeys the same full-wallet stop.
void Component_OnTapBehavior::AwardSingleCoin() {
  DrawnObject* owner = Owner();
  if (owner == nullptr || StopOnFullWallet(PickupKind::Emblem)) return;
  const platform::Vector3 position{owner->X(), owner->Y(), owner->Z()};
  // Names the object by prefab and GUID as the source of the credit; the struct only has to live
  // until Credit returns, as its address is passed.
  const CurrencySource source{owner->PrefabName(), static_cast<std::int64_t>(owner->GUID()), std::nullopt};
  Currencies::Credit(CurrencyID::Emblems, 1, EnumEconEarnType::COLLECT, &source);
  DeselectIfSelected(*owner);
  FlyToHud(*owner, HudTargetID::CoinBar);
  if (DrawnObject* flying = Owner()) Context().Taps().FlashWhite(*flying);
  Calls().CreateCurrencyFloatingText(position, "+1", CurrencyID::Emblems, ItemLevelOf(*owner));
}

// ---------------------------------------------------------------------------------------------
// Event points

void Component_OnTapBehavior::CustomCall_EventCurrencyTapped() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  // In a home area the event object is worth one coin, whatever amount it would have given in an
  // event.
  if (Context().Game().InAHomeArea()) {
    AwardSingleCoin();
    return;
  }
  CustomCallServices& calls = Calls();
  // Without a running event save the tap stops here, and the object stays where it is.
  if (!calls.HasCurrentEventSave()) return;
  DeselectIfSelected(*owner);
  Context().Taps().FlashWhite(*owner);
  // Events with action rewards take no points from the object: it plays its sound and ends, and no
  // payload is sent.
  if (calls.EventHasActionRewards()) {
    calls.PlaySound("SFX_Moon_RewardObtained");
    KillMyOwner(DeathReasonID::PurposeFulfilled);
    return;
  }
  EventCurrencyPayload payload;
  payload.scoreTotal = calls.CurrentEventCurrency();
  // Read while the owner is still valid; the same payload later supplies the number and position
  // of the floating text.
  payload.scoreValue = pickups::PickupAmount(*owner);
  payload.pos = {owner->X(), owner->Y(), 0.0f};
  payload.target = owner->PrefabName();
  const Board* board = GetBoard();
  // Zero stands in when there is no board.
  payload.healedLandCount = board ? board->GetHealedCellCount() : 0;
  calls.TryReceiveEventCurrency(payload);
  // Comes after the currency has been handed over, because this step may end the object.
  FloatAwayToHudAndDie(payload);
}

// The text is created first, while the owner can still supply its level. The object then either
// flies to the event bar or ends on the spot, and the death reason tells the two apart.
void Component_OnTapBehavior::FloatAwayToHudAndDie(const EventCurrencyPayload& payload) {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  CustomCallServices& calls = Calls();
  calls.CreateCurrencyFloatingText(payload.pos, "+" + std::to_string(payload.scoreValue), CurrencyID::Emblems,
                                   ItemLevelOf(*owner));
  // The bar must exist and also be active in the hierarchy; a hidden one is treated like a missing
  // one.
  if (platform::GameObject* bar = calls.HudTarget(HudTargetID::EventBar); bar != nullptr && bar->activeInHierarchy()) {
    // The flight may outlast this component. The handle gives null in that case, where a captured
    // this would dangle.
    const platform::Handle<Component_OnTapBehavior> self(this);
    owner->TryFlyToUIAtScreenLocation(*bar, [self] {
      if (Component_OnTapBehavior* component = self.Get()) component->KillMyOwner(DeathReasonID::ReachedTarget);
    });
    return;
  }
  KillMyOwner(DeathReasonID::HarvestedAway);
}

// Tries the delayed, non-instant death first. If the object refuses it, it is destroyed directly,
// so a live owner does not simply survive the call.
void Component_OnTapBehavior::KillMyOwner(DeathReasonID deathReason) {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  DeselectIfSelected(*owner);
  if (!owner->TrySetToSetToDying(deathReason, Instakill::No, 0.5f)) owner->DestroyDrawnObject(deathReason);
}

// ---------------------------------------------------------------------------------------------
// Fly-by offers

void Component_OnTapBehavior::OpenFlyByOffer(FlyByOfferID offer) {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  CustomCallServices& calls = Calls();
  // Stays empty when no shop exists or the wanted offer is disabled; the object is then merely
  // deselected.
  std::optional<FlyByOfferID> shown;
  std::string_view buttonName;
  if (calls.FlyByShopsExist()) {
    // The set offer is one request with two meanings. In a home area it becomes CampSetOffer and
    // in an event area EventSetOffer, provided that offer is enabled; elsewhere nothing is chosen.
    if (offer == FlyByOfferID::CampSetOffer) {
      const MatchGameContext& game = Context().Game();
      if (game.InAHomeArea() && calls.IsFlyByOfferEnabled(FlyByOfferID::CampSetOffer)) {
        shown = FlyByOfferID::CampSetOffer;
      } else if (game.InAnEventArea() && calls.IsFlyByOfferEnabled(FlyByOfferID::EventSetOffer)) {
        shown = FlyByOfferID::EventSetOffer;
      }
      buttonName = "parchute";
    } else if (calls.IsFlyByOfferEnabled(offer)) {
      shown = offer;
      buttonName = offer == FlyByOfferID::ItemsOffer ? "magic_merchant" : "mystic_offer";
    }
  }
  // Enabled is not enough: the offer must also be active at this moment, or neither the event nor
  // the dialog goes out.
  if (shown && calls.IsFlyByOfferActive(*shown)) {
    calls.SendUIEvent(buttonName);
    calls.EnqueueFlyByOfferDialog(*shown);
  }
  // The owner is read again because queuing the dialog runs code outside this component.
  if (DrawnObject* stillThere = Owner()) DeselectIfSelected(*stillThere);
}

void Component_OnTapBehavior::CustomCall_FlyByShop_SetOffer_Tapped() {
  OpenFlyByOffer(FlyByOfferID::CampSetOffer);
}

void Component_OnTapBehavior::CustomCall_FlyByShop_ItemsOffer_Tapped() {
  OpenFlyByOffer(FlyByOfferID::ItemsOffer);
}

void Component_OnTapBehavior::CustomCall_FlyByShop_IAPOffer_Tapped() {
  OpenFlyByOffer(FlyByOfferID::IAPOffer);
}

// ---------------------------------------------------------------------------------------------
// Daily chest

void Component_OnTapBehavior::CustomCall_OnDailyChestPlinthTapped() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  CustomCallServices& calls = Calls();
  // The claim comes first. If it fails or names no chest, the function ends before the egg bank is
  // asked, so eggs come out only alongside a claimed chest.
  const std::optional<std::string> chest = calls.TryClaimDailyChest();
  if (!chest || chest->empty()) return;
  std::vector<std::string> eggs;
  if (calls.EggBankFeatureActive()) eggs = calls.TrySpawnEggBankItems("DailyChest");
  // The drop point is taken once, so the chest and the eggs leave from the same place.
  const platform::Vector3 centre = owner->DrawnCenter();
  const platform::Vector2 point{centre.x, centre.y};

  DrawnObject* created = DrawnObject::CreateAtPointAndSwoopToFreeCell(Site(), *chest, point, nullptr, ItemSource::FromDailyChest(),
                                                                      {}, DrawnObject::ShakeCamera::No, -0.5f);
  if (created != nullptr) {
    created->AttachParticles(k_dropParticlesTemplate, k_dropParticlesZPush);
    Context().Placement().ShakeCameraVerticalImpact();
    // A reward with loot inside is shown as a labelled, enlarged orb chest. One without loot is
    // the prize itself, so its name is shown and the camera follows it.
    if (created->HasCustomLoot()) {
      created->ScaleRestingScale(1.5f);
      created->SetLabel("Script/Daily_OrbChestLabel");
      calls.AttachRewardOrbParticles(*created);
    } else {
      const MatchObjectDefinition* definition = created->Definition();
      // For example, a definition named "Gold Egg" shows "+Gold Egg!"; without a definition the
      // prefab name is used.
      calls.CreateGreenInfoText(*created, "+" + (definition ? definition->Name() : created->PrefabName()) + "!");
      calls.PlaySound("SFX_Moon_GachaHit");
      calls.CameraFollow(*created);
    }
  }
  // Stands outside the test on the created chest, so the eggs already taken from the bank are
  // still dropped if the chest could not be made.
  for (const std::string& egg : eggs) {
    DrawnObject::CreateAtPointAndSwoopToFreeCell(Site(), egg, point, nullptr, ItemSource::FromDailyChest(), {},
                                                 DrawnObject::ShakeCamera::No, -0.5f);
    calls.PlaySound("JeweledEggAppears");
    Context().Services().ShowGameTip("Tip_EggBank");
  }
}

// ---------------------------------------------------------------------------------------------
// Starter pack and timed bundles

void Component_OnTapBehavior::CustomCall_StarterPackGoldChestOpen() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  if (owner->HasCustomLoot()) {
    // The drop count is set from what the bundle still holds, once before each of the two drops.
    // The second setting is needed because the first drop may have used up part of the loot,
    // leaving the orb drop to handle the rest.
    SetDropCountToItemsLeftInCustomLootBundleIfAvailable();
    DropLoot_NotInOrbs();
    SetDropCountToItemsLeftInCustomLootBundleIfAvailable();
    DropLoot_UseLootOrbs();
    if (IPersistencyService* preferences = Preferences())
      preferences->SetInt(kStarterPackBundle, 1, PreferenceFlush::Later);
    // The bundle id doubles as the timer id here, which ties this start to the timer that the
    // chest hook looks up.
    Calls().StartBundleTimer(std::string(kStarterPackBundle), true);
    // The pack was paid for: what it gave is saved at once.
    Calls().SaveAfterGrant();
  }
  // Dropping loot may already have ended the object, so the pointer from the start is not reused.
  owner = Owner();
  if (owner != nullptr) owner->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  Calls().SendStoreFunnelIAPEvent("starter_pack", "starterPackClicked", "camp");
}

void Component_OnTapBehavior::CustomCall_StarterPackDialogOpen() {
  OpenDialogForTimedBundleOrStarterPack(std::string(kStarterPackBundle),
                                        Context().Services().DidPurchaseStarterPack());
}

void Component_OnTapBehavior::CustomCall_TimedBundleDialogOpen() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  // Bundles, timers and purchases are keyed by the lower-case prefab name, the same form the
  // chest's creation hook uses for its timer.
  const std::string bundleId = CustomCalls::LowerCase(owner->PrefabName());
  OpenDialogForTimedBundleOrStarterPack(bundleId, Context().Services().IsTimedBundleChestPurchased(bundleId));
}

// Chooses between three endings. A purchased bundle is paid out and the chest destroyed. An offer
// whose timer has not expired opens its dialog and leaves the chest standing. Otherwise, which
// includes having no timer or no timer service, the chest opens with the consolation loot.
void Component_OnTapBehavior::OpenDialogForTimedBundleOrStarterPack(const std::string& bundleId,
                                                                    bool wasBundlePurchased) {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  CustomCallServices& calls = Calls();
  const std::optional<BundleData> bundle = CustomCalls::FindBundle(Context(), bundleId);
  const bool starterPack = bundleId == kStarterPackBundle;

  if (wasBundlePurchased) {
    // Fills the chest with the board items and monsters; the currency entries are handled by the
    // loop further down. If the bundle cannot be found, the chest drops whatever custom loot it
    // already carries.
    if (bundle) CustomCalls::CreateLootContentsFromBundle(*bundle, *owner);
    SetDropCountToItemsLeftInCustomLootBundleIfAvailable();
    DropLoot_UseLootOrbs();
    if (bundle) {
      for (const BundleItem& item : bundle->BundleItems) {
        if (item.Type != BundleItemType::COIN && item.Type != BundleItemType::STONE && item.Type != BundleItemType::GEM)
          continue;
        // Entries with a zero or negative amount are passed over, so a bundle can never take
        // currency away.
        if (item.Amount <= 0) continue;
        // The item type's number is used directly as the currency's number, so COIN, STONE and GEM
        // must keep the same values as their CurrencyID counterparts. Renumbering one enum alone
        // would credit the wrong currency.
        const CurrencyID currency = static_cast<CurrencyID>(static_cast<std::int32_t>(item.Type));
        // A COIN entry of 500 in the starter pack is credited as 500 under STARTER_PACK; in
        // another bundle it is filed under IAP. The bundle id goes along with the credit.
        Currencies::Credit(currency, item.Amount,
                           starterPack ? EnumEconEarnType::STARTER_PACK : EnumEconEarnType::IAP, nullptr, bundleId);
      }
    }
    calls.SendClaimIAPEvent(bundleId);
    // The drop may have ended the chest already, so the owner is looked up again before destroying
    // it.
    if (DrawnObject* stillThere = Owner()) stillThere->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
    // The bundle was paid for: what it gave is saved at once, so a stop before the next save can
    // neither lose it nor hand it out again.
    calls.SaveAfterGrant();
    return;
  }

  std::optional<TimerData> timer;
  if (ServiceLocator::Instance().HasService<ITimerService>())
    timer = ServiceLocator::Instance().GetService<ITimerService>().GetTimer(bundleId);
  // The test is for "not expired" rather than "started", so a timer in another state still leads
  // to the dialog.
  if (timer && timer->Status != EnumTimerStatus::EXPIRED) {
    std::string offerType = "timed_bundle";
    std::string id = bundleId;
    // The starter pack reports two extra store steps, and its events use the short id
    // "starter_pack" while the timer and the bundle keep the longer one.
    if (starterPack) {
      calls.SendStoreFunnelIAPEvent("starter_pack", "itemClicked", "camp");
      calls.SendStoreFunnelIAPEvent("starter_pack", "storeOpen", "camp");
      offerType = "starter_pack";
      id = "starter_pack";
    }
    // If the bundle service does not know the id, the dialog still opens, with a bundle that
    // carries nothing but that id.
    calls.StackTimedBundleDialog(bundle.value_or(BundleData{.ID = bundleId}));
    calls.SendTimedBundleEvent(offerType, "click", id, timer->RemainingTime);
    return;
  }

  // The offer ran out unbought: the chest opens with the consolation bundle.
  if (LootBundle* carried = CustomLoot()) carried->Clear();
  // The old loot has been cleared by this point, so if this bundle is missing the chest opens
  // without custom loot.
  if (const std::optional<BundleData> expired = CustomCalls::FindBundle(Context(), std::string(kStarterPackExpiredBundle))) {
    for (const BundleItem& item : expired->BundleItems) {
      // Board items alone are taken from this bundle; entries of other types are ignored.
      if (item.Type == BundleItemType::IN_GAME_ITEM)
        owner->CustomLootBundle().AddLoot(item.BundleItemID, ItemSource::FromTimedBundle(expired->ID));
    }
  }
  SetDropCountToItemsLeftInCustomLootBundleIfAvailable();
  DropLoot_UseLootOrbs();
  if (DrawnObject* stillThere = Owner()) stillThere->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
}

// ---------------------------------------------------------------------------------------------
// Eggs

void Component_OnTapBehavior::CustomCall_JeweledEggTapped() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  CustomCallServices& calls = Calls();
  // Kept in a member because the arrival callback has to know later whether the bank took the egg.
  _actionSuccess = calls.EggBankAddEgg(*owner);
  DeselectIfSelected(*owner);
  // The egg may end before the flight does, so the callback holds a handle and does nothing if the
  // component is gone.
  const platform::Handle<Component_OnTapBehavior> self(this);
  const bool added = _actionSuccess;
  calls.SendEggBankEvent("collect", *owner);
  // A full bank pays the egg's sell value in coins at once.
  if (!added) {
    const MatchObjectDefinition* definition = owner->Definition();
    const int value = definition ? definition->GetSellValue() : 0;
    // An egg with no definition or a sell value of zero pays nothing. A value of 40, for example,
    // adds 40 emblems right away, before the egg starts to fly.
    if (value > 0) Currencies::Credit(CurrencyID::Emblems, value);
  }
  Context().Taps().FlashWhite(*owner);
  // Without the button on the HUD the callback runs immediately, so the egg ends through the same
  // code either way.
  FlyToHud(*owner, HudTargetID::EggBankButton, [self] {
    if (Component_OnTapBehavior* component = self.Get()) component->OnJeweledEggReachedUI();
  });
}

// Finishes what the tap began. An egg that was not added never reaches the confirm call, because
// the test stops at the failed flag; it shows the full status instead. Both paths end the egg at
// once.
void Component_OnTapBehavior::OnJeweledEggReachedUI() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  CustomCallServices& calls = Calls();
  if (!_actionSuccess || !calls.EggBankConfirmUpdate()) {
    calls.ShowEggBankFullStatus();
    calls.PlaySound("JeweledEggBounce");
    owner->TrySetToSetToDying(DeathReasonID::ReachedTarget, Instakill::Yes);
    return;
  }
  owner->TrySetToSetToDying(DeathReasonID::ReachedTarget, Instakill::Yes);
  // Asked after the confirm, so the egg that has just arrived counts. The one that fills the bank
  // opens it and gets the final sound.
  if (calls.EggBankFull()) {
    calls.ShowEggBank();
    calls.PlaySound("JeweledEggCollectedFinal");
  } else {
    calls.PlaySound("JeweledEggCollected");
  }
  Context().Placement().ShakeCameraVerticalImpact();
}

// The dialog answers later through a callback, so the egg stays on the board until a choice is
// made. Both egg kinds share everything except the kind passed to the dialog.
void Component_OnTapBehavior::OpenDecisionEgg(bool seasonEgg) {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  DeselectIfSelected(*owner);
  // The egg may disappear while the dialog is open; the handle then gives null and the choice is
  // dropped.
  const platform::Handle<DrawnObject> egg(owner);
  // Copied in advance so the replacement can name the egg as its source without reading it while
  // it is being destroyed.
  const std::string itemId = owner->GetItemId();
  Calls().ShowDecisionEggDialog(seasonEgg ? DecisionEggKind::Season : DecisionEggKind::DragonShrine, *owner,
                                [egg, itemId](const std::string& chosen) {
                                  DrawnObject* object = egg.Get();
                                  // An empty choice leaves the egg in place, so it can be tapped
                                  // again. A name without a definition does the same below.
                                  if (object == nullptr || chosen.empty()) return;
                                  const auto definition = object->Context().Definitions()[chosen];
                                  if (!definition) return;
                                  object->DestroyAndReplaceWith(definition, DrawnObject::WasConstructed::No,
                                                                ItemSource::FromLoot(itemId),
                                                                DrawnObject::PlayAppearEffects::Yes);
                                });
}

void Component_OnTapBehavior::CustomCall_SeasonEggTapped() {
  OpenDecisionEgg(true);
}

void Component_OnTapBehavior::CustomCall_DragonShrineEggTapped() {
  OpenDecisionEgg(false);
}

void Component_OnTapBehavior::CustomCall_MysteryEggTapped() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  PlacementServices& placement = Context().Placement();
  placement.ShakeCameraVerticalImpact();
  Calls().PlaySound("SFX_LevelComplete_5");
  Calls().PlayMysteryEggShow(*owner);
  placement.ShakeCameraVerticalImpact();
}

// ---------------------------------------------------------------------------------------------
// Den chest and the realm

void Component_OnTapBehavior::CustomCall_OpenDenChest() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  // When the reward is not ready the chest is deselected and a general error dialog appears; the
  // chest itself is kept.
  if (Calls().DenChestReady()) {
    Calls().ShowDenChestReward(*owner);
    return;
  }
  DeselectIfSelected(*owner);
  Context().Placement().ShowOneButtonDialog("Script/CloudSave_Upload_UploadFail_Header",
                                                        "Script/Friend_Generic_Error", "Script/Button_Okay", nullptr);
}

void Component_OnTapBehavior::CustomCall_ArcaneOrbTapped() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  CustomCallServices& calls = Calls();
  const MatchObjectDefinition* definition = owner->Definition();
  // The fraction is cut off, so a strength of 12.9 gives 12 power; no definition gives 0. The text
  // and the credit use this same number.
  const int power = definition ? static_cast<int>(definition->Strength) : 0;
  calls.CreateFloatingTextFromTemplate({owner->X(), owner->Y(), owner->Z()}, "+" + std::to_string(power),
                                       "FloatingTextPro_Arcadia_Points");
  // Has to be read before the power is earned. An orb that brings the power to its maximum then
  // still counts as not having been at the maximum, and the effects are told so.
  const bool wasAtMax = calls.ArcanePowerAtMax();
  calls.EarnArcanePower(power, *owner);
  calls.PlayArcaneOrbEffects(*owner, !wasAtMax);
  // Earning power and playing effects run outside code, so the orb is looked up again before it is
  // destroyed.
  if (DrawnObject* orb = Owner()) {
    DeselectIfSelected(*orb);
    orb->DestroyDrawnObject(DeathReasonID::Tapped);
  }
}

void Component_OnTapBehavior::CustomCall_ArcaneChestTapped() {
  DrawnObject* owner = Owner();
  if (owner == nullptr) return;
  // On success the pack handles the rest, including what becomes of the chest; this function
  // neither deselects nor destroys it.
  if (Calls().TryOpenArcanePack(*owner)) return;
  DeselectIfSelected(*owner);
  Context().Placement().ShowOneButtonDialog("Script/CloudSave_Upload_UploadFail_Header",
                                                        "Script/Friend_Generic_Error", "Script/Button_Okay", nullptr);
}

}  // namespace ashvale

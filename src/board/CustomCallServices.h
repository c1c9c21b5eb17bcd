#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BundleData.h"
#include "core/CurrencyID.h"
#include "platform/engine/Math.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;
class SaveData_DrawnObject;
enum class DeathReasonID;

// Interface elements the pickups and eggs fly to.
enum class HudTargetID { CoinBar, StoneBar, GemBar, EnergyBar, ScoreFlyTarget, EggBankButton, EventBar };

// The shop button's full-storage banners.
enum class ShopBannerID { Coins, Bricks };

// The fly-by offers an object opens.
enum class FlyByOfferID { CampSetOffer, EventSetOffer, ItemsOffer, IAPOffer };

// The dragon types a portal summons (the creatures map them to their own types).
enum class PortalDragonType { Random, Harvester, Trophy, Defender, Zoomer };

// The decision eggs.
enum class DecisionEggKind { Season, DragonShrine };

// The live event's currency payload of a tapped event-points pickup.
struct EventCurrencyPayload {
  std::int32_t scoreType = 0;
  std::int32_t scoreTotal = 0;
  std::int32_t scoreValue = 0;
  platform::Vector3 pos;
  std::int32_t actionId = 4;
  std::string target;
  std::int32_t healedLandCount = 0;
};

// One gacha tier of the dragon house: the box template, the reward count range and weighted entries.
struct GachaEntry {
  std::string RewardId;
  std::int32_t Weight = 0;
  std::int32_t Quantity = 1;
};
struct GachaTier {
  std::string PrefabName;
  std::int32_t MinRewards = 0;
  std::int32_t MaxRewards = 0;
  std::vector<GachaEntry> Items;
};

// The dragon house's tutorial record (kept by the dragon house) and its rigged configuration.
struct DragonHouseTutorialRecord {
  bool DidSpawnRiggedItem = false;
  bool DidPurchaseRiggedGacha = false;
};

// The active wish of the live event's wishing well: the shop item it names (a template name) and
// whether the player's competition record that carries its end time exists.
struct BoonWish {
  std::string ShoppableItem;
  bool hasRecord = false;
};

// A shop item offered by the boon plinth: its template, analytics name, current cost and currency,
// and its permanent cost increment.
struct BoonShopItem {
  std::string PrefabName;
  std::string ObjectDef;
  std::int32_t currentCost = 0;
  CurrencyID currency = CurrencyID::Premium;
  std::string permaIncrementTag;
  float permaCostIncrement = 0.0f;
  bool operator==(const BoonShopItem& other) const { return PrefabName == other.PrefabName; }
};

// The purchase confirmation of the boon plinth: texts are terms; the three outcomes.
struct BoonPurchaseConfirmation {
  std::string titleTerm;
  std::string bodyTerm;
  std::int32_t cost = 0;
  const MatchObjectDefinition* focus = nullptr;
  std::function<void()> onConfirm;
  std::function<void()> onCancel;
  std::function<void()> onCantAfford;
};

// A countdown shown on an object: the header term and where its duration and time left come from.
struct CountdownMeter {
  std::string headerTerm;
  std::function<double()> duration;
  std::function<double()> secondsLeft;
};

// What the custom tap, creation and destruction calls ask of the features around the board. Most
// of these features live outside the board and are filled by them as they land; until then the
// defaults below answer: no feature, nothing shown or reported, no bundle, no tier, no camp dragon.
// The game gives its implementation through the board's context (BoardContext::customCalls).
class CustomCallServices {
 public:
  virtual ~CustomCallServices() = default;

  // --- The game ---
  // The game is in its in-level state; the current level's id (empty without one).
  virtual bool InLevelState() const { return false; }
  virtual std::string CurrentLevelId() const { return {}; }
  // Saves what is being played and the player data now, through the game's save path: called right
  // after something the player paid for has been granted.
  virtual void SaveAfterGrant() {}

  // --- Interface ---
  // The HUD element of a target; none without the HUD.
  virtual platform::GameObject* HudTarget(HudTargetID /*target*/) { return nullptr; }
  virtual void ShowShopBanner(ShopBannerID /*banner*/) {}
  // Floating texts: in a currency's style (scaled by the item level of the object's definition), as
  // bonus points (scaled by the points), in a named template, and the green info text over an object.
  virtual void CreateCurrencyFloatingText(const platform::Vector3& /*position*/, std::string_view /*text*/,
                                          CurrencyID /*currency*/, int /*itemLevel*/) {}
  virtual void CreateBonusPointsText(const platform::Vector3& /*position*/, std::string_view /*text*/,
                                     int /*points*/, int /*itemLevel*/) {}
  virtual void CreateFloatingTextFromTemplate(const platform::Vector3& /*position*/, std::string_view /*text*/,
                                              std::string_view /*templateName*/) {}
  virtual void CreateGreenInfoText(DrawnObject& /*object*/, std::string_view /*text*/) {}
  // A popup stacked on the popup queue by its name.
  virtual void StackPopup(std::string_view /*popupName*/) {}
  // A jingle or sound effect by name.
  virtual void PlaySound(std::string_view /*clip*/) {}
  // The camera: shake, glide to and follow the object, the mystery-egg show.
  virtual void ShakeCamera(float /*strength*/, float /*seconds*/) {}
  virtual void CameraFollow(DrawnObject& /*object*/) {}
  virtual void PlayMysteryEggShow(DrawnObject& /*egg*/) {}
  // The reward-orb particles of the level on an object; fireworks at a point.
  virtual void AttachRewardOrbParticles(DrawnObject& /*object*/) {}
  virtual void PlayFireworksAt(int /*count*/, const platform::Vector3& /*position*/) {}
  // A countdown bar on the object.
  virtual void AttachCountdownMeter(DrawnObject& /*object*/, CountdownMeter /*meter*/) {}

  // --- Analytics ---
  virtual void SendUIEvent(std::string_view /*buttonName*/) {}
  virtual void SendTimedBundleEvent(std::string_view /*offerType*/, std::string_view /*step*/,
                                    std::string_view /*id*/, double /*remainingSeconds*/) {}
  virtual void SendStoreFunnelIAPEvent(std::string_view /*storeType*/, std::string_view /*type*/,
                                       std::string_view /*screen*/) {}
  virtual void SendClaimIAPEvent(std::string_view /*bundleId*/) {}
  virtual void SendEggBankEvent(std::string_view /*step*/, DrawnObject& /*egg*/) {}

  // --- Board features of other parts ---
  // Dragon homes: the home component's tap; its removal from the homes when the object dies.
  virtual void MonsterHomeTapped(DrawnObject& /*home*/) {}
  // Nests: the eggs shown for the taps left (by default the nest component's eggs).
  virtual void UpdateNestEggVisibility(DrawnObject& nest, int tapsLeft);
  // Direct upgrades: toggles the upgrade button (shown with the price when it was hidden; by
  // default the temple's own button).
  virtual void ToggleDirectUpgradeButton(DrawnObject& object, int strength);
  // The tome-tip component on the object.
  virtual void TomeTipObjectTapped(DrawnObject& /*object*/) {}
  // The saved record of a camp dragon of the type that carries nothing; none when the camp has none.
  virtual std::shared_ptr<SaveData_DrawnObject> GetRandomMonsterOfTypeFromHomeArea(PortalDragonType /*type*/) {
    return nullptr;
  }
  // A dragon rebuilt on this board takes the level's ids.
  virtual void InitLevelIDs(DrawnObject& /*dragon*/) {}

  // --- Meta features ---
  virtual void WishingWellTapped() {}
  virtual void DailyQuestTapped() {}
  virtual void FeatureBeaconTapped(DrawnObject& /*object*/) {}
  virtual void SparkTapped(DrawnObject& /*object*/) {}
  // Dens: switched on, unlocked, the camp profile set, the castle click report, the dens screen,
  // the profile editor, the unlock re-check with the camp's dragon power.
  virtual bool DensFeatureEnabled() const { return false; }
  virtual bool DensUnlocked() const { return false; }
  virtual bool CampProfileSet() const { return false; }
  virtual void TrackDenCastleClick(std::string_view /*state*/) {}
  virtual void ToggleDensMainPanel() {}
  virtual void ShowEditProfilePopup() {}
  virtual void RecheckDensUnlock(int /*campDragonPower*/) {}
  // Live events: a current event with a save record, its action rewards, the event currency.
  virtual bool HasCurrentEventSave() const { return false; }
  virtual bool EventHasActionRewards() const { return false; }
  virtual void TryReceiveEventCurrency(const EventCurrencyPayload& /*payload*/) {}
  virtual std::int32_t CurrentEventCurrency() const { return 0; }
  // Daily streak: the manager exists and its feature is on; the plinth's unlock check and tap.
  virtual bool DailyStreakEnabled() const { return false; }
  virtual void DailyStreakPlinthTapped() {}
  // Fly-by shops: the manager exists; an offer is enabled; it is Active; its dialog.
  virtual bool FlyByShopsExist() const { return false; }
  virtual bool IsFlyByOfferEnabled(FlyByOfferID /*offer*/) const { return false; }
  virtual bool IsFlyByOfferActive(FlyByOfferID /*offer*/) const { return false; }
  virtual void EnqueueFlyByOfferDialog(FlyByOfferID /*offer*/) {}
  // Daily chests: the template of a chest that is due (none otherwise); egg-bank eggs for a drop.
  virtual std::optional<std::string> TryClaimDailyChest() { return std::nullopt; }
  virtual bool EggBankFeatureActive() const { return false; }
  virtual std::vector<std::string> TrySpawnEggBankItems(std::string_view /*dropEvent*/) { return {}; }
  // The egg bank: adds an egg (false when full or absent), confirms the update, shows the bank.
  virtual bool EggBankAddEgg(DrawnObject& /*egg*/) { return false; }
  virtual bool EggBankConfirmUpdate() { return false; }
  virtual bool EggBankFull() const { return false; }
  virtual void ShowEggBank() {}
  // The HUD button's full status, for an egg the full bank refused.
  virtual void ShowEggBankFullStatus() {}
  // Decision eggs: the dialog; onConfirm gets the template chosen (empty: none).
  virtual void ShowDecisionEggDialog(DecisionEggKind /*kind*/, DrawnObject& /*egg*/,
                                     std::function<void(const std::string& chosen)> /*onConfirm*/) {}
  // Offer bundles: the bundle of that (lower-cased) id and its expiry timer; by default the
  // registered bundle service (none without one).
  virtual std::optional<BundleData> GetBundle(const std::string& id) const;
  virtual void StartBundleTimer(const std::string& id, bool listen);
  // Timed bundles: the dialog of a running offer.
  virtual void StackTimedBundleDialog(const BundleData& /*bundle*/) {}
  // Progression duplicates.
  virtual void ProgressionDupeCaseCreated(DrawnObject& /*object*/) {}
  virtual void ProgressionDupeCasePurchasedCreated(DrawnObject& /*object*/) {}
  virtual void ProgressionDupeDialogOpen(DrawnObject& /*object*/) {}
  virtual void ProgressionDupePurchasedTap(DrawnObject& /*object*/) {}
  // Den chests: the reward data is ready; the reward dialog.
  virtual bool DenChestReady() const { return false; }
  virtual void ShowDenChestReward(DrawnObject& /*chest*/) {}
  // The realm: the arcane pack system (false: none), the arcane power and its effects.
  virtual bool TryOpenArcanePack(DrawnObject& /*chest*/) { return false; }
  virtual bool ArcanePowerAtMax() const { return true; }
  virtual void EarnArcanePower(int /*amount*/, DrawnObject& /*orb*/) {}
  virtual void PlayArcaneOrbEffects(DrawnObject& /*orb*/, bool /*trailToBar*/) {}
  // The dragon house: its tutorial record (none without the dragon house), the rigged items and
  // gacha of its tutorial, the gacha tiers, the bunnies of an item.
  virtual DragonHouseTutorialRecord* DragonHouseTutorial() { return nullptr; }
  virtual std::vector<std::string> RiggedItemDusts() const { return {}; }
  virtual std::optional<GachaTier> RiggedGachaTier() const { return std::nullopt; }
  virtual std::optional<GachaTier> FindGachaTier(std::string_view /*prefabName*/) const { return std::nullopt; }
  virtual void AddBunnyForced(DrawnObject& /*item*/, std::string_view /*bunny*/) {}
  // --- The boon plinth ---
  // The player is in the live event's level and it is playable; the event has a wishing well.
  virtual bool IsPlayerInEventLevelAndEventIsPlayable() const { return false; }
  virtual bool EventHasWishingWell() const { return false; }
  virtual bool IsWishExpired(const BoonWish& /*wish*/) const { return true; }
  // Anything that holds the plinth's unlock check: a dialog, a cinematic, no in-level interface.
  virtual bool AnyPopupsShowing() const { return false; }
  virtual bool IsInCinematic() const { return false; }
  virtual bool InLevelUIExists() const { return false; }
  virtual bool IsEventItemShopUnlocked() const { return false; }
  // The shop item of the template as the shop's lists by tag give it (a later list wins); none when
  // no list holds it or its purchase limit is reached.
  virtual std::optional<BoonShopItem> FindShopItem(std::string_view /*prefabName*/) const { return std::nullopt; }
  virtual void ShowBoonPurchaseConfirmation(BoonPurchaseConfirmation /*confirmation*/) {}
  virtual void SendStoreFunnelEvent(std::string_view /*storeType*/, std::string_view /*type*/,
                                    std::string_view /*objectDef*/) {}
  virtual void TrackPurchasedStoreOrBuildItem(std::string_view /*prefabName*/, std::int32_t /*cost*/,
                                              CurrencyID /*currency*/) {}
  virtual void ItemPurchasedWithIncrementTag(std::string_view /*tag*/, float /*increment*/) {}
  // One more purchase of the object of this template, counted under its purchase history key.
  virtual void IncPurchaseCount(std::string_view /*prefabName*/) {}

  // A roll of the tier: MinRewards to MaxRewards weighted picks, each entry's RewardId Quantity
  // times; empty when nothing can be picked.
  virtual std::vector<std::string> GenerateGachaLoot(const GachaTier& tier);
};

}  // namespace ashvale

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardSite.h"
#include "board/LootTableDrop.h"
#include "core/RangeI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Board;
struct BoardContext;
class CustomCallServices;
class DrawnObject;
class LootBundle;
class MatchObjectDefinition;
class OnTapBehaviorDefinition;
struct EventCurrencyPayload;
enum class DeathReasonID;
enum class FlyByOfferID;

// The component that carries out the taps of a board object: it spends the opening's loot (rolled
// from the tap behaviour's table) onto free cells around the object or packed into loot orbs, gives
// the tap back when the board is full (the rest of the opening waits for the next tap), adds the
// bonus loot of a finished opening, plays the tap's sound and particles, runs the custom tap
// operation, and removes itself once the object has no taps left. It is added on the first tap.
class Component_OnTapBehavior : public platform::Component {
 public:
  static constexpr std::string_view k_scorePuzzleGeneratorName = "ScorePuzzle_Generator";
  static constexpr std::string_view k_notEnoughSpaceTerm = "Script/Info_NotEnoughSpace";
  static constexpr std::string_view k_landFullTip = "Tip_LandFull";
  static constexpr std::string_view k_dropParticlesTemplate = "ParticleRoot_ShopBuyImpact";
  static constexpr float k_dropParticlesZPush = 1.5f;

  Component_OnTapBehavior() : Component(platform::Ticks::None) {}

  // The object's live tap component, a new one when it has none (or only one being removed); none
  // when the object's scene object is gone.
  static Component_OnTapBehavior* GetOrAdd(DrawnObject& object);

  // One tap: drops, sound, particles, the custom operation, and the end of the opening.
  void Tap();

  // The tap entry point of an object of the kind: the gem payment when one is due, else one tap
  // spent and carried out (the component made when the object has none).
  static void ActivateTapBehavior(OnTapBehaviorDefinition& behavior, DrawnObject& objectTapped);
  // Starts the gem payment (at most one at a time for the kind).
  static void TryCollectTapPayment(OnTapBehaviorDefinition& behavior, DrawnObject& objectTapped);
  // The purchase confirmation with the price; extraBody follows the body when not empty.
  static void ShowCollectTapPaymentConfirmation(OnTapBehaviorDefinition& behavior, DrawnObject& objectTapped,
                                                std::function<void()> onConfirm, std::string_view extraBody);

  DrawnObject* Owner() const { return m_owner.Get(); }
  const OnTapBehaviorDefinition* Behavior() const { return m_behavior.get(); }
  const RangeI& LootOrbCapacity() const { return m_lootOrbCapacity; }
  // The owner's items of the current opening not yet dropped.
  int LootLeftToDrop() const;
  bool HasLootRemaining() const { return LootLeftToDrop() > 0; }

  // Steps of a tap, also used by the custom tap operations. The loot an object carries itself (its
  // custom loot bundle) is dropped before any roll of the table.
  void SetDropCountToItemsLeftInCustomLootBundleIfAvailable();
  void DropLoot_UseLootOrbs();
  DropLootResult DropLoot_NotInOrbs();
  void CheckForDoneWithAllTaps();
  void TryAttachDropParticlesTo(DrawnObject& dropped);
  void RefundATap();
  void PositionTapSpawn(DrawnObject& objSpawnedFromTap);
  // The custom tap operation of loot orbs: drops what the object carries onto free cells, then removes
  // the object. On a full board the tap is given back and the rest stays carried for the next tap.
  void Drop_Loot_CustomLootOnly();
  // The custom tap operations the sheets name (the closed table of OnTapBehaviorDefinition); each
  // runs at the end of a tap and acts on the owner.
  void CustomCall_NeighborHealerActivate();
  void CustomCall_MonsterHomeTapped();
  void CustomCall_WishingWellTapped();
  void CustomCall_OnTapVavuShip();
  void CustomCall_OnTapFeatureBeacon();
  void CustomCall_OnTapDensCastle();
  void CustomCall_EmblemTapped();
  void CustomCall_EventCurrencyTapped();
  void CustomCall_OnDailyStreakPlinthTapped();
  void CustomCall_FlyByShop_SetOffer_Tapped();
  void CustomCall_FlyByShop_ItemsOffer_Tapped();
  void CustomCall_FlyByShop_IAPOffer_Tapped();
  void CustomCall_OnBoonPlinthTapped();
  void CustomCall_SparkTapped();
  void CustomCall_OnDailyChestPlinthTapped();
  void CustomCall_StoneTapped();
  void CustomCall_PremiumTapped();
  void CustomCall_PointsTapped();
  void CustomCall_EnergyTapped();
  void CustomCall_TomeTipTapped();
  void CustomCall_FogAreaTapped_CloudDungeon();
  void CustomCall_KeyTapped_CloudDungeon();
  void CustomCall_FogAreaTapped();
  void CustomCall_EggNestTapped();
  void CustomCall_StarterPackGoldChestOpen();
  void CustomCall_OnTapAlarmBonus();
  void CustomCall_StarterPackDialogOpen();
  void CustomCall_TimedBundleDialogOpen();
  void CustomCall_ProgressionDupeDialogOpen();
  void CustomCall_ProgressionDupePurchasedTap();
  void CustomCall_ScorePuzzle_Generator();
  void CustomCall_TapMonument();
  void CustomCall_TapRAMShip();
  void CustomCall_TapTemporaryObject();
  void CustomCall_DirectUpgrade();
  void CustomCall_JeweledEggTapped();
  void CustomCall_SeasonEggTapped();
  void CustomCall_DragonShrineEggTapped();
  void CustomCall_MysteryEggTapped();
  void CustomCall_ShakeCamera();
  void CustomCall_DragonHouseItem();
  void CustomCall_OpenDenChest();
  void CustomCall_ArcaneOrbTapped();
  void CustomCall_ArcaneChestTapped();
  void CustomCall_InactiveGuardianPortalTapped();
  // Binds every operation above, and Drop_Loot_CustomLootOnly, to its name (at program start; again
  // is harmless).
  static void BindCustomTapCalls();

  static void TrySendLockedChestContentEvent(DrawnObject* obj, const MatchObjectDefinition* definition,
                                             const std::vector<std::string>* droppedItemIds, bool hasRemainingLoot);
  static void TrySendLootOrbTapEvent(DrawnObject& obj, const MatchObjectDefinition* definition,
                                     const std::vector<std::string>& droppedList, bool tapSuccess);

 protected:
  void Awake() override;

 private:
  // Shared steps of the custom tap operations.
  enum class PickupKind { Emblem, Stone, Premium, Points, Energy };
  void CollectPickup(PickupKind kind);
  void AwardSingleCoin();
  void KillMyOwner(DeathReasonID deathReason);
  void FloatAwayToHudAndDie(const EventCurrencyPayload& payload);
  void OpenDialogForTimedBundleOrStarterPack(const std::string& bundleId, bool wasBundlePurchased);
  void OpenFlyByOffer(FlyByOfferID offer);
  void OpenDecisionEgg(bool seasonEgg);
  void OnJeweledEggReachedUI();
  // True (after a red text, the banner and the tip) when the coin or stone wallet is full.
  bool StopOnFullWallet(PickupKind kind);

  // Clears a payment whose purchase-limit answer has not come in time; true when it did.
  static bool ExpireStalePayment(OnTapBehaviorDefinition& behavior, double realNow);
  void SetLootLeftToDrop(int value);
  // The owner's own carried loot (its custom loot bundle) when it holds any.
  LootBundle* CustomLoot() const;
  // Drops the next carried item (created from its template, or from its saved record).
  LootTableDrop::Outcome DropNextCustomItem(LootBundle& customLoot) const;
  // The bonus tables and list of one finished opening, as template names.
  std::vector<std::string> RollBonusLoot() const;

  // The owner's context, board and site (the defaults, none, the defaults' context without an owner).
  const BoardContext& Context() const;
  Board* GetBoard() const;
  BoardSite Site() const;
  CustomCallServices& Calls() const;

  platform::Handle<DrawnObject> m_owner;
  std::shared_ptr<OnTapBehaviorDefinition> m_behavior;
  RangeI m_lootOrbCapacity{1, 5};
  bool _actionSuccess = false;
};

}  // namespace ashvale

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/data/LootOrbSourceID.h"
#include "board/data/TapLootLists.h"
#include "core/CurrencyID.h"
#include "platform/engine/Math.h"

namespace ashvale {

class DrawnObject;
class IPurchaseLimitService;
class MatchObjectDefinition;

// The purchase confirmation of a gem-locked object: header and body texts (already localised and
// filled in), the price, the object shown with spinning rays, and the confirm action.
struct TapPurchaseConfirmation {
  std::string header;
  std::string body;
  CurrencyID currency = CurrencyID::Premium;
  std::int32_t cost = 0;
  const MatchObjectDefinition* focus = nullptr;
  std::function<void()> onConfirm;
};

// A simple dialog stacked on the popup queue: one button, or a green button that runs the action
// and a red "Button_Cancel" that closes it. Texts are already localised and filled in.
struct TapDialog {
  std::string title;
  std::string body;
  // Term of the green (or only) button.
  std::string greenButtonTerm;
  const MatchObjectDefinition* focus = nullptr;
  std::function<void()> onGreen;
};


// What taps, payments, locks and selling ask of the game around the board: game settings, the dust
// bunnies and dragons of the creatures, dialogs, floating texts, sounds, analytics and the signed-in
// player. The game gives its implementation to the board through the board's context
// (BoardContext::taps); without one the defaults below answer (no confirmation, no bunnies, no
// dragons, nothing shown, played or reported).
class TapServices {
 public:
  virtual ~TapServices() = default;

  // The player's setting that asks for a confirmation before a tap on a confirm-on-tap object.
  virtual bool TapConfirmSettingOn() const { return false; }

  // Dust bunnies: the level is a home area or a dragon-house level, it can hold bunnies, and a tap on
  // the object releases one. The dragon house's own bunny time-out when it is loaded.
  virtual bool HasToCheckForBunnies() const { return false; }
  virtual bool LevelCanHaveDustBunnies() const { return false; }
  virtual bool DoesReleaseBunnyOnTap(DrawnObject& /*object*/) { return false; }
  virtual std::optional<float> DragonHouseBunnyTimeOutSeconds() const { return std::nullopt; }

  // Dragons: one sent to attack a breakable object; one sent by a double tap to interact with it.
  virtual void TrySendAttackerToTarget(DrawnObject& /*object*/) {}
  virtual void TrySendDragonToInteractWithTarget_FromDoubleTap(DrawnObject& /*object*/) {}
  // Every available dragon goes to work on the object (a monument's confirmed offer).
  virtual void SendAllDragonsToWorkOn(DrawnObject& /*object*/) {}

  // Interface: the info bar's action button, the purchase confirmation, simple dialogs, the red
  // floating info text over an object, the white flash and the tap-count visualiser.
  virtual void UpdateInfoBarActionButtonState() {}
  virtual void ShowPurchaseConfirmation(const TapPurchaseConfirmation& /*confirmation*/) {}
  // The not-enough-gems flow (the gem shop, or a dialog while purchases are barred).
  virtual void ShowNotEnoughPremiumCurrency() {}
  virtual void ShowOneButtonDialog(const TapDialog& /*dialog*/) {}
  virtual void ShowTwoButtonDialog(const TapDialog& /*dialog*/) {}
  virtual void CreateRedInfoText(DrawnObject& /*object*/, std::string_view /*text*/) {}
  virtual void FlashWhite(DrawnObject& /*object*/) {}
  // The object's taps-left icons follow its new count.
  virtual void TapAmountChanged(DrawnObject& object);
  // Sound by clip name at a world position.
  virtual void PlaySoundAt(std::string_view /*clip*/, const platform::Vector3& /*position*/) {}

  // Static data: the named loot list; every template a loot table can give (sub-tables included). By
  // default the economy's loot lists and tables.
  virtual std::optional<TapLootList> FindLootList(std::string_view name) const;
  virtual std::vector<std::string> LootTablePrefabNames(std::string_view table) const;

  // Progress: the stars the player has earned over all levels.
  virtual std::int32_t TotalStarsEarned() const { return 0; }
  // The object is a den chest (by its template name).
  virtual bool IsDenChest(const DrawnObject& /*object*/) const { return false; }
  // Dragon homes: the sleep time of the home component on the object (none: no home component),
  // and a time span as the event screens format it (EventTimeSpanFormat::FormatTimeSpan).
  virtual std::optional<double> MonsterHomeSleepSeconds(const DrawnObject& /*object*/) const { return std::nullopt; }
  virtual std::string FormatTimeSpan(double seconds) const;

  // The purchase-limit service and the signed-in player; by default the registered services (none
  // when they are not registered).
  virtual IPurchaseLimitService* PurchaseLimitService() const;
  virtual std::string SignedInPlayerId() const;

  // Analytics.
  virtual void SendChestEvent(std::string_view /*action*/, DrawnObject& /*chest*/) {}
  virtual void SendPurchaseLimitEvent(std::string_view /*key*/, std::int32_t /*remaining*/,
                                      std::string_view /*status*/) {}
  virtual void OnChestOpenedWithGem(DrawnObject& /*chest*/) {}
  virtual void SpendGems_UnlockChest(std::int32_t /*cost*/) {}
  virtual void SendUseEvents(DrawnObject& /*object*/) {}
  virtual void SendDestroyItemEvent(DrawnObject& /*object*/) {}
  virtual void SendLockedChestTapEvent(DrawnObject& /*object*/, const MatchObjectDefinition& /*chest*/,
                                       const std::vector<std::string>& /*dropped*/, bool /*hasRemainingLoot*/) {}
  virtual void SendBubbleFunnelEvent(std::string_view /*type*/, const std::vector<std::string>& /*contents*/,
                                     LootOrbSourceID /*orbSource*/) {}
};

}  // namespace ashvale

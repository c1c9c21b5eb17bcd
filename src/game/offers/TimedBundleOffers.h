#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/BundleData.h"
#include "core/DateTimeUtils.h"
#include "economy/BundleService.h"
#include "economy/EconTypes.h"
#include "game/GameRoot.h"
#include "game/PlayedBoard.h"

namespace ashvale {

class PremiumCurrencyPackDefinition;
struct UIGameHooks;

// The game's side of the offer bundles: the chest that falls into the camp, the timed bundle's gem
// price, its store pack, the purchase of the timed bundle dialogs and what a purchase grants.
class TimedBundleOffers {
 public:
  using Pack = std::shared_ptr<PremiumCurrencyPackDefinition>;
  static constexpr const char* k_boughtKillPoint = "timed_bundle_charged";
  static constexpr const char* k_savedKillPoint = "timed_bundle_saved";

  // The bundle service's hooks filled with the game: the falling chest.
  static BundleServiceHooks ServiceHooks();
  // One chest of the bundle's template in a free cell near the screen centre, with its sound.
  static void DropChest(const BundleData& bundle);

  // GemCost + (state - 1) x 100 for the setting "premium_timed_bundle_chests_state"; a state below 1
  // counts as 1, so the price never falls below GemCost.
  static std::int32_t GetPremiumCostForTimedBundle(const BundleData& bundle);
  static std::int32_t GetPremiumCostForTimedBundle(const BundleData& bundle, int premiumState);
  // The store pack: the starter pack for "starter_pack_bundle", else the timed bundle chest pack of
  // the lower-cased id.
  static Pack GetCurrencyDefinition(const BundleData& bundle);
  // Each template name of the bundle with how often it appears, in first-seen order; an error is
  // recorded for a bundle without items.
  static std::vector<std::pair<std::string, int>> GetItemsAndQuantityFromBundleData(const BundleData& bundle);
  // "{0} {1} {2}" of the hour, minute and second units while an hour remains (days count as 24
  // hours), "{0} {1}" of minutes and seconds below, the seconds alone for zero or less.
  static std::string FormatTimeSpanWithUnits(TimeSpan span);

  // The dialogs' purchase: what happened, for the dialog to hide or stay.
  enum class PurchaseOutcome { Barred, NoBundle, StoreStarted, NoPack, Bought, CantAfford };
  // hooks are the game's hooks of the dialog buying (whether purchases are allowed); logTag names the
  // dialog form in its log lines ("[Modal_TimedBundle]", "[Modal_TimedBundle_UGUI]").
  static PurchaseOutcome Purchase(const UIGameHooks& hooks, const BundleData* bundle, std::string_view logTag);
  // A gem purchase of a timed bundle chest: analytics, the bought record, offer state 2, the
  // purchase count and the matching chests unlocked, saved in one set with the charge.
  static void AwardGenericBundleContents(const BundleData& bundle, const Pack& pack, std::int32_t price,
                                         std::string_view logTag);
  // A bundle bought through a pack that is not a timed bundle chest: its contents in a new chest
  // (in the camp).
  static void AwardPremiumBundleContents(const BundleData& bundle);

  // The running bundle service; none without one.
  static BundleService* Service();
  // The game root the offers play in (its level, its place, its videos); none before Install.
  static void Install(const GameRootLink& root);
  static GameRoot* Root();
  // The board the chests drop on and unlock on: the installed root's board in play (the game's
  // board in play before Install).
  static PlayedBoard Board();
};

}  // namespace ashvale

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shop/TimedShopMenu_ItemDefinition.h"
#include "save/records/SaveData_Shop.h"

namespace ashvale {

struct DragonHouseDailyDealEntryR0;

// One daily deal as the analytics events list it; empty for a slot without offer.
struct DragonHouseShopItem {
  std::string ItemId;
  std::int32_t Price = 0;
  std::int32_t Remaining = 0;
  std::string Currency;
};

// The dragon house's four daily deals (slots One, Two, Three and Mystery): each a house item drawn
// from the configuration's candidates of its slot and shop tag, sold at a fixed price up to a drawn
// number of times. All four are drawn anew once DailyResetSeconds have passed since the last refresh,
// counted on the synchronised clock. Kept in the house record's DailyDeals. Static; main thread only.
class DragonHouseDailyDeals {
 public:
  using PriceTier = TimedShopPriceTier;
  using Definition = TimedShopMenu_ItemDefinition;
  using Clock = std::int64_t (*)();

  static constexpr const char* k_shopTag = "dh";
  static constexpr std::int32_t k_missingThreshold = 10000;
  static constexpr std::array<PriceTier, 4> k_slots{PriceTier::One, PriceTier::Two, PriceTier::Three,
                                                    PriceTier::Mystery};

  DragonHouseDailyDeals() = delete;

  // Unix seconds of the synchronised clock (tests put their own clock in; none puts it back).
  static std::int64_t Now();
  static void SetClock(Clock clock);

  // When the house is loaded: a due refresh draws all four offers and restarts the period; else the
  // saved offers are handed to the timed shop (drawn when any is missing).
  static void CheckRefreshItems();
  static bool ShouldRefresh() { return GetTimeRemaining() < 0; }
  // Seconds until the next refresh; below 0 once it is due. A clock set back before the last
  // refresh waits for the next refresh time instead of redrawing at once.
  static std::int64_t GetTimeRemaining();
  static std::int64_t GetNextRefreshTime();

  // Draws the four offers, marks them not yet seen, saves the player data and tells the menu.
  static void GenerateNewDailyDealsItems();
  // A slot's new offer; none when no candidate could be chosen or it has no object.
  static std::optional<SaveData_TimedShopEntry> GenerateDailyDealsItem(PriceTier tier);
  // The weighted pick among the slot's candidates whose required object is discovered.
  static std::shared_ptr<Definition> TryGetRandomlyChosenItem(PriceTier tier, std::string_view tag);
  static std::vector<std::shared_ptr<Definition>> TryGetItemDefinitions(PriceTier tier, std::string_view tag);
  // A candidate as a timed-shop offer (a loot table gives one of its objects at random); none when
  // its loot table holds no known object or its template is unknown.
  static std::shared_ptr<Definition> TryGetItemDefinition(const DragonHouseDailyDealEntryR0& candidate);
  // The offer of the first candidate with the saved id.
  static std::shared_ptr<Definition> TryGetItemDefinition(const SaveData_TimedShopEntry& offer);
  static void LoadDailyDealsItemsFromSave();
  // The timed shop's "dh" offers become the configuration's candidates of that tag (a candidate
  // that cannot be made is skipped); only the logged refusal when the house is not loaded.
  static void RegisterTimedShopDefinitions(bool dragonHouseLoaded);

  // The slot's mood-point threshold; 10000 (logged) when the configuration has none above 0.
  static std::int32_t GetMoodPointsUnlockThreshold(PriceTier slot);
  // The active mood points reach the slot's configured threshold.
  static bool IsItemUnlocked(PriceTier slot);
  // Each of the three paid offers is sold out or absent.
  static bool IsMysteryItemUnlocked();
  static bool HasPurchasedAll();

  // The saved offer (Item1, Item2, Item3, ItemX in that order) with the definition's id; none.
  static SaveData_TimedShopEntry* GetDailyDealsItemSaveData(const TimedShopMenu_ItemDefinition& definition);
  // A paid deal: one more bought, the item into the basket, the purchase counted, and
  // DragonHouseBasketItemPurchased raised with the object's definition. The caller saves.
  static void OnDailyDealsItemPurchased(const TimedShopMenu_ItemDefinition& definition);

  // The saved offer of the slot (Item1, Item2, Item3, ItemX).
  static std::optional<SaveData_TimedShopEntry>& SlotEntry(PriceTier slot);
  static std::array<DragonHouseShopItem, 4> GetDailyDealsItemsForAnalytics();
  // The daily-deals shop event ("dh_dailydeals") of this type over those four; a purchase or free
  // reward names its bought deal.
  static void SendDailyDealsEvent(const std::string& type, const std::optional<DragonHouseShopItem>& bought = {});
  static std::optional<DragonHouseShopItem> TryGetDailyDealsAnalyticsItem(
      PriceTier slot, const std::optional<SaveData_TimedShopEntry>& offer);

 private:
  static inline Clock s_clock = nullptr;
};

}  // namespace ashvale

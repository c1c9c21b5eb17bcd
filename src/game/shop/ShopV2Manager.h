#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/UberDictionary.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/ShopV2Services.h"
#include "game/shop/ShopV2Types.h"
#include "save/records/SaveData_Shop.h"

namespace ashvale {

class ExcelTextDataObject;
class Logger;
class MatchObjectDefinition;
class SaveData_PlayerData;

// The model behind the tabbed shop: the tab and variant tables, the experiment settings, one list of
// item data per tab behaviour, rebuilt only when an event has marked it dirty and something reads it
// (or a level loads), the ordering of those lists, the tab badges, the items seen, and the baskets of
// items bought per level that become one loot orb on the board. One per game root. Main thread only.
class ShopV2Manager final : public ShopV2ItemHost {
 public:
  static constexpr const char* k_tabsSheet = "_Data_ShopV2_Tabs";
  static constexpr const char* k_variantsSheet = "_Data_ShopV2_Variants";
  static constexpr const char* k_exceptionName = "ShopV2Manager Exception";
  static constexpr const char* k_orbLabel = "Dialogs/ShopV2_OrbLabel";
  static constexpr const char* k_orderV2Column = "OrderV2";
  static constexpr float k_orbDropDelaySeconds = 1.0f;
  // The test kill points of the basket's hand-out: the orb made, its set saved, the orb dropped.
  static constexpr const char* k_orbMadeKillPoint = "shop_v2.orb_made";
  static constexpr const char* k_orbSavedKillPoint = "shop_v2.orb_saved";
  static constexpr const char* k_orbDroppedKillPoint = "shop_v2.orb_dropped";

  using ItemList = std::vector<BaseShopItemData*>;

  explicit ShopV2Manager(ShopV2Services services = {});
  ~ShopV2Manager();
  ShopV2Manager(const ShopV2Manager&) = delete;
  ShopV2Manager& operator=(const ShopV2Manager&) = delete;

  const ShopV2Services& Services() const override { return m_services; }
  // The game's side, installed when the game root wakes (before the load step runs Init).
  void SetServices(ShopV2Services services);

  // --- Life cycle and save.
  // The payer status, the two tables (from the named assets), the item data, the listeners.
  void Init();
  // The same with the sheets given (none: the sheet is missing).
  void Init(const ExcelTextDataObject* tabs, const ExcelTextDataObject* variants);
  bool IsEnabled() const;
  void OnLoad(const SaveData_PlayerData& record);
  void OnSave(SaveData_PlayerData& record);
  // A record for the save: the baskets and seen ids as they stand and a copy of the experiment data.
  SaveData_ShopV2 GetSaveDataObject();
  const std::shared_ptr<ShopV2ExperimentData>& ExperimentData() const;
  // Chooses the variant from the current experiment configuration's "av_shop_v2" (none there: the
  // saved experiment data stays in force and no variant applies).
  void InitExperimentData();
  // The same with the member given (none: absent from the configuration).
  void InitExperimentData(const std::optional<nlohmann::json>& member);
  void LoadShopData(const ExcelTextDataObject* sheet);
  void LoadVariantData(const ExcelTextDataObject* sheet);
  void LoadItems();
  void LoadShopItems();
  void LoadBuildingItems();
  void LoadPremiumItems();
  void LoadVavuItems();
  void Subscribe();
  void UnSubscribe();

  // --- Queries of the dialog and the tab views.
  bool HasVisibleItems(ShopV2_Tab_Behavior behavior);
  void GetVisibleItems(ShopV2_Tab_Behavior behavior, ItemList* result);
  void GetAnchoredItem(ShopV2_Tab_Behavior behavior, BaseShopItemData*& item);
  std::shared_ptr<const MatchObjectDefinition> GetPurchasedPremiumItem() const { return _previousPurchasedPremiumItem; }
  void SetPurchasedPremiumItem(std::shared_ptr<const MatchObjectDefinition> item) { _previousPurchasedPremiumItem = std::move(item); }
  const UberDictionary<std::string, ShopV2TabData>& TabConfigs() const { return _tabConfigs; }
  const UberDictionary<std::string, ShopV2VariantData>& VariantConfigs() const { return _variantConfigs; }
  const ShopV2VariantData* VariantData() const { return m_variantData ? &*m_variantData : nullptr; }
  const std::shared_ptr<SaveData_ShopV2>& SaveData() const { return m_saveData; }
  const std::unordered_map<std::string, std::shared_ptr<const ShopMenu_ItemDefinition>>& ShopItemsByPrefabWithPermaIncrements() const {
    return m_permaIncrementItems;
  }

  // --- Opening.
  void OpenShopV2(ShopV2_Tab_Behavior tab, bool fromCannotAfford, std::optional<std::string> analyticsBreadcrumb,
                  std::function<void()> closeCallback);
  void CloseShopV2();

  // --- Ordering and the seasonal offers.
  int DefaultShopItemSort(const ShopV2_ShopItemData& a, const ShopV2_ShopItemData& b) const;
  int BuildingItemSort(const ShopV2_BuildingItemData& a, const ShopV2_BuildingItemData& b) const;
  int PremiumItemSort(const ShopV2_PremiumCurrencyItemData& a, const ShopV2_PremiumCurrencyItemData& b) const;
  void ApplyShopOrderOverrides(std::vector<ShopV2_ShopItemData*>& list) const;
  void SeasonalOfferSortOverride(std::vector<ShopV2_ShopItemData*>& list) const;
  void ShopItemGemVsCoinsTwoRowSort(ItemList& list);
  // Two prices differ by less than the larger of 1e-6 of the larger magnitude and 8 float epsilons.
  static bool ApproximatelyEqual(float a, float b);

  bool AreSeasonalOffersEnabled() const;
  bool IsSeasonalOffer(const ShopMenu_ItemDefinition* row) const override;
  bool IsSeasonalOffer(const BuildMenu_ItemDefinition* row) const override;
  bool IsSeasonalOffer(const PremiumCurrencyPackDefinition* row) const override;
  bool IsSeasonalOfferActive(const ShopMenu_ItemDefinition* row) const override;
  bool IsSeasonalOfferActive(const BuildMenu_ItemDefinition* row) const override;
  bool IsSeasonalOfferActive(const PremiumCurrencyPackDefinition* row) const override;
  std::optional<SeasonalOffer> GetActiveSeasonalOffer(const ShopMenu_ItemDefinition* row) const;
  std::optional<SeasonalOffer> GetActiveSeasonalOffer(const BuildMenu_ItemDefinition* row) const;
  std::optional<SeasonalOffer> GetActiveSeasonalOffer(const PremiumCurrencyPackDefinition* row) const;
  std::int64_t GetSecondsLeftForSeasonalOffer(const std::optional<SeasonalOffer>& offer) const;
  static std::int32_t GetSeasonalOfferDiscountPercent(const std::optional<SeasonalOffer>& offer);
  bool ShouldBadgeItemForSeasonalOffer(const ShopMenu_ItemDefinition* row) const override;
  bool ShouldBadgeItemForSeasonalOffer(const BuildMenu_ItemDefinition* row) const override;
  bool ShouldBadgeItemForSeasonalOffer(const PremiumCurrencyPackDefinition* row) const override;
  bool IsTagForIAPItem(const std::string& tag) const;
  bool HasSeasonalOfferEggItems() const;
  bool HasSeasonalOfferChestItems() const;
  bool HasSeasonalOfferBuildItems() const;
  bool HasSeasonalOfferPremiumItems() const;

  // --- Badges, seen items, baskets.
  void RecalculateBadgeCountForTab(ShopV2_Tab_Behavior behavior);
  std::int32_t GetBadgeCountForTab(ShopV2_Tab_Behavior behavior) const;
  std::int32_t GetTotalBadgeCount() const;
  void MarkTabSeen(ShopV2_Tab_Behavior behavior);
  bool HasSeenItem(const std::string& saveId) const override;
  void MarkItemSeen(const std::string& saveId) override;
  // Appends the bought object to the level's basket and saves the player data at once. A purchase
  // without a level id, without an object or before the save record is there is refused and
  // reported: the basket would never be handed out.
  bool AddPurchasedItemToBasket(const std::string& levelId, std::shared_ptr<const MatchObjectDefinition> definition,
                                bool constructionSite, std::optional<platform::Vector3> origin = std::nullopt);
  // Turns the level's basket into one loot orb on the board and saves the level holding the orb
  // with the emptied basket in one set; the orb drops into a free cell a second later.
  void FlushPurchasedItemBasket(const std::string& levelId);
  ShopV2_BuildingItemData* GetBuildItemData(const std::string& templateName) const;

  // --- Where the player is (from the services).
  bool IsInCamp() const override;

  static Logger& _log();

 private:
  template <class List>
  void TryUpdateShopItems(List& list, ShopButtonID button, ShopV2_Tab_Behavior behavior, bool& visible, bool& dirty,
                          const StringSet* tags, const StringSet* whitelist, const StringSet* blacklist, bool skipSorting);
  void TryUpdateBuildItems(std::vector<ShopV2_BuildingItemData*>& list, ShopV2_Tab_Behavior behavior, bool& visible,
                           bool& dirty, const StringSet* blacklist);
  void TryUpdatePremiumItems();
  void UpdateVavuItems();
  void UpdateEggItems();
  void UpdateTreasureItems();
  void UpdateBoutiqueItems();
  void UpdateBuildCampItems();
  void UpdateBuildLevelItems();
  void MarkAllDirty();
  void PayerCheck();
  void ReportExperimentException(const std::string& message);
  std::vector<BaseShopItemData*> BadgeListOf(ShopV2_Tab_Behavior behavior) const;
  void StoreBadgeCount(ShopV2_Tab_Behavior behavior, std::int32_t count);
  SystemEventManager<SystemEventType>* EventBus() const;
  void Raise(SystemEventType type, BoxedValue data = {}) const;
  std::optional<ShopV2Place> Place() const;
  std::int32_t OrderOf(const ShopMenu_ItemDefinition& row) const;
  std::int32_t OrderOf(const BuildMenu_ItemDefinition& row) const;

  // Event handlers.
  using Event = SystemEventManager<SystemEventType>::SystemEvent;
  void OnLevelLoaded(Event);
  void OnVireqUpdated(Event);
  void OnTimedShopSlotsUpdated(Event);
  void OnTimedShopItemPurchased(Event);
  void OnTotalStarsChanged(Event);
  void OnItemDiscovered(Event);
  void OnBoutiqueChanged(Event);
  void OnHardCoinPurchaseMade(Event);
  void OnGemsPurchased(Event);
  void OnPurchaseCompleted(Event);
  void OnDailyPassStatusChanged(Event);
  void OnConstructionCompleted(Event);

  ShopV2Services m_services;
  std::optional<ShopV2VariantData> m_variantData;
  std::shared_ptr<SaveData_ShopV2> m_saveData;
  UberDictionary<std::string, ShopV2TabData> _tabConfigs{"ShopV2Tabs", "ShopV2Manager"};
  UberDictionary<std::string, ShopV2VariantData> _variantConfigs{"ShopV2Variants", "ShopV2Manager"};
  std::vector<ShopV2_ShopItemData*> _baseEggItems;
  std::vector<ShopV2_ShopItemData*> _baseTreasureItems;
  std::vector<ShopV2_ShopItemData*> _boutiqueItems;
  std::vector<ShopV2_BuildingItemData*> _baseBuildCampItems;
  std::vector<ShopV2_BuildingItemData*> _baseBuildLevelItems;
  std::vector<ShopV2_PremiumCurrencyItemData*> _basePremiumItems;
  std::vector<ShopV2_TimedItemData*> _vavuItems;
  bool _hasDirtyEggItems = true, _hasDirtyTreasureItems = true, _hasDirtyBoutiqueItems = true,
       _hasDirtyBuildCampItems = true, _hasDirtyBuildLevelItems = true, _hasDirtyPremiumItems = true;
  bool _hasVisibleEggItems = false, _hasVisibleTreasureItems = false, _hasVisibleBoutiqueItems = false,
       _hasVisibleBuildCampItems = false, _hasVisibleBuildLevelItems = false, _hasVisiblePremiumItems = false,
       _hasVisibleVavuItems = false;
  std::shared_ptr<const MatchObjectDefinition> _previousPurchasedPremiumItem;
  // The item data, owned here; the lists point into them.
  std::unordered_map<const ShopMenu_ItemDefinition*, std::unique_ptr<ShopV2_ShopItemData>> _shopItemDefToItemData;
  std::vector<std::unique_ptr<ShopV2_BuildingItemData>> m_buildingItems;
  std::vector<std::unique_ptr<ShopV2_PremiumCurrencyItemData>> m_premiumItems;
  std::vector<std::unique_ptr<ShopV2_TimedItemData>> m_timedItems;
  std::unordered_map<std::string, std::shared_ptr<const ShopMenu_ItemDefinition>> m_permaIncrementItems;
  UberDictionary<ShopV2_Tab_Behavior, std::int32_t> _tabBadgeCounts{"Shop Tab Badges", "ShopV2Manager"};
  std::vector<ShopV2_ShopItemData*> _tmpShopItemsCoins;
  std::vector<ShopV2_ShopItemData*> _tmpShopItemsGems;
  bool _isPayer = false;
  bool m_buildingsLoaded = false;
  bool m_premiumLoaded = false;
  SystemEventManager<SystemEventType>* m_subscribedBus = nullptr;
};

}  // namespace ashvale

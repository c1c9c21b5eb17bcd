// The third share of the tabbed shop's manager: tab badges, the items seen and the baskets of items
// bought per level that become one loot orb on the board.

#include <utility>

#include "app/IPersistencyService.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/ObjectPlacement.h"
#include "board/ShopBasketRewards.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/GlobalsSceneUtils.h"
#include "core/TestKillPoint.h"
#include "game/shop/ShopV2Manager.h"
#include "net/Logger.h"

namespace ashvale {

// --- Badges

std::vector<BaseShopItemData*> ShopV2Manager::BadgeListOf(ShopV2_Tab_Behavior behavior) const {
  // Vectors of derived pointers don't convert to a vector of base pointers, so each list is copied
  // element by element. The caller gets its own snapshot of pointers to items the manager still
  // owns.
  const auto base = [](const auto& list) { return std::vector<BaseShopItemData*>(list.begin(), list.end()); };
  switch (behavior) {
    case ShopV2_Tab_Behavior::Egg: return base(_baseEggItems);
    case ShopV2_Tab_Behavior::Treasure: return base(_baseTreasureItems);
    case ShopV2_Tab_Behavior::Gems: return base(_basePremiumItems);
    case ShopV2_Tab_Behavior::Build: return base(_baseBuildCampItems);
    case ShopV2_Tab_Behavior::Vavu: return base(_vavuItems);
    case ShopV2_Tab_Behavior::Level: return base(_baseBuildLevelItems);
    case ShopV2_Tab_Behavior::Boutique: return base(_boutiqueItems);
    // A behaviour without a list gives an empty result, which counts as zero badges.
    default: return {};
  }
}

void ShopV2Manager::StoreBadgeCount(ShopV2_Tab_Behavior behavior, std::int32_t count) {
  const std::int32_t before = GetBadgeCountForTab(behavior);
  // The new count is stored before the event goes out, so a listener that calls
  // GetBadgeCountForTab reads the new value. Going from 2 to 3 raises the event; 3 to 3 stops at
  // the next line, and so does a first count of 0, because a tab without an entry reads as 0.
  _tabBadgeCounts.Set(behavior, count);
  if (count == before) return;
  Raise(SystemEventType::ShopV2BadgeCountChanged, BoxedValue::Box(behavior));
  if (m_services.refreshShop) m_services.refreshShop();
}

void ShopV2Manager::RecalculateBadgeCountForTab(ShopV2_Tab_Behavior behavior) {
  if (behavior == ShopV2_Tab_Behavior::NUM_BEHAVIORS) return;
  // While the boutique is inactive, or no callback can tell, its badge is 0 whatever its items
  // say. The check against the stored count avoids a needless store.
  if (behavior == ShopV2_Tab_Behavior::Boutique && !(m_services.boutiqueActive && m_services.boutiqueActive())) {
    if (GetBadgeCountForTab(behavior) != 0) StoreBadgeCount(behavior, 0);
    return;
  }
  std::int32_t count = 0;
  // Counts over the list as it stands; nothing is rebuilt here.
  for (const BaseShopItemData* item : BadgeListOf(behavior))
    if (item->ShouldBadge()) ++count;
  StoreBadgeCount(behavior, count);
}

std::int32_t ShopV2Manager::GetBadgeCountForTab(ShopV2_Tab_Behavior behavior) const {
  std::int32_t count = 0;
  return _tabBadgeCounts.TryGetValue(behavior, count) ? count : 0;
}

std::int32_t ShopV2Manager::GetTotalBadgeCount() const {
  std::int32_t total = 0;
  // Adds up the stored counts without recounting, so a tab contributes the result of its last
  // RecalculateBadgeCountForTab.
  for (const auto& entry : _tabBadgeCounts) total += entry.second;
  return total;
}

// --- Seen items

bool ShopV2Manager::HasSeenItem(const std::string& saveId) const {
  // Without a loaded record every item reads as unseen.
  return m_saveData && m_saveData->PlayerSeenShopItems.Contains(saveId);
}

void ShopV2Manager::MarkItemSeen(const std::string& saveId) {
  // Without a record the mark is dropped. Nothing is written to disk here; the id goes out with a
  // later save of the record.
  if (m_saveData) m_saveData->PlayerSeenShopItems.Add(saveId);
}

void ShopV2Manager::MarkTabSeen(ShopV2_Tab_Behavior behavior) {
  // Marks the visible, unlocked, unseen items of one list. The dirty flag is set only if an item
  // changed, so opening the same tab again causes no rebuild from here.
  const auto markUnlocked = [this](auto& list, bool& dirty) {
    for (auto* item : list) {
      if (!item->Visible() || item->HasSeen()) continue;
      bool unlocked = true;
      // Item types that have no IsUnlocked member count as unlocked; the compile-time test lets
      // one lambda serve all the lists. A locked item stays unseen, so it can still show as new
      // once it unlocks.
      if constexpr (requires { item->IsUnlocked; }) unlocked = item->IsUnlocked;
      if (!unlocked) continue;
      MarkItemSeen(item->ItemDefinition->SaveID);
      // The refresh follows the mark so that it runs with the id already recorded.
      item->RefreshDynamicProperties();
      dirty = true;
    }
  };
  const auto seasonalBadge = [this](const auto& list, ShopV2_Tab_Behavior tab) {
    for (const auto* item : list)
      if (IsSeasonalOffer(item->ItemDefinition.get()) && m_services.seasonal.shouldBadgeTab &&
          m_services.seasonal.shouldBadgeTab(tab))
        return true;
    return false;
  };
  const auto markSeasonalTab = [this](ShopV2_Tab_Behavior tab) {
    if (m_services.seasonal.markTabSeen) m_services.seasonal.markTabSeen(tab);
  };
  switch (behavior) {
    case ShopV2_Tab_Behavior::Egg:
      // Egg, Boutique and Level have no seasonal step. Treasure, Gems and Build do, and these are
      // the tabs the ShouldBadgeItemForSeasonalOffer overloads ask about.
      markUnlocked(_baseEggItems, _hasDirtyEggItems);
      UpdateEggItems();
      return;
    case ShopV2_Tab_Behavior::Treasure:
      markUnlocked(_baseTreasureItems, _hasDirtyTreasureItems);
      // The service is asked about the badge before the tab is marked seen, because marking may
      // change the answer. The dirty flag must be set before the update call, which would
      // otherwise have no reason to rebuild.
      if (seasonalBadge(_baseTreasureItems, behavior)) _hasDirtyTreasureItems = true;
      markSeasonalTab(behavior);
      UpdateTreasureItems();
      return;
    case ShopV2_Tab_Behavior::Gems:
      markUnlocked(_basePremiumItems, _hasDirtyPremiumItems);
      if (seasonalBadge(_basePremiumItems, behavior)) _hasDirtyPremiumItems = true;
      markSeasonalTab(behavior);
      TryUpdatePremiumItems();
      return;
    case ShopV2_Tab_Behavior::Build:
      markUnlocked(_baseBuildCampItems, _hasDirtyBuildCampItems);
      if (seasonalBadge(_baseBuildCampItems, behavior)) _hasDirtyBuildCampItems = true;
      markSeasonalTab(behavior);
      UpdateBuildCampItems();
      return;
    case ShopV2_Tab_Behavior::Boutique:
      markUnlocked(_boutiqueItems, _hasDirtyBoutiqueItems);
      UpdateBoutiqueItems();
      return;
    case ShopV2_Tab_Behavior::Level:
      markUnlocked(_baseBuildLevelItems, _hasDirtyBuildLevelItems);
      UpdateBuildLevelItems();
      return;
    case ShopV2_Tab_Behavior::Vavu: {
      // This tab records no ids per item: one preference flag covers all of it and is flushed at
      // once. It is set before the items refresh.
      if (IPersistencyService* preferences = m_services.preferences ? m_services.preferences() : nullptr)
        preferences->SetBool(ShopV2_TimedItemData::k_seenPreference, true, PreferenceFlush::Now);
      for (ShopV2_TimedItemData* item : _vavuItems)
        if (item->Visible()) item->RefreshDynamicProperties();
      UpdateVavuItems();
      return;
    }
    default:
      return;
  }
}

// --- Baskets

bool ShopV2Manager::AddPurchasedItemToBasket(const std::string& levelId, std::shared_ptr<const MatchObjectDefinition> definition,
                                             bool constructionSite, std::optional<platform::Vector3> origin) {
  // The first failed check supplies the text, so a purchase with neither level nor object reports
  // only the level. Passing all three is what makes the dereferences of definition and m_saveData
  // below valid.
  const char* refusal = levelId.empty() ? "the purchase names no level"
                        : !definition   ? "the purchase names no object"
                        : !m_saveData   ? "the shop record is not loaded"
                                        : nullptr;
  if (refusal) {
    ErrorReporting::RecordException("ShopV2BasketRefused",
                                    std::string("A purchase was not put into a basket: ") + refusal,
                                    ErrorKeys{{"level", levelId}, {"item", definition ? definition->PrefabName : ""}});
    return false;
  }
  // Adding needs a basket to exist and passes true; the flush passes false and takes a null basket
  // as nothing to do.
  std::shared_ptr<SaveData_ShopV2_Basket> basket = m_saveData->GetBasketForLevel(levelId, true);
  // The basket entry holds the prefab name and the construction flag. The origin goes only into
  // the event and is not saved.
  basket->Items->push_back(std::make_shared<SaveData_ShopV2_BasketItem>(definition->PrefabName, constructionSite));
  // The save comes before the event, so listeners hear of an item that has already been handed to
  // the save. The event also moves definition away, so it has to be the last use.
  if (m_services.savePlayerData) m_services.savePlayerData();
  Raise(SystemEventType::ShopV2BasketUpdated, BoxedValue::Box(BasketUpdateInfo{std::move(definition), origin}));
  return true;
}

void ShopV2Manager::FlushPurchasedItemBasket(const std::string& levelId) {
  if (!m_saveData || levelId.empty()) return;
  const std::shared_ptr<SaveData_ShopV2_Basket> basket = m_saveData->GetBasketForLevel(levelId, false);
  if (!basket || basket->Items->empty()) return;
  const std::optional<BoardSite> site = m_services.site ? m_services.site() : std::nullopt;
  // Without the board of that level the basket waits for the next flush there.
  if (!site || !m_services.createRewardOrb) return;
  // HandOut edits the basket in place, so this copy is what both failure paths below restore. If
  // two of three items become records, the orb gets those two and the third stays in the basket.
  const SaveData_ShopV2_Basket::ItemList before = *basket->Items;
  // The items that became records leave the basket; the others stay for a later flush.
  std::optional<std::vector<SaveData_DrawnObject>> rewards = ShopBasketRewards::HandOut(*site, *basket);
  if (!rewards || rewards->empty()) {
    *basket->Items = before;
    return;
  }
  DrawnObject* orb = m_services.createRewardOrb(*rewards);
  if (!orb) {
    *basket->Items = before;
    _log().Error("The basket of " + levelId + " could not become a loot orb; its items stay in the basket");
    return;
  }
  // The drop runs a second later, when the orb may be gone, so the callback holds a handle and not
  // the raw pointer. It also captures a copy of the event bus getter instead of this, and so does
  // not depend on the manager still existing.
  const platform::Handle<DrawnObject> handle(orb);
  const auto eventBus = m_services.eventBus;
  (void)GlobalsSceneUtils::WaitThenDo(
      k_orbDropDelaySeconds,
      [handle, eventBus] {
        DrawnObject* dropped = handle.Get();
        // An orb that has gone or holds no instance loot is neither dropped nor announced.
        if (!dropped || !dropped->CustomLootBundle().HasInstanceLoot()) return;
        (void)ObjectPlacement::SwoopDropToFreeMetaCell(*dropped);
        TestKillPoint::Reach(k_orbDroppedKillPoint);
        if (SystemEventManager<SystemEventType>* bus = eventBus ? eventBus() : nullptr)
          bus->RaiseEvent(SystemEventType::OnShopV2RewardsOrbCreated);
      },
      GlobalsSceneUtils::AbortIfSceneChanges::Yes);
  // The level holding the orb and the player record with the emptied basket are written together,
  // so a crash leaves every item once: in the basket or in the orb.
  TestKillPoint::Reach(k_orbMadeKillPoint);
  if (m_services.saveLevelAndPlayerData) m_services.saveLevelAndPlayerData(levelId, *orb);
  TestKillPoint::Reach(k_orbSavedKillPoint);
}

ShopV2_BuildingItemData* ShopV2Manager::GetBuildItemData(const std::string& templateName) const {
  // Camp items are searched first, so a name present in both lists yields the camp entry. The
  // result is null if neither has it, and otherwise stays owned by the manager.
  for (ShopV2_BuildingItemData* item : _baseBuildCampItems)
    if (item->PrefabName() == templateName) return item;
  for (ShopV2_BuildingItemData* item : _baseBuildLevelItems)
    if (item->PrefabName() == templateName) return item;
  return nullptr;
}

}  // namespace ashvale

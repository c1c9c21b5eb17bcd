/*
 * Lets a test run a ShopV2Manager against state the test sets directly. The test adds its
 * catalogue definitions, sets plain fields such as place, stars or runningOfferTag, and then calls
 * Start, which builds the manager over callbacks that capture the fixture. Those callbacks read
 * the fields at call time, so a field changed after Start is seen at the next query without a new
 * manager. Events travel the other way, waiting in the fixture's bus until Pump or TakeBadgeEvents
 * processes them.
 */
#pragma once

// A tabbed shop manager over a small hand-made catalogue, with the game's side played by the test:
// where the player is, the event queue, the preferences, the boutique, the timed slots and the
// seasonal offers.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "core/ExcelTextDataObject.h"
#include "game/shop/QVShopOrderOverrideManager.h"
#include "game/shop/ShopV2Manager.h"
#include "net/SystemEventManager.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/PreferenceStoreDouble.h"

namespace shop_test {

// Keeps the booleans it is given.
class BoolPreferences final : public testing_support::PreferenceStoreDouble {
 public:
  void SetBool(std::string_view key, bool value, ashvale::PreferenceFlush) override { bools[std::string(key)] = value; }
  // A key that was never set gives the fallback, while a stored false stays false. The view is
  // copied into a std::string because this map has no transparent comparator, so find cannot take
  // the view itself.
  bool GetBool(std::string_view key, bool fallback) const override {
    const auto it = bools.find(std::string(key));
    return it == bools.end() ? fallback : it->second;
  }
  std::map<std::string, bool> bools;
};

struct ShopItemRow {
  std::string saveId;
  std::string prefab;
  ashvale::CurrencyID currency = ashvale::CurrencyID::Emblems;
  bool egg = false;
  bool chest = false;
  std::vector<std::string> tags{"home"};
  std::int32_t stars = 0;
  std::int32_t order = 0;
  std::int32_t orderV2 = -1;
  std::int32_t cost = 10;
  std::int32_t limit = -1;
};

// The service callbacks and the stars hook capture this, so the fixture has to stay at one
// address. The unique_ptr member and the declared destructor together rule out copying and moving
// it.
class ShopV2Fixture {
 public:
  ShopV2Fixture() {
    ashvale::QVShopOrderOverrideManager::Init(nullptr);
    shopHooks->totalStarsEarned = [this] { return stars; };
  }
  ~ShopV2Fixture() {
    // The manager goes before the static override manager is initialised again, and while the bus,
    // preferences and other members its callbacks read are still alive.
    manager.reset();
    ashvale::QVShopOrderOverrideManager::Init(nullptr);
  }

  // The match object is registered under the prefab name and also held by the item, so a lookup by
  // name and the item's own ObjectDef reach the same definition. Call this before Start, which
  // initialises the manager over the catalogue as it is then.
  std::shared_ptr<ashvale::ShopMenu_ItemDefinition> AddItem(const ShopItemRow& row) {
    auto object = std::make_shared<ashvale::MatchObjectDefinition>();
    object->PrefabName = row.prefab;
    ashvale::MatchObjectDefinition::Definitions.Set(row.prefab, object);
    auto item = std::make_shared<ashvale::ShopMenu_ItemDefinition>();
    item->SaveID = row.saveId;
    item->Prefab = row.prefab;
    item->ObjectDef = object;
    item->CurrencyType = row.currency;
    item->ShowInShopMenu_Eggs = row.egg;
    item->ShowInShopMenu_Chest = row.chest;
    item->Tags = row.tags;
    item->StarsToUnlock = row.stars;
    item->order = row.order;
    item->orderV2 = row.orderV2;
    item->BaseCost = row.cost;
    item->Limit = row.limit;
    ashvale::ShopMenu_ItemDefinition::TryAddToCatalog(item);
    return item;
  }

  // The building goes straight into the static menu list with no duplicate check here, so a test
  // has to keep its save ids distinct itself.
  std::shared_ptr<ashvale::BuildMenu_ItemDefinition> AddBuilding(const std::string& saveId, const std::string& prefab,
                                                                 bool home, bool level, std::int32_t order = 0,
                                                                 std::int32_t starsToUnlock = 0) {
    auto object = std::make_shared<ashvale::MatchObjectDefinition>();
    object->PrefabName = prefab;
    ashvale::MatchObjectDefinition::Definitions.Set(prefab, object);
    auto building = std::make_shared<ashvale::BuildMenu_ItemDefinition>();
    building->SaveID = saveId;
    building->PrefabName = prefab;
    building->ObjectDef = object;
    building->ShowInHomeMenu = home;
    building->ShowInLevelMenu = level;
    building->order = order;
    building->StarsToUnlock = starsToUnlock;
    building->BuildSitePrefabName = "BuildSite_1";
    ashvale::BuildMenu_ItemDefinition::MenuItemDefinitions().push_back(building);
    return building;
  }

  std::shared_ptr<ashvale::PremiumCurrencyPackDefinition> AddPack(const std::string& saveId, float cost,
                                                                  bool limitToOne = false, std::int32_t days = 0) {
    auto pack = std::make_shared<ashvale::PremiumCurrencyPackDefinition>();
    pack->SaveID = saveId;
    pack->UnityID = saveId;
    pack->Cost = cost;
    pack->LimitToOne = limitToOne;
    pack->SubscriptionDays = days;
    pack->IsCurrencyPack = true;
    pack->Tags = std::vector<std::string>{"gems"};
    ashvale::PremiumCurrencyPackDefinition::Definitions().push_back(pack);
    return pack;
  }

  ashvale::ShopV2Services Services() {
    ashvale::ShopV2Services services;
    services.eventBus = [this] { return &bus; };
    services.place = [this] { return place; };
    services.preferences = [this]() -> ashvale::IPersistencyService* { return &preferences; };
    services.boutiqueActive = [this] { return boutiqueActive; };
    services.boutiqueShopTags = [this] { return boutiqueTags; };
    services.timedShopSlots = [this] { return slots; };
    services.refreshShop = [this] { ++shopRefreshes; };
    services.savePlayerData = [this] { ++playerSaves; };
    services.seasonal.enabled = [this] { return seasonalEnabled; };
    // A match needs runningOfferTag to be set; while it is empty, this callback and
    // activeOfferTags both report nothing. seasonalEnabled is a separate switch, so a test can
    // have a running offer with the season turned off.
    services.seasonal.activeOffer =
        [this](const std::vector<std::string>& tags) -> std::optional<ashvale::SeasonalOffer> {
      for (const std::string& tag : tags)
        if (runningOfferTag && tag == *runningOfferTag) return ashvale::SeasonalOffer{0, 100, 25};
      return std::nullopt;
    };
    services.seasonal.activeOfferTags = [this] {
      return runningOfferTag ? std::vector<std::string>{*runningOfferTag} : std::vector<std::string>{};
    };
    return services;
  }

  // The manager over the catalogue as it stands, initialised with the sheets and the loaded record.
  ashvale::ShopV2Manager& Start(const ashvale::ExcelTextDataObject* tabs = nullptr,
                                const ashvale::ExcelTextDataObject* variants = nullptr) {
    // The fillers keep both lists from being empty when the manager is built. The filler building
    // is flagged for neither the home nor the level menu, but the filler pack carries the "gems"
    // tag like any pack from AddPack, so a test that adds no pack still has one.
    if (ashvale::PremiumCurrencyPackDefinition::Definitions().empty()) AddPack("pack_filler", 0.99f);
    if (ashvale::BuildMenu_ItemDefinition::MenuItemDefinitions().empty()) AddBuilding("build_filler", "Filler", false, false);
    // A second Start replaces the manager, so a reference returned by an earlier call must not be
    // used afterwards.
    manager = std::make_unique<ashvale::ShopV2Manager>(Services());
    manager->OnLoad(ashvale::SaveData_PlayerData());
    manager->Init(tabs, variants);
    return *manager;
  }

  // The camp lists the catalogue's "home" items, other levels its "level" items.
  void Camp() {
    place = ashvale::ShopV2Place{"Level_Home", true, true, false, false, std::vector<std::string>{"home"}};
  }
  void AwayLevel() {
    place = ashvale::ShopV2Place{"Level_Grasslands_1", false, false, false, false, std::vector<std::string>{"level"}};
  }

  // Needs Start first, since manager is null until then. The names keep the order in which the
  // manager lists the items.
  std::vector<std::string> VisibleNames(ashvale::ShopV2_Tab_Behavior tab) {
    std::vector<ashvale::BaseShopItemData*> items;
    manager->GetVisibleItems(tab, &items);
    std::vector<std::string> names;
    for (auto* item : items) names.push_back(item->PrefabName());
    return names;
  }

  // Delivers the events raised so far: the queue holds a new event back for one processing pass.
  void Pump() {
    bus.ProcessSystemEvents();
    bus.ProcessSystemEvents();
  }

  // The badge events raised since the last call, by tab.
  std::vector<ashvale::ShopV2_Tab_Behavior> TakeBadgeEvents() {
    // The listener is subscribed only now, yet it receives earlier events because they are still
    // queued. A Pump between two calls delivers them with no listener here, and they are then
    // missing from the result.
    std::vector<ashvale::ShopV2_Tab_Behavior> events;
    using Listener = ashvale::SystemEventManager<ashvale::SystemEventType>::SystemEventListener;
    struct Sink {
      std::vector<ashvale::ShopV2_Tab_Behavior>* out;
      void On(ashvale::SystemEventManager<ashvale::SystemEventType>::SystemEvent event) {
        if (const auto* tab = event.Data.As<ashvale::ShopV2_Tab_Behavior>()) out->push_back(*tab);
      }
    } sink{&events};
    const Listener listener = Listener::Bind<&Sink::On>(&sink);
    bus.Subscribe(ashvale::SystemEventType::ShopV2BadgeCountChanged, listener);
    Pump();
    // The listener points at the local sink, so it has to leave the bus before this function
    // returns.
    bus.Unsubscribe(ashvale::SystemEventType::ShopV2BadgeCountChanged, listener);
    return events;
  }

  // The fixture's shops and shop hooks, in use for its life.
  OwnShops shops;
  OwnShopHooks shopHooks;
  std::int32_t stars = 0;
  // Empty until Camp or AwayLevel sets it, so a test that calls neither runs with no place at all.
  std::optional<ashvale::ShopV2Place> place;
  ashvale::SystemEventManager<ashvale::SystemEventType> bus;
  BoolPreferences preferences;
  bool boutiqueActive = false;
  std::vector<std::string> boutiqueTags;
  std::vector<std::shared_ptr<const ashvale::TimedShopMenu_ItemDefinition>> slots;
  bool seasonalEnabled = false;
  std::optional<std::string> runningOfferTag;
  int shopRefreshes = 0;
  int playerSaves = 0;
  std::unique_ptr<ashvale::ShopV2Manager> manager;
};

}  // namespace shop_test

/*
 * Lets a test drive a real FlyByShopsManager without a game around it. Fixture hands the manager a
 * FlyByShopsServices whose functions read and write the fixture's own members, so a test steers
 * the manager by changing those members and reads the outcome from the recorded lists and
 * counters. SheetOf passes generated text through the real sheet loader, and FakeBoard answers the
 * questions about objects and cells. Start creates the manager, calls Init and then OnLevelLoaded;
 * Run moves the clocks and updates it frame by frame. The services hold a pointer to the fixture,
 * so it must stay in place and outlive the manager.
 */
#pragma once

// A fly-by shops manager over the test's own sheets, experiment values, board and wallet: a small
// board of definitions with objects, cells and neighbour counts, and services that record saves,
// funnel steps, charges and orbs.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "features/flybyshops/FlyByShopsManager.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "platform/engine/Resources.h"
#include "save/records/SaveData_FlyByShops.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_Purchase.h"

namespace ashvale::flybyshops_test {

using Row = std::vector<std::string>;

// Writes the sheet as text: the column count, one name per column, then for each row a ROW line
// numbered from 1 and one line per cell. Two columns and the single row {"Camp"} give "Num
// Columns: 2", "Col0", "Col1", "ROW:1", "d:Camp", "e:1".
inline std::shared_ptr<ExcelTextDataObject> SheetOf(const std::string& name, std::size_t columns,
                                                    const std::vector<Row>& rows) {
  std::string text = "Num Columns: " + std::to_string(columns) + "\n";
  for (std::size_t i = 0; i < columns; ++i) text += "Col" + std::to_string(i) + "\n";
  int number = 1;
  for (const Row& row : rows) {
    text += "ROW:" + std::to_string(number++) + "\n";
    for (std::size_t i = 0; i < columns; ++i) {
      // A short row is filled up with empty cells to the column count, so tests may list just the
      // leading cells. Cells beyond the column count are silently ignored.
      const std::string cell = i < row.size() ? row[i] : std::string();
      text += cell.empty() ? std::string("e:1\n") : "d:" + cell + "\n";
    }
  }
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{name, text};
  const platform::TextAsset* texts[] = {&asset};
  // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that returns a
  // value. After a failed load the sheet is still returned.
  EXPECT_TRUE(sheet->LoadFromTextAssets(name, texts)) << name;
  return sheet;
}

// The board: per definition its objects, each with a cell (none: not validly placed) and a count of
// like neighbours.
class FakeBoard final : public IFlyBySetOfferBoard {
 public:
  // An object without a cell still counts in CopyObjects but not in CountPlaced.
  struct Object {
    std::optional<FlyByGridCell> cell;
    std::int32_t neighbours = 0;
  };

  bool Exists() const override { return exists; }
  const std::set<DefinitionPtr>& EligibleItems() const override { return eligible; }
  void SetEligibleItemsLocked(bool value) override { locked = value; }
  // Takes the snapshot that CellOf and SameNeighbours index, so it must be called before them, and
  // their index must be below the count returned here. A name that was never put on the board
  // gives nullopt, which differs from a known name with an empty list, which gives 0.
  std::optional<std::int32_t> CopyObjects(const MatchObjectDefinition& definition) override {
    // Cleared before the lookup, so an unknown definition does not leave the previous one's
    // objects in the snapshot.
    copy.clear();
    const auto it = objects.find(definition.PrefabName);
    if (it == objects.end()) return std::nullopt;
    copy = it->second;
    return static_cast<std::int32_t>(copy.size());
  }
  std::optional<FlyByGridCell> CellOf(std::size_t index) override { return copy[index].cell; }
  std::int32_t SameNeighbours(std::size_t index) override { return copy[index].neighbours; }
  // While the set is locked the pending changes are kept whole and wait for a later call. A
  // pending true adds the definition if the filter accepts it; a pending false removes it without
  // asking the filter.
  void ApplyPendingEligibleItems(const std::function<bool(const MatchObjectDefinition&)>& isEligible) override {
    if (locked || pending.empty()) return;
    for (const auto& [definition, present] : pending) {
      if (present && isEligible(*definition)) eligible.insert(definition);
      if (!present) eligible.erase(definition);
    }
    pending.clear();
  }

  // Counts objects that have a cell and stops rising at the limit: five placed objects with a
  // limit of 3 give 3.
  std::int32_t CountPlaced(const MatchObjectDefinition& definition, std::int32_t limit) override {
    const auto it = objects.find(definition.PrefabName);
    if (it == objects.end()) return 0;
    std::int32_t count = 0;
    for (const Object& object : it->second)
      if (object.cell && count < limit) ++count;
    return count;
  }

  // Puts count objects of the definition on the board (eligible at once).
  void Put(const DefinitionPtr& definition, std::int32_t count, std::int32_t neighbours = 0, std::int32_t x = 2) {
    // Eligibility is kept per definition but objects per prefab name, so two definitions with the
    // same name share one list of objects.
    eligible.insert(definition);
    auto& list = objects[definition->PrefabName];
    // Objects lie side by side in one row: a count of 3 with the default x gives the cells (2, 3),
    // (3, 3) and (4, 3). A second call for the same definition appends to the list, and with the
    // same x it reuses the same cells.
    for (std::int32_t i = 0; i < count; ++i) list.push_back({FlyByGridCell{x + i, 3}, neighbours});
  }

  bool exists = true;
  bool locked = false;
  std::set<DefinitionPtr> eligible;
  std::map<DefinitionPtr, bool> pending;
  std::map<std::string, std::vector<Object>> objects;
  std::vector<Object> copy;
};

// The result is not registered anywhere. For the manager's services to find it by name, a test
// adds it to the fixture's defs; to have objects of it, the test also calls Put on the board.
inline std::shared_ptr<MatchObjectDefinition> Definition(const std::string& name, std::int32_t weight,
                                                         std::int32_t campCost, std::int32_t eventCost = 0,
                                                         std::set<std::string> tags = {}) {
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = name;
  definition->FlyBy_SetOffer_Weight = weight;
  definition->m_flyBy_SetOffer_CampGemCost = campCost;
  definition->m_flyBy_SetOffer_EventGemCost = eventCost;
  definition->FlyByTags = std::move(tags);
  return definition;
}

// The first cell is the id that the rows of kFeatures refer to, so an id changed here has to
// change there too.
inline const std::vector<Row> kConfigs = {
    // id, level start, dragon power, cooldown, flagged, duration, max free cost, free cooldown
    {"Camp", "5", "0", "60", "3", "300", "10", "2"},
    {"Event", "5", "0", "60", "3", "300", "10", "2"},
};
inline const std::vector<Row> kFeatures = {{"CampSetOffer", "Camp"}, {"EventSetOffer", "Event"}};
// One row of 18 cells, matching the column count given in Fixture. Cells are read by position, so
// inserting one shifts the meaning of those after it.
inline const std::vector<Row> kMisc = {
    {"30", "1", "1", "1", "1", "0", "0", "0", "0", "1", "1", "1", "1", "1", "FlyBy_SetOffer_Parachute",
     "FlyBy_ItemsOffer", "FlyBy_IAPOffer", "1.5"}};

// The manager with its services over the members below; the clocks and the camp are the test's.
struct Fixture {
  // Fills in sheets and experiment values only; definitions, board objects and gems start out
  // empty. Entry 7 holds keys of the set and items record, entry 8 those of the IAP record.
  Fixture() {
    sheets["_Data_FlyByShops_Configs"] = SheetOf("_Data_FlyByShops_Configs", 8, kConfigs);
    sheets["_Data_FlyByShops_Features"] = SheetOf("_Data_FlyByShops_Features", 2, kFeatures);
    sheets["_Data_FlyByShops_Misc"] = SheetOf("_Data_FlyByShops_Misc", 18, kMisc);
    kv[7] = nlohmann::json{{"parachute_enable_camp", true}, {"parachute_enable_event", true}};
    kv[8] = nlohmann::json{{"enable", false}};
  }

  FlyByShopsServices Services() {
    // The functions look at the fixture's members at the time of the call, so a member changed
    // after Start counts from the manager's next call on.
    FlyByShopsServices s;
    s.sheets = [this](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      const auto it = sheets.find(std::string(name));
      return it == sheets.end() ? nullptr : it->second;
    };
    s.kvData = [this](std::int32_t type) -> std::optional<nlohmann::json> {
      const auto it = kv.find(type);
      if (it == kv.end()) return std::nullopt;
      return it->second;
    };
    // Both stored configs are empty until storeConfig has run or a test sets them, as for a player
    // with nothing saved yet.
    s.configSetAndItems = [this] { return configSet; };
    s.configIAP = [this] { return configIap; };
    s.storeConfig = [this](const nlohmann::json& set, const nlohmann::json& iap) {
      configSet = set;
      configIap = iap;
    };
    s.allDefinitions = [this] { return std::vector<std::shared_ptr<const MatchObjectDefinition>>(defs.begin(), defs.end()); };
    s.definition = [this](const std::string& name) -> std::shared_ptr<const MatchObjectDefinition> {
      for (const auto& d : defs)
        if (d->PrefabName == name) return d;
      return nullptr;
    };
    s.isInCamp = [this] { return inCamp; };
    // Exactly one of camp and event level holds at a time. The event level's id is a separate
    // member, so clearing inCamp alone gives an event level with a null id.
    s.isEventLevel = [this] { return !inCamp; };
    s.inHomeCampArea = [this] { return inCamp; };
    s.stateInLevel = [] { return true; };
    // Points into the optional itself, so the pointer holds only as long as eventLevel keeps its
    // value.
    s.currentEventLevelId = [this] { return eventLevel ? &*eventLevel : nullptr; };
    s.nowSynced = [this] { return now; };
    s.realtimeSinceStartup = [this] { return realtime; };
    s.ticks = [this] { return ticks; };
    s.campDragonPower = [] { return 100; };
    // Never null: a level without a board is played by setting the board's exists to false.
    s.board = [this]() -> IFlyBySetOfferBoard* { return &board; };
    // Rolls are one of the two bounds, never a value between them, and the upper bound itself can
    // be returned.
    s.randomInt = [this](std::int32_t min, std::int32_t max) { return rollHigh ? max : min; };
    s.currentLevelId = [] { return std::optional<std::string>("Level_Home"); };
    s.savePlayerFile = [this] { ++saves; };
    // A refused orb leaves no trace in orbs, unlike createOfferOrb below, which records the call
    // before it returns makeOrbs.
    s.createOrb = [this](const MatchObjectDefinition& d) {
      if (!makeSetOrb) return false;
      orbs.push_back(d.PrefabName);
      return true;
    };
    s.canAffordGems = [this](std::int32_t gems) { return wallet >= gems; };
    // With refuseCharge set, canAffordGems can say yes and the charge still fail, which lets a
    // test reach the path where payment breaks down after the check.
    s.chargeGems = [this](std::int32_t gems, const MatchObjectDefinition&) {
      if (refuseCharge || wallet < gems) return false;
      wallet -= gems;
      return true;
    };
    s.refundGems = [this](std::int32_t gems) { wallet += gems; };
    s.showNotEnoughGems = [this] { ++notEnoughGems; };
    s.savePurchase = [this] { ++purchaseSaves; };
    s.createOfferOrb = [this](FlyByShopOrbOffer& offer, const std::string& prefab, const std::optional<FlyByWorldPosition>& at) {
      // An orb made at a given world position is recorded with "@destroyed" after its prefab name,
      // so tests can tell the two kinds of call apart.
      orbs.push_back(prefab + (at ? "@destroyed" : ""));
      liveOrbs.insert(&offer);
      return makeOrbs;
    };
    // Counts the calls, also for an offer that is not in liveOrbs.
    s.removeOfferOrb = [this](FlyByShopOrbOffer& offer) {
      liveOrbs.erase(&offer);
      ++orbsRemoved;
    };
    // Does not look at refuseCharge; this charge fails only when the wallet is short.
    s.chargeItemGems = [this](std::int32_t gems, const MatchObjectDefinition&) {
      if (wallet < gems) return false;
      wallet -= gems;
      return true;
    };
    // Notes the ids before the bubble is emptied; null items and items without an id are not
    // recorded.
    s.dropBubble = [this](SaveData_PurchaseBubble& bubble) {
      for (const auto& item : bubble.Items())
        if (item && item->ItemId) dropped.push_back(*item->ItemId);
      bubble.ClearItems();
    };
    // An event raised without data is recorded with -1.
    s.raiseSystemEvent = [this](std::int32_t type, std::optional<std::int32_t> data) { events.emplace_back(type, data.value_or(-1)); };
    s.canMakePurchase = [] { return true; };
    s.billingReady = [this] { return storeReady; };
    s.billingTransactionInProgress = [] { return false; };
    s.tryMakePurchase = [this](const std::shared_ptr<PremiumCurrencyPackDefinition>& pack) { storePurchases.push_back(pack->SaveID); };
    s.confirmSubscription = [this](const std::shared_ptr<PremiumCurrencyPackDefinition>& pack) {
      confirmations.push_back(pack->SaveID);
    };
    s.dailyPassRunning = [this] { return dailyPass; };
    s.funnel = [this](const std::map<std::string, std::string>& fields) { funnel.push_back(fields); };
    s.engineError = [this](const std::string& line) { errors.push_back(line); };
    s.engineLog = [this](const std::string& line) { logs.push_back(line); };
    return s;
  }

  // A started manager (its first level loaded) with a loaded empty record.
  std::unique_ptr<FlyByShopsManager> Start() {
    auto manager = std::make_unique<FlyByShopsManager>(Services());
    manager->Init();
    manager->OnLevelLoaded();
    return manager;
  }

  // Frames of dt until the time has passed.
  void Run(FlyByShopsManager& manager, float seconds, float dt = 1.0f) {
    // Three seconds at the default dt give three updates; 2.5 seconds also give three, since the
    // frame that starts at 2 still runs.
    for (float t = 0; t < seconds; t += dt) {
      realtime += dt;
      // Clocks move before Update, so the manager sees the time at the end of the frame. The
      // synced clock takes the whole seconds of dt: 1.0 adds 1 and 0.5 adds 0. The tick count
      // grows by 1000 a frame whatever dt is.
      now += static_cast<std::int64_t>(dt);
      ticks += 1000;
      manager.Update(dt);
    }
  }

  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    // Throws if a recorded funnel entry has no "step" field, so such an entry fails the test and
    // is not passed over.
    for (const auto& f : funnel) steps.push_back(f.at("step"));
    return steps;
  }

  std::map<std::string, std::shared_ptr<const ExcelTextDataObject>> sheets;
  std::map<std::int32_t, nlohmann::json> kv;
  std::optional<nlohmann::json> configSet;
  std::optional<nlohmann::json> configIap;
  std::vector<std::shared_ptr<MatchObjectDefinition>> defs;
  FakeBoard board;
  bool inCamp = true;
  bool rollHigh = false;
  std::optional<std::string> eventLevel;
  std::int64_t now = 1'000'000;
  float realtime = 1.0f;
  std::int64_t ticks = 0;
  int saves = 0;
  int purchaseSaves = 0;
  int notEnoughGems = 0;
  // Starts at nothing, so a test that expects a purchase to go through must fill it first.
  std::int32_t wallet = 0;
  std::vector<std::string> orbs;
  // The set offer's orb can be made; the wallet takes a charge it can afford.
  bool makeSetOrb = true;
  bool refuseCharge = false;
  // Addresses kept for identity only; the offers belong to the manager's side and are not owned
  // here.
  std::set<const FlyByShopOrbOffer*> liveOrbs;
  bool makeOrbs = true;
  int orbsRemoved = 0;
  std::vector<std::string> dropped;
  std::vector<std::pair<std::int32_t, std::int32_t>> events;
  bool storeReady = false;
  std::vector<std::string> storePurchases;
  std::vector<std::string> confirmations;
  bool dailyPass = false;
  std::vector<std::map<std::string, std::string>> funnel;
  std::vector<std::string> errors;
  std::vector<std::string> logs;
};

}  // namespace ashvale::flybyshops_test

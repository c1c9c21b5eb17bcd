// The realm's shop: when it opens (arcane fog C's unlock in the realm, or a realm load that finds
// that area cleared or completing), the experiment prices of the arcane chest rows, the HUD button
// with its first-time arrow and the full-screen rule, the shop's definition and the chests' texts,
// and the odds dialog filled from the relic pools.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Component_ArcaneFogArea.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/BoxedValue.h"
#include "core/GameSystem.h"
#include "core/QuorHandler.h"
#include "core/ReflectionUtils.h"
#include "features/arcadia/ArcadiaArcanePackSystem.h"
#include "features/arcadia/ArcadiaControlledRngSystem.h"
#include "features/arcadia/ArcadiaOddsDisclosurePopup.h"
#include "features/arcadia/ArcadiaRelicAvailabilityData.h"
#include "features/arcadia/ArcadiaShopABTestSystem.h"
#include "features/arcadia/ArcadiaShopButton.h"
#include "features/arcadia/ArcadiaShopModalDefinition.h"
#include "features/arcadia/ArcadiaShopUnlockSystem.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/arcadia/ArcaneChestShopItem.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "support/OwnSlot.h"
#include "ui/shell/FullscreenController.h"
#include "support/LogCapture.h"

namespace ashvale::arcadia_test {
namespace {

using Bus = SystemEventManager<SystemEventType>;
using Area = ArcadiaShopUnlockSystem::FogAreaState;

// Tests the realm's shop from the event that opens it to the odds shown for a chest. The fixture
// supplies its own event bus, realm flag and fog area state through service slots and counts the
// opening events it hears. Systems are created by QuorHandler::Init, so a test fills the services
// it needs first and calls Init itself. Events are queued on the bus and arrive when it is
// processed, which is why raising one is followed by Deliver. The odds dialog has a derived
// fixture with relic definitions and pools added.
class ArcadiaShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReflectionUtils::Register<ArcadiaShopUnlockSystem, GameSystem>();
    ArcadiaShopUnlockSystem::Services& unlock = *ownUnlock;
    unlock.eventBus = [this] { return &bus; };
    unlock.inArcadiaLevel = [this] { return inRealm; };
    // Read through the fixture at call time, so a test can change the area or the realm flag after
    // the system exists.
    unlock.shopFogArea = [this] { return area; };
    ArcadiaUtils::Services utils;
    utils.inArcadiaLevel = [this] { return inRealm; };
    *ownRealmUtils = std::move(utils);
    bus.Subscribe(SystemEventType::OnArcadiaShopUnlocked, Bus::SystemEventListener::Bind<&ArcadiaShopTest::Heard>(this));
  }
  // The systems go first, while the bus and the engine they use are still alive as members of the
  // fixture.
  void TearDown() override {
    QuorHandler::Destroy();
  }
  ArcadiaShopUnlockSystem& Unlock() { return *QuorHandler::GetSystem<ArcadiaShopUnlockSystem>(); }
  // Two passes, because an event raised by a listener during the first pass is heard in the next
  // one.
  void Deliver() {
    bus.ProcessSystemEvents();
    bus.ProcessSystemEvents();
  }
  // The arcane fog areas tell their listeners that a group's unlock has played.
  static void FogUnlocked(FogGroupID group) {
    // Works on a copy of the listener list, so a listener that subscribes or unsubscribes during
    // the calls cannot disturb the loop.
    const auto listeners = Component_ArcaneFogArea::OnFogUnlocked();
    for (const auto& listener : listeners)
      if (listener) listener(group);
  }
  void LevelLoaded(BoxedValue payload) {
    bus.RaiseEvent(SystemEventType::LevelLoaded, std::move(payload));
    // The load's listener raises the opening, heard a pass later.
    Deliver();
    Deliver();
  }

  testing_support::OwnSlot<FullscreenController> fullscreen;
  platform::Engine engine;
  testing_support::LogCapture log;
  Bus bus;
  bool inRealm = true;
  // Closed by default, so that a level load alone does not open the shop. An empty value means
  // there is no board.
  std::optional<Area> area = Area::Closed;
  int unlockedEvents = 0;
  testing_support::OwnSlot<ArcadiaShopUnlockSystem::Services> ownUnlock;  // what the shop's unlock asks, the test's

 private:
  void Heard(Bus::SystemEvent) { ++unlockedEvents; }
  testing_support::OwnSlot<ArcadiaUtils::Services> ownRealmUtils;  // what the realm's utilities ask, the test's
};

// Group and realm must both fit: fog B in the realm and fog C outside it each fail on one
// condition alone.
TEST_F(ArcadiaShopTest, OnlyArcaneFogCsUnlockInTheRealmOpensTheShopAndOnlyOnce) {
  struct Case {
    const char* name;
    FogGroupID group;
    bool inRealm;
    bool opens;
  };
  for (const Case c : {Case{"fog B in the realm", FogGroupID::Arcane_Fog_B, true, false},
                       Case{"fog C outside the realm", FogGroupID::Arcane_Fog_C, false, false},
                       Case{"fog C in the realm", FogGroupID::Arcane_Fog_C, true, true}}) {
    SCOPED_TRACE(c.name);
    QuorHandler::Init();
    // The counter belongs to the fixture and not to the systems, so it has to be reset for each
    // case.
    unlockedEvents = 0;
    inRealm = c.inRealm;
    FogUnlocked(c.group);
    Deliver();
    EXPECT_EQ(Unlock().IsShopUnlocked(), c.opens);
    // The event is counted along with the flag, since a shop that opened silently would leave its
    // listeners, such as the HUD button, unaware.
    EXPECT_EQ(unlockedEvents, c.opens ? 1 : 0);
    if (c.opens) {
      // A second unlock, and a load that finds the area closed, change nothing.
      FogUnlocked(FogGroupID::Arcane_Fog_C);
      LevelLoaded(BoxedValue::Box(std::string("Level_Arcadia")));
      EXPECT_TRUE(Unlock().IsShopUnlocked());
      EXPECT_EQ(unlockedEvents, 1);
    }
    QuorHandler::Destroy();
  }
  // A disposed system no longer listens.
  FogUnlocked(FogGroupID::Arcane_Fog_C);
}

// The opened state is worked out from the board at each realm load. An area that is gone or
// completing opens the shop; a board without a fog map must not be mistaken for one whose area was
// cleared, and so has a state of its own.
TEST_F(ArcadiaShopTest, ARealmLoadThatFindsFogCGoneOrCompletingOpensTheShop) {
  struct Case {
    const char* name;
    std::optional<Area> area;
    bool inRealm;
    bool opens;
  };
  const Case cases[] = {
      {"cleared in an earlier run", Area::Gone, true, true},
      {"completing", Area::Completing, true, true},
      {"still closed", Area::Closed, true, false},
      {"a board without a fog map", Area::NoFogMap, true, false},
      {"no board", std::nullopt, true, false},
      {"another level", Area::Gone, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuorHandler::Init();
    unlockedEvents = 0;
    area = c.area;
    inRealm = c.inRealm;
    // The payload is the same in all cases, even the one for another level: the realm flag
    // decides, not the level id.
    LevelLoaded(BoxedValue::Box(std::string("Level_Arcadia")));
    EXPECT_EQ(Unlock().IsShopUnlocked(), c.opens);
    EXPECT_EQ(unlockedEvents, c.opens ? 1 : 0);
    QuorHandler::Destroy();
  }
  // A load event without a level id is an error and changes nothing.
  QuorHandler::Init();
  area = Area::Gone;
  // An empty payload and an empty string both count as a missing id. The area is set to Gone
  // first, so either load would open the shop if it were not rejected.
  for (BoxedValue payload : {BoxedValue(), BoxedValue::Box(std::string())}) LevelLoaded(std::move(payload));
  EXPECT_FALSE(Unlock().IsShopUnlocked());
  EXPECT_EQ(log.Count("No level Id"), 2);
  log.Clear();
}

// Prices are pushed into the catalogue through changeItemCost, once at start-up and again after
// each experiment update. The recorded calls show which rows were named and in what order.
TEST_F(ArcadiaShopTest, TheExperimentPricesOnlyTheArcaneChestRowsItNames) {
  ReflectionUtils::Register<ArcadiaShopABTestSystem, GameSystem>();
  std::vector<std::tuple<std::string, std::string, int>> changed;
  // Five rows, of which two are usable. The empty id, the bare number 7 and the row without an id
  // are dropped one by one, and the rest of the record stays valid.
  std::optional<ArcadiaShopExperimentData> data = ArcadiaShopExperimentData::FromJson(nlohmann::json::parse(
      R"({"items":[{"save_id":"shop_arcane_chest_1","cost":25},{"save_id":"","cost":1},7,{"cost":3},{"save_id":"shop_arcane_chest_5","cost":200}]})"));
  ASSERT_TRUE(data.has_value());
  testing_support::OwnSlot<ArcadiaShopABTestSystem::Services> ownPrices;  // what the prices ask, the test's
  ArcadiaShopABTestSystem::Services& prices = *ownPrices;
  prices.eventBus = [this] { return &bus; };
  // Captured by reference, so the reset further down is seen by the system as an experiment
  // without a record.
  prices.shopData = [&data] { return data; };
  prices.changeItemCost = [&changed](const std::string& tag, const std::string& id, std::int32_t cost) {
    changed.emplace_back(tag, id, cost);
    return true;
  };
  // The prices are applied during Init, so the services have to be in place before this line.
  QuorHandler::Init();
  const std::vector<std::tuple<std::string, std::string, int>> expected{
      {"ArcaneChest", "shop_arcane_chest_1", 25}, {"ArcaneChest", "shop_arcane_chest_5", 200}};
  EXPECT_EQ(changed, expected) << "applied at start-up; rows without a save id are skipped";
  changed.clear();
  bus.RaiseEvent(SystemEventType::VireqUpdated);
  Deliver();
  EXPECT_EQ(changed, expected) << "and again after each experiment update";
  changed.clear();
  data.reset();
  bus.RaiseEvent(SystemEventType::VireqUpdated);
  Deliver();
  EXPECT_TRUE(changed.empty()) << "without the record the catalogue keeps its prices";
  std::string error;
  // A cost that is not a number refuses the whole record and names an error, even in a row without
  // a save id, which would otherwise just be skipped.
  EXPECT_FALSE(ArcadiaShopExperimentData::FromJson(nlohmann::json::parse(R"({"items":[{"cost":"cheap"}]})"), &error));
  EXPECT_FALSE(error.empty());
}

// Visibility depends on the open shop, the realm and the absence of a full-screen dialog. The
// arrow also needs the stored tap to be unset, so the test watches both objects together.
TEST_F(ArcadiaShopTest, TheButtonShowsWhileTheShopIsOpenWithItsArrowUntilTheFirstTapAcrossRestarts) {
  // Stands in for the stored preference. It lives outside the button, so it survives when the
  // button is destroyed and made again.
  bool tapped = false;
  int storedTaps = 0, opened = 0;
  testing_support::OwnSlot<ArcadiaShopButton::Services> ownButton;  // what the button asks, the test's
  ArcadiaShopButton::Services& buttonServices = *ownButton;
  buttonServices.eventBus = [this] { return &bus; };
  buttonServices.tapped = [&tapped] { return tapped; };
  buttonServices.storeTapped = [&] {
    tapped = true;
    ++storedTaps;
  };
  buttonServices.openShop = [&opened] { ++opened; };
  RegisterArcadiaShopButtonTemplate(engine);
  QuorHandler::Init();
  // Root first, arrow second. Each one's own active flag is read, so the arrow must be switched
  // off itself and not merely be hidden along with its parent.
  const auto shown = [](const ArcadiaShopButton& button) {
    return std::pair{button._root.Get()->activeSelf(), button._arrow.Get()->activeSelf()};
  };

  platform::GameObject* hud = engine.InstantiateTemplate(ArcadiaShopButton::k_template);
  ArcadiaShopButton* button = hud->GetComponent<ArcadiaShopButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(shown(*button), std::pair(false, false)) << "hidden while the shop is closed";
  FogUnlocked(FogGroupID::Arcane_Fog_C);
  Deliver();
  EXPECT_EQ(shown(*button), std::pair(true, true)) << "the opening shows it, with its arrow";

  // A full-screen dialog hides it; its closing brings it back.
  platform::GameObject* dialog = engine.CreateGameObject("FullScreenDialog");
  // Adding the component is enough to hide the button at once; no frame has to run first.
  dialog->AddComponent<RequireFullScreen>();
  EXPECT_EQ(shown(*button), std::pair(false, false));
  engine.Destroy(dialog);
  // Destruction takes effect with the next frame, and only then does the button come back.
  engine.RunFrames(1, 0.1f);
  EXPECT_EQ(shown(*button), std::pair(true, true));

  button->BT_Tap();
  EXPECT_EQ(shown(*button), std::pair(true, false)) << "the first tap takes the arrow away";
  EXPECT_EQ(opened, 1);
  button->BT_Tap();
  // The second tap opens the shop again but finds the preference already set, so nothing more is
  // stored.
  EXPECT_EQ(storedTaps, 1) << "the preference is stored once";
  EXPECT_EQ(opened, 2);

  // The next run's button (the flag is worked out again from the board) shows no arrow.
  engine.Destroy(hud);
  engine.RunFrames(1, 0.1f);
  platform::GameObject* again = engine.InstantiateTemplate(ArcadiaShopButton::k_template);
  EXPECT_EQ(shown(*again->GetComponent<ArcadiaShopButton>()), std::pair(true, false));
  // Outside the realm it stays hidden.
  inRealm = false;
  // Changing the test's flag raises no event, so the button is asked to look again.
  again->GetComponent<ArcadiaShopButton>()->UpdateVisibility();
  EXPECT_EQ(shown(*again->GetComponent<ArcadiaShopButton>()), std::pair(false, false));
}

// The tab and the redirect flag are passed through from the caller, while prefab, context and the
// two empty fields are the same for both cases.
TEST_F(ArcadiaShopTest, TheShopDefinitionAndTheChestDescriptions) {
  struct Case {
    ShopV2_Tab_Behavior tab;
    bool cannotAfford;
  };
  for (const Case c : {Case{ShopV2_Tab_Behavior::Treasure, false}, Case{ShopV2_Tab_Behavior::Gems, true}}) {
    const auto definition = ArcadiaShopModalDefinition::GetDefinitionForArcadiaShop(c.tab, c.cannotAfford);
    EXPECT_EQ(definition->PrefabName, "ArcadiaShop");
    EXPECT_EQ(definition->Context, ShopV2_Context::Level);
    EXPECT_EQ(definition->OverrideTab, c.tab);
    EXPECT_EQ(definition->ShowCannotAffordRedirect, c.cannotAfford);
    EXPECT_FALSE(definition->AnalyticsBreadcrumb.has_value());
    EXPECT_FALSE(static_cast<bool>(definition->CloseCallback));
  }
  // Positions 4 and 5 have texts of their own. The others tried here, including the invalid -1,
  // fall back to the text of chest 1.
  const std::pair<int, std::string> terms[] = {{1, "Script/Arcane_Chest_1_Desc"}, {2, "Script/Arcane_Chest_1_Desc"},
                                               {3, "Script/Arcane_Chest_1_Desc"}, {4, "Script/Arcane_Chest_4_Desc"},
                                               {5, "Script/Arcane_Chest_5_Desc"}, {-1, "Script/Arcane_Chest_1_Desc"}};
  for (const auto& [position, term] : terms) EXPECT_EQ(ArcaneChestShopItem::DescriptionTerm(position), term) << position;
}

// The odds dialog over the pack and pool systems of the test's own.
class ArcadiaOddsDialogTest : public ArcadiaShopTest {
 protected:
  void SetUp() override {
    ArcadiaShopTest::SetUp();
    ReflectionUtils::Register<ArcadiaArcanePackSystem, GameSystem>();
    ReflectionUtils::Register<ArcadiaControlledRngSystem, GameSystem>();
    ArcadiaControlledRngSystem::Services& rng = *ownRng;
    // Returns the current fog list at each request, so a test can reveal fogs between two dialogs.
    rng.relicFogGoals = [this] { return fogs; };
    ArcadiaArcanePackSystem::Services& packs = *ownPacks;
    packs.eventBus = [this] { return &bus; };
    packs.experimentContents = [] { return std::nullopt; };
    for (const char* name : {"Ember_Dragon_Relic_1", "Moss_Dragon_Relic_1"}) {
      auto relic = std::make_shared<MatchObjectDefinition>();
      relic->PrefabName = name;
      relic->ChainPosition = 1;
      // Each relic waits for its own fog: the name starting with E gets Relic_Fog_M, the other
      // Relic_Fog_N. With neither fog in the list, both stay out of the pool.
      relic->RequiredFogDiscovery = name[0] == 'E' ? "Relic_Fog_M" : "Relic_Fog_N";
      // The dictionary is shared beyond this fixture, so TearDown takes out the same two names.
      MatchObjectDefinition::AddDefinitionToDictionary(relic);
    }
    RegisterArcadiaOddsDisclosureTemplates(engine);
    // Runs last, after the relics, services and templates are in place.
    QuorHandler::Init();
  }
  void TearDown() override {
    MatchObjectDefinition::Definitions.Remove("Ember_Dragon_Relic_1");
    MatchObjectDefinition::Definitions.Remove("Moss_Dragon_Relic_1");
    ArcadiaShopTest::TearDown();
  }
  // Opens the dialog for a chest known only by its prefab name and records what gets bought. The
  // returned reference stays valid while the engine keeps the object, and an earlier dialog is not
  // closed.
  ArcadiaOddsDisclosurePopup& Open(const std::string& chest, std::int32_t cost) {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = chest;
    platform::GameObject* root = engine.InstantiateTemplate(ArcadiaOddsDisclosurePopup::Definition::k_template);
    auto* dialog = root->GetComponent<ArcadiaOddsDisclosurePopup>();
    dialog->InitFromDefinition(std::make_shared<ArcadiaOddsDisclosurePopup::Definition>(
        definition, cost, [this](const std::shared_ptr<const MatchObjectDefinition>& bought) {
          purchases.push_back(bought ? bought->PrefabName : "?");
        }));
    engine.RunFrames(1, 0.1f);
    return *dialog;
  }
  // The shown rows of a group: the chance texts.
  static std::vector<std::string> Rows(const ArcadiaOddsDisclosurePopup::Container& group) {
    std::vector<std::string> rows;
    // The group's content is the scroll view, and the view's own content is the parent whose
    // children are the rows.
    const platform::Transform& content = group.content.Get()->content.Get()->gameObject().transform();
    for (int i = 0; i < content.childCount(); ++i) {
      const platform::GameObject& row = content.GetChild(i)->gameObject();
      // A row marked for destruction can still be a child until the engine removes it; counting it
      // would mix old rows with new ones.
      if (row.IsDestroyPending()) continue;
      // A question mark stands for a row without its item or label, so a broken row fails the
      // comparison instead of crashing.
      const auto* item = row.GetComponent<ArcadiaOddsDisclosureItem>();
      rows.push_back(item && item->_text.Get() ? item->_text.Get()->text() : "?");
    }
    return rows;
  }
  static bool Shown(const ArcadiaOddsDisclosurePopup::Container& group) { return group.root.Get()->activeSelf(); }
  static std::string Title(const ArcadiaOddsDisclosurePopup::Container& group) { return group.title.Get()->text(); }

  std::vector<ArcadiaControlledRngSystem::RelicFogGoal> fogs;
  std::vector<std::string> purchases;
  // The relic map, and what the relic pools and the packs ask, the test's.
  testing_support::OwnSlot<ArcadiaRelicAvailabilityData> ownRelics;
  testing_support::OwnSlot<ArcadiaControlledRngSystem::Services> ownRng;
  testing_support::OwnSlot<ArcadiaArcanePackSystem::Services> ownPacks;
};

TEST_F(ArcadiaOddsDialogTest, ALevelOneChestShowsOnlyItsCommonsEachAtTheRoundedChance) {
  ArcadiaOddsDisclosurePopup& dialog = Open("Arcane_Chest_1", 30);
  EXPECT_EQ(dialog._title.Get()->text(), "Arcane_Chest_1") << "a name without translation shows the template";
  EXPECT_EQ(dialog._chestCost.Get()->text(), "30");
  EXPECT_FALSE(Shown(dialog._top));
  EXPECT_FALSE(Shown(dialog._mid));
  ASSERT_TRUE(Shown(dialog._bot));
  // Finding the prefix at position 0 means the title starts with it. Only the count is fixed here,
  // not the wording after it.
  EXPECT_EQ(Title(dialog._bot).rfind("x7 ", 0), 0u) << Title(dialog._bot);
  // With no fog revealed a single common is left in the pool, so it takes the whole chance.
  EXPECT_EQ(Rows(dialog._bot), std::vector<std::string>{"100%"});

  // Two revealed common relic fogs: three commons at 33 % each, the pools rebuilt for this dialog.
  fogs = {{FogGroupID::Relic_Fog_M, false}, {FogGroupID::Relic_Fog_N, false}};
  ArcadiaOddsDisclosurePopup& second = Open("Arcane_Chest_5", 240);
  EXPECT_TRUE(Shown(second._top));
  EXPECT_EQ(Title(second._top).rfind("x4 ", 0), 0u);
  EXPECT_EQ(Rows(second._top), std::vector<std::string>{"100%"});
  EXPECT_EQ(Title(second._mid).rfind("x8 ", 0), 0u);
  // The common that was there from the start is joined by the two fog relics. Each has a chance of
  // 1/3, shown as 33%; the rows are rounded one by one and need not add up to 100.
  EXPECT_EQ(Rows(second._bot), (std::vector<std::string>{"33%", "33%", "33%"}));

  // Both dialogs are open, and only the chest of the one whose button is used may be bought.
  second.Purchase();
  EXPECT_EQ(purchases, std::vector<std::string>{"Arcane_Chest_5"}) << "the buy button buys the chest";
}

}  // namespace
}  // namespace ashvale::arcadia_test

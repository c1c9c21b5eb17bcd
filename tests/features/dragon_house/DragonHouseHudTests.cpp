// The in-house HUD on a content level's board, frame-stepped: the basket button on a board that
// takes some of the basket and then on a full one, the basket hidden under full-screen dialogs only
// in the house, the dust threshold's tip leading to the inventory button with its arrow, and the
// inventory browser's sets, chains and items placing one item at a time.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../game/InputSessionTestSupport.h"
#include "board/CustomCallServices.h"
#include "board/data/ChainSetDefinition.h"
#include "board/data/DiscoveryChain.h"
#include "economy/Currencies.h"
#include "features/dragon_house/DragonHouseHud.h"
#include "features/dragon_house/DragonHouseInventoryUI.h"
#include "features/dragon_house/DragonHouse_Component_Basket.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/tips/TomeTipTemplates.h"
#include "game/tips/table/TomeTipManager.h"
#include "net/SystemEventManager.h"
#include "platform/ui/UIButton.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale::game_test {
namespace {

using Bus = SystemEventManager<SystemEventType>;

// Services for a player standing in a house level. CurrentLevelId matches the DragonHouseId in
// kDocument. Tests turn inHouse off to leave the house while level and board stay in place.
class HouseOnBoard final : public DragonHouseServices {
 public:
  mutable Bus bus;
  // Borrowed from the fixture and null until SetUp has loaded the level.
  Board* board = nullptr;
  bool inHouse = true;
  int levelSaves = 0;
  bool LevelExists(const std::string&) const override { return true; }
  Bus* EventBus() const override { return &bus; }
  bool InADragonHouseArea() const override { return inHouse; }
  bool InLevelState() const override { return true; }
  std::string CurrentLevelId() const override { return "Level_MonsterHouse_1"; }
  Board* CurrentBoard() const override { return board; }
  void SaveLevel() override { ++levelSaves; }
};

// A small configuration with one deal and one gacha entry. The dust threshold of 30 is the number
// the tip test steps across.
constexpr const char* kDocument = R"({"Active": true, "DragonHouseId": "Level_MonsterHouse_1",
  "DailyDeals": {"Items": [{"TimedShopId": "d", "LootOrPrefabId": "Lamp", "PriceTier": "One"}]},
  "GachaData": {"GachaTierMap": [{"PrefabName": "g"}]},
  "Tutorial": {"InventoryVisibilityDustThreshold": 30}})";

class HouseHudTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    // Currency amounts are shared by the whole process, so the old dust is kept for TearDown. The
    // flag separates "no entry" from an amount of 0: in the first case the entry is removed again,
    // not set to 0.
    hadDust = Currencies::Current().CurrencyAmounts.TryGetValue(CurrencyID::Dust, dust);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Dust, 0);
    house = std::make_shared<HouseOnBoard>();
    ownHouse.emplace(house);
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(kDocument));
    Define("Lamp");
    Define("Filler");
    LoadLevel("Level_MonsterHouse_1");
    house->board = board;
    RegisterDragonHouseHudTemplates(engine);
    // The HUD comes last, once services, configuration and board are in place and its template is
    // registered.
    hud = engine.InstantiateTemplate("DragonHouseHUD", nullptr);
    ASSERT_NE(hud, nullptr);
    Frames(2);
  }
  void TearDown() override {
    // TearDown also runs when an assertion stopped SetUp early, so the HUD may be missing. It is
    // destroyed while the house services still exist.
    if (hud) engine.DestroyImmediate(hud);
    ownHouse.reset();
    if (hadDust)
      Currencies::Current().CurrencyAmounts.Set(CurrencyID::Dust, dust);
    else
      Currencies::Current().CurrencyAmounts.Remove(CurrencyID::Dust);
    InputSessionFixture::TearDown();
  }

  // Fillers on free cells until the board has room for exactly `room` more one-cell items.
  void LeaveRoomFor(int room) {
    const auto& lamp = *MatchObjectDefinition::Definitions["Lamp"];
    // The board refuses a one-cell item below three free cells.
    while (board->EmptyLivingCells().Count() > 2 + room) {
      const Cell* cell = *board->EmptyLivingCells().begin();
      // Also ends the loop. If a filler could not be placed, the number of free cells would not
      // fall and the loop would run forever.
      ASSERT_NE(Place("Filler", cell->XIndex(), cell->YIndex()), nullptr);
    }
    // Checks something only when room is above 0: the board must then still accept a Lamp.
    ASSERT_FALSE(board->BoardTooFullFor(lamp) && room > 0);
  }

  // Counts objects in the scene by the name in their definition and skips those without one. Tests
  // compare the count before and after a tap, so objects already on the board do not matter.
  int Count(const std::string& prefab) const {
    int count = 0;
    for (const DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (object->Definition() && object->Definition()->PrefabName == prefab) ++count;
    return count;
  }

  // Looks below the HUD's own root and returns null when the path does not exist.
  platform::GameObject* Find(const char* path) const {
    platform::Transform* found = hud->transform().Find(path);
    return found ? &found->gameObject() : nullptr;
  }

  std::shared_ptr<HouseOnBoard> house;
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
  platform::GameObject* hud = nullptr;
  Currencies::Amount dust = 0;
  bool hadDust = false;
};

TEST_F(HouseHudTest, ABasketTapPlacesWhatFitsAndOnlyAFullBoardThatTookNothingShowsTheTooltip) {
  auto* basketHud = DragonHouse_Component_Basket_HUD::Instance();
  ASSERT_NE(basketHud, nullptr);
  EXPECT_TRUE(basketHud->IsSetUp());
  EXPECT_TRUE(Find("BasketHUD/BasketContainer")->activeSelf());
  EXPECT_EQ(basketHud->BasketTooltipText.Get()->text(), ScriptLocalization::Get("Dialogs/DH_Room_Nospace_Body"));
  DragonHouseManager::SaveData().Basket.SetItemAmount("Lamp", 3);
  LeaveRoomFor(1);
  const int lamps = Count("Lamp");

  // The taps run in order on the same board and basket. The first places one of three Lamps and
  // leaves two; the second starts with those two and finds no room.
  const struct {
    const char* name;
    std::int64_t basketAfter;
    int placed;
    bool tooltip;
  } taps[] = {
      {"room for one of three", 2, 1, false},
      {"a full board", 2, 0, true},
  };
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.name);
    const int before = Count("Lamp");
    basketHud->BT_BasketTap();
    Frames(2);
    EXPECT_EQ(DragonHouseManager::GetBasketItemCount(), tap.basketAfter);
    EXPECT_EQ(Count("Lamp") - before, tap.placed);
    EXPECT_EQ(basketHud->BasketTooltipContainer.Get()->activeSelf(), tap.tooltip);
  }
  EXPECT_EQ(Count("Lamp"), lamps + 1);
  EXPECT_TRUE(log.Contains("Dragon house: the basket button places 1 of 3 items (result 2)"));
  EXPECT_TRUE(log.Contains("Dragon house: the basket button places 0 of 2 items (result 2)"));
  // Each tap saves the level, including the one that placed nothing.
  EXPECT_EQ(house->levelSaves, 2);
  // The basket widget shows the two items left in its two-icon basket.
  EXPECT_EQ(basketHud->_basket.Get()->ShownBasket(), 1);
  basketHud->BT_BasketTooltipDismiss();
  EXPECT_FALSE(basketHud->BasketTooltipContainer.Get()->activeSelf());
}

TEST_F(HouseHudTest, FullScreenDialogsHideTheBasketOnlyInTheHouse) {
  platform::GameObject* container = Find("BasketHUD/BasketContainer");
  ASSERT_TRUE(container->activeSelf());
  // A full-screen dialog requests the mode while it is enabled.
  platform::GameObject* dialog = engine.CreateGameObject("FullscreenDialog");
  dialog->AddComponent<RequireFullScreen>();
  // No frame is run in between: the basket must react as soon as the full-screen request starts or
  // ends.
  EXPECT_FALSE(container->activeSelf());
  dialog->SetActive(false);
  EXPECT_TRUE(container->activeSelf());
  // Outside the house a full-screen dialog neither hides nor shows it.
  house->inHouse = false;
  // Hidden by hand so that a wrong reaction would show: if the end of the full-screen mode were
  // handled here too, the container would become active again.
  container->SetActive(false);
  dialog->SetActive(true);
  dialog->SetActive(false);
  EXPECT_FALSE(container->activeSelf());
  engine.DestroyImmediate(dialog);
}

TEST_F(HouseHudTest, TheDustThresholdShowsTheTipOnceThenTheButtonWithItsArrow) {
  // The tip table this test loads is its own.
  testing_support::OwnSlot<TomeTipManager> tips;
  testing_support::DialogScene scene(engine);
  TomeTipTemplates::Register(engine);
  ASSERT_TRUE(TomeTipManager::LoadTips().errors.empty());
  // Clears what the tips remember, so that EverShown starts out false for the checks below.
  TomeTipManager::ResetAllProgress();
  auto* inventory = DragonHouseInventoryHUD::Instance();
  ASSERT_NE(inventory, nullptr);
  EXPECT_EQ(DragonHouseInventoryHUD::InventoryVisibilityDustThreshold(), 30);
  // Reports whether a tip is queued, not how many. The 1 at 45 dust only means that the first tip
  // is still there; that no second one was requested follows from the log count after the loop.
  const auto tipsQueued = [] { return PopupManager::IsInQueue(TomeTipManager::k_defaultPrefab) ? 1 : 0; };
  inventory->Show();
  EXPECT_FALSE(inventory->IsVisible()) << "no tip seen and no gacha bought yet";

  const struct {
    Currencies::Amount dust;
    int tips;
  } steps[] = {{29, 0}, {30, 1}, {45, 1}};
  // 29 lies just below the threshold, 30 reaches it and is enough, and 45 must not ask for the tip
  // again.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.dust);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Dust, step.dust);
    // The amount was written straight into the store, so the event that tells the HUD about it is
    // raised by hand.
    house->bus.RaiseEvent(SystemEventType::CurrencyChanged);
    Frames(1);
    house->bus.ProcessSystemEvents();
    house->bus.ProcessSystemEvents();
    Frames(1);
    EXPECT_EQ(tipsQueued(), step.tips);
  }
  // The streamed lambda runs only when the check fails and then prints the whole log.
  EXPECT_EQ(log.Count("Dragon house: the dust threshold shows the dust-bunny tip"), 1) << [this] {
    std::string all;
    for (const auto& entry : log.Entries()) all += entry.message + "\n";
    return all;
  }();
  // The player reads the tip to its end.
  EXPECT_FALSE(TomeTipManager::EverShown(GameTipTypeID::SD_HomeDustBunnies));
  // Queueing the tip does not count as having shown it; only advancing past its end does. That is
  // what lets Show succeed afterwards.
  TomeTipManager::GetTip(GameTipTypeID::SD_HomeDustBunnies)->Advance();
  EXPECT_TRUE(TomeTipManager::EverShown(GameTipTypeID::SD_HomeDustBunnies));
  // Read once, it never shows again.
  house->bus.RaiseEvent(SystemEventType::CurrencyChanged);
  house->bus.ProcessSystemEvents();
  house->bus.ProcessSystemEvents();
  // Dust is still 45, above the threshold, so only the record of the tip keeps it from being shown
  // again.
  EXPECT_EQ(log.Count("Dragon house: the dust threshold shows the dust-bunny tip"), 1);
  // When the tip has finished the level's handler shows the button: with its arrow.
  inventory->Show();
  EXPECT_TRUE(inventory->IsVisible());
  EXPECT_TRUE(inventory->ArrowVisible());
  // The first gacha bought takes the arrow away; the button stays.
  house->bus.RaiseEvent(SystemEventType::DragonHouseGachaBought);
  house->bus.ProcessSystemEvents();
  house->bus.ProcessSystemEvents();
  EXPECT_FALSE(inventory->ArrowVisible());
  // The event above leaves no record of a purchase. It is entered by hand, because the arrow must
  // also stay away when the button is hidden and shown afresh.
  DragonHouseManager::TutorialRecord().DidPurchaseRiggedGacha = true;
  inventory->Hide();
  inventory->Show();
  EXPECT_TRUE(inventory->IsVisible());
  EXPECT_FALSE(inventory->ArrowVisible());
  // Outside the house Show changes nothing.
  inventory->Hide();
  // Tip and purchase would both allow the button now, so being outside the house is the only thing
  // left to keep it hidden.
  house->inHouse = false;
  inventory->Show();
  EXPECT_FALSE(inventory->IsVisible());
}

TEST_F(HouseHudTest, TheBrowserWalksSetsChainsAndItemsAndPlacesOneItemAtATime) {
  testing_support::DialogScene scene(engine);
  // Loads the chain sets only when none with this tag are there yet. The query is then made again,
  // as the first one may have run before loading.
  if (DiscoveryChain::FindChainSetsWithTag("dh").empty())
    ASSERT_TRUE(ChainSetDefinition::LoadAllChainSetDefinitions().Ok());
  const auto sets = DiscoveryChain::FindChainSetsWithTag("dh");
  ASSERT_FALSE(sets.empty());
  const auto chains = DiscoveryChain::FindChainsWithSetId(sets.front()->SetId);
  ASSERT_FALSE(chains.empty());
  const DiscoveryChain& chain = *chains.front();
  // The expected names come from the loaded definitions: first set, first chain, first item. The
  // test therefore picks row 0 at each level.
  const std::string item = chain.Chain[0]->PrefabName;
  DragonHouseManager::SaveData().InventoryData.SetItemAmount(item, 1);

  auto* browser = DragonHouseInventoryUI::Instance();
  ASSERT_NE(browser, nullptr);
  EXPECT_FALSE(browser->IsOpen());
  // Opens the browser through the button's click handler, so the wiring in the HUD template is
  // tested along with it.
  Find("BasketHUD/BasketContainer/InventoryBrowserButton")->GetComponent<platform::UIButton>()->onClick().Invoke();
  ASSERT_TRUE(browser->IsOpen());
  EXPECT_EQ(browser->State(), DragonHouseInventoryUI::BrowserState::Sets);
  EXPECT_EQ(browser->Rows().size(), sets.size());
  EXPECT_FALSE(browser->ItemSetBackButton.Get()->activeSelf());

  // Fetches the row anew on each call. The list is filled differently for sets, chains and items,
  // so a row must not be kept across a change of state.
  const auto row = [browser](std::size_t i) { return browser->Rows()[i].Get(); };
  row(0)->GetComponent<DragonHouseInventoryScrollItemSet>()->OnClick_SelectItemSet();
  EXPECT_EQ(browser->State(), DragonHouseInventoryUI::BrowserState::Chains);
  EXPECT_EQ(browser->ChosenSetId(), sets.front()->SetId);
  EXPECT_EQ(browser->ItemSetTitle.Get()->text(), sets.front()->SetId);
  EXPECT_EQ(browser->Rows().size(), chains.size());
  // Set rows and chain rows share one component; what a click selects depends on the state the
  // browser is in.
  row(0)->GetComponent<DragonHouseInventoryScrollItemSet>()->OnClick_SelectItemSet();
  EXPECT_EQ(browser->State(), DragonHouseInventoryUI::BrowserState::Items);
  // One row for each item of the chain, whether or not the player owns any of it.
  EXPECT_EQ(browser->Rows().size(), static_cast<std::size_t>(chain.ChainSize));
  // Can be kept for the taps that follow because the browser stays on the items. Its text goes
  // from x1 to x0 in place.
  auto* first = row(0)->GetComponent<DragonHouseInventoryScrollItem>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ItemAmount.Get()->text(), "x1");

  // The last one of its kind goes onto the board and the row reads 0; another tap does nothing.
  const int before = Count(item);
  first->OnClick_SelectItem();
  Frames(2);
  EXPECT_EQ(Count(item), before + 1);
  EXPECT_EQ(first->ItemAmount.Get()->text(), "x0");
  first->OnClick_SelectItem();
  Frames(2);
  EXPECT_EQ(Count(item), before + 1);
  EXPECT_TRUE(log.Contains("Dragon house: the inventory browser places " + item + " (result 3)"));

  // A full board: the dialog about missing space.
  DragonHouseManager::SaveData().InventoryData.SetItemAmount(item, 2);
  // Leaves two free cells, too few for one more item. The refused tap must not cost anything, so
  // the amount stays at 2.
  LeaveRoomFor(0);
  first->OnClick_SelectItem();
  EXPECT_TRUE(PopupManager::IsInQueue(ModalGeneric1ButtonDefinition::kPrefabName));
  EXPECT_EQ(DragonHouseManager::SaveData().InventoryData.GetItemAmount(item), 2);

  // Back twice reaches the sets again and forgets the choices; closing keeps the place.
  browser->OnClick_BackButton();
  // Each step back clears only the choice made at that level: first the chain, then the set. At
  // the sets a further step back changes nothing and does not close the browser.
  EXPECT_EQ(browser->State(), DragonHouseInventoryUI::BrowserState::Chains);
  EXPECT_TRUE(browser->ChosenChainId().empty());
  browser->OnClick_BackButton();
  EXPECT_EQ(browser->State(), DragonHouseInventoryUI::BrowserState::Sets);
  EXPECT_TRUE(browser->ChosenSetId().empty());
  browser->OnClick_BackButton();
  EXPECT_EQ(browser->State(), DragonHouseInventoryUI::BrowserState::Sets);
  browser->CloseUI();
  EXPECT_FALSE(browser->IsOpen());
}

}  // namespace
}  // namespace ashvale::game_test

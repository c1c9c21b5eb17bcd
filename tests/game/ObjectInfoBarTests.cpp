// The object info bar of the level HUD: what selecting an object shows by the object's kind and the
// area it is in, the reset on deselection, a repeat selection, folding with its tip, and the chain
// button opening the items-discovered menu on the object's chain.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFlowTestSupport.h"
#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/hud/Component_ObjectInfoBar.h"
#include "game/hud/HudText.h"
#include "game/hud/Menu_ItemsDiscovered.h"
#include "platform/ui/UIDump.h"
#include "ui/InLevel_UIEventHandler.h"

namespace ashvale::game_test {
namespace {

class ObjectInfoBarTest : public LevelFlowFixture {
 protected:
  void SetUp() override {
    LevelFlowFixture::SetUp();
    PlainDialogTemplates::Register(engine);
    Menu_ItemsDiscovered::NewDiscoveryList.clear();
    // The test's own kinds: worth 5 coins (in a chain), worth nothing, never sold, a dragon-house
    // piece with mood points and a gacha prize.
    DefineKind("Bar_Coin5", 5)->HasChain = true;
    DefineKind("Bar_Coin0", 0);
    DefineKind("Bar_Fixed", -1);
    DefineKind("Bar_Mood", 4)->MoodPoints = 3;
    DefineKind("Bar_Gacha_Prize", -1);
  }
  void TearDown() override {
    for (const std::string& id : LevelDataManager::AllLevelIDs())
      if (LevelData* data = LevelDataManager::Item(id)) data->TimesWon = 0;
    Menu_ItemsDiscovered::NewDiscoveryList.clear();
    LevelFlowFixture::TearDown();
  }
  std::shared_ptr<MatchObjectDefinition> DefineKind(const std::string& name, int sellValue) {
    auto definition = Define(name);
    definition->SellValue = sellValue;
    engine.RegisterTemplate(
        name, [definition](platform::GameObject& go) { go.AddComponent<DrawnObject>()->SetDefinition(definition); });
    return definition;
  }
  void EnterLevel(const std::string& id) {
    Enter(id);
    board = game->CurrentLevel()->GetBoard();
    ASSERT_NE(board, nullptr);
  }
  DrawnObject* PlaceOnFreeCell(const std::string& prefab) {
    for (int y = 0; y < board->HeightInCells(); ++y)
      for (int x = 0; x < board->WidthInCells(); ++x) {
        const MetaCell cells(*board, x, y, 1, 1);
        if (cells.HasCell() && !cells.Occupied() && !cells.HasAndDeadOrFoggedCells()) return Place(prefab, x, y);
      }
    ADD_FAILURE() << "no free cell for " << prefab;
    return nullptr;
  }
  // The first live object of the board of that kind (the dragon of the camp).
  DrawnObject* Find(const std::string& prefab) {
    for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (object->PrefabName() == prefab && object->GetBoard() == board) return object;
    return nullptr;
  }
  static bool On(const platform::Handle<platform::GameObject>& object) {
    return object.Get() && object.Get()->activeSelf();
  }
  static bool On(const platform::Handle<platform::UIButton>& button) {
    return button.Get() && button.Get()->gameObject().activeSelf();
  }
  static bool On(const platform::Handle<platform::UILabel>& label) {
    return label.Get() && label.Get()->gameObject().activeSelf();
  }
};

TEST_F(ObjectInfoBarTest, TheButtonsFollowTheObjectsKindAndTheArea) {
  const struct {
    const char* level;
    const char* prefab;
    bool inventoryButton;  // the dragon house's inventory button on the HUD
    bool tapped;
    bool sell, trash, coin, dust, amount, inventory, flip, power, chainDragon, chainOther;
    const char* shownAmount;
  } cases[] = {
      // Away from home nothing is worth anything: a sellable object is trashed.
      {"Level_Start_1", "Bar_Coin5", false, false, true, true, false, false, false, false, false, false, false, true,
       ""},
      {"Level_Home", "Bar_Coin5", false, false, true, false, true, false, true, false, false, false, false, true, "5"},
      {"Level_Home", "Bar_Coin0", false, false, true, true, false, false, false, false, false, false, false, false, ""},
      {"Level_Home", "Bar_Fixed", false, false, false, false, false, false, false, false, false, false, false, false,
       ""},
      // A dragon: its power and the chain button of dragons.
      {"Level_Home", "Dragon_Crimson_1", false, false, true, false, true, false, true, false, false, true, true, false,
       "5"},
      {"Level_MonsterHouse_1", "Bar_Mood", true, false, true, false, false, true, true, true, true, false, false, false,
       "4"},
      {"Level_MonsterHouse_1", "Bar_Mood", false, false, false, false, false, false, false, false, true, false, false,
       false, ""},
      {"Level_MonsterHouse_1", "Bar_Gacha_Prize", true, false, false, false, false, false, false, true, false, false,
       false, false, ""},
      {"Level_MonsterHouse_1", "Bar_Gacha_Prize", true, true, false, false, false, false, false, false, false, false,
       false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + c.prefab + (c.inventoryButton ? " with the inventory button" : "") +
                 (c.tapped ? " tapped" : ""));
    EnterLevel(c.level);
    Component_ObjectInfoBar* bar = Component_ObjectInfoBar::Instance();
    ASSERT_NE(bar, nullptr);
    if (platform::GameObject* button = InLevel_UIEventHandler::Instance()->DragonHouseInventoryButton.Get())
      button->SetActive(c.inventoryButton);
    DrawnObject* object = Find(c.prefab);
    if (!object) object = PlaceOnFreeCell(c.prefab);
    ASSERT_NE(object, nullptr);
    object->HasBeenTapped = c.tapped;
    // A dragon without its art (no bundles here) is explained instead of selected: the bar is asked
    // directly, as a selection asks it.
    if (object->IsSilhouette()) {
      bar->ShowFor(*object);
    } else {
      object->Select();
    }
    ASSERT_EQ(bar->ActiveInfoObject(), object);
    EXPECT_EQ(On(bar->Button_Sell), c.sell);
    if (c.sell) {
      EXPECT_EQ(On(bar->TrashIcon), c.trash);
      EXPECT_EQ(On(bar->SellIcon), c.coin);
      EXPECT_EQ(On(bar->Label_SellText), c.coin);
      EXPECT_EQ(On(bar->DustIcon), c.dust);
      EXPECT_EQ(On(bar->Label_DustText), c.dust);
      EXPECT_EQ(On(bar->Button_Sell_Amount), c.amount);
      if (c.amount) EXPECT_EQ(bar->Button_Sell_Amount.Get()->text(), c.shownAmount);
    }
    EXPECT_EQ(On(bar->Button_SendToInventory), c.inventory);
    EXPECT_EQ(On(bar->Button_Flip), c.flip);
    EXPECT_EQ(On(bar->DragonPowerContainer), c.power);
    if (c.power) EXPECT_EQ(bar->Label_DragonPower.Get()->text(), std::to_string(object->Definition()->DragonPower));
    EXPECT_EQ(On(bar->ChainInfoButton_ForDragons), c.chainDragon);
    EXPECT_EQ(On(bar->ChainInfoButton_ForNonDragons), c.chainOther);
    // The action button shows the type's action, pressable while the object has taps.
    const std::string action = object->Definition()->ActionText();
    EXPECT_EQ(On(bar->Button_Action), !action.empty());
    if (!action.empty()) {
      EXPECT_EQ(bar->Button_Action_Text.Get()->text(), action + "  ");
      EXPECT_EQ(bar->Button_Action.Get()->isEnabled(), object->HasTapsAvailable());
    }
    // Deselecting resets the bar.
    if (object->IsSilhouette()) {
      bar->ObjectDeselected();
    } else {
      object->Deselect();
    }
    EXPECT_EQ(bar->ActiveInfoObject(), nullptr);
    EXPECT_EQ(bar->ObjectName.Get()->text(), HudText("Script/Selection_Nothing"));
    EXPECT_EQ(bar->ObjectName.Get()->color(), Component_ObjectInfoBar::Color_NothingSelected);
    for (bool shown :
         {On(bar->Button_Sell), On(bar->Button_Action), On(bar->Button_SendToInventory), On(bar->Button_Flip),
          On(bar->DragonPowerContainer), On(bar->ChainInfoButton_ForDragons), On(bar->ChainInfoButton_ForNonDragons)})
      EXPECT_FALSE(shown);
  }
}

TEST_F(ObjectInfoBarTest, TheBarShowsAfterTheFirstWinDescribesOnceFoldsAndOpensTheChain) {
  // A new player's bar stays hidden.
  EnterLevel("Level_Home");
  EXPECT_EQ(platform::UIDump::Text(engine).find("ObjectInfoPanel"), std::string::npos);
  LevelDataManager::Item("Level_Start_1")->TimesWon = 1;
  EnterLevel("Level_Home");
  Frames(10);  // the show transition
  Component_ObjectInfoBar* bar = Component_ObjectInfoBar::Instance();
  ASSERT_NE(bar, nullptr);
  DrawnObject* flower = PlaceOnFreeCell("Bar_Coin5");
  ASSERT_NE(flower, nullptr);
  flower->Select();
  flower->Select();
  EXPECT_EQ(bar->DescribeCount(), 1) << "selecting the described object again does not redraw the bar";
  const std::string dump = platform::UIDump::Text(engine);
  for (const char* shown :
       {"ObjectInfoPanel", "Button_Sell ", "\"5\"", "ChainInfoButton_ForNonDragons", "ShowHideButton"})
    EXPECT_NE(dump.find(shown), std::string::npos) << shown << "\n" << dump;

  // Folding hides the strip and shows the tip; the root keeps the choice.
  ASSERT_TRUE(game->ShowingObjectInfoBar);
  bar->ShowHideButtonPressed();
  EXPECT_FALSE(game->ShowingObjectInfoBar);
  EXPECT_TRUE(On(bar->ShowHideButton_RightArrow));
  EXPECT_FALSE(On(bar->ShowHideButton_LeftArrow));
  Frames(10);
  EXPECT_FALSE(bar->ObjectInfoPanel.Get()->activeSelf()) << "faded out";
  bar->ShowHideButtonPressed();
  EXPECT_TRUE(game->ShowingObjectInfoBar);
  Frames(10);
  EXPECT_TRUE(bar->ObjectInfoPanel.Get()->activeSelf());

  // The chain button opens the chain as information; with nothing described it does nothing.
  flower->Deselect();
  bar->ObjectChainInfoButtonClicked();
  EXPECT_EQ(PopupManager::QueuedCount(), 0u);
  DrawnObject* chained = PlaceOnFreeCell("Dreamflower_3");
  ASSERT_NE(chained, nullptr);
  chained->Select();
  ASSERT_TRUE(On(bar->ChainInfoButton_ForNonDragons));
  bar->ObjectChainInfoButtonClicked();
  auto* menu = testing_support::SettledDialog<Menu_ItemsDiscovered>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GridChildren.size(), 6u);
  EXPECT_TRUE(menu->m_headerChainInfo.Get()->activeSelf());
  EXPECT_FALSE(menu->m_headerDiscovery.Get()->activeSelf());
}

}  // namespace
}  // namespace ashvale::game_test

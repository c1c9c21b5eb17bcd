// The dragon house menu's inventory tab, built from the menu template in a bare scene and
// frame-stepped: the stored items of the "dh" chain sets, the set and chain rows (buttons only for
// sets and chains with visible items), the filters, the limit text, the info objects, and taking
// one piece out into the basket.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/data/ChainSetDefinition.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelRowData.h"
#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse.h"
#include "features/dragon_house/menu/DragonHouseMenu_InventoryTab.h"
#include "features/dragon_house/menu/DragonHouseMenu_ItemData.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/scroll/QVScrollView.h"

namespace ashvale {
namespace {

using Tab = DragonHouseMenu_Manager::TabType;
using Bus = SystemEventManager<SystemEventType>;
using Dialog = Component_UGUI_ModalDragonHouse;
using Content = DragonHouseMenu_InventoryTabContentView;
using Element = DragonHouseMenu_InventoryItemView;

// It stands in for the game around the house, so a test can steer the place and read back what the
// tab reported. Each event becomes one line of text, and room state events are only counted.
class HouseServices final : public DragonHouseServices {
 public:
  // EventBus() is const yet hands out a pointer that callers raise events through, so the bus has
  // to be mutable.
  mutable Bus bus;
  // One flag drives both the area check and the level id, so the two can't disagree. The second
  // test clears it to tap from outside the house.
  bool inHouse = true;
  std::vector<std::string> inventoryEvents;
  int roomStates = 0;
  bool LevelExists(const std::string&) const override { return true; }
  Bus* EventBus() const override { return &bus; }
  bool InADragonHouseArea() const override { return inHouse; }
  std::string CurrentLevelId() const override { return inHouse ? "Level_MonsterHouse_1" : std::string(); }
  // Empty parts are left out together with their space. The tab's opening is recorded as the bare
  // word "open", a piece taken out as "send_item_to_home Chair_1 roomNone".
  void SendInventoryEvent(std::string_view action, std::string_view item, std::string_view room) override {
    inventoryEvents.push_back(std::string(action) + (item.empty() ? "" : " " + std::string(item)) +
                              (room.empty() ? "" : " " + std::string(room)));
  }
  void SendRoomStateEvent() override { ++roomStates; }
};

// The document sets no inventory limit, so the 42 in the expected limit texts does not come from
// here.
constexpr const char* kDocument = R"({"Active": true, "DragonHouseId": "Level_MonsterHouse_1",
  "DailyDeals": {"Items": [{"TimedShopId": "d"}]}, "GachaData": {"GachaTierMap": [{"PrefabName": "g"}]}})";

class InventoryTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    platform::LocalizationRuntime::MarkInitialized();
    ownMenu.emplace();
    house = std::make_shared<HouseServices>();
    ownHouse.emplace(house);
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(kDocument));
    // A fatal failure here skips the test body, but TearDown still runs, so everything TearDown
    // touches has to cope with a set-up that stopped halfway.
    ASSERT_TRUE(DragonHouseManager::IsLoaded());
    // Two "dh" sets with items, a "dh" set whose only item is not stored, a set of the camp.
    Set("Set_House", {"dh"});
    // The house tag stands second here, so the garden is found only if all of a set's tags are
    // looked at.
    Set("Set_Garden", {"camp", "dh"});
    Set("Set_Shed", {"dh"});
    Set("Set_Camp", {"camp"});
    // Chain() looks its set up by id, so the sets have to be registered before the chains that
    // name them.
    Chain("Chain/Chair", "Set_House", {"Chair_1", "Chair_2"});
    Chain("Chain/Lamp", "Set_House", {"Lamp_1"});
    Chain("Chain/Rose", "Set_Garden", {"Rose_1"});
    Chain("Chain/Pot", "Set_Shed", {"Pot_1"});
    Chain("Chain/Tent", "Set_Camp", {"Tent_1"});
    RegisterDragonHouseMenuTemplates(engine, PlayedBoard());
    // Only error lines logged from here on count, since TearDown turns each remaining one into a
    // test failure.
    log.Clear();
  }
  // This check covers all tests of the fixture: an error line logged while the tab was open fails
  // a test whose own expectations passed.
  void TearDown() override {
    for (const auto& error : log.Errors()) ADD_FAILURE() << "unexpected error line: " << error;
    ownMenu.reset();
    ownHouse.reset();
    DiscoveryChain::ClearAll();
    // The definitions sit in a table shared by the whole process. They are removed by name, so
    // that later tests don't find this fixture's items there.
    for (const auto& definition : definitions) MatchObjectDefinition::Definitions.Remove(definition->PrefabName);
  }

  void Set(const std::string& id, std::vector<std::string> tags) {
    // A row without cells: the fields are set below.
    auto set = std::make_shared<ChainSetDefinition>(ExcelRowData{});
    set->SetId = id;
    set->Tags = std::move(tags);
    DiscoveryChain::DiscoveryChainSets.Set(id, set);
  }
  // Builds one chain and registers its members in the given order, which is the order the tests
  // expect the items to be listed in.
  void Chain(const std::string& term, const std::string& setId, const std::vector<std::string>& members) {
    auto chain = std::make_shared<DiscoveryChain>(term);
    chain->ChainSet = DiscoveryChain::DiscoveryChainSets[setId];
    for (const std::string& name : members) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      definition->MoodPoints = 5;
      // This is a plain pointer, so it stays valid only as long as the chain registered at the end
      // of this method lives.
      definition->ChainObj = chain.get();
      // Positions count from one while the slots below count from zero: Chair_1 gets position 1 in
      // slot 0, Chair_2 position 2 in slot 1.
      definition->ChainPosition = chain->ChainSize + 1;
      MatchObjectDefinition::AddDefinitionToDictionary(definition);
      definitions.push_back(definition);
      chain->Chain[static_cast<std::size_t>(chain->ChainSize++)] = definition;
    }
    DiscoveryChain::DiscoveryChains.Set(term, chain);
  }
  // Writes straight into the save data, without telling the menu. Call it before Open(), which
  // loads the stored items into the menu.
  static void Store(const std::string& name, int amount) {
    DragonHouseManager::SaveData().InventoryData.AddItemAmount(name, amount);
  }

  // Loads the stored items first, then builds the dialog on its inventory tab and steps three
  // frames so the rows and the list can fill. The result is null when the template is absent or no
  // inventory content is found, so each test asserts on it before going on.
  Content* Open() {
    DragonHouseMenu_Manager::LoadInventoryItems();
    // Under the modal panel, so the UI dump shows it.
    platform::GameObject* modal = platform::UIDump::FindObject(engine, "UIPanelManager/UI Canvas/UGUI_Modal");
    // Without the modal panel the dialog is still built, just without a parent.
    platform::GameObject* go =
        engine.InstantiateTemplate(Dialog::ModalDefinition::k_templateName, modal ? &modal->transform() : nullptr);
    dialog = go ? go->GetComponent<Dialog>() : nullptr;
    if (!dialog) return nullptr;
    dialog->InitFromDefinition(std::make_shared<Dialog::ModalDefinition>(DragonHouseMenuContext::Level, Tab::Inventory, false, ""));
    engine.RunFrames(3, 0.1);
    for (const auto& tab : dialog->ShopTabs)
      if (tab.TabId == Tab::Inventory) return dynamic_cast<Content*>(tab.TabContentView.Get());
    return nullptr;
  }
  // Turns a row of buttons into one line that a test can compare whole: ids in row order, parted
  // by spaces, with a star behind a selected one. "Obj/Set/DH/All* Set_House" means two buttons
  // with the first chosen. Handles that no longer lead to a button are skipped.
  static std::string Buttons(const std::vector<platform::Handle<DragonHouseMenu_Inventory_ChainSetView>>& row) {
    std::string text;
    for (const auto& handle : row)
      if (const auto* button = handle.Get())
        text += (text.empty() ? "" : " ") + button->ChainOrSetId + (button->IsSelected ? "*" : "");
    return text;
  }
  // Reads the filtered data and not the elements on screen, so an item counts as listed even when
  // the scroll view shows no element for it.
  static std::string Items(const Content& content) {
    std::string text;
    for (const QVScrollViewElementData* data : content.FilteredItems())
      if (const auto* item = dynamic_cast<const DragonHouseMenu_InventoryItemData*>(data))
        text += (text.empty() ? "" : " ") + item->PrefabName();
    return text;
  }
  static DragonHouseMenu_Inventory_ChainSetView* Button(
      const std::vector<platform::Handle<DragonHouseMenu_Inventory_ChainSetView>>& row, const std::string& id) {
    for (const auto& handle : row)
      if (handle.Get() && handle.Get()->ChainOrSetId == id) return handle.Get();
    return nullptr;
  }
  // Searches only the elements the scroll view has on screen. A null result can therefore also
  // mean that the item is listed but scrolled out of view.
  Element* ElementOf(const Content& content, const std::string& name) {
    for (QVScrollViewElement* element : content.ScrollView.Get()->GetVisibleElements()) {
      auto* view = dynamic_cast<Element*>(element);
      const auto* item = view ? dynamic_cast<const DragonHouseMenu_InventoryItemData*>(view->Data().get()) : nullptr;
      if (item && item->PrefabName() == name) return view;
    }
    return nullptr;
  }
  void Deliver() {
    // One pass is not enough, because an event raised now is handed out on the second.
    for (int pass = 0; pass < 2; ++pass) house->bus.ProcessSystemEvents();
  }

  // Members are destroyed in reverse order, so the engine, declared first, outlives the scene that
  // refers to it.
  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  testing_support::LogCapture log;
  std::shared_ptr<HouseServices> house;
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
  std::optional<testing_support::OwnSlot<DragonHouseMenu_Manager>> ownMenu;
  std::vector<std::shared_ptr<MatchObjectDefinition>> definitions;
  Dialog* dialog = nullptr;
};

// The rows hold a button only for sets and chains with stored items; choosing a set lists its
// chains, choosing a chain narrows the list, the chosen set tapped again keeps everything, another
// set clears the chain, and every set chosen again empties the chain row.
TEST_F(InventoryTabTest, TheSetAndChainButtonsFilterTheStoredItems) {
  Store("Chair_1", 1);
  Store("Chair_2", 3);
  Store("Lamp_1", 5);
  Store("Rose_1", 3);
  Store("Tent_1", 2);  // not a house item: its set is not tagged "dh"
  Content* content = Open();
  ASSERT_NE(content, nullptr);
  // 1 + 3 + 5 + 3 + 2 = 14: the two tents count here although the list below leaves them out.
  EXPECT_EQ(content->LimitText.Get()->text(), "14/42") << "the limit counts the whole inventory";
  EXPECT_EQ(Buttons(content->SetViews), "Obj/Set/DH/All* Set_House Set_Garden") << "no button for the shed";
  EXPECT_EQ(Buttons(content->ChainViews), "");
  EXPECT_EQ(Items(*content), "Chair_1 Chair_2 Lamp_1 Rose_1");
  EXPECT_TRUE(content->_infoPopulated.Get()->activeSelf());
  EXPECT_FALSE(content->_infoEmpty.Get()->activeSelf());

  // The steps build on each other: each starts from the selection the one before left behind, so
  // they can't be reordered or run alone. The second tap on Set_House, for example, only means
  // something because Chain/Chair was chosen just before it.
  const struct {
    const char* row;
    const char* id;
    const char* sets;
    const char* chains;
    const char* items;
  } steps[] = {
      {"set", "Set_House", "Obj/Set/DH/All Set_House* Set_Garden", "Obj/Chain/All* Chain/Chair Chain/Lamp",
       "Chair_1 Chair_2 Lamp_1"},
      {"chain", "Chain/Lamp", "Obj/Set/DH/All Set_House* Set_Garden", "Obj/Chain/All Chain/Chair Chain/Lamp*", "Lamp_1"},
      {"chain", "Obj/Chain/All", "Obj/Set/DH/All Set_House* Set_Garden", "Obj/Chain/All* Chain/Chair Chain/Lamp",
       "Chair_1 Chair_2 Lamp_1"},
      {"chain", "Chain/Chair", "Obj/Set/DH/All Set_House* Set_Garden", "Obj/Chain/All Chain/Chair* Chain/Lamp",
       "Chair_1 Chair_2"},
      {"set", "Set_House", "Obj/Set/DH/All Set_House* Set_Garden", "Obj/Chain/All Chain/Chair* Chain/Lamp",
       "Chair_1 Chair_2"},
      {"set", "Set_Garden", "Obj/Set/DH/All Set_House Set_Garden*", "Obj/Chain/All* Chain/Rose", "Rose_1"},
      {"set", "Obj/Set/DH/All", "Obj/Set/DH/All* Set_House Set_Garden", "", "Chair_1 Chair_2 Lamp_1 Rose_1"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.row) + " " + step.id);
    const bool set = std::string(step.row) == "set";
    // The button is looked up by its id at each step and not kept from an earlier one, as the
    // chain row changes with the chosen set.
    DragonHouseMenu_Inventory_ChainSetView* button = Button(set ? content->SetViews : content->ChainViews, step.id);
    ASSERT_NE(button, nullptr);
    button->OnClick_SelectItemSet();
    engine.RunFrames(1, 0.1);
    EXPECT_EQ(Buttons(content->SetViews), step.sets);
    EXPECT_EQ(Buttons(content->ChainViews), step.chains);
    EXPECT_EQ(Items(*content), step.items);
  }
}

// Twelve stored items read 12/42 without a configured limit; a tap on the item with one piece left
// moves it to the basket once (room "roomNone" without a board), the element turns locked with the
// darker tint and stays; a locked element's tap and a tap outside the house change nothing.
TEST_F(InventoryTabTest, TakingTheLastPieceOutLocksTheElementAndKeepsItListed) {
  Store("Chair_1", 1);
  Store("Chair_2", 3);
  Store("Lamp_1", 5);
  Store("Rose_1", 3);
  Content* content = Open();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->LimitText.Get()->text(), "12/42");
  Element* chair = ElementOf(*content, "Chair_1");
  ASSERT_NE(chair, nullptr);
  EXPECT_EQ(chair->State(), BaseShopScrollViewElement::ItemState::Unlocked);
  EXPECT_EQ(chair->ItemCount.Get()->GetComponent<platform::TextLabel>()->text(), "x1");
  EXPECT_EQ(chair->IconTint(), Element::EnabledColor);
  // Opening the tab has already reported an event. Dropping it leaves only what the taps cause.
  house->inventoryEvents.clear();

  // The tap's effects are checked only after the bus has been emptied and a frame has run.
  chair->BT_Tap();
  Deliver();
  engine.RunFrames(1, 0.1);
  EXPECT_EQ(house->inventoryEvents, std::vector<std::string>{"send_item_to_home Chair_1 roomNone"});
  EXPECT_EQ(house->roomStates, 1);
  EXPECT_EQ(DragonHouseManager::SaveData().InventoryData.GetItemAmount("Chair_1"), 0);
  EXPECT_EQ(DragonHouseManager::GetBasketItemCount(), 1);
  EXPECT_EQ(chair->State(), BaseShopScrollViewElement::ItemState::Locked);
  EXPECT_EQ(chair->LockedSwitch.Get()->State(), "Locked");
  EXPECT_EQ(chair->IconTint(), Element::DisableColor);
  EXPECT_FALSE(chair->ItemCount.Get()->activeSelf());
  EXPECT_EQ(Items(*content), "Chair_1 Chair_2 Lamp_1 Rose_1") << "a used-up item stays listed";
  // The store now holds 0 + 3 + 5 + 3 = 11 pieces and the basket one, so the sum is still 12.
  EXPECT_EQ(content->LimitText.Get()->text(), "12/42") << "the basket counts against the limit too";
  const std::string dump = platform::UIDump::Text(engine);
  EXPECT_NE(dump.find("LimitText TextLabel \"12/42\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("ItemCount TextLabel \"x3\""), std::string::npos) << "the other chairs keep their count";

  chair->BT_Tap();
  Deliver();
  EXPECT_EQ(house->inventoryEvents.size(), 1u) << "a locked element takes nothing out";
  // The lamp has five pieces left and is not locked, so only the place can stop this tap.
  house->inHouse = false;
  Element* lamp = ElementOf(*content, "Lamp_1");
  ASSERT_NE(lamp, nullptr);
  lamp->BT_Tap();
  Deliver();
  EXPECT_EQ(DragonHouseManager::SaveData().InventoryData.GetItemAmount("Lamp_1"), 5) << "outside the house nothing moves";
  EXPECT_EQ(house->inventoryEvents.size(), 1u);
}

// With nothing stored the empty notice shows and the set row holds only the all-sets button.
TEST_F(InventoryTabTest, AnEmptyInventoryShowsTheEmptyNotice) {
  Content* content = Open();
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->_infoEmpty.Get()->activeSelf());
  EXPECT_FALSE(content->_infoPopulated.Get()->activeSelf());
  EXPECT_EQ(Buttons(content->SetViews), "Obj/Set/DH/All*");
  EXPECT_EQ(content->LimitText.Get()->text(), "0/42");
  EXPECT_EQ(house->inventoryEvents, std::vector<std::string>{"open"});
}

}  // namespace
}  // namespace ashvale

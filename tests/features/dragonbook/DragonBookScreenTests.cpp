// The two dragon book screens through their widgets: the tab states, the icon scales, the cards'
// controls and culling; the older screen's controller on the content camp with the two-button merge
// confirmation; the newer screen's view data; the camp HUD's book button and its badge.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DragonBookTestSupport.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/dragonbook/DragonBookController.h"
#include "features/dragonbook/DragonBookItemView.h"
#include "features/dragonbook/DragonBookRules.h"
#include "features/dragonbook/DragonBookTabView.h"
#include "features/dragonbook/DragonBookView.h"
#include "features/dragonbook/HUD_Button_DragonBook.h"
#include "features/dragonbook/ModalDragonBook_UGUI.h"
#include "features/dragonbook/ModalDragonBook_UGUI_Elements.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/GameBoardHooks.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/MonsterManager.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale::game_test {
namespace {

using State = DragonBookTabValues::State;

// Holds what the tests below share: clean-up of static state, a builder for scroll views and short
// helpers for templates, dialogs and visibility. Much of the state the tests touch is static, so
// whatever a test switches on must be switched off in TearDown or at the end of the test itself.
class DragonBookScreenTest : public DragonBookControllerTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first because the next line uses its engine and board.
    DragonBookControllerTest::SetUp();
    HUD_Button_DragonBook::RegisterTemplates(engine, PlayedBoard());
  }
  // Dialogs are closed and one frame is run while the base fixture still stands. The static
  // settings are then put back, and the base is torn down last.
  void TearDown() override {
    PopupManager::CloseAll();
    Frames(1);
    // The last test installs a source that captures a local variable by reference. That local is
    // gone once the test body returns, so the source is dropped here before anything can ask it
    // again.
    ScalableDragonsExperimentData::SetLiveSource(nullptr);
    // The badge cases set this static flag and leave it at the value of their last case.
    Game::PreferDragonMerge5 = false;
    // The buttons made here registered their help arrows; the next test's buttons register their own.
    BouncingArrow::SceneExitCleanup();
    DragonBookControllerTest::TearDown();
  }

  // A scroll view on a canvas, with a viewport and a content laid out in a column, showing elements
  // of the template.
  QVScrollView* Scroll(const char* templateName) {
    // A new canvas is built on every call, so a test that calls this in a loop gets a view holding
    // no elements from earlier rounds.
    platform::GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* object = engine.CreateGameObject("Scroll", &canvas->transform());
    object->AddComponent<platform::RectTransform>()->SetSizeDelta({400, 800});
    platform::GameObject* holder = engine.CreateGameObject("Content", &object->transform());
    auto* rect = holder->AddComponent<platform::RectTransform>();
    // The anchors stretch the content over the full width of its parent and hold it to the top
    // edge. With the pivot also at the top, the content grows downwards as elements are added.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    // For stretched anchors this is a difference from the parent's size, so a width of 0 means the
    // scroll object's full 400. The height starts at 0 and is then driven by the fitter below.
    rect->SetSizeDelta({0, 0});
    // Without this, spare height would be shared out among the children and the cards or tabs
    // would be stretched.
    holder->AddComponent<platform::VerticalLayoutGroup>()->childForceExpandHeight = false;
    holder->AddComponent<platform::ContentSizeFitter>()->verticalFit =
        platform::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = object->AddComponent<QVScrollView>();
    // The content is assigned before Initialize, so the view already has its holder when it learns
    // which template its elements use.
    scroll->content = rect;
    scroll->Initialize(templateName);
    return scroll;
  }

  // Gives null both when the template yields no object and when the object has no T, so a caller
  // that dereferences the result directly relies on the template being registered.
  template <class T>
  T* Make(const char* templateName) {
    platform::GameObject* object = engine.InstantiateTemplate(templateName);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  // Gives null when no such dialog is open once the dialogs have settled. Several tests rely on
  // that to prove that a screen did not open or has closed.
  template <class T>
  static T* Open() {
    return testing_support::SettledDialog<T>();
  }
  // Reads the object's own active flag and not that of its parents, so a widget can count as shown
  // while a container above it is hidden. The handle must refer to a live object, since it is
  // dereferenced unchecked.
  static bool Shown(const platform::Handle<platform::GameObject>& object) { return object.Get()->activeSelf(); }
  // The same question for a component, answered by the game object that carries it.
  template <class T>
  static bool Shown(const platform::Handle<T>& component) {
    return component.Get()->gameObject().activeSelf();
  }
};

// What every state shows, the same in both generations; the newer tab also hides its button.
struct StateLook {
  State state;
  // The flag names stands for one label on the older tab and for both the active and the inactive
  // label on the newer one. The flag icon asks for more than visibility: an object must also be
  // drawn.
  bool active, inactive, undiscovered, dp, names, count, icon;
  // Compared in every state, even where dp is false and the amount is hidden.
  platform::Color dpColor;
};
// The flags in each row follow the order of the struct. Focused, for example, shows the active
// container, the power and the names but no item count; of the three states only Unfocused shows
// the count.
constexpr StateLook kStateLooks[] = {
    {State::Focused, true, false, false, true, true, false, true, DragonBookTabView::focusedDPColor},
    {State::Unfocused, false, true, false, true, true, true, true, DragonBookTabView::unfocusedDPColor},
    {State::Undiscovered, false, false, true, false, false, false, false, DragonBookTabView::unfocusedDPColor},
};

TEST_F(DragonBookScreenTest, EveryTabStateShowsItsTableInBothGenerations) {
  for (const StateLook& look : kStateLooks) {
    SCOPED_TRACE(static_cast<int>(look.state));
    auto* older = Make<DragonBookTabView>(DragonBookTabView::kTemplateName);
    ASSERT_NE(older, nullptr);
    older->SetState(look.state);
    // The icon is set after the state on purpose: an undiscovered tab must stay without one even
    // when an icon name arrives later.
    older->SetIcon("Dragon_Crimson_0");
    const auto& w = older->widgets();
    EXPECT_EQ(Shown(w.activeContainer), look.active);
    EXPECT_EQ(Shown(w.inactiveContainer), look.inactive);
    EXPECT_EQ(Shown(w.undiscoveredContainer), look.undiscovered);
    EXPECT_EQ(Shown(w.dpContainer), look.dp);
    EXPECT_EQ(Shown(w.breedName), look.names);
    EXPECT_EQ(Shown(w.itemCount), look.count);
    EXPECT_EQ(w.dpAmount.Get()->color(), look.dpColor);
    EXPECT_EQ(Shown(w.icon) && w.icon.Get()->HasDrawnObject(), look.icon) << "an undiscovered tab shows no icon";

    // The newer tab takes all its values at once through a data object, where the older one was
    // driven by separate setters.
    DragonBookTabValues values;
    values.breedId = "Dragon_Crimson";
    values.rarity = RarityID::Common;
    values.icon = "Dragon_Crimson_0";
    values.state = look.state;
    auto data = std::make_shared<ModalDragonBook_UGUI_TabData>(values);
    auto* scroll = Scroll(ModalDragonBook_UGUI_Tab::kTemplateName);
    scroll->AddElement(data);
    // No frame is run between adding the data and this check, so the view must create its visible
    // element within AddElement.
    ASSERT_EQ(scroll->GetVisibleElements().size(), 1u);
    auto* newer = dynamic_cast<ModalDragonBook_UGUI_Tab*>(scroll->GetVisibleElements()[0]);
    ASSERT_NE(newer, nullptr);
    const auto& n = newer->widgets();
    EXPECT_EQ(Shown(n.activeContainer), look.active);
    EXPECT_EQ(Shown(n.inactiveContainer), look.inactive);
    EXPECT_EQ(Shown(n.undiscoveredContainer), look.undiscovered);
    EXPECT_EQ(Shown(n.dpContainer), look.dp);
    EXPECT_EQ(Shown(n.breedNameActive), look.names);
    EXPECT_EQ(Shown(n.breedNameInactive), look.names);
    EXPECT_EQ(Shown(n.itemCount), look.count);
    EXPECT_EQ(Shown(n.button), look.state != State::Undiscovered) << "an undiscovered tab cannot be tapped";
    EXPECT_EQ(n.dpAmount.Get()->color(), look.dpColor);
    EXPECT_EQ(Shown(n.icon) && n.icon.Get()->DrawnObjectInstance() != nullptr, look.icon);
  }
}

TEST_F(DragonBookScreenTest, TheNewerTabRedrawsOnItsDataEventsOnlyWhileItShowsThatData) {
  DragonBookTabValues values;
  values.breedId = "Dragon_Crimson";
  values.rarity = RarityID::Rare;
  values.state = State::Unfocused;
  values.newBadge = true;
  auto data = std::make_shared<ModalDragonBook_UGUI_TabData>(values);
  int taps = 0;
  // The callback sits on the data and not on the widget, so a tap on the element has to find its
  // way to the data it shows at that moment.
  data->TapCallback = [&taps](ModalDragonBook_UGUI_TabData&) { ++taps; };
  auto* scroll = Scroll(ModalDragonBook_UGUI_Tab::kTemplateName);
  scroll->AddElement(data);
  auto* tab = dynamic_cast<ModalDragonBook_UGUI_Tab*>(scroll->GetVisibleElements()[0]);
  ASSERT_TRUE(Shown(tab->widgets().newBadge));
  EXPECT_EQ(tab->widgets().border.Get()->sprite(), "DragonBookTabSilver") << "the border by rarity";
  EXPECT_EQ(tab->widgets().background.Get()->sprite(), "DragonBookTabSilver");
  // No frame runs between the setter and the check, so the redraw has to come from the data's
  // event and not from a later update.
  data->SetNewBadge(false);
  EXPECT_FALSE(Shown(tab->widgets().newBadge)) << "hidden at once";
  data->SetState(State::Focused);
  EXPECT_TRUE(Shown(tab->widgets().activeContainer));
  tab->OnTap();
  EXPECT_EQ(taps, 1);

  // Back in the pool the element no longer follows the old data, and shows the next data it gets.
  scroll->Clear();
  // The old data is changed while the element is pooled. The element's last drawn state was
  // Focused, so a still active container shows that it did not react.
  data->SetState(State::Undiscovered);
  EXPECT_TRUE(Shown(tab->widgets().activeContainer));
  values.breedId = "Dragon_Verdant";
  values.state = State::Undiscovered;
  scroll->AddElement(std::make_shared<ModalDragonBook_UGUI_TabData>(values));
  ASSERT_EQ(scroll->GetVisibleElements().size(), 1u);
  // The pointers are compared because equal looks would not prove reuse; a second instance built
  // from the template would look the same.
  EXPECT_EQ(scroll->GetVisibleElements()[0], tab) << "the element is recycled";
  EXPECT_TRUE(Shown(tab->widgets().undiscoveredContainer));
  tab->OnTap();
  EXPECT_EQ(taps, 1) << "the hidden button of an undiscovered tab";
}

TEST_F(DragonBookScreenTest, CardIconsAreScaledByTheirVisibleLevelInEachGeneration) {
  struct Case {
    std::int32_t level;
    float older, newer;
  };
  // This refers to the shared definition itself and not to a copy, so the levels written in the
  // loop are seen by whatever else looks up Dragon_Crimson_1.
  const auto& definition = MatchObjectDefinition::Definitions["Dragon_Crimson_1"];
  ASSERT_NE(definition, nullptr);
  // Kept so that the shared definition can be put back after the loop. The loop uses only EXPECT
  // checks, which do not return from the test; an ASSERT there could skip the restore.
  const std::int32_t saved = definition->VisibleLevel;
  // The listed levels fit a cycle of six: 8, 9, 10 and 11 scale like 2, 3, 4 and 5. The newer
  // scale is 0.2 below the older one in each case, for example 1.2 against 1.0 at level 4.
  for (const Case& c :
       {Case{1, 0.6f, 0.4f}, Case{2, 0.8f, 0.6f}, Case{3, 1.0f, 0.8f}, Case{4, 1.2f, 1.0f}, Case{5, 0.6f, 0.4f},
        Case{8, 0.8f, 0.6f}, Case{9, 1.0f, 0.8f}, Case{10, 1.2f, 1.0f}, Case{11, 0.6f, 0.4f}}) {
    SCOPED_TRACE(c.level);
    // Written before the older card loads its icon, because LoadIcon is given only a name and has
    // to take the level from the definition.
    definition->VisibleLevel = c.level;
    auto* older = Make<DragonBookItemView>(DragonBookItemView::kTemplateName);
    older->LoadIcon("Dragon_Crimson_1", DragonBookItem::Type::Dragon);
    EXPECT_FLOAT_EQ(older->widgets().icon.Get()->m_scale, c.older);

    DragonBookItemValues values;
    values.icon = "Dragon_Crimson_1";
    auto* scroll = Scroll(ModalDragonBook_UGUI_Item::kTemplateName);
    scroll->AddElement(std::make_shared<ModalDragonBook_UGUI_ItemData>(values));
    auto* newer = dynamic_cast<ModalDragonBook_UGUI_Item*>(scroll->GetVisibleElements()[0]);
    // The newer card draws the dragon at the scale of its level.
    EXPECT_EQ(newer->widgets().icon.Get()->CachedPrefab(), "Dragon_Crimson_1");
    // The newer scale is checked through the static function with the level passed in, while the
    // card itself is checked only for the prefab it holds.
    EXPECT_FLOAT_EQ(ModalDragonBook_UGUI_Item::GetDragonScaleBasedOnLevel(c.level), c.newer);
  }
  definition->VisibleLevel = saved;
}

TEST_F(DragonBookScreenTest, CardsShowMergeOrPowerNamesAndRenameByTheirGeneration) {
  // Older: the rename control stays hidden even when asked to show.
  auto* older = Make<DragonBookItemView>(DragonBookItemView::kTemplateName);
  older->SetRenameVisibility(true);
  EXPECT_FALSE(Shown(older->widgets().renameContainer));
  older->SetMergeButtonVisibility(true);
  older->SetDragonPowerVisibility(false);
  EXPECT_TRUE(Shown(older->widgets().mergeButton));
  EXPECT_FALSE(Shown(older->widgets().dragonPowerContainer));
  // An empty name makes the label show the prompt instead of staying blank.
  older->SetTexts("", "", 4, "");
  EXPECT_EQ(older->widgets().nameLabel.Get()->text(), "Tap to name");
  // Common shows neither frame, Rare shows silver, and Premium and Event share gold. Running all
  // four on one card also proves that the frame of the previous rarity is hidden again.
  for (const RarityID rarity : {RarityID::Common, RarityID::Rare, RarityID::Premium, RarityID::Event}) {
    older->SetRarityFrame(rarity);
    EXPECT_EQ(Shown(older->widgets().frameSilver), rarity == RarityID::Rare);
    EXPECT_EQ(Shown(older->widgets().frameGold), rarity == RarityID::Premium || rarity == RarityID::Event);
  }

  // Newer: merge shown and power hidden; the rename control for dragons; a new name redraws.
  DragonBookItemValues values;
  values.type = DragonBookItem::Type::Dragon;
  // No separate flag asks for the merge button here; giving it a label is enough to show it and to
  // hide the power container.
  values.mergeButton = "Merge 3";
  values.renameControl = true;
  values.levelText = "Level 1";
  auto data = std::make_shared<ModalDragonBook_UGUI_ItemData>(values);
  auto* scroll = Scroll(ModalDragonBook_UGUI_Item::kTemplateName);
  scroll->AddElement(data);
  auto* card = dynamic_cast<ModalDragonBook_UGUI_Item*>(scroll->GetVisibleElements()[0]);
  const auto& w = card->widgets();
  EXPECT_TRUE(Shown(w.mergeButton));
  EXPECT_FALSE(Shown(w.dragonPowerContainer));
  EXPECT_TRUE(Shown(w.renameContainer));
  EXPECT_TRUE(Shown(w.levelContainer));
  EXPECT_EQ(w.mergeButtonLabel.Get()->text(), "Merge 3");
  EXPECT_EQ(w.nameLabel.Get()->text(), "Tap to name");
  data->SetName("\"Ember\"");
  EXPECT_EQ(w.nameLabel.Get()->text(), "\"Ember\"");
  // A name the player typed with markup in it shows as typed on both cards.
  data->SetName("<b>[ff0000]Ember");
  // GetParsedText gives the text after markup has been processed. It equals the typed name only if
  // the tags were treated as plain characters, which comparing the raw text would not prove.
  EXPECT_EQ(w.nameLabel.Get()->GetParsedText(), "<b>[ff0000]Ember");
  older->SetTexts("<i>Ash</i>", "", 4, "");
  EXPECT_EQ(older->widgets().nameLabel.Get()->GetParsedText(), "<i>Ash</i>");
}

// A card lists its breed's attributes (the content's Dragon_Crimson: Fire); both generations show
// them as badges while the dragon missions are on and hide them while the missions are off.
TEST_F(DragonBookScreenTest, CardsShowTheBreedsAttributesOnlyWhileTheMissionsAreOn) {
  std::map<std::string, DragonBreed> byId;
  for (const DragonBreed& breed : GameData::breeds) byId[breed.id] = breed;
  // This lookup is static data built from the breed list, and it is reset at the end of the test
  // so that later tests do not inherit it.
  GameData::ChainIdToBreed = byId;
  bool missionsOn = true;
  // The switch reads missionsOn by reference each time it is asked, so the loop below can turn the
  // missions on and off by assigning the variable without installing a new switch.
  testing_support::OwnSlot<DragonAttributeMissionsSwitch> missions([&missionsOn] { return missionsOn; });
  SaveData_DragonBook record;
  // The book is given a pointer to the record, so the record is declared first and outlives it.
  DragonBook book(GameData::breeds, {}, &record);
  Monster* dragon = Dragon("Dragon_Crimson_1", 0.0f);
  ASSERT_TRUE(book.AddObj(*dragon, true));
  DragonBookItem* item = book.GetItem(dragon->GUID());
  ASSERT_NE(item, nullptr);
  // The values are computed once, while the missions are on, and used for both rounds. In the
  // second round they still list Fire, so the hiding must happen when the card draws its
  // attributes.
  const DragonBookItemValues values = DragonBookRules::ItemValues(book, *item, true);
  EXPECT_EQ(values.attributes, (std::vector<DragonMissionDragonAttribute>{DragonMissionDragonAttribute::Fire}));

  auto* older = Make<DragonBookItemView>(DragonBookItemView::kTemplateName);
  auto* scroll = Scroll(ModalDragonBook_UGUI_Item::kTemplateName);
  auto data = std::make_shared<ModalDragonBook_UGUI_ItemData>(values);
  scroll->AddElement(data);
  auto* newer = dynamic_cast<ModalDragonBook_UGUI_Item*>(scroll->GetVisibleElements()[0]);
  ASSERT_NE(newer, nullptr);
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    missionsOn = on;
    older->RenderDragonAttributeViews(values.attributes);
    // Nothing in the data has changed, so the event is raised by hand to make the newer card draw
    // again under the new switch value.
    data->DataDirtied.Invoke();
    for (const DragonAttributeViewSet* set :
         {older->widgets().DragonAttributeViews.Get(), newer->widgets().dragonAttributeViews.Get()}) {
      ASSERT_NE(set, nullptr);
      EXPECT_EQ(set->gameObject().activeSelf(), on);
      // Hiding the set is not enough: with the missions off it must also hold no rendered
      // attribute, so the expected count goes from 1 to 0.
      EXPECT_EQ(set->RenderedAttributes().size(), on ? 1u : 0u);
    }
  }
  GameData::ChainIdToBreed.reset();
}

TEST_F(DragonBookScreenTest, AnOlderCardShowsItsIconOnlyInsideTheCamerasHorizontalExtent) {
  auto* card = Make<DragonBookItemView>(DragonBookItemView::kTemplateName);
  ASSERT_LT(card->LeftEdge(), card->RightEdge());
  const float middle = (card->LeftEdge() + card->RightEdge()) / 2.0f;
  // Moving the card changes nothing by itself. Visibility is worked out as frames run, which is
  // why each move below is followed by one frame before the check.
  card->transform().SetPosition({middle, 0.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(Shown(card->widgets().icon)) << "no icon loaded yet";
  card->SetIcon("Dragon_Crimson_1", DragonBookItem::Type::Dragon);
  Frames(1);
  EXPECT_TRUE(Shown(card->widgets().icon));
  // One unit beyond the right edge puts the card just outside the extent, while its loaded icon is
  // kept for the way back.
  card->transform().SetPosition({card->RightEdge() + 1.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(Shown(card->widgets().icon)) << "scrolled out";
  card->transform().SetPosition({middle, 0.0f, 0.0f});
  Frames(1);
  EXPECT_TRUE(Shown(card->widgets().icon)) << "scrolled back";
}

TEST_F(DragonBookScreenTest, TheViewDataRefusesAnUnknownTabAndKeepsItsActiveTab) {
  ModalDragonBook_UGUIData data([] { return 7; }, [] { return 2; });
  int activeChanges = 0;
  // Counts the notifications, so the test can tell a refused change from one that was announced
  // and then undone.
  data.ActiveTabChanged.Add([&activeChanges] { ++activeChanges; });
  DragonBookTabValues crimson;
  crimson.breedId = "Dragon_Crimson";
  // Tabs are supplied before one is activated, since an id is accepted only if it belongs to a
  // known tab.
  data.SetTabs({std::make_shared<ModalDragonBook_UGUI_TabData>(crimson)});
  // Starts with a value so that the next check proves TrySetActiveTab overwrites it. On the first
  // activation there is no earlier tab, and the result must be empty.
  std::optional<std::string> previous = "stale";
  ASSERT_TRUE(data.TrySetActiveTab("Dragon_Crimson", RarityID::Rare, previous));
  EXPECT_FALSE(previous.has_value());
  // The refused call passes Event as its rarity. The checks that follow show that the strip is
  // still Rare and that the change count is still 1, so a refusal leaves no partial update.
  EXPECT_FALSE(data.TrySetActiveTab("Dragon_Nowhere", RarityID::Event, previous));
  EXPECT_FALSE(previous.has_value());
  EXPECT_EQ(data.activeTab, "Dragon_Crimson");
  EXPECT_EQ(data.stripRarity, RarityID::Rare);
  EXPECT_EQ(activeChanges, 1);
}

TEST_F(DragonBookScreenTest, TheOlderBookWithoutDiscoveriesHasNoActiveTabAndIgnoresTaps) {
  // No dragon is created before the book opens, so no breed has been discovered.
  PopupManager::Show(DragonBookView::GetDialogDefinition(), PopupAdditionMode::STACK);
  auto* view = Open<DragonBookView>();
  ASSERT_NE(view, nullptr);
  // The older book makes a tab for every breed, discovered or not; only the state of the tab
  // differs.
  ASSERT_EQ(view->GetTabs().size(), GameData::breeds.size());
  for (DragonBookTabView* tab : view->GetTabs()) EXPECT_EQ(tab->GetState(), State::Undiscovered) << tab->Id();
  EXPECT_EQ(view->GetActiveTab(), nullptr);
  EXPECT_TRUE(view->GetItems().empty());
  view->GetTabs().front()->OnTap();
  EXPECT_EQ(view->GetActiveTab(), nullptr) << "an undiscovered tab cannot be chosen";
  EXPECT_EQ(view->GetTabs().front()->GetState(), State::Undiscovered);
}

TEST_F(DragonBookScreenTest, TheOlderBookConfirmsAMergeWithTwoButtonsAndMergesFromTheBook) {
  // Three dragons of the same kind are the smallest group that can merge here. They must exist
  // before the book opens, because the checks expect it to list them at once.
  std::vector<Monster*> dragons{Dragon("Dragon_Crimson_1", -1.0f), Dragon("Dragon_Crimson_1", 0.0f),
                                Dragon("Dragon_Crimson_1", 1.0f)};
  PopupManager::Show(DragonBookView::GetDialogDefinition(), PopupAdditionMode::STACK);
  auto* view = Open<DragonBookView>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetActiveTab(), nullptr) << "the first discovered tab";
  EXPECT_EQ(view->GetActiveTab()->Id(), "Dragon_Crimson");
  ASSERT_EQ(view->GetItems().size(), 3u);
  DragonBookItemView* card = view->GetItems().front();
  EXPECT_TRUE(Shown(card->widgets().mergeButton));
  EXPECT_FALSE(Shown(card->widgets().renameContainer));

  // Cancelling changes nothing; the book stays open under the confirmation.
  card->OnMerge();
  auto* confirm = Open<Component_NGUI_ModalDialog2ButtonPlain>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(testing_support::DefinitionOf<ModalGeneric2ButtonDefinition>(confirm)->ConfirmButtonLabel, "Merge");
  ASSERT_NE(testing_support::DefinitionOf<ModalGeneric2ButtonDefinition>(confirm)->FocalObjectDefinition, nullptr);
  EXPECT_EQ(testing_support::DefinitionOf<ModalGeneric2ButtonDefinition>(confirm)->FocalObjectDefinition->PrefabName, "Dragon_Crimson_1");
  EXPECT_TRUE(testing_support::DefinitionOf<ModalGeneric2ButtonDefinition>(confirm)->CloseWithExternalTap);
  // The red button is the cancel choice. The three items counted afterwards show that the
  // confirmation alone takes nothing out of the book.
  confirm->RedButtonPressed();
  Frames(1);
  EXPECT_EQ(view->Controller()->Book().GetItems("Dragon_Crimson").size(), 3u);

  // The card is fetched again, so the test does not depend on the earlier view surviving the
  // cancelled confirmation.
  view->GetItems().front()->OnMerge();
  confirm = Open<Component_NGUI_ModalDialog2ButtonPlain>();
  ASSERT_NE(confirm, nullptr);
  confirm->MainButtonPressed();
  EXPECT_EQ(Open<DragonBookView>(), nullptr) << "the book closed for the merge";
  // The view is still used after its dialog has closed. That works because the closed dialog is
  // kept, as the pointer comparison after reopening confirms.
  EXPECT_TRUE(view->Controller()->Book().GetItems("Dragon_Crimson").empty());
  // The merge destroys the dragons, so raw pointers to them would dangle. Handles can still be
  // asked whether their object is alive.
  const std::vector<platform::Handle<Monster>> handles(dragons.begin(), dragons.end());
  // The merge plays out over several frames. The loop ends as soon as none of the three is left,
  // and the limit of 300 turns a merge that never finishes into a failure instead of a hang.
  for (int frame = 0; frame < 300 && Alive(handles) > 0; ++frame) Frames(1);
  EXPECT_EQ(Alive(handles), 0) << "the three merged";

  // The kept dialog reopens with its controller, on the breed last viewed.
  DragonBookController* controller = view->Controller();
  PopupManager::Show(DragonBookView::GetDialogDefinition(), PopupAdditionMode::STACK);
  EXPECT_EQ(Open<DragonBookView>(), view);
  EXPECT_EQ(view->Controller(), controller);
  // The breed is still selected although its three dragons were merged away, so the choice does
  // not depend on the breed having items left.
  EXPECT_EQ(view->GetActiveTab()->Id(), "Dragon_Crimson");
}

TEST_F(DragonBookScreenTest, ANewlyDiscoveredBreedSortedFirstLeavesTheOlderBookOnTheBreedItShowed) {
  Dragon("Dragon_Verdant_2", 0.0f);
  PopupManager::Show(DragonBookView::GetDialogDefinition(), PopupAdditionMode::STACK);
  auto* view = Open<DragonBookView>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetActiveTab(), nullptr);
  ASSERT_EQ(view->GetActiveTab()->Id(), "Chain/Dragon_Verdant");

  // Also serves as the stop signal of the search: both loop conditions test it, so placing one egg
  // ends the inner and the outer loop.
  DrawnObject* egg = nullptr;
  for (int x = 1; egg == nullptr && x < board->WidthInCells(); ++x)
    for (int y = 1; egg == nullptr && y < board->HeightInCells(); ++y) {
      const MetaCell cell(*board, x, y, 1, 1);
      const Cell* at = board->GetCell(x, y);
      // The pointer is tested first because the later conditions dereference it. The cell must be
      // usable and unoccupied, otherwise the search moves on.
      if (at && !at->Dead() && cell.HasCell() && !cell.Occupied()) egg = Place("Dragon_Crimson_0", x, y);
    }
  ASSERT_NE(egg, nullptr);
  // The views are paired with the sorted tabs again: the discovered breed comes first, and the
  // active tab is still the breed the player was looking at.
  DragonBookTabView* first = view->GetTab(std::size_t{0});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Id(), "Dragon_Crimson");
  // The egg alone is enough to discover the breed, and its tab comes up unfocused because the
  // player has not chosen it.
  EXPECT_EQ(first->GetState(), State::Unfocused);
  EXPECT_TRUE(Shown(first->widgets().newBadge));
  ASSERT_NE(view->GetActiveTab(), nullptr);
  EXPECT_EQ(view->GetActiveTab()->Id(), "Chain/Dragon_Verdant");
  EXPECT_EQ(view->GetActiveTab()->GetState(), State::Focused);
  view->GetTab("Dragon_Crimson")->OnTap();
  EXPECT_EQ(view->GetActiveTab()->Id(), "Dragon_Crimson");
  EXPECT_FALSE(Shown(first->widgets().newBadge)) << "seen once chosen";
  // Choosing another breed takes the focus from the earlier tab without hiding it; it goes back to
  // Unfocused, not to Undiscovered.
  EXPECT_EQ(view->GetTab("Chain/Dragon_Verdant")->GetState(), State::Unfocused);
}

TEST_F(DragonBookScreenTest, WhenEveryMemberSleepsInAHomeTheCameraFollowsTheLeadersHome) {
  Define("Test_BookHome", false, 2, 2);
  // Each instance gets its drawn object and definition before the home component is added, so the
  // home has an object to report through HomeObject, which is checked below.
  engine.RegisterTemplate("Test_BookHome", [](platform::GameObject& go) {
    go.AddComponent<DrawnObject>()->SetDefinition(MatchObjectDefinition::Definitions["Test_BookHome"]);
    go.AddComponent<Component_MonsterHome>();
  });
  platform::GameObject* homeObject = engine.InstantiateTemplate("Test_BookHome");
  auto* home = homeObject->GetComponent<Component_MonsterHome>();
  ASSERT_NE(home->HomeObject(), nullptr);
  // The camera manager is created before the merge is confirmed, because the controller can direct
  // the camera only if an instance exists.
  engine.CreateGameObject("CameraManager")->AddComponent<CameraManager>();
  std::vector<Monster*> dragons{Dragon("Dragon_Crimson_1", -1.0f), Dragon("Dragon_Crimson_1", 0.0f),
                                Dragon("Dragon_Crimson_1", 1.0f)};
  // All three dragons are listed as sleeping, so no awake member is left for the camera to follow.
  for (Monster* dragon : dragons) services->homes.inside.push_back(dragon);
  // Only the first dragon is linked to a home, and its id is the one passed to MergeConfirmed. The
  // camera target can therefore come only from the leader.
  dragons[0]->SetHomeCurrentlyInside(home);
  DragonBookController_UGUI controller{PlayedBoard()};
  controller.Show();
  ASSERT_TRUE(controller.MergeConfirmed(dragons[0]->GUID()));
  ASSERT_NE(CameraManager::Instance(), nullptr);
  EXPECT_EQ(CameraManager::Instance()->Target(), home->HomeObject());
}

TEST_F(DragonBookScreenTest, TheBadgeCountsKindsWithEnoughAlikeObjectsMergeableFromTheBook) {
  struct Case {
    const char* name;
    // The fields crimson and crimsonNext count dragons of two successive kinds of one breed. The
    // field onMission says how many of those created are away, and must not exceed their total.
    int crimson, crimsonNext, onMission;
    bool prefer5;
    const char* badge;
  };
  // The expected badges fit two conditions. With five preferred, a kind needs five alike in total
  // and at least three of them free: 5 with 2 away leaves 3 and counts, 5 with 3 away leaves 2 and
  // does not, and 3 alike fail the total. Without the preference three alike are enough, and two
  // such kinds give 2.
  for (const Case& c : {Case{"three alike", 3, 0, 0, false, "1"}, Case{"two alike", 2, 0, 0, false, "0"},
                        Case{"five preferred, three alike", 3, 0, 0, true, "0"},
                        Case{"five alike, two on missions", 5, 0, 2, true, "1"},
                        Case{"three on missions", 5, 0, 3, true, "0"}, Case{"two kinds", 3, 3, 0, false, "2"}}) {
    SCOPED_TRACE(c.name);
    std::vector<Monster*> made;
    for (int i = 0; i < c.crimson; ++i) made.push_back(Dragon("Dragon_Crimson_1", static_cast<float>(i) - 2.0f));
    for (int i = 0; i < c.crimsonNext; ++i) made.push_back(Dragon("Dragon_Crimson_2", static_cast<float>(i) + 2.0f));
    // The Dragon_Crimson_1 group was created first, so in these cases the dragons sent away all
    // belong to that kind.
    for (int i = 0; i < c.onMission; ++i)
      made[static_cast<std::size_t>(i)]->MonsterState = MonsterStateID::OnDragonMission;
    Game::PreferDragonMerge5 = c.prefer5;
    auto* button = Make<HUD_Button_DragonBook>(HUD_Button_DragonBook::kTemplateName);
    // Asks for the count directly, so the check does not depend on when the button would next
    // refresh by itself.
    button->ForceUpdatePIPCount();
    EXPECT_EQ(button->widgets().Label_DragonBook_PipCount.Get()->text(), c.badge);
    EXPECT_EQ(Shown(button->widgets().DragonBook_Pip), std::string(c.badge) != "0");
    // The dragons are removed and a frame is run before the next case, otherwise they would be
    // counted again and raise its badge.
    for (Monster* dragon : made) dragon->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
  }
}

TEST_F(DragonBookScreenTest, OutsideTheCampTheButtonStaysHiddenWhateverTheDragonPower) {
  ASSERT_FALSE(Game::InHomeCampArea()) << "no game runs the camp here";
  // The power is set above zero to show that it does not bring up the button while the camp is not
  // running.
  ashvale::GameBoardHooks::Context()->Registries().TotalDragonPower = 20;
  auto* button = Make<HUD_Button_DragonBook>(HUD_Button_DragonBook::kTemplateName);
  button->OnLevelLoaded();
  EXPECT_FALSE(Shown(button->widgets().Obj_DragonBookButton));
  std::vector<Monster*> dragons{Dragon("Dragon_Crimson_1", -1.0f), Dragon("Dragon_Crimson_1", 0.0f),
                                Dragon("Dragon_Crimson_1", 1.0f)};
  // Three alike dragons would be enough for a badge in the camp. Here even a direct update for a
  // new dragon must leave both the button and its badge hidden.
  button->TryUpdateDragonBookPIP(dragons[0]);
  EXPECT_FALSE(Shown(button->widgets().Obj_DragonBookButton)) << "a created dragon does not show it";
  EXPECT_FALSE(Shown(button->widgets().DragonBook_Pip));
}

TEST_F(DragonBookScreenTest, TheButtonOpensTheScreenTheExperimentNamesAtEachTap) {
  auto* button = Make<HUD_Button_DragonBook>(HUD_Button_DragonBook::kTemplateName);
  // The experiment's record as the configuration holds it: none at first, then one with the switch.
  std::optional<ScalableDragonsExperimentData> record;
  // The source captures the record by reference and returns its current content. Changing the
  // variable between taps is thus enough to show that the choice is made at each tap and not once
  // when the button is created.
  ScalableDragonsExperimentData::SetLiveSource([&record] { return record; });
  // Enabled only after the button exists, because the button is what registers the arrow; the next
  // check relies on that.
  BouncingArrow::Enable(HelpArrowTypeID::DragonBook);
  ASSERT_TRUE(BouncingArrow::IsShown(HelpArrowTypeID::DragonBook)) << "the button carries the book's arrow";
  button->OnClick_DragonBookButton();
  EXPECT_NE(Open<DragonBookView>(), nullptr);
  EXPECT_EQ(Open<ModalDragonBook_UGUI>(), nullptr);
  EXPECT_FALSE(BouncingArrow::IsShown(HelpArrowTypeID::DragonBook)) << "the book's help arrows are hidden";
  // Each screen is closed before the next tap, so the following check sees the screen opened by
  // that tap and not the one before it.
  Open<DragonBookView>()->OnClose();
  // Creates a record with default values, so there is now an experiment record but its switch has
  // not been turned on.
  record.emplace();
  button->OnClick_DragonBookButton();
  ASSERT_NE(Open<DragonBookView>(), nullptr) << "a record without the switch keeps the older screen";
  Open<DragonBookView>()->OnClose();
  record->_useNewDragonbook = true;
  button->OnClick_DragonBookButton();
  auto* newer = Open<ModalDragonBook_UGUI>();
  ASSERT_NE(newer, nullptr);
  EXPECT_EQ(Open<DragonBookView>(), nullptr);
  // Counts the data entries and not the visible elements, since a scroll view need not show every
  // tab at once. The cast matches the unsigned size on the other side.
  EXPECT_EQ(static_cast<std::size_t>(newer->widgets().tabQVScrollView.Get()->ElementDataCount()),
            GameData::breeds.size());
  // Only the leading words are looked for, so the check does not depend on the amount of power.
  EXPECT_NE(newer->widgets().dragonPowerLabel.Get()->text().find("Dragon power: "), std::string::npos);
}

}  // namespace
}  // namespace ashvale::game_test

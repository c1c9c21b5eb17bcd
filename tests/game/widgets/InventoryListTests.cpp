// The inventory and reward lists through a small test screen: one entry per chain whose first
// object has one of the screen's categories (once, however many match), a chosen chain's objects
// through the filter, the last chain shown again on reopening, the back button, an unknown chain,
// the container stepping aside for full-screen dialogs (also when one is already up at opening);
// and a reward row per tier and availability: check or cross, stars, tier-only label, grey texts.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/PlacementTestSupport.h"
#include "board/data/DiscoveryChain.h"
#include "core/TermTable.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/Component_NGUI_RewardScrollItem.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "game/widgets/DrawnObjectIconSite.h"
#include "game/widgets/InventoryUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "support/TermsForTests.h"
#include "support/OwnSlot.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale {
namespace {

using platform::GameObject;

// Drives the inventory list through a stub screen that supplies categories and a filter and
// renames its entries, so that a list can be compared as plain strings. The fixture starts from
// empty discovery chains and its own term table, because the lists take their entries from the one
// and their titles from the other. Chains and categories must be in place before OpenUI: the
// screen gathers its chains once and keeps them when it is reopened. Reward rows need no screen; a
// row is wired by hand, filled by one SetInfo call and compared with a table of expectations.
class TestInventory final : public InventoryUI {
 public:
  // Filled in by the test before OpenUI; the base class gets it through GetFilterCategoryIds.
  std::vector<CategoryID> categories;
  // May stay empty, which lets objects through unfiltered.
  std::function<bool(const MatchObjectDefinition&)> filter;
  // Counts calls of the open hook, so a test can tell one opening from a repeated one.
  int opened = 0;
  int closed = 0;

  using InventoryUI::LoadItemsInScrollView;

  // Names in list order. Entries that no longer point to an object are passed over instead of
  // being read.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const auto& entry : ScrollViewItems())
      if (entry) names.push_back(entry->Name());
    return names;
  }

 protected:
  std::vector<CategoryID> GetFilterCategoryIds() const override { return categories; }
  void OnOpenUI() override { ++opened; }
  void OnCloseUI() override { ++closed; }
  bool FilterScrollViewItem(const MatchObjectDefinition& definition) override {
    // The test for an empty function comes first, since calling an empty std::function throws.
    return !filter || filter(definition);
  }
  void ConfigureScrollItemSet(GameObject& entry, const std::string& chainId) override {
    // The prefixes "Set " and "Item " tell which level of the list an entry belongs to, and so
    // which configure hook was run on it.
    entry.SetName("Set " + chainId);
  }
  void ConfigureScrollItem(GameObject& entry, const MatchObjectDefinition& definition) override {
    entry.SetName("Item " + definition.PrefabName);
  }
};

// Gives both languages the same text, so expectations do not depend on the one selected. Keys and
// texts are pasted in unescaped and must therefore hold no quotes or backslashes. One pair a, b
// becomes "a": {"en": "b", "zh-CN": "b"}.
std::string TableJson(const std::map<std::string, std::string>& texts) {
  std::string json = R"({"languages": ["en", "zh-CN"], "terms": {)";
  bool first = true;
  for (const auto& [key, text] : texts) {
    // The comma goes before an entry, from the second on, because JSON allows none after the last.
    if (!first) json += ",";
    first = false;
    json += "\"" + key + "\": {\"en\": \"" + text + "\", \"zh-CN\": \"" + text + "\"}";
  }
  return json + "}}";
}

class InventoryListTest : public board_test::PlacementFixture {
 protected:
  // As a fixture member it is constructed before SetUp loads the terms and destroyed after
  // TearDown.
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    PlacementFixture::SetUp();
    // The icons of the test's engine make their objects on the test board.
    DrawnObjectIconSite::Install(engine, [this] { return BoardSite(*board); });
    BuildFullBoard(2, 2);
    // The chains are static, so any left by another test in the same process would appear as extra
    // entries.
    DiscoveryChain::ClearAll();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // texts.
    ASSERT_TRUE(TermTable::LoadFromJson(TableJson({{"Chain/Rock", "Rocks"},
                                                   {"Chain/Tree", "Trees"},
                                                   {"Script/ObjectLevelLabel", "Level"},
                                                   {"Script/Rarity_Epic", "Epic"}}),
                                        "test"));
    // Selected after the load, because the table just loaded is what lists this language.
    ASSERT_TRUE(TermTable::SetLanguage("zh-CN"));
    platform::LocalizationRuntime::SetCurrentLanguage("Chinese (PRC)", "zh-CN");
    platform::LocalizationRuntime::MarkInitialized();
  }
  void TearDown() override {
    // Goes before the base teardown: the chains hold shared pointers to definitions that the base
    // fixture's Define made.
    DiscoveryChain::ClearAll();
    PlacementFixture::TearDown();
  }

  // A chain of the members' templates, in order; each member has the listed categories.
  void Chain(const std::string& id, const std::vector<std::pair<std::string, std::vector<CategoryID>>>& members) {
    auto chain = std::make_shared<DiscoveryChain>(id);
    for (const auto& [prefab, categories] : members) {
      auto definition = Define(prefab);
      definition->Categories = categories;
      // ChainSize serves as next free index and as count: the first member goes to slot 0 and
      // leaves a size of 1. The order of the members matters, as the first one decides whether a
      // screen takes the chain.
      chain->Chain[static_cast<std::size_t>(chain->ChainSize++)] = definition;
    }
    // The id is also the term key of the title, which is how "Chain/Rock" comes to be shown as
    // "Rocks".
    DiscoveryChain::DiscoveryChains.Add(id, chain);
  }

  // Made inactive so that the template itself is not on show. Entries copied from it have to be
  // switched on, and the first test checks that they are.
  GameObject* Template(const std::string& name) {
    GameObject* object = engine.CreateGameObject(name);
    object->SetActive(false);
    return object;
  }

  TestInventory* Screen() {
    GameObject* root = engine.CreateGameObject("Inventory");
    auto* screen = root->AddComponent<TestInventory>();
    GameObject* container = engine.CreateGameObject("Container", &root->transform());
    // Starts hidden, so a visible container proves that OpenUI showed it.
    container->SetActive(false);
    screen->ContainerRoot = container;
    // The list has a parent of its own, apart from header and back button, so its child count is
    // the number of entries.
    screen->ScrollViewRoot = engine.CreateGameObject("List", &container->transform());
    screen->ScrollItemSetPrefab = Template("SetTemplate");
    screen->ScrollItemPrefab = Template("ItemTemplate");
    GameObject* header = engine.CreateGameObject("Header", &container->transform());
    screen->ItemSetHeader = header;
    screen->ItemSetTitle = engine.CreateGameObject("Title", &header->transform())->AddComponent<platform::TextLabel>();
    // Hangs beside the header, not below it, so hiding the header does not hide the button and
    // both need checking.
    screen->ItemSetBackButton = engine.CreateGameObject("Back", &container->transform());
    return screen;
  }

  testing_support::OwnSlot<FullscreenController> fullscreen;
  testing_support::OwnSlot<DragonAttributeMissionsSwitch> missions;  // off: the rows show no badges
};

// Walks one screen through its states in order: first level, one chain, closed, reopened, back,
// unknown chain. Later steps rely on what earlier ones left open, so they cannot be reordered
// freely.
TEST_F(InventoryListTest, ChainsOfTheScreensCategoriesGiveOneEntryEachAndAChosenChainItsObjects) {
  // Rock matches twice through its first object. Gem matches through its second alone and must be
  // left out.
  Chain("Chain/Rock", {{"Rock_1", {CategoryID::Bushes, CategoryID::Test}}, {"Rock_2", {}}, {"Rock_3", {}}});
  Chain("Chain/Gem", {{"Gem_1", {}}, {"Gem_2", {CategoryID::Test}}});
  Chain("Chain/Tree", {{"Tree_1", {CategoryID::Test}}});
  TestInventory* screen = Screen();
  screen->categories = {CategoryID::Test, CategoryID::Bushes};
  // Drops an object inside a chain; the first level still lists Chain/Rock.
  screen->filter = [](const MatchObjectDefinition& definition) { return definition.PrefabName != "Rock_2"; };

  screen->OpenUI();
  EXPECT_TRUE(screen->ContainerRoot->activeSelf());
  EXPECT_EQ(screen->opened, 1);
  EXPECT_EQ(screen->Shown(), (std::vector<std::string>{"Set Chain/Rock", "Set Chain/Tree"}))
      << "two matching categories give one entry; only the first object's categories count";
  EXPECT_FALSE(screen->ItemSetHeader->activeSelf());
  EXPECT_FALSE(screen->ItemSetBackButton->activeSelf());
  for (const auto& entry : screen->ScrollViewItems()) {
    EXPECT_TRUE(entry->activeSelf());
    EXPECT_EQ(entry->transform().parent(), &screen->ScrollViewRoot->transform());
  }

  screen->LoadItemsInScrollView("Chain/Rock");
  // The replaced entries may stay under the parent until the frame has run, and childCount below
  // would count them.
  Frames(1);
  EXPECT_EQ(screen->Shown(), (std::vector<std::string>{"Item Rock_1", "Item Rock_3"}));
  EXPECT_EQ(screen->ItemSetTitle->text(), "Rocks");
  EXPECT_TRUE(screen->ItemSetHeader->activeSelf());
  EXPECT_TRUE(screen->ItemSetBackButton->activeSelf());
  EXPECT_EQ(screen->ScrollViewRoot->transform().childCount(), 2) << "the first level's entries are gone";

  // Closing and opening again shows the chain that was open.
  screen->CloseUI();
  EXPECT_FALSE(screen->ContainerRoot->activeSelf());
  EXPECT_EQ(screen->closed, 1);
  screen->OpenUI();
  EXPECT_EQ(screen->Shown(), (std::vector<std::string>{"Item Rock_1", "Item Rock_3"}));
  // Rock and Tree. Gathering again on the second opening must not raise the count.
  EXPECT_EQ(screen->ItemSetChains().Count(), 2) << "gathered once";

  screen->OnClick_BackButton();
  EXPECT_EQ(screen->Shown(), (std::vector<std::string>{"Set Chain/Rock", "Set Chain/Tree"}));
  EXPECT_FALSE(screen->ItemSetHeader->activeSelf());

  // A chain the screen did not gather shows its header and title only.
  screen->LoadItemsInScrollView("Chain/Gem");
  EXPECT_TRUE(screen->Shown().empty());
  EXPECT_TRUE(screen->ItemSetHeader->activeSelf());
}

// The dialog is up before the screen opens, so the opening itself is tested against a notice that
// arrives at once. After that the container must follow the dialog in reverse: dialog up,
// container hidden.
TEST_F(InventoryListTest, TheScreenStepsAsideWhileAFullScreenDialogIsUp) {
  Chain("Chain/Tree", {{"Tree_1", {CategoryID::Test}}});
  TestInventory* screen = Screen();
  screen->categories = {CategoryID::Test};
  GameObject* dialog = engine.CreateGameObject("FullScreenDialog");
  dialog->AddComponent<RequireFullScreen>();
  // Confirms the starting point; with no full-screen dialog registered the checks below would
  // prove nothing.
  ASSERT_TRUE(FullscreenController::IsFullscreenEnabled());

  screen->OpenUI();
  EXPECT_TRUE(screen->ContainerRoot->activeSelf()) << "hidden by the immediate notice, then shown by the opening";
  dialog->SetActive(false);
  EXPECT_TRUE(screen->ContainerRoot->activeSelf());
  dialog->SetActive(true);
  EXPECT_FALSE(screen->ContainerRoot->activeSelf());
  dialog->SetActive(false);
  EXPECT_TRUE(screen->ContainerRoot->activeSelf());

  screen->CloseUI();
  // Both switches are needed. The container is already hidden, so it is the dialog going away that
  // would bring it back if the screen still listened.
  dialog->SetActive(true);
  dialog->SetActive(false);
  EXPECT_FALSE(screen->ContainerRoot->activeSelf()) << "a closed screen no longer listens";
}

// Tier and availability are the inputs; the four flags after them are what the row must show.
// Stars follow the tier whether or not the reward is available, while the tier-only labels need a
// paid tier that is not available.
struct RowCase {
  const char* name;
  RewardTierID tier;
  bool available;
  bool eliteStars;
  bool exaltedStars;
  bool eliteOnly;
  bool exaltedOnly;
};

TEST_F(InventoryListTest, ARewardRowShowsAvailabilityTierStarsAndGreyTexts) {
  const std::vector<RowCase> cases = {
      {"elite, not available", RewardTierID::Elite, false, true, false, true, false},
      {"elite, available", RewardTierID::Elite, true, true, false, false, false},
      {"exalted, not available", RewardTierID::Exalted, false, false, true, false, true},
      {"free, available", RewardTierID::Free, true, false, false, false, false},
  };
  auto definition = Define("Egg_Gold");
  // The icon makes a real object, so the name needs a template as well as a definition.
  engine.RegisterTemplate("Egg_Gold", [](GameObject& go) { go.AddComponent<DrawnObject>(); });
  definition->m_locKey_Name = "Obj/Egg_Gold";
  definition->m_locKey_Description = "Obj/Egg_Gold_Desc";
  definition->VisibleLevel = 3;
  definition->Rarity = Rarity::Rarities()[RarityID::Epic];
  const Rarity& epic = *definition->Rarity;
  const platform::Color grey = Component_NGUI_RewardScrollItem::k_unavailableGrey;
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new row for each case, so grey texts or stars from the one before cannot carry over.
    GameObject* row = engine.CreateGameObject("Row");
    auto* item = row->AddComponent<Component_NGUI_RewardScrollItem>();
    const auto label = [&](const char* name, bool active = true) {
      GameObject* object = engine.CreateGameObject(name, &row->transform());
      object->SetActive(active);
      return object->AddComponent<platform::UILabel>();
    };
    const auto hidden = [&](const char* name) {
      GameObject* object = engine.CreateGameObject(name, &row->transform());
      object->SetActive(false);
      return object;
    };
    row->AddComponent<platform::BoxCollider>();
    item->m_button = row->AddComponent<platform::UIButton>();
    item->m_drawnRewardItemIcon =
        Component_NGUI_DrawnObjectIcon::AddWithFrame(*engine.CreateGameObject("Icon", &row->transform()), 100.0f, 1);
    item->m_itemName = label("Name");
    // Set beforehand so that both outcomes can be seen: an available row keeps the shadow, an
    // unavailable one loses it.
    item->m_itemName->SetEffectStyle(platform::UILabel::Effect::Shadow);
    item->m_itemLevel = label("Level");
    item->m_itemDesc = label("Description");
    item->m_rarity = label("Rarity");
    // Check, cross, stars and tier labels begin hidden, so finding one active proves that SetInfo
    // switched it on.
    item->m_redX = hidden("RedX");
    item->m_greenCheck = hidden("GreenCheck");
    item->m_eliteOnly = label("EliteOnly", false);
    item->m_exaltedOnly = label("ExaltedOnly", false);
    item->m_eliteStars = hidden("EliteStars");
    item->m_exaltedStars = hidden("ExaltedStars");
    item->DragonAttributeViews = engine.CreateGameObject("Attributes", &row->transform())->AddComponent<DragonAttributeViewSet>();

    item->SetInfo(*definition, c.tier, c.available);
    EXPECT_EQ(item->m_button->isEnabled(), c.available);
    EXPECT_EQ(item->m_greenCheck->activeSelf(), c.available);
    EXPECT_EQ(item->m_redX->activeSelf(), !c.available);
    EXPECT_EQ(item->m_eliteStars->activeSelf(), c.eliteStars);
    EXPECT_EQ(item->m_exaltedStars->activeSelf(), c.exaltedStars);
    EXPECT_EQ(item->m_eliteOnly->gameObject().activeSelf(), c.eliteOnly);
    EXPECT_EQ(item->m_exaltedOnly->gameObject().activeSelf(), c.exaltedOnly);
    // The object is drawn in an unavailable row too.
    EXPECT_EQ(item->m_drawnRewardItemIcon->PrefabNameOfDrawnObject(), "Egg_Gold");

    // The table has no terms for the Obj keys, so the label shows the key itself.
    EXPECT_EQ(item->m_itemName->text(), "Obj/Egg_Gold");
    // The term "Level" followed by the definition's VisibleLevel of 3.
    EXPECT_EQ(item->m_itemLevel->text(), "Level 3");
    EXPECT_EQ(item->m_itemDesc->text(), "Obj/Egg_Gold_Desc");
    EXPECT_EQ(item->m_rarity->text(), "Epic");
    // Checked outside the branch below: the rarity label keeps its colours even when the other
    // texts turn grey.
    EXPECT_EQ(item->m_rarity->color(), epic.TextColor);
    EXPECT_EQ(item->m_rarity->effectColor(), epic.TextShadowColor);
    if (c.available) {
      EXPECT_EQ(item->m_itemName->color(), epic.TextColor);
      EXPECT_EQ(item->m_itemName->effectColor(), epic.TextShadowColor);
      EXPECT_EQ(item->m_itemName->effectStyle(), platform::UILabel::Effect::Shadow);
      // The level does not take the rarity's colour; all that is required is that it is not grey.
      EXPECT_NE(item->m_itemLevel->color(), grey);
    } else {
      for (const platform::UILabel* text : {item->m_itemName.Get(), item->m_itemLevel.Get(), item->m_itemDesc.Get()})
        EXPECT_EQ(text->color(), grey) << text->gameObject().Name();
      EXPECT_EQ(item->m_itemName->effectStyle(), platform::UILabel::Effect::None);
    }
    EXPECT_FALSE(item->DragonAttributeViews->gameObject().activeSelf()) << "the dragon missions are off";
  }
}

}  // namespace
}  // namespace ashvale

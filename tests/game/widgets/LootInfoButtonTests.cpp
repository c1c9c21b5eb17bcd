// The loot information buttons: a victory-chest slot's button hides for an empty slot and tells the
// chest's loot in the scrollable text dialog; a mystery item lists its items; a gacha tier's odds
// tooltip (engine UI) shows the points, the item count and the odds, a tier without items leaving
// out what earns event points; a missing tier shows nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/TermTable.h"
#include "economy/LootTable.h"
#include "game/widgets/Component_NGUI_LootInfoButton.h"
#include "game/widgets/LootInfo.h"
#include "game/widgets/odds/Component_UGUI_OddsTooltip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/TextLabel.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// Supplies loot through replaceable source functions and checks the exact text that the buttons
// make of it, in a queued dialog or in a tooltip built from a template. The fixture registers two
// loot kinds, a chest that holds both, and the tooltip and row templates. A test fills the sources
// slot before it uses a button, since that is where a button looks up its loot.
constexpr const char* kTooltip = "OddsTooltip_Test";
// Handed to the tooltip as its ItemPrefab, so both names must be registered before a tooltip is
// shown.
constexpr const char* kRow = "OddsRow_Test";

// Gives null for a name that was never registered. The result shares ownership, so a loot entry
// keeps its definition alive.
std::shared_ptr<const MatchObjectDefinition> Def(const std::string& name) {
  const std::shared_ptr<MatchObjectDefinition>* found = MatchObjectDefinition::Definitions.Find(name);
  return found ? *found : nullptr;
}

class LootInfoButtonTest : public testing::Test {
 protected:
  // Declared first, so it exists before the constructor body loads the terms and is destroyed
  // after the other members.
  testing_support::OwnTerms ownTerms;

  LootInfoButtonTest() : scene(engine) {
    // EXPECT and not ASSERT, because the fatal form returns from the function and does not compile
    // in a constructor.
    EXPECT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/LootDropRates_GachaEventPoints": {"en": "Points: {0}"},
        "Script/LootDropRates_SharedMysteryItemBody": {"en": "May hold:"},
        "Script/LootDropRates_GachaItems_Header": {"en": "Items: {0}"},
        "Script/Unused": {"en": "-"}}})",
                                        "test"));
    platform::LocalizationRuntime::MarkInitialized();
    // The table has no entry for "Apple" or "Berry", so the texts show these keys unchanged.
    Kind("LootA", "Apple");
    Kind("LootB", "Berry");
    auto chest = Kind("ChestA", "Chest");
    chest->TapBehavior = std::make_shared<OnTapBehaviorDefinition>();
    // The chest's contents serve two tests: the slot's dialog, and the large gacha tier that names
    // this chest as its template.
    chest->TapBehavior->BonusLootList = TapLootList{{"LootA", 1}, {"LootB", 2}};
    engine.RegisterTemplate(kRow, [](platform::GameObject& object) {
      auto* row = object.AddComponent<Component_UGUI_OddsTooltipItem>();
      platform::Engine& e = object.engine();
      // Probability is created before the label, so Texts reads a row as percentage, then name.
      row->Probability = e.CreateGameObject("Probability", &object.transform())->AddComponent<platform::TextLabel>();
      row->Label = e.CreateGameObject("Label", &object.transform())->AddComponent<platform::TextLabel>();
    });
    engine.RegisterTemplate(kTooltip, [](platform::GameObject& object) {
      auto* tooltip = object.AddComponent<Component_UGUI_OddsTooltip>();
      platform::Engine& e = object.engine();
      tooltip->GuaranteedReward = e.CreateGameObject("Guaranteed", &object.transform())->AddComponent<platform::TextLabel>();
      tooltip->ItemsLabel = e.CreateGameObject("Items", &object.transform())->AddComponent<platform::TextLabel>();
      // Rows get a container of their own, which keeps the points and count labels out of what
      // Texts collects from it.
      tooltip->ItemContainer = e.CreateGameObject("ItemContainer", &object.transform());
      tooltip->ItemPrefab = kRow;
      tooltip->ItemHeight = 40.0f;
    });
  }
  ~LootInfoButtonTest() override {
    // The definitions are static and would outlive the test, so those made by Kind are taken out
    // by name.
    for (const std::string& name : m_kinds) MatchObjectDefinition::Definitions.Remove(name);
  }

  // Registers the kind, notes it for removal and returns it still changeable, which is how the
  // chest gets its tap behaviour afterwards.
  std::shared_ptr<MatchObjectDefinition> Kind(const std::string& prefab, const char* nameTerm) {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = prefab;
    definition->m_locKey_Name = nameTerm;
    MatchObjectDefinition::Definitions.Set(prefab, definition);
    m_kinds.push_back(prefab);
    return definition;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  static std::vector<std::string> Texts(const platform::GameObject& container) {
    std::vector<std::string> texts;
    for (const auto* label : container.GetComponentsInChildren<platform::TextLabel>()) texts.push_back(label->text());
    return texts;
  }

  // Must stay above the scene, which is constructed from it; members are built in order of
  // declaration and destroyed in reverse.
  platform::Engine engine;
  testing_support::DialogScene scene;
  std::vector<std::string> m_kinds;
  testing_support::OwnSlot<LootInfo::Sources> loot;  // where the buttons read their loot
};

TEST_F(LootInfoButtonTest, AChestSlotButtonHidesForAnEmptySlotAndTellsTheChestsLootInTheTextDialog) {
  LootInfo::Sources sources;
  // "Empty" is the name a slot without a chest reports. It is a word, not an empty string, and the
  // button has to recognise it.
  sources.victoryChestSlot = [](int slot) { return slot == 1 ? std::string("ChestA") : std::string("Empty"); };
  *loot = sources;
  platform::GameObject* filled = engine.CreateGameObject("Slot1Info");
  auto* button = Component_NGUI_LootInfoButton::AddTo(*filled, LootInfoType::VICTORY_CHEST_1, 10);
  platform::GameObject* empty = engine.CreateGameObject("Slot2Info");
  Component_NGUI_LootInfoButton::AddTo(*empty, LootInfoType::VICTORY_CHEST_2, 10);
  // Hiding is checked after a frame, so the button may do it either on creation or when it first
  // runs.
  Frames(1);
  EXPECT_TRUE(filled->activeSelf());
  EXPECT_FALSE(empty->activeSelf()) << "an empty slot has nothing to tell";

  button->ShowLootInfo();
  EXPECT_EQ(button->_header, "Chest");
  // The comparison is exact: a space follows the name and a newline ends the last line too.
  EXPECT_EQ(button->_body, "100.0% Apple \n100.0% Berry \n");
  // Guards back(), which is undefined on an empty queue.
  ASSERT_FALSE(PopupManager::Queue().empty());
  // The cast gives null if the newest dialog is of another kind, so the next assertion checks the
  // type as well.
  auto shown = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(PopupManager::Queue().back());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->PrefabName, ModalGeneric1ButtonDefinition::kScrollablePrefabName);
  EXPECT_EQ(shown->HeaderText, "Chest");
  EXPECT_EQ(shown->BodyText, button->_body);
}

// Weights 3 and 1 add up to 4, giving 3/4 = 75.0% and 1/4 = 25.0%. A range with equal ends is
// written as one number, so 2 to 2 becomes "(2x)" and 1 to 4 becomes "(1-4x)".
TEST_F(LootInfoButtonTest, AMysteryItemListsItsItemsByWeightWithTheirQuantities) {
  LootInfo::Sources sources;
  sources.vavuMysteryItems = [] {
    return std::vector<LootInfo::MysteryItem>{{Def("LootA"), 3, RangeI(2, 2)},
                                              {Def("LootB"), 1, RangeI(1, 4)}};
  };
  *loot = sources;
  platform::GameObject* object = engine.CreateGameObject("VavuInfo");
  auto* button = Component_NGUI_LootInfoButton::AddTo(*object, LootInfoType::VAVU_MYSTERY_ITEM, 10);
  // Builds the text without opening a dialog.
  button->SetData();
  EXPECT_EQ(button->_body, "May hold:\n75.0% Apple  (2x)\n25.0% Berry  (1-4x)");
  // Without the timed shop's list: the heading alone.
  *loot = LootInfo::Sources();
  // The same button is asked again after its sources were emptied: SetData must read them anew,
  // and an unset source must not be called.
  button->SetData();
  EXPECT_EQ(button->_body, "May hold:");
}

TEST_F(LootInfoButtonTest, AGachaTiersTooltipShowsPointsCountAndOddsAndATierWithoutItemsLeavesOutEventPointItems) {
  std::optional<LootInfo::GachaTier> small;
  small.emplace();
  small->Cost = 10;
  small->MinRewards = 1;
  small->MaxRewards = 3;
  small->MinRewardPoints = 40;
  small->MaxRewardPoints = 60;
  small->Items = std::vector<LootInfo::GachaEntry>{{Def("LootA"), 1},
                                                  {Def("LootB"), 1}};
  LootInfo::GachaTier large;
  large.Cost = 50;
  // No Items are set, so the loot comes from the chest of this name: LootA and LootB.
  large.TemplateName = "ChestA";
  large.MinRewardPoints = 40;
  large.MaxRewardPoints = 60;
  LootInfo::Sources sources;
  // Captures by reference, so it may be called just while this test's locals live. Any key but
  // these two gives no tier, which is the medium button's case.
  sources.gachaTier = [&](std::string_view key) -> std::optional<LootInfo::GachaTier> {
    if (key == "small") return small;
    if (key == "large") return large;
    return std::nullopt;
  };
  // LootB earns points in both tiers, but it is dropped from the large one alone; the small tier
  // lists its own items and still shows Berry.
  sources.earnsEventPoints = [](const MatchObjectDefinition& definition) { return definition.PrefabName == "LootB"; };
  *loot = sources;

  platform::GameObject* screen = engine.CreateGameObject("Screen");
  platform::GameObject* smallObject = engine.CreateGameObject("SmallInfo", &screen->transform());
  auto* smallButton = smallObject->AddComponent<Component_UGUI_LootInfoButton>();
  smallButton->Type = LootInfoType::GACHA_SMALL;
  smallButton->Tooltip = kTooltip;
  smallButton->ShowLootInfo();
  platform::GameObject* tip = smallButton->ShownTooltip();
  // Stops here on null, since the lines below read through the pointer. The tooltip is there
  // without a frame having run.
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->transform().parent(), &screen->transform()) << "beside the button";
  const auto* tooltip = tip->GetComponent<Component_UGUI_OddsTooltip>();
  // Both tiers have 40 to 60 points, yet this one shows the lower end with a plus and the large
  // one shows the range.
  EXPECT_EQ(tooltip->GuaranteedReward.Get()->text(), "Points: 40+");
  // The lowest and highest number of rewards, put into the {0} of the header term.
  EXPECT_EQ(tooltip->ItemsLabel.Get()->text(), "Items: 1-3");
  // Two equal weights in two draws: 1 - 0.5^2 each.
  const std::vector<std::string> rows = Texts(*tooltip->ItemContainer.Get());
  EXPECT_EQ(rows, (std::vector<std::string>{"75.0%", "Apple ", "75.0%", "Berry "}));

  platform::GameObject* largeObject = engine.CreateGameObject("LargeInfo", &screen->transform());
  auto* largeButton = largeObject->AddComponent<Component_UGUI_LootInfoButton>();
  largeButton->Type = LootInfoType::GACHA_LARGE;
  largeButton->Tooltip = kTooltip;
  largeButton->ShowLootInfo();
  ASSERT_NE(largeButton->ShownTooltip(), nullptr);
  const auto* largeTip = largeButton->ShownTooltip()->GetComponent<Component_UGUI_OddsTooltip>();
  EXPECT_EQ(largeTip->GuaranteedReward.Get()->text(), "Points: 40-60");
  EXPECT_EQ(Texts(*largeTip->ItemContainer.Get()), (std::vector<std::string>{"100.0%", "Apple "}))
      << "the event-points item is left out";

  // A tier the current gacha lacks, and a type that is no gacha: nothing.
  platform::GameObject* mediumObject = engine.CreateGameObject("MediumInfo", &screen->transform());
  auto* medium = mediumObject->AddComponent<Component_UGUI_LootInfoButton>();
  medium->Type = LootInfoType::GACHA_MEDIUM;
  medium->Tooltip = kTooltip;
  medium->ShowLootInfo();
  EXPECT_EQ(medium->ShownTooltip(), nullptr);
  // The same button is used again: it has shown no tooltip so far, so a null afterwards means that
  // this type made none either.
  medium->Type = LootInfoType::GENERIC;
  medium->ShowLootInfo();
  EXPECT_EQ(medium->ShownTooltip(), nullptr);
}

}  // namespace
}  // namespace ashvale

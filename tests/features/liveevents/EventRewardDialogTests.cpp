// The event reward dialogs: the congratulation in the singular and the plural, the rarity title and
// look with the treasure tower's long names, and the final-mission rewards on their item renderers.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "features/liveevents/ui/Modal_EventRewardDialog.h"
#include "features/liveevents/ui/Modal_FinalEventMissionReward.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/TermsForTests.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;

// Opens each dialog from a definition built around one test object and checks it through the UI
// dump or the dialog's own widgets. Messages logged as errors are collected, so a test can require
// that there are none or exactly one.
class EventRewardDialogs : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    PlainDialogTemplates::Register(engine);
    LiveEventScreens::RegisterTemplates(engine);
    fruit->PrefabName = "Test_Fruit";
    fruit->m_locKey_Name = "Fruit";
    fruit->m_locKey_NamePlural = "Fruits";
    // The object's own rarity, which the rarity dialog has to fall back to when it is given no
    // override.
    fruit->Rarity = Rarity::Rarities()[RarityID::Rare];
    MatchObjectDefinition::Definitions.Set("Test_Fruit", fruit);
    // Added last, so errors logged while the templates are registered do not end up in the list
    // the tests compare.
    m_listener = platform::EngineLog::AddMessageListener(
        [this](const std::string& message, const std::string&, platform::LogType type) {
          if (type == platform::LogType::Error) errors.push_back(message);
        });
  }
  void TearDown() override {
    // The listener captures the fixture, so it must be gone before the fixture is destroyed.
    platform::EngineLog::RemoveMessageListener(m_listener);
    MatchObjectDefinition::Definitions.Remove("Test_Fruit");
  }
  // The caller names the dialog class it expects and checks the result for null. The definition is
  // moved into the popup manager, so a test that needs it later must keep its own pointer.
  template <class Dialog>
  Dialog* Open(std::shared_ptr<ModalDialogDefinition> definition) {
    PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
    return testing_support::SettledDialog<Dialog>();
  }
  std::string Dump() const { return platform::UIDump::Text(engine); }
  // An empty result means the object is not in the dump. The spaces around the name keep a short
  // one such as Rare from matching inside a longer name.
  std::string Line(const std::string& name) const {
    const std::string dump = Dump();
    const std::size_t at = dump.find(" " + name + " ");
    return at == std::string::npos ? std::string() : dump.substr(at + 1, dump.find('\n', at) - at - 1);
  }
  static bool Shows(const std::string& line, const std::string& text) {
    return line.find("\"" + text + "\"") != std::string::npos;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }

  // Declared before the engine and so destroyed after it. It needs no services here and can be
  // built in place.
  OwnEventManager eventManager;
  mutable platform::Engine engine;
  testing_support::DialogScene scene{engine};
  // One object shared by the definitions table and the reward definitions. SetUp fills it in
  // before any dialog reads it.
  std::shared_ptr<MatchObjectDefinition> fruit = std::make_shared<MatchObjectDefinition>();
  std::vector<std::string> errors;
  int m_listener = 0;
};

TEST_F(EventRewardDialogs, OneRewardIsNamedInTheSingularWithoutACountAndTwoInThePluralWithX2) {
  int hidden = 0;
  auto* dialog = Open<Modal_EventRewardDialog>(
      std::make_shared<Modal_EventRewardDefinition>(fruit, 1, [&hidden] { ++hidden; }));
  ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
  EXPECT_TRUE(Shows(Line("RewardNameText"), "You earned Fruit")) << Dump();
  EXPECT_EQ(Line("RewardAmountContainer"), "") << "no count for one";
  dialog->Hide();
  // Checked before any frame is advanced, so the action has to run inside Hide itself.
  EXPECT_EQ(hidden, 1) << "the hide action runs";
  Frames(2);

  // Passing nullptr as the hide action is allowed. The amount of 2 switches the name to the plural
  // and brings up the count.
  dialog = Open<Modal_EventRewardDialog>(std::make_shared<Modal_EventRewardDefinition>(fruit, 2, nullptr));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Shows(Line("RewardNameText"), "You earned Fruits")) << Dump();
  EXPECT_TRUE(Shows(Line("RewardAmountText"), "x2")) << Dump();
  EXPECT_EQ(dialog->RewardImage.Get()->CachedPrefab(), "Test_Fruit");
}

TEST_F(EventRewardDialogs, TheRarityTitleMapsShortAndLongNamesToOneStateAndAnUnknownOneToCommon) {
  struct Case {
    std::string text;
    const char* state;
  };
  // Pairs a displayed title with the state name it must select. The short and the long form of
  // Rare meet in one state, and so do Limited and Special in "Limited Time".
  const std::vector<Case> cases = {
      {HudText("Script/Rarity_Rare"), "Rare"},
      {HudText("Dialogs/TreasureTower_Loot_Rare_Long"), "Rare"},
      {HudText("Dialogs/TreasureTower_Loot_Legendary_Long"), "Legendary"},
      {HudText("Script/Rarity_Mythical"), "Mythical"},
      {HudText("Script/Rarity_Event"), "Event"},
      {HudText("Dialogs/TreasureTower_Loot_Limited_Long"), "Limited Time"},
      {HudText("Script/Rarity_Special"), "Limited Time"},
  };
  for (const Case& c : cases) {
    // Adds the title to the failure message, since all cases share one expectation.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Modal_EventRewardRarityDialog::RarityState(c.text), c.state);
  }
  // Has to come before the unknown title: it shows that none of the known ones logged an error, so
  // the single message expected below belongs to "Shiny".
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Modal_EventRewardRarityDialog::RarityState("Shiny"), "Common");
  EXPECT_EQ(errors, std::vector<std::string>{"Unknown rarity: Shiny"});
}

TEST_F(EventRewardDialogs, AnEmptyRarityOverrideFallsBackToTheObjectsOwnRarity) {
  auto* dialog = Open<Modal_EventRewardRarityDialog>(
      std::make_shared<Modal_EventRewardRarityDefinition>(fruit, 3, nullptr, std::string()));
  ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
  EXPECT_TRUE(Shows(Line("TitleText"), "Rare")) << Dump();
  EXPECT_TRUE(Shows(Line("RewardNameText"), "Fruits")) << "no prefix in the rarity form";
  EXPECT_EQ(dialog->RaritySwitch.Get()->State(), "Rare");
  // The look for each rarity is an object named after its state, and only the chosen one is in the
  // dump.
  EXPECT_NE(Line("Rare"), "");
  EXPECT_EQ(Line("Common"), "");
  dialog->Hide();
  Frames(2);
  // The object itself is Rare, so a title and state of Epic can only come from the override.
  dialog = Open<Modal_EventRewardRarityDialog>(std::make_shared<Modal_EventRewardRarityDefinition>(
      fruit, 1, nullptr, HudText("Dialogs/TreasureTower_Loot_Epic_Long")));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Shows(Line("TitleText"), HudText("Dialogs/TreasureTower_Loot_Epic_Long")));
  EXPECT_EQ(dialog->RaritySwitch.Get()->State(), "Epic");
}

TEST_F(EventRewardDialogs, AWrongDefinitionLeavesTheDialogUnfilled) {
  auto* dialog = Open<Modal_EventRewardDialog>([] {
    // A base definition with the reward dialog's template: the right dialog opens, but without the
    // object, amount and action it fills itself from.
    auto other = ModalDialogDefinition::Create(Modal_EventRewardDefinition::kTemplate);
    return other;
  }());
  ASSERT_NE(dialog, nullptr);
  // Looks for a pair of empty quotes, so the label must be in the dump with no text. A label that
  // is not shown would fail the check.
  EXPECT_TRUE(Shows(Line("RewardNameText"), "")) << Dump();
  dialog->Hide();
  EXPECT_FALSE(dialog->IsShowing());
}

// Builds a content event with the given type and the first few of five fixed rewards. The rewards
// argument must lie between 0 and 5, as it indexes the array without a check.
Json FinalMissionEvent(int eventType, int rewards) {
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = "evt_final";
  record["CustomParameters"]["eventType"] = eventType;
  Json items = Json::array();
  // Each entry stands for one case: a camp-only currency, a single unique object for both places,
  // an event-level currency, a reward with no place, and a fifth that has no renderer left.
  const Json kinds[] = {
      {{"PrefabName", "SoftCurrency"}, {"Amount", 500}, {"isInCamp", true}},
      {{"PrefabName", "Test_Fruit"}, {"Amount", 1}, {"IsUnique", true}, {"isInCamp", true}, {"isInEventLevel", true}},
      {{"PrefabName", "EventCurrency"}, {"Amount", 3}, {"isInEventLevel", true}},
      {{"PrefabName", "PremiumCurrency"}, {"Amount", 2}},
      {{"PrefabName", "Test_Fruit"}, {"Amount", 9}},
  };
  for (int i = 0; i < rewards; ++i) items.push_back(kinds[i]);
  record["CustomParameters"]["finalMissionRewards"] = items;
  return record;
}

// Replaces the current event without touching points or save data. It has to run before the dialog
// is opened.
void LoadEvent(const Json& record) {
  QVEventManager::Current().SetCurrentEventForTests(
      std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record))));
}

TEST_F(EventRewardDialogs, FiveFinalMissionRewardsFillTheFourItemsAndAWishingWellEventHidesTheChest) {
  LoadEvent(FinalMissionEvent(0, 5));
  auto* dialog = Open<Modal_FinalEventMissionReward_UGUI>(
      ModalDialogDefinition::Create(Modal_FinalEventMissionReward_UGUI::kTemplate));
  ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
  // The fifth reward, nine of Test_Fruit, has no place among the four items.
  ASSERT_EQ(dialog->_items.size(), 4u);
  const auto& items = dialog->_items;
  EXPECT_EQ(items[0].Get()->_rewardDrawnObjectIcon.Get()->CachedPrefab(), "Category_Coins_Root");
  EXPECT_EQ(items[0].Get()->_itemAmount.Get()->text(), "x500");
  EXPECT_TRUE(items[0].Get()->_campBadge.Get()->activeSelf());
  EXPECT_EQ(items[1].Get()->_itemName.Get()->text(), "Fruit");
  EXPECT_EQ(items[1].Get()->_itemAmount.Get()->text(), "") << "no count for one";
  // With both place flags set, the double badge takes the place of the single ones, as the next
  // check confirms.
  EXPECT_TRUE(items[1].Get()->_doubleBadge.Get()->activeSelf()) << "in camp and in the event level";
  EXPECT_FALSE(items[1].Get()->_campBadge.Get()->activeSelf()) << "at most one place badge";
  EXPECT_TRUE(items[1].Get()->_uniqueBadge.Get()->activeSelf());
  // The currency's name appears as its plain id, with its own sprite enabled.
  EXPECT_EQ(items[2].Get()->_itemName.Get()->text(), "EventCurrency");
  EXPECT_TRUE(items[2].Get()->_eventCurrencySprite.Get()->enabled());
  EXPECT_TRUE(items[2].Get()->_eventLevelBadge.Get()->activeSelf());
  EXPECT_EQ(items[3].Get()->_rewardDrawnObjectIcon.Get()->CachedPrefab(), "Premium_1_Root");
  EXPECT_NE(Line("AnimatedChestIcon"), "");
  dialog->Hide();
  Frames(2);

  // Type 4 is the wishing-well event, and the first of its two rewards is the 500 SoftCurrency
  // checked below.
  LoadEvent(FinalMissionEvent(4, 2));
  ASSERT_NE(Open<Modal_FinalEventMissionReward>(ModalDialogDefinition::Create(Modal_FinalEventMissionReward::kTemplate)),
            nullptr);
  EXPECT_EQ(Line("RewardIcon"), "") << "no chest for a wishing-well event: " << Dump();
  // The opening quote and the trailing space pin the count to the start of the text with the name
  // after it. Line returns the first ItemName, which is the first reward.
  EXPECT_NE(Line("ItemName").find("\"x500 "), std::string::npos)
      << "without an amount text the older item puts the count before the name: " << Line("ItemName");
}

}  // namespace
}  // namespace ashvale::liveevents_test

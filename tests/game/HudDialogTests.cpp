// The small dialogs around the level screen, opened as the player opens them in a content level:
// the level options and what they disable, the currency information, the camp hint, the wake
// offer, and the engine-UI currency widget with a bad event and a cap of 0.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelFlowTestSupport.h"
#include "board/Component_FogArea.h"
#include "core/BoxedValue.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "game/Goal.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/PopupFactory.h"
#include "game/creatures/Monster.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/hud/Component_NGUI_ModalLevelOptions.h"
#include "game/hud/HUD_CurrencyButtons.h"
#include "game/hud/HudText.h"
#include "game/hud/InLevelInfoDialogs.h"
#include "game/hud/InLevelSmallDialogs.h"
#include "game/GameFogServices.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/hud/UGUI_CurrencyWidget.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UILabel.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale::game_test {
namespace {

// Adds the plain dialog templates to the level-flow fixture and, on the way out, resets what the
// tests write into the static level state. A test that sets other static state has to put it back
// itself, as the mood-points test does.
class HudDialogTest : public LevelFlowFixture {
 protected:
  void SetUp() override {
    LevelFlowFixture::SetUp();
    PlainDialogTemplates::Register(engine);
  }
  void TearDown() override {
    // The camp flag and the win counts live outside the fixture object, so without this reset they
    // would carry over into the next test. An id without level data is skipped.
    Level::UnlockedAnyCamps = false;
    for (const std::string& id : LevelDataManager::AllLevelIDs())
      if (LevelData* data = LevelDataManager::Item(id)) data->TimesWon = 0;
    LevelFlowFixture::TearDown();
  }
  // A handle that no longer resolves counts as not enabled, so the check never dereferences null.
  static bool Enabled(const platform::Handle<platform::UIButton>& button) {
    return button.Get() && button.Get()->isEnabled();
  }
};

TEST_F(HudDialogTest, TheLevelOptionsDisableTheCampBeforeOneIsUnlockedAndTheResetInTheDragonHouse) {
  // Each row changes one thing from the row before: the second only unlocks the camp, the third
  // only moves to the dragon house. A changed result therefore points at a single cause.
  const struct {
    const char* level;
    bool campUnlocked;
    bool camp, reset;
  } cases[] = {
      {"Level_Start_1", false, false, true},
      {"Level_Start_1", true, true, true},
      {"Level_MonsterHouse_1", true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.level) + (c.campUnlocked ? " camp unlocked" : ""));
    // Set before the level is entered and the dialog opened, so both run with this row's value.
    Level::UnlockedAnyCamps = c.campUnlocked;
    Enter(c.level);
    PopupFactory::ShowLevelExitOptions();
    auto* options = testing_support::SettledDialog<Component_NGUI_ModalLevelOptions>();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(Enabled(options->ButtonWorld));
    EXPECT_EQ(Enabled(options->ButtonLoadHome), c.camp);
    EXPECT_EQ(Enabled(options->ButtonReset), c.reset);
    EXPECT_EQ(options->ButtonLoadHomeArrowSprite.Get()->gameObject().activeSelf(), c.camp);
    // The label colour is compared exactly with the disabled grey, and it has to agree with the
    // button's state in both directions: grey when disabled, any other colour when enabled.
    const platform::Color grey = Component_NGUI_ModalLevelOptions::k_disabledLabelColour;
    EXPECT_EQ(options->ButtonLoadHomeLabel.Get()->color() == grey, !c.camp);
    EXPECT_EQ(options->ButtonResetLabel.Get()->color() == grey, !c.reset);
    // What the player sees: the disabled buttons do not take a press.
    const std::string dump = platform::UIDump::Text(engine);
    // The trailing space in each name keeps the search from stopping at a longer name with the
    // same beginning, such as that of a label or an arrow sprite.
    for (const auto& [name, on] : {std::pair{"ButtonLoadHome ", c.camp}, std::pair{"ButtonReset ", c.reset}}) {
      const std::size_t at = dump.find(name);
      ASSERT_NE(at, std::string::npos) << name << "\n" << dump;
      // Cuts out the button's own line from the name onwards. If no newline follows, find returns
      // npos, and npos - at is still at least as long as the remaining text, so substr stops at
      // the end of the dump.
      const std::string line = dump.substr(at, dump.find('\n', at) - at);
      EXPECT_EQ(line.find("not-interactable") == std::string::npos, on) << line;
    }
    // No frame runs between this call and the next check, so the handler itself has to disable the
    // buttons. The 30 frames after it let the dialog finish closing before the next row enters a
    // level.
    options->Event_CloseBoxPressed();
    EXPECT_FALSE(Enabled(options->ButtonWorld)) << "nothing can be pressed while it closes";
    Frames(30);
    EXPECT_NE(TopDialog(), "ModalDialog_LevelOptions");
  }
}

TEST_F(HudDialogTest, TheLevelOptionsWorldButtonLeavesForTheMapAndTheResetAsksFirst) {
  Enter("Level_Start_1");
  PopupFactory::ShowLevelExitOptions();
  auto* options = testing_support::SettledDialog<Component_NGUI_ModalLevelOptions>();
  ASSERT_NE(options, nullptr);
  options->Event_ResetLevelButtonPressed();
  // The confirmation takes the options' place; its confirm resets the level.
  EXPECT_EQ(TopDialog(), "ModalDialogGeneric2Button");
  // The press alone must leave the level as it was; it has only put the question on top.
  EXPECT_EQ(game->CurrentLevel()->State(), LevelStateID::Playing);
  Frames(30);

  PopupFactory::ShowLevelExitOptions();
  // Looked up again because the confirmation replaced the first dialog, so the earlier pointer
  // must not be used any more.
  options = testing_support::SettledDialog<Component_NGUI_ModalLevelOptions>();
  ASSERT_NE(options, nullptr);
  options->Event_WorldButtonPressed();
  // Checked without running a frame: the state has to change within the button's handler.
  EXPECT_EQ(Game::GameState(), GameStateID::LoadingWorldMap);
}

TEST_F(HudDialogTest, TheCurrencyInformationReadsTheAmountAgainstTheCapAndACapOfZeroIsAnEmptyBar) {
  Enter("Level_Start_1");
  // The first row fills 12345 / 20000 = 0.61725 of the bar. In the second, a plain floating-point
  // 7 / 0 would give infinity, so the dialog has to treat a cap of 0 as its own case and still
  // print the amount.
  const struct {
    std::int64_t amount, cap;
    const char* text;
    float fill;
  } cases[] = {{12345, 20000, "12,345 / 20,000", 12345.0f / 20000.0f}, {7, 0, "7 / 0", 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Currencies::Current().CurrencyCaps.Set(CurrencyID::Emblems, c.cap);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Emblems, c.amount);
    platform::GameObject* bar = InLevel_UIEventHandler::Instance()->Obj_Bar_Coins.Get();
    ASSERT_NE(bar, nullptr);
    // Pressed through the HUD bar's own button component, so the route from the bar to the dialog
    // is tested as well as the dialog's contents.
    bar->GetComponent<Component_NGUI_Button_Coins>()->Event_ButtonPressed();
    auto* info = testing_support::SettledDialog<Component_UGUI_ModalCurrencyInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TopDialog(), "ModalCoins_UGUI");
    EXPECT_EQ(info->_labelCurrentAmount.Get()->text(), c.text);
    const float fill = info->_sliderCurrencyBar.Get()->value();
    EXPECT_TRUE(std::isfinite(fill));
    EXPECT_NEAR(fill, c.fill, 1e-6f);
    PopupManager::CloseAll();
    Frames(2);
  }
}

TEST_F(HudDialogTest, TheCurrencyButtonsOpenTheirDialogs) {
  Enter("Level_MonsterHouse_1");
  InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
  // Built only after Enter, because the rows take their button components from the HUD of the
  // level just entered. A bar without its component gives a null entry, which the loop rejects
  // before pressing it.
  const struct {
    HUD_CurrencyButton* button;
    const char* dialog;
  } cases[] = {
      {hud->Obj_Bar_Stone.Get()->GetComponent<Component_NGUI_Button_Stones>(), "ModalStone_UGUI"},
      {hud->Obj_ChalicesEnergy.Get()->GetComponent<Component_NGUI_Button_Energy>(), "ModalEnergy_UGUI"},
      {hud->Obj_Bar_Dust.Get()->GetComponent<Component_NGUI_Button_Dust>(), "ModalDust_UGUI"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    ASSERT_NE(c.button, nullptr);
    c.button->Event_ButtonPressed();
    EXPECT_EQ(TopDialog(), c.dialog);
    PopupManager::CloseAll();
    Frames(2);
  }
}

TEST_F(HudDialogTest, TheEnergyDialogTurnsFullWhenTheChalicesReachTheirCap) {
  Enter("Level_Start_1");
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Energy, 20);
  // The boosted cap can differ from the 20 set above, so every amount below is derived from it.
  // Without a boost the test goes from 19 to 20.
  const std::int64_t cap = Currencies::GetCurrencyCapWithBoost(CurrencyID::Energy);
  ASSERT_GT(cap, 1);
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Energy, cap - 1);
  PopupManager::Show(Component_NGUI_Button_Energy::kDialog, PopupAdditionMode::STACK);
  auto* energy = testing_support::SettledDialog<Component_UGUI_ModalEnergyInfo>();
  ASSERT_NE(energy, nullptr);
  Frames(1);
  EXPECT_TRUE(energy->ButtonRefill.Get()->interactable());
  EXPECT_EQ(energy->EnergyCount.Get()->text(), std::to_string(cap - 1));
  // The dialog stays open across this change, so it has to pick up the new amount within one frame
  // and not only when it opens.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Energy, cap);
  Frames(1);
  EXPECT_FALSE(energy->ButtonRefill.Get()->interactable());
  EXPECT_EQ(energy->EnergyCountdown.Get()->text(), HudText("Script/Dialog_Energy_Full"));
}

TEST_F(HudDialogTest, TheCampHintCountsTheLevelsLeftWithTheSingularForOne) {
  // In English, where the level word has a singular.
  ASSERT_TRUE(TermTable::SetLanguage("en"));
  // The level that unlocks the camp is kept out of this list, so that a row can count wins without
  // winning that level by accident.
  std::vector<std::string> others;
  for (const std::string& id : LevelDataManager::AllLevelIDs())
    if (id != Component_NGUI_ToUnlockCamp::k_levelIDThatUnlocksCamp) others.push_back(id);
  // The first row wins five of these levels, indices 0 to 4.
  ASSERT_GE(others.size(), 5u);
  // 5 wins leave 1 and 3 wins leave 3, so the target is six. 2 wins would leave 4, which is too
  // far off for the hint to show. The last row has 4 wins and would leave 2, within the range
  // shown, so only the win of the unlocking level hides the hint there.
  const struct {
    int won;
    bool grasslandsWon;
    bool shown;
    const char* text;
  } cases[] = {
      {5, false, true, "Win 1 more level to unlock your camp!"},
      {3, false, true, "Win 3 more levels to unlock your camp!"},
      {2, false, false, ""},
      {4, true, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.won);
    // Cleared for each row, since a row may need fewer wins than the one before it.
    for (const std::string& id : LevelDataManager::AllLevelIDs()) LevelDataManager::Item(id)->TimesWon = 0;
    // The unlocking level counts towards won, so the last row wins 4 - 1 = 3 other levels and then
    // that one, 4 in all.
    for (int i = 0; i < c.won - (c.grasslandsWon ? 1 : 0); ++i)
      LevelDataManager::Item(others[static_cast<std::size_t>(i)])->TimesWon = 1;
    if (c.grasslandsWon) LevelDataManager::Item(Component_NGUI_ToUnlockCamp::k_levelIDThatUnlocksCamp)->TimesWon = 1;
    platform::GameObject* root = engine.CreateGameObject("ToUnlockCamp");
    platform::GameObject* container = engine.CreateGameObject("Container", &root->transform());
    // Starts hidden, so a visible container can only be the hint's doing.
    container->SetActive(false);
    auto* hint = root->AddComponent<Component_NGUI_ToUnlockCamp>();
    // The references are set after AddComponent, so the hint may not rely on them before the frame
    // that follows.
    hint->m_container = container;
    hint->m_label = container->AddComponent<platform::UILabel>();
    Frames(1);
    // When there is nothing to show, the hint switches off its whole root object and not just the
    // container.
    EXPECT_EQ(root->activeSelf(), c.shown);
    EXPECT_EQ(container->activeSelf(), c.shown);
    EXPECT_EQ(hint->m_label.Get()->text(), c.text);
    engine.Destroy(root);
    Frames(1);
  }
}

TEST_F(HudDialogTest, TheCurrencyWidgetCountsToTheWalletIgnoresABadEventAndDrawsACapOfZeroEmpty) {
  Enter("Level_Start_1");
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Stone, 0);
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Stone, 30);
  platform::GameObject* object = engine.CreateGameObject("StoneWidget");
  // Kept inactive while its fields are filled in, so the widget first becomes active with its
  // wallet type, label and slider in place. The checks right after activation run no frame, so
  // activation itself has to draw the amount.
  object->SetActive(false);
  auto* widget = object->AddComponent<UGUI_CurrencyWidget>();
  widget->Root = game->Link();
  widget->Type = CurrencyID::Stone;
  widget->Amount = engine.CreateGameObject("Amount", &object->transform())->AddComponent<platform::TextLabel>();
  widget->Slider = engine.CreateGameObject("Slider", &object->transform())->AddComponent<platform::Slider>();
  object->SetActive(true);
  EXPECT_EQ(widget->GetDisplayedAmount(), 30);
  EXPECT_EQ(widget->Amount.Get()->text(), "30");
  EXPECT_EQ(widget->Slider.Get()->value(), 0.0f) << "a cap of 0 fills nothing";

  // The event names the widget's own currency but carries it as a boxed string. The widget has to
  // log that once and keep showing 30.
  game->SystemEventManager().RaiseEvent(SystemEventType::CurrencyChanged, BoxedValue::Box(std::string("Stone")));
  Frames(3);
  EXPECT_EQ(log.Count("currency changed event with bad data"), 1);
  log.Clear();  // the one error line this test expects
  EXPECT_EQ(widget->GetDisplayedAmount(), 30);

  // A change of the stone counts there over half a second.
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Stone, 1000);
  // The count runs from 30 to 530. It is still under way after three frames, and one second is
  // more than its half second. The bar then ends at 530 / 1000 = 0.53.
  Currencies::SetCurrencyAmount(CurrencyID::Stone, 530, false);
  Frames(3);
  EXPECT_TRUE(widget->Tweening());
  Seconds(1.0f);
  EXPECT_FALSE(widget->Tweening());
  EXPECT_EQ(widget->GetDisplayedAmount(), 530);
  EXPECT_EQ(widget->Amount.Get()->text(), "530");
  EXPECT_NEAR(widget->Slider.Get()->value(), 0.53f, 1e-6f);
}

TEST_F(HudDialogTest, TheWakeOfferNamesTheDragonAndRunsOnlyTheActionsItWasGiven) {
  Enter("Level_Home");
  Monster* dragon = nullptr;
  // The list can hold handles that no longer resolve, so these are skipped; the last live dragon
  // is used.
  for (const auto& handle : Monster::Monsters())
    if (handle.Get()) dragon = handle.Get();
  ASSERT_NE(dragon, nullptr) << "the camp holds a dragon";
  int confirmed = 0;
  auto definition = std::make_shared<ModalWakeDragonDefinition>(*dragon);
  // The callback counts into a local variable by reference, so the definition must not be run
  // after this test returns. The close action is deliberately null.
  definition->SetCallbacks([&confirmed] { ++confirmed; }, nullptr);
  PopupManager::Show(definition, PopupAdditionMode::STACK);
  auto* wake = testing_support::SettledDialog<Component_NGUI_ModalWakeDragon>();
  ASSERT_NE(wake, nullptr);
  EXPECT_NE(wake->DragonDescriptionLabel.Get()->text().find(dragon->FirstName), std::string::npos)
      << wake->DragonDescriptionLabel.Get()->text();
  wake->OnCancel();  // no close action: nothing runs
  EXPECT_EQ(confirmed, 0);
  Frames(30);
  PopupManager::Show(definition, PopupAdditionMode::STACK);
  wake = testing_support::SettledDialog<Component_NGUI_ModalWakeDragon>();
  ASSERT_NE(wake, nullptr);
  wake->OnConfirm();
  // The counter spans both showings of the same definition, so 1 means that the confirm ran its
  // action once and the cancel did not run it.
  EXPECT_EQ(confirmed, 1);
}

TEST_F(HudDialogTest, TappingAFogAreaWhoseGoalIsOpenShowsItsGoalPanel) {
  Enter("Level_Grasslands_2");
  Component_FogArea* tapped = nullptr;
  for (Component_FogArea* area : engine.FindObjectsOfType<Component_FogArea>()) {
    const FogGoal* goal = area->Goal();
    // Premium and mood areas are left out, as is an area without a goal or with a finished one. If
    // several areas fit, the last one found is tapped.
    if (goal && !goal->FogGoalComplete() && !area->IsAnyPremiumType() && !area->IsMoodType()) tapped = area;
  }
  ASSERT_NE(tapped, nullptr) << "the level has a fogged area with an open goal";
  tapped->Tapped();
  auto* panel = testing_support::SettledDialog<Component_UGUI_FogGoalInfoPanel>();
  ASSERT_NE(panel, nullptr);
  // The area hands out its goal as a FogGoal, while the text and count label are read through
  // Goal, hence the checked cast.
  const auto* goal = dynamic_cast<const Goal*>(tapped->Goal());
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(panel->FogGoals_GoalText.Get()->text(), goal->Text());
  EXPECT_EQ(panel->FogGoals_ObjectiveCount.Get()->text(), goal->CountLabelText());
  // The older toolkit's colour markup reads as the engine UI's.
  const std::string help = panel->FogGoals_HelpText.Get()->text();
  EXPECT_EQ(help.find("[FF0000]"), std::string::npos) << help;
  // Requiring the new tag as well shows that the colour was converted and not merely stripped.
  EXPECT_NE(help.find("<color="), std::string::npos) << help;
}


// A mood-point area's panel is queued with the house's current mood points against the area's
// target (0 without an area), does not close by an outside tap, and its go button hides it.
TEST_F(HudDialogTest, TheMoodPointsPanelShowsTheHousePointsAgainstTheAreasTarget) {
  Enter("Level_Grasslands_2");
  Component_FogArea* area = nullptr;
  for (Component_FogArea* candidate : engine.FindObjectsOfType<Component_FogArea>())
    if (candidate->Goal() && !candidate->Goal()->FogGoalComplete()) area = candidate;
  ASSERT_NE(area, nullptr);
  // The points are static state, so the old value is kept here and put back at the end.
  const std::int32_t points = DragonHouseManager::ActiveMoodPoints();
  DragonHouseManager::SetActiveMoodPoints(7);
  GameFogServices fog;
  // The panel is asked for directly rather than by a tap, so any area with an open goal will do,
  // whatever its type.
  fog.TryShowMoodPointsInfoPanel(area);
  auto* panel = testing_support::SettledDialog<Component_UGUI_ModalDragonHouse_MoodPoints>();
  ASSERT_NE(panel, nullptr);
  const std::string title = ScriptLocalization::Get("Goals/Title/DragonHouseFog");
  EXPECT_EQ(panel->_moodPoints.Get()->text(), title + " 7/" + std::to_string(area->Goal()->FogGoalTotal()));
  EXPECT_FALSE(PopupManager::CurrentDefinition()->CloseWithExternalTap);
  panel->OnGoClicked();
  Frames(30);
  EXPECT_EQ(testing_support::SettledDialog<Component_UGUI_ModalDragonHouse_MoodPoints>(), nullptr);

  // Without an area the house's points still show, and only the target falls back to 0.
  fog.TryShowMoodPointsInfoPanel(nullptr);
  panel = testing_support::SettledDialog<Component_UGUI_ModalDragonHouse_MoodPoints>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->_moodPoints.Get()->text(), title + " 7/0") << "no area, no target";
  panel->OnCloseClicked();
  Frames(30);
  DragonHouseManager::SetActiveMoodPoints(points);
}

}  // namespace
}  // namespace ashvale::game_test

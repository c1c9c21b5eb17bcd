// The star-quest HUD of a content level entered through the game's level flow, frame by frame and
// read through the HUD widgets: the buttons follow the level's star goals; a counted completion shows
// 1.5 s after its event, the camp's goal reward drops 1.5 s later and the camp's star tally refreshes
// 3 s after the event; a skip shows at once; the info panel opens, switches, stays open when a goal
// event re-renders it and closes on a second tap; skips by gems and by video; the win panel.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "LevelFlowTestSupport.h"
#include "core/BoxedValue.h"
#include "board/DrawnObject.h"
#include "game/Component_NGUI_StarQuestInfoPanel.h"
#include "game/Component_ToWinPanel.h"
#include "game/Goal.h"
#include "game/HUD_StarQuestTotal.h"
#include "game/HUD_StarQuests.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale::game_test {
namespace {

class StarQuestHudTest : public LevelFlowFixture {
 protected:
  void EnterAndShowQuests(const std::string& levelId) {
    Enter(levelId);
    Frames(2);  // StarQuestActivated reaches the HUD on the event queue's next pass
    bar = HUD_StarQuests::Instance();
    ASSERT_NE(bar, nullptr);
    panel = bar->Universal_Goals_InfoPanel.Get();
    ASSERT_NE(panel, nullptr);
  }
  HUD_StarQuestItem& Item(int i) const { return *bar->QuestItems[static_cast<std::size_t>(i)].Get(); }
  static bool Active(const platform::Handle<platform::GameObject>& object) {
    return object.Get() && object->activeSelf();
  }
  bool CompleteLook(int i) const { return Active(Item(i).widgets().ContainerComplete); }
  std::shared_ptr<Goal> Star(int i) const { return GoalManager::GetActiveStarQuest(i); }
  // Steps frames of 0.1 s until the condition holds; the game time it took, or -1.
  double SecondsUntil(const std::function<bool()>& condition, double limit = 6.0) {
    const double start = engine.clock().time();
    while (engine.clock().time() - start < limit) {
      engine.Advance(0.1);
      if (condition()) return engine.clock().time() - start;
    }
    return -1.0;
  }

  // A time measured from a goal event: not before the expected time, and within the event queue's
  // two passes and a frame of it.
  static void ExpectAt(double measured, double expected) {
    EXPECT_GE(measured, expected - 1e-6);
    EXPECT_LE(measured, expected + 0.35);
  }

  HUD_StarQuests* bar = nullptr;
  Component_NGUI_StarQuestInfoPanel* panel = nullptr;
};

TEST_F(StarQuestHudTest, ButtonsFollowTheStarGoalsAndACountedCompletionShowsAfterItsDelay) {
  EnterAndShowQuests("Level_Start_1");
  const LevelData::GoalList* stars = GoalManager::StarGoals();
  ASSERT_NE(stars, nullptr);
  ASSERT_EQ(stars->size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Item(i).gameObject().activeSelf());
    EXPECT_TRUE(Active(Item(i).widgets().ContainerInProgress));
    EXPECT_FALSE(CompleteLook(i));
    EXPECT_TRUE(Active(Item(i).widgets().ContainerNew)) << "an unviewed quest of a level never won";
  }

  // The merge quest (two merges) completes by counting: its completed look follows 1.5 s after the
  // event, its count popup with it; the progress popup of the first merge came 1.5 s after that one.
  const std::shared_ptr<Goal> merge = Star(0);
  ASSERT_EQ(merge->TimesToComplete, 2);
  merge->SatisfyOnce();
  const auto* toaster = Item(0).widgets().ProgressToaster.Get();
  const double progressShown =
      SecondsUntil([&] { return toaster->widgets().labelCount->text() == merge->CountLabelText() + " "; });
  ExpectAt(progressShown, 1.5);
  EXPECT_FALSE(CompleteLook(0));
  merge->SatisfyOnce();
  ASSERT_TRUE(merge->Complete());
  const double shown = SecondsUntil([&] { return CompleteLook(0); });
  ExpectAt(shown, 1.5);
  EXPECT_FALSE(Active(Item(0).widgets().ContainerInProgress));
  EXPECT_TRUE(toaster->widgets().completeText->gameObject().activeSelf());
  EXPECT_FALSE(toaster->widgets().progressText->gameObject().activeSelf());

  // A skip shows its completed look as soon as its event arrives.
  Star(2)->Skip(false);
  EXPECT_LE(SecondsUntil([&] { return CompleteLook(2); }), 0.35);
}

TEST_F(StarQuestHudTest, InTheCampTheRewardDropsAfterTheCompletionAndTheTallyRefreshesAfterThreeSeconds) {
  EnterAndShowQuests("Level_Home");
  auto* tally = engine.FindObjectOfType<HUD_StarQuestTotal>();
  ASSERT_NE(tally, nullptr);
  EXPECT_FALSE(Active(tally->widgets().StarTally_Obj)) << "no star earned yet";
  const std::string reward = game->CurrentLevel()->Data()->GoalRewardPrefab();
  ASSERT_FALSE(reward.empty());
  const auto rewardsOnBoard = [&] {
    int n = 0;
    for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (object->PrefabName() == reward) ++n;
    return n;
  };
  const int rewardsBefore = rewardsOnBoard();

  const std::shared_ptr<Goal> first = Star(0);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->TimesToComplete, 1);
  const double start = engine.clock().time();
  first->SatisfyOnce();
  ASSERT_TRUE(first->Complete());
  ExpectAt(SecondsUntil([&] { return CompleteLook(0); }), 1.5);
  EXPECT_EQ(rewardsOnBoard(), rewardsBefore);
  SecondsUntil([&] { return rewardsOnBoard() > rewardsBefore; });
  ExpectAt(engine.clock().time() - start, 3.0);  // the reward 1.5 s after the completed look
  // The tally's refresh is due 3 s after the event (its delay and 1.5 s).
  ASSERT_GT(tally->UpdateTime() + static_cast<double>(tally->FeedbackRefreshes()), 0.0);
  if (tally->FeedbackRefreshes() == 0) SecondsUntil([&] { return tally->FeedbackRefreshes() >= 1; });
  ExpectAt(engine.clock().time() - start, 3.0);
  // TotalStarsChanged 1.5 s after the reward refreshes it again, now with the star.
  SecondsUntil([&] { return tally->FeedbackCount() >= 1; });
  EXPECT_TRUE(Active(tally->widgets().StarTally_Obj));
  EXPECT_EQ(tally->widgets().StarTally_Label->text(), std::to_string(LevelDataManager::TotalStarsEarned()));
  EXPECT_GT(LevelDataManager::TotalStarsEarned(), 0);
}

TEST_F(StarQuestHudTest, TheInfoPanelStaysOpenWhenAGoalEventRendersItAgainAndClosesOnASecondTap) {
  EnterAndShowQuests("Level_Start_1");
  const std::shared_ptr<Goal> merge = Star(0);
  BouncingArrow::Enable(HelpArrowTypeID::QuestStar);
  ASSERT_TRUE(BouncingArrow::IsShown(HelpArrowTypeID::QuestStar)) << "the quest bar carries its arrow";
  bar->OnClick_Goal1_InfoPanelToggle();
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(panel->ActiveGoalInfoPanel(), 0);
  EXPECT_TRUE(merge->EverViewed);
  EXPECT_FALSE(Active(Item(0).widgets().ContainerNew)) << "seen";
  EXPECT_FALSE(BouncingArrow::IsShown(HelpArrowTypeID::QuestStar)) << "opening a goal hides the quest arrow";
  const auto& w = panel->widgets();
  EXPECT_EQ(w.Universal_Goals_GoalTitle->text(), ScriptLocalization::Get("Script/Goal_QuestTitle") + " 1");
  EXPECT_TRUE(w.Universal_Goals_ObjectiveCount->gameObject().activeSelf()) << "two merges: a count";
  EXPECT_EQ(w.Universal_Goals_ObjectiveCount->text(), merge->CountLabelText());
  EXPECT_TRUE(w.Universal_Goals_GoalText->gameObject().activeSelf());
  EXPECT_FALSE(w.Universal_Goals_GoalTextWide->gameObject().activeSelf());
  EXPECT_TRUE(Active(w.Universal_Goals_SkipQuestPanel));
  EXPECT_EQ(panel->BackgroundBottomAnchor(), Component_NGUI_StarQuestInfoPanel::k_backgroundBottomWithSkip);
  EXPECT_EQ(w.Universal_Goals_SkipQuestCostLabels.front()->text(), std::to_string(merge->SkipCostGems));
  EXPECT_EQ(w.Universal_Goals_SkipW2EToggler->Feature, W2EFeature::QuestSkip);
  EXPECT_EQ(panel->W2E_GetSkipQuestGemCostForActiveGoalInfoPanel(), merge->SkipCostGems);
  EXPECT_FALSE(Active(w.Universal_Goals_RewardContainerObj)) << "no reward shown in an ordinary level";

  // A progress event for the open slot renders it again: the count moves on and the panel stays open.
  const std::string before = w.Universal_Goals_ObjectiveCount->text();
  merge->SatisfyOnce();
  Frames(3);
  EXPECT_NE(w.Universal_Goals_ObjectiveCount->text(), before);
  EXPECT_TRUE(panel->IsOpen()) << "a re-render keeps an open panel open";
  EXPECT_EQ(panel->ActiveGoalInfoPanel(), 0);
  // Its completion too; the completed goal shows its stamp and no skip offer.
  merge->SatisfyOnce();
  Frames(3);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_TRUE(Active(w.Universal_Goals_CompleteStamp));
  EXPECT_FALSE(Active(w.Universal_Goals_SkipQuestPanel));
  EXPECT_FALSE(Active(w.Universal_Goals_NextGoalButton)) << "no chain to move on in";

  // Another slot switches; the shown slot's button closes the panel.
  bar->OnClick_Goal2_InfoPanelToggle();
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(panel->ActiveGoalInfoPanel(), 1);
  EXPECT_TRUE(w.Universal_Goals_GoalTextWide->gameObject().activeSelf()) << "one to do: the wide text";
  EXPECT_FALSE(w.Universal_Goals_ObjectiveCount->gameObject().activeSelf());
  bar->OnClick_Goal2_InfoPanelToggle();
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(panel->ActiveGoalInfoPanel(), Component_NGUI_StarQuestInfoPanel::k_NO_ACTIVE_GOAL_PANEL);
}

TEST_F(StarQuestHudTest, SkipsByGemsAndByVideo) {
  EnterAndShowQuests("Level_Start_1");
  const std::shared_ptr<Goal> heal = Star(2);
  ASSERT_TRUE(heal->CanPayToSkip());
  bar->OnClick_Goal3_InfoPanelToggle();
  EXPECT_EQ(panel->W2E_GetSkipQuestGemCostForActiveGoalInfoPanel(), heal->SkipCostGems);

  // Too few gems: the not-enough-gems flow and nothing else.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, heal->SkipCostGems - 1);
  panel->OnClick_SkipQuest();
  EXPECT_EQ(notEnoughGems, 1);
  EXPECT_FALSE(heal->Complete());
  EXPECT_EQ(Gems(), heal->SkipCostGems - 1);
  // Enough: charged, skipped, shown at once.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 100);
  panel->OnClick_SkipQuest();
  EXPECT_TRUE(heal->Complete());
  EXPECT_EQ(Gems(), 100 - heal->SkipCostGems);
  EXPECT_LE(SecondsUntil([&] { return CompleteLook(2); }), 0.35);

  // By video: while no watch-to-earn video is on offer the button does nothing; a watched video's
  // answer skips the goal at no gem cost.
  const std::shared_ptr<Goal> merge = Star(0);
  bar->OnClick_Goal1_InfoPanelToggle();
  EXPECT_FALSE(panel->widgets().Universal_Goals_SkipW2EToggler->available());
  panel->OnClick_W2ESkipQuest();
  EXPECT_FALSE(merge->Complete());
  Component_NGUI_StarQuestInfoPanel::OnW2ESkipQuestSuccess("", BoxedValue::Box(merge));
  EXPECT_TRUE(merge->Complete());
  EXPECT_EQ(Gems(), 100 - heal->SkipCostGems) << "a video costs no gems";
}

TEST_F(StarQuestHudTest, TheWinPanelShowsTheCompletionObjectOnceAndTheInfoPanelHidesIt) {
  EnterAndShowQuests("Level_Start_1");
  auto* toWin = dynamic_cast<Component_ToWinPanel*>(InLevel_UIEventHandler::Instance()->ToWinPanel.Get());
  ASSERT_NE(toWin, nullptr);
  toWin->Show();
  const LevelData* data = game->CurrentLevel()->Data();
  EXPECT_EQ(toWin->widgets().m_drawnIcon_winObject->PrefabNameOfDrawnObject(), data->LevelCompletion_PrefabName);
  EXPECT_EQ(toWin->widgets().m_label_count->text(), std::to_string(data->LevelCompletion_PrefabAmount));
  EXPECT_TRUE(toWin->widgets().m_transitioner->IsShowing());
  const DrawnObject* shown = toWin->widgets().m_drawnIcon_winObject->DrawnObj();
  ASSERT_NE(shown, nullptr);
  toWin->Show();
  EXPECT_EQ(toWin->widgets().m_drawnIcon_winObject->DrawnObj(), shown) << "set up once";
  bar->OnClick_Goal1_InfoPanelToggle();
  EXPECT_FALSE(toWin->widgets().m_transitioner->IsShowing());
}

TEST_F(StarQuestHudTest, WinningTheLevelHidesTheStarQuestItems) {
  EnterAndShowQuests("Level_Start_1");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Item(i).gameObject().activeSelf());
  game->CurrentLevel()->SetState(LevelStateID::Complete);
  ASSERT_EQ(game->CurrentLevel()->State(), LevelStateID::Complete);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(Item(i).gameObject().activeSelf()) << "a star quest is not part of the win screen";
  }
}

}  // namespace
}  // namespace ashvale::game_test

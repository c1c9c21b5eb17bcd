// The level card: the chalice cost it shows, the rewarded-video offer, the play text and the time
// limit of the next challenge; the card filled on the map for a level, a challenge level and the
// camp; its explanation dialogs; the per-frame end of the video offer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "WorldMapTestSupport.h"
#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"
#include "economy/Currencies.h"
#include "features/worldmap/ChallengeUIHolders.h"
#include "features/worldmap/WorldMapManager.h"
#include "ui/Component_NGUI_LevelTimer.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "support/OwnPopupQueue.h"

namespace ashvale::worldmap_test {
namespace {

using Panel = Component_NGUI_LevelInfoPanel;

// Tests the level card first as static rules fed with plain numbers, then as a live panel on the
// opened map. The rule tests change LevelData and call the panel's functions without opening a
// card. The card tests set level data and chalices first and call ShowForLevel after, because that
// call fills the labels from them. Clicks on the card raise dialogs, which the tests read through
// Explanation once frames have run.
class LevelInfoPanelRulesTest : public WorldMapFixture {};

TEST_F(LevelInfoPanelRulesTest, TheCostGrowsWithEachExitOfAResumedLevelUpToTheCap) {
  // Resumed, 3 + 2 exits shows 5, or 4 under a cap of 4. Fresh, the exits are left out and 3
  // shows. The cap holds for a fresh level too: a base of 5 under a cap of 4 shows 4. A base of 0
  // stays free whatever the exits.
  const struct {
    std::int32_t base;
    std::int32_t exits;
    bool resumes;
    std::int64_t cap;
    std::int64_t shown;
  } cases[] = {
      {3, 2, true, 100, 5},  {3, 2, false, 100, 3}, {3, 2, true, 4, 4}, {3, 0, true, 100, 3},
      {0, 2, true, 100, 0},  {0, 2, false, 100, 0}, {5, 0, false, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.base) + " +" + std::to_string(c.exits) + (c.resumes ? " resumed" : " fresh"));
    LevelData& data = Data("Level_Grasslands_1");
    data.EnergyCost = c.base;
    data.TimesExitedWithoutEnd = c.exits;
    EXPECT_EQ(Panel::ShownEnergyCost(data, c.resumes, c.cap), c.shown);
  }
}

TEST_F(LevelInfoPanelRulesTest, TheVideoOfferShowsOnlyWhenTheVideosLeftTodayCoverTheMissingChalices) {
  // The missing chalices are compared with what the remaining videos bring. With 2 of 3 watched,
  // one video gives 5 and covers the missing 3. With none watched, 3 * 5 = 15 covers 15 exactly,
  // but with one watched 2 * 5 = 10 does not. A count of 7 watched must act as none left, not as a
  // negative number of videos.
  const struct {
    const char* name;
    bool enabled;
    bool canShow;
    std::int64_t chalices;
    std::int64_t cost;
    std::int32_t watched;
    bool shown;
  } cases[] = {
      // 5 chalices a video, 3 a day.
      {"enough chalices", true, true, 5, 5, 0, false},
      {"one video covers it", true, true, 2, 5, 2, true},
      {"three videos cover it exactly", true, true, 0, 15, 0, true},
      {"the videos left fall short", true, true, 0, 15, 1, false},
      {"none left today", true, true, 4, 5, 3, false},
      {"watched past the limit", true, true, 4, 5, 7, false},
      {"no video to show", true, false, 2, 5, 0, false},
      {"videos off", false, true, 2, 5, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Panel::ShouldOfferRewardedVideo(c.enabled, c.canShow, c.chalices, c.cost, 5, 3, c.watched), c.shown);
  }
}

TEST_F(LevelInfoPanelRulesTest, ThePlayTextAndTheNextChallengesTimeLimit) {
  LevelData& data = Data("Level_Grasslands_1");
  data.TimesWon = 0;
  EXPECT_STREQ(Panel::PlayTextTerm(data, false), "Script/Level_Play");
  // A resumed level reads as continued even when it has not been won yet.
  EXPECT_STREQ(Panel::PlayTextTerm(data, true), "Script/Level_Continue");
  data.TimesWon = 1;
  EXPECT_STREQ(Panel::PlayTextTerm(data, false), "Script/Level_PlayAgain");
  data.IsChallenge = true;
  // The challenge text goes before both other cases: this level is resumed and already won, and
  // neither changes the text.
  EXPECT_STREQ(Panel::PlayTextTerm(data, true), "Script/Challenge_PlayChallenge");

  LevelData& challenge = Data("Level_Challenge_1");
  ASSERT_TRUE(challenge.ChallengeData);
  // The number of wins is the index of the next challenge: no win gives entry 0, one win entry 1.
  // Three and four wins both stay at entry 2, the last of the three.
  for (int won = 0; won <= 4; ++won) {
    SCOPED_TRACE(won);
    challenge.TimesWon = won;
    // Past the third win the last challenge stands, not one past the end.
    EXPECT_EQ(Panel::NextChallengeTimeLimit(challenge), (*challenge.ChallengeData)[std::min(won, 2)].TimeLimit());
  }
}

TEST_F(LevelInfoPanelRulesTest, TheEnergyBoostTextRoundsHalvesToEven) {
  const struct {
    // The text is the part above 1 as a percentage. The factors 1.125 and 1.375 are exact in
    // binary, so 12.5 and 37.5 are true halves: they go to the even neighbours 12 and 38, where
    // rounding halves up would give 13 for the first.
    float factor;
    const char* text;
  } cases[] = {{1.25f, "25%"}, {1.5f, "50%"}, {1.125f, "12%"}, {1.375f, "38%"}, {2.0f, "100%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    EXPECT_EQ(Panel::EnergyBoostText(c.factor), c.text);
  }
}

// The card on the map, filled by a tap's ShowForLevel.
class LevelCardTest : public WorldMapFixture {
 protected:
  // Opens the map and hands out the panel it holds. The check is an EXPECT because the ASSERT
  // macros need a void function.
  Panel& Card() {
    WorldMapManager& map = OpenMap();
    Panel* panel = map.levelInfoPanel.Get();
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  static std::string Text(const platform::Handle<platform::UILabel>& label) {
    // An empty handle gives a marker text, so a missing label shows up as a readable mismatch and
    // not as a crash.
    return label.Get() ? label.Get()->text() : std::string("<none>");
  }
  // Looks at the parents as well: an object that is switched on under a hidden parent counts as
  // not shown. Checks that use activeSelf look at the object's own switch only.
  static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }
  static std::string Term(const char* term) { return ScriptLocalization::Get(term); }
  // Runs two frames so that a clicked dialog can come up, then returns it. The result is null when
  // there is no current dialog or it is of another kind, so callers assert on it before reading
  // its texts.
  std::shared_ptr<ModalGeneric1ButtonDefinition> Explanation() {
    Frames(2);
    return std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(PopupManager::CurrentDefinition());
  }
};

TEST_F(LevelCardTest, APlainLevelShowsItsNumbersAndExplainsThemBeforeAndAfterAWin) {
  Panel& card = Card();
  LevelData& data = Data("Level_Grasslands_1");
  data.TimesWon = 0;
  card.ShowForLevel("Level_Grasslands_1");
  Frames(3);
  EXPECT_TRUE(card.IsShowingFor("Level_Grasslands_1"));
  EXPECT_EQ(card.GetCurrentLevelID(), "Level_Grasslands_1");
  EXPECT_TRUE(Shown(&card.Label_LevelName.Get()->gameObject()));
  EXPECT_FALSE(Shown(&card.Label_CampName.Get()->gameObject()));
  // A level without a win shows a dash for the time and the score, not a zero.
  EXPECT_EQ(Text(card.Label_BestTime), " - ");
  EXPECT_EQ(Text(card.Label_HighScore), " - ");
  EXPECT_TRUE(Shown(card.ClockIconObj.Get()));
  EXPECT_FALSE(Shown(card.DragonPowerIconObj.Get()));
  EXPECT_FALSE(Shown(&card.ChallengeLevelUI_v2.Get()->gameObject()));
  EXPECT_TRUE(Shown(card.StandardUI[0].Get()));

  // One click handler serves two meanings: on a plain level it explains the fastest time, on the
  // camp the total dragon power.
  card.TimeDragonPowerClicked();
  auto shown = Explanation();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->HeaderText, Term("Script/Dialog_LevelInfo_FastestTime_Title"));
  EXPECT_EQ(shown->BodyText, Term("Script/Dialog_LevelInfo_FastestTime_None"));
  testing_support::OwnPopupQueue wonQueue;

  // Won before: the best time and the high score with separators, in the card and its dialogs.
  data.TimesWon = 1;
  data.BestTime = 95.0f;
  data.HighScore = 12345;
  // The changed numbers reach the labels through a new ShowForLevel, even though the card is
  // already open.
  card.ShowForLevel("Level_Grasslands_1");
  EXPECT_EQ(Text(card.Label_HighScore), "12,345");
  EXPECT_NE(Text(card.Label_BestTime), " - ");
  card.PointsClicked();
  shown = Explanation();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->HeaderText, Term("Script/Dialog_LevelInfo_Points_Title"));
  EXPECT_NE(shown->BodyText.find("12,345"), std::string::npos) << shown->BodyText;
  // The placeholder must be gone from the text, which shows that the score replaced it and was not
  // merely added.
  EXPECT_EQ(shown->BodyText.find("{HIGHSCOREPOINTS}"), std::string::npos) << shown->BodyText;
  testing_support::OwnPopupQueue timeQueue;
  card.TimeDragonPowerClicked();
  shown = Explanation();
  ASSERT_NE(shown, nullptr);
  // The dialog must quote the same time text as the card, wrapped in a colour tag, so the label
  // itself is the expected value and no time format is fixed here.
  EXPECT_NE(shown->BodyText.find(" [A804FF]" + Text(card.Label_BestTime) + "[-]!"), std::string::npos)
      << shown->BodyText;

  // Hidden: no longer showing, and no current level while the card is away.
  card.Hide();
  // Gives the card time to go away, since the checks after it expect a card that has finished
  // hiding.
  Frames(30);
  EXPECT_FALSE(card.IsShowingFor("Level_Grasslands_1"));
  EXPECT_EQ(card.GetCurrentLevelID(), "");
}

TEST_F(LevelCardTest, AChallengeLevelWithOneWinShowsItsTrophyTwoPrizesAndTheSecondChallengesTimeLimit) {
  Panel& card = Card();
  LevelData& data = Data("Level_Challenge_1");
  ASSERT_TRUE(data.IsChallenge);
  ASSERT_TRUE(data.ChallengeData);
  // One win means the challenge at index 0 is done and the one at index 1 is next. Row 0 therefore
  // shows a trophy, rows 1 and 2 show prizes, and the time limit is that of index 1.
  data.TimesWon = 1;
  card.ShowForLevel("Level_Challenge_1");
  Frames(2);
  Component_NGUI_ChallengeUIHolder_v2* holder = card.ChallengeLevelUI_v2.Get();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->gameObject().activeInHierarchy());
  EXPECT_FALSE(card.ChallengeLevelUI_v1.Get()->gameObject().activeSelf());
  EXPECT_FALSE(card.StandardUI[0].Get()->activeSelf()) << "the standard content gives way to the challenges";
  EXPECT_EQ(Text(card.Label_PlayButtonText), Term("Script/Challenge_PlayChallenge"));
  const Component_NGUI_ChallengeReward* first = holder->Rewards[0].Get();
  EXPECT_TRUE(first->TrophyContainer.Get()->activeSelf());
  EXPECT_FALSE(first->PrizeContainer.Get()->activeSelf());
  // A won row shows the time limit of its own challenge, not the time the player took.
  EXPECT_EQ(first->TimeTakenLabel.Get()->text(), Component_NGUI_LevelTimer::FormatTimeSpan(data.GetChallengeTimeLimit(0)));
  EXPECT_EQ(first->gameObject().GetComponent<platform::UISprite>()->spriteName(), "ChallengeHolder");
  for (std::size_t row = 1; row < 3; ++row) {
    SCOPED_TRACE(row);
    const Component_NGUI_ChallengeReward* reward = holder->Rewards[row].Get();
    EXPECT_FALSE(reward->TrophyContainer.Get()->activeSelf());
    EXPECT_TRUE(reward->PrizeContainer.Get()->activeSelf());
    EXPECT_EQ(reward->gameObject().GetComponent<platform::UISprite>()->spriteName(), "ChallengeHolderActive");
  }
  EXPECT_EQ(holder->ChallengeTimeLimit.Get()->text(),
            Term("Script/Time Limit") + " " + Component_NGUI_LevelTimer::FormatTimeSpan(data.GetChallengeTimeLimit(1)));
  // All three won: the last challenge's limit, not one past the end.
  data.TimesWon = 3;
  card.ShowForLevel("Level_Challenge_1");
  // Read with no frame in between: ShowForLevel refills the open holder itself, so the holder
  // found earlier still serves.
  EXPECT_EQ(holder->ChallengeTimeLimit.Get()->text(),
            Term("Script/Time Limit") + " " + Component_NGUI_LevelTimer::FormatTimeSpan(data.GetChallengeTimeLimit(2)));
  for (const auto& row : holder->Rewards) EXPECT_TRUE(row.Get()->TrophyContainer.Get()->activeSelf());
}

TEST_F(LevelCardTest, TheCampShowsItsPowerScoreAndHealedLandOrNoneWithoutHomeStats) {
  Panel& card = Card();
  LevelData& home = Data("Level_Home");
  ASSERT_TRUE(home.IsAHomeArea);
  // The stats are optional, and without them the camp must still open, with zeros and no progress
  // slot.
  home.HomeStats.reset();
  card.ShowForLevel("Level_Home");
  EXPECT_TRUE(Shown(&card.Label_CampName.Get()->gameObject()));
  EXPECT_FALSE(Shown(&card.Label_LevelName.Get()->gameObject()));
  // The camp reuses the labels of a plain level: the best-time label holds the dragon power and
  // the high-score label the running score.
  EXPECT_EQ(Text(card.Label_BestTime), "0");
  EXPECT_EQ(Text(card.Label_HighScore), "0");
  EXPECT_TRUE(Shown(&card.Label_NoIndigenousEggs.Get()->gameObject()));
  EXPECT_FALSE(card.Slot3Container.Get()->activeSelf());
  card.RewardHealProgressClicked();
  auto shown = Explanation();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->BodyText, Term("Script/Dialog_LevelInfo_HealedLand_None"));
  testing_support::OwnPopupQueue statsQueue;

  SaveData_HomeStats stats;
  stats.m_dragonPower = 1500;
  stats.m_runningScore = 1234567;
  stats.m_healedLand = 30;
  stats.m_unhealedLand = 10;
  home.HomeStats = stats;
  card.ShowForLevel("Level_Home");
  // The card prints the power without a separator, while its dialog further down writes the same
  // number as 1,500.
  EXPECT_EQ(Text(card.Label_BestTime), "1500");
  EXPECT_EQ(Text(card.Label_HighScore), "1,234,567");
  EXPECT_TRUE(Shown(card.DragonPowerIconObj.Get()));
  EXPECT_TRUE(card.Slot3Container.Get()->activeSelf());
  // The total is healed plus unhealed land, 30 + 10 = 40, and the slider shows 30 / 40 = 0.75.
  EXPECT_EQ(Text(card.Label_ItemsCollected), "30 / 40");
  EXPECT_FLOAT_EQ(card.Slot3ProgressSlider.Get()->value(), 0.75f);
  EXPECT_EQ(card.Slot3ProgressSliderWidget.Get()->color(), Panel::Color_ProgressBarDuskBlue);
  card.TimeDragonPowerClicked();
  shown = Explanation();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->HeaderText, Term("Script/TotalDragonPower"));
  EXPECT_NE(shown->BodyText.find("1,500"), std::string::npos) << shown->BodyText;
  home.HomeStats.reset();
}

TEST_F(LevelCardTest, TheVideoOfferGoesInTheFrameTheChalicesSuffice) {
  Panel& card = Card();
  bool canShow = true;
  card.canShowRewardedVideo = [&canShow] { return canShow; };
  LevelData& data = Data("Level_Grasslands_1");
  // One chalice short, which the day's videos (one chalice each, two a day) cover.
  data.EnergyCost = 3;
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Energy, 2);
  card.ShowForLevel("Level_Grasslands_1");
  ASSERT_TRUE(card.rewardedVideoButton.Get()->activeSelf());
  // Two frames with nothing changed keep the button, so its going away later comes from the
  // changed chalices and not from time passing.
  Frames(2);
  EXPECT_TRUE(card.rewardedVideoButton.Get()->activeSelf());
  // Holding exactly the cost is enough, 3 for 3. The card is not shown again, so the single frame
  // after this has to notice it.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Energy, 3);
  Frames(1);
  EXPECT_FALSE(card.rewardedVideoButton.Get()->activeSelf());
  // Shown again, then the ads service can no longer show a video.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Energy, 2);
  card.ShowForLevel("Level_Grasslands_1");
  ASSERT_TRUE(card.rewardedVideoButton.Get()->activeSelf());
  // The chalices stay one short here, so only the lost video can take the button away.
  canShow = false;
  Frames(1);
  EXPECT_FALSE(card.rewardedVideoButton.Get()->activeSelf());
}

}  // namespace
}  // namespace ashvale::worldmap_test

// The level card's rules: the chalice cost it shows, the rewarded-video offer, the play text and the
// time limit of the next challenge.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "WorldMapTestSupport.h"
#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"
#include "game/LevelData.h"

namespace ashvale::worldmap_test {
namespace {

using Panel = Component_NGUI_LevelInfoPanel;

class LevelInfoPanelRulesTest : public WorldMapFixture {};

TEST_F(LevelInfoPanelRulesTest, TheCostGrowsWithEachExitOfAResumedLevelUpToTheCap) {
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
  EXPECT_STREQ(Panel::PlayTextTerm(data, true), "Script/Level_Continue");
  data.TimesWon = 1;
  EXPECT_STREQ(Panel::PlayTextTerm(data, false), "Script/Level_PlayAgain");
  data.IsChallenge = true;
  EXPECT_STREQ(Panel::PlayTextTerm(data, true), "Script/Challenge_PlayChallenge");

  LevelData& challenge = Data("Level_Challenge_1");
  ASSERT_TRUE(challenge.ChallengeData);
  for (int won = 0; won <= 4; ++won) {
    SCOPED_TRACE(won);
    challenge.TimesWon = won;
    // Past the third win the last challenge stands, not one past the end.
    EXPECT_EQ(Panel::NextChallengeTimeLimit(challenge), (*challenge.ChallengeData)[std::min(won, 2)].TimeLimit());
  }
}

}  // namespace
}  // namespace ashvale::worldmap_test

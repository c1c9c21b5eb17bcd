// The den chest panel's rules: the state of what is known (first match wins), the progress
// groups' level labels and bar, and the member rows' order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/denchest/DenChestConfigManager.h"
#include "features/denchest/ui/DensViewChest.h"
#include "features/denchest/ui/Modal_DenChestInfo.h"

namespace ashvale {
namespace {

using State = DenChestPanelState;
using Facts = DensViewChest::Facts;

TEST(DensViewChestRules, TheStateIsTheFirstRuleThatApplies) {
  const struct {
    const char* what;
    Facts facts;
    State state;
  } cases[] = {
      {"a stored chest, even offline", {.claimable = true, .internet = false}, State::ClaimReward},
      {"offline", {.internet = false, .configHeld = true, .eventActive = true}, State::ConnectionIssue},
      {"no configuration", {}, State::NoData},
      {"no event", {.configHeld = true}, State::NoEvent},
      {"leave-blocked",
       {.configHeld = true, .eventActive = true, .leaveBlocked = true, .eligible = true},
       State::LeaveDen},
      {"complete and eligible",
       {.configHeld = true, .eventActive = true, .denCompleted = true, .eligible = true},
       State::WaitToClaim},
      {"complete, not eligible", {.configHeld = true, .eventActive = true, .denCompleted = true}, State::Eligibility},
      {"eligible", {.configHeld = true, .eventActive = true, .eligible = true}, State::InProgress},
      {"not yet eligible", {.configHeld = true, .eventActive = true}, State::Eligibility},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_STREQ(DenChestPanelStateName(DensViewChest::StateFor(c.facts)), DenChestPanelStateName(c.state));
  }
}

TEST(DensViewChestRules, TheProgressGroupsShowTheLevelsAroundTheDensTotalAndFillTheBarWithinTheLevel) {
  const std::vector<std::int32_t> thresholds{100, 200, 300};
  // A den total of 350 is level 2 with 50 of the next 300.
  const DensViewChest::Progress inProgress =
      DensViewChest::ProgressFor(State::InProgress, thresholds, 2, 120, 350, true);
  EXPECT_EQ(inProgress.currentLevel, 2);
  EXPECT_EQ(inProgress.nextLevel, 3);
  EXPECT_FLOAT_EQ(inProgress.fill, 50.0f / 300.0f);
  // At the top the left end steps back one level and the bar is full.
  const DensViewChest::Progress top = DensViewChest::ProgressFor(State::InProgress, thresholds, 3, 120, 600, true);
  EXPECT_EQ(top.currentLevel, 2);
  EXPECT_EQ(top.nextLevel, 3);
  EXPECT_FLOAT_EQ(top.fill, 1.0f);
  // Not yet eligible: the player's own points over the first threshold, the next level at least 1.
  const DensViewChest::Progress eligibility =
      DensViewChest::ProgressFor(State::Eligibility, thresholds, 0, 40, 90, false);
  EXPECT_EQ(eligibility.nextLevel, 1);
  EXPECT_FLOAT_EQ(eligibility.fill, 0.4f);
  EXPECT_FLOAT_EQ(DensViewChest::ProgressFor(State::Eligibility, {}, 0, 40, 90, false).fill, 0.0f) << "no thresholds";
}

TEST(DensViewChestRules, MembersWithPointsComeFirstThenTheOthersByDragonPower) {
  const auto member = [](const char* id, std::int32_t power) {
    DensViewChest::Member m;
    m.User.id = id;
    m.User.display_name = id;
    m.User.metadata.dragon_power = power;
    return m;
  };
  const DensViewChest::MemberList members{member("weak", 10), member("low", 900), member("strong", 500),
                                          member("top", 1)};
  const std::vector<DensViewChest::Row> rows = DensViewChest::OrderMembers(members, {{"low", 4}, {"top", 30}});
  std::vector<std::string> order;
  std::vector<std::int32_t> points;
  for (const auto& row : rows) {
    order.push_back(row.member.User.id);
    points.push_back(row.points);
  }
  EXPECT_THAT(order, ::testing::ElementsAre("top", "low", "strong", "weak"));
  EXPECT_THAT(points, ::testing::ElementsAre(30, 4, 0, 0));
}

TEST(DenChestInfoText, TheThresholdFillsTheTextAndNoThresholdsLeaveItOut) {
  EXPECT_EQ(Modal_DenChestInfo::InfoText("Earn {0} points", 5), "Earn 5 points");
  EXPECT_EQ(Modal_DenChestInfo::InfoText("Earn {0} points", DenChestConfigManager::NO_THRESHOLD), "Earn  points");
}

}  // namespace
}  // namespace ashvale

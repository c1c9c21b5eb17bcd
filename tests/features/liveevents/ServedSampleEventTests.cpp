// The sample event of the content as the loopback live-event service serves it reads as a live
// event record, and the definition built from it runs from its teaser to its end over the first
// seven days of a run.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EventServiceModule.h"
#include "LiveEventTestSupport.h"
#include "features/liveevents/QVEventDefinition.h"

namespace ashvale::liveevents_test {
namespace {

using State = QVEventDefinition::EventState;

// Starts the loopback service on the content's sample event, takes the record it serves and builds
// a definition from it, then checks type, schedule, tiers, rewards and picture paths. The service
// is stopped before the checks, which use the definition and the origin and base address that the
// server object still reports.
TEST(ServedSampleEvent, ReadsAsAGrindingEventLiveForSevenDaysWithRisingTiersAndItsPicturesOnTheService) {
  loopback::EventServiceModule server({std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", "secret"});
  ASSERT_TRUE(server.StateProblem().empty()) << server.StateProblem();
  // Port 0 lets the system choose a free port, so the picture paths below are compared with the
  // reported base address and not with a fixed one.
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  const auto record = server.ActiveRecord();
  ASSERT_TRUE(record);
  const QVEventDefinition definition(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(*record)));
  server.Stop();

  EXPECT_EQ(definition.GetEventType(), QVEventType::Grinding);
  EXPECT_EQ(definition.GetLevelId(), std::optional<std::string>("Level_Event_Harvest_1"));
  EXPECT_EQ(definition.GetTeaserDragonPowerThreshold(), 0);
  EXPECT_EQ(definition.GetDragonPowerThreshold(), 0);

  const std::int64_t origin = server.Origin();
  struct Moment {
    std::int64_t at;
    State state;
  };
  // The times are offsets from the origin: two hours before it, half an hour before it, and one
  // second either side of the end at 604800 seconds. The exact boundaries are left out.
  for (const Moment& moment : {Moment{origin - 7200, State::Pending}, Moment{origin - 1800, State::Countdown},
                               Moment{origin + 1, State::Live}, Moment{origin + 7 * 86400 - 1, State::Live},
                               Moment{origin + 7 * 86400 + 1, State::Finished}})
    EXPECT_EQ(definition.GetEventState(At(moment.at)), moment.state) << moment.at - origin;

  const auto& tiers = definition.GetRewardTiers();
  ASSERT_EQ(tiers.size(), 6u);
  // Strictly greater, so two tiers with the same threshold fail as well.
  for (std::size_t i = 1; i < tiers.size(); ++i) EXPECT_GT(tiers[i].scoreThreshold, tiers[i - 1].scoreThreshold);
  for (const auto& tier : tiers) EXPECT_TRUE(tier.rewardId.has_value());

  ASSERT_TRUE(definition.GetActionRewards());
  std::vector<GameActionTypeID> actions;
  for (const QVEventActionReward& reward : *definition.GetActionRewards()) actions.push_back(reward.Action);
  // Comparing vectors fixes the order of the actions as well as their number.
  EXPECT_EQ(actions, (std::vector<GameActionTypeID>{GameActionTypeID::Match3, GameActionTypeID::Match5Plus}));

  EXPECT_EQ(definition.GetEventTeaserPath(), server.BaseUrl() + "/pictures/harvest_teaser.png");
  EXPECT_EQ(definition.GetEventButtonIconPath(), server.BaseUrl() + "/pictures/harvest_icon.png");
}

}  // namespace
}  // namespace ashvale::liveevents_test

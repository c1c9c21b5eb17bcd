#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/YuvaloAdsService.h"

namespace ashvale {
namespace {

// Without an ad network nothing fills and nothing calls back; with fill on, a request completes and
// its callback comes on the next delivery (the game's frame), never inside the request.
TEST(AdsStandInTest, UnfilledRequestsNeverCallBackAndFilledOnesCompleteOnTheNextDelivery) {
  YuvaloAdsService ads;
  std::vector<std::string> completed;
  const auto callback = [&completed](const std::string& tag, const BoxedValue& data) {
    completed.push_back(tag + ":" + std::to_string(*data.As<int>()));
  };
  EXPECT_FALSE(ads.CanShowRewardedVideo());
  ads.ShowRewardedVideo("refill", BoxedValue::Box(1), callback);
  ads.DeliverCompleted();
  EXPECT_TRUE(completed.empty());

  ads.SetFill(true);
  EXPECT_TRUE(ads.CanShowRewardedVideo());
  ads.ShowRewardedVideo("refill", BoxedValue::Box(2), callback);
  ads.ShowRewardedVideo("chest_room", BoxedValue::Box(3), callback);
  EXPECT_TRUE(completed.empty());
  ads.DeliverCompleted();
  EXPECT_EQ(completed, (std::vector<std::string>{"refill:2", "chest_room:3"}));
  ads.DeliverCompleted();
  EXPECT_EQ(completed.size(), 2u);

  ads.SetChildMode(true);
  EXPECT_FALSE(ads.CanShowRewardedVideo());
  ads.ShowRewardedVideo("refill", BoxedValue::Box(4), callback);
  ads.DeliverCompleted();
  EXPECT_EQ(completed.size(), 2u);
}

}  // namespace
}  // namespace ashvale

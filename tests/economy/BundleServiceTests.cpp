// The bundle service: the built-in catalogue, the camp-star rule that drops a timed bundle chest
// and starts its countdown, the countdown's expiry (also across a restart with the clock moved),
// and the purchasable rule with its purchase count.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/QVDate.h"
#include "economy/BundleService.h"
#include "net/TimerService.h"
#include "platform/engine/Engine.h"
#include "services/GameStatsService.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

// A fixed start in Unix seconds, so a later run's time is a plain sum such as kStart + 1300.
constexpr double kStart = 1'700'000'000.0;

// Backs the integer calls with a map that tests can read and preset. The fixture owns it, so its
// values outlast the services that Boot replaces.
class IntPreferences final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  void SetInt(std::string_view key, int value, PreferenceFlush) override { ints[std::string(key)] = value; }
  int GetInt(std::string_view key, int d) const override {
    const auto found = ints.find(std::string(key));
    return found == ints.end() ? d : found->second;
  }
  std::map<std::string, int> ints;
};

// Runs real timer, statistics and bundle services on one engine. A star count given to the
// statistics reaches the bundle service, which starts a countdown in the timer service; the hooks
// record dropped chests and offer events for the tests to compare.
class BundleServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // The cache is static and would outlive a fixture, so it is dropped before the first boot and
    // again in TearDown.
    QVDate::InvalidateCache();
    // Process id and test name keep tests that run at the same time out of each other's timer
    // store.
    m_dir = std::filesystem::path(testing::TempDir()) /
            ("bundles_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    Boot(kStart);
  }
  void TearDown() override {
    // Services go before the engine they run on, and the folder last, because the timers' store
    // lies in it.
    bundles.reset();
    timers.reset();
    engine.reset();
    std::filesystem::remove_all(m_dir);
    QVDate::InvalidateCache();
  }

  // A new process: a new engine on the same data folder (the timers' store), a new timer service
  // and bundle service over the same preference store.
  void Boot(double utc) {
    // Released from user to used: the bundle service reaches the timers through a hook, and the
    // timers run on the engine. The old statistics service stays until it is replaced below.
    bundles.reset();
    timers.reset();
    engine.reset();
    platform::EngineOptions options;
    options.dataDir = m_dir;
    options.utcStart = utc;
    engine = std::make_unique<platform::Engine>(options);
    // One engine pass of zero length, so the clock still stands at utc when the services start.
    engine->Advance(0.0);
    timers = std::make_unique<TimerService>();
    timers->Awake();
    timers->Start();
    stats = std::make_unique<GameStatsService>();
    BundleServiceHooks hooks;
    // The hooks capture the fixture and look the member up at each call, so they answer whatever
    // it holds then.
    hooks.preferences = [this] { return &preferences; };
    hooks.timers = [this] { return timers.get(); };
    hooks.stats = [this] { return stats.get(); };
    hooks.timedBundleChestsEnabled = [this] { return iapChests; };
    hooks.premiumTimedBundleChestsState = [this] { return premiumState; };
    hooks.starterPackExpirationTime = [] { return 600; };
    hooks.starterPackGemAmount = [] { return 250; };
    hooks.dropChest = [this](const BundleData& bundle) { drops.push_back(bundle.Config.InGameItemID); };
    hooks.sendOffersEvent = [this](const std::string& type, const std::string& step, const std::string& id, double) {
      // Joined as "type step id", for example "timed_bundle expired timedbundlechest_1"; the
      // number passed last is not recorded.
      events.push_back(type + " " + step + " " + id);
    };
    // Built last, once the timers and statistics that its hooks hand out exist.
    bundles = std::make_unique<BundleService>(std::move(hooks));
    bundles->Awake();
    bundles->Start();
  }

  // Moves in one-second steps rather than one jump, so countdowns tick as in play, then gives the
  // engine one more pass at the same time.
  void Seconds(int seconds) {
    for (int i = 0; i < seconds; ++i) engine->Advance(1.0);
    engine->Advance(0.0);
  }

  // Not touched by Boot, so bundle states and purchase counts carry over a restart; a test wanting
  // a clean state clears ints itself.
  IntPreferences preferences;
  bool iapChests = false;
  int premiumState = 1;
  std::vector<std::string> drops;
  std::vector<std::string> events;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<TimerService> timers;
  std::unique_ptr<GameStatsService> stats;
  std::unique_ptr<BundleService> bundles;

 private:
  std::filesystem::path m_dir;
};

TEST_F(BundleServiceTest, TheCatalogueIsBuiltInTableOrderAndKeyedByLowerCaseIds) {
  EXPECT_EQ(bundles->Order(),
            (std::vector<std::string>{"starter_pack_bundle", "starter_pack_expired_bundle", "starter_pack_goldchest_bundle",
                                      "timedbundlechest_1", "timedbundlechest_2", "timedbundlechest_3",
                                      "timedbundlechest_4", "timedbundlechest_5", "timedbundlechest_6",
                                      "timedbundlechest_7", "timedbundlechest_8", "timedbundlechest_9",
                                      "remotetimedbundle_test", "baby_dragons_3"}));
  const std::optional<BundleData> second = bundles->GetBundle("TimedBundleChest_2");
  ASSERT_TRUE(second) << "GetBundle lowers the id";
  EXPECT_EQ(second->Config.InGameItemID, "TimedBundleChest_2");
  EXPECT_EQ(second->Config.PremiumPackID, "timedbundlechest_2");
  EXPECT_EQ(second->Config.GemCost, 250);
  EXPECT_EQ(second->EnableConfig.StatKey, "hometotalstar");
  EXPECT_EQ(second->EnableConfig.StatValue, 25);
  EXPECT_EQ(second->BundleItems.size(), 9u);

  // The wrongly cased id has to come first: after the correct call a timer would exist under the
  // lower-case key and the check could not tell them apart.
  bundles->StartBundleTimer("TimedBundleChest_2", false);
  EXPECT_FALSE(timers->GetTimer("timedbundlechest_2")) << "StartBundleTimer keys by the id exactly as given";
  bundles->StartBundleTimer("timedbundlechest_2", false);
  ASSERT_TRUE(timers->GetTimer("timedbundlechest_2"));
  EXPECT_DOUBLE_EQ(timers->GetTimer("timedbundlechest_2")->Duration, 3600.0);

  const std::optional<BundleData> pack = bundles->GetBundle("starter_pack_bundle");
  ASSERT_TRUE(pack);
  ASSERT_EQ(pack->BundleItems.size(), 7u);
  EXPECT_EQ(pack->BundleItems.back().Type, BundleItemType::GEM);
  // Matches the 250 that the starterPackGemAmount hook answers in Boot.
  EXPECT_EQ(pack->BundleItems.back().Amount, 250);
  EXPECT_FALSE(bundles->GetBundle(""));
  // An unknown id reads as EXPIRED and not as an error. The ACTIVE below therefore also shows that
  // the status lookup lowers its id.
  EXPECT_EQ(bundles->GetBundleStatus("nothing"), BundleStatus::EXPIRED);
  EXPECT_EQ(bundles->GetBundleStatus("TimedBundleChest_1"), BundleStatus::ACTIVE);
}

TEST_F(BundleServiceTest, TheCampStarCountDropsATimedBundleChestOnlyWhenItEqualsTheBundlesValue) {
  struct Case {
    const char* name;
    int premiumState;
    bool iapChests;
    std::vector<int> stars;
    std::vector<std::string> drops;
  };
  const Case cases[] = {
      {"premium state set: the 10th star drops the first chest", 1, false, {9, 10}, {"TimedBundleChest_1"}},
      {"iap chests on: every catalogue chest is gem-priced", 1, true, {10, 25}, {}},
      {"a jump from 9 to 11 skips the bundle", 1, false, {9, 11}, {}},
      {"neither setting: nothing", 0, false, {10}, {}},
      {"the 25th star drops the second", 3, false, {25}, {"TimedBundleChest_2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the state stored by an earlier row would carry over into the next.
    preferences.ints.clear();
    drops.clear();
    premiumState = c.premiumState;
    iapChests = c.iapChests;
    Boot(kStart);
    // Update takes the total and not an increase. Totals of 9 then 10 hit the first chest's value
    // of 10; 9 then 11 never equal it, so nothing drops.
    for (int stars : c.stars) stats->Update("hometotalstar", stars);
    EXPECT_EQ(drops, c.drops);
    for (const std::string& chest : c.drops) {
      std::string id = chest;
      // Drops carry the mixed-case item id, while timers and preferences use the lower-case one.
      // The cast matters because tolower is undefined for negative char values.
      for (char& ch : id) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_EQ(preferences.GetInt(id, 0), 1) << "offered";
      const std::optional<TimerData> timer = timers->GetTimer(id);
      ASSERT_TRUE(timer);
      EXPECT_EQ(timer->Status, EnumTimerStatus::STARTED);
      EXPECT_TRUE(timers->HasListener(id));
    }
    if (c.drops.empty()) EXPECT_FALSE(timers->GetTimerIDList());
  }
  preferences.ints.clear();
  Boot(kStart);
  stats->Update("hometotalstar", 10);
  ASSERT_TRUE(timers->GetTimer("timedbundlechest_1"));
  EXPECT_DOUBLE_EQ(timers->GetTimer("timedbundlechest_1")->Duration, 1200.0);
}

TEST_F(BundleServiceTest, EnablingARunningBundleAgainKeepsItsCountdownAndExpirySendsExpiredOnce) {
  stats->Update("hometotalstar", 10);
  Seconds(100);
  stats->Update("hometotalstar", 10);
  ASSERT_TRUE(timers->GetTimer("timedbundlechest_1"));
  // 1200 s less the 100 played leaves 1100; a restarted countdown would show about 1200.
  EXPECT_NEAR(timers->GetTimer("timedbundlechest_1")->RemainingTime, 1100.0, 1.0) << "not restarted";
  EXPECT_TRUE(bundles->IsBundlePurchasable(bundles->GetBundle("timedbundlechest_1")));
  // Together with the first 100 this makes 1210 s, just past the 1200 of the countdown.
  Seconds(1110);
  EXPECT_EQ(events, (std::vector<std::string>{"timed_bundle expired timedbundlechest_1"}));
  // The stored state moves from 1, offered, to 3 when the countdown ends.
  EXPECT_EQ(preferences.GetInt("timedbundlechest_1", 0), 3);
  EXPECT_FALSE(timers->GetTimer("timedbundlechest_1")) << "the countdown is removed";
  EXPECT_FALSE(bundles->IsBundlePurchasable(bundles->GetBundle("timedbundlechest_1")));

  events.clear();
  bundles->StartBundleTimer("starter_pack_bundle", true);
  // The starter pack lasts the 600 s its hook answers. Its event carries the id starter_pack, not
  // the bundle's own id.
  Seconds(602);
  EXPECT_EQ(events, (std::vector<std::string>{"starter_pack expired starter_pack"}));
}

TEST_F(BundleServiceTest, ACountdownThatRanOutWhileTheGameWasClosedExpiresOnceAtTheNextStart) {
  stats->Update("hometotalstar", 10);
  Seconds(50);
  EXPECT_TRUE(events.empty());
  // The next run starts with the clock moved past the end of the countdown.
  Boot(kStart + 1300.0);
  // The countdown of 1200 s ended while nothing was running. Boot leaves the events list alone,
  // and it was empty before, so the one event found comes from this run.
  bundles->RefreshBundleData();
  EXPECT_EQ(events, (std::vector<std::string>{"timed_bundle expired timedbundlechest_1"}));
  EXPECT_EQ(preferences.GetInt("timedbundlechest_1", 0), 3);
  bundles->RefreshBundleData();
  Seconds(5);
  EXPECT_EQ(events.size(), 1u) << "expired is sent once";

  // One still running at the next start is listened to again and expires in play.
  events.clear();
  preferences.ints.clear();
  stats->Update("hometotalstar", 25);
  Seconds(1);
  // The second chest started near kStart + 1305 and lasts 3600 s, so at kStart + 2300 some 2600 s
  // remain.
  Boot(kStart + 2300.0);
  bundles->RefreshBundleData();
  // The timer service is a new object, so the bundle service must have registered its listener
  // again.
  EXPECT_TRUE(timers->HasListener("timedbundlechest_2"));
  EXPECT_TRUE(events.empty());
}

TEST_F(BundleServiceTest, ABundleIsPurchasableWhileOfferedOrBoughtFewerThanFiveTimes) {
  // Fetched once and reused: the answers below change with the stored state and count, not with
  // this copy.
  const std::optional<BundleData> bundle = bundles->GetBundle("timedbundlechest_3");
  EXPECT_FALSE(bundles->IsBundlePurchasable(std::nullopt));
  EXPECT_FALSE(bundles->IsBundlePurchasable(bundle)) << "never offered";
  preferences.ints["timedbundlechest_3"] = 2;
  // Four purchases, counts 1 to 4, leave the bundle on offer. The mixed-case id is counted under
  // the lower-case key read below.
  for (int i = 0; i < 4; ++i) {
    bundles->CountPurchase("TimedBundleChest_3");
    EXPECT_TRUE(bundles->IsBundlePurchasable(bundle)) << i;
  }
  bundles->CountPurchase("TimedBundleChest_3");
  EXPECT_EQ(preferences.GetInt("timedbundlechest_3_purchasecount", 0), 5);
  EXPECT_FALSE(bundles->IsBundlePurchasable(bundle)) << "the fifth purchase ends the offer";
}

}  // namespace
}  // namespace ashvale

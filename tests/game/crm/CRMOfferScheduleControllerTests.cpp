// Offers made on the device from the key-value experiments of the starter and baby-dragons packs,
// gated by the player's dragon power, and the rotation of a timed offer schedule.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CRMTestSupport.h"
#include "game/crm/CRMOfferScheduleController.h"
#include "support/LogCapture.h"

namespace ashvale::crm_test {
namespace {

using Json = KvStoreManager::Json;
using Type = KvStoreManager::ExperimentType;

// Feeds CRMOfferScheduleController with key-value experiments and a dragon power, and collects the
// offers it raises. A request for a registered offer set asks for the starter pack first and then
// the baby-dragons pack, compares each threshold with the power, and raises an offer through
// OnNewOffer. The fixture records both the experiment types asked for and the offers raised, so
// the tests can tell a request that stopped early from one that found nothing. The rotation test
// bypasses the experiments and calls TryCreateScheduledOffer with a schedule placed relative to
// the engine's start time.
Json Experiment(const std::string& id, const Json& threshold) {
  return Json{{"dp_threshold", threshold},
              {"experiment_id", "av_" + id},
              {"id", id},
              {"offer_type", "camp_entry_offer"},
              {"bundle_id", "crm_offer_" + id},
              {"name", "Pack " + id},
              {"is_one_time", false},
              {"duration", "86400"},
              {"items", R"([{"ItemId": "Dragon_Crimson_0", "Type": 4, "Amount": 1}])"},
              {"price", 6},
              {"savings", "0.25"},
              {"description", "A pack"},
              {"image_link", ""},
              {"currency", "CNY"},
              {"data", R"({"showCount": 1})"}};
}

class CRMOfferScheduleTest : public ::testing::Test {
 protected:
  // Builds the controller on first use; after controller.reset() the next call builds a fresh one
  // with the listener and the offer set registered again. The sources read the fixture's fields at
  // call time, so a test may change experiments or dragonPower between requests.
  CRMOfferScheduleController& Controller() {
    if (!controller) {
      CRMOfferScheduleController::Sources sources;
      sources.experimentData = [this](Type type, Json& data) {
        // Recorded before the lookup, so a type without data also counts as asked.
        asked.push_back(type);
        const auto it = experiments.find(type);
        if (it == experiments.end()) return false;
        data = it->second;
        return true;
      };
      sources.dragonPower = [this] { return dragonPower; };
      controller = std::make_unique<CRMOfferScheduleController>(*clock.timers, sources);
      controller->OnNewOffer.AddListener(listener);
      controller->RegisterScheduledOffer("av_camp_entry_offer_schedule", "av_camp_entry_offer_set");
    }
    return *controller;
  }

  EngineWithTimers clock;
  std::map<Type, Json> experiments;
  std::vector<Type> asked;
  int dragonPower = 0;
  std::vector<CRMOffer> raised;
  // Each offer is copied into raised, so it stays readable after the controller is gone.
  QuorAction<const CRMOffer&> listener{[this](const CRMOffer& offer) { raised.push_back(offer); }};
  // Declared after the clock and the listener, so the controller is destroyed before both.
  std::unique_ptr<CRMOfferScheduleController> controller;
  testing_support::LogCapture log;
};

TEST_F(CRMOfferScheduleTest, AnExperimentWhoseThresholdIsMetBecomesAnOfferWithEveryField) {
  experiments[Type::ExclusiveStarterPack] = Experiment("starter", "500");
  // Exactly the threshold: equal power is enough. The threshold comes as the text "500" here, and
  // as a number in other tests.
  dragonPower = 500;
  Controller().RequestOffer("av_camp_entry_offer_set");
  ASSERT_EQ(raised.size(), 1u);
  const CRMOffer& offer = raised[0];
  EXPECT_EQ(offer.ExperimentId, "av_starter");
  EXPECT_EQ(offer.Id, "starter");
  EXPECT_EQ(offer.OfferType, "camp_entry_offer");
  EXPECT_EQ(offer.BundleId, "crm_offer_starter");
  EXPECT_EQ(offer.Name, "Pack starter");
  EXPECT_FALSE(offer.IsOneTime);
  // The sheet of keys gives the duration as text in seconds; "86400" becomes one day.
  EXPECT_EQ(offer.Duration, DateTimeUtils::FromSeconds(86400));
  EXPECT_EQ(offer.OfferedItems, R"([{"ItemId": "Dragon_Crimson_0", "Type": 4, "Amount": 1}])");
  EXPECT_EQ(offer.Price, 6);
  EXPECT_FLOAT_EQ(offer.Savings, 0.25f);
  EXPECT_EQ(offer.Description, "A pack");
  EXPECT_EQ(offer.Currency, "CNY");
  EXPECT_EQ(offer.Data, R"({"showCount": 1})");
}

TEST_F(CRMOfferScheduleTest, TheStarterPackIsAskedFirstAndItsThresholdStopsTheRequest) {
  struct Case {
    const char* name;
    bool starter;
    bool baby;
    int power;
    std::vector<std::string> offers;
    std::vector<Type> asked;
  };
  // A starter threshold that is not met ends the request before the baby-dragons pack is asked
  // for, while missing starter data lets it go on. With a power of 600 the starter's 500 is met
  // and the baby pack's 700 is not, so one offer is raised though both were asked for.
  const std::vector<Case> cases = {
      {"below the starter threshold", true, true, 499, {}, {Type::ExclusiveStarterPack}},
      {"both met", true, true, 800, {"starter", "baby"}, {Type::ExclusiveStarterPack, Type::BabyDragonsPack}},
      {"baby-dragons data only", false, true, 800, {"baby"}, {Type::ExclusiveStarterPack, Type::BabyDragonsPack}},
      {"baby threshold not met", true, true, 600, {"starter"}, {Type::ExclusiveStarterPack, Type::BabyDragonsPack}},
      {"no data", false, false, 800, {}, {Type::ExclusiveStarterPack, Type::BabyDragonsPack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new controller for each case keeps state from the one before out of the result.
    controller.reset();
    experiments.clear();
    raised.clear();
    asked.clear();
    if (c.starter) experiments[Type::ExclusiveStarterPack] = Experiment("starter", "500");
    if (c.baby) experiments[Type::BabyDragonsPack] = Experiment("baby", 700);
    dragonPower = c.power;
    Controller().RequestOffer("av_camp_entry_offer_set");
    std::vector<std::string> ids;
    for (const CRMOffer& offer : raised) ids.push_back(offer.Id);
    EXPECT_EQ(ids, c.offers);
    EXPECT_EQ(asked, c.asked);
  }
}

TEST_F(CRMOfferScheduleTest, UnregisteredSetsAndDataWithoutAThresholdMakeNothing) {
  Logger& logger = Logger::Factory::Create<CRMOfferScheduleController>();
  const LogLevel level = logger.Level();
  // The expected lines are looked for with the level at Debug. The logger is shared, so its level
  // is saved first and put back at the end.
  logger.SetLevel(LogLevel::Debug);
  // A threshold of 0 is met by the fixture's power of 0, so this pack would be offered if the
  // request got as far as looking at it.
  experiments[Type::BabyDragonsPack] = Experiment("baby", 0);
  Controller().RequestOffer("av_other_set");
  EXPECT_TRUE(log.Contains("RequestOffer av_other_set"));
  EXPECT_TRUE(log.Contains("Offer schedule not registered! av_other_set"));
  EXPECT_TRUE(asked.empty());

  Json starter = Experiment("starter", 0);
  // The source still returns data, unlike the "no data" case above, but without a threshold the
  // whole request ends here instead of moving on to the next pack.
  starter.erase("dp_threshold");
  experiments[Type::ExclusiveStarterPack] = starter;
  Controller().RequestOffer("av_camp_entry_offer_set");
  EXPECT_TRUE(log.Contains("KVStore does not have ExclusiveStarterPack data. Aborting..."));
  EXPECT_TRUE(raised.empty()) << "the baby-dragons data is not looked at";
  logger.SetLevel(level);
}

TEST_F(CRMOfferScheduleTest, AMissingKeyOrAValueOfAnotherKindFailsTheRequestNamingIt) {
  struct Case {
    const char* key;
    Json value;  // null: the key is left out
  };
  // Each key accepts its own kind only: is_one_time must be a JSON boolean, savings a text holding
  // a number, items a text rather than an array. A boolean price is refused and not read as 1.
  const Case cases[] = {
      {"id", nullptr},           {"name", 5},           {"is_one_time", "true"}, {"is_one_time", 1},
      {"duration", "a day"},     {"price", "six"},      {"price", true},         {"savings", 0.25},
      {"savings", "a quarter"},  {"items", Json::array()}, {"data", nullptr},    {"dp_threshold", "many"},
  };
  // Above both thresholds of 10, so the request reaches the changed baby-dragons data.
  dragonPower = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
    controller.reset();
    raised.clear();
    experiments.clear();
    experiments[Type::ExclusiveStarterPack] = Experiment("starter", 10);
    Json baby = Experiment("baby", 10);
    if (c.value.is_null())
      baby.erase(c.key);
    else
      baby[c.key] = c.value;
    experiments[Type::BabyDragonsPack] = baby;
    try {
      Controller().RequestOffer("av_camp_entry_offer_set");
      // Reached only if the request did not throw.
      ADD_FAILURE() << "no error";
    } catch (const CRMOfferScheduleException& error) {
      // The key is searched with its quotation marks, so a message naming "experiment_id" does not
      // pass for "id".
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + c.key + "\""), std::string::npos) << error.what();
    }
    // Offers are raised one by one, so the starter had already reached the listener when the
    // second pack failed.
    ASSERT_EQ(raised.size(), 1u) << "the starter offer raised before stays";
    EXPECT_EQ(raised[0].Id, "starter");
  }
}

TEST_F(CRMOfferScheduleTest, TheRotationGivesEachIntervalItsOfferSetWithTheIntervalsDate) {
  CRMScheduledOffer scheduled;
  scheduled.OfferSchedulerId = "av_camp_entry_offer_schedule";
  scheduled.OfferSetId = "av_camp_entry_offer_set";
  CRMOffer a;
  a.Id = "offer_a";
  a.ExperimentId = "set_a";
  CRMOffer b;
  b.Id = "offer_b";
  b.ExperimentId = "set_b";
  scheduled.OfferSets = {{"A", a}, {"B", b}};
  struct Case {
    std::int64_t sinceStart;
    const char* id;
    const char* experiment;
  };
  // 2026-01-01T00:00:00Z is the engine's start; each interval found began at 23:00 the day before.
  constexpr std::int64_t kNow = 1'767'225'600;
  // The intervals last one, one and two days, so a round takes four. The first case is an hour
  // into the first interval and gets A. The second is an hour into the third interval, beyond the
  // two names in the order, and gets B. The third is five days and an hour in, which is one day
  // and an hour into the second round: the second interval, so B.
  const Case cases[] = {
      {3600, "31_12_2025_offer_a", "rotation_31_12_2025"},
      {2 * 86400 + 3600, "31_12_2025_offer_b", "rotation_31_12_2025"},
      // Started on 26 December at 23:00: the interval began five days after.
      {5 * 86400 + 3600, "31_12_2025_offer_b", "rotation_31_12_2025"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sinceStart);
    scheduled.Schedule = CRMOfferSchedule{"rotation", kNow - c.sinceStart, {"A", "B"}, {86400, 86400, 172800}};
    const std::optional<CRMOffer> offer = Controller().TryCreateScheduledOffer(scheduled);
    ASSERT_TRUE(offer.has_value());
    // The date comes from the start of the interval, not from the current day, so the id stays the
    // same for the whole interval. It is put before the offer's own id.
    EXPECT_EQ(offer->Id, c.id);
    // The experiment id is the schedule's name and that date; the set's own set_a or set_b is
    // replaced.
    EXPECT_EQ(offer->ExperimentId, c.experiment);
  }
  scheduled.Schedule = CRMOfferSchedule{"rotation", kNow, {}, {86400}};
  EXPECT_FALSE(Controller().TryCreateScheduledOffer(scheduled).has_value()) << "no offer order";
  // C is in the order but not among the offer sets A and B; the answer is an empty optional, not
  // an exception.
  scheduled.Schedule = CRMOfferSchedule{"rotation", kNow, {"C"}, {86400}};
  EXPECT_FALSE(Controller().TryCreateScheduledOffer(scheduled).has_value()) << "no such offer set";
}

}  // namespace
}  // namespace ashvale::crm_test

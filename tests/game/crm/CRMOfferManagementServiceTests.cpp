// The preference-backed offer service over the same offer core as the local one: admission and the
// older history's migration as the local service has them, its collections in four preferences, and
// the game's offer requests through the request controller to the offer service.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "CRMTestSupport.h"
#include "game/crm/CRMOfferManagementService.h"
#include "game/crm/CRMOfferPreferenceStore.h"
#include "game/crm/ModalCRMOfferBundleDefinition.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"

namespace ashvale::crm_test {
namespace {

using Service = CRMOfferManagementService;
using Store = CRMOfferPreferenceStore;
using Json = nlohmann::json;

// Drives CRMOfferManagementService from received offers to stored JSON, with scripted services in
// place of the network and a map in place of the preferences. The fixture builds the service on
// the first call of Offers, so a test can prepare preferences or refused ids beforehand. Received
// offers pass admission, become active, open a dialog and are written to the preferences, which
// the tests read back through Stored. Restart drops the service but keeps the preferences, so the
// next Offers call builds a new service over the same data. Requests travel the other way, into
// the scripted offer and assignment services.
CRMOffer Offer(const std::string& id, const std::string& experiment,
               const std::string& data = R"({"showCount": 2, "purchaseCount": 1})") {
  CRMOffer offer;
  offer.Id = id;
  offer.ExperimentId = experiment;
  offer.OfferType = "level_offer";
  offer.BundleId = "crm_offer_1";
  offer.Name = id;
  offer.Duration = DateTimeUtils::FromSeconds(3600.0);
  offer.OfferedItems = R"([{"ItemId": "Dragon_Crimson_0", "Type": 4, "Amount": 1}])";
  offer.Price = 6;
  offer.Currency = "CNY";
  offer.Data = data;
  return offer;
}

class PreferenceOfferServiceTest : public ::testing::Test {
 protected:
  PreferenceOfferServiceTest() : info(Logger::Factory::Create<Service>()) { AnalyticsRecorder::Clear(); }
  // Destroy runs in the destructor body, while the clock, preferences and scripted services given
  // to the service are still alive.
  ~PreferenceOfferServiceTest() override {
    if (service) service->Destroy();
  }

  Service& Offers() {
    if (service) return *service;
    Service::Hooks hooks;
    // The hook looks at the fixture's set on each call, so ids added after the service was built
    // are refused too.
    hooks.isValidOffer = [this](const AVCRMOffer& offer) { return !invalid.contains(offer.Id); };
    // Popups are always allowed, so dialogs counts one for each offer that is admitted.
    hooks.canShowPopup = [](const std::string&) { return true; };
    hooks.localizedPrice = [](const std::string&) { return std::string("6 CNY"); };
    hooks.showButton = [](const AVCRMOffer&) {};
    hooks.hideButton = [] {};
    hooks.showPopup = [this](std::shared_ptr<ModalCRMOfferBundleDefinition>) { ++dialogs; };
    hooks.hidePopup = [] {};
    service = std::make_unique<Service>(std::move(hooks));
    // Each dependency is matched by its type key, and all of them are injected before Start, so
    // the service never starts with one of these four unset.
    for (const ServiceDependency& dependency : service->Dependencies()) {
      if (dependency.Dependency() == TypeKey::Of<IPersistencyService>()) dependency.Inject(preferences);
      if (dependency.Dependency() == TypeKey::Of<ITimerService>()) dependency.Inject(*clock.timers);
      if (dependency.Dependency() == TypeKey::Of<ICRMOfferService>()) dependency.Inject(offerService);
      if (dependency.Dependency() == TypeKey::Of<ICRMAssignmentService>()) dependency.Inject(assignments);
    }
    service->Start();
    return *service;
  }
  // Needs a service built earlier, since it is dereferenced unchecked. The service goes first
  // because it was given the clock's timers; the new start time is the current time plus
  // laterSeconds.
  void Restart(double laterSeconds) {
    service->Destroy();
    service.reset();
    clock.Start(clock.engine->clock().UtcNowSeconds() + laterSeconds);
  }
  void Receive(const CRMOffer& offer) { Offers().OnNewOffer(offer); }
  std::vector<std::string> ActiveIds() {
    std::vector<std::string> ids;
    for (const auto& offer : Offers().Data().ActiveOffers) ids.push_back(offer->Id);
    return ids;
  }
  // A missing key parses as JSON null, and broken text gives a discarded value instead of an
  // exception. Neither is an array or an object, so the type checks in the tests fail cleanly.
  Json Stored(const char* key) { return Json::parse(preferences.GetString(key, "null"), nullptr, false); }

  EngineWithTimers clock;
  MapPreferences preferences;
  ScriptedOfferService offerService;
  ScriptedAssignmentService assignments;
  InfoLines info;
  testing_support::LogCapture log;
  std::set<std::string> invalid;
  int dialogs = 0;
  // Declared last, so it is destroyed before the members it was given.
  std::unique_ptr<Service> service;
};

// The local service's admission rules, one received offer after another, over the preferences.
TEST_F(PreferenceOfferServiceTest, AdmissionFollowsTheOfferRulesAndEveryCollectionLandsInItsPreference) {
  struct Case {
    const char* id;
    const char* experiment;
    bool admitted;
    const char* why;
  };
  invalid.insert("invalid");
  // The cases build on each other and must keep this order: first_v2 is refused only because
  // av_first was seen in the first case.
  const Case cases[] = {
      {"first", "av_first", true, "a new offer of a new experiment"},
      {"first", "av_first", false, "the same offer again"},
      {"first_v2", "av_first", false, "another offer of an experiment already shown"},
      {"invalid", "av_other", false, "the game's rules refuse it"},
      {"no_experiment", "", false, "no experiment"},
      {"second", "av_second", true, "another experiment"},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Receive(Offer(c.id, c.experiment));
    if (c.admitted) expected.push_back(c.id);
    EXPECT_EQ(ActiveIds(), expected);
  }
  EXPECT_EQ(dialogs, 2);

  const Json offers = Stored(Store::PERSISTENCY__CRM_OFFERS);
  ASSERT_TRUE(offers.is_array());
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[0]["Id"], "first");
  const Json groups = Stored(Store::PERSISTENCY__HISTORIC_CRM_SEEN_OFFER_GROUPS);
  // Seen groups are an object keyed by experiment id, while offers and purchases are arrays.
  ASSERT_TRUE(groups.is_object());
  EXPECT_TRUE(groups.contains("av_first") && groups["av_first"].is_string());
  EXPECT_TRUE(groups.contains("av_second"));

  // Bought once and expired: its history and purchase are stored and keep it out after a restart.
  Offers().OnOfferPurchased("first");
  Offers().ExpireOffer("first");
  EXPECT_EQ(Stored(Store::PERSISTENCY__PURCHASED_OFFERS), Json::array({"first"}));
  EXPECT_EQ(Stored(Store::PERSISTENCY__HISTORIC_CRM_OFFERS)["first"]["purchaseCounter"], 1);
  // One minute is well within the offers' duration of 3600 seconds, so time alone does not end the
  // second offer.
  Restart(60.0);
  Offers().LoadOffers();
  EXPECT_EQ(ActiveIds(), std::vector<std::string>{"second"}) << "the second runs on after the restart";
  // The new experiment id rules out a refusal for a seen experiment. What remains is the history
  // of the id: one purchase against a purchaseCount of 1.
  Receive(Offer("first", "av_first_again"));
  EXPECT_EQ(ActiveIds(), std::vector<std::string>{"second"}) << "bought up to its limit";
  // GetShowCount answers one more than the stored show counter: first was shown once, so it gives
  // 2, and the refused offer did not raise it.
  EXPECT_EQ(Offers().GetShowCount("first"), 2);
}

TEST_F(PreferenceOfferServiceTest, TheOlderHistoryListIsMigratedOnceAndUnreadableCollectionsStartEmpty) {
  HistoricOffer a("a");
  a.showCounter = 3;
  nlohmann::ordered_json historic = nlohmann::ordered_json::object();
  historic["a"] = a;
  // The texts are put in place before the first Offers call, so the new service meets them as data
  // from an earlier run.
  preferences.strings[Store::PERSISTENCY__HISTORIC_CRM_OFFERS] = historic.dump();
  preferences.strings[Service::PERSISTENCY__HISTORIC_CRM_OFFERS_V1] = R"(["a", "b"])";
  preferences.strings[Store::PERSISTENCY__CRM_OFFERS] = "[{broken";
  Offers().LoadOffers();
  EXPECT_FALSE(preferences.HasKey(Service::PERSISTENCY__HISTORIC_CRM_OFFERS_V1));
  // The stored counter 3 gives 4. Had the old list overwritten the entry with a counter of 1, this
  // would be 2.
  EXPECT_EQ(Offers().GetShowCount("a"), 4) << "a keeps its own history";
  EXPECT_EQ(Offers().GetShowCount("b"), 2) << "b gets one with a show counter of 1";
  EXPECT_EQ(log.Count("Migrated historic offers list."), 1);
  EXPECT_TRUE(ActiveIds().empty());
  EXPECT_FALSE(log.Errors().empty()) << "the unreadable offers are reported";

  // The next write replaces the unreadable text; a second load migrates nothing.
  Receive(Offer("fresh", "av_fresh"));
  EXPECT_EQ(Stored(Store::PERSISTENCY__CRM_OFFERS).size(), 1u);
  Offers().LoadOffers();
  // The old key was removed by the first load, so the count stays at 1.
  EXPECT_EQ(log.Count("Migrated historic offers list."), 1);
}

TEST_F(PreferenceOfferServiceTest, TheGamesRequestsGoThroughTheRequestControllerWithTheirOwnRequestIds) {
  CRMAttributeMap attributes;
  attributes["request.custom.completed_level"] = "Level_Start_1";
  Offers().RequestOffer("av_level_complete_offer", attributes, OfferOverwrite::No, UseOfferState::No);
  ASSERT_EQ(offerService.sent.size(), 1u);
  const std::string id = offerService.LastId();
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(id.rfind("av_level_complete_offer_", 0), 0u);
  // The prefix has 24 characters and a GUID in text form 36, so the id is 60 long.
  EXPECT_EQ(id.size(), std::string("av_level_complete_offer_").size() + 36) << "the experiment and a GUID";
  ASSERT_EQ(offerService.sent[0].assignments.size(), 1u);
  EXPECT_EQ(offerService.sent[0].assignments[0].at("experiment"), "av_level_complete_offer");

  // The answer becomes a shown offer.
  offerService.Succeed(id, std::vector<CRMOffer>{Offer("level_pack", "av_level_complete_offer")});
  EXPECT_EQ(ActiveIds(), std::vector<std::string>{"level_pack"});
  EXPECT_EQ(dialogs, 1);

  // The assignment check and a game-wide request go the same way; the schedule is not served.
  Offers().RequestOfferAssignment("av_camp_entry_offer", attributes);
  EXPECT_EQ(assignments.requests.size(), 1u);
  Offers().RequestGameWideOffer("av_camp_entry_offer", attributes, OfferOverwrite::No, UseOfferState::No);
  // Only the game-wide request added an entry; the assignment check before it went to the
  // assignment service alone.
  ASSERT_EQ(offerService.sent.size(), 2u);
  EXPECT_EQ(offerService.sent[1].filter, "av_camp_entry_offer");
  Offers().RegisterScheduledOffer("av_camp_entry_offer_schedule", "av_camp_entry_offer_set");
  Offers().RequestOfferFromOfferSet("av_camp_entry_offer_set");
  // Still 2: neither registering the schedule nor asking for its set sends a request.
  EXPECT_EQ(offerService.sent.size(), 2u);
  EXPECT_TRUE(
      log.Contains("RegisterScheduledOffer is not implemented by this offer service (av_camp_entry_offer_schedule)"));
}

TEST_F(PreferenceOfferServiceTest, DebugClearingEmptiesEveryStoredCollection) {
  // An offer and a purchase come first, so that clearing has something to remove.
  Receive(Offer("first", "av_first"));
  Offers().OnOfferPurchased("first");
  Offers().Debug_ClearOffers();
  for (const char* key : {Store::PERSISTENCY__CRM_OFFERS, Store::PERSISTENCY__PURCHASED_OFFERS}) {
    SCOPED_TRACE(key);
    // The key is kept with an empty array; a removed key would read back as null. The two
    // histories are checked separately because their empty form is an object.
    EXPECT_EQ(Stored(key), Json::array());
  }
  for (const char* key :
       {Store::PERSISTENCY__HISTORIC_CRM_OFFERS, Store::PERSISTENCY__HISTORIC_CRM_SEEN_OFFER_GROUPS}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Stored(key), Json::object());
  }
}

}  // namespace
}  // namespace ashvale::crm_test

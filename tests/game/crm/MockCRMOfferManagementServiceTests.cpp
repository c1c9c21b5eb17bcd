// The local offer service over the game's timer service, frame by frame, with the game's rules,
// HUD, popup queue and save system replaced by recording stand-ins: which offers are admitted, how
// a shown offer runs its timer and its button, what a restart restores and what expires.

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "CRMTestSupport.h"
#include "core/EventDispatcher.h"
#include "game/crm/MockCRMOfferManagementService.h"
#include "game/crm/ModalCRMOfferBundleDefinition.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"

namespace ashvale::crm_test {
namespace {

using Service = MockCRMOfferManagementService;
using Record = SaveData_MockCRMOfferManagement;

// Stands for one answer of the offer service. The defaults give an hour, two shows and one
// purchase, and IsOneTime keeps the type's own default, so a test names only what it varies. Tests
// give separate offers separate experiment ids, because an experiment shown before blocks a later
// offer on its own.
CRMOffer Offer(const std::string& id, const std::string& experiment, double durationSeconds = 3600.0,
               const std::string& data = R"({"showCount": 2, "purchaseCount": 1})") {
  CRMOffer offer;
  offer.Id = id;
  offer.ExperimentId = experiment;
  offer.OfferType = "camp_entry_offer";
  offer.BundleId = "crm_offer_1";
  offer.Name = id;
  // Taken in seconds and converted, so the default 3600.0 is what RemainingTime reads right after
  // the offer is admitted.
  offer.Duration = DateTimeUtils::FromSeconds(durationSeconds);
  // One entry, which the log reports as "contains 1 items". A test that clears this list turns the
  // offer into a control group answer.
  offer.OfferedItems = R"([{"ItemId": "Dragon_Crimson_0", "Type": 4, "Amount": 1}])";
  offer.Price = 6;
  offer.Currency = "CNY";
  offer.Data = data;
  return offer;
}

// What the stand-ins saw.
struct Seen {
  std::vector<std::string> buttons;  // "show <id>" or "hide"
  // The definitions are kept by shared pointer, so a test can read their fields after the service
  // has handed them over.
  std::vector<std::shared_ptr<ModalCRMOfferBundleDefinition>> dialogs;
  int popupsHidden = 0;
  int saves = 0;
};

// The service is built on the first call of Offers(), not in the constructor, so a test can first
// fill the preferences, the stored record or the switches it reads. Restart drops the service, and
// the next Offers() builds another over the same stored state.
class CRMOfferServiceTest : public ::testing::Test {
 protected:
  // The analytics recorder is shared by the whole process, so events left by an earlier test would
  // be counted here unless cleared. The logger is raised because several tests look for Info
  // lines.
  CRMOfferServiceTest() : info(Logger::Factory::Create<Service>()) { AnalyticsRecorder::Clear(); }
  // The destructor body runs before any member is destroyed, so the service shuts down while its
  // timers, preferences and the hooks' targets still exist.
  ~CRMOfferServiceTest() override {
    if (service) service->Destroy();
  }

  // Returns the running service or builds it: hooks first, then the injected dependencies, then
  // Start. It does not call LoadOffers; a test that wants stored offers back calls that itself.
  Service& Offers() {
    if (service) return *service;
    Service::Hooks hooks;
    // The hooks capture the fixture, not values, so a later change to the invalid ids or to
    // canShow applies to a service that is already running.
    hooks.isValidOffer = [this](const AVCRMOffer& offer) { return !invalid.contains(offer.Id); };
    hooks.canShowPopup = [this](const std::string&) { return canShow; };
    hooks.localizedPrice = [](const std::string&) { return std::string("6 CNY"); };
    hooks.showButton = [this](const AVCRMOffer& offer) { seen.buttons.push_back("show " + offer.Id); };
    hooks.hideButton = [this] { seen.buttons.push_back("hide"); };
    hooks.showPopup = [this](std::shared_ptr<ModalCRMOfferBundleDefinition> dialog) { seen.dialogs.push_back(dialog); };
    hooks.hidePopup = [this] { ++seen.popupsHidden; };
    // The record goes through its stored form, as the save system keeps it.
    hooks.loadRecord = [this]() -> std::shared_ptr<Record> {
      // Nothing stored gives null, as on a first run. Otherwise a new Record is made from the
      // stored form, so a change to a loaded record reaches the stored one only through a save.
      return stored ? std::make_shared<Record>(*stored) : nullptr;
    };
    hooks.saveRecord = [this](std::shared_ptr<Record> record) {
      // Only the latest save is kept; the counter tells a test whether a save took place at all.
      stored = record->Export();
      ++seen.saves;
    };
    // Returns false and leaves the Json untouched, so the schedule gets no experiment data.
    hooks.schedule.experimentData = [](KvStoreManager::ExperimentType, KvStoreManager::Json&) { return false; };
    hooks.schedule.dragonPower = [] { return 0; };
    service = std::make_unique<Service>(std::move(hooks));
    // Matched by type, so the order in which the service lists its dependencies does not matter.
    // The timer service is taken from the clock at this moment, which is why Restart must have
    // replaced it before the next call of Offers().
    for (const ServiceDependency& dependency : service->Dependencies()) {
      if (dependency.Dependency() == TypeKey::Of<IPersistencyService>()) dependency.Inject(preferences);
      if (dependency.Dependency() == TypeKey::Of<ITimerService>()) dependency.Inject(*clock.timers);
      if (dependency.Dependency() == TypeKey::Of<ICRMOfferService>()) dependency.Inject(offerService);
      if (dependency.Dependency() == TypeKey::Of<ICRMAssignmentService>()) dependency.Inject(assignments);
    }
    service->Start();
    return *service;
  }
  // A new process some seconds later: engine, timers and service made again; the record and the
  // preferences stay.
  void Restart(double laterSeconds) {
    // The service goes first: clock.Start destroys the timer service that was injected into it.
    service->Destroy();
    service.reset();
    // The argument is worked out before Start tears the old engine down, so the new time counts
    // from the old clock. After 10 stepped seconds, Restart(5.0) begins 15 seconds past the first
    // start.
    clock.Start(clock.engine->clock().UtcNowSeconds() + laterSeconds);
    // Only what the hooks saw is reset. The analytics events and the log run on, so Events()
    // counts over all runs of a test.
    seen = {};
  }
  // Enters where an offer has already arrived, so no request to the scripted offer service is
  // needed.
  void Receive(const CRMOffer& offer) { Offers().OnNewOffer(offer); }
  // The keys are checked before they are read, so an event without a step or an offer id adds 0
  // instead of failing the lookup.
  int Events(const std::string& step, const std::string& offerId) {
    int count = 0;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      count += event.name == "crm_offer" && event.data.contains("step") && event.data.at("step") == step &&
               event.data.contains("offer_id") && event.data.at("offer_id") == offerId;
    return count;
  }
  // Keeps the order of the record's list, which the tests compare as well as the ids.
  std::vector<std::string> ActiveIds() {
    std::vector<std::string> ids;
    for (const auto& offer : Offers().Data().ActiveOffers) ids.push_back(offer->Id);
    return ids;
  }

  EngineWithTimers clock;
  MapPreferences preferences;
  ScriptedOfferService offerService;
  ScriptedAssignmentService assignments;
  InfoLines info;
  testing_support::LogCapture log;
  // Empty until the first save and kept over Restart. A test may also write it directly to set
  // what the next load finds.
  std::optional<QVSyncObject> stored;
  std::set<std::string> invalid;
  bool canShow = true;
  Seen seen;
  std::unique_ptr<Service> service;
};

TEST_F(CRMOfferServiceTest, AnAdmittedOfferIsShownWithItsTimerButtonAndDialogAndItsExperimentIsRecorded) {
  // An id without history reads 1, not 0. Once one show has ended the count reads 2, as later
  // tests check.
  EXPECT_EQ(Offers().GetShowCount("starter"), 1);
  Receive(Offer("starter", "av_starter"));
  EXPECT_TRUE(log.Contains("Creating offer starter from experiment av_starter contains 1 items"));
  ASSERT_EQ(ActiveIds(), std::vector<std::string>{"starter"});
  const auto offer = Offers().GetOfferWithID("starter");
  // The id, an underscore and 36 more characters: 8 + 36 = 44 here. Only the length and the prefix
  // are checked, since the rest is not known beforehand.
  EXPECT_EQ(offer->TimerId.size(), std::string("starter_").size() + 36);
  EXPECT_EQ(offer->TimerId.rfind("starter_", 0), 0u);
  EXPECT_TRUE(offer->IsShowed);
  EXPECT_EQ(offer->LocalizedPrice, "6 CNY");
  // No frame has run since the offer arrived, so the full hour is left.
  EXPECT_DOUBLE_EQ(offer->RemainingTime, 3600.0);
  EXPECT_EQ(seen.buttons, std::vector<std::string>{"show starter"});
  ASSERT_EQ(seen.dialogs.size(), 1u);
  EXPECT_EQ(seen.dialogs[0]->PrefabName, "ModalDialog_CRMOffer");
  EXPECT_TRUE(seen.dialogs[0]->isFirstTime);
  EXPECT_FALSE(seen.dialogs[0]->isFromShop);
  EXPECT_FALSE(seen.dialogs[0]->CloseWithExternalTap);
  EXPECT_TRUE(clock.timers->GetTimer(offer->TimerId).has_value());
  EXPECT_EQ(Events("visible", "starter"), 1);

  // The saved record holds the running offer and the experiment as seen.
  Record saved(*stored);
  ASSERT_EQ(saved.ActiveOffers.size(), 1u);
  EXPECT_EQ(saved.ActiveOffers[0]["Id"], "starter");
  ASSERT_EQ(saved.HistoricSeenOfferGroups.size(), 1u);
  EXPECT_EQ(saved.HistoricSeenOfferGroups[0].first, "av_starter");

  // The same offer again, or another offer of an experiment shown before, is not admitted.
  Receive(Offer("starter", "av_starter"));
  // A new id under the same experiment, so it is the experiment that keeps this one out.
  Receive(Offer("starter_v2", "av_starter"));
  EXPECT_EQ(ActiveIds(), std::vector<std::string>{"starter"});
  // One line after three arrivals: the two refused offers were turned away before they were
  // created.
  EXPECT_EQ(log.Count("Creating offer"), 1);
}

// A purchase holds the record's saves so that it is written with the grant: while held nothing is
// written, a reload reads the held record (the expiry reloads the offers), and the release hands
// over the record with the purchase and the expiry in it.
TEST_F(CRMOfferServiceTest, AHeldRecordIsNotWrittenIsReadBackAndIsHandedOverWithThePurchaseAndTheExpiry) {
  Receive(Offer("bought", "av_bought"));
  ASSERT_EQ(ActiveIds(), std::vector<std::string>{"bought"});
  // Taken after the offer's own saves, so the comparison covers only what happens while the record
  // is held.
  const int savesBefore = seen.saves;
  Offers().HoldRecordSaves();
  Offers().OnOfferPurchased("bought");
  // The default offer allows one purchase, so expiring it after that purchase takes it off the
  // active list.
  Offers().ExpireOffer("bought");
  EXPECT_EQ(seen.saves, savesBefore) << "nothing is written while held";
  EXPECT_TRUE(ActiveIds().empty()) << "the reload of the expiry read the held record, not the stored one";
  const std::shared_ptr<Record> held = Offers().ReleaseHeldRecord();
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->ActiveOffers.empty());
  EXPECT_EQ(held->PurchasedOffers, std::vector<std::string>{"bought"});
  EXPECT_EQ(Record(*stored).ActiveOffers.size(), 1u) << "the stored record waits for the purchase's save set";
  EXPECT_EQ(Offers().ReleaseHeldRecord(), nullptr) << "released once";

  // Released, the record saves as before.
  Offers().SyncSaveData();
  EXPECT_EQ(seen.saves, savesBefore + 1);
  EXPECT_TRUE(Record(*stored).ActiveOffers.empty());
}

TEST_F(CRMOfferServiceTest, OffersTheGameRulesOutOrThatAreUsedUpAreNotAdmitted) {
  invalid.insert("invalid");
  Receive(Offer("invalid", "av_a"));
  // The validity hook accepts this one; the empty experiment id is the only thing that sets it
  // apart.
  Receive(Offer("no_experiment", ""));
  EXPECT_TRUE(ActiveIds().empty());

  // Shown to its end once, with one show allowed: not again, even under a new experiment.
  const auto oneTime = [](const std::string& id, const std::string& experiment, const std::string& data) {
    CRMOffer offer = Offer(id, experiment, 3600.0, data);
    offer.IsOneTime = true;
    return offer;
  };
  Receive(oneTime("once", "av_b", R"({"showCount": 1})"));
  // The single allowed show ends here and the count goes from 1 to 2, past the limit of 1.
  Offers().ExpireOffer("once");
  EXPECT_TRUE(ActiveIds().empty());
  EXPECT_EQ(Offers().GetShowCount("once"), 2);
  // The new experiment av_c rules out the experiment check as the cause of the refusal.
  Receive(oneTime("once", "av_c", R"({"showCount": 1})"));
  EXPECT_TRUE(ActiveIds().empty());
  // With a cool-down still running neither.
  const std::string cooling = R"({"showCount": 5, "cooldownAfterPrevious": 600})";
  // Five shows are allowed, so after one of them only the cool-down can refuse the offer.
  Receive(oneTime("cooling", "av_d", cooling));
  Offers().ExpireOffer("cooling");
  // A refused offer must not mark its experiment as shown: the same av_e has to be admitted below.
  Receive(oneTime("cooling", "av_e", cooling));
  EXPECT_TRUE(ActiveIds().empty());
  // 601 frames of one second pass the 600-second cool-down by one.
  clock.Seconds(601);
  Receive(oneTime("cooling", "av_e", cooling));
  EXPECT_EQ(ActiveIds(), std::vector<std::string>{"cooling"}) << "once the cool-down ran out";
}

TEST_F(CRMOfferServiceTest, AControlGroupAnswerIsCountedOnceAndNeverShown) {
  CRMOffer control = Offer("control_offer", "av_control");
  // Without items the answer stands for the control group: it is counted but gives nothing to
  // show.
  control.OfferedItems.clear();
  Receive(control);
  Receive(control);
  EXPECT_TRUE(ActiveIds().empty());
  EXPECT_TRUE(seen.dialogs.empty());
  EXPECT_EQ(Events("control", "control_offer"), 1);
  EXPECT_EQ(Offers().GetShowCount("control_offer"), 2) << "its show counter rose once";
}

TEST_F(CRMOfferServiceTest, AnOfferThatMayBeBoughtTwiceStaysActiveAfterTheFirstPurchase) {
  Receive(Offer("double", "av_double", 3600.0, R"({"showCount": 1, "purchaseCount": 2})"));
  clock.Seconds(10);
  Offers().OnOfferPurchased("double");
  // The same call that removes a used-up offer keeps this one, because one of its two purchases is
  // left.
  Offers().ExpireOffer("double");
  EXPECT_EQ(ActiveIds(), std::vector<std::string>{"double"});
  EXPECT_TRUE(log.Contains("Offer purchased 1 times, can be purchased total of 2."));
  Offers().OnOfferPurchased("double");
  Offers().ExpireOffer("double");
  EXPECT_TRUE(ActiveIds().empty()) << "the second purchase used it up";
  // The id is listed once although it was bought twice.
  EXPECT_EQ(Record(*stored).PurchasedOffers, std::vector<std::string>{"double"});
  EXPECT_EQ(seen.buttons.back(), "hide");
}

TEST_F(CRMOfferServiceTest, AOneTimeOfferShowsItsDialogOnlyAndExpiresOnceAtTheNextLoad) {
  CRMOffer once = Offer("one_time", "av_one_time");
  once.IsOneTime = true;
  Receive(once);
  EXPECT_EQ(seen.dialogs.size(), 1u);
  EXPECT_TRUE(seen.buttons.empty()) << "no button";
  // The timer service returns no list at all, rather than an empty one, when it holds no timer.
  EXPECT_FALSE(clock.timers->GetTimerIDList().has_value()) << "no timer";
  EXPECT_EQ(Offers().GetOffers().size(), 1u);

  // Five seconds are far inside the offer's hour, so it is the load that ends it, not the time.
  Restart(5.0);
  Offers().LoadOffers();
  EXPECT_TRUE(ActiveIds().empty());
  EXPECT_EQ(Events("expired", "one_time"), 1);
  // Ending at the load counts as one finished show, from 1 to 2.
  EXPECT_EQ(Offers().GetShowCount("one_time"), 2);
  EXPECT_TRUE(Record(*stored).ActiveOffers.empty());
}

TEST_F(CRMOfferServiceTest, TimedOffersRunAgainAfterARestartAndExpireWhenTheirTimeIsUp) {
  Receive(Offer("first", "av_first", 3600.0));
  Receive(Offer("second", "av_second", 7200.0));
  ASSERT_EQ(ActiveIds(), (std::vector<std::string>{"first", "second"}));

  // The clock moves on by 600 s while nothing runs, so 3600 becomes 3000 and 7200 becomes 6600.
  // The offers and their timers must both agree with that.
  Restart(600.0);
  Offers().LoadOffers();
  EXPECT_EQ(seen.buttons, std::vector<std::string>{"show first"}) << "the first in the list is on the button";
  const auto first = Offers().GetOfferWithID("first");
  const auto second = Offers().GetOfferWithID("second");
  EXPECT_NEAR(first->RemainingTime, 3000.0, 1.0);
  EXPECT_NEAR(second->RemainingTime, 6600.0, 1.0);
  EXPECT_NEAR(clock.timers->GetTimer(first->TimerId)->RemainingTime, 3000.0, 1.0);
  EXPECT_NEAR(clock.timers->GetTimer(second->TimerId)->RemainingTime, 6600.0, 1.0);

  // The timer ticks the offer's events, then ends it.
  std::vector<std::string> expiredEvents;
  int updates = 0;
  // Both listeners capture locals by reference and are registered with a dispatcher that outlives
  // the test, so they are removed before the locals go.
  const EventDispatcher::EventDispatchAction onUpdate(
      [&](const std::string&, const EventDispatcher::Payload&) { ++updates; });
  const EventDispatcher::EventDispatchAction onExpire([&](const std::string&, const EventDispatcher::Payload& payload) {
    expiredEvents.push_back(std::any_cast<std::string>(payload.at(ICRMOfferManagementService::EVENT_KEY__OFFER_ID)));
  });
  const auto updateRef = EventDispatcher::AddEventListener(ICRMOfferManagementService::EVENT__OFFER_UPDATE, onUpdate);
  const auto expireRef = EventDispatcher::AddEventListener(ICRMOfferManagementService::EVENT__OFFER_EXPIRE, onExpire);
  // Five seconds beyond the first offer's 3000. The second still has 6600 - 3005 = 3595 s.
  clock.Seconds(3005);
  EventDispatcher::RemoveEventListener(ICRMOfferManagementService::EVENT__OFFER_UPDATE, *updateRef);
  EventDispatcher::RemoveEventListener(ICRMOfferManagementService::EVENT__OFFER_EXPIRE, *expireRef);
  // A loose lower bound over 3005 frames: it shows that the updates keep coming without fixing
  // their rate.
  EXPECT_GT(updates, 1000);
  EXPECT_EQ(expiredEvents, std::vector<std::string>{"first"});
  EXPECT_TRUE(log.Contains("Offer timer expired removing offer."));
  EXPECT_EQ(ActiveIds(), std::vector<std::string>{"second"});
  EXPECT_EQ(Events("expired", "first"), 1);

  // A run after the second's end expires it as the offers load.
  Restart(7200.0);
  Offers().LoadOffers();
  EXPECT_TRUE(ActiveIds().empty());
  EXPECT_EQ(Events("expired", "second"), 1);
  EXPECT_EQ(seen.buttons.back(), "hide");
}

TEST_F(CRMOfferServiceTest, AnOfferThatMayNotShowYetWaitsUnshownForALaterLoad) {
  canShow = false;
  Receive(Offer("camp_entry", "av_camp"));
  // The count includes the waiting offer, while GetOffers leaves it out until it has been shown.
  EXPECT_EQ(Offers().GetOffersCount(), 1);
  EXPECT_TRUE(Offers().GetOffers().empty());
  EXPECT_TRUE(seen.dialogs.empty());
  EXPECT_FALSE(Offers().ShowOffer(nullptr));

  canShow = true;
  // The offer comes back from the stored record, so it must have been saved although it was not
  // shown.
  Restart(30.0);
  canShow = true;
  Offers().LoadOffers();
  EXPECT_EQ(Offers().GetOffers().size(), 1u);
  EXPECT_EQ(seen.dialogs.size(), 1u);
  EXPECT_EQ(seen.buttons, std::vector<std::string>{"show camp_entry"});
}

TEST_F(CRMOfferServiceTest, ThePendingPurchaseOfferIsKeptAndClearedWithItsStoredCopy) {
  Receive(Offer("starter", "av_starter"));
  Offers().SetPendingPurchaseOffer(Offers().GetOfferWithID("starter"));
  ASSERT_NE(Offers().GetLastPendingPurchaseOffer(), nullptr);
  EXPECT_EQ(Offers().GetLastPendingPurchaseOffer()->Id, "starter");
  // Null clears the offer in memory and its key in the preferences. If the key stayed, a later
  // purchase could pick up the old offer.
  Offers().SetPendingPurchaseOffer(nullptr);
  EXPECT_EQ(Offers().GetPendingPurchaseOffer(), nullptr);
  EXPECT_EQ(Offers().GetLastPendingPurchaseOffer(), nullptr) << "a settled purchase is not taken for a later one";
  EXPECT_FALSE(preferences.HasKey(Service::PERSISTENCY__PENDING_PURCHASE_OFFER));
}

TEST_F(CRMOfferServiceTest, OlderPreferencesAreImportedOnceAndADamagedRecordIsNotSavedOver) {
  // Written before the first call of Offers(), so the service meets these keys when it first
  // loads.
  preferences.strings[Record::PurchasedOffersKey] = R"(["bought_before"])";
  preferences.strings[Service::PERSISTENCY__HISTORIC_CRM_OFFERS_V1] = R"(["seen_before"])";
  Offers().LoadOffers();
  EXPECT_TRUE(preferences.GetBool(Service::PERSISTENCY__MIGRATE_CRM_DATA, false));
  EXPECT_FALSE(preferences.HasKey(Record::PurchasedOffersKey));
  EXPECT_FALSE(preferences.HasKey(Service::PERSISTENCY__HISTORIC_CRM_OFFERS_V1));
  EXPECT_EQ(Record(*stored).PurchasedOffers, std::vector<std::string>{"bought_before"});
  // An id from the old historic list counts as shown once, hence 2 and not 1.
  EXPECT_EQ(Offers().GetShowCount("seen_before"), 2);
  EXPECT_EQ(log.Count("Migrated historic offers list."), 1);

  // A stored collection that does not read: the offers start empty and the record stays as stored.
  SyncData_MockCRMOfferManagement damaged;
  // Text that does not parse as JSON, in place of the list of active offers.
  damaged.SetValue(SyncData_MockCRMOfferManagement::ActiveOffers, QVSyncValue(std::string("[{broken")));
  stored = damaged;
  // Clears the lines of the first load, so an error found below comes from the damaged record.
  log.Clear();
  Restart(10.0);
  Offers().LoadOffers();
  EXPECT_TRUE(ActiveIds().empty());
  EXPECT_FALSE(log.Errors().empty()) << "reported";
  // An admitted offer normally leads to a save. Here that save must not happen, or the damaged
  // data would be replaced by a record that lacks it.
  Receive(Offer("starter", "av_starter"));
  EXPECT_EQ(stored->GetString(SyncData_MockCRMOfferManagement::ActiveOffers), std::string("[{broken"));
}

}  // namespace
}  // namespace ashvale::crm_test

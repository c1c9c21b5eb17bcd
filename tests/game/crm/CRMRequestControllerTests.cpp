// The offer request queue against scripted offer and assignment services, frame by frame over the
// game's timer service: one request in flight, the assignment state rule, retries after 4, 9 and
// 16 s, permanent failures, and a queue that survives a restart with its request ids.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CRMTestSupport.h"
#include "game/crm/CRMRequestController.h"
#include "support/LogCapture.h"

namespace ashvale::crm_test {
namespace {

using State = OfferAssignmentState;

// Runs the real controller over scripted services and preferences kept in memory. The controller
// is built on first use, so a test can prepare stored preferences before it reads them.
class CRMRequestControllerTest : public ::testing::Test {
 protected:
  // `logger` is declared before `info`, so it is already bound when `info` is built from it.
  CRMRequestControllerTest() : logger(Logger::Factory::Create("CRMRequestControllerTest")), info(logger) {}

  CRMRequestController& Controller() {
    if (!controller)
      controller = std::make_unique<CRMRequestController>(preferences, offers, assignments, *clock.timers, logger);
    return *controller;
  }
  // A new process: the controller and the timer service are made again over the same preferences.
  void Restart() {
    // The controller holds a reference to the timer service, which the next line makes anew, so it
    // has to go first. The new run starts 60 seconds after the old one stopped.
    controller.reset();
    clock.Start(clock.engine->clock().UtcNowSeconds() + 60.0);
  }
  // By default a request does not wait for the assignment state and does not overwrite a queued
  // one.
  void Queue(const std::string& experiment, bool useOfferState = false, bool overwrite = false) {
    Controller().RequestOffer(experiment, false, useOfferState, CRMAttributeMap{{"request.custom.gem_count", 5}},
                              overwrite);
  }
  std::vector<std::string> QueuedExperiments() {
    std::vector<std::string> names;
    for (const OfferRequest& request : Controller().Queue()) names.push_back(request.experimentID);
    return names;
  }
  // A variant that is not a control group, with no data attached, is the shortest way to the state
  // that lets waiting requests go.
  void CanSeeOffers() {
    Controller().RequestOfferAssignment("av_camp_entry_offer", {});
    assignments.Answer("variant_a", "");
  }

  EngineWithTimers clock;
  MapPreferences preferences;
  ScriptedOfferService offers;
  ScriptedAssignmentService assignments;
  Logger& logger;
  InfoLines info;
  testing_support::LogCapture log;
  // Declared last and so destroyed first, while the services, preferences and timers it refers to
  // are still alive.
  std::unique_ptr<CRMRequestController> controller;
};

TEST_F(CRMRequestControllerTest, OneRequestIsInFlightAndOverwriteKeepsOnlyThePendingOne) {
  CanSeeOffers();
  Queue("av_level_complete_offer");
  Queue("av_level_complete_offer");
  EXPECT_EQ(QueuedExperiments().size(), 2u) << "without overwrite the same experiment queues twice";
  ASSERT_EQ(offers.sent.size(), 1u) << "the second waits for the first's answer";
  EXPECT_EQ(offers.sent[0].assignments, (CRMAssignmentList{{{"experiment", "av_level_complete_offer"}}}));
  const std::string pending = offers.LastId();

  // Overwriting drops the waiting second request and adds a new one, so the count stays at 2
  // instead of growing to 3. The first is spared because its answer is still to come.
  Queue("av_level_complete_offer", false, true);
  ASSERT_EQ(Controller().Queue().size(), 2u);
  EXPECT_EQ(Controller().Queue()[0].GetRequestId(), pending) << "the request in flight stays";
  EXPECT_NE(Controller().Queue()[1].GetRequestId(), pending);

  offers.Succeed(pending);
  EXPECT_EQ(Controller().Queue().size(), 1u);
  ASSERT_EQ(offers.sent.size(), 2u) << "the answer sends the next";
  EXPECT_EQ(offers.LastId(), Controller().Queue()[0].GetRequestId());
  EXPECT_TRUE(log.Contains("Removed Offer From Queue Successfully " + pending));
}

TEST_F(CRMRequestControllerTest, RequestsThatNeedTheAssignmentWaitUntilThePlayerMaySeeOffers) {
  Controller().RequestOfferAssignment("av_camp_entry_offer", {});
  assignments.Fail();
  EXPECT_EQ(Controller().State(), State::AssignmentFailed);
  Queue("A", true);
  EXPECT_TRUE(offers.sent.empty());
  EXPECT_TRUE(log.Contains("Postponed from requesting offer. State: AssignmentFailed"));
  Queue("B", false);
  ASSERT_EQ(offers.sent.size(), 1u);
  // A request id starts with its experiment name and an underscore; rfind at position 0 is a plain
  // prefix test.
  EXPECT_EQ(offers.sent[0].requestId.rfind("B_", 0), 0u) << "B does not wait for the state";
  EXPECT_TRUE(log.Contains("Requesting offer B ignored state. State: AssignmentFailed"));
  // B was sent past A, which was queued earlier: a waiting request does not block those behind it
  // that need no state.
  offers.Succeed(offers.LastId());
  EXPECT_EQ(offers.sent.size(), 1u) << "A still waits";

  // A failed check may run again; its answer lets A go.
  CanSeeOffers();
  ASSERT_EQ(offers.sent.size(), 2u);
  EXPECT_EQ(offers.sent[1].requestId.rfind("A_", 0), 0u);
}

TEST_F(CRMRequestControllerTest, TheAssignmentAnswerDecidesWhetherThePlayerMaySeeOffers) {
  struct Case {
    const char* variant;
    const char* data;
    State state;
  };
  // A control variant decides on its own, in any letter case, even against "isControl": false. An
  // empty variant fails. Otherwise isControl must be a real boolean: a string or null fails, and
  // text that is not JSON leaves the check unanswered.
  const Case cases[] = {
      {"control", "", State::CannotSeeOffers},
      {"HoldOut", "", State::CannotSeeOffers},
      {"CONTROL", R"({"isControl": false})", State::CannotSeeOffers},
      {"", R"({"isControl": false})", State::AssignmentFailed},
      {"variant_a", "", State::CanSeeOffers},
      {"variant_a", R"({"colour": "red"})", State::CanSeeOffers},
      {"variant_a", R"({"isControl": false})", State::CanSeeOffers},
      {"variant_a", R"({"isControl": true})", State::CannotSeeOffers},
      {"variant_a", R"({"isControl": "false"})", State::AssignmentFailed},
      {"variant_a", R"({"isControl": null})", State::AssignmentFailed},
      {"variant_a", R"(not json isControl)", State::Assigning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " / " + c.data);
    // A settled state would refuse a new check, so each row starts with a new controller.
    controller.reset();
    Controller().RequestOfferAssignment("av_camp_entry_offer", {});
    EXPECT_EQ(Controller().State(), State::Assigning);
    assignments.Answer(c.variant, c.data);
    EXPECT_EQ(Controller().State(), c.state);
  }
  // A settled answer is final for the run: neither a new check nor a late answer changes it.
  controller.reset();
  CanSeeOffers();
  // The scripted service has kept the requests of all rows above, so the count is compared with
  // this value and not with a fixed number.
  const std::size_t asked = assignments.requests.size();
  Controller().RequestOfferAssignment("av_camp_entry_offer", {});
  assignments.Answer("control", "");
  EXPECT_EQ(assignments.requests.size(), asked);
  EXPECT_EQ(Controller().State(), State::CanSeeOffers);
}

TEST_F(CRMRequestControllerTest, FailedRequestsAreRetriedAfterFourNineAndSixteenSecondsAtMostThreeTimes) {
  CanSeeOffers();
  Queue("av_level_complete_offer");
  ASSERT_EQ(offers.sent.size(), 1u);
  // The delays are the squares of 2, 3 and 4. The next would be 25, which is why that text is
  // looked for further down and must be absent.
  for (const int delay : {4, 9, 16}) {
    SCOPED_TRACE(delay);
    const std::size_t before = offers.sent.size();
    offers.Fail(offers.LastId());
    EXPECT_EQ(log.Count("again in " + std::to_string(delay) + " seconds!"), 1);
    // One second short of the delay nothing may be sent. The 3 seconds that follow go 2 past it,
    // which leaves room for the timer's own step.
    clock.Seconds(delay - 1);
    EXPECT_EQ(offers.sent.size(), before) << "not before the delay";
    clock.Seconds(3);
    EXPECT_EQ(offers.sent.size(), before + 1) << "sent again once the delay ran out";
  }
  const std::size_t sent = offers.sent.size();
  offers.Fail(offers.LastId());
  // Longer than the 25 seconds a further retry would take, so a wrongly scheduled one would show.
  clock.Seconds(60);
  EXPECT_EQ(offers.sent.size(), sent) << "a fourth failure schedules nothing";
  EXPECT_EQ(log.Count("again in 25 seconds!"), 0);
  ASSERT_EQ(Controller().Queue().size(), 1u) << "the request stays queued";

  // The next request dispatches again, from the first attempt.
  Queue("av_loyalty_offer");
  EXPECT_EQ(offers.sent.size(), sent + 1);
  // The old request is still at the head, so it is the one sent and not the one just queued.
  EXPECT_EQ(offers.sent.back().requestId, Controller().Queue()[0].GetRequestId());
  offers.Fail(offers.LastId());
  // The count covers the whole test: once in the loop and once now, which shows that the attempts
  // start again from the first.
  EXPECT_EQ(log.Count("again in 4 seconds!"), 2);
}

TEST_F(CRMRequestControllerTest, PlatformNotFoundRemovesTheRequestAtOnceAndMovesOn) {
  CanSeeOffers();
  Queue("A");
  Queue("B");
  const std::string first = offers.LastId();
  offers.Fail(first, CRMRequestController::ERROR_PLATFORM_NOT_FOUND);
  EXPECT_EQ(QueuedExperiments(), std::vector<std::string>{"B"});
  ASSERT_EQ(offers.sent.size(), 2u) << "the next is sent without waiting";
  EXPECT_TRUE(log.Contains("Offer Request Failed. Removing from Queue: " + first + " - PLATFORM_NOT_FOUND."));
  clock.Seconds(30);
  EXPECT_EQ(offers.sent.size(), 2u) << "and nothing is retried";
  // The 30 seconds above exceed the first retry delay of 4, so a retry would have been seen.
  EXPECT_EQ(log.Count("again in"), 0);
}

TEST_F(CRMRequestControllerTest, TheOffersOfAnAnswerGoToTheSubscribersInOrder) {
  std::vector<std::string> received;
  // Kept as a named object because the same listener has to be passed again to remove it.
  const QuorAction<const CRMOffer&> listener([&](const CRMOffer& offer) { received.push_back(offer.Id); });
  Controller().OnNewOffer.AddListener(listener);
  CRMOffer a;
  a.Id = "offer_a";
  CRMOffer b;
  b.Id = "offer_b";

  Queue("first");
  Queue("second");
  offers.Succeed(offers.LastId(), std::vector<CRMOffer>{a, b});
  EXPECT_EQ(received, (std::vector<std::string>{"offer_a", "offer_b"}));
  offers.Succeed(offers.LastId(), std::nullopt);
  EXPECT_EQ(received.size(), 2u) << "an answer without offers raises nothing";
  EXPECT_TRUE(Controller().Queue().empty());
  // The listener refers to a local of this test, while the controller lives on in the fixture, so
  // it must be removed before the test ends.
  Controller().OnNewOffer.RemoveListener(listener);
}

TEST_F(CRMRequestControllerTest, AQueueReadBackAfterARestartIsSentInOrderAndMatchedByItsStoredIds) {
  Controller().RequestOfferAssignment("av_camp_entry_offer", {});  // no answer: Assigning
  Queue("A", true);
  Queue("B", true);
  Queue("C", true);
  EXPECT_TRUE(offers.sent.empty());
  // A copy, since the restart destroys the controller that owns the queue.
  const std::vector<OfferRequest> stored = Controller().Queue();
  // Read before the restart: the queue has to be stored as requests come in, not when the
  // controller goes away.
  EXPECT_NE(preferences.GetString(CRMRequestController::PERSISTENCY__REQUEST_QUEUE_KEY, "").find("\"B\""),
            std::string::npos);

  Restart();
  EXPECT_EQ(Controller().State(), State::Init) << "the state is not kept";
  ASSERT_EQ(Controller().Queue().size(), 3u);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(Controller().Queue()[i].GetRequestId(), stored[i].GetRequestId());
    EXPECT_EQ(Controller().Queue()[i].attributes.at("request.custom.gem_count"), 5);
  }
  Controller().RequestNext();
  EXPECT_TRUE(offers.sent.empty()) << "each still waits for the state";
  CanSeeOffers();
  ASSERT_EQ(offers.sent.size(), 1u);
  EXPECT_EQ(offers.LastId(), stored[0].GetRequestId());

  // The answer to B's id, when B is not the one in flight, removes B and no other request.
  offers.Succeed(stored[1].GetRequestId());
  EXPECT_EQ(QueuedExperiments(), (std::vector<std::string>{"A", "C"}));
  ASSERT_EQ(offers.sent.size(), 2u);
  EXPECT_EQ(offers.LastId(), stored[0].GetRequestId()) << "A is sent again, being first";

  // A second answer while nothing waits changes nothing.
  offers.Succeed(offers.LastId());
  EXPECT_EQ(QueuedExperiments(), std::vector<std::string>{"C"});
  const std::size_t sent = offers.sent.size();
  Restart();
  (void)Controller();
  // The controller was built by the line above so that it can hear this answer. C is queued again
  // but not in flight, so even its correct id must not remove it.
  offers.Succeed(stored[2].GetRequestId());
  EXPECT_EQ(QueuedExperiments(), std::vector<std::string>{"C"});
  EXPECT_EQ(offers.sent.size(), sent);
  EXPECT_TRUE(log.Contains("arrived while no request was pending"));
}

TEST_F(CRMRequestControllerTest, StoredQueuesThatDoNotReadStartEmptyAndTheOlderQueueIsReissuedOnce) {
  // Three ways to be unreadable: broken JSON, an object where a list is expected, and a field of
  // the wrong type.
  for (const char* text : {"{not json", R"({"experimentID": "A"})", R"([{"experimentID": 4}])"}) {
    SCOPED_TRACE(text);
    preferences.strings[CRMRequestController::PERSISTENCY__REQUEST_QUEUE_KEY] = text;
    // The stored text is read when a controller is built, so the old one has to go after the text
    // is replaced.
    controller.reset();
    // Without this the errors of an earlier text would satisfy the check for the next one.
    log.Clear();
    EXPECT_TRUE(Controller().Queue().empty());
    EXPECT_FALSE(log.Errors().empty()) << "reported";
  }

  preferences.strings[CRMRequestController::PERSISTENCY__REQUEST_QUEUE_KEY_V1] =
      R"([{"eventName": "av_welcome_back_offer", "eventValue": "3"}, {"eventName": "unknown", "eventValue": ""}])";
  Controller().MigrateV1Requests();
  // Removing the old key is what keeps the second call from queueing the same requests again.
  EXPECT_FALSE(preferences.HasKey(CRMRequestController::PERSISTENCY__REQUEST_QUEUE_KEY_V1));
  EXPECT_EQ(log.Count("Migrated persisted requests."), 1);
  Controller().MigrateV1Requests();
  EXPECT_EQ(log.Count("Migrated persisted requests."), 1) << "without the key nothing happens";
}

}  // namespace
}  // namespace ashvale::crm_test

// The local stand-ins of the parent company's CRM services: each call only logs its line, the
// player id is "mock" at once, and no request is ever answered.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "services/MockBxidService.h"
#include "services/MockCRMAssignmentService.h"
#include "services/MockCRMAttributeManagementService.h"
#include "services/MockCRMOfferService.h"
#include "services/MockCRMUserSegmentationService.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

TEST(MockCRMServicesTest, EachCallLogsItsLineAndNothingIsEverAnswered) {
  MockCRMOfferService offers;
  MockCRMAssignmentService assignments;
  MockCRMUserSegmentationService segments;
  MockCRMAttributeManagementService attributes;
  int answers = 0;
  const QuorAction<const OfferRequestSuccessEventArgs&> onOffer(
      [&](const OfferRequestSuccessEventArgs&) { ++answers; });
  const QuorAction<const OfferRequestFailEventArgs&> onOfferFail([&](const OfferRequestFailEventArgs&) { ++answers; });
  const QuorAction<const AssignmentSuccessEventArgs&> onAssigned([&](const AssignmentSuccessEventArgs&) { ++answers; });
  const QuorAction<const AssignmentFailEventArgs&> onAssignFail([&](const AssignmentFailEventArgs&) { ++answers; });
  offers.OfferRequestSuccess.AddListener(onOffer);
  offers.OfferRequestFail.AddListener(onOfferFail);
  assignments.AssignmentSuccess.AddListener(onAssigned);
  assignments.AssignmentFail.AddListener(onAssignFail);

  struct Case {
    const char* line;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"[MockCRMOfferService] RequestOffer", [&] { offers.RequestOffer("r1", {}, {}); }},
      {"[MockCRMOfferService] RequestGameWideOffer", [&] { offers.RequestGameWideOffer("r2", "av", {}, {}); }},
      {"[MockCRMAssignmentService] RequestAssignment", [&] { assignments.RequestAssignment("r3", {}, {}); }},
      {"[MockCRMUserSegmentationService] MockCRMUserSegmentationService",
       [&] {
         segments.FetchUserSegments([&](const std::vector<std::string>&) { ++answers; },
                                    [&](const std::string&) { ++answers; });
       }},
      {"[MockCRMUserSegmentationService] GetUserSegments", [&] { EXPECT_TRUE(segments.GetUserSegments().empty()); }},
      {"[MockCRMUserSegmentationService] DBG_AddSegmentsToLocalCache",
       [&] { segments.DBG_AddSegmentsToLocalCache({"VOROD_USER"}); }},
      {"[MockCRMUserSegmentationService] DBG_ClearLocalUserSegmentsCache",
       [&] { segments.DBG_ClearLocalUserSegmentsCache(); }},
      {"[MockCRMAttributeManagementService] SetAttribute", [&] { attributes.SetAttribute("tier", "gold"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    testing_support::LogCapture log;
    c.call();
    EXPECT_EQ(log.Count(c.line), 1);
  }
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(segments.GetUserSegments().empty()) << "no segment was kept";
  offers.OfferRequestSuccess.RemoveListener(onOffer);
  offers.OfferRequestFail.RemoveListener(onOfferFail);
  assignments.AssignmentSuccess.RemoveListener(onAssigned);
  assignments.AssignmentFail.RemoveListener(onAssignFail);
}

TEST(MockCRMServicesTest, ThePlayerIdIsMockBeforeGetBxidReturnsAndNeverFails) {
  MockBxidService bxid;
  std::string id;
  bool failed = false;
  bxid.GetBXID([&](const std::string& answer) { id = answer; }, [&](const std::string&) { failed = true; });
  EXPECT_EQ(id, "mock");
  EXPECT_FALSE(failed);
  bxid.GetBXID(nullptr, nullptr);  // no callback: nothing to call
}

}  // namespace
}  // namespace ashvale

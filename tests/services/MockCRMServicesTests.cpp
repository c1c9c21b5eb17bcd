// The local stand-ins of the parent company's CRM services: each call only logs its line, the
// player id is the install's own at once, and no request is ever answered.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "services/MockBxidService.h"
#include "services/MockCRMAssignmentService.h"
#include "services/MockCRMAttributeManagementService.h"
#include "services/MockCRMOfferService.h"
#include "services/MockCRMUserSegmentationService.h"
#include "support/LogCapture.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

// Listeners and callbacks all raise one counter. Each row then makes one call under its own log
// capture and expects its line exactly once, and the counter must still be 0 after the last row.
TEST(MockCRMServicesTest, EachCallLogsItsLineAndNothingIsEverAnswered) {
  MockCRMOfferService offers;
  MockCRMAssignmentService assignments;
  MockCRMUserSegmentationService segments;
  MockCRMAttributeManagementService attributes;
  int answers = 0;
  // Kept in named variables because the same actions are handed to RemoveListener at the end. They
  // capture the local counter by reference, so they must not stay registered after the test.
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
         // The expected line for this call repeats the class name where the other rows have the
         // method's name.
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
    // Created inside the loop, so a line logged by an earlier row cannot add to this row's count.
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

// Keeps the texts written to it.
class TextPreferences final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  // Keeps the text in memory and ignores the flush argument; a second write to the same key
  // replaces the first.
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    texts[std::string(key)] = std::string(value);
  }
  // The map compares std::string keys only, so the view has to be copied into a string for the
  // lookup.
  bool HasKey(std::string_view key) const override { return texts.contains(std::string(key)); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto found = texts.find(std::string(key));
    return found == texts.end() ? std::string(fallback) : found->second;
  }
  // Public so that the test can read directly what was stored.
  std::map<std::string, std::string> texts;
};

// Returns the id the callback delivers. The callbacks write to locals of this function, so this
// relies on the answer arriving before GetBXID returns; without one the result is an empty string.
std::string AskBxid(MockBxidService& bxid) {
  std::string id;
  bool failed = false;
  bxid.GetBXID([&](const std::string& answer) { id = answer; }, [&](const std::string&) { failed = true; });
  EXPECT_FALSE(failed);
  return id;
}

TEST(MockCRMServicesTest, EachInstallHasAPlayerIdOfItsOwnKeptInItsPreferencesAndAnsweredAtOnce) {
  // Removes services left by earlier tests. With a preference store still loaded, both mocks below
  // could read the same stored id, and the check that they differ would fail.
  ServiceLocator::Instance().Destroy();
  {
    // Without a preference store: an id for the process, another for another process.
    MockBxidService first;
    MockBxidService second;
    const std::string id = AskBxid(first);
    EXPECT_TRUE(id.starts_with(MockBxidService::kPrefix)) << id;
    // After the prefix come exactly 32 more characters.
    EXPECT_EQ(id.size(), std::string(MockBxidService::kPrefix).size() + 32);
    EXPECT_EQ(AskBxid(first), id) << "the same id on every ask";
    EXPECT_NE(AskBxid(second), id) << "never one id for two installs";
    first.GetBXID(nullptr, nullptr);  // no callback: nothing to call
  }

  // With one: made once, stored, and read back by the next start of the same install.
  const auto installA = std::make_shared<TextPreferences>();
  const auto installB = std::make_shared<TextPreferences>();
  std::string idOfA;
  // Three starts: the first of install A makes and stores an id, the second must read that id back
  // through a new MockBxidService, and the one of install B must come to a different id.
  for (const auto& install : {installA, installA, installB}) {
    ServiceBatch batch;
    batch.Add<IPersistencyService>(install);
    // The store has to be loaded before the id is asked for, since the mock is not handed it
    // directly.
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    MockBxidService bxid;
    const std::string id = AskBxid(bxid);
    EXPECT_EQ(install->texts.at(MockBxidService::kPreference), id);
    // True in the first round only; the second round compares its id with the one kept here.
    if (install == installA && idOfA.empty()) idOfA = id;
    if (install == installA) EXPECT_EQ(id, idOfA) << "the install keeps its id";
    if (install == installB) EXPECT_NE(id, idOfA) << "another install has another id";
    // Ends this start, so that the next round loads its own install's store into an empty locator.
    ServiceLocator::Instance().Destroy();
  }
}

}  // namespace
}  // namespace ashvale

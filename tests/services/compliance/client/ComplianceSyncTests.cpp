// The server sync against the loopback compliance server: the order of a first start's calls, the
// synced flags that only a confirmed answer sets, and the legal versions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ComplianceServiceScene.h"
#include "services/compliance/Phrase.h"
#include "support/LogCapture.h"

namespace ashvale::compliance_client_test {
namespace {

using S = ComplianceService;
using Answer = loopback::ComplianceModule::ScriptedAnswer;
using Paths = std::vector<std::string>;

// The calls of a first start: the acceptance first, then the consent and the legal query (in flight
// together, so in either order), the player-data request after the legal query.
::testing::AssertionResult FirstStartOrder(const Paths& paths, bool withConsent) {
  Paths expected{"/accept", "/legal/amended", "/get-user-data"};
  if (withConsent) expected.push_back("/consent/accept");
  Paths sorted = paths;
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  const auto at = [&](const char* path) { return std::find(paths.begin(), paths.end(), path) - paths.begin(); };
  if (sorted != expected || paths.front() != "/accept" || at("/legal/amended") > at("/get-user-data")) {
    std::string text;
    for (const auto& path : paths) text += path + " ";
    return ::testing::AssertionFailure() << "calls: " << text;
  }
  return ::testing::AssertionSuccess();
}

class ComplianceSync : public ComplianceServiceScene {
 protected:
  ComplianceSync() {
    StartServer();
    Online(true);
  }
  // A first start that accepts the notice (and agrees in the area), until the calls are answered.
  void FirstStart(std::size_t expectedCalls) {
    Boot();
    AnswerStartUpDialogs();
    ASSERT_TRUE(PumpUntil([&] { return ServerCalls() >= expectedCalls && !boots.empty(); })) << ServerCalls();
    Frames(5);
  }
};

TEST_F(ComplianceSync, AnOnlineFirstStartSendsTheAcceptanceThenTheConsentThenTheOneLegalQuery) {
  SetLocale("de", "DE");
  FirstStart(4);
  // The legal answer comes back on the client's thread: waited for.
  ASSERT_TRUE(PumpUntil([&] { return !preferences->strings[S::kAcceptedLegalVersions].empty(); }));
  EXPECT_TRUE(FirstStartOrder(ServerPaths(), true));
  for (const auto& entry : server.Record().Entries()) EXPECT_EQ(entry.status, 200) << entry.path;
  EXPECT_TRUE(preferences->bools[S::kTermsSynced]);
  EXPECT_TRUE(preferences->bools[S::kConsentSynced]);
  EXPECT_TRUE(preferences->bools[S::kLegalSyncedOnce]);
  // The server's acceptance is later than version "1": the version counts as accepted.
  EXPECT_EQ(preferences->strings[S::kAcceptedLegalVersions], R"(["1"])");
  const auto state = server.PlayerState(kUserId);
  ASSERT_TRUE(state);
  EXPECT_EQ((*state)["tosAccepted"], true);
  EXPECT_EQ((*state)["gdprConsent"], true);

  // The next start asks the server's legal version and shows nothing.
  server.Record().Clear();
  Boot();
  ASSERT_TRUE(PumpUntil([&] { return !boots.empty(); }));
  EXPECT_EQ(Current(), Type::None);
  EXPECT_EQ(ServerPaths(), Paths{"/legal/amended"});
}

TEST_F(ComplianceSync, WithNoConsentAnswerOnlyTheAcceptanceAndTheLegalQueryGoOut) {
  SetLocale("en", "US");
  FirstStart(3);
  EXPECT_TRUE(FirstStartOrder(ServerPaths(), false));
  EXPECT_FALSE(preferences->bools[S::kConsentSynced]) << "nothing to sync";
}

TEST_F(ComplianceSync, AFailedAcceptanceLeavesItsFlagAndIsSentAgainAtTheNextStart) {
  testing_support::LogCapture log;
  SetLocale("de", "DE");
  server.QueueAnswer("/accept", Answer::WithError(503, 503, "down"));
  FirstStart(1);
  // The refused answer comes back on the client's thread: waited for, then a few frames more.
  ASSERT_TRUE(PumpUntil([&] { return log.Contains("AcceptToSRequest sync wasn't successful."); }));
  Frames(10);
  EXPECT_EQ(ServerPaths(), Paths{"/accept"}) << "the consent waits for the acceptance";
  EXPECT_FALSE(preferences->bools[S::kTermsSynced]);
  EXPECT_FALSE(preferences->bools[S::kConsentSynced]);
  EXPECT_EQ(boots, std::vector<ConsentStatus>{ConsentStatus::Accept}) << "the boot does not wait for the server";

  server.Record().Clear();
  Boot();
  ASSERT_TRUE(PumpUntil([&] { return ServerCalls() >= 4; }));
  EXPECT_EQ(Current(), Type::None);
  EXPECT_TRUE(FirstStartOrder(ServerPaths(), true));
  EXPECT_TRUE(preferences->bools[S::kTermsSynced]);
  EXPECT_TRUE(preferences->bools[S::kConsentSynced]);
}

TEST_F(ComplianceSync, AnAnswerThatFailsItsCheckCountsAsAnError) {
  SetLocale("de", "DE");
  server.QueueAnswer("/consent/accept", Answer::WrongHeader());
  FirstStart(4);
  EXPECT_TRUE(preferences->bools[S::kTermsSynced]);
  EXPECT_FALSE(preferences->bools[S::kConsentSynced]);
  EXPECT_TRUE(preferences->bools[S::kLegalSyncedOnce]);
}

TEST_F(ComplianceSync, ALegalVersionNotInTheAcceptedListShowsTheAmendedNoticeUntilAccepted) {
  SetLocale("en", "US");
  FirstStart(3);
  // The legal answer comes back on the client's thread: waited for.
  ASSERT_TRUE(PumpUntil([&] { return !preferences->strings[S::kAcceptedLegalVersions].empty(); }));
  ASSERT_EQ(preferences->strings[S::kAcceptedLegalVersions], R"(["1"])");

  // The texts were amended after the player accepted them.
  const std::string amended = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                                  std::chrono::system_clock::now().time_since_epoch())
                                                  .count() +
                                              3600);
  server.SetLegalVersion(amended);
  server.Record().Clear();
  Boot();
  ASSERT_TRUE(PumpUntil([&] { return Current() == Type::Notice; }));
  EXPECT_FALSE(preferences->bools[S::kTermsStatus]) << "not accepted until the notice is";
  EXPECT_NE(platform::UIDump::Text(engine).find(
                Translator::Instance().GetPhrase(Phrase::Notice_BodyForLegalUpdate).substr(0, 20)),
            std::string::npos);
  EXPECT_TRUE(boots.empty());
  AnswerStartUpDialogs();
  EXPECT_TRUE(preferences->bools[S::kTermsStatus]);
  EXPECT_EQ(preferences->strings[S::kAcceptedLegalVersions], R"(["1",")" + amended + R"("])");
  EXPECT_NE(std::find(analytics->funnel.begin(), analytics->funnel.end(), "tos_notice/accept@" + amended),
            analytics->funnel.end());
  ASSERT_TRUE(PumpUntil([&] { return !boots.empty(); }));
  EXPECT_EQ(ServerPaths(), Paths{"/legal/amended"}) << "synced once: no second one-time query";
}

TEST_F(ComplianceSync, AnAcceptTimeEarlierThanTheVersionLeavesTheAcceptedListAsItWas) {
  SetLocale("en", "US");
  // A version far in the future: the player's acceptance is earlier.
  server.SetLegalVersion("4102444800");
  FirstStart(3);
  EXPECT_TRUE(FirstStartOrder(ServerPaths(), false));
  EXPECT_TRUE(preferences->bools[S::kLegalSyncedOnce]);
  EXPECT_EQ(preferences->strings[S::kAcceptedLegalVersions], "");
  // So the next start's legal query marks the terms as amended.
  Boot();
  ASSERT_TRUE(PumpUntil([&] { return Current() == Type::Notice; }));
}

TEST_F(ComplianceSync, AServerSlowerThanTheLegalQuerysThreeSecondsIsALocalDecision) {
  SetLocale("en", "US");
  FirstStart(3);
  server.Record().Clear();
  server.QueueAnswer("/legal/amended", Answer::Delayed(std::chrono::milliseconds(3500)));
  testing_support::LogCapture log;
  Boot();
  ASSERT_TRUE(PumpUntil([&] { return !boots.empty(); }));
  EXPECT_EQ(Current(), Type::None);
  EXPECT_TRUE(log.Contains("Couldn't fetch last amended legal version from server."));
}

TEST_F(ComplianceSync, OfflineNothingIsSentAndTheBootStillComes) {
  SetLocale("de", "DE");
  Online(false);
  Boot();
  AnswerStartUpDialogs();
  Frames(3);
  EXPECT_EQ(boots.size(), 1u);
  EXPECT_EQ(ServerCalls(), 0u);
  EXPECT_FALSE(preferences->bools[S::kTermsSynced]);
}

}  // namespace
}  // namespace ashvale::compliance_client_test

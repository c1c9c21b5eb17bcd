// The friend service's gift and invite allowances against the loopback game server: the gift window
// at its edges with the clock stepped, sent gifts, counted invites and the social-dragon claim.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "FriendServiceFixture.h"
#include "core/EventTimeSpanFormat.h"
#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "core/Timer.h"

namespace ashvale {
namespace {

using loopback::GameServerModule;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_friends::FriendServiceFixture;

// Checks the gift and invite allowances by setting the profile's fields directly, or by letting
// scripted server answers fill them, and then asking the service what is left. The profile is
// shared with the service, so a change made through the test's pointer shows in the service's next
// answer. Time stands still until a test moves the fixture's clock, which makes exact countdowns
// possible. Calls that reach the server answer through callbacks, so their helpers step the
// fixture until an answer has arrived.
class FriendAllowance : public FriendServiceFixture {
 protected:
  std::shared_ptr<QVUserModel> User(const std::string& id) {
    auto user = std::make_shared<QVUserModel>();
    user->Id = id;
    return user;
  }
  std::int64_t NowSeconds() const { return QVDate::ToUnixTime(now); }
  // Expected text built from the same term and timer formatting the game uses, so the tests fix
  // the number of seconds and not the translated wording.
  static std::string GiftCountdown(double seconds) {
    return TextFormat::Format(TermTable::Translate("Script/Event_Camp_Side_Button_Before"),
                              {"\n" + Timer::GetDisplayString(seconds, LeadingZeros::No)});
  }
};

// The window's answers at its edges: 5 gifts a window, once per friend, full again once it ended
// (an end at this very second has not yet passed).
TEST_F(FriendAllowance, TheGiftWindowAtItsEdges) {
  struct Case {
    const char* name;
    int recipients;
    int endFromNow;  // seconds
    int left;
    // Cooldown does not mean that no gifts are left: with two sent and the window running, three
    // are left and the cooldown is already on. With none sent it is off even while the window
    // runs.
    bool cooldown;
    bool recipientGifted;
    double countdown;
  };
  // The row that ends this second has a countdown of 0 yet is still closed, with 0 left; one
  // second later the same five recipients no longer count and 5 are left.
  const std::vector<Case> cases{
      {"full window, running", 5, 60, 0, true, true, 60},
      {"full window, ended a second ago", 5, -1, 5, false, false, 0},
      {"full window, ends this second", 5, 0, 0, true, true, 0},
      {"two sent, ended", 2, -1, 5, false, false, 0},
      {"two sent, running", 2, 60, 3, true, true, 60},
      {"none sent, running", 0, 60, 5, false, false, 60},
      {"none sent, ended", 0, -1, 5, false, false, 0},
  };
  const std::shared_ptr<QVUserModel::Player> me = service->GetMyUserModel();
  ASSERT_NE(me, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me->GiftRecipients.clear();
    // Recipients are u-0 up to at most u-4, so u-0 is present in each row that has sent a gift and
    // u-9 in none.
    for (int i = 0; i < c.recipients; ++i) me->GiftRecipients.push_back("u-" + std::to_string(i));
    me->GiftResetTimestamp = NowSeconds() + c.endFromNow;
    EXPECT_EQ(service->GetNumberOfGiftsLeftToSend(), c.left);
    EXPECT_EQ(service->IsGiftingInCooldown(), c.cooldown);
    EXPECT_EQ(service->HasUserBeenSentGift(User("u-0")), c.recipientGifted && c.recipients > 0);
    EXPECT_FALSE(service->HasUserBeenSentGift(User("u-9")));
    EXPECT_FALSE(service->HasUserBeenSentGift(nullptr));
    EXPECT_EQ(service->GetFormattedGiftCooldown(), GiftCountdown(c.countdown));
  }
  // The clock moves past the end: the same profile is full again.
  me->GiftRecipients = {"u-0", "u-1", "u-2", "u-3", "u-4"};
  // The end is 10 seconds ahead and the clock moves 11, because a step of 10 would land on the end
  // itself, which still counts as running.
  me->GiftResetTimestamp = NowSeconds() + 10;
  EXPECT_EQ(service->GetNumberOfGiftsLeftToSend(), 0);
  now += std::chrono::seconds(11);
  EXPECT_EQ(service->GetNumberOfGiftsLeftToSend(), 5);
  EXPECT_FALSE(service->HasUserBeenSentGift(User("u-0")));
  EXPECT_THAT(ServiceRequests(), testing::IsEmpty());
  EXPECT_TRUE(reports.empty());
}

TEST_F(FriendAllowance, WithoutAProfileTheWindowIsFullAndTheTestIsReported) {
  // A second service on the same session whose profile is never loaded, given the fixture's clock
  // by hand.
  const auto alone = std::make_shared<QVNakamaFriendService>(session);
  alone->SetUtcClock([this] { return now; });
  EXPECT_EQ(alone->GetGiftsRemaining(), 5);
  EXPECT_EQ(alone->GetNumberOfGiftsLeftToSend(), 5);
  EXPECT_FALSE(alone->IsGiftingInCooldown());
  EXPECT_EQ(alone->GetFormattedGiftCooldown(), "");
  EXPECT_EQ(alone->GetFormattedInviteCooldown(), "");
  EXPECT_FALSE(alone->IsSocialInviteInCooldown());
  EXPECT_FALSE(alone->CanClaimSocialDragon());
  EXPECT_EQ(alone->GetSocialInvitesSent(), 0);
  // Drops whatever the calls above reported, so the single report counted below belongs to the
  // gift question alone.
  reports.clear();
  EXPECT_FALSE(alone->HasUserBeenSentGift(User("u-0")));
  EXPECT_EQ(reports.size(), 1u);

  // The server counts the invite, but there is no profile to count it in.
  Answer("send_social_network_invite", R"({"status_code":0,"payload":{"timestamp":5000}})");
  std::vector<bool> answers;
  alone->SocialInviteSent([&](bool ok) { answers.push_back(ok); });
  ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
  EXPECT_THAT(answers, ElementsAre(false));
  // The request did go out once, so the false answer comes from the missing profile and not from a
  // call that was never made.
  EXPECT_EQ(server.Record().Count("/v2/rpc/send_social_network_invite", "send_social_network_invite"), 1);
}

// A sent gift takes the server's recipients and window end (milliseconds to whole seconds); a
// refusal code reaches the error callback and changes nothing.
TEST_F(FriendAllowance, ASentGiftTakesTheServersWindow) {
  const std::shared_ptr<QVUserModel::Player> me = service->GetMyUserModel();
  me->GiftRecipients = {"u-0"};
  // An arbitrary earlier end, there to show after the refusal that the field was not written.
  me->GiftResetTimestamp = 77;
  // The wait ends as soon as the list holds an entry, so the list has to be empty before each
  // send; otherwise the wait would stop on the previous answer.
  const auto send = [&](std::vector<std::string>& answers) {
    service->SendGiftToUser(User("u-1"), QVGiftModel("u-1", "Dreamflower_2", ""), [&] { answers.push_back("success"); },
                            [&](std::int32_t code) { answers.push_back("error " + std::to_string(code)); });
    EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }));
  };
  Answer("send_gift", R"({"status_code":3,"payload":null})");
  std::vector<std::string> answers;
  send(answers);
  EXPECT_THAT(answers, ElementsAre("error 3"));
  EXPECT_THAT(me->GiftRecipients, ElementsAre("u-0"));
  EXPECT_EQ(me->GiftResetTimestamp, 77);
  EXPECT_THAT(ServiceRequests(), ElementsAre(R"(rpc send_gift {"user_id":"u-1","gift_id":"Dreamflower_2"})"));

  // 5999 milliseconds become 5 seconds: the remainder is cut off, not rounded up to 6. The
  // recipients replace the old list, so u-0 appears once.
  Answer("send_gift", R"({"status_code":0,"payload":{"recipients":["u-0","u-1"],"reset_timestamp":5999}})");
  answers.clear();
  send(answers);
  EXPECT_THAT(answers, ElementsAre("success"));
  EXPECT_THAT(me->GiftRecipients, ElementsAre("u-0", "u-1"));
  EXPECT_EQ(me->GiftResetTimestamp, 5);

  server.InjectFault("rpc/send_gift", GameServerModule::Refuse(500, 13));
  answers.clear();
  send(answers);
  // A call that fails without a status from the function reaches the error callback as -1, and the
  // recipients of the earlier success stay.
  EXPECT_THAT(answers, ElementsAre("error -1"));
  EXPECT_THAT(me->GiftRecipients, ElementsAre("u-0", "u-1"));
}

// Four counted invites make one claim; a claim starts the count again; three are not enough and
// make no call. The invite window's countdown follows the server's end.
TEST_F(FriendAllowance, InvitesCountTowardsOneClaim) {
  const std::shared_ptr<QVUserModel::Player> me = service->GetMyUserModel();
  const std::int64_t end = NowSeconds() + 3600;
  // The extra 999 milliseconds stay within the same second, so the stored end must be exactly this
  // one.
  Answer("send_social_network_invite",
         R"({"status_code":0,"payload":{"timestamp":)" + std::to_string(end * 1000 + 999) + "}}");
  Answer("claim_social_reward", R"({"status_code":0,"payload":{}})");
  const auto invite = [&] {
    std::vector<bool> answers;
    service->SocialInviteSent([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }));
    return answers;
  };
  // Waits for the callback in the refused case too: a claim that makes no call still has to
  // answer.
  const auto claim = [&] {
    std::vector<bool> answers;
    service->TryClaimSocialDragon([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }));
    return answers;
  };
  for (int i = 0; i < 3; ++i) EXPECT_THAT(invite(), ElementsAre(true));
  EXPECT_EQ(service->GetSocialInvitesSent(), 3);
  EXPECT_EQ(me->InviteResetTimestamp, end);
  EXPECT_TRUE(service->IsSocialInviteInCooldown());
  EXPECT_EQ(service->GetFormattedInviteCooldown(),
            TextFormat::Format(TermTable::Translate("Script/Friend_Social_Dragon_Come_Back"),
                               {EventTimeSpanFormat::FormatTimeSpan(std::chrono::seconds(3600))}));
  EXPECT_FALSE(service->CanClaimSocialDragon());
  EXPECT_THAT(claim(), ElementsAre(false));
  // The server would have accepted the claim, so the false answer was decided from the count of
  // three, before any request.
  EXPECT_EQ(server.Record().Count("/v2/rpc/claim_social_reward", "claim_social_reward"), 0);

  EXPECT_THAT(invite(), ElementsAre(true));
  EXPECT_TRUE(service->CanClaimSocialDragon());
  // Remembered first, so the check below is on the increase and does not depend on the profile's
  // starting value.
  const std::int32_t claimed = me->RewardsClaimed;
  server.InjectFault("rpc/claim_social_reward", GameServerModule::Refuse(500, 13));
  EXPECT_THAT(claim(), ElementsAre(false));
  // A failed claim keeps the four invites, which is why the next claim can succeed without
  // inviting again.
  EXPECT_EQ(me->InvitesSent, 4);
  EXPECT_THAT(claim(), ElementsAre(true));
  EXPECT_EQ(me->InvitesSent, 0);
  EXPECT_EQ(me->RewardsClaimed, claimed + 1);
  EXPECT_FALSE(service->CanClaimSocialDragon());

  // Past the window's end: no countdown, the zero text.
  now += std::chrono::seconds(3601);
  // The clock is now 3601 seconds on, one past the end that was 3600 seconds ahead.
  EXPECT_FALSE(service->IsSocialInviteInCooldown());
  EXPECT_EQ(service->GetFormattedInviteCooldown(),
            TextFormat::Format(TermTable::Translate("Script/Friend_Social_Dragon_Come_Back"),
                               {EventTimeSpanFormat::FormatTimeSpan(TimeSpan::zero())}));
  // A failed count changes nothing.
  server.InjectFault("rpc/send_social_network_invite", GameServerModule::Refuse(500, 13));
  EXPECT_THAT(invite(), ElementsAre(false));
  EXPECT_EQ(me->InvitesSent, 0);
}

}  // namespace
}  // namespace ashvale

// The friend service's gift and invite allowances: the windows the server keeps, mirrored in the
// player's profile, the sent gifts and invites and the social-dragon claim.

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/RpcResponse.h"
#include "backend/QVNakamaFriendService.h"
#include "core/ErrorReporting.h"
#include "core/EventTimeSpanFormat.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "core/Timer.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Answers gift and invite questions from the numbers held in the player's profile, measured
// against Now(), and changes those numbers when the server confirms a gift, an invite or a claim.
// An ended gift window is not written back to the profile; the getters work it out at each call.
// Sending a gift and claiming the dragon sign in first, then hand the server call a callback that
// holds the service until the reply. Without a profile the getters fall back to fixed answers, and
// the profile is checked again when a reply arrives.
template <class F, class... Args>
void Call(const F& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

constexpr const char* kGiftCooldownTerm = "Script/Event_Camp_Side_Button_Before";
constexpr const char* kInviteCooldownTerm = "Script/Friend_Social_Dragon_Come_Back";

}  // namespace

// Gifts.

UtcDateTime QVNakamaFriendService::GiftWindowEnd() const {
  // Callers either check the profile first, as GetFormattedGiftCooldown does, or catch this, as
  // IsGiftingCooldownExpired does.
  if (!_myUser) throw std::runtime_error("the gift window needs the player's friend profile");
  return QVDate::FromUnixTime(_myUser->GiftResetTimestamp);
}

std::int32_t QVNakamaFriendService::GetGiftsRemaining() const {
  if (!_myUser) return GIFT_LIMIT;
  // The profile's count can pass the limit, so the result stops at 0: 2 gifts sent leave 3, 7 sent
  // leave 0 and not -2.
  return std::max(0, GIFT_LIMIT - _myUser->GiftsSent());
}

bool QVNakamaFriendService::IsGiftingCooldownExpired() const {
  try {
    // The comparison is strict: at the exact end moment the window still counts as running.
    return GiftWindowEnd() < Now();
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  return false;
}

std::int32_t QVNakamaFriendService::GetNumberOfGiftsLeftToSend() {
  const std::int32_t remaining = GetGiftsRemaining();
  // With at least one gift used and the window over, the old count no longer applies: 3 sent gives
  // 2 while the window runs and 5 once it has ended. The count is tested first, so without a
  // profile (5 left) the window is not asked for and no exception is reported.
  if (remaining <= GIFT_LIMIT - 1 && IsGiftingCooldownExpired()) return GIFT_LIMIT;
  return remaining;
}

bool QVNakamaFriendService::IsGiftingInCooldown() {
  // A full allowance is never in cooldown, whatever the window's end says.
  return GetGiftsRemaining() < GIFT_LIMIT && !IsGiftingCooldownExpired();
}

bool QVNakamaFriendService::HasUserBeenSentGift(const std::shared_ptr<QVUserModel>& user) {
  if (!user) return false;
  const bool windowEnded = IsGiftingCooldownExpired();
  if (!_myUser) return false;
  // The recipients of an ended window stay in the profile until a new reply or sign-in replaces
  // them, so they must not count here.
  if (windowEnded && _myUser->GiftsSent() > 0) return false;
  const std::vector<std::string>& recipients = _myUser->GiftRecipients;
  return std::find(recipients.begin(), recipients.end(), user->Id) != recipients.end();
}

std::string QVNakamaFriendService::GetFormattedGiftCooldown() {
  if (!_myUser) return {};
  // An end that has already passed would give negative seconds; it is shown as zero.
  const double seconds = std::max(0.0, DateTimeUtils::ToSeconds(GiftWindowEnd() - Now()));
  return TextFormat::Format(TermTable::Translate(kGiftCooldownTerm),
                            {"\n" + Timer::GetDisplayString(seconds, LeadingZeros::No)});
}

void QVNakamaFriendService::SendGiftToUser(std::shared_ptr<QVUserModel> user, QVGiftModel gift, Callback success,
                                           CodeCallback error) {
  QVTaskExtensions::DoNotAwait(
      SendGiftToUserAsync(Keep(), std::move(user), std::move(gift), std::move(success), std::move(error)));
}

platform::Task<void> QVNakamaFriendService::SendGiftToUserAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                                std::shared_ptr<QVUserModel> user, QVGiftModel gift,
                                                                Callback success, CodeCallback error) {
  // A code of -1 marks a failure before any request was made; failures reported by the server
  // carry the reply's own status code.
  if (!user) {
    Call(error, -1);
    co_return;
  }
  if (!co_await SignInGuard()) {
    Call(error, -1);
    co_return;
  }
  // The coroutine ends once the request is handed over, so the lambda owns what the reply needs:
  // both callbacks, and keep, which stops the captured this from dangling.
  _friendApi.SendGift(user->Id, gift.GiftId,
                      [this, keep, success = std::move(success), error = std::move(error)](const RpcResponse& reply) {
                        if (reply.status_code != 0) {
                          Call(error, reply.status_code);
                          return;
                        }
                        QVNakamaFriendApi::Payload::Metadata::Gifts gifts;
                        try {
                          // A missing payload is turned into the same exception path as a
                          // malformed one.
                          if (reply.payload.is_null()) throw std::runtime_error("the reply has no payload");
                          gifts = reply.payload.get<QVNakamaFriendApi::Payload::Metadata::Gifts>();
                        } catch (const std::exception& failure) {
                          // The gift went out but the window cannot be read: the profile stays as it
                          // was, and the next sign-in brings the server's window.
                          platform::EngineLog::LogError(std::string("[Friends] send gift reply unreadable: ") +
                                                        JsonFailureText(failure));
                          Call(success);
                          return;
                        }
                        if (_myUser) {
                          // The server's list replaces the local one and is not added to it.
                          // Clearing first means a reply without recipients leaves an empty list,
                          // not the old names.
                          _myUser->GiftRecipients.clear();
                          if (gifts.recipients) _myUser->GiftRecipients = *gifts.recipients;
                          // The reply's time is divided by 1000 because the profile holds seconds,
                          // which GiftWindowEnd passes to FromUnixTime.
                          _myUser->GiftResetTimestamp = gifts.reset_timestamp / 1000;
                        }
                        Call(success);
                      });
}

// Invites and the social dragon.

void QVNakamaFriendService::SocialInviteSent(BoolCallback callback) {
  const std::shared_ptr<QVNakamaFriendService> keep = Keep();
  _friendApi.SendSocialNetworkInvite([this, keep, callback = std::move(callback)](bool ok, std::int64_t timestamp) {
    // True is reported only when the server accepted the invite and a profile was there to count
    // it in.
    if (!ok || !_myUser) {
      Call(callback, false);
      return;
    }
    // CanClaimSocialDragon compares this count with INVITE_LIMIT - 1, so the step from 3 to 4
    // opens the claim.
    _myUser->InvitesSent += 1;
    // Milliseconds become whole seconds: 1700000000999 is stored as 1700000000.
    _myUser->InviteResetTimestamp = timestamp / 1000;
    Call(callback, true);
  });
}

bool QVNakamaFriendService::IsSocialInviteInCooldown() {
  if (!_myUser) return false;
  // Also false at the exact reset moment, because the reset time must lie after Now().
  return QVDate::FromUnixTime(_myUser->InviteResetTimestamp) > Now();
}

std::string QVNakamaFriendService::GetFormattedInviteCooldown() {
  if (!_myUser) return {};
  // The difference turns negative once the reset time has passed, so it is raised to zero before
  // formatting.
  const TimeSpan left = QVDate::FromUnixTime(_myUser->InviteResetTimestamp) - Now();
  return TextFormat::Format(TermTable::Translate(kInviteCooldownTerm),
                            {EventTimeSpanFormat::FormatTimeSpan(std::max(left, TimeSpan::zero()))});
}

void QVNakamaFriendService::TryClaimSocialDragon(BoolCallback callback) {
  QVTaskExtensions::DoNotAwait(TryClaimSocialDragonAsync(Keep(), std::move(callback)));
}

platform::Task<void> QVNakamaFriendService::TryClaimSocialDragonAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                                      BoolCallback callback) {
  if (!co_await SignInGuard()) {
    Call(callback, false);
    co_return;
  }
  // Tested after the sign-in, since that is what fills the profile with the invite count; without
  // a profile the test is false.
  if (!CanClaimSocialDragon()) {
    Call(callback, false);
    co_return;
  }
  _friendApi.ClaimSocialReward([this, keep, callback = std::move(callback)](bool ok) {
    if (!ok || !_myUser) {
      Call(callback, false);
      return;
    }
    // Back to zero, so a second claim is refused until enough invites are counted again. The
    // invite reset time is left alone, and a running cooldown goes on.
    _myUser->InvitesSent = 0;
    _myUser->RewardsClaimed += 1;
    Call(callback, true);
  });
}

}  // namespace ashvale

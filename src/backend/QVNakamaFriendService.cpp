/*
 * Signs the player in to the game server, keeps their own profile in _myUser, and runs profile,
 * account and camp-visit requests. The public calls start coroutines without waiting for them and
 * answer through callbacks. SignInGuard signs in on demand for the operations that need a session,
 * and AuthenticateAsync fills the profile they work on. The profile handlers and the built-in
 * visit are static, so they are shared by all instances.
 */
#include "backend/QVNakamaFriendService.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "core/CallUnderWay.h"
#include "core/ErrorReporting.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "platform/async/TaskExceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

namespace ashvale {
namespace {

// Callbacks are optional throughout: calling an empty std::function would throw
// std::bad_function_call.
template <class F, class... Args>
void Call(const F& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

// The inner exception's message of a nested one, if any.
std::optional<std::string> InnerMessage(const std::exception& error) {
  try {
    // Does nothing when the error carries no nested exception, and control then reaches the
    // nullopt at the end. Otherwise it throws the inner one, which the handlers turn into text.
    std::rethrow_if_nested(error);
  } catch (const std::exception& inner) {
    return std::string(inner.what());
  } catch (...) {
    return std::string("unknown inner exception");
  }
  return std::nullopt;
}

}  // namespace

EventHandlerList<const std::shared_ptr<QVUserModel::Player>&> QVNakamaFriendService::s_loadedFriendProfile;
QVNakamaFriendService::EventQueueSource QVNakamaFriendService::s_deferredEvents;
QVNakamaFriendService::BuiltInCampVisit QVNakamaFriendService::s_builtInCampVisit;

QVNakamaFriendService::QVNakamaFriendService(std::shared_ptr<QVNakamaSessionApi> sessionApi)
    : _sessionApi(std::move(sessionApi)), _friendApi(_sessionApi) {}

// Gives null when no shared_ptr owns the service, where shared_from_this would throw. The
// coroutines take the result by value, so their frames keep the service alive while they are
// suspended.
std::shared_ptr<QVNakamaFriendService> QVNakamaFriendService::Keep() {
  return weak_from_this().lock();
}

UtcDateTime QVNakamaFriendService::Now() const {
  return _utcClock ? _utcClock() : QVDate::UtcNow();
}

void QVNakamaFriendService::SetDeferredEventQueue(EventQueueSource source) {
  s_deferredEvents = std::move(source);
}

void QVNakamaFriendService::Start() {
  if (!QVServices::HasGameServer()) return;
  // The result is dropped: if this sign-in fails, the next operation that needs a session tries
  // again through SignInGuard.
  if (!IsAuthenticated()) QVTaskExtensions::DoNotAwait(Authenticate());
}

bool QVNakamaFriendService::IsAuthenticated() const {
  return _sessionApi && _sessionApi->isAuthenticated();
}

void QVNakamaFriendService::AddLoadedFriendProfile(const LoadedProfileDelegate& handler) {
  s_loadedFriendProfile.Add(handler);
}

void QVNakamaFriendService::RemoveLoadedFriendProfile(const LoadedProfileDelegate& handler) {
  s_loadedFriendProfile.Remove(handler);
}

void QVNakamaFriendService::RaiseLoadedFriendProfile(const std::shared_ptr<QVUserModel::Player>& profile) {
  if (!s_loadedFriendProfile.Empty()) s_loadedFriendProfile.Invoke(profile);
}

// Sign-in.

platform::Task<bool> QVNakamaFriendService::Authenticate() {
  return AuthenticateAsync(Keep());
}

void QVNakamaFriendService::Authenticate(BoolCallback callback) {
  // The continuation is given the main-thread executor, so the callback runs there.
  QVTaskExtensions::DoNotAwait(
      Authenticate().ContinueWith(
          [callback = std::move(callback)](const platform::Task<bool>& signIn) {
            const bool ok = signIn.Result();
            Call(callback, ok);
          },
          platform::Executor::MainThread));
}

// Works in two stages: the session signs in, then the profile is built in a local variable and
// stored in _myUser only after the metadata has arrived, so no half-filled profile can be seen
// while waiting. An exception in the second stage is reported and becomes false; one from the
// session's own sign-in passes to the caller, and SignInGuard catches it.
platform::Task<bool> QVNakamaFriendService::AuthenticateAsync(std::shared_ptr<QVNakamaFriendService> keep) {
  (void)keep;
  const CallUnderWay underWay(s_callsUnderWay);
  if (!_sessionApi) co_return false;
  const RpcResponseCode result = co_await _sessionApi->Authenticate();
  if (result != RpcResponseCode::Success) {
    // A rejected sign-in also drops the old profile, so CanSetCampProfile and
    // HasCampProfileBeenSet answer false.
    _myUser.reset();
    co_return false;
  }
  try {
    if (!_sessionApi->account()) throw std::runtime_error("the signed-in session has no account");
    std::shared_ptr<QVUserModel::Player> profile =
        QVUserModel::FromApiUser<QVUserModel::Player>(_sessionApi->account()->user);
    const QVNakamaFriendApi::Payload::Metadata metadata = co_await _friendApi.GetMetadata();
    // The server keeps its windows in milliseconds; the profile in whole seconds.
    profile->InvitesSent = metadata.invite.invites_sent;
    // Only the two reset times are divided: 90,000 ms becomes 90 s, while the counts are copied as
    // they are.
    profile->InviteResetTimestamp = metadata.invite.reset_timestamp / 1000;
    profile->RewardsClaimed = metadata.invite.rewards_claimed;
    profile->GiftResetTimestamp = metadata.gifts.reset_timestamp / 1000;
    profile->GiftRecipients.clear();
    // The recipients may be absent from the answer; the list was cleared first, so it then stays
    // empty.
    if (metadata.gifts.recipients) {
      profile->GiftRecipients.insert(profile->GiftRecipients.end(), metadata.gifts.recipients->begin(),
                                     metadata.gifts.recipients->end());
    }
    _myUser = profile;
    IPersistencyService& db = QVServices::GetDB();
    db.SetString(FRIEND_TAG_USERPREF, _myUser->Tag, PreferenceFlush::Now);
    db.SetString(NAKAMA_USERID, _myUser->Id, PreferenceFlush::Now);
    // A profile without a camp name is not announced here; its handlers are told once
    // SetProfileInfoAsync has saved a name.
    if (!_myUser->CampName.empty()) RaiseLoadedFriendProfile(_myUser);
    co_return true;
  } catch (const platform::OperationCanceledException& error) {
    // A cancelled sign-in is only logged, not recorded as an exception, but it still goes on to
    // the invalidation below.
    ErrorReporting::LogErrorToAnalytics("AuthenticateFriendsCancelled", error.what(), ERROR_TAG, nullptr);
  } catch (const std::exception& error) {
    ErrorReporting::RecordKey("auth_exception_details", error.what());
    if (const std::optional<std::string> inner = InnerMessage(error))
      ErrorReporting::RecordKey("auth_inner_exception_details", *inner);
    ErrorReporting::RecordException("AuthenticateFriendsFailed", "Failed to authenticate friend service");
    ErrorReporting::RecordException(error);
  }
  // Reached only through one of the handlers above. The session had signed in but its profile
  // could not be completed; if it stayed authenticated, SignInGuard would let operations through
  // and no new sign-in would load the profile.
  _sessionApi->Invalidate();
  co_return false;
}

// True does not promise a profile: an authenticated session returns at once, so callers that need
// _myUser test it as well.
platform::Task<bool> QVNakamaFriendService::SignInGuard() {
  if (IsAuthenticated()) co_return true;
  // A failed session sign-in is the operation's failure, so its failure callback still runs.
  try {
    // Awaiting inside the try is what brings an exception from the sign-in to the handler below.
    co_return co_await Authenticate();
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return false;
}

bool QVNakamaFriendService::IsSocialModuleEnabled() {
  // A value set for tests wins over both child mode and the Friends setting.
  if (s_socialModuleForTests) return *s_socialModuleForTests;
  if (AshvaleAppConfig::CHILD_MODE_ON()) return false;
  return AshvaleAppConfig::Settings().Friends.Enabled();
}

// The player's own profile.

bool QVNakamaFriendService::CanSetCampProfile() {
  return IsAuthenticated() && _myUser != nullptr;
}

bool QVNakamaFriendService::HasCampProfileBeenSet() {
  // An empty camp name counts as not set, and UploadCampAndDragonsAsync then returns without
  // sending anything.
  return _myUser && !_myUser->CampName.empty();
}

void QVNakamaFriendService::SetUserStats(std::int32_t dragonPower, std::int32_t starCount, std::int32_t score,
                                         std::int32_t dragonsDiscovered, std::string bestLevelId, Callback success,
                                         Callback error) {
  // The values are given by position, in an order that differs from the parameters'. The four
  // numbers share one type, so the compiler would not notice a swap.
  QVNakamaFriendApi::Payload::Stats stats{std::move(bestLevelId), dragonPower, dragonsDiscovered, score, starCount};
  QVTaskExtensions::DoNotAwait(SetUserStatsAsync(Keep(), std::move(stats), std::move(success), std::move(error)));
}

// Takes its arguments by value because the frame outlives the call that started it; references to
// that caller's locals would dangle after the first suspension.
platform::Task<void> QVNakamaFriendService::SetUserStatsAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                              QVNakamaFriendApi::Payload::Stats stats,
                                                              Callback success, Callback error) {
  // Counted until the server has answered: the quitting host's save sends the stats, and a call cut
  // off at exit would stay suspended for good, holding the service.
  auto underWay = std::make_shared<const CallUnderWay>(s_callsUnderWay);
  if (!co_await SignInGuard()) {
    Call(error);
    co_return;
  }
  // A signed-in player whose profile is not created yet gets the error callback, and no local
  // value changes.
  if (!_myUser || !_myUser->IsCreated()) {
    Call(error);
    co_return;
  }
  // The local values stay as set when the server call fails.
  _myUser->DragonsDiscovered = stats.dragons_discovered;
  _myUser->BestLevelId = stats.best_level;
  _myUser->DragonPower = stats.dragon_power;
  _myUser->StarCount = stats.stars;
  _myUser->Score = stats.score;
  // The coroutine ends right after this call, possibly before the answer comes. The lambda
  // therefore holds keep and underWay itself; otherwise the service could be destroyed and the
  // request would no longer be counted.
  _friendApi.UpdateStats(_myUser->GetStats(), [keep, underWay, success = std::move(success),
                                               error = std::move(error)](bool ok) mutable {
    if (ok) {
      Call(success);
    } else {
      Call(error);
    }
    // Released by hand after the callbacks, so the count does not depend on when the lambda is
    // destroyed. This is why the lambda is mutable.
    underWay.reset();
  });
}

void QVNakamaFriendService::SetProfileInfo(std::string campName, std::string profilePicUrl, Callback success,
                                           Callback error) {
  QVTaskExtensions::DoNotAwait(
      SetProfileInfoAsync(Keep(), std::move(campName), std::move(profilePicUrl), std::move(success), std::move(error)));
}

platform::Task<void> QVNakamaFriendService::SetProfileInfoAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                                std::string campName, std::string profilePicUrl,
                                                                Callback success, Callback error) {
  // _myUser has to be tested after the sign-in, which may just have filled or reset it.
  if (!co_await SignInGuard() || !_myUser) {
    Call(error);
    co_return;
  }
  // Held separately because another sign-in may replace _myUser while the request is out; the
  // answer belongs to the profile it was sent for.
  const std::shared_ptr<QVUserModel::Player> profile = _myUser;
  // On success the profile takes the new values (and, when just created, the server's tag).
  auto saved = [keep, profile, campName, profilePicUrl, success, error](bool ok, const std::string* tag) {
    if (!ok) {
      Call(error);
      return;
    }
    profile->Name = campName;
    profile->CampName = campName;
    profile->ProfilePicUrl = profilePicUrl;
    // An update brings no tag and passes null, so the old tag stays; only a creation passes one.
    if (tag) profile->Tag = *tag;
    // The caller hears first and the handlers second, both after the profile has taken its new
    // values.
    Call(success);
    RaiseLoadedFriendProfile(profile);
  };
  if (profile->IsCreated()) {
    _friendApi.UpdateInfo(campName, profilePicUrl, [saved](bool ok) { saved(ok, nullptr); });
  } else {
    _friendApi.CreateProfile(campName, profilePicUrl,
                             [saved](bool ok, const std::string& tag) { saved(ok, &tag); });
  }
}

// Account operations.

void QVNakamaFriendService::LinkFacebook(BoolCallback callback) {
  QVTaskExtensions::DoNotAwait(LinkFacebookAsync(Keep(), std::move(callback)));
}

platform::Task<void> QVNakamaFriendService::LinkFacebookAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                              BoolCallback callback) {
  (void)keep;
  if (!co_await SignInGuard()) {
    Call(callback, false);
    co_return;
  }
  const QVNakamaSessionApi::LinkResult result = co_await _sessionApi->LinkFacebook();
  // A link that is already in use counts as success here; any other result except Success answers
  // false.
  Call(callback, result == QVNakamaSessionApi::LinkResult::LinkInUse ||
                     result == QVNakamaSessionApi::LinkResult::Success);
}

void QVNakamaFriendService::SetAsSecondaryDevice(std::string tag, std::string nakamaId, BoolCallback callback) {
  (void)tag;
  (void)nakamaId;
  Call(callback, true);
}

void QVNakamaFriendService::HijackFacebookLink(BoolCallback callback) {
  QVTaskExtensions::DoNotAwait(HijackFacebookLinkAsync(Keep(), std::move(callback)));
}

platform::Task<void> QVNakamaFriendService::HijackFacebookLinkAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                                    BoolCallback callback) {
  (void)keep;
  // Answers once in every case: a caller waiting on the answer is never left hanging.
  if (IsAuthenticated()) {
    Call(callback, true);
    co_return;
  }
  // Without a session, the answer is simply the outcome of a new sign-in.
  const bool signedIn = co_await Authenticate();
  Call(callback, signedIn);
}

// --- Camp visits ---

void QVNakamaFriendService::VisitCamp(std::shared_ptr<QVUserModel> user, Callback success, Callback error) {
  QVTaskExtensions::DoNotAwait(VisitCampAsync(Keep(), std::move(user), std::move(success), std::move(error)));
}

platform::Task<void> QVNakamaFriendService::VisitCampAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                           std::shared_ptr<QVUserModel> user, Callback success,
                                                           Callback error) {
  (void)keep;
  // The built-in friend's camp comes from the game's own texts: no sign-in and no server are needed.
  if (VisitBuiltInCamp(user)) {
    Call(success);
    co_return;
  }
  if (!co_await SignInGuard() || !user) {
    Call(error);
    co_return;
  }
  // The setting that allows camp uploads also gates visits: when it is off, a visit to another
  // player ends here with the error callback.
  if (!AshvaleAppConfig::UPLOAD_CAMP_TO_NAKAMA_ENABLED()) {
    Call(error);
    co_return;
  }
  // VisitCampNakama reads user->Id without a test, so a null user has to be turned away before
  // this point.
  co_await VisitCampNakama(std::move(user), std::move(success), std::move(error));
}

void QVNakamaFriendService::SetBuiltInCampVisit(BuiltInCampVisit visit) { s_builtInCampVisit = std::move(visit); }

// False means the caller goes on to the server path. That covers users other than the built-in
// friend, but also a missing handler, engine or either of the two texts; with all of them present,
// the handler's own answer decides.
bool QVNakamaFriendService::VisitBuiltInCamp(const std::shared_ptr<QVUserModel>& user) {
  // A dynamic_cast of a null pointer gives null, so a null user leaves by the same exit as one who
  // is not a Friend.
  const auto* npc = dynamic_cast<const QVUserModel::Friend*>(user.get());
  if (!npc || npc->ProfileType != QVUserModel::Friend::kNonPlayerProfileType || !s_builtInCampVisit) return false;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  const std::optional<platform::TextAsset> camp = engine->resources().LoadText(kBuiltInCampResource);
  const std::optional<platform::TextAsset> monsters = engine->resources().LoadText(kBuiltInMonstersResource);
  if (!camp || !monsters) return false;
  return s_builtInCampVisit(user, camp->text, monsters->text);
}

platform::Task<void> QVNakamaFriendService::VisitCampNakama(std::shared_ptr<QVUserModel> user, Callback success,
                                                            Callback error) {
  (void)success;
  const QVNakamaFriendApi::VisitResponse response = co_await _friendApi.VisitFriend(user->Id);
  if (response.success) (void)ProcessFriendCamp(response.data.camp, response.data.dragons);
  Call(error);
}

std::nullptr_t QVNakamaFriendService::ProcessFriendCamp(const std::string& camp, const std::string& dragons) {
  (void)camp;
  (void)dragons;
  return nullptr;
}

}  // namespace ashvale

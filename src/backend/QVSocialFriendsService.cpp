/*
 * Carries friend, gift, invite and profile calls to the game backend's social module and turns the
 * answers into user models that reach the caller through callbacks. Awake restores the gift and
 * invite state from the preference store, Start subscribes to sign-in, and the first answer to the
 * enabling request fills ownPlayer and ends the subscription. Later answers replace the local
 * copies that other methods read: ownPlayer becomes one end of the request models, and
 * sentGiftRequestListLocalCopy decides whether a player may get another gift. Time limits are kept
 * as end times and compared with Now(), so no timer runs here. Lambdas that touch members hold a
 * shared_ptr to the service, so a shared_ptr must own it before such calls.
 */
#include "backend/QVSocialFriendsService.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "app/IGameBackendService.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/gbs/AVSocialGBSModule.h"
#include "backend/gbs/AVSocialGBSModuleConsts.h"
#include "backend/gbs/AVSocialJson.h"
#include "backend/gbs/AuthenticationGBSModule.h"
#include "core/EventTimeSpanFormat.h"
#include "core/ITimerService.h"
#include "core/QVDate.h"
#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "core/Timer.h"
#include "net/Logger.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Consts = AVSocialGBSModuleConsts;
using ProfileList = std::optional<std::vector<std::optional<PlayerProfileRO>>>;

constexpr const char* kGiftCooldownTerm = "Script/Event_Camp_Side_Button_Before";
constexpr const char* kInviteCooldownTerm = "Script/Friend_Social_Dragon_Come_Back";
constexpr auto kOneDay = std::chrono::hours(24);
// One hour short of a day: an invite counted at 18:00 frees the next one at 17:00 on the following
// day.
constexpr auto kInvitePeriod = std::chrono::hours(23);

Logger& Log() {
  return Logger::Factory::Create("ashvale.QVSocialFriendsService");
}

// Runs a callback if there is one. Calling an empty std::function throws std::bad_function_call,
// so this test is what lets callers pass no callback. It returns void, which allows the form
// "return Call(error);" in the void methods below.
template <class F, class... Args>
void Call(const F& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

// A missing text and an empty one become the same here, so code that reads the models treats an
// empty Id as "no id".
std::string TextOf(const std::optional<std::string>& text) {
  return text.value_or("");
}

// A profile of the backend as a user model of kind T; none for none. A profile without its
// progress figures gives zeros for them.
template <class T>
std::shared_ptr<T> ToModel(const std::optional<PlayerProfileRO>& profile) {
  if (!profile) return nullptr;
  auto model = std::make_shared<T>();
  // Id is the QVClientID: the friend request, the block calls, the suggestion cache and the gift
  // check all work with this id.
  model->Id = TextOf(profile->QVClientID);
  model->Tag = TextOf(profile->PlayerTag);
  model->Name = TextOf(profile->PlayerName);
  model->CampName = TextOf(profile->CampName);
  model->ProfilePicUrl = TextOf(profile->ProfilePictureURL);
  if (const auto& meta = profile->MetaProfile) {
    model->DragonPower = meta->DragonPower;
    model->DragonsDiscovered = meta->DragonsDiscovered;
    model->Score = meta->Score;
    model->StarCount = meta->StarCount;
    model->BestLevelId = TextOf(meta->BestLevelId);
  }
  return model;
}

// The profiles in order; an empty entry stands for no player and is left out.
template <class T>
std::vector<std::shared_ptr<T>> ToModels(const ProfileList& profiles) {
  // Positions may shift: three entries with an empty second one give two models. Since null models
  // are dropped, callers may dereference the entries, as GetFindFriendsList does when it collects
  // the ids.
  std::vector<std::shared_ptr<T>> models;
  if (!profiles) return models;
  for (const auto& profile : *profiles)
    if (auto model = ToModel<T>(profile)) models.push_back(std::move(model));
  return models;
}

// A friend list's entries with a profile, as friends with their source and status.
std::vector<std::shared_ptr<QVUserModel::Friend>> ToFriends(
    const std::optional<std::vector<std::optional<FriendPlayerProfileRO>>>& entries) {
  std::vector<std::shared_ptr<QVUserModel::Friend>> friends;
  if (!entries) return friends;
  for (const auto& entry : *entries) {
    // Both tests must come before ToModel: with a profile present it cannot return null, so the
    // model and entry->ProfileData can be dereferenced below.
    if (!entry || !entry->ProfileData) continue;
    auto model = ToModel<QVUserModel::Friend>(entry->ProfileData);
    model->Source = TextOf(entry->Source);
    model->Status = entry->Status;
    model->ProfileType = entry->ProfileData->ProfileType;
    friends.push_back(std::move(model));
  }
  return friends;
}

// The ids of a stored JSON array of texts; none when the text is no such array.
std::optional<std::vector<std::string>> ReadIds(const std::string& text) {
  // The last argument turns parse exceptions off, so malformed text comes back as a discarded
  // value. The reading is all or nothing: ["a","b"] gives two ids, [] gives an empty list, and
  // ["a",5] gives none. Awake relies on the difference between empty and none to decide whether to
  // warn.
  const Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_array()) return std::nullopt;
  std::vector<std::string> ids;
  for (const Json& id : parsed) {
    if (!id.is_string()) return std::nullopt;
    ids.push_back(id.get<std::string>());
  }
  return ids;
}

// Counterpart of the QVDate::FromUnixTime calls in Awake. Both directions must keep the same unit,
// or stored reset times would move on the next start.
std::int64_t UnixSeconds(UtcDateTime time) {
  return QVDate::ToUnixTime(time);
}

}  // namespace

QVSocialFriendsService::QVSocialFriendsService() = default;

// The event handler is bound to the bare this pointer, so it has to be gone before the object is.
// After a Destroy this call finds nothing left to do.
QVSocialFriendsService::~QVSocialFriendsService() {
  StopListening();
}

std::vector<ServiceDependency> QVSocialFriendsService::Dependencies() {
  return {ServiceDependency::Of<IPersistencyService>(persistencyService),
          ServiceDependency::Of<IGameBackendService>(gameBackendService)};
}

// A clock set through SetUtcClockForTests replaces the whole calculation. Otherwise the offset is
// a count of seconds with a fraction, so 90.0 puts the result a minute and a half ahead of the
// device and -2.5 two and a half seconds behind it. Without a timer service the offset stays 0.
// Reset times are both set and tested with this method; mixing in another clock would shift the
// windows.
UtcDateTime QVSocialFriendsService::Now() const {
  if (m_clock) return m_clock();
  double offset = 0;
  if (QVServices::HasTimerService()) offset = QVServices::GetTimerService().RemoteLocalTimeDelta();
  return QVDate::UtcNow() + std::chrono::duration_cast<DateTicks>(std::chrono::duration<double>(offset));
}

// Looked up anew for each call instead of being kept, so no pointer to the module is held between
// calls. The result is null without a service or when the service has no such module, and callers
// must test it.
AVSocialGBSModule* QVSocialFriendsService::Social() const {
  return gameBackendService ? gameBackendService->GetModule<AVSocialGBSModule>() : nullptr;
}

AuthenticationGBSModule* QVSocialFriendsService::Authentication() const {
  return gameBackendService ? gameBackendService->GetModule<AuthenticationGBSModule>() : nullptr;
}

// --- Start-up and enabling the social module ---

void QVSocialFriendsService::Awake() {
  // Runs after the locator has filled the service pointers. Without a store the members keep their
  // defaults: counts of 0 and reset times in the past, so no cooldown is running.
  IPersistencyService* store = persistencyService;
  if (!store) {
    Log().Error("There is no preference store: the gift and invite counts start at 0 and are not kept.");
    return;
  }
  // Text that does not read costs the list but not the start-up: the counts and reset times below
  // are still restored.
  const auto readList = [](const std::string& text, const char* where) {
    if (std::optional<std::vector<std::string>> ids = ReadIds(text)) return std::move(*ids);
    Log().Warn("The stored list of gifted players ({0}) does not read; it starts empty.", std::string(where));
    return std::vector<std::string>{};
  };
  const std::string old = store->HasKey(kOldGiftSentUsersKey) ? store->GetString(kOldGiftSentUsersKey, "") : "";
  if (store->HasKey(PERSISTENCY_KEY__LOCAL_GIFT_SENT_USERS)) {
    const std::string text = store->GetString(PERSISTENCY_KEY__LOCAL_GIFT_SENT_USERS, "");
    giftSentDuringCooldownUserIDLocalPersistedList = text.empty() ? std::vector<std::string>{} : readList(text, "kept");
  } else {
    // An older install's list under the empty key moves to the named key once.
    giftSentDuringCooldownUserIDLocalPersistedList = old.empty() ? std::vector<std::string>{} : readList(old, "old");
    // Writes the list even when it is empty, as "[]", so that the named key exists and the next
    // start takes the branch above; this is what makes the move happen once. Saving comes before
    // the removal of the old key, so the ids are under at least one key throughout.
    SaveGiftedIds();
    if (store->HasKey(kOldGiftSentUsersKey)) store->Remove(kOldGiftSentUsersKey);
  }
  // Holds a stored count to 0 through 5: a stored 9 becomes 5 and a stored -2 becomes 0. The
  // invite count below has a lower bound alone, since invites may pile up past the 4 needed until
  // the dragon is claimed.
  m_giftsSent = std::clamp(store->GetInt(kGiftsSentKey, 0), 0, NUMBER_OF_GIFTS_TO_SEND);
  // A missing time reads as 0, the start of the Unix epoch, which lies in the past and so means no
  // running cooldown.
  m_giftResetTime = QVDate::FromUnixTime(store->GetLong(kGiftResetTimeKey, 0));
  m_invitesSent = std::max(store->GetInt(kInvitesSentKey, 0), 0);
  m_inviteResetTime = QVDate::FromUnixTime(store->GetLong(kInviteResetTimeKey, 0));
}

void QVSocialFriendsService::Start() {
  AuthenticationGBSModule* authentication = Authentication();
  if (!authentication) {
    Log().Error("The game-backend service has no authentication module: the social module is not enabled.");
    return;
  }
  // Remembers which module holds the handler, so StopListening can compare it with the module the
  // service holds at that time.
  m_listeningTo = authentication;
  authentication->GBSAuthenticationSuccess.Add(
      AuthenticationGBSModule::AuthenticationEvent::Handler::Bind<&QVSocialFriendsService::OnAuthenticationSuccess>(
          this));
}

void QVSocialFriendsService::Destroy() {
  StopListening();
}

void QVSocialFriendsService::StopListening() {
  // Destroy, the destructor and both enabling answers come here, so a repeated call must do no
  // harm: the cleared pointer ends it at this test. For the removal, Bind has to name the same
  // method and the same object as in Start.
  if (!m_listeningTo) return;
  // The module may be gone with its service; only a module the service still holds is told.
  if (Authentication() == m_listeningTo)
    m_listeningTo->GBSAuthenticationSuccess.Remove(
        AuthenticationGBSModule::AuthenticationEvent::Handler::Bind<&QVSocialFriendsService::OnAuthenticationSuccess>(
            this));
  m_listeningTo = nullptr;
}

void QVSocialFriendsService::OnAuthenticationSuccess(AuthenticationGBSModule*, const GBSAuthenticationEventArgs&) {
  // Keeps the service alive until the answer arrives, since both lambdas below write to it.
  // shared_from_this throws std::bad_weak_ptr if no shared_ptr owns the object.
  const std::shared_ptr<QVSocialFriendsService> self = shared_from_this();
  EnableSocialModuleForPlayer(EnableSocialModuleForPlayerRequest(
      [self](const EnableSocialModuleForPlayerResponse& response) {
        // Listening ends with the answer and not with the sign-in, so a second sign-in before the
        // answer sends the request again. A refusal ends it as well.
        self->StopListening();
        Log().Info("Social module is enabled for current user!");
        // An answer without a profile leaves ownPlayer null, and CanSetCampProfile then stays
        // false although the module was enabled.
        self->ownPlayer = ToModel<QVUserModel::Player>(response.PlayerProfile);
      },
      [self](const GameBackendServiceException&) {
        self->StopListening();
        Log().Info("Social module is not enabled properly for current user! Please disable features...");
        self->ownPlayer = nullptr;
      }));
}

void QVSocialFriendsService::EnableSocialModuleForPlayer(EnableSocialModuleForPlayerRequest request) {
  const AuthenticationGBSModule* authentication = Authentication();
  const GameBackendModuleHost* host = authentication ? &authentication->Host() : nullptr;
  // The request needs the host's sender. If any link from the service to it is missing, the error
  // callback runs before this method returns.
  if (!host || !host->sender) {
    Call(request.ErrorCallback,
         GameBackendServiceException("There is no GameSparks client to enable the social module."));
    return;
  }
  // Overwrites whatever id the caller put in. It has to be set before Write turns the request into
  // the event's text.
  request.RequesterQVClientID = host->NimbrelUserId();
  const GameSparksLogEventRequest logEvent{
      kEnableEventKey, {{Consts::GSEvent::COMMON__ATTR__REQUEST_DATA, av_social_json::Write(request)}}};
  // The callbacks are copied out because the request object ends with this method, while the
  // answer may come later.
  const auto onSuccess = request.SuccessCallback;
  const auto onError = request.ErrorCallback;
  // The flag lives behind a shared_ptr so that copies of the lambda share it. Whichever call comes
  // first is handled, and a repeated one is dropped, so callers see one outcome per request.
  auto once = std::make_shared<bool>(false);
  host->sender->SendLogEvent(logEvent, [once, onSuccess, onError](const GameSparksResponse& response) {
    if (*once) return;
    *once = true;
    // Errors decide the outcome first; the script data of such an answer is not looked at.
    if (response.errorsJson) {
      const std::string& errors = *response.errorsJson;
      // The text is passed as an argument to "{0}" and not as the pattern itself, because the JSON
      // in it contains braces that would otherwise read as placeholders.
      Log().Info("{0}", "Finished calling EnableSocialModuleForPlayer with error: \n\t- Error Response: " + errors);
      Call(onError, GameBackendServiceException(
                        "Finished calling EnableSocialModuleForPlayer with error! Error details: " + errors, errors));
      return;
    }
    try {
      const Json parsed = Json::parse(response.scriptDataJson);
      // Expects the shape {"result":{"status":"..","type":"..","data":{"responseData":{..}}}}.
      // at() throws when a step is missing or its parent is no object, so a wrong shape ends in
      // the catch below and reaches the caller as an error.
      const Json& result = parsed.at("result");
      const Json& responseData = result.at("data").at("responseData");
      if (!responseData.is_object()) throw JsonValueError("\"responseData\" is not an object");
      auto read = av_social_json::Read<EnableSocialModuleForPlayerResponse>(responseData);
      // Status and type sit beside "data", outside the object that Read was given, so they are
      // added by hand. Both are optional: a missing one, or one that is not a text, leaves the
      // field as Read made it. result is known to be an object here, since at("data") succeeded on
      // it.
      if (const auto status = result.find("status"); status != result.end() && status->is_string())
        read.Status = status->get<std::string>();
      if (const auto type = result.find("type"); type != result.end() && type->is_string())
        read.Type = type->get<std::string>();
      // The log keeps the status and the type, not the player's profile.
      Log().Info("{0}", "Finished calling EnableSocialModuleForPlayer: \n\t- Response: " +
                            Json{{"status", read.Status ? Json(*read.Status) : Json()},
                                 {"type", read.Type ? Json(*read.Type) : Json()}}
                                .dump());
      Call(onSuccess, read);
    } catch (const std::exception& error) {
      const std::string problem = JsonFailureText(error);
      Log().Error("The answer to GameSparks event \"{0}\" cannot be read: {1}", std::string(kEnableEventKey), problem);
      Call(onError, GameBackendServiceException(std::string("The answer to GameSparks event \"") + kEnableEventKey +
                                                "\" cannot be read: " + problem + "."));
    }
  });
}

// Reports true at once without asking the backend; the real sign-in is followed through the event
// that Start subscribes to.
void QVSocialFriendsService::Authenticate(BoolCallback callback) {
  Call(callback, true);
}

// --- Own profile ---

void QVSocialFriendsService::SetUserStats(std::int32_t dragonPower, std::int32_t starCount, std::int32_t score,
                                          std::int32_t dragonsDiscovered, std::string bestLevelId, Callback success,
                                          Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social) return Call(error);
  const std::shared_ptr<QVSocialFriendsService> self = shared_from_this();
  // The order changes here: this method takes dragonPower before starCount, while
  // PlayerMetaProfileRO takes starCount first. All four numbers are 32-bit integers, so the
  // compiler would not notice a swap.
  social->UpdatePlayerMetaProfile(UpdatePlayerMetaProfileRequest(
      PlayerMetaProfileRO(starCount, dragonPower, score, dragonsDiscovered, std::move(bestLevelId)),
      [self, success](const UpdatePlayerMetaProfileResponse& response) {
        // Installs a newly built object instead of updating the old one, so code that kept the
        // pointer from GetMyUserModel still sees the former figures. It is done before the
        // callback, which can therefore read the new profile.
        self->ownPlayer = ToModel<QVUserModel::Player>(response.PlayerProfile);
        Call(success);
      },
      [error](const GameBackendServiceException&) { Call(error); }));
}

void QVSocialFriendsService::SetProfileInfo(std::string campName, std::string profilePicUrl, Callback success,
                                            Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social) return Call(error);
  const std::shared_ptr<QVSocialFriendsService> self = shared_from_this();
  social->UpdatePlayerProfileCampData(UpdatePlayerProfileCampDataRequest(
      std::move(campName), std::move(profilePicUrl),
      [self, success](const UpdatePlayerProfileCampDataResponse& response) {
        // HasCampProfileBeenSet reads the camp name from this model, so it follows what the
        // backend answered and not what was sent.
        self->ownPlayer = ToModel<QVUserModel::Player>(response.PlayerProfile);
        Call(success);
      },
      [error](const GameBackendServiceException&) { Call(error); }));
}

// --- Lists ---

void QVSocialFriendsService::GetFriendLists(FriendsCallback success, Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social) return Call(error);
  const std::shared_ptr<QVSocialFriendsService> self = shared_from_this();
  social->GetFriendLists(GetFriendListsRequest(
      true, true, true,
      [self, success](const GetFriendListsResponse& response) {
        // The three copies are replaced together, before the callback runs. The caller is handed
        // the active friends alone.
        self->activeFriendsListLocalCopy = ToFriends(response.ActiveFriendsList);
        self->hiddenFriendsListLocalCopy = ToFriends(response.HiddenFriendsList);
        self->blockedPlayersListLocalCopy = ToFriends(response.BlockedPlayersList);
        Call(success, self->activeFriendsListLocalCopy);
        // Cleared after the callback, so NeedsRefresh still returns true inside it unless it was
        // already clear. A failed request leaves the flag as it was, and the refresh stays due.
        self->_needsRefresh = false;
      },
      [error](const GameBackendServiceException&) { Call(error); }));
}

void QVSocialFriendsService::GetGiftRequestLists(GiftRequestsCallback success, Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social) return Call(error);
  const std::shared_ptr<QVSocialFriendsService> self = shared_from_this();
  social->GetGiftLists(GetGiftListsRequest(
      true, false,
      [self, success](const GetGiftListsResponse& response) {
        // A gift whose participant has no profile is kept, with a null sender, because it can
        // still be answered by its key. Readers of the list must test the sender.
        std::vector<std::shared_ptr<QVGiftRequestModel>> received;
        if (response.ReceivedGiftsList)
          for (const auto& gift : *response.ReceivedGiftsList)
            if (gift)
              received.push_back(std::make_shared<QVGiftRequestModel>(
                  ToModel<QVUserModel>(gift->ParticipantPlayerProfile), self->ownPlayer, TextOf(gift->RequestKey),
                  TextOf(gift->GiftID)));
        // HasUserBeenSentGift searches this list, so clearing it starts a new list period: a
        // player who already got a gift can get another. m_giftsSent is left alone, so the limit
        // of 5 per window still holds.
        self->sentGiftRequestListLocalCopy.clear();
        self->receivedGiftRequestListLocalCopy = received;
        Call(success, received);
      },
      [error](const GameBackendServiceException&) { Call(error); }));
}

void QVSocialFriendsService::GetFriendsRequestsList(FriendRequestsCallback success, Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social) return Call(error);
  const std::shared_ptr<QVSocialFriendsService> self = shared_from_this();
  social->GetFriendRequests(GetFriendRequestsRequest(
      [self, success](const GetFriendRequestsResponse& response) {
        std::vector<std::shared_ptr<QVFriendRequestModel>> requests;
        if (response.ActiveFriendRequestsList)
          for (const auto& request : *response.ActiveFriendRequestsList)
            if (request)
              requests.push_back(std::make_shared<QVFriendRequestModel>(
                  ToModel<QVUserModel>(request->RequesterPlayerProfile), self->ownPlayer, TextOf(request->RequestKey),
                  TextOf(request->FriendSource), request->RequestStatus));
        self->receivedFriendRequestsListLocalCopy = requests;
        // Players already asked leave the suggestions.
        auto& cache = self->m_cachedFindFriendsIds;
        // With the cache [a,b,b,c] and a request already sent to c, the cache becomes [a,b]: order
        // is kept and the set drops the repeated id. If nothing was sent the cache stays as it is,
        // repeats included. A cache emptied here still counts as filled, so GetFindFriendsList
        // answers with an empty list until its reset time.
        const auto& sent = response.ActiveSentFriendRequestsIDList;
        if (cache && !cache->empty() && sent && !sent->empty()) {
          std::vector<std::string> kept;
          std::set<std::string> seen;
          for (const std::string& id : *cache)
            if (std::find(sent->begin(), sent->end(), id) == sent->end() && seen.insert(id).second) kept.push_back(id);
          *cache = std::move(kept);
        }
        Call(success, requests);
      },
      [error](const GameBackendServiceException&) { Call(error); }));
}

// --- Friend requests, gifts received, blocking, search ---

void QVSocialFriendsService::InviteFriend(std::shared_ptr<QVUserModel> toUser, std::string friendSource,
                                          FriendRequestCallback success, Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social || !toUser) return Call(error);
  const std::shared_ptr<QVSocialFriendsService> self = shared_from_this();
  const std::string id = toUser->Id;
  social->SendFriendRequest(SendFriendRequestRequest(
      id, std::move(friendSource),
      [self, toUser, success](const SendFriendRequestResponse& response) {
        // Sent on the backend's answer and not on the tap, so refused requests do not count as
        // added friends.
        QVAnalyticsHelper::SendFriendsEvent("add_friend", toUser->NimbrelId, toUser->Tag);
        std::shared_ptr<QVFriendRequestModel> request;
        if (const auto& sent = response.SendFriendRequest)
          request =
              std::make_shared<QVFriendRequestModel>(std::shared_ptr<QVUserModel>(self->ownPlayer), toUser,
                                                     TextOf(sent->RequestKey), TextOf(sent->Source), sent->Status);
        // The request is null when the answer carries none, and the callback has to allow for
        // that.
        Call(success, request);
        auto& cache = self->m_cachedFindFriendsIds;
        // The invited player leaves the suggestions, and empty ids go along: ["","p1","p2"]
        // becomes ["p2"] after inviting p1. If the player is not in the cache, nothing changes and
        // empty ids stay too.
        if (cache && std::find(cache->begin(), cache->end(), toUser->Id) != cache->end())
          std::erase_if(*cache, [&](const std::string& cached) { return cached.empty() || cached == toUser->Id; });
      },
      [error](const GameBackendServiceException&) { Call(error); }));
}

void QVSocialFriendsService::RespondFriendRequest(std::shared_ptr<QVFriendRequestModel> request,
                                                  std::int32_t responseType, KeyCallback success, Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social || !request) return Call(error);
  const std::shared_ptr<QVSocialFriendsService> self = shared_from_this();
  social->RespondFriendRequest(RespondFriendRequestRequest(
      request->RequestKey, responseType,
      [self, responseType, success](const RespondFriendRequestResponse& response) {
        // Of the possible answers, accepting is the one treated as changing the friend list. The
        // flag is set before the callback, so the caller can test NeedsRefresh there and fetch the
        // lists again.
        if (responseType == Consts::FriendRequestResponseType::ACCEPT) self->_needsRefresh = true;
        Call(success, TextOf(response.RequestKey));
      },
      [error](const GameBackendServiceException&) { Call(error); }));
}

// On success the key list is empty whatever was answered, so callers cannot learn from it which
// gifts are done. The local copy of received gifts changes with the next GetGiftRequestLists
// answer. The lambdas touch no member and so hold no reference to the service.
void QVSocialFriendsService::RespondGiftRequest(std::string giftKey, std::int32_t responseType, KeysCallback success,
                                                Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social) return Call(error);
  social->RespondGiftRequest(RespondGiftRequestRequest(
      std::move(giftKey), responseType,
      [success](const RespondGiftRequestResponse&) { Call(success, std::vector<std::string>{}); },
      [error](const GameBackendServiceException&) { Call(error); }));
}

void QVSocialFriendsService::RespondGiftRequestBulk(std::vector<std::string>, std::int32_t responseType,
                                                    KeysCallback success, Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social) return Call(error);
  social->RespondGiftRequestBulk(RespondGiftRequestBulkRequest(
      responseType, [success](const RespondGiftRequestBulkResponse&) { Call(success, std::vector<std::string>{}); },
      [error](const GameBackendServiceException&) { Call(error); }));
}

// A null user goes to the error callback without a request. The local friend and blocked lists are
// not edited here and _needsRefresh is not set; the next GetFriendLists answer brings them up to
// date.
void QVSocialFriendsService::BlockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social || !user) return Call(error);
  social->BlockPlayer(BlockPlayerRequest(
      user->Id, [success](const BlockPlayerResponse&) { Call(success); },
      [error](const GameBackendServiceException&) { Call(error); }));
}

void QVSocialFriendsService::UnblockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social || !user) return Call(error);
  social->UnblockPlayer(UnblockPlayerRequest(
      user->Id, [success](const UnblockPlayerResponse&) { Call(success); },
      [error](const GameBackendServiceException&) { Call(error); }));
}

void QVSocialFriendsService::GetUserByTag(std::string tag, UserCallback success, Callback error) {
  AVSocialGBSModule* social = Social();
  if (!social) return Call(error);
  social->GetPlayerProfileByTag(GetPlayerProfileByTagGBSRequest(
      std::move(tag),
      [success](const GetPlayerProfileByTagGBSResponse& response) {
        // Because of this test, success is not handed a null user.
        if (response.PlayerProfile) Call(success, ToModel<QVUserModel>(response.PlayerProfile));
      },
      [error](const GameBackendServiceException&) { Call(error); }));
}

// --- Find-friends list and its cache ---

void QVSocialFriendsService::GetFindFriendsList(std::int32_t count, UsersCallback success, Callback error) {
  AVSocialGBSModule* social = Social();
  // Inside the day the cached ids are the answer and count plays no part: after a call for 10
  // players, a call for 3 still gets all the cached ones. The missing module is tested later on
  // this path because an empty cache can be answered without the backend.
  if (m_findFriendsResetTime - Now() > TimeSpan::zero()) {
    if (!m_cachedFindFriendsIds || m_cachedFindFriendsIds->empty())
      return Call(success, std::vector<std::shared_ptr<QVUserModel>>{});
    if (!social) return Call(error);
    // Just the choice of players is cached. Their profiles are fetched again by id, so names and
    // scores are those of this answer.
    social->GetPlayerProfileByIDList(GetPlayerProfileByIDListGBSRequest(
        *m_cachedFindFriendsIds,
        [success](const GetPlayerProfileByIDListGBSResponse& response) {
          Call(success, ToModels<QVUserModel>(response.PlayerProfiles));
        },
        [error](const GameBackendServiceException&) { Call(error); }));
    return;
  }
  if (!social) return Call(error);
  const std::shared_ptr<QVSocialFriendsService> self = shared_from_this();
  social->GetRandomFriendSuggestions(GetRandomFriendSuggestionsRequest(
      count,
      [self, success](const GetRandomFriendSuggestionsResponse& response) {
        const std::vector<std::shared_ptr<QVUserModel>> users = ToModels<QVUserModel>(response.RandomFriendSuggestions);
        Call(success, users);
        std::vector<std::string> ids;
        // ToModels has removed the null models, so the dereference holds.
        for (const auto& user : users) ids.push_back(user->Id);
        self->m_cachedFindFriendsIds = std::move(ids);
        // The day starts with the answer, after the callback, so a call made from inside the
        // callback still asks for new suggestions. A failed request leaves cache and time alone,
        // and the next call tries again. Neither value is stored, so a restart also begins with
        // new suggestions.
        self->m_findFriendsResetTime = self->Now() + kOneDay;
      },
      [error](const GameBackendServiceException&) { Call(error); }));
}

// Held at zero, since the difference turns negative once the time has passed or before a first
// list was fetched.
std::string QVSocialFriendsService::GetFormattedFindFriendsCooldown() {
  return EventTimeSpanFormat::FormatTimeSpan(std::max(m_findFriendsResetTime - Now(), TimeSpan::zero()));
}

// --- Gifts ---

std::int32_t QVSocialFriendsService::RemainingGifts() const {
  return std::max(NUMBER_OF_GIFTS_TO_SEND - m_giftsSent, 0);
}

// The reset time is set by the gift that uses up the window, so a player with gifts left is not in
// cooldown unless a stored time says so. At the exact reset time the difference is zero and the
// cooldown is over.
bool QVSocialFriendsService::IsGiftingInCooldown() {
  return m_giftResetTime - Now() > TimeSpan::zero();
}

void QVSocialFriendsService::EndExpiredGiftWindow() {
  // Both conditions must have passed: no gift left, and the day over. If the fifth gift went out
  // on Monday at 10:00, a call on Tuesday at 9:59 changes nothing and one at 10:00 opens a new
  // window. With 3 of 5 sent there is no running day, and the count stays at 3 however long it
  // takes.
  if (RemainingGifts() > 0 || IsGiftingInCooldown()) return;
  m_giftsSent = 0;
  if (ownPlayer) ownPlayer->GiftRecipients.clear();
  giftSentDuringCooldownUserIDLocalPersistedList.clear();
  SaveGiftedIds();
  SaveCounters();
}

std::int32_t QVSocialFriendsService::GetNumberOfGiftsLeftToSend() {
  // This is no plain getter: it may reset the count and write to the preference store. It has to
  // run before the count is read, or an expired window would still report 0.
  EndExpiredGiftWindow();
  return RemainingGifts();
}

bool QVSocialFriendsService::HasUserBeenSentGift(const std::shared_ptr<QVUserModel>& user) {
  // Models are built anew for each answer, so players are compared by id and not by pointer. Empty
  // ids do not match, or two players without an id would count as the same one.
  if (!user || user->Id.empty()) return false;
  return std::any_of(sentGiftRequestListLocalCopy.begin(), sentGiftRequestListLocalCopy.end(), [&](const auto& gift) {
    return gift && gift->To && !gift->To->Id.empty() && gift->To->Id == user->Id;
  });
}

void QVSocialFriendsService::SendGiftToUser(std::shared_ptr<QVUserModel> user, QVGiftModel gift, Callback success,
                                            CodeCallback error) {
  // RemainingGifts does not reopen an expired window, so callers should ask
  // GetNumberOfGiftsLeftToSend first. A null user passes this line and gets -1 from the test
  // below.
  if (RemainingGifts() == 0 || HasUserBeenSentGift(user)) return;
  AVSocialGBSModule* social = Social();
  if (!social || !user) return Call(error, -1);
  const std::shared_ptr<QVSocialFriendsService> self = shared_from_this();
  const std::string giftId = gift.GiftId;
  // The request is addressed with gift.PlayerId, while the lambda records user. The caller must
  // make both name the same player.
  social->SendGift(SendGiftRequest(
      gift.PlayerId, gift.GiftId,
      [self, user, giftId, success](const SendGiftResponse&) {
        // Counted on success, so a refused gift costs nothing. The fifth one takes the count from
        // 4 to 5, leaves 0 and starts the day; earlier gifts leave the reset time alone. The time
        // must be set before SaveCounters, or a restart would find a used-up window without its
        // end.
        self->m_giftsSent += 1;
        if (self->RemainingGifts() == 0) self->m_giftResetTime = self->Now() + kOneDay;
        // From here on HasUserBeenSentGift finds this player, until the next gift-list answer
        // clears the list.
        self->sentGiftRequestListLocalCopy.push_back(
            std::make_shared<QVGiftRequestModel>(std::shared_ptr<QVUserModel>(self->ownPlayer), user, "", giftId));
        self->giftSentDuringCooldownUserIDLocalPersistedList.push_back(user->Id);
        self->SaveGiftedIds();
        self->SaveCounters();
        Call(success);
      },
      [error](const GameBackendServiceException&) { Call(error, -1); }));
}

std::string QVSocialFriendsService::GetFormattedGiftCooldown() {
  // The time left is passed on as it is and is negative outside a cooldown, so this text is meant
  // for when IsGiftingInCooldown returns true. The line break below puts the time on a line of its
  // own inside the translated sentence.
  const auto seconds = static_cast<float>(std::chrono::duration<double>(m_giftResetTime - Now()).count());
  return TextFormat::Format(TermTable::Translate(kGiftCooldownTerm),
                            {"\n" + Timer::GetDisplayString(seconds, LeadingZeros::No)});
}

// --- Invites and the social dragon ---

bool QVSocialFriendsService::IsSocialInviteInCooldown() {
  return m_inviteResetTime > Now();
}

void QVSocialFriendsService::SocialInviteSent(BoolCallback callback) {
  // An invite during the cooldown is reported as false and neither counts nor prolongs the wait.
  // One counted on Monday at 10:00 sets the reset to Tuesday at 9:00. Four counted invites
  // therefore take at least 3 x 23 = 69 hours from first to last.
  if (IsSocialInviteInCooldown()) return Call(callback, false);
  m_inviteResetTime = Now() + kInvitePeriod;
  m_invitesSent += 1;
  SaveCounters();
  Call(callback, true);
}

void QVSocialFriendsService::TryClaimSocialDragon(BoolCallback callback) {
  if (!CanClaimSocialDragon()) return Call(callback, false);
  // The count goes to 0 and is not lowered by 4, so a claim with 6 invites leaves none over. The
  // invite cooldown keeps running. The new count is handed to the store before the callback
  // reports success.
  m_invitesSent = 0;
  SaveCounters();
  Call(callback, true);
}

std::string QVSocialFriendsService::GetFormattedInviteCooldown() {
  return TextFormat::Format(
      TermTable::Translate(kInviteCooldownTerm),
      {EventTimeSpanFormat::FormatTimeSpan(std::max(m_inviteResetTime - Now(), TimeSpan::zero()))});
}

// --- What this backend does not serve ---

void QVSocialFriendsService::VisitCamp(std::shared_ptr<QVUserModel>, Callback, Callback error) {
  Call(error);
}

// co_return makes this a coroutine, so the caller gets a task it can await like that of another
// implementation.
platform::Task<void> QVSocialFriendsService::ConsumeNotifications(std::vector<std::string>) {
  co_return;
}

ISocialModuleFriendService::DenChestResults QVSocialFriendsService::GetDenChestEndNotificationList(
    const std::vector<platform::nakama::Notification>&) {
  return {};
}

std::vector<std::shared_ptr<QVBaseRequestModel>> QVSocialFriendsService::GetCachedNotificationsList(std::int32_t,
                                                                                                    std::int32_t) {
  return {};
}

void QVSocialFriendsService::GetRequestsList(std::int32_t, RequestsCallback, Callback error) {
  Call(error);
}

void QVSocialFriendsService::GetNPCs(FriendsCallback success, Callback) {
  Call(success, std::vector<std::shared_ptr<QVUserModel::Friend>>{});
}

// Reports success without recording anything; IsUserHidden keeps returning false afterwards.
void QVSocialFriendsService::SetUserShowHideStatus(std::shared_ptr<QVUserModel>, bool, Callback success, Callback) {
  Call(success);
}

// Here and in the two methods after the next line of calls, true means no more than that the
// caller may go on: no account is linked, and the callback runs before the method returns.
void QVSocialFriendsService::LinkFacebook(BoolCallback callback) {
  Call(callback, true);
}

void QVSocialFriendsService::SetAsSecondaryDevice(std::string, std::string, BoolCallback callback) {
  Call(callback, true);
}

void QVSocialFriendsService::HijackFacebookLink(BoolCallback callback) {
  Call(callback, true);
}

// --- What is kept ---

void QVSocialFriendsService::SaveGiftedIds() {
  // Without a store the list lives in memory for this run.
  if (!persistencyService) return;
  persistencyService->SetString(PERSISTENCY_KEY__LOCAL_GIFT_SENT_USERS,
                                Json(giftSentDuringCooldownUserIDLocalPersistedList).dump(), PreferenceFlush::Now);
}

void QVSocialFriendsService::SaveCounters() {
  // The four values are written together whichever of them changed, so a count and its reset time
  // stay in step in the store. The last write is the one that asks for PreferenceFlush::Now and
  // has to stay last; a Later write after it would be left waiting.
  if (!persistencyService) return;
  persistencyService->SetInt(kGiftsSentKey, m_giftsSent, PreferenceFlush::Later);
  persistencyService->SetLong(kGiftResetTimeKey, UnixSeconds(m_giftResetTime), PreferenceFlush::Later);
  persistencyService->SetInt(kInvitesSentKey, m_invitesSent, PreferenceFlush::Later);
  persistencyService->SetLong(kInviteResetTimeKey, UnixSeconds(m_inviteResetTime), PreferenceFlush::Now);
}

}  // namespace ashvale

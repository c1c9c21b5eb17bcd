#pragma once

#include <atomic>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/EventHandlerList.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVNakamaFriendApi.h"
#include "app/QVNakamaSessionApi.h"
#include "app/QVUserModel.h"
#include "backend/QVFriendsBook.h"
#include "backend/QVNotificationsBook.h"
#include "core/AbstractService.h"
#include "core/DateTimeUtils.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/async/Task.h"

namespace ashvale {

// The friend service over the game server. Its start makes the game's first sign-in when the host
// names a game server (QVServices::HasGameServer); without one it signs in nowhere, so a run
// without a server makes no calls. A sign-in builds the player's friend profile from the account
// and the server's gift and invite windows, and stores the friend tag and the user id in the
// preference store. It keeps the friends book (friends and open requests, fresh for 10 minutes),
// the notification inbox (refilled from the server at most once per polling interval; each refill
// that gets a page raises OnPersistentNotificationParsed on the game's deferred queue), the
// suggestion cache in the preferences (fresh for 4 hours) and mirrors the gift and invite windows.
// A visit to another player's camp asks the server ("friend_visit") but builds no camp from its
// reply, so it ends in the failure callback; the built-in friend's camp scene is not in this build.
// Main thread only; the operations that reach the server sign in first when signed out.
class QVNakamaFriendService final : public AbstractService,
                                    public ISocialModuleFriendService,
                                    public std::enable_shared_from_this<QVNakamaFriendService> {
 public:
  static constexpr const char* FRIEND_TAG_USERPREF = "FRIEND_TAG";
  static constexpr const char* NAKAMA_USERID = "__NAKAMA_USERID";
  static constexpr std::int32_t GIFT_LIMIT = 5;
  static constexpr std::int32_t INVITE_LIMIT = 4;
  static constexpr const char* ERROR_TAG = "FriendService";
  static constexpr const char* FRIENDS_CACHE = "__friends_cache";
  static constexpr const char* FRIENDS_CACHE_TIMESTAMP = "__friends_cache_timestamp";
  static constexpr std::chrono::hours kSuggestionsFreshFor{4};
  static constexpr std::int32_t kNotificationPageSize = 100;
  static constexpr std::int32_t kRequestsListLimit = 10;
  // Whether a call of the friend service the quitting host lets end (its sign-in with the metadata
  // read, the requests list a camp load asks for early) has not ended yet, until its coroutine is
  // gone: cut off at exit, it would stay suspended for good.
  static bool HasCallUnderWay() { return s_callsUnderWay.load() > 0; }
  // The built-in friend that is no player.
  static constexpr const char* NPC_ID = "10000000000000000000000000000001";
  static constexpr const char* NPC_TAG = "AAAAAAAAAA";
  static constexpr const char* NPC_NAME = "Vavu's Camp";
  static constexpr const char* NPC_PICTURE = "Profile_picture_7";

  // Answers to a friend request.
  static constexpr std::int32_t kAcceptRequest = 0;
  static constexpr std::int32_t kDeclineRequest = 1;
  static constexpr std::int32_t kDeclineAndBlockRequest = 3;

  using UtcClock = std::function<UtcDateTime()>;
  using EventQueueSource = std::function<SystemEventManager<SystemEventType>*()>;

  using LoadedProfileDelegate = platform::Delegate<void(const std::shared_ptr<QVUserModel::Player>&)>;

  explicit QVNakamaFriendService(std::shared_ptr<QVNakamaSessionApi> sessionApi);

  // ISocialModuleFriendService
  void Authenticate(BoolCallback callback) override;
  bool IsSocialModuleEnabled() override;
  std::shared_ptr<QVUserModel::Player> GetMyUserModel() override { return _myUser; }
  bool CanSetCampProfile() override;
  bool HasCampProfileBeenSet() override;
  void SetUserStats(std::int32_t dragonPower, std::int32_t starCount, std::int32_t score,
                    std::int32_t dragonsDiscovered, std::string bestLevelId, Callback success,
                    Callback error) override;
  void SetProfileInfo(std::string campName, std::string profilePicUrl, Callback success, Callback error) override;
  void GetFriendLists(FriendsCallback success, Callback error) override;
  void VisitCamp(std::shared_ptr<QVUserModel> user, Callback success, Callback error) override;
  // The camp of a visit reply's texts. A reply is data only: no camp is ever built from it.
  static std::nullptr_t ProcessFriendCamp(const std::string& camp, const std::string& dragons);
  void GetUserByTag(std::string tag, UserCallback success, Callback error) override;
  void SendGiftToUser(std::shared_ptr<QVUserModel> user, QVGiftModel gift, Callback success,
                      CodeCallback error) override;
  void InviteFriend(std::shared_ptr<QVUserModel> toUser, std::string friendSource, FriendRequestCallback success,
                    Callback error) override;
  platform::Task<void> ConsumeNotifications(std::vector<std::string> ids) override;
  DenChestResults GetDenChestEndNotificationList(
      const std::vector<platform::nakama::Notification>& notifications) override;
  std::vector<std::shared_ptr<QVBaseRequestModel>> GetCachedNotificationsList(std::int32_t code,
                                                                             std::int32_t limit) override;
  void GetRequestsList(std::int32_t code, RequestsCallback success, Callback error) override;
  void RespondGiftRequest(std::string giftKey, std::int32_t responseType, KeysCallback success,
                          Callback error) override;
  void RespondGiftRequestBulk(std::vector<std::string> giftKeys, std::int32_t responseType, KeysCallback success,
                              Callback error) override;
  void RespondFriendRequest(std::shared_ptr<QVFriendRequestModel> request, std::int32_t responseType,
                            KeyCallback success, Callback error) override;
  void BlockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback error) override;
  void UnblockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback error) override;
  void GetNPCs(FriendsCallback success, Callback error) override;
  void GetFindFriendsList(std::int32_t count, UsersCallback success, Callback error) override;
  std::int32_t GetRequestCount() override { return _notifications.GetCount(); }
  bool HasInviteBeenSent(const std::shared_ptr<QVUserModel>& user) override;
  std::int32_t GetSocialInvitesSent() override { return _myUser ? _myUser->InvitesSent : 0; }
  void SocialInviteSent(BoolCallback callback) override;
  void SetUserShowHideStatus(std::shared_ptr<QVUserModel> user, bool isHidden, Callback success,
                             Callback error) override;
  bool IsUserHidden(const std::shared_ptr<QVUserModel>&) override { return false; }
  bool HasUserBeenSentGift(const std::shared_ptr<QVUserModel>& user) override;
  bool IsGiftingInCooldown() override;
  std::string GetFormattedGiftCooldown() override;
  std::int32_t GetNumberOfGiftsLeftToSend() override;
  bool IsSocialInviteInCooldown() override;
  std::string GetFormattedFindFriendsCooldown() override;
  std::string GetFormattedInviteCooldown() override;
  bool CanClaimSocialDragon() override { return _myUser && _myUser->InvitesSent > INVITE_LIMIT - 1; }
  void TryClaimSocialDragon(BoolCallback callback) override;
  bool IsSuggestionsCacheExpired() override;
  void LinkFacebook(BoolCallback callback) override;
  void SetAsSecondaryDevice(std::string tag, std::string nakamaId, BoolCallback callback) override;
  void HijackFacebookLink(BoolCallback callback) override;
  bool CanInvite(const std::string& userId) override;

  // IService
  void Awake() override {}
  // Starts the sign-in without waiting for it when the session is not signed in.
  void Start() override;
  void Destroy() override {}

  // The session object is there and signed in.
  bool IsAuthenticated() const;
  // The sign-in: the session's, then the player's profile and the server's windows. False when the
  // session's sign-in gives anything but Success, or when building the profile fails (the session
  // is then given up). A failure of the session's sign-in itself fails the task.
  platform::Task<bool> Authenticate();

  // Raised with the player's profile after a sign-in that finds a camp name and after each saved
  // profile. Safe to subscribe from any thread.
  static void AddLoadedFriendProfile(const LoadedProfileDelegate& handler);
  static void RemoveLoadedFriendProfile(const LoadedProfileDelegate& handler);

  const std::shared_ptr<QVNakamaSessionApi>& SessionApi() const { return _sessionApi; }

  // Refreshes the friends book from the server's friend list; false (the book unchanged) when the
  // list could not be read.
  platform::Task<bool> FetchFriends();
  // The gift window: gifts left of the limit (the limit without a profile), and whether the window
  // has ended (false, reported, without a profile).
  std::int32_t GetGiftsRemaining() const;
  bool IsGiftingCooldownExpired() const;

  const FriendsBook& Friends() const { return _friendsBook; }
  const NotificationsBook& Notifications() const { return _notifications; }
  // The cursor of the last parsed page; none before the first.
  const std::optional<std::string>& NotificationCursor() const { return _notificationCursor; }
  // Notification ids whose deletion on the server failed; the next refill deletes them again and
  // leaves them out of its page.
  const std::set<std::string>& UndeletedNotifications() const { return _undeletedNotifications; }

  // The current UTC time the books and windows are measured against (the device clock unless set).
  UtcDateTime Now() const;
  void SetUtcClock(UtcClock clock) { _utcClock = std::move(clock); }
  // Where the refill's parse event goes: the game root's deferred queue, set by the root. None: the
  // event is dropped.
  static void SetDeferredEventQueue(EventQueueSource source);

  // Tests switch the social module on (or off) whatever the settings say; none: the settings decide.
  static void SetSocialModuleForTests(std::optional<bool> enabled) { s_socialModuleForTests = enabled; }

  // The built-in friend's camp: the game's own texts of a camp level file and an owned-dragons
  // file. The visit reads them and hands them to the game, which enters the camp; false when the
  // texts do not read as such files (the visit then goes on as any other).
  static constexpr const char* kBuiltInCampResource = "Vavu_Data/camp";
  static constexpr const char* kBuiltInMonstersResource = "Vavu_Data/monsters";
  using BuiltInCampVisit = std::function<bool(const std::shared_ptr<QVUserModel>& user, const std::string& camp,
                                              const std::string& monsters)>;
  // Set by the game once the friend camp can be entered; none: the built-in camp is not shown.
  static void SetBuiltInCampVisit(BuiltInCampVisit visit);

 private:
  // Holds the service for the length of an operation when it is shared.
  std::shared_ptr<QVNakamaFriendService> Keep();
  static inline std::atomic<int> s_callsUnderWay{0};
  platform::Task<bool> AuthenticateAsync(std::shared_ptr<QVNakamaFriendService> keep);
  // Goes on at once when signed in; otherwise a sign-in of this service, true when it succeeded.
  platform::Task<bool> SignInGuard();
  platform::Task<void> SetUserStatsAsync(std::shared_ptr<QVNakamaFriendService> keep, QVNakamaFriendApi::Payload::Stats stats,
                                         Callback success, Callback error);
  platform::Task<void> SetProfileInfoAsync(std::shared_ptr<QVNakamaFriendService> keep, std::string campName,
                                           std::string profilePicUrl, Callback success, Callback error);
  platform::Task<void> LinkFacebookAsync(std::shared_ptr<QVNakamaFriendService> keep, BoolCallback callback);
  platform::Task<void> VisitCampAsync(std::shared_ptr<QVNakamaFriendService> keep, std::shared_ptr<QVUserModel> user,
                                      Callback success, Callback error);
  platform::Task<void> VisitCampNakama(std::shared_ptr<QVUserModel> user, Callback success, Callback error);
  // The built-in friend (a friend of the non-player profile type) whose texts the game entered.
  static bool VisitBuiltInCamp(const std::shared_ptr<QVUserModel>& user);

  platform::Task<void> HijackFacebookLinkAsync(std::shared_ptr<QVNakamaFriendService> keep, BoolCallback callback);
  static void RaiseLoadedFriendProfile(const std::shared_ptr<QVUserModel::Player>& profile);

  // Friends book, requests and suggestions.
  platform::Task<void> GetFriendListsAsync(std::shared_ptr<QVNakamaFriendService> keep, FriendsCallback success,
                                           Callback error);
  platform::Task<void> GetUserByTagAsync(std::shared_ptr<QVNakamaFriendService> keep, std::string tag,
                                         UserCallback success, Callback error);
  platform::Task<void> InviteFriendAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                         std::shared_ptr<QVUserModel> toUser, FriendRequestCallback success,
                                         Callback error);
  platform::Task<void> RespondFriendRequestAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                 std::shared_ptr<QVFriendRequestModel> request,
                                                 std::int32_t responseType, KeyCallback success, Callback error);
  platform::Task<void> BlockPlayerAsync(std::shared_ptr<QVNakamaFriendService> keep, std::shared_ptr<QVUserModel> user,
                                        Callback success, Callback error);
  platform::Task<void> UnblockPlayerAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                          std::shared_ptr<QVUserModel> user, Callback success, Callback error);
  platform::Task<void> GetFindFriendsListAsync(std::shared_ptr<QVNakamaFriendService> keep, UsersCallback success,
                                               Callback error);
  std::vector<std::shared_ptr<QVUserModel>> ReadSuggestionCache();
  void WriteSuggestionCache(const std::vector<std::shared_ptr<QVUserModel>>& users);
  void SetSuggestionCacheTime();
  void RemoveFromSuggestionCache(const std::string& userId);
  // The end of the suggestion cache's freshness; the earliest date when none is stored.
  UtcDateTime SuggestionCacheTime() const;

  // The inbox.
  platform::Task<void> GetRequestsListAsync(std::shared_ptr<QVNakamaFriendService> keep, std::int32_t code,
                                            RequestsCallback success, Callback error);
  platform::Task<bool> ParseNotifications(std::shared_ptr<QVNakamaFriendService> keep,
                                          std::vector<platform::nakama::Notification> page);
  platform::Task<void> ConsumeNotificationsAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                                 std::vector<std::string> ids);
  platform::Task<void> RetryUndeletedNotifications();
  void RespondGifts(std::vector<std::string> giftKeys, KeysCallback success, Callback error);
  void RaiseNotificationsParsed(bool parsed,
                                std::shared_ptr<const std::vector<platform::nakama::Notification>> page) const;

  // Allowances.
  platform::Task<void> SendGiftToUserAsync(std::shared_ptr<QVNakamaFriendService> keep,
                                           std::shared_ptr<QVUserModel> user, QVGiftModel gift, Callback success,
                                           CodeCallback error);
  platform::Task<void> TryClaimSocialDragonAsync(std::shared_ptr<QVNakamaFriendService> keep, BoolCallback callback);
  UtcDateTime GiftWindowEnd() const;

  std::shared_ptr<QVNakamaSessionApi> _sessionApi;
  QVNakamaFriendApi _friendApi;
  std::shared_ptr<QVUserModel::Player> _myUser;
  FriendsBook _friendsBook;
  NotificationsBook _notifications;
  std::optional<std::string> _notificationCursor;
  std::set<std::string> _undeletedNotifications;
  UtcClock _utcClock;
  static EventQueueSource s_deferredEvents;
  static BuiltInCampVisit s_builtInCampVisit;
  static inline std::optional<bool> s_socialModuleForTests;
  static EventHandlerList<const std::shared_ptr<QVUserModel::Player>&> s_loadedFriendProfile;
};

}  // namespace ashvale

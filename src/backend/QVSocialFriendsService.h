#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ISocialModuleFriendService.h"
#include "app/QVUserModel.h"
#include "backend/gbs/AVSocialRequests.h"
#include "core/AbstractService.h"
#include "core/DateTimeUtils.h"

namespace ashvale {

class AuthenticationGBSModule;
class AVSocialGBSModule;
class IGameBackendService;
class IPersistencyService;
struct GBSAuthenticationEventArgs;

// The friend service over the older game backend's social module: the player's own social
// profile, friend lists and requests, blocking, gifts (5 per window, the window closed for a day
// from the gift that used it up and reopened by the next GetNumberOfGiftsLeftToSend), friend
// suggestions cached for a day, and the invite count behind the social dragon (one counted
// invite per 23 hours). The gifted-id list, the gift and invite counts and their reset times are
// kept in the preference store, so a restart does not reopen a window (the backend still
// decides). The social module is enabled for the player on each backend sign-in until the first
// answer. The camp visits, notifications, hidden friends and account links of the game-server
// service are not served here. The start-up registers the game-server service, not this one.
// Main thread only.
class QVSocialFriendsService final : public AbstractService,
                                     public ISocialModuleFriendService,
                                     public std::enable_shared_from_this<QVSocialFriendsService> {
 public:
  static constexpr std::int32_t NUMBER_OF_GIFTS_TO_SEND = 5;
  static constexpr std::int32_t kInvitesForSocialDragon = 4;
  // Where the ids of this window's gift recipients are kept (JSON array of texts). Older installs
  // kept them under the empty key; they are moved from there once.
  static constexpr const char* PERSISTENCY_KEY__LOCAL_GIFT_SENT_USERS = "legacy_social_gift_sent_users";
  static constexpr const char* kOldGiftSentUsersKey = "";
  static constexpr const char* kGiftsSentKey = "legacy_social_gifts_sent";
  static constexpr const char* kGiftResetTimeKey = "legacy_social_gift_reset_time";  // Unix seconds
  static constexpr const char* kInvitesSentKey = "legacy_social_invites_sent";
  static constexpr const char* kInviteResetTimeKey = "legacy_social_invite_reset_time";  // Unix seconds
  static constexpr const char* kEnableEventKey = "ADHOC_avSocialEnableSocialModuleForPlayer";

  using UtcClock = std::function<UtcDateTime()>;
  using GiftRequestsCallback = std::function<void(const std::vector<std::shared_ptr<QVGiftRequestModel>>&)>;
  using FriendRequestsCallback = std::function<void(const std::vector<std::shared_ptr<QVFriendRequestModel>>&)>;

  QVSocialFriendsService();
  ~QVSocialFriendsService() override;

  // The preference store and the game-backend service, filled by the locator before Awake.
  std::vector<ServiceDependency> Dependencies() override;
  // Reads the gifted-id list and the counts back from the preference store.
  void Awake() override;
  // Listens for the backend's sign-ins to enable the social module for the player.
  void Start() override;
  void Destroy() override;

  // ISocialModuleFriendService
  void Authenticate(BoolCallback callback) override;
  bool IsSocialModuleEnabled() override { return true; }
  std::shared_ptr<QVUserModel::Player> GetMyUserModel() override { return ownPlayer; }
  bool CanSetCampProfile() override { return ownPlayer != nullptr; }
  bool HasCampProfileBeenSet() override { return ownPlayer && !ownPlayer->CampName.empty(); }
  void SetUserStats(std::int32_t dragonPower, std::int32_t starCount, std::int32_t score,
                    std::int32_t dragonsDiscovered, std::string bestLevelId, Callback success, Callback error) override;
  void SetProfileInfo(std::string campName, std::string profilePicUrl, Callback success, Callback error) override;
  void GetFriendLists(FriendsCallback success, Callback error) override;
  // No camp visits on this backend: the error callback.
  void VisitCamp(std::shared_ptr<QVUserModel> user, Callback success, Callback error) override;
  // A tag the backend does not know calls neither callback.
  void GetUserByTag(std::string tag, UserCallback success, Callback error) override;
  // With no gift left, or a gift already sent to the user in this list period, neither callback is
  // called and nothing is sent; a refused gift calls error with -1.
  void SendGiftToUser(std::shared_ptr<QVUserModel> user, QVGiftModel gift, Callback success,
                      CodeCallback error) override;
  void InviteFriend(std::shared_ptr<QVUserModel> toUser, std::string friendSource, FriendRequestCallback success,
                    Callback error) override;
  // No notifications on this backend: an ended task, no list, an empty list, the error callback.
  platform::Task<void> ConsumeNotifications(std::vector<std::string> ids) override;
  DenChestResults GetDenChestEndNotificationList(
      const std::vector<platform::nakama::Notification>& notifications) override;
  std::vector<std::shared_ptr<QVBaseRequestModel>> GetCachedNotificationsList(std::int32_t code,
                                                                              std::int32_t limit) override;
  void GetRequestsList(std::int32_t code, RequestsCallback success, Callback error) override;
  void RespondGiftRequest(std::string giftKey, std::int32_t responseType, KeysCallback success,
                          Callback error) override;
  // The backend answers all open gifts at once: the keys are not sent.
  void RespondGiftRequestBulk(std::vector<std::string> giftKeys, std::int32_t responseType, KeysCallback success,
                              Callback error) override;
  void RespondFriendRequest(std::shared_ptr<QVFriendRequestModel> request, std::int32_t responseType,
                            KeyCallback success, Callback error) override;
  void BlockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback error) override;
  void UnblockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback error) override;
  // No built-in friends on this backend: an empty list.
  void GetNPCs(FriendsCallback success, Callback error) override;
  void GetFindFriendsList(std::int32_t count, UsersCallback success, Callback error) override;
  std::int32_t GetRequestCount() override { return 0; }
  bool HasInviteBeenSent(const std::shared_ptr<QVUserModel>&) override { return false; }
  std::int32_t GetSocialInvitesSent() override { return m_invitesSent; }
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
  bool CanClaimSocialDragon() override { return m_invitesSent >= kInvitesForSocialDragon; }
  void TryClaimSocialDragon(BoolCallback callback) override;
  bool IsSuggestionsCacheExpired() override { return false; }
  void LinkFacebook(BoolCallback callback) override;
  void SetAsSecondaryDevice(std::string tag, std::string nakamaId, BoolCallback callback) override;
  void HijackFacebookLink(BoolCallback callback) override;
  bool CanInvite(const std::string&) override { return false; }

  bool IsAuthenticated() const { return true; }
  // Sends the enabling request to the backend's client itself (not through the social module).
  void EnableSocialModuleForPlayer(EnableSocialModuleForPlayerRequest request);
  void GetGiftRequestLists(GiftRequestsCallback success, Callback error);
  void GetFriendsRequestsList(FriendRequestsCallback success, Callback error);
  std::int32_t GetRequestsCount() const { return 0; }
  // Set by an accepted friend request, cleared by the next friend-list answer.
  bool NeedsRefresh() const { return _needsRefresh; }

  // What the service keeps, for tests and diagnostics.
  const std::vector<std::string>& GiftedUserIds() const { return giftSentDuringCooldownUserIDLocalPersistedList; }
  const std::optional<std::vector<std::string>>& CachedFindFriendsIds() const { return m_cachedFindFriendsIds; }
  std::int32_t GiftsSent() const { return m_giftsSent; }

  // Test seams: the clock (default: the device's UTC clock plus the timer service's server offset),
  // and the services when no locator fills them.
  void SetUtcClockForTests(UtcClock clock) { m_clock = std::move(clock); }
  void SetServicesForTests(IPersistencyService* preferences, IGameBackendService* backend) {
    persistencyService = preferences;
    gameBackendService = backend;
  }

 private:
  UtcDateTime Now() const;
  AVSocialGBSModule* Social() const;
  AuthenticationGBSModule* Authentication() const;
  void OnAuthenticationSuccess(AuthenticationGBSModule* sender, const GBSAuthenticationEventArgs& args);
  void StopListening();
  std::int32_t RemainingGifts() const;
  void EndExpiredGiftWindow();
  void SaveGiftedIds();
  void SaveCounters();

  IPersistencyService* persistencyService = nullptr;
  IGameBackendService* gameBackendService = nullptr;
  std::shared_ptr<QVUserModel::Player> ownPlayer;
  std::vector<std::shared_ptr<QVUserModel::Friend>> activeFriendsListLocalCopy;
  std::vector<std::shared_ptr<QVUserModel::Friend>> hiddenFriendsListLocalCopy;
  std::vector<std::shared_ptr<QVUserModel::Friend>> blockedPlayersListLocalCopy;
  std::vector<std::shared_ptr<QVGiftRequestModel>> sentGiftRequestListLocalCopy;
  std::vector<std::shared_ptr<QVGiftRequestModel>> receivedGiftRequestListLocalCopy;
  std::vector<std::shared_ptr<QVFriendRequestModel>> receivedFriendRequestsListLocalCopy;
  std::vector<std::string> giftSentDuringCooldownUserIDLocalPersistedList;
  bool _needsRefresh = false;

  std::int32_t m_giftsSent = 0;
  UtcDateTime m_giftResetTime{};
  UtcDateTime m_findFriendsResetTime{};
  std::optional<std::vector<std::string>> m_cachedFindFriendsIds;
  UtcDateTime m_inviteResetTime{};
  std::int32_t m_invitesSent = 0;

  AuthenticationGBSModule* m_listeningTo = nullptr;
  UtcClock m_clock;
};

}  // namespace ashvale

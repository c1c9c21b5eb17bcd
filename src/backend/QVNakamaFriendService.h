#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/EventHandlerList.h"
#include "app/ISocialModuleFriendService.h"
#include "app/QVNakamaFriendApi.h"
#include "app/QVNakamaSessionApi.h"
#include "app/QVUserModel.h"
#include "core/AbstractService.h"
#include "platform/async/Task.h"

namespace ashvale {

// The friend service over the game server. Its start makes the game's first sign-in when the host
// names a game server (QVServices::HasGameServer); without one it signs in nowhere, so a run
// without a server makes no calls. A sign-in builds the player's friend profile from the account
// and the server's gift and invite windows, and stores the friend tag and the user id in the
// preference store. The friend list, the inbox, the allowances and camp visits are not in this
// build yet: their operations call their error callback once (or answer none, zero or false).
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
  std::int32_t GetRequestCount() override { return 0; }
  bool HasInviteBeenSent(const std::shared_ptr<QVUserModel>&) override { return false; }
  std::int32_t GetSocialInvitesSent() override { return 0; }
  void SocialInviteSent(BoolCallback callback) override;
  void SetUserShowHideStatus(std::shared_ptr<QVUserModel> user, bool isHidden, Callback success,
                             Callback error) override;
  bool IsUserHidden(const std::shared_ptr<QVUserModel>&) override { return false; }
  bool HasUserBeenSentGift(const std::shared_ptr<QVUserModel>&) override { return false; }
  bool IsGiftingInCooldown() override { return false; }
  std::string GetFormattedGiftCooldown() override { return {}; }
  std::int32_t GetNumberOfGiftsLeftToSend() override { return 0; }
  bool IsSocialInviteInCooldown() override { return false; }
  std::string GetFormattedFindFriendsCooldown() override { return {}; }
  std::string GetFormattedInviteCooldown() override { return {}; }
  bool CanClaimSocialDragon() override { return false; }
  void TryClaimSocialDragon(BoolCallback callback) override;
  bool IsSuggestionsCacheExpired() override { return true; }
  void LinkFacebook(BoolCallback callback) override;
  void SetAsSecondaryDevice(std::string tag, std::string nakamaId, BoolCallback callback) override;
  void HijackFacebookLink(BoolCallback callback) override;
  bool CanInvite(const std::string&) override { return false; }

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

 private:
  // Holds the service for the length of an operation when it is shared.
  std::shared_ptr<QVNakamaFriendService> Keep();
  platform::Task<bool> AuthenticateAsync(std::shared_ptr<QVNakamaFriendService> keep);
  // Goes on at once when signed in; otherwise a sign-in of this service, true when it succeeded.
  platform::Task<bool> SignInGuard();
  platform::Task<void> SetUserStatsAsync(std::shared_ptr<QVNakamaFriendService> keep, QVNakamaFriendApi::Payload::Stats stats,
                                         Callback success, Callback error);
  platform::Task<void> SetProfileInfoAsync(std::shared_ptr<QVNakamaFriendService> keep, std::string campName,
                                           std::string profilePicUrl, Callback success, Callback error);
  platform::Task<void> LinkFacebookAsync(std::shared_ptr<QVNakamaFriendService> keep, BoolCallback callback);
  platform::Task<void> HijackFacebookLinkAsync(std::shared_ptr<QVNakamaFriendService> keep, BoolCallback callback);
  static void RaiseLoadedFriendProfile(const std::shared_ptr<QVUserModel::Player>& profile);

  std::shared_ptr<QVNakamaSessionApi> _sessionApi;
  QVNakamaFriendApi _friendApi;
  std::shared_ptr<QVUserModel::Player> _myUser;
  static EventHandlerList<const std::shared_ptr<QVUserModel::Player>&> s_loadedFriendProfile;
};

}  // namespace ashvale

/*
 * Combines immediate queries, which return their answer directly, with operations that report
 * later through callbacks. Most operations take a success and error pair; sign-in, linking and
 * claiming take a single callback with a bool instead. Operations receive models as shared
 * pointers by value, so a pending request can keep its model alive after the caller drops it. No
 * method is const, so even the plain queries need a non-const service.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QVNakamaCompetitionApi.h"
#include "app/QVUserModel.h"
#include "core/IService.h"
#include "platform/async/Task.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

// The friend service of the game: the player's own friend profile, the friend list and requests,
// the notification inbox, the gift and invite allowances and camp visits. Every callback is
// optional; the asynchronous operations return at once and call back once, on the main thread.
class ISocialModuleFriendService : public IService {
 public:
  using Callback = std::function<void()>;
  using BoolCallback = std::function<void(bool)>;
  using FriendsCallback = std::function<void(const std::vector<std::shared_ptr<QVUserModel::Friend>>&)>;
  using UserCallback = std::function<void(const std::shared_ptr<QVUserModel>&)>;
  using UsersCallback = std::function<void(const std::vector<std::shared_ptr<QVUserModel>>&)>;
  using CodeCallback = std::function<void(std::int32_t code)>;
  using FriendRequestCallback = std::function<void(const std::shared_ptr<QVFriendRequestModel>&)>;
  using RequestsCallback = std::function<void(const std::vector<std::shared_ptr<QVBaseRequestModel>>&)>;
  using KeysCallback = std::function<void(const std::vector<std::string>&)>;
  using KeyCallback = std::function<void(const std::string&)>;
  using DenChestResults = std::vector<std::shared_ptr<QVNakamaCompetitionApi::DenChestEndNotificationModel>>;

  virtual void Authenticate(BoolCallback callback) = 0;
  virtual bool IsSocialModuleEnabled() = 0;
  // None before the first successful sign-in.
  virtual std::shared_ptr<QVUserModel::Player> GetMyUserModel() = 0;
  virtual bool CanSetCampProfile() = 0;
  virtual bool HasCampProfileBeenSet() = 0;
  // The four counters are adjacent and of the same type, so swapped arguments still compile; keep
  // the order power, stars, score, discovered dragons.
  virtual void SetUserStats(std::int32_t dragonPower, std::int32_t starCount, std::int32_t score,
                            std::int32_t dragonsDiscovered, std::string bestLevelId, Callback success,
                            Callback error) = 0;
  virtual void SetProfileInfo(std::string campName, std::string profilePicUrl, Callback success, Callback error) = 0;
  virtual void GetFriendLists(FriendsCallback success, Callback error) = 0;
  virtual void VisitCamp(std::shared_ptr<QVUserModel> user, Callback success, Callback error) = 0;
  virtual void GetUserByTag(std::string tag, UserCallback success, Callback error) = 0;
  // The error callback here takes a code, unlike the other error callbacks of this interface. A
  // handler without parameters does not convert to it.
  virtual void SendGiftToUser(std::shared_ptr<QVUserModel> user, QVGiftModel gift, Callback success,
                              CodeCallback error) = 0;
  virtual void InviteFriend(std::shared_ptr<QVUserModel> toUser, std::string friendSource,
                            FriendRequestCallback success, Callback error) = 0;
  // Completion is seen by awaiting the task, not through a callback, and the task carries no
  // value. The ids are taken by value so that a coroutine owns them across its suspensions; a
  // reference could dangle once the caller's list is gone.
  virtual platform::Task<void> ConsumeNotifications(std::vector<std::string> ids) = 0;
  // Works on the notifications handed in and returns the result directly, so the caller has to
  // obtain the list first.
  virtual DenChestResults GetDenChestEndNotificationList(
      const std::vector<platform::nakama::Notification>& notifications) = 0;
  // Returns at once, where GetRequestsList delivers the same kind of models through a callback.
  // Code and limit are both integers, so their order matters.
  virtual std::vector<std::shared_ptr<QVBaseRequestModel>> GetCachedNotificationsList(std::int32_t code,
                                                                                     std::int32_t limit) = 0;
  virtual void GetRequestsList(std::int32_t code, RequestsCallback success, Callback error) = 0;
  // Success delivers a list of keys even for this single gift, so one handler can serve both this
  // call and the bulk one.
  virtual void RespondGiftRequest(std::string giftKey, std::int32_t responseType, KeysCallback success,
                                  Callback error) = 0;
  // One response type covers the whole batch; gifts that need different answers need separate
  // calls.
  virtual void RespondGiftRequestBulk(std::vector<std::string> giftKeys, std::int32_t responseType,
                                      KeysCallback success, Callback error) = 0;
  // Takes the request model, where the gift calls take keys, and success delivers one key instead
  // of a list.
  virtual void RespondFriendRequest(std::shared_ptr<QVFriendRequestModel> request, std::int32_t responseType,
                                    KeyCallback success, Callback error) = 0;
  virtual void BlockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback error) = 0;
  virtual void UnblockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback error) = 0;
  virtual void GetNPCs(FriendsCallback success, Callback error) = 0;
  // Delivers plain user models, not the Friend objects that GetFriendLists and GetNPCs deliver, so
  // their handlers are not interchangeable.
  virtual void GetFindFriendsList(std::int32_t count, UsersCallback success, Callback error) = 0;
  virtual std::int32_t GetRequestCount() = 0;
  virtual bool HasInviteBeenSent(const std::shared_ptr<QVUserModel>& user) = 0;
  virtual std::int32_t GetSocialInvitesSent() = 0;
  virtual void SocialInviteSent(BoolCallback callback) = 0;
  // Serves both directions: true hides the user, false shows the user again. IsUserHidden is the
  // matching query.
  virtual void SetUserShowHideStatus(std::shared_ptr<QVUserModel> user, bool isHidden, Callback success,
                                     Callback error) = 0;
  virtual bool IsUserHidden(const std::shared_ptr<QVUserModel>& user) = 0;
  virtual bool HasUserBeenSentGift(const std::shared_ptr<QVUserModel>& user) = 0;
  virtual bool IsGiftingInCooldown() = 0;
  virtual std::string GetFormattedGiftCooldown() = 0;
  virtual std::int32_t GetNumberOfGiftsLeftToSend() = 0;
  virtual bool IsSocialInviteInCooldown() = 0;
  virtual std::string GetFormattedFindFriendsCooldown() = 0;
  virtual std::string GetFormattedInviteCooldown() = 0;
  virtual bool CanClaimSocialDragon() = 0;
  virtual void TryClaimSocialDragon(BoolCallback callback) = 0;
  virtual bool IsSuggestionsCacheExpired() = 0;
  virtual void LinkFacebook(BoolCallback callback) = 0;
  // Tag and id are both strings, so a swapped pair compiles unnoticed.
  virtual void SetAsSecondaryDevice(std::string tag, std::string nakamaId, BoolCallback callback) = 0;
  virtual void HijackFacebookLink(BoolCallback callback) = 0;
  virtual bool CanInvite(const std::string& userId) = 0;
};

}  // namespace ashvale

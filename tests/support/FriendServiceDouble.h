/*
 * Answers the friend service interface with fixed negative results, so code under test can run
 * without a backend. Queries return false, zero, null or an empty value, apart from the
 * suggestions cache, which reports itself expired. Calls that take callbacks answer before they
 * return, mostly through the private Fail overloads, so a caller must cope with its callback
 * running inside its own call. The class holds no state, so the order of calls makes no
 * difference.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ISocialModuleFriendService.h"

namespace testing_support {

// A friend service that knows nobody: no profile, every list empty, every asynchronous operation
// answers its error callback. Test doubles derive from it and override the calls they record.
class FriendServiceDouble : public ashvale::ISocialModuleFriendService {
 public:
  using QVUserModel = ashvale::QVUserModel;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void Authenticate(BoolCallback callback) override { Fail(callback); }
  bool IsSocialModuleEnabled() override { return false; }
  // Null stands for having no profile, so code that reads the player must take the path for a
  // missing one.
  std::shared_ptr<QVUserModel::Player> GetMyUserModel() override { return nullptr; }
  bool CanSetCampProfile() override { return false; }
  bool HasCampProfileBeenSet() override { return false; }
  // Only the last callback has a name because the success one is never called; the same pattern
  // holds for the other calls with a success and an error callback.
  void SetUserStats(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::string, Callback,
                    Callback error) override {
    Fail(error);
  }
  void SetProfileInfo(std::string, std::string, Callback, Callback error) override { Fail(error); }
  void GetFriendLists(FriendsCallback, Callback error) override { Fail(error); }
  void VisitCamp(std::shared_ptr<QVUserModel>, Callback, Callback error) override { Fail(error); }
  void GetUserByTag(std::string, UserCallback, Callback error) override { Fail(error); }
  // The error callback here takes a code, which neither Fail overload supplies, so the null check
  // is repeated and -1 is passed.
  void SendGiftToUser(std::shared_ptr<QVUserModel>, ashvale::QVGiftModel, Callback, CodeCallback error) override {
    if (error) error(-1);
  }
  void InviteFriend(std::shared_ptr<QVUserModel>, std::string, FriendRequestCallback, Callback error) override {
    Fail(error);
  }
  // The task returned is already completed, so a caller that waits on it goes on as if the
  // notifications had been consumed.
  platform::Task<void> ConsumeNotifications(std::vector<std::string>) override {
    return platform::Task<void>::FromResult();
  }
  DenChestResults GetDenChestEndNotificationList(const std::vector<platform::nakama::Notification>&) override {
    return {};
  }
  std::vector<std::shared_ptr<ashvale::QVBaseRequestModel>> GetCachedNotificationsList(std::int32_t,
                                                                                      std::int32_t) override {
    return {};
  }
  void GetRequestsList(std::int32_t, RequestsCallback, Callback error) override { Fail(error); }
  void RespondGiftRequest(std::string, std::int32_t, KeysCallback, Callback error) override { Fail(error); }
  void RespondGiftRequestBulk(std::vector<std::string>, std::int32_t, KeysCallback, Callback error) override {
    Fail(error);
  }
  void RespondFriendRequest(std::shared_ptr<ashvale::QVFriendRequestModel>, std::int32_t, KeyCallback,
                            Callback error) override {
    Fail(error);
  }
  void BlockPlayer(std::shared_ptr<QVUserModel>, Callback, Callback error) override { Fail(error); }
  void UnblockPlayer(std::shared_ptr<QVUserModel>, Callback, Callback error) override { Fail(error); }
  void GetNPCs(FriendsCallback, Callback error) override { Fail(error); }
  void GetFindFriendsList(std::int32_t, UsersCallback, Callback error) override { Fail(error); }
  std::int32_t GetRequestCount() override { return 0; }
  bool HasInviteBeenSent(const std::shared_ptr<QVUserModel>&) override { return false; }
  std::int32_t GetSocialInvitesSent() override { return 0; }
  void SocialInviteSent(BoolCallback callback) override { Fail(callback); }
  void SetUserShowHideStatus(std::shared_ptr<QVUserModel>, bool, Callback, Callback error) override { Fail(error); }
  bool IsUserHidden(const std::shared_ptr<QVUserModel>&) override { return false; }
  bool HasUserBeenSentGift(const std::shared_ptr<QVUserModel>&) override { return false; }
  // No cooldown is reported although no gifts are left either, so a caller that checks both is
  // stopped by the count of 0 and not by a wait.
  bool IsGiftingInCooldown() override { return false; }
  std::string GetFormattedGiftCooldown() override { return {}; }
  std::int32_t GetNumberOfGiftsLeftToSend() override { return 0; }
  bool IsSocialInviteInCooldown() override { return false; }
  std::string GetFormattedFindFriendsCooldown() override { return {}; }
  std::string GetFormattedInviteCooldown() override { return {}; }
  bool CanClaimSocialDragon() override { return false; }
  void TryClaimSocialDragon(BoolCallback callback) override { Fail(callback); }
  // The one query answered with true: a caller that consults it is told to fetch suggestions again
  // instead of relying on cached ones.
  bool IsSuggestionsCacheExpired() override { return true; }
  void LinkFacebook(BoolCallback callback) override { Fail(callback); }
  // Unlike the other calls with a BoolCallback, this one reports success, so a flow that switches
  // devices carries on past this step unless a derived double overrides it.
  void SetAsSecondaryDevice(std::string, std::string, BoolCallback callback) override {
    if (callback) callback(true);
  }
  void HijackFacebookLink(BoolCallback callback) override { Fail(callback); }
  bool CanInvite(const std::string&) override { return false; }

 private:
  // An empty callback is skipped, so callers may leave out the error handler.
  static void Fail(const Callback& error) {
    if (error) error();
  }
  // Chosen by overload when the operation has a single callback for both results; false is then
  // the failure answer.
  static void Fail(const BoolCallback& callback) {
    if (callback) callback(false);
  }
};

}  // namespace testing_support

#pragma once

#include <memory>
#include <string>

#include "backend/gbs/AVSocialRemoteAdapter.h"
#include "backend/gbs/AVSocialRequests.h"
#include "backend/gbs/AbstractGameBackendServiceModule.h"

namespace ashvale {

// The social module of the game-backend service. Each operation checks, in order, that there is
// an adapter and that the player is signed in to the backend, then sets the record's requester id
// to the in-house user id (whatever the caller put there) and lets the record validate itself; a
// failure goes to the record's error callback and nothing is sent. Otherwise the record goes to the
// adapter, whose answer reaches the record's own callbacks.
class AVSocialGBSModule final : public AbstractGameBackendServiceModule {
 public:
  static constexpr const char* kTypeName = "AVSocialGBSModule";
  static constexpr const char* kAdapterNotSet = "Adapter is not set on module. [module:";
  static constexpr const char* kNotAuthenticated = "You must authenticate to the backend service first. [module:";
  // The backend's own wording, kept as the callers know it.
  static constexpr const char* kNotValid = "Request cannot be valdiated. [module:";

  explicit AVSocialGBSModule(const GameBackendModuleHost& host);

  // Picks the adapter by the context's "gameBackendAdapter" (once: a later change is not seen).
  void Awake() override;
  void Start() override;
  void Destroy() override;

  void EnableSocialModuleForPlayer(EnableSocialModuleForPlayerRequest request);
  void GetPlayerProfileByID(GetPlayerProfileByIDGBSRequest request);
  void GetPlayerProfileByIDList(GetPlayerProfileByIDListGBSRequest request);
  void GetPlayerProfileByTag(GetPlayerProfileByTagGBSRequest request);
  void UpdatePlayerProfileCampName(UpdatePlayerProfileCampNameRequest request);
  void UpdatePlayerProfilePictureURL(UpdatePlayerProfilePictureURLRequest request);
  void UpdatePlayerProfileCampData(UpdatePlayerProfileCampDataRequest request);
  void UpdatePlayerMetaProfile(UpdatePlayerMetaProfileRequest request);
  void GetPlayerCampData(GetPlayerCampDataRequest request);
  void AddPlayerAsFriend(AddPlayerAsFriendRequest request);
  void SendFriendRequest(SendFriendRequestRequest request);
  void RespondFriendRequest(RespondFriendRequestRequest request);
  void BlockPlayer(BlockPlayerRequest request);
  void UnblockPlayer(UnblockPlayerRequest request);
  void RemoveFriend(RemoveFriendRequest request);
  void SendGift(SendGiftRequest request);
  void GetFriendLists(GetFriendListsRequest request);
  void GetGiftLists(GetGiftListsRequest request);
  void RespondGiftRequest(RespondGiftRequestRequest request);
  void RespondGiftRequestBulk(RespondGiftRequestBulkRequest request);
  void GetFriendRequests(GetFriendRequestsRequest request);
  void GetRandomFriendSuggestions(GetRandomFriendSuggestionsRequest request);

  IAVSocialRemoteAdapter* Adapter() const { return adapter.get(); }

 private:
  // The adapter to send the record to, or null when a check failed (already reported).
  template <class Request>
  IAVSocialRemoteAdapter* validateRequest(Request& request) const;
  static void enrichRequest(BaseAVGBSRequest& request, const GameBackendModuleHost& host);
  bool IsSignedIn() const;

  std::shared_ptr<IAVSocialRemoteAdapter> adapter;
};

}  // namespace ashvale

#pragma once

#include "backend/gbs/AVSocialRemoteAdapter.h"

namespace ashvale {

// Answers every operation at once, inside the call, with an empty response (no profile, no lists,
// null texts, zeros) through the record's success callback; a record without one gets no call.
// Keeps nothing, logs nothing and never fails.
class MockAVSocialRemoteAdapter final : public IAVSocialRemoteAdapter {
 public:
  MockAVSocialRemoteAdapter() = default;

  void EnableSocialModuleForPlayer(const EnableSocialModuleForPlayerRequest& request) override;
  void GetPlayerProfileByID(const GetPlayerProfileByIDGBSRequest& request) override;
  void GetPlayerProfileByIDList(const GetPlayerProfileByIDListGBSRequest& request) override;
  void GetPlayerProfileByTag(const GetPlayerProfileByTagGBSRequest& request) override;
  void UpdatePlayerProfileCampName(const UpdatePlayerProfileCampNameRequest& request) override;
  void UpdatePlayerProfilePictureURL(const UpdatePlayerProfilePictureURLRequest& request) override;
  void UpdatePlayerProfileCampData(const UpdatePlayerProfileCampDataRequest& request) override;
  void UpdatePlayerMetaProfile(const UpdatePlayerMetaProfileRequest& request) override;
  void GetPlayerCampData(const GetPlayerCampDataRequest& request) override;
  void AddPlayerAsFriend(const AddPlayerAsFriendRequest& request) override;
  void SendFriendRequest(const SendFriendRequestRequest& request) override;
  void RespondFriendRequest(const RespondFriendRequestRequest& request) override;
  void BlockPlayer(const BlockPlayerRequest& request) override;
  void UnblockPlayer(const UnblockPlayerRequest& request) override;
  void RemoveFriend(const RemoveFriendRequest& request) override;
  void SendGift(const SendGiftRequest& request) override;
  void GetFriendLists(const GetFriendListsRequest& request) override;
  void GetGiftLists(const GetGiftListsRequest& request) override;
  void RespondGiftRequest(const RespondGiftRequestRequest& request) override;
  void RespondGiftRequestBulk(const RespondGiftRequestBulkRequest& request) override;
  void GetFriendRequests(const GetFriendRequestsRequest& request) override;
  void GetRandomFriendSuggestions(const GetRandomFriendSuggestionsRequest& request) override;
};

}  // namespace ashvale

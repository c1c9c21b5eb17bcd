/*
 * Completes social operations locally by passing each request record to one template, which calls
 * the record's success callback with a default response. The callback runs before the operation
 * returns, so the caller's code after the call sees its effects already in place. Nothing else in
 * the request is read, so the answer does not depend on its contents.
 */
#include "backend/gbs/MockAVSocialRemoteAdapter.h"

namespace ashvale {
namespace {

// Needs each request type to declare a nested Response that can be built from empty braces, and a
// SuccessCallback that can be tested for being set.
template <class Request>
void Answer(const Request& request) {
  if (request.SuccessCallback) request.SuccessCallback(typename Request::Response{});
}

}  // namespace

void MockAVSocialRemoteAdapter::EnableSocialModuleForPlayer(const EnableSocialModuleForPlayerRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::GetPlayerProfileByID(const GetPlayerProfileByIDGBSRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::GetPlayerProfileByIDList(const GetPlayerProfileByIDListGBSRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::GetPlayerProfileByTag(const GetPlayerProfileByTagGBSRequest& request) {
  Answer(request);
}
// Updates report success but store nothing, so a later profile request still gets a default
// response.
void MockAVSocialRemoteAdapter::UpdatePlayerProfileCampName(const UpdatePlayerProfileCampNameRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::UpdatePlayerProfilePictureURL(const UpdatePlayerProfilePictureURLRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::UpdatePlayerProfileCampData(const UpdatePlayerProfileCampDataRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::UpdatePlayerMetaProfile(const UpdatePlayerMetaProfileRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::GetPlayerCampData(const GetPlayerCampDataRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::AddPlayerAsFriend(const AddPlayerAsFriendRequest& request) {
  Answer(request);
}
// Friend operations are not linked: a request sent here does not show up in GetFriendRequests, and
// RespondFriendRequest succeeds without an earlier one.
void MockAVSocialRemoteAdapter::SendFriendRequest(const SendFriendRequestRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::RespondFriendRequest(const RespondFriendRequestRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::BlockPlayer(const BlockPlayerRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::UnblockPlayer(const UnblockPlayerRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::RemoveFriend(const RemoveFriendRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::SendGift(const SendGiftRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::GetFriendLists(const GetFriendListsRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::GetGiftLists(const GetGiftListsRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::RespondGiftRequest(const RespondGiftRequestRequest& request) {
  Answer(request);
}
// The bulk form makes one callback for the whole record, not one per gift.
void MockAVSocialRemoteAdapter::RespondGiftRequestBulk(const RespondGiftRequestBulkRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::GetFriendRequests(const GetFriendRequestsRequest& request) {
  Answer(request);
}
void MockAVSocialRemoteAdapter::GetRandomFriendSuggestions(const GetRandomFriendSuggestionsRequest& request) {
  Answer(request);
}

}  // namespace ashvale

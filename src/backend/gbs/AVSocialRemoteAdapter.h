#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/gbs/AVSocialRequests.h"
#include "backend/gbs/GameBackendModuleHost.h"

namespace ashvale {

class Logger;

// The social backend as the social module reaches it: one operation per request record. The answer
// reaches the record's own success callback (with its response record) or its error callback.
// The social module validates each record before it gets here.
class IAVSocialRemoteAdapter {
 public:
  virtual ~IAVSocialRemoteAdapter() = default;
  virtual void EnableSocialModuleForPlayer(const EnableSocialModuleForPlayerRequest& request) = 0;
  virtual void GetPlayerProfileByID(const GetPlayerProfileByIDGBSRequest& request) = 0;
  virtual void GetPlayerProfileByIDList(const GetPlayerProfileByIDListGBSRequest& request) = 0;
  virtual void GetPlayerProfileByTag(const GetPlayerProfileByTagGBSRequest& request) = 0;
  virtual void UpdatePlayerProfileCampName(const UpdatePlayerProfileCampNameRequest& request) = 0;
  virtual void UpdatePlayerProfilePictureURL(const UpdatePlayerProfilePictureURLRequest& request) = 0;
  virtual void UpdatePlayerProfileCampData(const UpdatePlayerProfileCampDataRequest& request) = 0;
  virtual void UpdatePlayerMetaProfile(const UpdatePlayerMetaProfileRequest& request) = 0;
  virtual void GetPlayerCampData(const GetPlayerCampDataRequest& request) = 0;
  virtual void AddPlayerAsFriend(const AddPlayerAsFriendRequest& request) = 0;
  virtual void SendFriendRequest(const SendFriendRequestRequest& request) = 0;
  virtual void RespondFriendRequest(const RespondFriendRequestRequest& request) = 0;
  virtual void BlockPlayer(const BlockPlayerRequest& request) = 0;
  virtual void UnblockPlayer(const UnblockPlayerRequest& request) = 0;
  virtual void RemoveFriend(const RemoveFriendRequest& request) = 0;
  virtual void SendGift(const SendGiftRequest& request) = 0;
  virtual void GetFriendLists(const GetFriendListsRequest& request) = 0;
  virtual void GetGiftLists(const GetGiftListsRequest& request) = 0;
  virtual void RespondGiftRequest(const RespondGiftRequestRequest& request) = 0;
  virtual void RespondGiftRequestBulk(const RespondGiftRequestBulkRequest& request) = 0;
  virtual void GetFriendRequests(const GetFriendRequestsRequest& request) = 0;
  virtual void GetRandomFriendSuggestions(const GetRandomFriendSuggestionsRequest& request) = 0;
};

// Sends each operation as one log event of the older backend's client: the operation's event key
// and one attribute, "requestData", holding the record's JSON. An error list ends in the error
// callback; otherwise result.data.responseData of the script data is read into the response, with
// result.status and result.type beside it. A reply that lacks one of those objects or does not read
// as the response, and a request the client leaves unanswered for the host's time-out, are one
// error naming the event key. The log keeps to the event, the status and the type of a reply.
class GameSparksAVSocialRemoteAdapter : public IAVSocialRemoteAdapter {
 public:
  explicit GameSparksAVSocialRemoteAdapter(GameBackendModuleHost host);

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

 private:
  enum class Reply { Standard, NoSuccessLine, NamedByEventKey };
  template <class Request>
  void Call(const Request& request, const char* eventKey, const char* name, Reply reply);

  GameBackendModuleHost m_host;
  Logger& logger;
};

class AVSocialRemoteAdapterFactory {
 public:
  // "Gamesparks" gives the backend's adapter. Any other name (none included) gives the mock, with a
  // warning in the engine's log, in a development build; elsewhere an error line and no adapter.
  static std::shared_ptr<IAVSocialRemoteAdapter> GetAVSocialRemoteAdapter(const std::optional<std::string>& type,
                                                                          const GameBackendModuleHost& host);
};

}  // namespace ashvale

/*
 * Describes each social answer as a struct whose static JsonFields() pairs a JSON key with a
 * pointer to the member that holds its value. Structs with fields of their own append them to the
 * shared entries from BaseJsonFields(), so one tuple covers inherited and own members. The table
 * belongs to the static type and is not virtual, so code that walks it has to know the concrete
 * struct at compile time. Optional members start empty, which keeps a value that was never set
 * apart from an empty string or list.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "backend/gbs/AVSocialRecordObjects.h"
#include "core/JsonRecord.h"

namespace ashvale {

// The answers of the social backend, read from result.data.responseData of a log-event reply. The
// adapter puts result.status and result.type into Status and Type.
struct BaseAVGBSResponse {
  // BaseJsonFields() lists these two as well, so a "status" or "type" key inside responseData maps
  // to the same members that the adapter writes.
  std::optional<std::string> Status;
  std::optional<std::string> Type;
  // Sixty-four bits wide: 3000000000, for example, would not fit an int32_t, whose maximum is
  // 2147483647. Zero is also the initial value, so it does not prove that a timestamp arrived.
  std::int64_t ResponseTimestamp = 0;

  BaseAVGBSResponse() = default;
  // Makes deleting a derived answer through a base pointer well defined. Declaring it also
  // suppresses the implicit move operations of this base, so moving a derived answer copies Status
  // and Type but moves the derived members.
  virtual ~BaseAVGBSResponse() = default;

  // Pointers to base members can be applied to any derived object, so these entries serve every
  // answer. They come first in each tuple: SendGiftResponse yields status, type,
  // responseTimestamp, then giftRequestKey.
  static constexpr auto BaseJsonFields() {
    return std::tuple{JsonField{"status", &BaseAVGBSResponse::Status}, JsonField{"type", &BaseAVGBSResponse::Type},
                      JsonField{"responseTimestamp", &BaseAVGBSResponse::ResponseTimestamp}};
  }
};

struct EnableSocialModuleForPlayerResponse : BaseAVGBSResponse {
  // A literal of its own in each struct: renaming the struct does not carry over to it.
  static constexpr const char* kTypeName = "EnableSocialModuleForPlayerResponse";
  // Test it before dereferencing, because reading through an empty std::optional is undefined
  // behaviour.
  std::optional<PlayerProfileRO> PlayerProfile;

  // Needs no instance. A tuple is used because the entries have different types: each depends on
  // the member's type and on the struct that declares it.
  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"profileData", &EnableSocialModuleForPlayerResponse::PlayerProfile}});
  }
};

struct GetPlayerProfileByIDGBSResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "GetPlayerProfileByIDGBSResponse";
  std::optional<PlayerProfileRO> PlayerProfile;

  // The key matches the one in EnableSocialModuleForPlayerResponse, but the pointer must name this
  // struct. A pointer to a member of an unrelated struct cannot be applied here.
  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"profileData", &GetPlayerProfileByIDGBSResponse::PlayerProfile}});
  }
};

struct GetPlayerProfileByIDListGBSResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "GetPlayerProfileByIDListGBSResponse";
  // The outer optional tells a missing list from an empty one; the inner one lets an entry be
  // empty and still keep its position. Three entries with a gap in the middle give size 3 and no
  // value at index 1, so check each entry.
  std::optional<std::vector<std::optional<PlayerProfileRO>>> PlayerProfiles;

  static constexpr auto JsonFields() {
    return std::tuple_cat(
        BaseJsonFields(),
        std::tuple{JsonField{"profileDataList", &GetPlayerProfileByIDListGBSResponse::PlayerProfiles}});
  }
};

struct GetPlayerProfileByTagGBSResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "GetPlayerProfileByTagGBSResponse";
  std::optional<PlayerProfileRO> PlayerProfile;

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"profileData", &GetPlayerProfileByTagGBSResponse::PlayerProfile}});
  }
};

// Carries the same record type as the profile lookups, so code that takes a PlayerProfileRO can
// handle the answer to a change and to a query alike.
struct UpdatePlayerProfileCampNameResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "UpdatePlayerProfileCampNameResponse";
  std::optional<PlayerProfileRO> PlayerProfile;

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"profileData", &UpdatePlayerProfileCampNameResponse::PlayerProfile}});
  }
};

struct UpdatePlayerProfilePictureURLResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "UpdatePlayerProfilePictureURLResponse";
  std::optional<PlayerProfileRO> PlayerProfile;

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"profileData", &UpdatePlayerProfilePictureURLResponse::PlayerProfile}});
  }
};

// The payload is a profile record, not the save strings; in this header those are held by
// GetPlayerCampDataResponse.
struct UpdatePlayerProfileCampDataResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "UpdatePlayerProfileCampDataResponse";
  std::optional<PlayerProfileRO> PlayerProfile;

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"profileData", &UpdatePlayerProfileCampDataResponse::PlayerProfile}});
  }
};

struct UpdatePlayerMetaProfileResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "UpdatePlayerMetaProfileResponse";
  std::optional<PlayerProfileRO> PlayerProfile;

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"profileData", &UpdatePlayerMetaProfileResponse::PlayerProfile}});
  }
};

struct GetPlayerCampDataResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "GetPlayerCampDataResponse";
  // Each save is kept as one string and is not split into fields here, so whoever uses it has to
  // parse it and cope with malformed content. Either one can be present without the other.
  std::optional<std::string> PlayerHomeSaveData;
  std::optional<std::string> PlayerMonstersSaveData;

  static constexpr auto JsonFields() {
    return std::tuple_cat(
        BaseJsonFields(),
        std::tuple{JsonField{"playerHomeSaveData", &GetPlayerCampDataResponse::PlayerHomeSaveData},
                   JsonField{"playerMonstersSaveData", &GetPlayerCampDataResponse::PlayerMonstersSaveData}});
  }
};

struct AddPlayerAsFriendResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "AddPlayerAsFriendResponse";

  // There is nothing to append, so the base tuple is returned as it is. Having the function anyway
  // lets generic code call T::JsonFields() without a special case.
  static constexpr auto JsonFields() { return BaseJsonFields(); }
};

struct SendFriendRequestResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "SendFriendRequestResponse";
  std::optional<SendFriendRequestRO> SendFriendRequest;

  // This entry is the only tie between the JSON key and the member, so the member can be renamed
  // without changing the JSON format.
  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"friendRequestData", &SendFriendRequestResponse::SendFriendRequest}});
  }
};

struct RespondFriendRequestResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "RespondFriendRequestResponse";
  // There is no separate field for the choice that was made, unlike ResponseType in
  // RespondGiftRequestResponse.
  std::optional<std::string> RequestKey;

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"requestKey", &RespondFriendRequestResponse::RequestKey}});
  }
};

struct BlockPlayerResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "BlockPlayerResponse";

  static constexpr auto JsonFields() { return BaseJsonFields(); }
};

struct UnblockPlayerResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "UnblockPlayerResponse";

  static constexpr auto JsonFields() { return BaseJsonFields(); }
};

// Has the same fields as BlockPlayerResponse and UnblockPlayerResponse but stays a distinct type,
// so templates and overloads can tell the answers apart.
struct RemoveFriendResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "RemoveFriendResponse";

  static constexpr auto JsonFields() { return BaseJsonFields(); }
};

struct SendGiftResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "SendGiftResponse";
  std::optional<std::string> GiftRequestKey;

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(), std::tuple{JsonField{"giftRequestKey", &SendGiftResponse::GiftRequestKey}});
  }
};

struct GetFriendListsResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "GetFriendListsResponse";
  std::optional<std::vector<std::optional<FriendPlayerProfileRO>>> ActiveFriendsList;
  std::optional<std::vector<std::optional<FriendPlayerProfileRO>>> HiddenFriendsList;
  std::optional<std::vector<std::optional<FriendPlayerProfileRO>>> BlockedPlayersList;

  // The lists share one C++ type, so the compiler cannot catch a key paired with the wrong member.
  // Such a swap would, for instance, file blocked players under active friends.
  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"activeFriendsList", &GetFriendListsResponse::ActiveFriendsList},
                                     JsonField{"hiddenFriendsList", &GetFriendListsResponse::HiddenFriendsList},
                                     JsonField{"blockedPlayersList", &GetFriendListsResponse::BlockedPlayersList}});
  }
};

struct GetGiftListsResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "GetGiftListsResponse";
  std::optional<std::vector<std::optional<GiftRequestRO>>> SentGiftsList;
  std::optional<std::vector<std::optional<GiftRequestRO>>> ReceivedGiftsList;

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"sentGiftsList", &GetGiftListsResponse::SentGiftsList},
                                     JsonField{"receivedGiftsList", &GetGiftListsResponse::ReceivedGiftsList}});
  }
};

struct RespondGiftRequestResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "RespondGiftRequestResponse";
  std::optional<std::string> GiftKey;
  // Not optional, unlike GiftKey: 0 is the initial value too, so a 0 here does not prove that
  // "responseType" was present.
  std::int32_t ResponseType = 0;

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"giftKey", &RespondGiftRequestResponse::GiftKey},
                                     JsonField{"responseType", &RespondGiftRequestResponse::ResponseType}});
  }
};

struct RespondGiftRequestBulkResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "RespondGiftRequestBulkResponse";
  // The elements are plain strings, so unlike in the record lists a single entry cannot be empty
  // of a value. One ResponseType covers the whole list: three keys share the same response.
  std::optional<std::vector<std::string>> GiftKeys;
  std::int32_t ResponseType = 0;

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"giftKeys", &RespondGiftRequestBulkResponse::GiftKeys},
                                     JsonField{"responseType", &RespondGiftRequestBulkResponse::ResponseType}});
  }
};

struct GetFriendRequestsResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "GetFriendRequestsResponse";
  std::optional<std::vector<std::optional<ActiveFriendRequestRO>>> ActiveFriendRequestsList;
  // Holds plain strings rather than records, so any further detail about these requests has to
  // come from elsewhere.
  std::optional<std::vector<std::string>> ActiveSentFriendRequestsIDList;

  static constexpr auto JsonFields() {
    return std::tuple_cat(
        BaseJsonFields(),
        std::tuple{
            JsonField{"activeFriendRequestsList", &GetFriendRequestsResponse::ActiveFriendRequestsList},
            JsonField{"activeSentFriendRequestsIDList", &GetFriendRequestsResponse::ActiveSentFriendRequestsIDList}});
  }
};

struct GetRandomFriendSuggestionsResponse : BaseAVGBSResponse {
  static constexpr const char* kTypeName = "GetRandomFriendSuggestionsResponse";
  std::optional<std::vector<std::optional<PlayerProfileRO>>> RandomFriendSuggestions;

  // The key is "randomPlayersList" although the member is called RandomFriendSuggestions, so
  // searching a reply for the member's name finds nothing.
  static constexpr auto JsonFields() {
    return std::tuple_cat(
        BaseJsonFields(),
        std::tuple{JsonField{"randomPlayersList", &GetRandomFriendSuggestionsResponse::RandomFriendSuggestions}});
  }
};

}  // namespace ashvale

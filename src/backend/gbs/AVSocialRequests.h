/*
 * Ties a social operation's parameters to the response type it expects, the callbacks for both
 * outcomes, a local check and a table of JSON keys. A record is built with its parameters and
 * callbacks and gets the requester's id afterwards; Validate() can succeed only from then on. Each
 * derived Validate() starts with the base check and adds its own conditions, and each JsonFields()
 * starts with the base table. Code templated on the record type finds Response, kTypeName and
 * JsonFields() under the same names in all the derived records. Nothing here sends a request or
 * invokes a callback.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/gbs/AVSocialRecordObjects.h"
#include "backend/gbs/AVSocialResponses.h"
#include "backend/gbs/GameBackendServiceException.h"
#include "core/JsonRecord.h"

namespace ashvale {

// The requests to the social backend, written as JSON into the "requestData" attribute of a
// log-event request: the requester's id and the time of construction, then the record's own keys.
// The callbacks are never written. The social module fills in the requester's id and checks the
// record with Validate() before it is sent.
struct BaseAVGBSRequest {
  using ErrorAction = std::function<void(const GameBackendServiceException&)>;

  // No constructor takes this id, so it starts unset and a fresh record fails Validate() until the
  // field is assigned. Assign it before the record is turned into JSON, because the first table
  // entry reads it.
  std::optional<std::string> RequesterQVClientID;
  // Unix seconds, from the device clock when the record is made.
  std::int64_t RequestTimestamp;
  // May be empty: no Validate() here tests it, and the derived constructors default it to nullptr.
  // Invoking an empty std::function throws std::bad_function_call, so test it before the call.
  ErrorAction ErrorCallback;

  // RequestTimestamp has no default initializer, so both constructors have to set it. A
  // default-constructed derived record comes through here, so it is stamped too but has no error
  // callback.
  BaseAVGBSRequest();
  // Explicit keeps a bare callable from turning silently into a request. The derived constructors
  // hand their error callback up through this one.
  explicit BaseAVGBSRequest(ErrorAction errorCallback);
  // A copy keeps the original's time stamp; the clock is not read again. Because the copy
  // operations and the destructor are declared, this struct has no implicit move. Moving a derived
  // record therefore moves its own fields but copies this base part, the id and the error callback
  // included.
  BaseAVGBSRequest(const BaseAVGBSRequest&) = default;
  BaseAVGBSRequest& operator=(const BaseAVGBSRequest&) = default;
  // Virtual, so that a derived record can be deleted through a pointer to this base.
  virtual ~BaseAVGBSRequest() = default;

  // A requester id and a time stamp above 0.
  virtual bool Validate() const;

  // Pairs each JSON key with a pointer to member, so the table needs no object and serves any
  // instance. A pointer to a base member also applies to a derived record, which lets the derived
  // tables reuse these entries unchanged. The keys are literals: renaming a C++ field leaves the
  // JSON as it was. The base has no JsonFields() of its own, so a writer needs the concrete record
  // type.
  static constexpr auto BaseJsonFields() {
    return std::tuple{JsonField{"qvClientID", &BaseAVGBSRequest::RequesterQVClientID},
                      JsonField{"requestTimestamp", &BaseAVGBSRequest::RequestTimestamp}};
  }

 protected:
  // An absent string and an empty one fail alike, while a single space passes because nothing is
  // trimmed. The presence test has to come first, since dereferencing an empty optional is
  // undefined behaviour.
  static bool NotEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }
};

// Adds no parameters to the base: the requester and the time are its whole input.
struct EnableSocialModuleForPlayerRequest : BaseAVGBSRequest {
  using Response = EnableSocialModuleForPlayerResponse;
  using SuccessAction = std::function<void(const EnableSocialModuleForPlayerResponse&)>;
  // A literal kept in step with the struct's name by hand; renaming the struct does not change it.
  static constexpr const char* kTypeName = "EnableSocialModuleForPlayerRequest";

  SuccessAction SuccessCallback;

  // Leaves the success callback empty, so it must be assigned, as well as the requester's id,
  // before Validate() can return true.
  EnableSocialModuleForPlayerRequest() = default;
  // Explicit is needed although there are two parameters: the second has a default, so a lone
  // callable could otherwise convert to a request.
  explicit EnableSocialModuleForPlayerRequest(SuccessAction successCallback, ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)), SuccessCallback(std::move(successCallback)) {}

  // The && stops at the first failure, with the base check first. Comparing a std::function with
  // nullptr asks whether it holds a target, so a record with an id and a time stamp but no
  // callback gives false.
  bool Validate() const override { return BaseAVGBSRequest::Validate() && SuccessCallback != nullptr; }

  // The base table is the whole record here: just qvClientID and requestTimestamp.
  static constexpr auto JsonFields() { return BaseJsonFields(); }
};

// Looks up one player by id. The requester's id in the base and the id to look up are separate
// fields, and nothing here stops them from being equal.
struct GetPlayerProfileByIDGBSRequest : BaseAVGBSRequest {
  using Response = GetPlayerProfileByIDGBSResponse;
  using SuccessAction = std::function<void(const GetPlayerProfileByIDGBSResponse&)>;
  static constexpr const char* kTypeName = "GetPlayerProfileByIDGBSRequest";

  std::optional<std::string> QVClientIDToGet;
  SuccessAction SuccessCallback;

  GetPlayerProfileByIDGBSRequest() = default;
  // The base is initialised first, then the fields in declaration order. Parameters are taken by
  // value and moved into place, so a caller that passes temporaries pays for no extra string copy.
  GetPlayerProfileByIDGBSRequest(std::optional<std::string> qvClientIDToGet, SuccessAction successCallback,
                                 ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        QVClientIDToGet(std::move(qvClientIDToGet)),
        SuccessCallback(std::move(successCallback)) {}

  // With requester "a1" and QVClientIDToGet "" the base part passes but the result is false. With
  // "b2" and a success callback it is true.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(QVClientIDToGet) && SuccessCallback != nullptr;
  }

  // tuple_cat joins both tables into one flat tuple, here of three entries with the base ones
  // first. The inner std::tuple is needed even for a single entry, because tuple_cat accepts only
  // tuple-like arguments.
  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"qvClientIDToGet", &GetPlayerProfileByIDGBSRequest::QVClientIDToGet}});
  }
};

// Looks up several players with one request, so the callback gets a single response for the whole
// list.
struct GetPlayerProfileByIDListGBSRequest : BaseAVGBSRequest {
  using Response = GetPlayerProfileByIDListGBSResponse;
  using SuccessAction = std::function<void(const GetPlayerProfileByIDListGBSResponse&)>;
  static constexpr const char* kTypeName = "GetPlayerProfileByIDListGBSRequest";

  // Absent and empty are different states: Validate() refuses only the absent list.
  std::optional<std::vector<std::string>> QVClientIDsToGet;
  SuccessAction SuccessCallback;

  GetPlayerProfileByIDListGBSRequest() = default;
  GetPlayerProfileByIDListGBSRequest(std::optional<std::vector<std::string>> qvClientIDsToGet,
                                     SuccessAction successCallback, ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        QVClientIDsToGet(std::move(qvClientIDsToGet)),
        SuccessCallback(std::move(successCallback)) {}

  // has_value() asks only whether a list was given. An empty list passes, and so does {"a1", "",
  // "a1"}, because the entries are not examined for blanks or duplicates. A caller that needs a
  // usable list has to check the entries itself.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && QVClientIDsToGet.has_value() && SuccessCallback != nullptr;
  }

  // The key is the plural qvClientIDsToGet, distinct from the qvClientIDToGet of the single
  // lookup.
  static constexpr auto JsonFields() {
    return std::tuple_cat(
        BaseJsonFields(),
        std::tuple{JsonField{"qvClientIDsToGet", &GetPlayerProfileByIDListGBSRequest::QVClientIDsToGet}});
  }
};

// Looks up one player by tag instead of by id; the tag takes the place of the id field and has its
// own key.
struct GetPlayerProfileByTagGBSRequest : BaseAVGBSRequest {
  using Response = GetPlayerProfileByTagGBSResponse;
  using SuccessAction = std::function<void(const GetPlayerProfileByTagGBSResponse&)>;
  static constexpr const char* kTypeName = "GetPlayerProfileByTagGBSRequest";

  std::optional<std::string> PlayerTag;
  SuccessAction SuccessCallback;

  GetPlayerProfileByTagGBSRequest() = default;
  GetPlayerProfileByTagGBSRequest(std::optional<std::string> playerTag, SuccessAction successCallback,
                                  ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        PlayerTag(std::move(playerTag)),
        SuccessCallback(std::move(successCallback)) {}

  // Tests that a tag is present, not its format: a one-character tag passes.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(PlayerTag) && SuccessCallback != nullptr;
  }

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"playerTag", &GetPlayerProfileByTagGBSRequest::PlayerTag}});
  }
};

// Changes the camp name alone. UpdatePlayerProfileCampDataRequest carries the name together with
// the picture URL.
struct UpdatePlayerProfileCampNameRequest : BaseAVGBSRequest {
  using Response = UpdatePlayerProfileCampNameResponse;
  using SuccessAction = std::function<void(const UpdatePlayerProfileCampNameResponse&)>;
  static constexpr const char* kTypeName = "UpdatePlayerProfileCampNameRequest";

  std::optional<std::string> CampName;
  SuccessAction SuccessCallback;

  UpdatePlayerProfileCampNameRequest() = default;
  UpdatePlayerProfileCampNameRequest(std::optional<std::string> campName, SuccessAction successCallback,
                                     ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        CampName(std::move(campName)),
        SuccessCallback(std::move(successCallback)) {}

  // An empty name is refused, so a validated record cannot clear the name. No length or character
  // limit is applied at this point.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(CampName) && SuccessCallback != nullptr;
  }

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"campName", &UpdatePlayerProfileCampNameRequest::CampName}});
  }
};

// Changes the picture URL alone, leaving the camp name out of the payload altogether.
struct UpdatePlayerProfilePictureURLRequest : BaseAVGBSRequest {
  using Response = UpdatePlayerProfilePictureURLResponse;
  using SuccessAction = std::function<void(const UpdatePlayerProfilePictureURLResponse&)>;
  static constexpr const char* kTypeName = "UpdatePlayerProfilePictureURLRequest";

  std::optional<std::string> ProfilePictureURL;
  SuccessAction SuccessCallback;

  UpdatePlayerProfilePictureURLRequest() = default;
  UpdatePlayerProfilePictureURLRequest(std::optional<std::string> profilePictureURL, SuccessAction successCallback,
                                       ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        ProfilePictureURL(std::move(profilePictureURL)),
        SuccessCallback(std::move(successCallback)) {}

  // The text is not parsed as a URL: "abc" passes, while an unset or empty value fails.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(ProfilePictureURL) && SuccessCallback != nullptr;
  }

  static constexpr auto JsonFields() {
    return std::tuple_cat(
        BaseJsonFields(),
        std::tuple{JsonField{"profilePictureURL", &UpdatePlayerProfilePictureURLRequest::ProfilePictureURL}});
  }
};

// Carries the camp name and the picture URL in one request, under the same keys that the two
// single-value records use.
struct UpdatePlayerProfileCampDataRequest : BaseAVGBSRequest {
  using Response = UpdatePlayerProfileCampDataResponse;
  using SuccessAction = std::function<void(const UpdatePlayerProfileCampDataResponse&)>;
  static constexpr const char* kTypeName = "UpdatePlayerProfileCampDataRequest";

  std::optional<std::string> CampName;
  std::optional<std::string> ProfilePictureURL;
  SuccessAction SuccessCallback;

  UpdatePlayerProfileCampDataRequest() = default;
  // The first two parameters have the same type, so swapped arguments compile and still pass
  // Validate(). The order is camp name, then URL.
  UpdatePlayerProfileCampDataRequest(std::optional<std::string> campName, std::optional<std::string> profilePictureURL,
                                     SuccessAction successCallback, ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        CampName(std::move(campName)),
        ProfilePictureURL(std::move(profilePictureURL)),
        SuccessCallback(std::move(successCallback)) {}

  // Both values are required: CampName "Oak" with no URL gives false. To change just one of them,
  // use that value's own record.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(CampName) && NotEmpty(ProfilePictureURL) &&
           SuccessCallback != nullptr;
  }

  static constexpr auto JsonFields() {
    return std::tuple_cat(
        BaseJsonFields(),
        std::tuple{JsonField{"campName", &UpdatePlayerProfileCampDataRequest::CampName},
                   JsonField{"profilePictureURL", &UpdatePlayerProfileCampDataRequest::ProfilePictureURL}});
  }
};

struct UpdatePlayerMetaProfileRequest : BaseAVGBSRequest {
  using Response = UpdatePlayerMetaProfileResponse;
  using SuccessAction = std::function<void(const UpdatePlayerMetaProfileResponse&)>;
  static constexpr const char* kTypeName = "UpdatePlayerMetaProfileRequest";

  // Optional, so that a profile that was never supplied can be told from one that was supplied
  // with default contents.
  std::optional<PlayerMetaProfileRO> MetaProfile;
  SuccessAction SuccessCallback;

  UpdatePlayerMetaProfileRequest() = default;
  UpdatePlayerMetaProfileRequest(std::optional<PlayerMetaProfileRO> metaProfile, SuccessAction successCallback,
                                 ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        MetaProfile(std::move(metaProfile)),
        SuccessCallback(std::move(successCallback)) {}

  // Presence is the only condition on the profile; its own fields are not examined here.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && MetaProfile.has_value() && SuccessCallback != nullptr;
  }

  // The profile goes in as one value under metaProfile; its fields are not merged into this table
  // beside the base keys.
  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"metaProfile", &UpdatePlayerMetaProfileRequest::MetaProfile}});
  }
};

// Has the same parameter and JSON key as GetPlayerProfileByIDGBSRequest. The record type, not the
// payload, decides which response the success callback receives.
struct GetPlayerCampDataRequest : BaseAVGBSRequest {
  using Response = GetPlayerCampDataResponse;
  using SuccessAction = std::function<void(const GetPlayerCampDataResponse&)>;
  static constexpr const char* kTypeName = "GetPlayerCampDataRequest";

  std::optional<std::string> QVClientIDToGet;
  SuccessAction SuccessCallback;

  GetPlayerCampDataRequest() = default;
  GetPlayerCampDataRequest(std::optional<std::string> qvClientIDToGet, SuccessAction successCallback,
                           ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        QVClientIDToGet(std::move(qvClientIDToGet)),
        SuccessCallback(std::move(successCallback)) {}

  // Camp data can be asked for only with an explicit player id: an unset id does not fall back to
  // the requester, it fails.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(QVClientIDToGet) && SuccessCallback != nullptr;
  }

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"qvClientIDToGet", &GetPlayerCampDataRequest::QVClientIDToGet}});
  }
};

// Names the player to add and a source text; both are mandatory.
struct AddPlayerAsFriendRequest : BaseAVGBSRequest {
  using Response = AddPlayerAsFriendResponse;
  using SuccessAction = std::function<void(const AddPlayerAsFriendResponse&)>;
  static constexpr const char* kTypeName = "AddPlayerAsFriendRequest";

  std::optional<std::string> QVClientIDToAddAsFriend;
  // Free text as far as this record goes: any non-empty value is accepted and none is substituted
  // when it is missing.
  std::optional<std::string> FriendSource;
  SuccessAction SuccessCallback;

  AddPlayerAsFriendRequest() = default;
  // Id first, then source. Both are optional strings, so the compiler does not notice if they
  // change places.
  AddPlayerAsFriendRequest(std::optional<std::string> qvClientIDToAddAsFriend, std::optional<std::string> friendSource,
                           SuccessAction successCallback, ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        QVClientIDToAddAsFriend(std::move(qvClientIDToAddAsFriend)),
        FriendSource(std::move(friendSource)),
        SuccessCallback(std::move(successCallback)) {}

  // An id of "b2" with FriendSource unset gives false, even with the callback set.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(QVClientIDToAddAsFriend) && NotEmpty(FriendSource) &&
           SuccessCallback != nullptr;
  }

  static constexpr auto JsonFields() {
    return std::tuple_cat(
        BaseJsonFields(),
        std::tuple{JsonField{"qvClientIDToAddAsFriend", &AddPlayerAsFriendRequest::QVClientIDToAddAsFriend},
                   JsonField{"friendSource", &AddPlayerAsFriendRequest::FriendSource}});
  }
};

// Holds the same fields and JSON keys as AddPlayerAsFriendRequest. The separate type leads to
// another adapter operation and another response, so the two are not interchangeable although
// their payloads look alike.
struct SendFriendRequestRequest : BaseAVGBSRequest {
  using Response = SendFriendRequestResponse;
  using SuccessAction = std::function<void(const SendFriendRequestResponse&)>;
  static constexpr const char* kTypeName = "SendFriendRequestRequest";

  std::optional<std::string> QVClientIDToAddAsFriend;
  std::optional<std::string> FriendSource;
  SuccessAction SuccessCallback;

  SendFriendRequestRequest() = default;
  SendFriendRequestRequest(std::optional<std::string> qvClientIDToAddAsFriend, std::optional<std::string> friendSource,
                           SuccessAction successCallback, ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        QVClientIDToAddAsFriend(std::move(qvClientIDToAddAsFriend)),
        FriendSource(std::move(friendSource)),
        SuccessCallback(std::move(successCallback)) {}

  // Repeats the conditions of AddPlayerAsFriendRequest without sharing code, so a change to one
  // check does not reach the other.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(QVClientIDToAddAsFriend) && NotEmpty(FriendSource) &&
           SuccessCallback != nullptr;
  }

  static constexpr auto JsonFields() {
    return std::tuple_cat(
        BaseJsonFields(),
        std::tuple{JsonField{"qvClientIDToAddAsFriend", &SendFriendRequestRequest::QVClientIDToAddAsFriend},
                   JsonField{"friendSource", &SendFriendRequestRequest::FriendSource}});
  }
};

// Answers a friend request identified by its RequestKey; no player id other than the requester's
// is sent.
struct RespondFriendRequestRequest : BaseAVGBSRequest {
  using Response = RespondFriendRequestResponse;
  using SuccessAction = std::function<void(const RespondFriendRequestResponse&)>;
  static constexpr const char* kTypeName = "RespondFriendRequestRequest";

  std::optional<std::string> RequestKey;
  // The default 0 is an accepted value, so Validate() cannot tell a response type that was never
  // assigned from one set to 0 on purpose.
  std::int32_t ResponseType = 0;
  SuccessAction SuccessCallback;

  RespondFriendRequestRequest() = default;
  RespondFriendRequestRequest(std::optional<std::string> requestKey, std::int32_t responseType,
                              SuccessAction successCallback, ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        RequestKey(std::move(requestKey)),
        ResponseType(responseType),
        SuccessCallback(std::move(successCallback)) {}

  // RequestKey "k1" passes with ResponseType 0 and fails with -1; there is no upper bound. The
  // success callback takes no part in this check, so a true result does not show that one is set.
  bool Validate() const override { return BaseAVGBSRequest::Validate() && NotEmpty(RequestKey) && ResponseType >= 0; }

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"requestKey", &RespondFriendRequestRequest::RequestKey},
                                     JsonField{"responseType", &RespondFriendRequestRequest::ResponseType}});
  }
};

// Names the player to block. The requester's id in the base says on whose behalf.
struct BlockPlayerRequest : BaseAVGBSRequest {
  using Response = BlockPlayerResponse;
  using SuccessAction = std::function<void(const BlockPlayerResponse&)>;
  static constexpr const char* kTypeName = "BlockPlayerRequest";

  std::optional<std::string> QVClientIDToBlock;
  SuccessAction SuccessCallback;

  BlockPlayerRequest() = default;
  BlockPlayerRequest(std::optional<std::string> qvClientIDToBlock, SuccessAction successCallback,
                     ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        QVClientIDToBlock(std::move(qvClientIDToBlock)),
        SuccessCallback(std::move(successCallback)) {}

  // Nothing compares the two ids, so a record that names the requester as the player to block
  // passes.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(QVClientIDToBlock) && SuccessCallback != nullptr;
  }

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"qvClientIDToBlock", &BlockPlayerRequest::QVClientIDToBlock}});
  }
};

// The counterpart of BlockPlayerRequest, with its own field and key.
struct UnblockPlayerRequest : BaseAVGBSRequest {
  using Response = UnblockPlayerResponse;
  using SuccessAction = std::function<void(const UnblockPlayerResponse&)>;
  static constexpr const char* kTypeName = "UnblockPlayerRequest";

  std::optional<std::string> QVClientIDToUnblock;
  SuccessAction SuccessCallback;

  UnblockPlayerRequest() = default;
  UnblockPlayerRequest(std::optional<std::string> qvClientIDToUnblock, SuccessAction successCallback,
                       ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        QVClientIDToUnblock(std::move(qvClientIDToUnblock)),
        SuccessCallback(std::move(successCallback)) {}

  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(QVClientIDToUnblock) && SuccessCallback != nullptr;
  }

  // The key is qvClientIDToUnblock, not the qvClientIDToBlock of the blocking record, so the two
  // tables cannot be shared.
  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"qvClientIDToUnblock", &UnblockPlayerRequest::QVClientIDToUnblock}});
  }
};

// Ends a friendship by the other player's id; no friend source is needed, unlike when adding.
struct RemoveFriendRequest : BaseAVGBSRequest {
  using Response = RemoveFriendResponse;
  using SuccessAction = std::function<void(const RemoveFriendResponse&)>;
  static constexpr const char* kTypeName = "RemoveFriendRequest";

  std::optional<std::string> QVClientIDToRemove;
  SuccessAction SuccessCallback;

  RemoveFriendRequest() = default;
  RemoveFriendRequest(std::optional<std::string> qvClientIDToRemove, SuccessAction successCallback,
                      ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        QVClientIDToRemove(std::move(qvClientIDToRemove)),
        SuccessCallback(std::move(successCallback)) {}

  // Checks only that an id is given. Whether that player is a friend at all is not known here.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(QVClientIDToRemove) && SuccessCallback != nullptr;
  }

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"qvClientIDToRemove", &RemoveFriendRequest::QVClientIDToRemove}});
  }
};

// Sends one gift to one player; several recipients take several records.
struct SendGiftRequest : BaseAVGBSRequest {
  using Response = SendGiftResponse;
  using SuccessAction = std::function<void(const SendGiftResponse&)>;
  static constexpr const char* kTypeName = "SendGiftRequest";

  std::optional<std::string> QVClientIDToSendGift;
  std::optional<std::string> GiftID;
  SuccessAction SuccessCallback;

  SendGiftRequest() = default;
  // Recipient first, then gift. Both are optional strings, so a swapped pair compiles and passes
  // the check.
  SendGiftRequest(std::optional<std::string> qvClientIDToSendGift, std::optional<std::string> giftID,
                  SuccessAction successCallback, ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        QVClientIDToSendGift(std::move(qvClientIDToSendGift)),
        GiftID(std::move(giftID)),
        SuccessCallback(std::move(successCallback)) {}

  // Recipient "b2" with an empty GiftID gives false. Only presence is tested, not whether such a
  // gift exists.
  bool Validate() const override {
    return BaseAVGBSRequest::Validate() && NotEmpty(QVClientIDToSendGift) && NotEmpty(GiftID) &&
           SuccessCallback != nullptr;
  }

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"qvClientIDToSendGift", &SendGiftRequest::QVClientIDToSendGift},
                                     JsonField{"giftID", &SendGiftRequest::GiftID}});
  }
};

// Selects among three friend lists with independent flags, so one request can ask for any
// combination.
struct GetFriendListsRequest : BaseAVGBSRequest {
  using Response = GetFriendListsResponse;
  using SuccessAction = std::function<void(const GetFriendListsResponse&)>;
  static constexpr const char* kTypeName = "GetFriendListsRequest";

  // The flags start false, so a default-constructed record asks for no list until one is switched
  // on.
  bool FetchActiveFriendsListFlag = false;
  bool FetchHiddenFriendsListFlag = false;
  bool FetchBlockedPlayerListFlag = false;
  SuccessAction SuccessCallback;

  GetFriendListsRequest() = default;
  // Three adjacent bools are easy to misplace at the call: the order is active, hidden, blocked.
  // For example, (true, false, true, callback) asks for the active and blocked lists.
  GetFriendListsRequest(bool fetchActiveFriendsListFlag, bool fetchHiddenFriendsListFlag,
                        bool fetchBlockedPlayerListFlag, SuccessAction successCallback,
                        ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        FetchActiveFriendsListFlag(fetchActiveFriendsListFlag),
        FetchHiddenFriendsListFlag(fetchHiddenFriendsListFlag),
        FetchBlockedPlayerListFlag(fetchBlockedPlayerListFlag),
        SuccessCallback(std::move(successCallback)) {}

  // The flags are not checked, so a record with all three false is valid.
  bool Validate() const override { return BaseAVGBSRequest::Validate() && SuccessCallback != nullptr; }

  // Plain bools have no unset state, unlike the optional fields of other records: false is a
  // definite value in the table.
  static constexpr auto JsonFields() {
    return std::tuple_cat(
        BaseJsonFields(),
        std::tuple{JsonField{"fetchActiveFriendsListFlag", &GetFriendListsRequest::FetchActiveFriendsListFlag},
                   JsonField{"fetchHiddenFriendsListFlag", &GetFriendListsRequest::FetchHiddenFriendsListFlag},
                   JsonField{"fetchBlockedPlayerListFlag", &GetFriendListsRequest::FetchBlockedPlayerListFlag}});
  }
};

// Works like GetFriendListsRequest, with one flag for received gifts and one for sent gifts.
struct GetGiftListsRequest : BaseAVGBSRequest {
  using Response = GetGiftListsResponse;
  using SuccessAction = std::function<void(const GetGiftListsResponse&)>;
  static constexpr const char* kTypeName = "GetGiftListsRequest";

  bool FetchReceivedGiftsListFlag = false;
  bool FetchSentGiftsListFlag = false;
  SuccessAction SuccessCallback;

  GetGiftListsRequest() = default;
  // Received comes first, then sent; (true, false, callback) asks for received gifts only.
  GetGiftListsRequest(bool fetchReceivedGiftsListFlag, bool fetchSentGiftsListFlag, SuccessAction successCallback,
                      ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        FetchReceivedGiftsListFlag(fetchReceivedGiftsListFlag),
        FetchSentGiftsListFlag(fetchSentGiftsListFlag),
        SuccessCallback(std::move(successCallback)) {}

  // Both flags false still passes, as only the base check and the callback count.
  bool Validate() const override { return BaseAVGBSRequest::Validate() && SuccessCallback != nullptr; }

  static constexpr auto JsonFields() {
    return std::tuple_cat(
        BaseJsonFields(),
        std::tuple{JsonField{"fetchReceivedGiftsListFlag", &GetGiftListsRequest::FetchReceivedGiftsListFlag},
                   JsonField{"fetchSentGiftsListFlag", &GetGiftListsRequest::FetchSentGiftsListFlag}});
  }
};

// Answers a single gift, identified by GiftKey. RespondGiftRequestBulkRequest is the form without
// a key.
struct RespondGiftRequestRequest : BaseAVGBSRequest {
  using Response = RespondGiftRequestResponse;
  using SuccessAction = std::function<void(const RespondGiftRequestResponse&)>;
  static constexpr const char* kTypeName = "RespondGiftRequestRequest";

  std::optional<std::string> GiftKey;
  std::int32_t ResponseType = 0;
  SuccessAction SuccessCallback;

  RespondGiftRequestRequest() = default;
  RespondGiftRequestRequest(std::optional<std::string> giftKey, std::int32_t responseType,
                            SuccessAction successCallback, ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        GiftKey(std::move(giftKey)),
        ResponseType(responseType),
        SuccessCallback(std::move(successCallback)) {}

  // Follows the same rule as the friend request answer: a non-empty key and a response type of 0
  // or more, with the success callback left out of the check.
  bool Validate() const override { return BaseAVGBSRequest::Validate() && NotEmpty(GiftKey) && ResponseType >= 0; }

  // The responseType key is shared with the friend request answer; giftKey in place of requestKey
  // tells the payloads apart.
  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"giftKey", &RespondGiftRequestRequest::GiftKey},
                                     JsonField{"responseType", &RespondGiftRequestRequest::ResponseType}});
  }
};

// Carries one response type and no gift key, so the payload names no particular gift.
struct RespondGiftRequestBulkRequest : BaseAVGBSRequest {
  using Response = RespondGiftRequestBulkResponse;
  using SuccessAction = std::function<void(const RespondGiftRequestBulkResponse&)>;
  static constexpr const char* kTypeName = "RespondGiftRequestBulkRequest";

  std::int32_t ResponseType = 0;
  SuccessAction SuccessCallback;

  // Declaring this constructor removes the implicit default one, so a response type has to be
  // passed. The callback is mandatory as an argument too, though nullptr is accepted for it.
  RespondGiftRequestBulkRequest(std::int32_t responseType, SuccessAction successCallback,
                                ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)),
        ResponseType(responseType),
        SuccessCallback(std::move(successCallback)) {}

  // Only a negative response type fails beyond the base check; 0 passes, and the success callback
  // is not looked at.
  bool Validate() const override { return BaseAVGBSRequest::Validate() && ResponseType >= 0; }

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(),
                          std::tuple{JsonField{"responseType", &RespondGiftRequestBulkRequest::ResponseType}});
  }
};

// Fetches friend requests for the requester, with no filter or paging parameter.
struct GetFriendRequestsRequest : BaseAVGBSRequest {
  using Response = GetFriendRequestsResponse;
  using SuccessAction = std::function<void(const GetFriendRequestsResponse&)>;
  static constexpr const char* kTypeName = "GetFriendRequestsRequest";

  SuccessAction SuccessCallback;

  GetFriendRequestsRequest() = default;
  explicit GetFriendRequestsRequest(SuccessAction successCallback, ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)), SuccessCallback(std::move(successCallback)) {}

  // Here the callback is required, because delivering the result is the purpose of the call.
  bool Validate() const override { return BaseAVGBSRequest::Validate() && SuccessCallback != nullptr; }

  // Produces the same two keys as EnableSocialModuleForPlayerRequest, so the payload alone does
  // not identify the operation.
  static constexpr auto JsonFields() { return BaseJsonFields(); }
};

// Asks for friend suggestions, with the wanted number as its only parameter.
struct GetRandomFriendSuggestionsRequest : BaseAVGBSRequest {
  using Response = GetRandomFriendSuggestionsResponse;
  using SuccessAction = std::function<void(const GetRandomFriendSuggestionsResponse&)>;
  static constexpr const char* kTypeName = "GetRandomFriendSuggestionsRequest";

  // Unlike the response types above, the default 0 lies outside the accepted range, so a forgotten
  // count is caught by Validate().
  std::int32_t Count = 0;
  SuccessAction SuccessCallback;

  GetRandomFriendSuggestionsRequest() = default;
  GetRandomFriendSuggestionsRequest(std::int32_t count, SuccessAction successCallback,
                                    ErrorAction errorCallback = nullptr)
      : BaseAVGBSRequest(std::move(errorCallback)), Count(count), SuccessCallback(std::move(successCallback)) {}

  // A Count of 0 or -3 fails and 1 passes. There is no upper limit here, so a very large count
  // goes through.
  bool Validate() const override { return BaseAVGBSRequest::Validate() && Count > 0 && SuccessCallback != nullptr; }

  static constexpr auto JsonFields() {
    return std::tuple_cat(BaseJsonFields(), std::tuple{JsonField{"count", &GetRandomFriendSuggestionsRequest::Count}});
  }
};

}  // namespace ashvale

/*
 * Gathers the compile-time numbers and texts agreed with the social backend, with no behaviour of
 * its own. The GameSparks adapter takes its event keys from here. The values are a wire contract:
 * changing one still compiles but alters what is sent or how an answer is understood. The number
 * codes are plain integers, so the compiler does not stop a code of one group from being used in
 * another.
 */
#pragma once

#include <cstdint>

namespace ashvale {

// The coded values of the social backend's records and the log-event keys of its operations.
struct AVSocialGBSModuleConsts {
  // DEFAULT is 0, the same value PlayerProfileRO::ProfileType keeps when an answer leaves the type
  // out.
  struct PlayerProfileType {
    static constexpr std::int32_t DEFAULT = 0;
    static constexpr std::int32_t NPC = 1;
  };
  // These are C strings: compare their content, not their pointers. IN_GAME is spelled "INGAME" on
  // the wire, without the underscore.
  struct FriendSources {
    static constexpr const char* IN_GAME = "INGAME";
    static constexpr const char* FACEBOOK = "FACEBOOK";
  };
  // ACCEPT is 0, so a response left at zero means acceptance, not "no answer yet".
  struct FriendRequestResponseType {
    static constexpr std::int32_t ACCEPT = 0;
    static constexpr std::int32_t REJECT = 1;
    // The backend's code for a refusal that also blocks the sender (there is no 2).
    static constexpr std::int32_t REJECT_AND_BLOCK = 3;
  };
  // A friend entry that arrives without a status reads as 0, hence as ACTIVE.
  struct FriendshipStatus {
    static constexpr std::int32_t ACTIVE = 0;
    static constexpr std::int32_t HIDDEN = 1;
    static constexpr std::int32_t BLOCKED = 2;
    static constexpr std::int32_t REMOVED = 3;
  };
  // A rejected gift is 2, while rejecting a friend request is 1 and 2 in FriendshipStatus means
  // BLOCKED.
  struct GiftRequestStatus {
    static constexpr std::int32_t ACTIVE = 0;
    static constexpr std::int32_t CONSUMED = 1;
    static constexpr std::int32_t REJECTED = 2;
  };
  struct GSEvent {
    // Not an event but the name of the attribute under which an event carries its record as JSON
    // text.
    static constexpr const char* COMMON__ATTR__REQUEST_DATA = "requestData";
    static constexpr const char* ENABLE_SOCIAL_MODULE_FOR_PLAYER = "avSocialEnableSocialModuleForPlayer";
    // The key has no "ByID", so keys cannot be derived from the method names.
    static constexpr const char* GET_PLAYER_PROFILE_BY_ID = "avSocialGetPlayerProfile";
    static constexpr const char* GET_PLAYER_PROFILE_BY_ID_LIST = "avSocialGetPlayerProfileList";
    static constexpr const char* GET_PLAYER_PROFILE_BY_TAG = "avSocialGetPlayerProfileByTag";
    static constexpr const char* UPDATE_PLAYER_PROFILE_CAMP_NAME = "avSocialUpdatePlayerProfileCampName";
    // Ends in "Picture", as the backend names it.
    static constexpr const char* UPDATE_PLAYER_PROFILE_PICTURE_URL = "avSocialUpdatePlayerProfilePicture";
    static constexpr const char* UPDATE_PLAYER_PROFILE_CAMP_DATA = "avSocialUpdatePlayerProfileCampData";
    static constexpr const char* UPDATE_PLAYER_META_PROFILE = "avSocialUpdatePlayerMetaProfile";
    static constexpr const char* GET_PLAYER_CAMP_DATA = "avSocialGetPlayerCampData";
    static constexpr const char* ADD_PLAYER_AS_FRIEND = "avSocialAddPlayerAsFriend";
    static constexpr const char* SEND_FRIEND_REQUEST = "avSocialSendFriendRequest";
    static constexpr const char* RESPOND_FRIEND_REQUEST = "avSocialRespondFriendRequest";
    static constexpr const char* BLOCK_PLAYER = "avSocialBlockPlayer";
    static constexpr const char* UNBLOCK_PLAYER = "avSocialUnblockPlayer";
    static constexpr const char* REMOVE_FRIEND = "avSocialRemoveFriend";
    static constexpr const char* SEND_GIFT = "avSocialSendGift";
    static constexpr const char* GET_FRIEND_LISTS = "avSocialGetFriendLists";
    static constexpr const char* GET_GIFT_LISTS = "avSocialGetGiftLists";
    static constexpr const char* RESPOND_GIFT_REQUEST = "avSocialRespondGiftRequest";
    static constexpr const char* RESPOND_GIFT_REQUEST_BULK = "avSocialRespondGiftRequestBulk";
    static constexpr const char* GET_FRIEND_REQUESTS = "avSocialGetFriendRequests";
    static constexpr const char* GET_RANDOM_FRIEND_SUGGESTIONS = "avSocialGetRandomFriendSuggestions";
  };
};

}  // namespace ashvale

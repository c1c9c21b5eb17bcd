/*
 * Defines the plain records in which the social backend's answers are held, each with a JsonFields
 * table that ties its members to wire keys. The JSON helpers work from that table, so a member
 * missing from it is neither read nor written, and the table's order is the order of the keys in
 * written text. PlayerProfileRO is the shared piece: friend entries, friend requests and gifts
 * nest it, and it nests PlayerMetaProfileRO in turn. Reading starts from a default-made record and
 * fills in what the answer holds.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "core/JsonRecord.h"

namespace ashvale {

// The record objects the social backend's answers carry, under their wire keys. Texts the backend
// may leave out are optional (written as null); a missing number is 0.

// A player's progress figures.
struct PlayerMetaProfileRO {
  // A 0 in these figures may be a real zero or a missing key; the record does not tell them apart.
  std::int32_t StarCount = 0;
  std::int32_t DragonPower = 0;
  std::int32_t Score = 0;
  std::int32_t DragonsDiscovered = 0;
  std::optional<std::string> BestLevelId;

  // Has to be declared because the constructor below removes the implicit one, and reading begins
  // with an empty record.
  PlayerMetaProfileRO() = default;
  // Three of the four numbers sit side by side with the same type, as does the fourth, so
  // arguments in the wrong order still compile.
  PlayerMetaProfileRO(std::int32_t starCount, std::int32_t dragonPower, std::int32_t score,
                      std::int32_t dragonsDiscovered, std::optional<std::string> bestLevelId)
      : StarCount(starCount),
        DragonPower(dragonPower),
        Score(score),
        DragonsDiscovered(dragonsDiscovered),
        BestLevelId(std::move(bestLevelId)) {}

  // Pairs each key with a pointer to its member; a tuple is used because the members differ in
  // type. Reading {"starCount":3,"score":120} gives StarCount 3, Score 120, the other two numbers
  // 0 and no BestLevelId; writing that record back gives
  // {"starCount":3,"dragonPower":0,"score":120,"dragonsDiscovered":0,"bestLevelID":null}.
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"starCount", &PlayerMetaProfileRO::StarCount},
                      JsonField{"dragonPower", &PlayerMetaProfileRO::DragonPower},
                      JsonField{"score", &PlayerMetaProfileRO::Score},
                      JsonField{"dragonsDiscovered", &PlayerMetaProfileRO::DragonsDiscovered},
                      JsonField{"bestLevelID", &PlayerMetaProfileRO::BestLevelId}};
  }
};

// A player's public profile; its id goes by "qvProfileID".
struct PlayerProfileRO {
  std::optional<std::string> QVClientID;
  std::optional<std::string> PlayerTag;
  std::optional<std::string> ProfilePictureURL;
  // Not a parameter of the constructor below: a profile built through it has no name until this
  // member is set, while one read from JSON gets it from "playerName".
  std::optional<std::string> PlayerName;
  std::optional<std::string> CampName;
  std::int32_t ProfileType = 0;
  // Empty when the answer has no meta profile, which differs from one whose figures are all 0;
  // check it before use.
  std::optional<PlayerMetaProfileRO> MetaProfile;

  PlayerProfileRO() = default;
  // The first four parameters share one type, so a swapped tag and URL would go unnoticed by the
  // compiler.
  PlayerProfileRO(std::optional<std::string> qvClientID, std::optional<std::string> playerTag,
                  std::optional<std::string> profilePictureURL, std::optional<std::string> campName,
                  std::int32_t profileType, std::optional<PlayerMetaProfileRO> metaProfile)
      : QVClientID(std::move(qvClientID)),
        PlayerTag(std::move(playerTag)),
        ProfilePictureURL(std::move(profilePictureURL)),
        CampName(std::move(campName)),
        ProfileType(profileType),
        MetaProfile(std::move(metaProfile)) {}

  // The key for QVClientID differs from the member's name; renaming a member is harmless to the
  // wire format, renaming a key is not.
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"qvProfileID", &PlayerProfileRO::QVClientID},
                      JsonField{"playerTag", &PlayerProfileRO::PlayerTag},
                      JsonField{"profilePictureURL", &PlayerProfileRO::ProfilePictureURL},
                      JsonField{"playerName", &PlayerProfileRO::PlayerName},
                      JsonField{"campName", &PlayerProfileRO::CampName},
                      JsonField{"profileType", &PlayerProfileRO::ProfileType},
                      JsonField{"metaProfile", &PlayerProfileRO::MetaProfile}};
  }
};

// An entry of a friend list.
struct FriendPlayerProfileRO {
  // May be empty, so an entry can have a source and status but no profile to show.
  std::optional<PlayerProfileRO> ProfileData;
  std::optional<std::string> Source;  // a FriendSources value
  std::int32_t Status = 0;            // a FriendshipStatus value

  // The record declares no constructor and remains an aggregate: it can be brace-initialised in
  // member order, and reordering the members would change such code.
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"profileData", &FriendPlayerProfileRO::ProfileData},
                      JsonField{"source", &FriendPlayerProfileRO::Source},
                      JsonField{"status", &FriendPlayerProfileRO::Status}};
  }
};

// A friend request received and not answered yet. The status is the backend's own code.
struct ActiveFriendRequestRO {
  std::optional<PlayerProfileRO> RequesterPlayerProfile;
  // 0 is also what a missing status reads as.
  std::int32_t RequestStatus = 0;
  std::optional<std::string> FriendSource;
  std::optional<std::string> RequestKey;

  ActiveFriendRequestRO() = default;
  // The optional parameters are taken by value and moved on, so a caller that passes temporaries
  // pays for no string copy.
  ActiveFriendRequestRO(std::optional<PlayerProfileRO> requester, std::int32_t requestStatus,
                        std::optional<std::string> friendSource, std::optional<std::string> requestKey)
      : RequesterPlayerProfile(std::move(requester)),
        RequestStatus(requestStatus),
        FriendSource(std::move(friendSource)),
        RequestKey(std::move(requestKey)) {}

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"requesterPlayerProfile", &ActiveFriendRequestRO::RequesterPlayerProfile},
                      JsonField{"requestStatus", &ActiveFriendRequestRO::RequestStatus},
                      JsonField{"friendSource", &ActiveFriendRequestRO::FriendSource},
                      JsonField{"requestKey", &ActiveFriendRequestRO::RequestKey}};
  }
};

// A gift sent or received. The type is the backend's own code.
struct GiftRequestRO {
  // The record has no field for the direction, so it does not say by itself whether this profile
  // is the giver or the receiver.
  std::optional<PlayerProfileRO> ParticipantPlayerProfile;
  std::optional<std::string> GiftID;
  std::int32_t Status = 0;  // a GiftRequestStatus value
  // Unlike Status, it has no named codes in AVSocialGBSModuleConsts.
  std::int32_t Type = 0;
  std::optional<std::string> RequestKey;

  GiftRequestRO() = default;
  // Status comes before type, and both are plain integers: swapping them compiles and mislabels
  // the gift.
  GiftRequestRO(std::optional<PlayerProfileRO> participant, std::optional<std::string> giftID, std::int32_t status,
                std::int32_t type, std::optional<std::string> requestKey)
      : ParticipantPlayerProfile(std::move(participant)),
        GiftID(std::move(giftID)),
        Status(status),
        Type(type),
        RequestKey(std::move(requestKey)) {}

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"participantPlayerProfile", &GiftRequestRO::ParticipantPlayerProfile},
                      JsonField{"giftID", &GiftRequestRO::GiftID}, JsonField{"status", &GiftRequestRO::Status},
                      JsonField{"type", &GiftRequestRO::Type}, JsonField{"requestKey", &GiftRequestRO::RequestKey}};
  }
};

// A friend request just sent. The status is the backend's own code.
struct SendFriendRequestRO {
  // Only ids are held here, not nested profiles as in ActiveFriendRequestRO.
  std::optional<std::string> PlayerID1;
  std::optional<std::string> PlayerID2;
  std::int32_t Status = 0;
  std::optional<std::string> Source;
  std::optional<std::string> RequestKey;

  SendFriendRequestRO() = default;
  SendFriendRequestRO(std::optional<std::string> playerID1, std::optional<std::string> playerID2, std::int32_t status,
                      std::optional<std::string> source, std::optional<std::string> requestKey)
      : PlayerID1(std::move(playerID1)),
        PlayerID2(std::move(playerID2)),
        Status(status),
        Source(std::move(source)),
        RequestKey(std::move(requestKey)) {}

  // The two id keys have an underscore before the digit, "playerID_1" and "playerID_2", which the
  // member names lack.
  static constexpr auto JsonFields() {
    return std::tuple{
        JsonField{"playerID_1", &SendFriendRequestRO::PlayerID1},
        JsonField{"playerID_2", &SendFriendRequestRO::PlayerID2}, JsonField{"status", &SendFriendRequestRO::Status},
        JsonField{"source", &SendFriendRequestRO::Source}, JsonField{"requestKey", &SendFriendRequestRO::RequestKey}};
  }
};

}  // namespace ashvale

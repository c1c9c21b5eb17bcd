#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/QVNakamaFriendApi.h"
#include "core/JsonRecord.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

// A player as the friend features see one: ids, friend tag, camp name, picture and camp statistics,
// and whether they appear in a friend list.
class QVUserModel {
 public:
  class Friend;
  class Player;

  virtual ~QVUserModel() = default;

  std::string Id;
  std::string Tag;
  std::string Name;
  std::string CampName;
  std::string NimbrelId;
  std::string ProfilePicUrl;
  std::int32_t DragonPower = 0;
  std::int32_t DragonsDiscovered = 0;
  std::int32_t Score = 0;
  std::int32_t StarCount = 0;
  std::string BestLevelId;
  bool Disabled = false;

  // The JSON form of the common fields, under their own names (the suggestion cache keeps it).
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"Id", &QVUserModel::Id},
                      JsonField{"Tag", &QVUserModel::Tag},
                      JsonField{"Name", &QVUserModel::Name},
                      JsonField{"CampName", &QVUserModel::CampName},
                      JsonField{"NimbrelId", &QVUserModel::NimbrelId},
                      JsonField{"ProfilePicUrl", &QVUserModel::ProfilePicUrl},
                      JsonField{"DragonPower", &QVUserModel::DragonPower},
                      JsonField{"DragonsDiscovered", &QVUserModel::DragonsDiscovered},
                      JsonField{"Score", &QVUserModel::Score},
                      JsonField{"StarCount", &QVUserModel::StarCount},
                      JsonField{"BestLevelId", &QVUserModel::BestLevelId},
                      JsonField{"Disabled", &QVUserModel::Disabled}};
  }

  // "Id: <Id>, Tag: <Tag>, Name: <Name>"
  virtual std::string ToString() const;
  virtual bool ShouldAppear(bool editMode) const;

  // A new model of kind T from a game-server user (its metadata text read leniently).
  template <class T>
  static std::shared_ptr<T> FromApiUser(const platform::nakama::User& user) {
    return Filled<T>(user.Id, user.DisplayName, user.AvatarUrl,
                     QVNakamaFriendApi::Payload::UserMetadata::ParsedMetadata(user.Metadata));
  }
  // A new model of kind T from a user record of the friend functions.
  template <class T>
  static std::shared_ptr<T> FromNakamaUser(const QVNakamaFriendApi::Payload::User& user) {
    return Filled<T>(user.id, user.display_name, user.avatar_url, user.metadata);
  }

  QVNakamaFriendApi::Payload::Stats GetStats() const;

 private:
  template <class T>
  static std::shared_ptr<T> Filled(const std::string& id, const std::string& displayName, const std::string& avatar,
                                   const QVNakamaFriendApi::Payload::UserMetadata& metadata) {
    auto model = std::make_shared<T>();
    static_cast<QVUserModel&>(*model).Fill(id, displayName, avatar, metadata);
    return model;
  }
  void Fill(const std::string& id, const std::string& displayName, const std::string& avatar,
            const QVNakamaFriendApi::Payload::UserMetadata& metadata);
};

// Another player in the player's friend list.
class QVUserModel::Friend : public QVUserModel {
 public:
  // ProfileType of the built-in friend that is no player.
  static constexpr std::int32_t kNonPlayerProfileType = 1;

  Friend() = default;
  // The common fields of any model; the friend fields keep their defaults.
  explicit Friend(const QVUserModel& user);

  bool IsHidden = false;
  bool IsBlocked = false;
  std::int32_t ProfileType = 0;
  std::string Source;
  std::int32_t Status = 0;

  // A disabled friend never appears. Outside edit mode: unless hidden or blocked. In edit mode with
  // reporting on: only blocked friends; otherwise every one but the non-player friend.
  bool ShouldAppear(bool editMode) const override;
};

// The player's own profile, with the gift and invite windows the server keeps.
class QVUserModel::Player : public QVUserModel {
 public:
  std::int32_t RewardsClaimed = 0;
  std::int32_t InvitesSent = 0;
  std::int64_t InviteResetTimestamp = 0;  // Unix seconds
  std::int64_t GiftResetTimestamp = 0;    // Unix seconds
  std::vector<std::string> GiftRecipients;

  std::int32_t GiftsSent() const { return static_cast<std::int32_t>(GiftRecipients.size()); }
  // The player's friend profile exists on the server: it has a tag.
  bool IsCreated() const { return !Tag.empty(); }
  // Never in the edit-mode list.
  bool ShouldAppear(bool editMode) const override { return !editMode; }
};

// An inbox entry: a notification of the server, with its sender when known.
class QVBaseRequestModel {
 public:
  QVBaseRequestModel(std::int32_t code, std::shared_ptr<QVUserModel> from, std::shared_ptr<QVUserModel> to,
                     std::string requestKey)
      : Code(code), From(std::move(from)), To(std::move(to)), RequestKey(std::move(requestKey)) {}
  virtual ~QVBaseRequestModel() = default;

  std::int32_t Code;
  std::shared_ptr<QVUserModel> From;
  std::shared_ptr<QVUserModel> To;
  std::string RequestKey;
};

class QVFriendRequestModel : public QVBaseRequestModel {
 public:
  static constexpr std::int32_t kCode = -2;

  QVFriendRequestModel(std::shared_ptr<QVUserModel> from, std::shared_ptr<QVUserModel> to, std::string requestKey,
                       std::string friendSource, std::int32_t friendRequestStatus)
      : QVBaseRequestModel(kCode, std::move(from), std::move(to), std::move(requestKey)),
        FriendSource(std::move(friendSource)),
        FriendRequestStatus(friendRequestStatus) {}
  QVFriendRequestModel(std::string senderId, std::shared_ptr<QVUserModel> to, std::string requestKey,
                       std::string friendSource, std::int32_t friendRequestStatus)
      : QVBaseRequestModel(kCode, nullptr, std::move(to), std::move(requestKey)),
        SenderId(std::move(senderId)),
        FriendSource(std::move(friendSource)),
        FriendRequestStatus(friendRequestStatus) {}

  std::string SenderId;
  std::string FriendSource;
  std::int32_t FriendRequestStatus;
};

class QVGiftRequestModel : public QVBaseRequestModel {
 public:
  static constexpr std::int32_t kCode = 10;

  QVGiftRequestModel(std::shared_ptr<QVUserModel> from, std::shared_ptr<QVUserModel> to, std::string requestKey,
                     std::string giftID)
      : QVBaseRequestModel(kCode, std::move(from), std::move(to), std::move(requestKey)), GiftID(std::move(giftID)) {}
  QVGiftRequestModel(std::string senderId, std::shared_ptr<QVUserModel> to, std::string requestKey, std::string giftID)
      : QVBaseRequestModel(kCode, nullptr, std::move(to), std::move(requestKey)),
        SenderID(std::move(senderId)),
        GiftID(std::move(giftID)) {}

  std::string SenderID;
  std::string GiftID;  // an object definition name
};

// A gift to send or that was received.
class QVGiftModel {
 public:
  QVGiftModel(std::string playerId, std::string giftId, std::string giftRequestKey)
      : PlayerId(std::move(playerId)), GiftId(std::move(giftId)), GiftRequestKey(std::move(giftRequestKey)) {}

  std::string PlayerId;
  std::string GiftId;
  std::string GiftRequestKey;
};

}  // namespace ashvale

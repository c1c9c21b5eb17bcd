#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/QVNakamaSessionApi.h"
#include "app/RpcResponse.h"
#include "core/JsonRecord.h"
#include "platform/async/Task.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

class QVUserModel;

// The friend functions of the game server: profile and stats, social invites and their reward,
// friends and friend requests, suggestions and search by tag, gifts, notifications and camp visits.
// Each operation is one exchange (two for answering a request) over the session's client and current
// session; none signs in, retries or caches. Failures become the operation's failure result (only
// GetMetadata fails its task). Callbacks run once, on the main thread. The nested records are the
// functions' wire forms: JSON members named and ordered as the fields.
class QVNakamaFriendApi {
 public:
  struct Request {
    struct CreateProfile {
      std::string display_name;
      std::string avatar_url;
      static constexpr auto JsonFields() {
        return std::tuple{JsonField{"display_name", &CreateProfile::display_name},
                          JsonField{"avatar_url", &CreateProfile::avatar_url}};
      }
    };
    struct UpdateInfo {
      std::string display_name;
      std::string avatar_url;
      static constexpr auto JsonFields() {
        return std::tuple{JsonField{"display_name", &UpdateInfo::display_name},
                          JsonField{"avatar_url", &UpdateInfo::avatar_url}};
      }
    };
  };

  struct Payload {
    struct Stats {
      std::string best_level;
      std::int32_t dragon_power = 0;
      std::int32_t dragons_discovered = 0;
      std::int32_t score = 0;
      std::int32_t stars = 0;
      static constexpr auto JsonFields() {
        return std::tuple{JsonField{"best_level", &Stats::best_level}, JsonField{"dragon_power", &Stats::dragon_power},
                          JsonField{"dragons_discovered", &Stats::dragons_discovered},
                          JsonField{"score", &Stats::score}, JsonField{"stars", &Stats::stars}};
      }
    };

    // The metadata the server keeps on each user.
    struct UserMetadata {
      std::string tag;
      std::string best_level;
      std::string nimbrel_id;
      std::int32_t dragon_power = 0;
      std::int32_t dragons_discovered = 0;
      std::int32_t score = 0;
      std::int32_t stars = 0;
      bool disabled = false;
      bool muted = false;
      static constexpr auto JsonFields() {
        return std::tuple{JsonField{"tag", &UserMetadata::tag},
                          JsonField{"best_level", &UserMetadata::best_level},
                          JsonField{"nimbrel_id", &UserMetadata::nimbrel_id},
                          JsonField{"dragon_power", &UserMetadata::dragon_power},
                          JsonField{"dragons_discovered", &UserMetadata::dragons_discovered},
                          JsonField{"score", &UserMetadata::score},
                          JsonField{"stars", &UserMetadata::stars},
                          JsonField{"disabled", &UserMetadata::disabled},
                          JsonField{"muted", &UserMetadata::muted}};
      }
      // The metadata of a user's metadata text (absent members keep their defaults); an empty
      // record, with an error line, for a text that is not such an object.
      static UserMetadata ParsedMetadata(const std::string& text);
    };

    struct User {
      std::string id;
      std::string display_name;
      std::string avatar_url;
      UserMetadata metadata;
      static constexpr auto JsonFields() {
        return std::tuple{JsonField{"id", &User::id}, JsonField{"display_name", &User::display_name},
                          JsonField{"avatar_url", &User::avatar_url}, JsonField{"metadata", &User::metadata}};
      }
      static User ConvertFromIApiUser(const platform::nakama::User& user);
    };

    struct Metadata {
      struct Gifts {
        // None when the server leaves the member out.
        std::optional<std::vector<std::string>> recipients;
        std::int64_t reset_timestamp = 0;  // ms
        static constexpr auto JsonFields() {
          return std::tuple{JsonField{"recipients", &Gifts::recipients},
                            JsonField{"reset_timestamp", &Gifts::reset_timestamp}};
        }
      };
      struct Invite {
        std::int32_t rewards_claimed = 0;
        std::int32_t invites_sent = 0;
        std::int64_t reset_timestamp = 0;  // ms
        static constexpr auto JsonFields() {
          return std::tuple{JsonField{"rewards_claimed", &Invite::rewards_claimed},
                            JsonField{"invites_sent", &Invite::invites_sent},
                            JsonField{"reset_timestamp", &Invite::reset_timestamp}};
        }
      };
      Gifts gifts;
      Invite invite;
      static constexpr auto JsonFields() {
        return std::tuple{JsonField{"gifts", &Metadata::gifts}, JsonField{"invite", &Metadata::invite}};
      }
    };

    struct Invite {
      std::int64_t timestamp = 0;
      static constexpr auto JsonFields() { return std::tuple{JsonField{"timestamp", &Invite::timestamp}}; }
    };

    struct Gift {
      std::string gift_id;
      static constexpr auto JsonFields() { return std::tuple{JsonField{"gift_id", &Gift::gift_id}}; }
    };

    struct UpdateInfoResponse {
      std::string tag;
      static constexpr auto JsonFields() { return std::tuple{JsonField{"tag", &UpdateInfoResponse::tag}}; }
    };
  };

  struct NotificationResponse {
    bool success = false;
    std::optional<std::string> cursor;
    std::vector<platform::nakama::Notification> notifications;
  };

  struct VisitData {
    std::string camp;
    std::string dragons;
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"camp", &VisitData::camp}, JsonField{"dragons", &VisitData::dragons}};
    }
  };
  struct VisitResponse {
    bool success = false;
    VisitData data;
  };

  using OkCallback = std::function<void(bool ok)>;
  using TagCallback = std::function<void(bool ok, const std::string& tag)>;
  using TimestampCallback = std::function<void(bool ok, std::int64_t timestamp)>;
  using UsersCallback = std::function<void(bool ok, const std::vector<std::shared_ptr<QVUserModel>>& users)>;
  using UserCallback = std::function<void(bool ok, const std::shared_ptr<QVUserModel>& user)>;
  using ReplyCallback = std::function<void(const RpcResponse& reply)>;

  explicit QVNakamaFriendApi(std::shared_ptr<QVNakamaSessionApi> sessionApi) : _sessionApi(std::move(sessionApi)) {}

  void CreateProfile(std::string displayName, std::string avatarUrl, TagCallback callback) const;
  // Fails with the exception of the call, or when the reply has no payload of the metadata's shape.
  platform::Task<Payload::Metadata> GetMetadata() const;
  void UpdateStats(Payload::Stats stats, OkCallback callback) const;
  void UpdateInfo(std::string displayName, std::string avatarUrl, OkCallback callback) const;
  void ClaimSocialReward(OkCallback callback) const;
  void SendSocialNetworkInvite(TimestampCallback callback) const;
  platform::Task<bool> AcceptInvitation(std::string username, std::string notificationId) const;
  platform::Task<bool> DeclineInvitation(std::string tag, std::string notificationId, bool block) const;
  platform::Task<NotificationResponse> GetNotifications(std::int32_t limit, std::optional<std::string> cursor) const;
  platform::Task<bool> ConsumeNotifications(std::vector<std::string> ids) const;
  // Finishes after the callback has run.
  platform::Task<void> ConsumeNotifications(std::vector<std::string> notificationIds, OkCallback callback) const;
  void FindSuggestions(UsersCallback callback) const;
  // None on failure (an empty list is an answer: none of the users exists).
  platform::Task<std::optional<std::vector<platform::nakama::User>>> GetUsers(std::vector<std::string> ids) const;
  void FindUser(std::string tag, UserCallback callback) const;
  // None on failure (an empty list is an answer: the player has no friends).
  platform::Task<std::optional<std::vector<platform::nakama::Friend>>> GetFriends() const;
  void AddFriend(std::string userId, OkCallback callback) const;
  platform::Task<bool> RemoveFriend(std::string userId) const;
  void BlockUser(std::string userId, OkCallback callback) const;
  void UnblockUser(std::string userId, OkCallback callback) const;
  void SendGift(std::string toUserId, std::string giftId, ReplyCallback callback) const;
  platform::Task<VisitResponse> VisitFriend(std::string userId) const;
  static void Log(const std::string& message);

  const std::shared_ptr<QVNakamaSessionApi>& SessionApi() const { return _sessionApi; }

 private:
  std::shared_ptr<QVNakamaSessionApi> _sessionApi;
};

}  // namespace ashvale

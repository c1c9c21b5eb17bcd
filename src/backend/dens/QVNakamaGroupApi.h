/*
 * Declares the den operations and the records they exchange with the game server. A record that
 * travels as JSON lists its keys in JsonFields, which pairs each key with a member, and the shared
 * JSON code reads or writes the record from that list. Requests go in by value and come back as a
 * task holding a response code, with a payload where there is one to give. Groups carry their
 * metadata as text and parse it on demand, whereas create and update requests send it as a nested
 * record.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/QVNakamaFriendApi.h"
#include "app/QVNakamaSessionApi.h"
#include "app/RpcResponse.h"
#include "core/DateTimeUtils.h"
#include "core/JsonDate.h"
#include "core/JsonRecord.h"
#include "platform/async/Task.h"
#include "platform/nakama/NakamaSocket.h"
#include "platform/nakama/NakamaTypes.h"

namespace ashvale {

// The one place where the game talks to the game server about dens: the four den functions, the
// client's group calls and the den chat's socket. Stateless; every operation signs in first (or
// goes through SendRpcAsync, which does), answers a code and never throws for a failed call.
class QVNakamaGroupApi {
 public:
  using Session = std::shared_ptr<QVNakamaSessionApi>;

  // These names are sent to the server as they stand, so they have to match the functions
  // registered there.
  static constexpr const char* RPC_CREATE_GROUP = "create_group";
  static constexpr const char* RPC_UPDATE_GROUP = "update_group";
  static constexpr const char* RPC_SEARCH_GROUP = "search_group";
  static constexpr const char* RPC_SET_GROUP_USER_ROLE = "set_group_user_role";
  // One page of the player's groups, and of a den's members.
  static constexpr std::int32_t kMyGroupsLimit = 1;
  // Sent with the member listing as its page size; no further page is requested after it, so a
  // larger den would need paging and not just a new name list.
  static constexpr std::int32_t kMembersLimit = 30;
  static constexpr int kSocketConnectTimeoutSeconds = 30;

  // The den's metadata, a group's metadata text.
  struct Metadata {
    // The defaults matter: they are what GetMetadata answers when a group's text cannot be parsed,
    // giving a visible den with a minimum of 0.
    bool IsHidden = false;
    std::int32_t MinDP = 0;
    std::int32_t PlayType = 0;
    std::string Emblem;
    std::string MotD;
    // Optional so that a missing list can be told from an empty one; test it before use.
    std::optional<std::vector<std::string>> BlockedIds;
    // The short keys are the stored format. A member can be renamed freely, but changing a key
    // would leave existing den metadata unread.
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"h", &Metadata::IsHidden}, JsonField{"dp", &Metadata::MinDP},
                        JsonField{"pt", &Metadata::PlayType}, JsonField{"em", &Metadata::Emblem},
                        JsonField{"mo", &Metadata::MotD},     JsonField{"blk", &Metadata::BlockedIds}};
    }
  };

  // A creation time: Unix seconds from a den function, or the text of the client's group listing.
  struct Timestamp {
    // Filled from the JSON key "seconds". It stays 0 for a stamp made by FromText, so 0 can mean
    // that just the text is known.
    std::int64_t UnixTime = 0;
    // Keeps the text without parsing or checking it.
    static Timestamp FromText(std::string text) {
      Timestamp stamp;
      stamp.m_dateText = std::move(text);
      return stamp;
    }
    // The kept text, or "--" without one.
    std::string GetDateString() const { return m_dateText.empty() ? "--" : m_dateText; }
    // The date text is left out of the list, so a stamp read from a den function's reply has no
    // text and GetDateString gives "--" for it, even with UnixTime set.
    static constexpr auto JsonFields() { return std::tuple{JsonField{"seconds", &Timestamp::UnixTime}}; }

   private:
    std::string m_dateText;
  };

  // Filled in two ways: through JsonFields from a den function's reply, or by ConvertFromIApiGroup
  // from the client's listing. The two differ in which half of CreateTime is set.
  struct Group {
    std::string Id;
    std::string Name;
    std::string Description;
    std::string LangTag;
    Timestamp CreateTime;
    // JSON inside a JSON string, so it needs a second parse; read it through GetMetadata.
    std::string Meta;
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"id", &Group::Id},           JsonField{"name", &Group::Name},
                        JsonField{"description", &Group::Description}, JsonField{"lang_tag", &Group::LangTag},
                        JsonField{"create_time", &Group::CreateTime}, JsonField{"metadata", &Group::Meta}};
    }
    static Group ConvertFromIApiGroup(const platform::nakama::Group& group);
    // The parsed metadata, cached once it parsed; a text that does not parse is logged and gives
    // the defaults, and is tried again next time.
    Metadata GetMetadata() const;

   private:
    // Mutable because the const GetMetadata fills it. It is empty until a parse succeeds, and
    // copying a Group copies the cached value too.
    mutable std::optional<Metadata> m_metadata;
  };

  struct Member {
    // Larger numbers mean more rights, with Undefined lowest. These are the game's own values and
    // not the server's states, where 0 is the highest rank.
    enum class Rights : std::int32_t { Undefined = 0, Member = 1, Admin = 2, SuperAdmin = 3 };
    static constexpr std::chrono::minutes kOnlineWindow{10};

    QVNakamaFriendApi::Payload::User User;
    Rights Role = Rights::Undefined;
    // Starts at the earliest date, which marks a member whose activity time is not known.
    UtcDateTime LastActiveDateTime{JsonDate::kMin};

    static Member ConvertFromIGroupUser(const platform::nakama::GroupUser& groupUser);
    // Active within the last 10 minutes.
    bool IsOnline() const;
    // State 0 SuperAdmin, 1 Admin, anything else Member.
    static Rights ConvertUserStateToRights(std::int32_t state);
  };
  using MemberList = std::vector<Member>;

  // What the player chose for a new den. There is no id yet; UpdateGroupProfileRequest adds one to
  // the same fields.
  struct CreateGroupRequest {
    std::string Name;
    std::string Desc;
    std::string Language;
    // The type is written with its class name because the member has the same name and would
    // otherwise change what Metadata means inside this struct.
    QVNakamaGroupApi::Metadata Metadata;
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"name", &CreateGroupRequest::Name}, JsonField{"desc", &CreateGroupRequest::Desc},
                        JsonField{"lang", &CreateGroupRequest::Language},
                        JsonField{"meta", &CreateGroupRequest::Metadata}};
    }
  };

  // Carries the whole profile, not a set of changes: a field left unset goes out with its default,
  // so fill in the current values before altering one.
  struct UpdateGroupProfileRequest {
    std::string Id;
    std::string Name;
    std::string Desc;
    std::string Language;
    QVNakamaGroupApi::Metadata Metadata;
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"id", &UpdateGroupProfileRequest::Id},
                        JsonField{"name", &UpdateGroupProfileRequest::Name},
                        JsonField{"desc", &UpdateGroupProfileRequest::Desc},
                        JsonField{"lang", &UpdateGroupProfileRequest::Language},
                        JsonField{"meta", &UpdateGroupProfileRequest::Metadata}};
    }
  };

  // The keys "dp" and "pt" are the same ones Metadata uses, so the filters are named like the den
  // settings.
  struct SearchGroupsRequest {
    std::string Name;
    std::string Language;
    std::int32_t MinDp = 0;
    std::int32_t PlayType = 0;
    // Sent as it is, with no default page size put in, so the caller has to set it.
    std::int32_t Limit = 0;
    std::optional<std::string> Cursor;  // never set: always written as null
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"name", &SearchGroupsRequest::Name}, JsonField{"lang", &SearchGroupsRequest::Language},
                        JsonField{"dp", &SearchGroupsRequest::MinDp},  JsonField{"pt", &SearchGroupsRequest::PlayType},
                        JsonField{"limit", &SearchGroupsRequest::Limit},
                        JsonField{"cursor", &SearchGroupsRequest::Cursor}};
    }
  };

  // One answer of the search. The groups in it come from JSON, so their metadata still has to be
  // parsed through GetMetadata.
  struct SearchGroupsResult {
    std::vector<Group> SearchResults;
    std::optional<std::string> Cursor;
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"searchResults", &SearchGroupsResult::SearchResults},
                        JsonField{"cursor", &SearchGroupsResult::Cursor}};
    }
  };

  // Value takes a server state and not a Rights number: passing Rights::SuperAdmin would send 3,
  // where promoting to leader needs 0.
  struct SetUserRoleRequest {
    std::string UserId;
    std::string GroupId;
    std::int32_t Value = 0;  // the target state: 0 promotes to leader, 2 demotes to member
    static constexpr auto JsonFields() {
      return std::tuple{JsonField{"user_id", &SetUserRoleRequest::UserId},
                        JsonField{"group_id", &SetUserRoleRequest::GroupId},
                        JsonField{"value", &SetUserRoleRequest::Value}};
    }
  };

  // Has no JsonFields because it is built from the client's member list, one converted Member per
  // entry, and not read from a reply.
  struct RetrieveMembersResult {
    MemberList Members;
  };

  // Arguments of these operations are taken by value because a coroutine keeps its own copies
  // across a suspension; a reference could outlive what it refers to.
  static platform::Task<RpcResponseT<std::vector<Group>>> RetrieveMyGroupsAsync(Session sessionApi);
  // The group is optional, so test it as well as the code before using it.
  static platform::Task<RpcResponseT<std::optional<Group>>> CreateGroupAsync(Session sessionApi,
                                                                             CreateGroupRequest request);
  static platform::Task<RpcResponseT<std::optional<Group>>> UpdateGroupProfileAsync(Session sessionApi,
                                                                                    UpdateGroupProfileRequest request);
  static platform::Task<RpcResponseCode> JoinGroupAsync(Session sessionApi, std::string joinGroupId);
  static platform::Task<RpcResponseCode> LeaveGroup(Session sessionApi, std::string leaveGroupId);
  static platform::Task<RpcResponseCode> DeleteGroupAsync(Session sessionApi, std::string deleteGroupId);
  static platform::Task<RpcResponseT<SearchGroupsResult>> SearchGroupsAsync(Session sessionApi,
                                                                            SearchGroupsRequest request);
  static platform::Task<RpcResponseT<std::optional<RetrieveMembersResult>>> RetrieveMembersAsync(Session sessionApi,
                                                                                               std::string groupId);
  // Answers a bare code: the server's reply has no data that callers get to see.
  static platform::Task<RpcResponseCode> SetUserRoleAsync(Session sessionApi, SetUserRoleRequest request);
  static platform::Task<RpcResponseCode> KickUserAsync(Session sessionApi, std::string groupId, std::string kickUserId);
  // On success the caller shares ownership of a connected socket, to be passed to
  // ConnectToChatAsync. On failure the code says whether the network was missing.
  static platform::Task<RpcResponseT<std::shared_ptr<platform::nakama::Socket>>> ConnectNewSocketAsync(
      Session sessionApi);
  static platform::Task<RpcResponseT<std::optional<platform::nakama::Channel>>> ConnectToChatAsync(
      Session sessionApi, std::shared_ptr<platform::nakama::Socket> socket, std::string chatRoomId,
      platform::nakama::ChannelType channelType);
};

}  // namespace ashvale

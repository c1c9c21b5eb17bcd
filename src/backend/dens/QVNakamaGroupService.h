#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/EventHandlerList.h"
#include "app/QVNakamaSessionApi.h"
#include "app/RpcResponse.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "core/ContextSlot.h"
#include "platform/async/Task.h"

namespace ashvale {

// The service that knows the player's den: it loads the den the player belongs to with the
// player's own member record and the den's members, answers permission questions by the player's
// rights, runs every den action through the group API and announces each outcome on its events
// (raised synchronously on the main thread, the action's code first, also on failure). The den,
// the member cache, the hooks and the event lists are the instance's (the game context's in use,
// else the process one); a new one knows no den and has no handlers. Main thread only; operations
// are not serialised against each other.
class QVNakamaGroupService {
 public:
  using Group = QVNakamaGroupApi::Group;
  using Member = QVNakamaGroupApi::Member;
  using MemberList = QVNakamaGroupApi::MemberList;
  using Session = std::shared_ptr<QVNakamaSessionApi>;

  enum class InitializationState : std::int32_t { Uninitialized = 0, Initializing = 1, Initialized = 2 };
  enum class PermissionType : std::int32_t {
    CreateGroup = 0,
    JoinGroup = 1,
    LeaveGroup = 2,
    DeleteGroup = 3,
    UpdateGroupProfile = 4,
    PromoteUser = 5,
    DemoteUser = 6,
    KickUser = 7,
  };

  // How many dens besides the player's own the member cache keeps: the den screens look at a
  // search page (30) at a time; the oldest other den is dropped past this.
  static constexpr std::size_t kMaxCachedOtherDens = 64;

  // The event lists. A group is none (nullptr) where the action has none to give.
  using GroupEvent = EventHandlerList<RpcResponseCode, std::shared_ptr<const Group>>;
  using GroupSearchEvent = EventHandlerList<RpcResponseCode, const QVNakamaGroupApi::SearchGroupsResult&>;
  using GroupListMembersEvent =
      EventHandlerList<RpcResponseCode, const std::string&, const std::optional<QVNakamaGroupApi::RetrieveMembersResult>&>;
  using GroupIdEvent = EventHandlerList<RpcResponseCode, const std::string&>;
  using GroupMemberIdEvent = EventHandlerList<RpcResponseCode, const std::string&, const std::string&>;

  static QVNakamaGroupService& Current() { return ContextSlot<QVNakamaGroupService>::Current(); }
  QVNakamaGroupService();
  ~QVNakamaGroupService();
  QVNakamaGroupService(const QVNakamaGroupService&) = delete;
  QVNakamaGroupService& operator=(const QVNakamaGroupService&) = delete;

  // The event lists of the instance (reached through Current()).
  GroupEvent Event_LoadedService;
  GroupSearchEvent Event_ReceivedSearchResults;
  GroupListMembersEvent Event_RetrievedMembers;
  GroupEvent Event_CreatedGroup;
  GroupEvent Event_UpdatedGroupProfile;
  GroupEvent Event_JoinedGroup;
  GroupIdEvent Event_LeftGroup;
  GroupIdEvent Event_DeletedGroup;
  GroupMemberIdEvent Event_UserPromoted;
  GroupMemberIdEvent Event_UserDemoted;
  GroupMemberIdEvent Event_UserKicked;

  // The seams of the den screens' analytics and the den chat, which later parts of the dens
  // feature fill: the chat connection once the den is known, and the leave and delete reports.
  struct Hooks {
    std::function<void()> connectToChat;
    std::function<void(RpcResponseCode, const std::string& denId, const std::string& denName, std::size_t members)>
        trackDenLeave;
    std::function<void(RpcResponseCode, const std::string& denId, const std::string& denName)> trackDenDelete;
  };
  static void SetHooks(Hooks hooks);
  static const Hooks& GetHooks();

  static const Session& GetSession();
  static bool IsInitialized();
  static InitializationState InitState();
  static std::shared_ptr<const Group> MyGroup();
  static std::optional<Member> MyMember();
  static std::shared_ptr<const MemberList> MyGroupMembers();

  static std::optional<Member> FindGroupMember(const std::string& memberId);
  static std::shared_ptr<const MemberList> GetCachedGroupMembers(const std::string& groupId);
  static bool IsMyGroup(const std::string& groupId);
  static void ReloadFromSave();
  static void DisconnectFromGroup();
  static void ConnectToGroup(std::shared_ptr<const Group> group);
  static void UpdateCachedGroup(std::shared_ptr<const Group> group);
  static bool CheckMyPermission(PermissionType permissionType);

  static platform::Task<void> InitializeAsync(Session sessionApi);
  static platform::Task<RpcResponseCode> RetrieveMyGroupAsync();
  static platform::Task<RpcResponseT<QVNakamaGroupApi::SearchGroupsResult>> SearchForGroupsAsync(
      std::string name, std::string langTag, std::int32_t minDP, std::int32_t playType, std::int32_t limit);
  static platform::Task<RpcResponseT<std::optional<QVNakamaGroupApi::RetrieveMembersResult>>> RetrieveMembersAsync(
      std::string groupId, bool refresh);
  static platform::Task<RpcResponseCode> UpdateGroupProfileAsync(QVNakamaGroupApi::UpdateGroupProfileRequest request);
  static platform::Task<RpcResponseCode> CreateGroupAsync(QVNakamaGroupApi::CreateGroupRequest request);
  static platform::Task<void> JoinGroupAsync(std::string joinGroupId);
  static platform::Task<RpcResponseCode> LeaveGroupAsync(std::string leaveGroupId);
  // The server removed the player from a den (the chat's notification 999): the den is left as by
  // LeaveGroupAsync; when that is refused and the den is still the player's (the player is out of it
  // already), it is forgotten locally with Event_LeftGroup Success. Then the player's den is loaded
  // again. Answers the leave's code.
  static platform::Task<RpcResponseCode> LeaveRemovedGroupAsync(std::string groupId);
  static platform::Task<RpcResponseCode> DeleteGroupAsync(std::string deleteGroupId);
  static platform::Task<RpcResponseCode> PromoteUserAsync(std::string groupId, std::string promoteUserId);
  static platform::Task<RpcResponseCode> DemoteUserAsync(std::string groupId, std::string demoteUserId);
  static platform::Task<RpcResponseCode> KickUserAsync(std::string groupId, std::string kickUserId);

  // Tests: this service's member record of the player in the den (its role), as the member list
  // would give it.
  void SetMyMemberForTests(std::optional<Member> member);

 private:
  struct State;
  static State& S();
  static std::string MyUserId();
  static void StoreMembers(const std::string& groupId, std::shared_ptr<MemberList> members);
  // The player's den as it was, for the analytics of a leave or a delete, after the local leave.
  struct LeftDen {
    std::string id;
    std::string name;
    std::size_t size = 0;
  };
  static LeftDen ForgetMyDen();

  std::unique_ptr<State> m_state;
};

}  // namespace ashvale

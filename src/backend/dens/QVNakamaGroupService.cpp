/*
 * Keeps a local picture of the player's den and runs den actions against the group API. Most den
 * actions follow one path: refresh or read the cached state, ask CheckMyPermission, await the API
 * call, update the cache, then raise an event. RetrieveMyGroupAsync finds the den, and
 * RetrieveMembersAsync fills in the member list and the player's own record, on which the
 * permission answers rest. The den must therefore be connected before its members are fetched. All
 * of this shares one State, which is looked up again after a co_await because other operations may
 * have changed it meanwhile.
 */
#include "backend/dens/QVNakamaGroupService.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenUtils.h"
#include "core/QVTaskExtensions.h"

namespace ashvale {
namespace {

using platform::Task;
using Api = QVNakamaGroupApi;
using Rights = Api::Member::Rights;

// KickUserAsync compares these numbers, so the order of the Rights values matters: a larger number
// counts as the higher rank.
int Rank(Rights rights) {
  return static_cast<int>(rights);
}

}  // namespace

// Everything the instance remembers between calls. The den, the own member record and the member
// list are filled in separate steps, so code must cope with a den whose members are not loaded
// yet.
struct QVNakamaGroupService::State {
  Session sessionApi;
  InitializationState initState = InitializationState::Uninitialized;
  // Empty while the player is in no den or none has been loaded yet. The object is replaced as a
  // whole, so a pointer handed out earlier keeps showing the old profile.
  std::shared_ptr<const Group> myGroup;
  // Set from the den's member list. It is empty until that list arrives, and also when the list
  // does not contain the player.
  std::optional<Member> myMember;
  // Points to the same list object that searchCache received for the player's den in that fetch.
  std::shared_ptr<MemberList> myGroupMembers;
  // Member lists by den id, the player's own den included. Forgetting the den does not clear this
  // map.
  std::map<std::string, std::shared_ptr<MemberList>> searchCache;
  // The other dens of the cache, oldest first, for the bound.
  std::deque<std::string> otherDensOrder;
  // The user the player last promoted to leader, in the den it was; a leader may step down only
  // right after handing the den on.
  std::optional<std::pair<std::string, std::string>> handedOnTo;
  // Each function may be unset, so callers test it before the call.
  Hooks hooks;
};

QVNakamaGroupService::QVNakamaGroupService() : m_state(std::make_unique<State>()) {}
// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
QVNakamaGroupService::~QVNakamaGroupService() = default;

// Resolves the instance in use at every call. Coroutines call it again after a co_await instead of
// trusting a reference taken before it.
QVNakamaGroupService::State& QVNakamaGroupService::S() {
  return *Current().m_state;
}

const QVNakamaGroupService::Hooks& QVNakamaGroupService::GetHooks() { return S().hooks; }

// Replaces all the hooks at once; one left unset in the argument is switched off.
void QVNakamaGroupService::SetHooks(Hooks hooks) {
  S().hooks = std::move(hooks);
}

// Writes to this very instance, not to the one Current() would give, unlike the static methods.
void QVNakamaGroupService::SetMyMemberForTests(std::optional<Member> member) { m_state->myMember = std::move(member); }

const QVNakamaGroupService::Session& QVNakamaGroupService::GetSession() {
  return S().sessionApi;
}

bool QVNakamaGroupService::IsInitialized() {
  return S().initState == InitializationState::Initialized;
}

QVNakamaGroupService::InitializationState QVNakamaGroupService::InitState() {
  return S().initState;
}

std::shared_ptr<const QVNakamaGroupService::Group> QVNakamaGroupService::MyGroup() {
  return S().myGroup;
}

std::optional<QVNakamaGroupService::Member> QVNakamaGroupService::MyMember() {
  return S().myMember;
}

std::shared_ptr<const QVNakamaGroupService::MemberList> QVNakamaGroupService::MyGroupMembers() {
  return S().myGroupMembers;
}

// Prefers the account's user id and falls back to the one in the session when the account is
// missing or its id is empty. Without a session the answer is an empty string.
std::string QVNakamaGroupService::MyUserId() {
  const Session& session = S().sessionApi;
  if (!session) return {};
  if (session->account() && !session->account()->user.Id.empty()) return session->account()->user.Id;
  return session->session() ? session->session()->UserId : std::string();
}

// Looks only in the loaded list of the player's own den and returns a copy. An empty id, a list
// not yet loaded and an unknown id all give nullopt.
std::optional<QVNakamaGroupService::Member> QVNakamaGroupService::FindGroupMember(const std::string& memberId) {
  const State& state = S();
  if (memberId.empty() || !state.myGroupMembers) return std::nullopt;
  for (const Member& member : *state.myGroupMembers)
    if (member.User.id == memberId) return member;
  return std::nullopt;
}

// Reads the cache without fetching: a den not stored gives nullptr. A lookup does not make the den
// count as newer when old entries are dropped.
std::shared_ptr<const QVNakamaGroupService::MemberList> QVNakamaGroupService::GetCachedGroupMembers(
    const std::string& groupId) {
  const auto& cache = S().searchCache;
  const auto it = cache.find(groupId);
  return it == cache.end() ? nullptr : it->second;
}

// An empty id is refused first, so it cannot match a den whose own id is empty.
bool QVNakamaGroupService::IsMyGroup(const std::string& groupId) {
  const State& state = S();
  return !groupId.empty() && state.myGroup && state.myGroup->Id == groupId;
}

// Going back to Uninitialized lets the next InitializeAsync load the den again. The session, the
// hooks and the cached lists of other dens stay.
void QVNakamaGroupService::ReloadFromSave() {
  DisconnectFromGroup();
  S().initState = InitializationState::Uninitialized;
}

// Purely local: no server call and no event, so callers announce the change themselves. The
// hand-over note goes too, because it belongs to the den being forgotten.
void QVNakamaGroupService::DisconnectFromGroup() {
  State& state = S();
  state.myMember.reset();
  state.myGroup.reset();
  state.myGroupMembers.reset();
  state.handedOnTo.reset();
}

// A null den is logged and changes nothing. Leftovers of an earlier den are logged but do not stop
// the connection. Only the den itself is set here; RetrieveMembersAsync supplies the members and
// the player's record afterwards.
void QVNakamaGroupService::ConnectToGroup(std::shared_ptr<const Group> group) {
  State& state = S();
  if (!group) {
    QVDenUtils::LogError("ConnectToGroup", "Tried to connect to a null group.", RpcResponseCode::Undefined);
    return;
  }
  if (state.myGroup) QVDenUtils::LogError("ConnectToGroup", "Already have a cached group.", RpcResponseCode::Undefined);
  if (state.myMember)
    QVDenUtils::LogError("ConnectToGroup", "Already have cached member data.", RpcResponseCode::Undefined);
  if (state.myGroupMembers)
    QVDenUtils::LogError("ConnectToGroup", "Already have a cached members list.", RpcResponseCode::Undefined);
  state.myGroup = std::move(group);
}

// Swaps the profile without an event and without touching members or role. A null group is
// accepted and makes IsMyGroup answer false for every id.
void QVNakamaGroupService::UpdateCachedGroup(std::shared_ptr<const Group> group) {
  S().myGroup = std::move(group);
}

// Answers from local state alone, without asking the server. That is why leaving, deleting,
// promoting and demoting refresh the member list before they call it. Until initialization has
// succeeded, every answer is no.
bool QVNakamaGroupService::CheckMyPermission(PermissionType permissionType) {
  const State& state = S();
  if (state.initState != InitializationState::Initialized) return false;
  // These two need the absence of a den, so they are settled before the checks that require one.
  if (permissionType == PermissionType::CreateGroup || permissionType == PermissionType::JoinGroup)
    return !state.myGroup;
  if (!state.myGroup) return false;
  // A record with an undefined role blocks everything, even leaving; a missing record is treated
  // differently below.
  if (state.myMember && state.myMember->Role == Rights::Undefined) return false;
  // A missing record lands here with admin false, so such a player may leave but do nothing else.
  // An admin may also edit the profile, promote and kick, but not demote or delete.
  if (!state.myMember || state.myMember->Role != Rights::SuperAdmin) {
    const bool admin = state.myMember && state.myMember->Role == Rights::Admin;
    switch (permissionType) {
      case PermissionType::LeaveGroup: return true;
      case PermissionType::UpdateGroupProfile:
      case PermissionType::PromoteUser:
      case PermissionType::KickUser: return admin;
      default: return false;
    }
  }
  // From here on myMember is set and is a SuperAdmin, which is why it can be dereferenced below.
  switch (permissionType) {
    // A den can be deleted once nobody else is in it: a list of one passes, a list of two does
    // not. Without a loaded list the answer is no.
    case PermissionType::DeleteGroup: return state.myGroupMembers && state.myGroupMembers->size() < 2;
    case PermissionType::LeaveGroup: {
      if (!state.myGroupMembers) return false;
      const std::string me = state.myMember->User.id;
      // A leader may leave only if another leader remains. Alone, or with just an admin beside
      // them, the answer is no; with a second SuperAdmin it is yes. A leader who is the sole
      // member can delete the den instead.
      return std::any_of(state.myGroupMembers->begin(), state.myGroupMembers->end(), [&](const Member& member) {
        return member.Role == Rights::SuperAdmin && member.User.id != me;
      });
    }
    // Covers updating the profile, promoting, demoting and kicking; creating and joining were
    // answered above.
    default: return true;
  }
}

// Stores a list and keeps the number of other dens bounded. IsMyGroup decides which kind of den it
// is, so the den has to be connected before its list is stored.
void QVNakamaGroupService::StoreMembers(const std::string& groupId, std::shared_ptr<MemberList> members) {
  State& state = S();
  state.searchCache[groupId] = std::move(members);
  // Taking the id out first keeps it in the queue at most once and moves a den that is stored
  // again to the newest end. It also removes the player's own den if it was queued earlier as
  // another den.
  std::erase(state.otherDensOrder, groupId);
  if (IsMyGroup(groupId)) return;
  state.otherDensOrder.push_back(groupId);
  // The player's own den is never dropped; the other dens are kept up to the bound.
  while (state.otherDensOrder.size() > kMaxCachedOtherDens) {
    // A copy, because pop_front destroys the front element and the id is still needed. With 64
    // other dens queued, a 65th makes the size 65, so this first one goes and 64 remain.
    const std::string oldest = state.otherDensOrder.front();
    state.otherDensOrder.pop_front();
    // A queued den may have become the player's since it was stored. It then leaves the queue but
    // keeps its list.
    if (!IsMyGroup(oldest)) state.searchCache.erase(oldest);
  }
}

// Loads the den once and announces the result. The session is taken over on every call, even when
// the den is already loaded or loading.
Task<void> QVNakamaGroupService::InitializeAsync(Session sessionApi) {
  State& state = S();
  state.sessionApi = std::move(sessionApi);
  // A game-function payload that cannot be written is reported with the den context.
  QVNakamaSessionApi::SetRpcErrorKeys(&QVDenUtils::DenContextKeys);
  switch (state.initState) {
    // The call already under way will raise the event, so this one ends silently.
    case InitializationState::Initializing: co_return;
    // The den is known, so the caller's handlers are told at once without another fetch.
    case InitializationState::Initialized: Current().Event_LoadedService.Invoke(RpcResponseCode::Success, state.myGroup); co_return;
    case InitializationState::Uninitialized: break;
  }
  // Set before the first co_await, so that a second call arriving during the load takes the early
  // exit above.
  state.initState = InitializationState::Initializing;
  const RpcResponseCode code = co_await RetrieveMyGroupAsync();
  // A failed load returns to Uninitialized, so a later call can try again. Belonging to no den
  // counts as success, and the event then carries a null group.
  S().initState = code == RpcResponseCode::Success ? InitializationState::Initialized : InitializationState::Uninitialized;
  Current().Event_LoadedService.Invoke(code, code == RpcResponseCode::Success ? S().myGroup : nullptr);
}

// Asks the server for the player's dens and brings the local state in line. It raises no loaded or
// joined event; InitializeAsync and JoinGroupAsync do that with the code returned here. A failed
// request leaves the known den as it was.
Task<RpcResponseCode> QVNakamaGroupService::RetrieveMyGroupAsync() {
  const RpcResponseT<std::vector<Group>> listed = co_await Api::RetrieveMyGroupsAsync(S().sessionApi);
  if (listed.ResponseCode != RpcResponseCode::Success) {
    QVDenUtils::LogError("RetrieveMyGroupsException", "Failed to retrieve my groups", listed.ResponseCode);
    co_return listed.ResponseCode;
  }
  // More than one den is logged, and the first in the list is used.
  if (listed.Data.size() > 1)
    QVDenUtils::LogError("RetrieveMyGroup", "user is in more than one group", RpcResponseCode::Success);
  if (listed.Data.empty()) {
    DisconnectFromGroup();
    co_return listed.ResponseCode;
  }
  auto group = std::make_shared<const Group>(listed.Data.front());
  // With a den already held, only the profile is replaced and announced. Members, role and chat
  // connection are not loaded again on this path.
  if (S().myGroup) {
    S().myGroup = group;
    Current().Event_UpdatedGroupProfile.Invoke(listed.ResponseCode, group);
    co_return listed.ResponseCode;
  }
  // Must come before the member fetch: RetrieveMembersAsync fills the player's record and list
  // only for the den that IsMyGroup recognises.
  ConnectToGroup(group);
  (void)co_await RetrieveMembersAsync(group->Id, true);
  // Runs after the member fetch has ended, whether or not that fetch succeeded.
  if (S().hooks.connectToChat) S().hooks.connectToChat();
  co_return listed.ResponseCode;
}

// Fetches a den's members, or answers from the cache when refresh is false. For the player's own
// den a fetch also renews the member record behind CheckMyPermission. A cached answer changes no
// state and raises no event.
Task<RpcResponseT<std::optional<Api::RetrieveMembersResult>>> QVNakamaGroupService::RetrieveMembersAsync(
    std::string groupId, bool refresh) {
  using Result = RpcResponseT<std::optional<Api::RetrieveMembersResult>>;
  if (groupId.empty()) {
    QVDenUtils::LogErrorWithId("RetrieveMembersAsync", "Tried to retrieve members for a null group.",
                               RpcResponseCode::UnknownError, groupId);
    co_return Result::EmptyResponse(RpcResponseCode::UnknownError);
  }
  if (!refresh) {
    const auto cached = S().searchCache.find(groupId);
    // An empty cached list is not accepted as an answer and leads to a fetch.
    if (cached != S().searchCache.end() && cached->second && !cached->second->empty())
      co_return Result::Create(RpcResponseCode::Success, Api::RetrieveMembersResult{*cached->second});
  }
  Result result = co_await Api::RetrieveMembersAsync(S().sessionApi, groupId);
  State& state = S();
  if (result.ResponseCode == RpcResponseCode::Success && result.Data) {
    // Copied because the result itself still goes to the event and the caller. The one copy is
    // then shared by the cache and myGroupMembers.
    auto copy = std::make_shared<MemberList>(result.Data->Members);
    StoreMembers(groupId, copy);
    // Asked after the co_await, so it is the den held now that counts, not the one held when the
    // request began.
    if (IsMyGroup(groupId)) {
      state.myGroupMembers = copy;
      const std::string me = MyUserId();
      const auto mine = std::find_if(copy->begin(), copy->end(), [&](const Member& m) { return m.User.id == me; });
      if (mine == copy->end()) {
        QVDenUtils::LogError("MyMemberNotFound", "Failed to find our own member ID in our group's member list",
                             RpcResponseCode::Success);
        // Clearing the record drops the old rights: CheckMyPermission then allows nothing in the
        // den but leaving.
        state.myMember.reset();
      } else {
        state.myMember = *mine;
      }
    }
  } else {
    QVDenUtils::LogErrorWithId("RetrieveMembersException", "Failed to retrieve members for group", result.ResponseCode,
                               groupId);
  }
  // Raised for failures too, but not for other dens, whose lists reach the caller through the
  // return value.
  if (IsMyGroup(groupId)) Current().Event_RetrievedMembers.Invoke(result.ResponseCode, groupId, result.Data);
  co_return result;
}

Task<RpcResponseT<Api::SearchGroupsResult>> QVNakamaGroupService::SearchForGroupsAsync(std::string name,
                                                                                      std::string langTag,
                                                                                      std::int32_t minDP,
                                                                                      std::int32_t playType,
                                                                                      std::int32_t limit) {
  Api::SearchGroupsRequest request;
  // The name is wrapped in percent signs, so "fox" is sent as "%fox%". An empty name stays empty
  // instead of turning into "%%".
  request.Name = name.empty() ? name : "%" + name + "%";
  request.Language = std::move(langTag);
  request.MinDp = minDP;
  request.PlayType = playType;
  request.Limit = limit;
  RpcResponseT<Api::SearchGroupsResult> result = co_await Api::SearchGroupsAsync(S().sessionApi, request);
  if (result.ResponseCode == RpcResponseCode::Success) {
    std::string myId;
    // The friend service is optional here. Without it, or without the player's own user model, the
    // results stay unfiltered.
    if (ServiceLocator::Instance().HasService<ISocialModuleFriendService>()) {
      if (const auto me = QVServices::GetFriendService().GetMyUserModel()) myId = me->Id;
    }
    if (!myId.empty()) {
      std::vector<Group> kept;
      // A negative limit cast to size_t would become a huge number and make reserve throw; a limit
      // of -1 reserves 0 instead.
      kept.reserve(static_cast<std::size_t>(std::max(limit, 0)));
      // Drops dens that have the player on their blocked list; a den without such a list is kept.
      // This happens after the server has applied the limit, so a page of 30 with 2 blocking dens
      // arrives as 28.
      for (const Group& group : result.Data.SearchResults) {
        const Api::Metadata metadata = group.GetMetadata();
        const bool blocked = metadata.BlockedIds && std::find(metadata.BlockedIds->begin(), metadata.BlockedIds->end(),
                                                              myId) != metadata.BlockedIds->end();
        if (!blocked) kept.push_back(group);
      }
      result.Data.SearchResults = std::move(kept);
    }
  } else {
    QVDenUtils::LogError("SearchGroupsException", "Failed to search for group", result.ResponseCode, request);
  }
  Current().Event_ReceivedSearchResults.Invoke(result.ResponseCode, result.Data);
  co_return result;
}

Task<RpcResponseCode> QVNakamaGroupService::CreateGroupAsync(Api::CreateGroupRequest request) {
  if (!CheckMyPermission(PermissionType::CreateGroup)) {
    Current().Event_CreatedGroup.Invoke(RpcResponseCode::PermissionDenied, nullptr);
    co_return RpcResponseCode::PermissionDenied;
  }
  const RpcResponseT<std::optional<Group>> created = co_await Api::CreateGroupAsync(S().sessionApi, request);
  // The permission check ruled out a den before the request, but one may have been connected while
  // it was running.
  if (S().myGroup) QVDenUtils::LogError("CreateGroup", "Already in a group.", RpcResponseCode::Undefined);
  if (created.ResponseCode != RpcResponseCode::Success) {
    QVDenUtils::LogError("CreateGroupException", "Unexpected error in CreateGroup", created.ResponseCode, request);
    Current().Event_CreatedGroup.Invoke(created.ResponseCode, nullptr);
    co_return created.ResponseCode;
  }
  // Success without a group leaves the local state alone: there is no den to connect, so the event
  // carries nullptr with the success code.
  if (!created.Data) {
    QVDenUtils::LogError("CreateGroup", "API returned success with a null group.", RpcResponseCode::Success);
    Current().Event_CreatedGroup.Invoke(RpcResponseCode::Success, nullptr);
    co_return RpcResponseCode::Success;
  }
  auto group = std::make_shared<const Group>(*created.Data);
  ConnectToGroup(group);
  (void)co_await RetrieveMembersAsync(group->Id, true);
  if (S().hooks.connectToChat) S().hooks.connectToChat();
  // Raised last, so handlers already find the den connected and the member fetch finished.
  Current().Event_CreatedGroup.Invoke(RpcResponseCode::Success, group);
  co_return RpcResponseCode::Success;
}

Task<void> QVNakamaGroupService::JoinGroupAsync(std::string joinGroupId) {
  if (!CheckMyPermission(PermissionType::JoinGroup)) {
    Current().Event_JoinedGroup.Invoke(RpcResponseCode::PermissionDenied, nullptr);
    co_return;
  }
  const RpcResponseCode joined = co_await Api::JoinGroupAsync(S().sessionApi, joinGroupId);
  if (joined != RpcResponseCode::Success) {
    QVDenUtils::LogErrorWithId("JoinGroupException", "Failed to join group", joined, joinGroupId);
    Current().Event_JoinedGroup.Invoke(joined, nullptr);
    co_return;
  }
  // The join answers with a code only, so the den itself is loaded from the server. The event
  // carries the code of this load: a join that worked but could not be loaded is announced with
  // the load's error.
  const RpcResponseCode loaded = co_await RetrieveMyGroupAsync();
  Current().Event_JoinedGroup.Invoke(loaded, S().myGroup);
}

Task<RpcResponseCode> QVNakamaGroupService::UpdateGroupProfileAsync(Api::UpdateGroupProfileRequest request) {
  if (!CheckMyPermission(PermissionType::UpdateGroupProfile)) {
    Current().Event_UpdatedGroupProfile.Invoke(RpcResponseCode::PermissionDenied, nullptr);
    co_return RpcResponseCode::PermissionDenied;
  }
  // Whatever id the caller put in is overwritten, so the request targets the player's den. The
  // permission check above guarantees that myGroup is set.
  request.Id = S().myGroup->Id;
  const RpcResponseT<std::optional<Group>> updated = co_await Api::UpdateGroupProfileAsync(S().sessionApi, request);
  std::shared_ptr<const Group> group;
  if (updated.ResponseCode == RpcResponseCode::Success) {
    if (updated.Data) group = std::make_shared<const Group>(*updated.Data);
    // The den may have changed during the request, so the answer is cached only if it still
    // belongs to the den held now. The event gets the updated group either way.
    if (group && IsMyGroup(group->Id)) S().myGroup = group;
  } else {
    QVDenUtils::LogError("UpdateGroupProfileFailed", "Failed to update my group profile", updated.ResponseCode, request);
  }
  Current().Event_UpdatedGroupProfile.Invoke(updated.ResponseCode, group);
  co_return updated.ResponseCode;
}

// Reads id, name and size before DisconnectFromGroup wipes them. An empty id tells the caller that
// no den was held, and the size is 0 if no list was loaded.
QVNakamaGroupService::LeftDen QVNakamaGroupService::ForgetMyDen() {
  LeftDen left{S().myGroup ? S().myGroup->Id : std::string(), S().myGroup ? S().myGroup->Name : std::string(),
               S().myGroupMembers ? S().myGroupMembers->size() : 0};
  DisconnectFromGroup();
  return left;
}

Task<RpcResponseCode> QVNakamaGroupService::LeaveGroupAsync(std::string leaveGroupId) {
  // Brings roles and members up to date first, because a leader's right to leave depends on
  // whether another leader is listed.
  const auto refreshed = co_await RetrieveMembersAsync(leaveGroupId, true);
  if (refreshed.ResponseCode != RpcResponseCode::Success) {
    Current().Event_LeftGroup.Invoke(refreshed.ResponseCode, leaveGroupId);
    co_return refreshed.ResponseCode;
  }
  if (!CheckMyPermission(PermissionType::LeaveGroup)) {
    Current().Event_LeftGroup.Invoke(RpcResponseCode::PermissionDenied, leaveGroupId);
    co_return RpcResponseCode::PermissionDenied;
  }
  const RpcResponseCode left = co_await Api::LeaveGroup(S().sessionApi, leaveGroupId);
  if (left == RpcResponseCode::Success) {
    const LeftDen den = ForgetMyDen();
    // Empty if the den was already forgotten while the request ran; it is then neither reported
    // nor announced a second time. The size comes from the list fetched before the leave, so it
    // still counts the player.
    if (!den.id.empty()) {
      if (S().hooks.trackDenLeave) S().hooks.trackDenLeave(RpcResponseCode::Success, den.id, den.name, den.size);
      Current().Event_LeftGroup.Invoke(RpcResponseCode::Success, den.id);
    }
  } else {
    QVDenUtils::LogErrorWithId("LeaveGroupException", "Failed to leave group", left, leaveGroupId);
  }
  co_return left;
}

Task<RpcResponseCode> QVNakamaGroupService::LeaveRemovedGroupAsync(std::string groupId) {
  const RpcResponseCode left = co_await LeaveGroupAsync(groupId);
  // After a successful leave the den is already forgotten and this is skipped. After a refused one
  // it clears the den and raises the event that LeaveGroupAsync did not raise with success.
  if (IsMyGroup(groupId)) {
    const LeftDen den = ForgetMyDen();
    Current().Event_LeftGroup.Invoke(RpcResponseCode::Success, den.id);
  }
  (void)co_await RetrieveMyGroupAsync();
  co_return left;
}

Task<RpcResponseCode> QVNakamaGroupService::DeleteGroupAsync(std::string deleteGroupId) {
  // The refreshed list decides whether the player is the last member, which CheckMyPermission
  // requires for a delete.
  const auto refreshed = co_await RetrieveMembersAsync(deleteGroupId, true);
  if (refreshed.ResponseCode != RpcResponseCode::Success) {
    Current().Event_DeletedGroup.Invoke(refreshed.ResponseCode, deleteGroupId);
    co_return refreshed.ResponseCode;
  }
  if (!CheckMyPermission(PermissionType::DeleteGroup)) {
    Current().Event_DeletedGroup.Invoke(RpcResponseCode::PermissionDenied, deleteGroupId);
    co_return RpcResponseCode::PermissionDenied;
  }
  const RpcResponseCode deleted = co_await Api::DeleteGroupAsync(S().sessionApi, deleteGroupId);
  if (deleted == RpcResponseCode::Success) {
    const LeftDen den = ForgetMyDen();
    if (!den.id.empty()) {
      if (S().hooks.trackDenLeave) S().hooks.trackDenLeave(RpcResponseCode::Success, den.id, den.name, den.size);
      if (S().hooks.trackDenDelete) S().hooks.trackDenDelete(RpcResponseCode::Success, den.id, den.name);
      // A deletion is also a departure, so handlers of Event_LeftGroup hear of it before
      // Event_DeletedGroup is raised below.
      Current().Event_LeftGroup.Invoke(RpcResponseCode::Success, den.id);
    }
  } else {
    QVDenUtils::LogErrorWithId("DeleteGroupException", "Failed to delete group", deleted, deleteGroupId);
  }
  Current().Event_DeletedGroup.Invoke(deleted, deleteGroupId);
  co_return deleted;
}

Task<RpcResponseCode> QVNakamaGroupService::PromoteUserAsync(std::string groupId, std::string promoteUserId) {
  const auto refreshed = co_await RetrieveMembersAsync(groupId, true);
  if (refreshed.ResponseCode != RpcResponseCode::Success) {
    Current().Event_UserPromoted.Invoke(refreshed.ResponseCode, groupId, promoteUserId);
    co_return refreshed.ResponseCode;
  }
  // The target must be someone else who is listed in the player's own den; the refresh above makes
  // that list current.
  const bool allowed = CheckMyPermission(PermissionType::PromoteUser) && IsMyGroup(groupId) &&
                       promoteUserId != MyUserId() && FindGroupMember(promoteUserId).has_value();
  if (!allowed) {
    Current().Event_UserPromoted.Invoke(RpcResponseCode::PermissionDenied, groupId, promoteUserId);
    co_return RpcResponseCode::PermissionDenied;
  }
  const Api::SetUserRoleRequest request{promoteUserId, groupId, 0};
  const RpcResponseCode code = co_await Api::SetUserRoleAsync(S().sessionApi, request);
  if (code == RpcResponseCode::Success) {
    // Noted only once the server has agreed. DemoteUserAsync looks for this note when the player
    // wants to step down, and a later promotion overwrites it.
    S().handedOnTo = std::make_pair(groupId, promoteUserId);
  } else {
    QVDenUtils::LogError("SetUserRoleException", "Failed to promote user", code, request, groupId);
  }
  Current().Event_UserPromoted.Invoke(code, groupId, promoteUserId);
  co_return code;
}

Task<RpcResponseCode> QVNakamaGroupService::DemoteUserAsync(std::string groupId, std::string demoteUserId) {
  const auto refreshed = co_await RetrieveMembersAsync(groupId, true);
  if (refreshed.ResponseCode != RpcResponseCode::Success) {
    Current().Event_UserDemoted.Invoke(refreshed.ResponseCode, groupId, demoteUserId);
    co_return refreshed.ResponseCode;
  }
  // Only in the player's den; stepping down only right after handing the den on to another leader.
  const bool self = demoteUserId == MyUserId();
  const bool handedOn = S().handedOnTo && S().handedOnTo->first == groupId;
  // CheckMyPermission grants demoting to a SuperAdmin alone. Demoting someone else needs no
  // hand-over; stepping down does.
  const bool allowed = CheckMyPermission(PermissionType::DemoteUser) && IsMyGroup(groupId) &&
                       FindGroupMember(demoteUserId).has_value() && (!self || handedOn);
  if (!allowed) {
    Current().Event_UserDemoted.Invoke(RpcResponseCode::PermissionDenied, groupId, demoteUserId);
    co_return RpcResponseCode::PermissionDenied;
  }
  const Api::SetUserRoleRequest request{demoteUserId, groupId, 2};
  const RpcResponseCode code = co_await Api::SetUserRoleAsync(S().sessionApi, request);
  if (code == RpcResponseCode::Success) {
    // The hand-over is used up by stepping down. Demoting another member leaves the note in place.
    if (self) S().handedOnTo.reset();
  } else {
    QVDenUtils::LogError("SetUserRoleException", "Failed to demote user", code, request, groupId);
  }
  Current().Event_UserDemoted.Invoke(code, groupId, demoteUserId);
  co_return code;
}

Task<RpcResponseCode> QVNakamaGroupService::KickUserAsync(std::string groupId, std::string kickUserId) {
  // A listed member of the same or a higher rank than the player is out of reach.
  const std::optional<Member> target = FindGroupMember(kickUserId);
  // An admin cannot kick another admin, since equal ranks count as out of reach. If the target is
  // not listed or the player's record is missing, this is false and the other checks decide.
  const bool outranked = target && S().myMember && Rank(target->Role) >= Rank(S().myMember->Role);
  // Judged by the list as last loaded; unlike promoting and demoting, a kick does not refresh it
  // beforehand.
  if (!CheckMyPermission(PermissionType::KickUser) || !IsMyGroup(groupId) || kickUserId == MyUserId() || outranked) {
    Current().Event_UserKicked.Invoke(RpcResponseCode::PermissionDenied, groupId, kickUserId);
    co_return RpcResponseCode::PermissionDenied;
  }
  const RpcResponseCode code = co_await Api::KickUserAsync(S().sessionApi, groupId, kickUserId);
  if (code != RpcResponseCode::Success)
    QVDenUtils::LogErrorWithId("KickUserException", "Failed to kick member", code, kickUserId);
  Current().Event_UserKicked.Invoke(code, groupId, kickUserId);
  // Runs after a failed kick as well. Event_UserKicked has been raised by now, so its handlers may
  // still see the old list; Event_RetrievedMembers then brings the new one. The den is checked
  // again because it may have been left during the request.
  if (IsMyGroup(groupId)) (void)co_await RetrieveMembersAsync(groupId, true);
  co_return code;
}

}  // namespace ashvale

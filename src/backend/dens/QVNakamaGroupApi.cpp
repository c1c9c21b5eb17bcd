/*
 * Carries out den operations against the game server and turns their outcomes into response codes.
 * Create, update, search and role changes go through SendDenRpc as JSON requests, while the others
 * sign in and then call the Nakama client or a socket with the session they got. Replies from the
 * client are converted into the game's own group and member types before they are returned. Inside
 * a try block an exception is logged or recorded, and control then mostly falls through to a
 * closing UnknownError. The chat needs two steps in order: connect a socket, then join a room on
 * it.
 */
#include "backend/dens/QVNakamaGroupApi.h"

#include <exception>
#include <utility>

#include "backend/dens/QVDenUtils.h"
#include "core/ErrorReporting.h"
#include "core/TimeFormatUtils.h"
#include "platform/async/TaskExceptions.h"
#include "platform/engine/Engine.h"
#include "platform/nakama/ApiError.h"

namespace ashvale {
namespace {

using platform::Task;
using Api = QVNakamaGroupApi;

constexpr const char* kErrorTag = "GroupApi";

// Without a running engine the network counts as reachable, so failures are then reported as
// ordinary errors.
bool NetworkReachable() {
  platform::Engine* engine = platform::Engine::Current();
  return !engine || engine->application().internetReachability != platform::NetworkReachability::NotReachable;
}

// The reply of a den function read strictly: a reply that is no envelope is no success.
template <class T, class Request>
Task<RpcResponseT<T>> SendDenRpc(Api::Session sessionApi, const char* rpcId, const Request& request) {
  // This is a plain function and no coroutine: the request is turned into JSON before it returns,
  // so the reference is not used once the task is suspended. Making it a coroutine would change
  // that.
  OrderedJson payload;
  payload = request;
  return QVNakamaSessionApi::SendRpcAsync<T>(std::move(sessionApi), rpcId, std::move(payload),
                                             NonEnvelopeReply::InvalidResponse);
}

}  // namespace

// The metadata stays unparsed text until GetMetadata is called. The creation time is kept as text
// too, so UnixTime remains 0 for groups that come this way.
Api::Group Api::Group::ConvertFromIApiGroup(const platform::nakama::Group& group) {
  Group converted;
  converted.Id = group.Id;
  converted.Name = group.Name;
  converted.Description = group.Description;
  converted.LangTag = group.LangTag;
  converted.Meta = group.Metadata;
  converted.CreateTime = Timestamp::FromText(group.CreateTime);
  return converted;
}

Api::Metadata Api::Group::GetMetadata() const {
  // Once a parse has succeeded, Meta is not looked at again, so a later change to Meta does not
  // show in the result.
  if (m_metadata) return *m_metadata;
  try {
    // Thrown to reach the catch below, so an empty text is logged and answered like a malformed
    // one.
    if (Meta.empty()) throw JsonValueError("the metadata text is empty");
    const nlohmann::json parsed = nlohmann::json::parse(Meta);
    // Valid JSON can still be the wrong kind: "[1]" parses but has no named fields to read.
    if (!parsed.is_object()) throw JsonValueError("the metadata is not a JSON object");
    Metadata metadata;
    // Fills a local record first, so an exception halfway through leaves the cache empty and no
    // partly read metadata is returned.
    json_detail::ReadRecord(parsed, metadata);
    m_metadata = metadata;
    return metadata;
  } catch (const std::exception& error) {
    QVDenUtils::LogError("GroupMetadataParseException", "Failed to parse Group metadata", RpcResponseCode::Undefined);
    ErrorReporting::RecordException(error);
  }
  return Metadata{};
}

// The server's states run against the order of Rights: state 0 is the highest rank and becomes
// SuperAdmin, which has the value 3. Casting the number instead of mapping it would give wrong
// ranks.
Api::Member::Rights Api::Member::ConvertUserStateToRights(std::int32_t state) {
  switch (state) {
    case 0: return Rights::SuperAdmin;
    case 1: return Rights::Admin;
    default: return Rights::Member;
  }
}

Api::Member Api::Member::ConvertFromIGroupUser(const platform::nakama::GroupUser& groupUser) {
  Member member;
  member.Role = ConvertUserStateToRights(groupUser.State);
  member.User = QVNakamaFriendApi::Payload::User::ConvertFromIApiUser(groupUser.user);
  // A time that cannot be parsed leaves the member's default, JsonDate::kMin, in place.
  if (const std::optional<JsonDate::Time> active = JsonDate::Parse(groupUser.user.UpdateTime))
    member.LastActiveDateTime = *active;
  return member;
}

bool Api::Member::IsOnline() const {
  // The comparison is strict, so a relative time of exactly ten minutes no longer counts as
  // online.
  return TimeFormatUtils::GetRelative(LastActiveDateTime) < kOnlineWindow;
}

// Asks for the first page of the player's groups, with no cursor and a limit of kMyGroupsLimit. An
// empty list with Success means the player is in no group; a failure has its own code, so check
// the code before the list.
Task<RpcResponseT<std::vector<Api::Group>>> Api::RetrieveMyGroupsAsync(Session sessionApi) {
  using Result = RpcResponseT<std::vector<Group>>;
  const RpcResponseCode signedIn = co_await QVNakamaSessionApi::AuthenticateSessionAsync(sessionApi);
  if (signedIn != RpcResponseCode::Success) co_return Result::EmptyResponse(signedIn);
  // The session is dereferenced below, so a sign-in that reported success without leaving a
  // session has to end here.
  if (!sessionApi->session()) {
    ErrorReporting::LogErrorToAnalytics("RetrieveMyGroupsAsyncFailed", "Session is null", kErrorTag, nullptr);
    co_return Result::EmptyResponse(RpcResponseCode::UnknownError);
  }
  try {
    const platform::nakama::UserGroupList list = co_await sessionApi->client().ListUserGroupsAsync(
        *sessionApi->session(), sessionApi->session()->UserId, std::nullopt, kMyGroupsLimit);
    std::vector<Group> groups;
    // The group is taken from each entry; the rest of the entry is not passed on.
    for (const platform::nakama::UserGroup& entry : list.UserGroups) groups.push_back(Group::ConvertFromIApiGroup(entry.group));
    co_return Result::Create(RpcResponseCode::Success, std::move(groups));
  } catch (const platform::OperationCanceledException& error) {
    ErrorReporting::LogErrorToAnalytics("RetrieveMyGroupsAsyncCancelled", error.what(), kErrorTag, nullptr);
  } catch (const platform::nakama::ApiError& error) {
    ErrorReporting::RecordException(error);
  } catch (const platform::nakama::NakamaException& error) {
    // No answer: a web failure, reported only while the network is there.
    if (NetworkReachable())
      ErrorReporting::LogErrorToAnalytics("RetrieveMyGroupsAsyncFailed", std::string("WebException: ") + error.what(),
                                          kErrorTag, nullptr);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return Result::EmptyResponse(RpcResponseCode::UnknownError);
}

// A reply that arrives is returned as it is, with the code it carries, so a return without an
// exception is not yet a created den. The status check below applies to a thrown ApiError.
Task<RpcResponseT<std::optional<Api::Group>>> Api::CreateGroupAsync(Session sessionApi, CreateGroupRequest request) {
  using Result = RpcResponseT<std::optional<Group>>;
  try {
    co_return co_await SendDenRpc<std::optional<Group>>(sessionApi, RPC_CREATE_GROUP, request);
  } catch (const platform::nakama::ApiError& error) {
    // Logged before the mapping, because UnknownError no longer tells which status came back; a
    // 404 and a 503 look the same to the caller.
    QVDenUtils::LogApiResponseException(error, "CreateGroupFailed", "Failed to create group");
    // A taken name is refused with HTTP status 500.
    co_return Result::EmptyResponse(error.HttpStatus() == 500 ? RpcResponseCode::DenNameNotUnique
                                                              : RpcResponseCode::UnknownError);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return Result::EmptyResponse(RpcResponseCode::UnknownError);
}

// Any exception gives UnknownError here; HTTP status 500 gets no meaning of its own as it does in
// CreateGroupAsync.
Task<RpcResponseT<std::optional<Api::Group>>> Api::UpdateGroupProfileAsync(Session sessionApi,
                                                                           UpdateGroupProfileRequest request) {
  using Result = RpcResponseT<std::optional<Group>>;
  try {
    co_return co_await SendDenRpc<std::optional<Group>>(sessionApi, RPC_UPDATE_GROUP, request);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return Result::EmptyResponse(RpcResponseCode::UnknownError);
}

// The client call has no result to inspect: returning without an exception is the success. A
// failed sign-in is passed on with its own code, and the join is then not attempted.
Task<RpcResponseCode> Api::JoinGroupAsync(Session sessionApi, std::string joinGroupId) {
  const RpcResponseCode signedIn = co_await QVNakamaSessionApi::AuthenticateSessionAsync(sessionApi);
  if (signedIn != RpcResponseCode::Success) co_return signedIn;
  try {
    co_await sessionApi->client().JoinGroupAsync(*sessionApi->session(), joinGroupId);
    co_return RpcResponseCode::Success;
  } catch (const platform::nakama::ApiError& error) {
    QVDenUtils::LogApiResponseException(error, "JoinGroupFailed", "Failed to join group");
    // A full den is refused with the gRPC status 400.
    co_return error.GrpcStatus() == 400 ? RpcResponseCode::DenFull : RpcResponseCode::UnknownError;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return RpcResponseCode::UnknownError;
}

// Follows the sign-in, call, answer pattern of JoinGroupAsync, but does not tell one refusal from
// another: every exception caught here ends as UnknownError.
Task<RpcResponseCode> Api::LeaveGroup(Session sessionApi, std::string leaveGroupId) {
  const RpcResponseCode signedIn = co_await QVNakamaSessionApi::AuthenticateSessionAsync(sessionApi);
  if (signedIn != RpcResponseCode::Success) co_return signedIn;
  try {
    co_await sessionApi->client().LeaveGroupAsync(*sessionApi->session(), leaveGroupId);
    co_return RpcResponseCode::Success;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return RpcResponseCode::UnknownError;
}

// Removes the den itself where LeaveGroup ends one player's membership; otherwise the steps and
// the codes are the same.
Task<RpcResponseCode> Api::DeleteGroupAsync(Session sessionApi, std::string deleteGroupId) {
  const RpcResponseCode signedIn = co_await QVNakamaSessionApi::AuthenticateSessionAsync(sessionApi);
  if (signedIn != RpcResponseCode::Success) co_return signedIn;
  try {
    co_await sessionApi->client().DeleteGroupAsync(*sessionApi->session(), deleteGroupId);
    co_return RpcResponseCode::Success;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return RpcResponseCode::UnknownError;
}

// After an exception the caller gets an empty response with UnknownError, so the code separates a
// failed search from one that found nothing.
Task<RpcResponseT<Api::SearchGroupsResult>> Api::SearchGroupsAsync(Session sessionApi, SearchGroupsRequest request) {
  using Result = RpcResponseT<SearchGroupsResult>;
  try {
    co_return co_await SendDenRpc<SearchGroupsResult>(sessionApi, RPC_SEARCH_GROUP, request);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return Result::EmptyResponse(RpcResponseCode::UnknownError);
}

Task<RpcResponseT<std::optional<Api::RetrieveMembersResult>>> Api::RetrieveMembersAsync(Session sessionApi,
                                                                                      std::string groupId) {
  using Result = RpcResponseT<std::optional<RetrieveMembersResult>>;
  const RpcResponseCode signedIn = co_await QVNakamaSessionApi::AuthenticateSessionAsync(sessionApi);
  if (signedIn != RpcResponseCode::Success) co_return Result::EmptyResponse(signedIn);
  try {
    // Reads one page: no state filter is given and the cursor in the reply is not followed, so
    // kMembersLimit caps what is asked for.
    const platform::nakama::GroupUserList list =
        co_await sessionApi->client().ListGroupUsersAsync(*sessionApi->session(), groupId, std::nullopt, kMembersLimit);
    RetrieveMembersResult result;
    for (const platform::nakama::GroupUser& user : list.GroupUsers)
      result.Members.push_back(Member::ConvertFromIGroupUser(user));
    co_return Result::Create(RpcResponseCode::Success, std::move(result));
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return Result::EmptyResponse(RpcResponseCode::UnknownError);
}

Task<RpcResponseCode> Api::SetUserRoleAsync(Session sessionApi, SetUserRoleRequest request) {
  try {
    // The reply's text is dropped and its code is passed on, so a refusal inside a well-formed
    // reply still reaches the caller.
    const RpcResponseT<std::string> reply = co_await SendDenRpc<std::string>(sessionApi, RPC_SET_GROUP_USER_ROLE, request);
    co_return reply.ResponseCode;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return RpcResponseCode::UnknownError;
}

Task<RpcResponseCode> Api::KickUserAsync(Session sessionApi, std::string groupId, std::string kickUserId) {
  const RpcResponseCode signedIn = co_await QVNakamaSessionApi::AuthenticateSessionAsync(sessionApi);
  if (signedIn != RpcResponseCode::Success) co_return signedIn;
  try {
    // The client takes a list of users; this method passes a list of one.
    co_await sessionApi->client().KickGroupUsersAsync(*sessionApi->session(), groupId, {kickUserId});
    co_return RpcResponseCode::Success;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return RpcResponseCode::UnknownError;
}

// Builds a new socket on every call and hands it over only once it is connected. A later chat join
// needs this socket, so the caller has to keep it.
Task<RpcResponseT<std::shared_ptr<platform::nakama::Socket>>> Api::ConnectNewSocketAsync(Session sessionApi) {
  using Result = RpcResponseT<std::shared_ptr<platform::nakama::Socket>>;
  const RpcResponseCode signedIn = co_await QVNakamaSessionApi::AuthenticateSessionAsync(sessionApi);
  if (signedIn != RpcResponseCode::Success) co_return Result::EmptyResponse(signedIn);
  try {
    auto socket =
        std::make_shared<platform::nakama::Socket>(sessionApi->client(), platform::nakama::SocketEventThread::MainThread);
    // Stays false when ConnectAsync throws, so a refused connection and one that returns
    // unconnected take the same failure path below.
    bool connected = false;
    // The inner try absorbs NakamaException alone. Other exceptions leave it for the outer
    // handler, which records them and answers UnknownError.
    try {
      co_await socket->ConnectAsync(*sessionApi->session(), /*appearOnline=*/false,
                                    std::chrono::seconds(kSocketConnectTimeoutSeconds), "en");
      connected = socket->IsConnected();
    } catch (const platform::nakama::NakamaException&) {
      // A refused or timed-out connection is a socket that did not connect.
    }
    // On failure the socket is not returned, and this function's own hold on it ends with the
    // coroutine.
    if (connected) co_return Result::Create(RpcResponseCode::Success, std::move(socket));
    QVDenUtils::LogError("CreateSocketFailed", "Failed to create and connect to socket", RpcResponseCode::Undefined);
    // Reachability is asked after the failed attempt and merely picks the code: a device that is
    // offline gets NetworkNotReachable, all else UnknownError.
    co_return Result::EmptyResponse(NetworkReachable() ? RpcResponseCode::UnknownError
                                                       : RpcResponseCode::NetworkNotReachable);
  } catch (const std::exception& error) {
    QVDenUtils::LogWarning(std::string("Error while trying to create and connect to socket: ") + error.what());
    ErrorReporting::RecordException(error);
  }
  co_return Result::EmptyResponse(RpcResponseCode::UnknownError);
}

// Joins a room on a socket the caller already connected. The shared pointer is held by value, so
// the socket stays alive while the join is awaited even if the caller lets go of it.
Task<RpcResponseT<std::optional<platform::nakama::Channel>>> Api::ConnectToChatAsync(
    Session sessionApi, std::shared_ptr<platform::nakama::Socket> socket, std::string chatRoomId,
    platform::nakama::ChannelType channelType) {
  using Result = RpcResponseT<std::optional<platform::nakama::Channel>>;
  const RpcResponseCode signedIn = co_await QVNakamaSessionApi::AuthenticateSessionAsync(sessionApi);
  if (signedIn != RpcResponseCode::Success) co_return Result::EmptyResponse(signedIn);
  try {
    // Thrown inside the try so that a missing socket is logged with the room id and answered like
    // a failed join, instead of being dereferenced.
    if (!socket) throw std::invalid_argument("no socket to join the chat on");
    platform::nakama::Channel channel =
        co_await socket->JoinChatAsync(chatRoomId, channelType, /*persistence=*/true, /*hidden=*/false);
    co_return Result::Create(RpcResponseCode::Success, std::move(channel));
  } catch (const std::exception& error) {
    // Logged with the room id, since the returned UnknownError does not say which chat failed.
    QVDenUtils::LogErrorWithId("ConnectToChatException", "Error while trying to connect to chat room",
                               RpcResponseCode::UnknownError, chatRoomId);
    ErrorReporting::RecordException(error);
  }
  co_return Result::EmptyResponse(RpcResponseCode::UnknownError);
}

}  // namespace ashvale

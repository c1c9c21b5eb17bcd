/*
 * Sends the social operations to GameSparks as log events and turns the replies into typed
 * responses. The operation methods supply just an event key, a readable name and a Reply mode; the
 * Call template writes the record as JSON, sends it, reads the reply and ends in the record's
 * success or error callback. Replies come after the operation has returned, so what they need is
 * copied into the callbacks beforehand. The factory at the end decides whether a module gets this
 * adapter, the mock or none.
 */
#include "backend/gbs/AVSocialRemoteAdapter.h"

#include <exception>
#include <utility>

#include "backend/gbs/AVSocialGBSModuleConsts.h"
#include "backend/gbs/AVSocialJson.h"
#include "backend/gbs/GameBackendServiceConsts.h"
#include "backend/gbs/GameSparksReplies.h"
#include "backend/gbs/MockAVSocialRemoteAdapter.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using gamesparks_replies::Json;
using Events = AVSocialGBSModuleConsts::GSEvent;

// What the log keeps of a reply's result: its status and type, never its data.
std::string StatusAndType(const Json& result) {
  // A result of {"status":"OK","type":"T","data":{...}} is logged as {"status":"OK","type":"T"}.
  Json kept = Json::object();
  // Looks the keys up with find, so a missing one is left out instead of raising an error or
  // appearing as null.
  for (const char* key : {"status", "type"})
    if (const auto found = result.find(key); found != result.end()) kept[key] = *found;
  // Replaces bad UTF-8 instead of throwing; a throw here would land in the catch of Call and turn
  // a readable answer into a failure.
  return kept.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

GameSparksAVSocialRemoteAdapter::GameSparksAVSocialRemoteAdapter(GameBackendModuleHost host)
    : m_host(std::move(host)), logger(Logger::Factory::Create("ashvale.GameSparksAVSocialRemoteAdapter")) {}

// Shared path of the operations; the response type comes from the request type, so a request must
// name its Response and both callbacks.
template <class Request>
void GameSparksAVSocialRemoteAdapter::Call(const Request& request, const char* eventKey, const char* name,
                                           Reply reply) {
  using Response = typename Request::Response;
  const std::string event = eventKey;
  // The bulk answer names itself by its event key.
  const std::string label = reply == Reply::NamedByEventKey ? event : std::string(name);
  // Only the callbacks are copied out: the request is a reference to the module's local copy,
  // which may be gone when the reply comes, so the lambdas below must not capture it.
  const auto onError = request.ErrorCallback;
  const auto onSuccess = request.SuccessCallback;
  // Makes a missing error callback harmless in one place, for the failures below.
  const auto fail = [onError](const GameBackendServiceException& error) {
    if (onError) onError(error);
  };
  // Reported at once, before anything is written or sent.
  if (!m_host.sender) {
    fail(GameBackendServiceException("There is no GameSparks client to send the event \"" + event + "\"."));
    return;
  }
  // The whole record travels as one text value under "requestData", not as a nested object, so
  // adding a field to a record needs no new attribute here.
  const GameSparksLogEventRequest logEvent{event,
                                           {{Events::COMMON__ATTR__REQUEST_DATA, av_social_json::Write(request)}}};
  Logger* log = &logger;
  gamesparks_replies::SendLogEventOnce(
      *m_host.sender, logEvent, m_host.requestTimeoutSeconds,
      [event, label, reply, fail, onSuccess, log](const GameSparksResponse& response) {
        // Errors are looked at first; a reply that has them is not searched for data.
        if (response.errorsJson) {
          const std::string& errors = *response.errorsJson;
          // The bulk operation skips this log line, but its caller still gets the error.
          if (reply != Reply::NamedByEventKey)
            log->Info("{0}", "Finished calling " + label + " with error: \n\t- Error Response: " + errors);
          // The raw errors go along as a second argument, so a caller can examine them without
          // cutting them out of the message.
          fail(GameBackendServiceException("Finished calling " + label + " with error! Error details: " + errors,
                                           errors));
          return;
        }
        // Empty means the answer was read. ResultData has to fill it when it returns nothing;
        // otherwise the untouched response would pass for a success.
        std::string problem;
        // Declared outside the try so that it is still there for the success callback.
        Response read;
        std::string kept;
        try {
          const std::optional<Json> data = gamesparks_replies::ResultData(response.scriptDataJson, problem);
          if (data) {
            const auto responseData = data->find("responseData");
            // The end check must come first, as an end iterator cannot be dereferenced.
            if (responseData == data->end() || !responseData->is_object()) {
              problem = "its script data has no object \"result\".\"data\".\"responseData\"";
            } else {
              // Parses the text again because data is only the inner part, while status and type
              // sit beside it. In
              // {"result":{"status":"OK","type":"T","data":{"responseData":{...}}}} the record
              // comes from responseData and the two texts from result.
              const Json result = Json::parse(response.scriptDataJson).at("result");
              read = av_social_json::Read<Response>(*responseData);
              // Set after Read, whose returned record replaces the whole response and would wipe
              // them.
              read.Status = gamesparks_replies::OptionalText(result, "status");
              read.Type = gamesparks_replies::OptionalText(result, "type");
              kept = StatusAndType(result);
            }
          }
        } catch (const std::exception& error) {
          // A malformed text or a value of the wrong kind ends here as a message, instead of
          // throwing into the code that delivers replies.
          problem = JsonFailureText(error);
        }
        // The log line adds a summary of the script data, which the caller's exception leaves out.
        if (!problem.empty()) {
          log->Error("The answer to GameSparks event \"{0}\" cannot be read: {1} ({2})", event, problem,
                     gamesparks_replies::Summary(response.scriptDataJson));
          fail(GameBackendServiceException("The answer to GameSparks event \"" + event +
                                           "\" cannot be read: " + problem + "."));
          return;
        }
        // The text is passed as an argument, not as the format, so braces in the JSON are not
        // taken for placeholders.
        if (reply != Reply::NoSuccessLine) log->Info("{0}", "Finished calling " + label + ": \n\t- Response: " + kept);
        // Called outside the try, so an exception from the callback is not mistaken for an
        // unreadable answer.
        if (onSuccess) onSuccess(read);
      },
      [fail](const std::string& message) { fail(GameBackendServiceException(message)); });
}

void GameSparksAVSocialRemoteAdapter::EnableSocialModuleForPlayer(const EnableSocialModuleForPlayerRequest& request) {
  Call(request, Events::ENABLE_SOCIAL_MODULE_FOR_PLAYER, "EnableSocialModuleForPlayer", Reply::Standard);
}

// Messages about an unreadable answer use the event key, "avSocialGetPlayerProfile", while the
// "Finished calling" ones use the name given here.
void GameSparksAVSocialRemoteAdapter::GetPlayerProfileByID(const GetPlayerProfileByIDGBSRequest& request) {
  Call(request, Events::GET_PLAYER_PROFILE_BY_ID, "GetPlayerProfileByID", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::GetPlayerProfileByIDList(const GetPlayerProfileByIDListGBSRequest& request) {
  Call(request, Events::GET_PLAYER_PROFILE_BY_ID_LIST, "GetPlayerProfileByIDList", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::GetPlayerProfileByTag(const GetPlayerProfileByTagGBSRequest& request) {
  Call(request, Events::GET_PLAYER_PROFILE_BY_TAG, "GetPlayerProfileByTag", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::UpdatePlayerProfileCampName(const UpdatePlayerProfileCampNameRequest& request) {
  Call(request, Events::UPDATE_PLAYER_PROFILE_CAMP_NAME, "UpdatePlayerProfileCampName", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::UpdatePlayerProfilePictureURL(
    const UpdatePlayerProfilePictureURLRequest& request) {
  Call(request, Events::UPDATE_PLAYER_PROFILE_PICTURE_URL, "UpdatePlayerProfilePictureURL", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::UpdatePlayerProfileCampData(const UpdatePlayerProfileCampDataRequest& request) {
  Call(request, Events::UPDATE_PLAYER_PROFILE_CAMP_DATA, "UpdatePlayerProfileCampData", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::UpdatePlayerMetaProfile(const UpdatePlayerMetaProfileRequest& request) {
  Call(request, Events::UPDATE_PLAYER_META_PROFILE, "UpdatePlayerMetaProfile", Reply::Standard);
}

// A success is passed on without a log line; errors are still logged.
void GameSparksAVSocialRemoteAdapter::GetPlayerCampData(const GetPlayerCampDataRequest& request) {
  Call(request, Events::GET_PLAYER_CAMP_DATA, "GetPlayerCampData", Reply::NoSuccessLine);
}

void GameSparksAVSocialRemoteAdapter::AddPlayerAsFriend(const AddPlayerAsFriendRequest& request) {
  Call(request, Events::ADD_PLAYER_AS_FRIEND, "AddPlayerAsFriend", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::SendFriendRequest(const SendFriendRequestRequest& request) {
  Call(request, Events::SEND_FRIEND_REQUEST, "SendFriendRequest", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::RespondFriendRequest(const RespondFriendRequestRequest& request) {
  Call(request, Events::RESPOND_FRIEND_REQUEST, "RespondFriendRequest", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::BlockPlayer(const BlockPlayerRequest& request) {
  Call(request, Events::BLOCK_PLAYER, "BlockPlayer", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::UnblockPlayer(const UnblockPlayerRequest& request) {
  Call(request, Events::UNBLOCK_PLAYER, "UnblockPlayer", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::RemoveFriend(const RemoveFriendRequest& request) {
  Call(request, Events::REMOVE_FRIEND, "RemoveFriend", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::SendGift(const SendGiftRequest& request) {
  Call(request, Events::SEND_GIFT, "SendGift", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::GetFriendLists(const GetFriendListsRequest& request) {
  Call(request, Events::GET_FRIEND_LISTS, "GetFriendLists", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::GetGiftLists(const GetGiftListsRequest& request) {
  Call(request, Events::GET_GIFT_LISTS, "GetGiftLists", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::RespondGiftRequest(const RespondGiftRequestRequest& request) {
  Call(request, Events::RESPOND_GIFT_REQUEST, "RespondGiftRequest", Reply::Standard);
}

// With this mode the messages say "avSocialRespondGiftRequestBulk", and the name given here
// appears in none of them.
void GameSparksAVSocialRemoteAdapter::RespondGiftRequestBulk(const RespondGiftRequestBulkRequest& request) {
  Call(request, Events::RESPOND_GIFT_REQUEST_BULK, "RespondGiftRequestBulk", Reply::NamedByEventKey);
}

void GameSparksAVSocialRemoteAdapter::GetFriendRequests(const GetFriendRequestsRequest& request) {
  Call(request, Events::GET_FRIEND_REQUESTS, "GetFriendRequests", Reply::Standard);
}

void GameSparksAVSocialRemoteAdapter::GetRandomFriendSuggestions(const GetRandomFriendSuggestionsRequest& request) {
  Call(request, Events::GET_RANDOM_FRIEND_SUGGESTIONS, "GetRandomFriendSuggestions", Reply::Standard);
}

// Null is a possible result, which the module turns into an error for each operation.
std::shared_ptr<IAVSocialRemoteAdapter> AVSocialRemoteAdapterFactory::GetAVSocialRemoteAdapter(
    const std::optional<std::string>& type, const GameBackendModuleHost& host) {
  // An unset type is treated like an unknown one and falls through to the choices below.
  if (type && *type == GameBackendServiceConsts::Adapter::GameSparks)
    return std::make_shared<GameSparksAVSocialRemoteAdapter>(host);
  // In a development build a mistyped adapter name therefore yields mock answers, with this
  // warning as the only sign.
  if (platform::EngineLog::IsDevelopmentBuild()) {
    platform::EngineLog::LogWarning(
        "[AVSocialRemoteAdapterFactory] Using the mock adapter for the Ashvale Social Module.");
    return std::make_shared<MockAVSocialRemoteAdapter>();
  }
  Logger::Factory::Create("ashvale.AVSocialRemoteAdapterFactory")
      .Error("No social adapter for the game-backend adapter \"{0}\"; the module stays without one.",
             type.value_or("<none>"));
  return nullptr;
}

}  // namespace ashvale

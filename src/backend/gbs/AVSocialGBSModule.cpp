/*
 * Guards the social operations on their way to the remote adapter. An operation takes its record
 * by value, hands that copy to validateRequest and calls the adapter's method of the same name
 * only when a pointer comes back. The adapter is picked in Awake and released in Destroy, so an
 * operation called outside that span ends in the record's error callback. Nothing here waits for
 * an answer: results come later through the callbacks the record carries.
 */
#include "backend/gbs/AVSocialGBSModule.h"

#include <string>
#include <utility>

#include "backend/gbs/AuthenticationGBSModule.h"
#include "backend/gbs/GameBackendModules.h"
#include "backend/gbs/GameBackendServiceUtils.h"

namespace ashvale {
namespace {

// Reports a failed check to the record's error callback; the record then goes nowhere.
template <class Request>
IAVSocialRemoteAdapter* Fail(const Request& request, const char* prefix) {
  // The callback is optional, and without one the failure leaves no trace, since nothing is logged
  // here. The prefix ends in an open "[module:", which the type name closes: a missing adapter
  // reads "Adapter is not set on module. [module:AVSocialGBSModule][request:" followed by the
  // record's type name and "]".
  if (request.ErrorCallback)
    request.ErrorCallback(GameBackendServiceException(std::string(prefix) + AVSocialGBSModule::kTypeName +
                                                      "][request:" + Request::kTypeName + "]"));
  // Null is typed as an adapter so that validateRequest can return a failed check directly.
  return nullptr;
}

}  // namespace

// The adapter stays null here; until Awake has run, operations fail with kAdapterNotSet.
AVSocialGBSModule::AVSocialGBSModule(const GameBackendModuleHost& host)
    : AbstractGameBackendServiceModule(host, "ashvale.AVSocialGBSModule") {}

// The factory may return null, and the status becomes Awake all the same; the operations then
// report the missing adapter one by one.
void AVSocialGBSModule::Awake() {
  adapter =
      AVSocialRemoteAdapterFactory::GetAVSocialRemoteAdapter(GameBackendServiceUtils::ConfiguredAdapterType(), Host());
  status = ModuleStatus::Awake;
  logger.Info("GameBackendService Ashvale Social GameBackendService module is awake!");
}

// Changes only the status. Operations do not look at it, so they can already be sent once Awake
// has set the adapter.
void AVSocialGBSModule::Start() {
  status = ModuleStatus::Started;
  logger.Info("GameBackendService Ashvale Social GameBackendService module is started!");
}

// Gives up the module's share of the adapter; later operations are refused by the first check of
// validateRequest.
void AVSocialGBSModule::Destroy() {
  adapter.reset();
  status = ModuleStatus::Destroyed;
  logger.Info("Ashvale Social GameBackendService module is destroyed!");
}

// Asked anew for each operation, so a sign-out takes effect at the next call. A service without an
// authentication module counts as not signed in: the recorded module is consulted only when there
// is no service at all.
bool AVSocialGBSModule::IsSignedIn() const {
  // The owning service's authentication module; a module made outside a service asks the recorded one.
  const AuthenticationGBSModule* authentication = Host().service ? Host().service->GetModule<AuthenticationGBSModule>()
                                                                 : GameBackendModules::AuthenticationModule();
  return authentication && authentication->IsAuthenticated();
}

// Writes to the operation's own copy of the record, so the one the caller kept does not change.
void AVSocialGBSModule::enrichRequest(BaseAVGBSRequest& request, const GameBackendModuleHost& host) {
  request.RequesterQVClientID = host.NimbrelUserId();
}

// Takes the record by non-const reference because enrichRequest writes to it. The pointer returned
// is borrowed from the module's shared one and is meant for immediate use, not for keeping.
template <class Request>
IAVSocialRemoteAdapter* AVSocialGBSModule::validateRequest(Request& request) const {
  if (!adapter) return Fail(request, kAdapterNotSet);
  if (!IsSignedIn()) return Fail(request, kNotAuthenticated);
  enrichRequest(request, Host());
  // Runs after enrichRequest so that the record is judged with the requester id it will be sent
  // with.
  if (!request.Validate()) return Fail(request, kNotValid);
  return adapter.get();
}

// The pattern of the operations below: the pointer lives only inside the condition, and null skips
// the send because Fail has already reported. The record is gone when the method returns, so an
// adapter that answers later must copy the callbacks out of it.
void AVSocialGBSModule::EnableSocialModuleForPlayer(EnableSocialModuleForPlayerRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->EnableSocialModuleForPlayer(request);
}

void AVSocialGBSModule::GetPlayerProfileByID(GetPlayerProfileByIDGBSRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->GetPlayerProfileByID(request);
}

void AVSocialGBSModule::GetPlayerProfileByIDList(GetPlayerProfileByIDListGBSRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->GetPlayerProfileByIDList(request);
}

void AVSocialGBSModule::GetPlayerProfileByTag(GetPlayerProfileByTagGBSRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->GetPlayerProfileByTag(request);
}

void AVSocialGBSModule::UpdatePlayerProfileCampName(UpdatePlayerProfileCampNameRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->UpdatePlayerProfileCampName(request);
}

void AVSocialGBSModule::UpdatePlayerProfilePictureURL(UpdatePlayerProfilePictureURLRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->UpdatePlayerProfilePictureURL(request);
}

void AVSocialGBSModule::UpdatePlayerProfileCampData(UpdatePlayerProfileCampDataRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->UpdatePlayerProfileCampData(request);
}

void AVSocialGBSModule::UpdatePlayerMetaProfile(UpdatePlayerMetaProfileRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->UpdatePlayerMetaProfile(request);
}

void AVSocialGBSModule::GetPlayerCampData(GetPlayerCampDataRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->GetPlayerCampData(request);
}

void AVSocialGBSModule::AddPlayerAsFriend(AddPlayerAsFriendRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->AddPlayerAsFriend(request);
}

void AVSocialGBSModule::SendFriendRequest(SendFriendRequestRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->SendFriendRequest(request);
}

void AVSocialGBSModule::RespondFriendRequest(RespondFriendRequestRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->RespondFriendRequest(request);
}

void AVSocialGBSModule::BlockPlayer(BlockPlayerRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->BlockPlayer(request);
}

void AVSocialGBSModule::UnblockPlayer(UnblockPlayerRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->UnblockPlayer(request);
}

void AVSocialGBSModule::RemoveFriend(RemoveFriendRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->RemoveFriend(request);
}

void AVSocialGBSModule::SendGift(SendGiftRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->SendGift(request);
}

void AVSocialGBSModule::GetFriendLists(GetFriendListsRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->GetFriendLists(request);
}

void AVSocialGBSModule::GetGiftLists(GetGiftListsRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->GetGiftLists(request);
}

void AVSocialGBSModule::RespondGiftRequest(RespondGiftRequestRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->RespondGiftRequest(request);
}

// The bulk record is checked once as a whole; a failed check sends none of it.
void AVSocialGBSModule::RespondGiftRequestBulk(RespondGiftRequestBulkRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->RespondGiftRequestBulk(request);
}

void AVSocialGBSModule::GetFriendRequests(GetFriendRequestsRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->GetFriendRequests(request);
}

// A further operation takes this same form, with a method on the adapter interface and, for
// GameSparks, an event key in AVSocialGBSModuleConsts::GSEvent.
void AVSocialGBSModule::GetRandomFriendSuggestions(GetRandomFriendSuggestionsRequest request) {
  if (IAVSocialRemoteAdapter* target = validateRequest(request)) target->GetRandomFriendSuggestions(request);
}

}  // namespace ashvale

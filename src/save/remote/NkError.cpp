/*
 * Defines the remote storage error table and the process-wide registry that maps ids back to their
 * texts. Each table constant goes through the registering constructor during start-up, which
 * stores its text under its id. FromId later reads the registry and assembles a fresh value, while
 * PlainCopyOf and Make derive values by copying, which registers nothing. The registry is the only
 * mutable state shared between threads here, and a reader-writer lock guards it. The constants are
 * initialised dynamically, so static initialisers in other source files can't count on them being
 * ready.
 */
#include "save/remote/NkError.h"

#include <map>
#include <mutex>
#include <shared_mutex>

namespace ashvale {
namespace {

// Id to text of every registered value. Built on first use, so the table's entries (constructed
// in id order during start-up) always find it.
struct Registry {
  std::shared_mutex mutex;
  std::map<std::int32_t, std::string> names;
};

// A function-local static is initialised once even when threads race to it. The first NkErrorEnum
// constructor finishes building it before that value itself is complete, so at exit the registry
// is destroyed after the table.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

// Registering is a side effect of building a value from an id and a text; the implicit copy and
// move constructors leave the registry alone. Reusing an id replaces the text that later look-ups
// return, even if the new value is a short-lived local.
NkErrorEnum::NkErrorEnum(std::int32_t id, std::string name) : Id(id), Name(std::move(name)) {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  // Reads the member Name, because the parameter was already moved from in the initialiser list.
  registry.names[Id] = Name;
}

// On a miss `name` is left as it was, so the caller must test the result before using it.
bool NkErrorEnum::Registered(std::int32_t id, std::string& name) {
  Registry& registry = TheRegistry();
  std::shared_lock lock(registry.mutex);
  const auto it = registry.names.find(id);
  if (it == registry.names.end()) return false;
  // Copied while the lock is held, since a reference into the map could change under a later
  // registration of the same id.
  name = it->second;
  return true;
}

// Only the id and the text take part. A value from Make therefore hashes like the one it was made
// from, whatever its flag, message or status codes.
std::size_t NkErrorEnum::GetHashCode() const {
  const std::size_t a = std::hash<std::int32_t>{}(Id);
  const std::size_t b = std::hash<std::string>{}(Name);
  return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

NkError::NkError(std::int32_t code, std::string msg) : NkErrorEnum(code, std::move(msg)) {}

NkError NkError::PlainCopyOf(const NkError& rhs) {
  // The copy constructor keeps the id and text without registering them again, so no lock is taken
  // here.
  NkError copy = rhs;
  copy.Reportable = false;
  copy.ExceptionMessage.clear();
  copy.NakamaGrpcCode = 0;
  copy.NakamaStatusCode = 0;
  return copy;
}

// Status codes on `err` are dropped by the plain copy. A caller that wants them must set them on
// the result afterwards, as NkNakamaQueue::LinkWork does for a failed link call.
NkError NkError::Make(const NkError& err, bool reportable, std::string msg) {
  NkError made = PlainCopyOf(err);
  made.Reportable = reportable;
  made.ExceptionMessage = std::move(msg);
  return made;
}

// Turns a bare id back into a value. For example, 12000082 yields the text "Cancellation
// requested.", while 12000016 has no table entry and, unless something else registers it, yields
// ErrorNoEntry, whose id is 12000047 and not the id asked for.
NkError NkError::FromId(std::int32_t id) {
  std::string name;
  if (!Registered(id, name)) return Make(ErrorNoEntry, false, {});
  // ErrorUnknown is only a starting shape, as its id and text are both overwritten below. Going
  // through the registering constructor instead would take the exclusive lock and write the same
  // text back on every look-up.
  NkError value = PlainCopyOf(ErrorUnknown);
  value.Id = id;
  value.Name = std::move(name);
  return value;
}

// The table, in id order.
const NkError NkError::ErrorOk{12000000, "Success."};
// Each id must be unique: a repeat would overwrite the earlier text in the registry, and the two
// constants would compare equal.
const NkError NkError::ErrorUnknown{12000001, "Failure state, cause unknown."};
const NkError NkError::ErrorUnmarshal{12000002, "Server: Cannot unmarshal JSON."};
const NkError NkError::ErrorNoAccountId{12000003, "Server: Account ID required."};
const NkError NkError::ErrorOnMarshal{12000004, "Server: Error marshalling structure to JSON return."};
const NkError NkError::ErrorCreateResponseBlock{12000005, "Server: Error creating response block."};
const NkError NkError::ErrorSystemAtCapacity{12000006, "Server: System at capacity: no db workers within timeout."};
const NkError NkError::ErrorNoDbForUserId{12000007, "Server:no shard db found for user id."};
const NkError NkError::ErrorCannotPrepareRecords{12000008, "Server: cannot prepare submitted records for save."};
const NkError NkError::ErrorNoWorkersAssignedDb{12000009, "Server: Internal error: no workers assigned to db."};
const NkError NkError::ErrorGetQuery{12000010, "Server: Error on get records query."};
const NkError NkError::ErrorOpenDb{12000011,
                                   "Server:cannot allocate a connection pool (out of handles: check scaling)."};
const NkError NkError::ErrorRequestCallValidate{12000012, "The request Call block failed server validation."};
const NkError NkError::ErrorRequestContentValidate{12000013, "Server: Request content validation failed."};
const NkError NkError::ErrorNoCall{12000014, "Server: Required Call or Content block is null."};
const NkError NkError::ErrorOwnQuery{12000015, "Server:Error in set ownership query."};
// The ids jump from 12000015 to 12000017 here, and there are more gaps further down. Moving later
// entries up to close a gap would change which text FromId finds for their ids.
const NkError NkError::ErrorGetCollectionCallback{12000017, "Get Collection Exception Thrown."};
const NkError NkError::ErrorOwnCollectionRpc{12000018, "Get Collection Exception in RPC."};
const NkError NkError::ErrorWriteCollectionCallback{12000019, "Exception on write collection complete callback."};
const NkError NkError::ErrorWriteCollectionRpc{12000020, "Exception in Write Collection RPC call."};
const NkError NkError::ErrorNakamaInitApiException{12000021, "Session: Non API exception on client instantiation."};
const NkError NkError::ErrorNakamaInitException{12000022, "Session: Exception on client instantiation."};
const NkError NkError::ErrorNakamaRpcApiException{12000023, "Session: API exception on Nakama RPC call."};
const NkError NkError::ErrorNakamaRpcException{12000024, "Session: Non API exception on Nakama RPC call."};
const NkError NkError::ErrorNakamaAuthApiException{12000025, "Session: API exception on Nakama auth."};
const NkError NkError::ErrorNakamaAuthException{12000026, "Session: Non API exception on Nakama auth."};
const NkError NkError::ErrorEmptyResponseJson{12000028, "Session: The response json payload is empty."};
const NkError NkError::ErrorNullEmptyApiVersion{12000030, "Request: apiVersion null or empty in call."};
const NkError NkError::ErrorNullEmptyAppId{12000031, "Request: appId null or empty in call."};
const NkError NkError::ErrorNullEmptyPlatform{12000032, "Request: platform null or empty in call."};
const NkError NkError::ErrorNullEmptyAppVersion{12000033, "Request: appVersion null or empty in call."};
const NkError NkError::ErrorNullEmptySdkVersion{12000034, "Request: sdkVersion null or empty in call."};
const NkError NkError::ErrorNullEmptyNimbrelUserId{12000035, "Request: nimbrelUserId null or empty in call."};
const NkError NkError::ErrorApplicationInfo{12000037, "Request(API): Application info not properly set."};
const NkError NkError::ErrorCallbackAssignException{12000038, "Request(API): Passed callback cannot be assigned."};
// The queue's sign-in and RPC entry points answer a null session with this; LinkConnect uses
// ErrorAuthNullSession instead.
const NkError NkError::ErrorServiceNoSession{12000041, "Request(API): Not initialized (no session)."};
const NkError NkError::ErrorNoServiceInstance{
    12000042, "No allocated service instance to return (service or static holder is null)."};
const NkError NkError::ErrorIllegalParameter{12000043, "Request(API): Illegal parameter passed."};
const NkError NkError::ErrorGetCollectionRpc{12000044, "Exception in get collection RPC."};
const NkError NkError::ErrorAlreadyLinked{12000045, "Account is already linked to another device."};
const NkError NkError::ErrorOnCallback{12000046, "Exception on user supplied callback."};
const NkError NkError::ErrorNoEntry{12000047, "Unknown error, no entry in error table."};
const NkError NkError::ErrorAddCollectionHash{12000048, "Hash mismatch while adding collection file."};
const NkError NkError::ErrorOwnCollectionCallback{12000049, "Exception on own collection callback"};
const NkError NkError::ErrorUnlinkApiException{12000051, "Nakama API exception on unlink"};
const NkError NkError::ErrorUnlinkException{12000052, "Simple exception on unlink"};
// LinkWork returns this for standard exceptions other than ApiError and cancellation, so it does
// not prove that the server answered.
const NkError NkError::ErrorAuthApiException{12000053, "Nakama API exception on auth"};
const NkError NkError::ErrorAuthException{12000054, "Simple exception on  auth"};
const NkError NkError::ErrorDeviceLinkApiException{12000055, "Nakama API exception on  link"};
const NkError NkError::ErrorDeviceLinkException{12000056, "Simple exception on  link"};
const NkError NkError::ErrorDeviceUnlinkApiException{12000057, "Nakama API exception on  unlink"};
const NkError NkError::ErrorDeviceUnlinkException{12000058, "Simple exception on  unlink"};
const NkError NkError::ErrorLinkDeviceApiException{12000059, "Nakama API exception on  link"};
const NkError NkError::ErrorLinkDevceException{12000060, "Simple exception on device link"};
const NkError NkError::ErrorLinkApiException{12000061, "Nakama API exception on  link"};
const NkError NkError::ErrorLinkException{12000062, "Simple exception on  link"};
const NkError NkError::ErrorNakamaSocketConnect{12000063, "Failure on socket connection"};
const NkError NkError::ErrorHardDeleteCallback{12000064, "Exception thrown in hard delete callback"};
const NkError NkError::ErrorAuthNullSession{12000066, "Authentication returned null or empty session key"};
const NkError NkError::ErrorGetInfoQuery{12000068, "Error in GetCollectionInfo Query"};
const NkError NkError::ErrorNoSaves{12000069, "Query returned no results"};
const NkError NkError::ErrorNullAuthMethod{12000071, "Null auth method object set, cannot authenticate."};
const NkError NkError::ErrorLastLinkedDevice{12000072, "Cannot delete last linked device for auth method."};
const NkError NkError::ErrorNoJwt{12000075, "No JWT returned from Nakama Authentication."};
const NkError NkError::ErrorCallerTimeout{12000076, "Caller timed out all calls before timestamp."};
const NkError NkError::ErrorAuthLinkException{12000077, "Exception on provided auth link method."};
const NkError NkError::ErrorAuthUnlinkException{12000078, "Exception on provided auth unlink method."};
const NkError NkError::ErrorSocketConnecting{12000080, "Socket is in connecting state."};
const NkError NkError::ErrorCancelRequested{12000082, "Cancellation requested."};
const NkError NkError::ErrorIClientExists{
    12000083, "IClient objects generally have application lifetime, and one already exists."};
const NkError NkError::ErrorNoDataRecordToOwn{
    12000084, "You cannot take ownership before writing data and creating the user record."};
const NkError NkError::ErrorNoConnectionInstance{12000085,
                                                 "No socket or socket wrapper in scope, may be reconnecting."};
const NkError NkError::ErrorGetMyOwnersCallback{12000086, "Exception on get owners callback."};
// The queue gives this to a caller whose queued sign-in or RPC ended in an exception or was
// cancelled, with the reason as its message and the reportable flag set.
const NkError NkError::ErrorQueueRace{12000087, "Pending queued call not found in scope (normal)."};
const NkError NkError::ErrorPaused{12000088, "Cannot queue backend calls when sleeping or paused."};
const NkError NkError::ErrorGetMyOwnersRpc{12000089, "Service level RPC error in GetMyOwners."};
const NkError NkError::ErrorGetCollectionInfoRpc{12000090, "Service level error in GetCollectionInfo."};
const NkError NkError::ErrorGetCollectionInfoCallback{12000091, "Service level error in GetCollectionInfo callback."};
const NkError NkError::ErrorHardDeleteRPC{12000092, "Service level error in HardDelete."};
const NkError NkError::ErrorGetUserStoreRpc{12000093, "Service level error in GetUserStore."};
const NkError NkError::ErrorGetUserStoreCallback{12000094, "Service level error in GetUserStore callback."};
const NkError NkError::ErrorNoAuthType{12000095, "Auth type is none or unset for link or unlink."};
const NkError NkError::ErrorImportWrite{12000096, "Error on import write (client error, server call only)."};
const NkError NkError::ErrorNullRpcResult{12000097, "RpcCall or RpcCallEx returned null)."};
const NkError NkError::ErrorNullCallBlock{12000098, "Null Call block on deserialize."};

}  // namespace ashvale

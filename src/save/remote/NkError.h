#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace ashvale {

// An enumeration value of the remote storage client: an id and its text, compared by id. A value
// also carries why it was made: whether it is worth reporting, the message of the exception it
// came from, and the gRPC and HTTP status codes of a failed game-server call. Every value made
// from an id and a text registers itself under its id, in a registry that any thread may use;
// a look-up by id finds the one registered last.
class NkErrorEnum {
 public:
  std::int32_t Id = 0;
  std::string Name;
  bool Reportable = false;
  std::string ExceptionMessage;
  std::int32_t NakamaGrpcCode = 0;
  std::int64_t NakamaStatusCode = 0;

  // Equal ids; nothing else is compared.
  bool Equals(const NkErrorEnum& other) const { return Id == other.Id; }
  // A combined hash of the id and the text.
  std::size_t GetHashCode() const;
  const std::string& ToString() const { return Name; }
  // Orders by id.
  int CompareTo(const NkErrorEnum& other) const { return Id < other.Id ? -1 : (Id > other.Id ? 1 : 0); }

 protected:
  NkErrorEnum() = default;
  NkErrorEnum(std::int32_t id, std::string name);
  // The text registered under the id; false when none is.
  static bool Registered(std::int32_t id, std::string& name);
};

// The outcome of every remote-storage operation: one of the 85 entries of the table below, ids
// 12000000 to 12000098 (14 ids in that range have none). The C++ copy keeps everything; the plain
// copy that operations pass between layers is `PlainCopyOf` (id and text only).
class NkError : public NkErrorEnum {
 public:
  // An entry: registers the text under the id.
  NkError(std::int32_t code, std::string msg);

  // The id and the text of rhs; not reportable, no message, status codes 0.
  static NkError PlainCopyOf(const NkError& rhs);
  // A plain copy of err with the flag and the message set.
  static NkError Make(const NkError& err, bool reportable, std::string msg);
  // The value registered under the id; for an id without one, a plain `ErrorNoEntry` (12000047).
  static NkError FromId(std::int32_t id);

  bool Success() const { return Equals(ErrorOk); }
  explicit operator std::int32_t() const { return Id; }

  friend bool operator==(const NkError& a, const NkError& b) { return a.Equals(b); }
  friend std::strong_ordering operator<=>(const NkError& a, const NkError& b) { return a.Id <=> b.Id; }

  static const NkError ErrorOk;
  static const NkError ErrorUnknown;
  static const NkError ErrorUnmarshal;
  static const NkError ErrorNoAccountId;
  static const NkError ErrorOnMarshal;
  static const NkError ErrorCreateResponseBlock;
  static const NkError ErrorSystemAtCapacity;
  static const NkError ErrorNoDbForUserId;
  static const NkError ErrorCannotPrepareRecords;
  static const NkError ErrorNoWorkersAssignedDb;
  static const NkError ErrorGetQuery;
  static const NkError ErrorOpenDb;
  static const NkError ErrorRequestCallValidate;
  static const NkError ErrorRequestContentValidate;
  static const NkError ErrorNoCall;
  static const NkError ErrorOwnQuery;
  static const NkError ErrorGetCollectionCallback;
  static const NkError ErrorOwnCollectionRpc;
  static const NkError ErrorWriteCollectionCallback;
  static const NkError ErrorWriteCollectionRpc;
  static const NkError ErrorNakamaInitApiException;
  static const NkError ErrorNakamaInitException;
  static const NkError ErrorNakamaRpcApiException;
  static const NkError ErrorNakamaRpcException;
  static const NkError ErrorNakamaAuthApiException;
  static const NkError ErrorNakamaAuthException;
  static const NkError ErrorEmptyResponseJson;
  static const NkError ErrorNullEmptyApiVersion;
  static const NkError ErrorNullEmptyAppId;
  static const NkError ErrorNullEmptyPlatform;
  static const NkError ErrorNullEmptyAppVersion;
  static const NkError ErrorNullEmptySdkVersion;
  static const NkError ErrorNullEmptyNimbrelUserId;
  static const NkError ErrorApplicationInfo;
  static const NkError ErrorCallbackAssignException;
  static const NkError ErrorServiceNoSession;
  static const NkError ErrorNoServiceInstance;
  static const NkError ErrorIllegalParameter;
  static const NkError ErrorGetCollectionRpc;
  static const NkError ErrorAlreadyLinked;
  static const NkError ErrorOnCallback;
  static const NkError ErrorNoEntry;
  static const NkError ErrorAddCollectionHash;
  static const NkError ErrorOwnCollectionCallback;
  static const NkError ErrorUnlinkApiException;
  static const NkError ErrorUnlinkException;
  static const NkError ErrorAuthApiException;
  static const NkError ErrorAuthException;
  static const NkError ErrorDeviceLinkApiException;
  static const NkError ErrorDeviceLinkException;
  static const NkError ErrorDeviceUnlinkApiException;
  static const NkError ErrorDeviceUnlinkException;
  static const NkError ErrorLinkDeviceApiException;
  static const NkError ErrorLinkDevceException;
  static const NkError ErrorLinkApiException;
  static const NkError ErrorLinkException;
  static const NkError ErrorNakamaSocketConnect;
  static const NkError ErrorHardDeleteCallback;
  static const NkError ErrorAuthNullSession;
  static const NkError ErrorGetInfoQuery;
  static const NkError ErrorNoSaves;
  static const NkError ErrorNullAuthMethod;
  static const NkError ErrorLastLinkedDevice;
  static const NkError ErrorNoJwt;
  static const NkError ErrorCallerTimeout;
  static const NkError ErrorAuthLinkException;
  static const NkError ErrorAuthUnlinkException;
  static const NkError ErrorSocketConnecting;
  static const NkError ErrorCancelRequested;
  static const NkError ErrorIClientExists;
  static const NkError ErrorNoDataRecordToOwn;
  static const NkError ErrorNoConnectionInstance;
  static const NkError ErrorGetMyOwnersCallback;
  static const NkError ErrorQueueRace;
  static const NkError ErrorPaused;
  static const NkError ErrorGetMyOwnersRpc;
  static const NkError ErrorGetCollectionInfoRpc;
  static const NkError ErrorGetCollectionInfoCallback;
  static const NkError ErrorHardDeleteRPC;
  static const NkError ErrorGetUserStoreRpc;
  static const NkError ErrorGetUserStoreCallback;
  static const NkError ErrorNoAuthType;
  static const NkError ErrorImportWrite;
  static const NkError ErrorNullRpcResult;
  static const NkError ErrorNullCallBlock;
};

}  // namespace ashvale

template <>
struct std::hash<ashvale::NkError> {
  std::size_t operator()(const ashvale::NkError& error) const { return error.GetHashCode(); }
};

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "save/INkStorageService.h"
#include "save/remote/NkConf.h"
#include "save/remote/NkError.h"
#include "save/remote/NkStorageMessage.h"
#include "save/remote/NkStorageSession.h"

namespace ashvale {

// The one entry through which cloud save uses the remote storage client. It validates and applies
// the client configuration, sets the sign-in identities, connects, and runs the record calls of the
// storage service, turning their answers into plain values and updating the ownership state
// (`NkOwner`) from each answer before the result is delivered. It keeps no connection state: every
// operation looks the service up in the service locator when it runs. Main thread only.
class NkStorageUtility {
 public:
  using Clock = std::chrono::system_clock;
  using TimePoint = Clock::time_point;
  using AuthType = NkStorageSession::AuthType;
  using KeyList = std::optional<std::vector<std::string>>;
  using Hashes = std::map<std::string, std::string>;

  // The extended catalogue entry of one stored record; the record's key is its dictionary key.
  struct CatalogEntry {
    std::string Md5;
    std::string Owner;
    std::string AppVersion;
    std::string Key;
    TimePoint Touched{};
  };
  struct StoredValue {
    std::string Value;
    std::string Hash;
    bool operator==(const StoredValue&) const = default;
  };
  struct OwnerEvent {
    std::string UserId;
    std::string Stamp;
    std::int64_t Count = 0;
  };

  // The results of the record operations, in the order of their values; `Start` is the UTC time at
  // which the operation began. A callback gets a result of its own.
  struct WriteResult {
    NkError Error = NkError::PlainCopyOf(NkError::ErrorUnknown);
    Hashes Written;  // key to the hash the server stored
    TimePoint Start{};
  };
  struct StatusResult {
    NkError Error = NkError::PlainCopyOf(NkError::ErrorUnknown);
    int Count = 0;
    std::string UserId;
    TimePoint Start{};
  };
  struct CatalogResult {
    NkError Error = NkError::PlainCopyOf(NkError::ErrorUnknown);
    Hashes Catalog;
    std::string UserId;
    TimePoint Start{};
  };
  struct CatalogExResult {
    NkError Error = NkError::PlainCopyOf(NkError::ErrorUnknown);
    std::map<std::string, CatalogEntry> Catalog;
    std::string UserId;
    TimePoint Start{};
  };
  struct OwnersResult {
    NkError Error = NkError::PlainCopyOf(NkError::ErrorUnknown);
    std::vector<OwnerEvent> Owners;
    TimePoint Start{};
  };
  struct SetResult {
    NkError Error = NkError::PlainCopyOf(NkError::ErrorUnknown);
    std::map<std::string, StoredValue> Values;
    TimePoint Start{};
  };
  struct UserStoreResult {
    NkError Error = NkError::PlainCopyOf(NkError::ErrorUnknown);
    std::uint32_t Destination = 0;
    std::uint32_t Disposition = 0;
    std::uint32_t GamesparksStamp = 0;
    std::uint32_t NakamaStamp = 0;
  };
  struct TimedResult {
    NkError Error = NkError::PlainCopyOf(NkError::ErrorUnknown);
    TimePoint Start{};
  };

  template <class Result>
  using Callback = std::function<void(const Result& result)>;

  // The storage service registered in the service locator; none when there is none.
  static INkStorageService* ApiInstance();

  // Validates the configuration field by field and applies it to the service; the first check that
  // fails writes its message to the storage log and gives ErrorIllegalParameter.
  NkError Initialize(const NkConf& conf);
  NkError MakeClient();
  // Forgets the cached session token, then makes the client.
  NkError MakeClientClearToken();
  static NkError SetAuthenticatingId(const std::string& token, AuthType type);
  static NkError SetSuid(const std::string& suid);
  static NkError SetDeviceId(const std::string& deviceId);
  // Ends a sign-in: no socket reconnect, no cached token, no identity, the ownership state reset,
  // the session dropped.
  static void WipeLocalCredentials();
  static void EndUserSession() { WipeLocalCredentials(); }
  static void Invalidate();
  static void SetRetryConnect(bool retrySocket);
  static NkError UseSocketData(bool toggle);
  void SetLogging(const std::string& sink, int port);
  void SetNotifyDisconnect(std::function<void()> cb);
  NkError SetWriteFailNotification(NkStorageSession::WriteFailCallback cb);
  NkError SetActiveDeviceNotification(NkStorageSession::ActiveDeviceCallback cb);
  NkError SetConnectStatusNotification(NkStorageSession::ConnectStatusCallback cb);
  // The in-house user id the session's request header carries.
  static std::pair<NkError, std::string> SessionSuid();
  // MD5 of the trimmed value: the form in which the store reports record hashes.
  static std::string HashLocalValue(const std::string& value);
  // The text re-written with indentation; "Message Cannot Parse" when it is not JSON.
  static std::string FmtJson(const std::string& json);
  std::string WhoAmI();
  static void Log(const std::string& msg);

  platform::Task<NkError> Connect(std::string context);
  static platform::Task<NkError> LinkConnect(std::string authToken, AuthType authType, NkRetry autoRetry,
                                             NkCanceller canceller);

  platform::Task<WriteResult> PostSetToStorage(std::map<std::string, std::string> kvSet,
                                               Callback<WriteResult> cb = nullptr, NkRetry autoRetry = nullptr,
                                               NkCanceller canceller = {});
  platform::Task<StatusResult> GetStorageStatus(Callback<StatusResult> cb = nullptr, NkRetry autoRetry = nullptr,
                                                NkCanceller canceller = {});
  // Writes the initialisation record, takes ownership and reads the status; stops at the first
  // step that fails and gives its error.
  platform::Task<NkError> StatusWrite();
  platform::Task<CatalogResult> GetStorageCatalog(KeyList keys, Callback<CatalogResult> cb = nullptr,
                                                  NkRetry autoRetry = nullptr, NkCanceller canceller = {});
  platform::Task<CatalogExResult> GetStorageCatalogEx(KeyList keys, Callback<CatalogExResult> cb = nullptr,
                                                      NkRetry autoRetry = nullptr, NkCanceller canceller = {});
  platform::Task<OwnersResult> GetOwners(Callback<OwnersResult> cb = nullptr, NkRetry autoRetry = nullptr,
                                         NkCanceller canceller = {});
  platform::Task<SetResult> GetStorageSet(KeyList keys, Callback<SetResult> cb = nullptr, NkRetry autoRetry = nullptr,
                                          NkCanceller canceller = {});
  platform::Task<UserStoreResult> GetUserStore(std::string token, std::uint32_t tokenType,
                                               Callback<UserStoreResult> cb = nullptr, NkRetry autoRetry = nullptr,
                                               NkCanceller canceller = {});
  // Deletes records by overwriting each stored one of the keys (all, without a list) with "{}".
  platform::Task<NkError> DeleteValues(KeyList keys, NkRetry autoRetry = nullptr, NkCanceller canceller = {});
  platform::Task<TimedResult> HardDelete(Callback<TimedResult> cb = nullptr, NkRetry autoRetry = nullptr,
                                         NkCanceller canceller = {});
  platform::Task<TimedResult> SetOwnership(Callback<TimedResult> cb = nullptr, NkRetry autoRetry = nullptr,
                                           NkCanceller canceller = {});

  // The last configuration Initialize accepted.
  const std::optional<NkConf>& Setup() const { return m_setup; }

  // The key and text of the record StatusWrite writes.
  static constexpr const char* kInitializationRecordKey = "InitializationRecord";
  static std::string InitializationRecord(TimePoint stamp);

  // The end-of-operation timing hook of every record operation: measures it and writes nothing.
  static void LogEndTime(const char* name, TimePoint start);

 private:
  std::optional<NkConf> m_setup;
};

}  // namespace ashvale

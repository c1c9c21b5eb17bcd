#include "save/NkStorageUtility.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/ServiceLocator.h"
#include "platform/engine/Engine.h"
#include "save/remote/NkJson.h"
#include "save/remote/NkMd5.h"
#include "save/remote/NkOwner.h"

namespace ashvale {

using platform::Task;

namespace {

constexpr std::string_view kBlank = " \t\r\n\v\f";

bool IsBlank(const std::optional<std::string>& s) {
  return !s || s->find_first_not_of(kBlank) == std::string::npos;
}

std::string Trimmed(const std::optional<std::string>& s) {
  if (IsBlank(s)) return {};
  const std::size_t first = s->find_first_not_of(kBlank);
  return s->substr(first, s->find_last_not_of(kBlank) - first + 1);
}

NkError Plain(const NkError& error) {
  return NkError::PlainCopyOf(error);
}

NkStorageUtility::TimePoint FromUnixMillis(std::int64_t millis) {
  return NkStorageUtility::TimePoint(std::chrono::milliseconds(millis));
}

// Whether the answer's call block carries the code of `error` (an answer without one does not).
template <class Answer>
bool CodeIs(const Answer& answer, const NkError& error) {
  return answer.Call && answer.Call->ErrorCode == error.Id;
}

NkStorageSession* SessionOf(INkStorageService* service) {
  return service ? service->GetSession() : nullptr;
}

// The steps every record operation shares. `result` holds the start time and the empty values.
// Without a service, or cancelled before the call, the result goes back as it is with that error.
// The caller's callback gets a result of its own, converted the same way, and never touches the
// ownership state; the ownership update (`own`) runs here, before the result is delivered.
template <class Answer, class Result, class CallService, class Convert, class Own>
Task<Result> RecordOperation(const char* name, Result result, NkCanceller canceller,
                             NkStorageUtility::Callback<Result> cb, CallService callService, Convert convert, Own own) {
  if (canceller.IsCancellationRequested()) {
    result.Error = Plain(NkError::ErrorCancelRequested);
    co_return result;
  }
  INkStorageService* service = NkStorageUtility::ApiInstance();
  if (!service) {
    result.Error = Plain(NkError::ErrorNoServiceInstance);
    co_return result;
  }
  NkCompleted<Answer> completed;
  if (cb) {
    completed = [cb, convert, empty = result](const Answer& answer) {
      Result own = empty;
      own.Error = answer.Error;
      convert(answer, own);
      cb(own);
      return 0;
    };
  }
  const Answer answer = co_await callService(*service, std::move(completed), canceller);
  result.Error = answer.Error;
  convert(answer, result);
  own(answer);
  if constexpr (requires(Result r) { r.Start; }) NkStorageUtility::LogEndTime(name, result.Start);
  co_return result;
}

// "2026-12-28T17:41:05.123Z"
std::string UtcStamp(NkStorageUtility::TimePoint t) {
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis % 1000));
  return text;
}

}  // namespace

INkStorageService* NkStorageUtility::ApiInstance() {
  ServiceLocator& locator = ServiceLocator::Instance();
  if (!locator.HasService<INkStorageService>()) return nullptr;
  return &locator.GetService<INkStorageService>();
}

NkError NkStorageUtility::Initialize(const NkConf& conf) {
  INkStorageService* service = ApiInstance();
  if (!service) return Plain(NkError::ErrorNoServiceInstance);
  const auto refuse = [service](const std::string& message) {
    service->StorageLog(message, NkStorageSession::LogLevel::Info);
    return Plain(NkError::ErrorIllegalParameter);
  };
  // Read as unsigned: a negative port is a very large one.
  if (static_cast<std::uint32_t>(conf.ServerPort) >= 65536u)
    return refuse("Illegal  Nakama port number: " + std::to_string(conf.ServerPort));
  if (IsBlank(conf.ServerName)) return refuse("Empty Nakama server name");
  if (IsBlank(conf.ServerKey)) return refuse("Empty Nakama server key");
  if (NkError set = service->SetServerInfo(*conf.ServerName, conf.ServerPort, *conf.ServerKey, conf.IsHttps);
      !set.Success())
    return set;
  if (IsBlank(conf.ApiVersion)) return refuse("Empty API version");
  if (IsBlank(conf.AppId)) return refuse("Empty appId");
  if (IsBlank(conf.AppVersion)) return refuse("Empty app version");
  if (IsBlank(conf.Platform)) return refuse("Empty plaform");
  if (IsBlank(conf.NimbrelUserId)) return refuse("Empty SUID");
  if (NkError set = service->SetApplicationInfo(*conf.ApiVersion, *conf.AppId, *conf.AppVersion, *conf.Platform,
                                                *conf.NimbrelUserId);
      !set.Success())
    return set;
  if (IsBlank(conf.DeviceId)) return refuse("Empty Device Id");
  if (NkError set = service->SetDeviceId(*conf.DeviceId); !set.Success()) return set;
  if (conf.LogCb) (void)service->SetDiagnosticLog(static_cast<NkStorageSession::LogLevel>(conf.LogLevel), conf.LogCb);
  m_setup = conf;
  return Plain(NkError::ErrorOk);
}

NkError NkStorageUtility::MakeClient() {
  INkStorageService* service = ApiInstance();
  if (!service) return Plain(NkError::ErrorNoServiceInstance);
  return service->MakeClient();
}

NkError NkStorageUtility::MakeClientClearToken() {
  INkStorageService* service = ApiInstance();
  if (!service) return Plain(NkError::ErrorNoServiceInstance);
  service->SetNakamaJWT("");
  return service->MakeClient();
}

NkError NkStorageUtility::SetAuthenticatingId(const std::string& token, AuthType type) {
  INkStorageService* service = ApiInstance();
  if (!service) return Plain(NkError::ErrorNoServiceInstance);
  NkStorageSession* session = service->GetSession();
  if (!session) return Plain(NkError::ErrorServiceNoSession);
  session->AuthenticatingId = token;
  session->AuthenticationType = type;
  return Plain(NkError::ErrorOk);
}

NkError NkStorageUtility::SetSuid(const std::string& suid) {
  INkStorageService* service = ApiInstance();
  if (!service) return Plain(NkError::ErrorNoServiceInstance);
  NkStorageSession* session = service->GetSession();
  if (!session) return Plain(NkError::ErrorServiceNoSession);
  if (!session->RequestHeader) return Plain(NkError::ErrorNoCall);
  session->RequestHeader->NimbrelUserId = suid;
  NkOwner::SetAppSuid(suid);
  return Plain(NkError::ErrorOk);
}

NkError NkStorageUtility::SetDeviceId(const std::string& deviceId) {
  INkStorageService* service = ApiInstance();
  if (!service) return Plain(NkError::ErrorNoServiceInstance);
  NkStorageSession* session = service->GetSession();
  if (!session) return Plain(NkError::ErrorServiceNoSession);
  session->DeviceId = deviceId;
  return Plain(NkError::ErrorOk);
}

void NkStorageUtility::WipeLocalCredentials() {
  NkStorageSession* session = SessionOf(ApiInstance());
  if (!session) return;
  if (session->ConnectionInstance) session->ConnectionInstance->RetrySocketConnect = false;
  if (platform::Engine* engine = platform::Engine::Current()) {
    engine->credentials().SetString(NkStorageSession::PrefKeyName, "");
    engine->credentials().Save();
  }
  session->AuthenticationType = AuthType::None;
  session->AuthenticatingId.clear();
  NkOwner::ResetStatus();
  session->Invalidate("WipeLocalCredentials");
}

void NkStorageUtility::Invalidate() {
  if (NkStorageSession* session = SessionOf(ApiInstance())) session->Invalidate("NkStorageUtility");
}

void NkStorageUtility::SetRetryConnect(bool retrySocket) {
  if (INkStorageService* service = ApiInstance()) (void)service->SetRetryConnect(retrySocket);
}

NkError NkStorageUtility::UseSocketData(bool toggle) {
  INkStorageService* service = ApiInstance();
  if (!service) return Plain(NkError::ErrorNoServiceInstance);
  return service->UseSocket(toggle);
}

void NkStorageUtility::SetLogging(const std::string& sink, int port) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  engine->preferences().SetString(NkStorageSession::IssueLogSinkKey, sink);
  engine->preferences().SetInt(NkStorageSession::IssueLogSinkPort, port);
  engine->preferences().SaveSoon();
}

void NkStorageUtility::SetNotifyDisconnect(std::function<void()> cb) {
  if (NkStorageSession* session = SessionOf(ApiInstance())) session->NotifyDisconnect = std::move(cb);
}

NkError NkStorageUtility::SetWriteFailNotification(NkStorageSession::WriteFailCallback cb) {
  INkStorageService* service = ApiInstance();
  if (!service) return Plain(NkError::ErrorNoServiceInstance);
  return service->SetWriteFailNotification(std::move(cb));
}

NkError NkStorageUtility::SetActiveDeviceNotification(NkStorageSession::ActiveDeviceCallback cb) {
  INkStorageService* service = ApiInstance();
  if (!service) return Plain(NkError::ErrorNoServiceInstance);
  return service->SetActiveDeviceNotification(std::move(cb));
}

NkError NkStorageUtility::SetConnectStatusNotification(NkStorageSession::ConnectStatusCallback cb) {
  INkStorageService* service = ApiInstance();
  if (!service) return Plain(NkError::ErrorNoServiceInstance);
  return service->SetConnectStatusNotification(std::move(cb));
}

std::pair<NkError, std::string> NkStorageUtility::SessionSuid() {
  INkStorageService* service = ApiInstance();
  if (!service) return {Plain(NkError::ErrorNoServiceInstance), ""};
  NkStorageSession* session = service->GetSession();
  if (!session) return {Plain(NkError::ErrorServiceNoSession), ""};
  const std::string suid = session->RequestHeader ? session->RequestHeader->NimbrelUserId : std::string();
  if (IsBlank(suid)) return {Plain(NkError::ErrorUnknown), suid};
  return {Plain(NkError::ErrorOk), suid};
}

std::string NkStorageUtility::HashLocalValue(const std::string& value) {
  return NkMd5(Trimmed(value));
}

std::string NkStorageUtility::FmtJson(const std::string& json) {
  try {
    return nk_json::Parse(json, "the text").dump(2);
  } catch (const std::exception&) {
    return "Message Cannot Parse";
  }
}

std::string NkStorageUtility::WhoAmI() {
  INkStorageService* service = ApiInstance();
  if (!service) return "Not set up: null service instance";
  NkStorageSession* session = service->GetSession();
  if (!session) return "[Not set up: null session for service instance]";
  constexpr const char* kNoHeader = "[RequestHeader not yet defined]";
  const std::string device = session->DeviceId ? *session->DeviceId : "[DeviceId not yet defined]";
  const std::string suid = session->RequestHeader && !session->RequestHeader->NimbrelUserId.empty()
                               ? session->RequestHeader->NimbrelUserId
                               : kNoHeader;
  const std::string authenticating = session->AuthenticatingId.empty() ? kNoHeader : session->AuthenticatingId;
  return "Whoami:\n         Device ID = " + device + "\n   NimbrelUserId = " + suid +
         "\n Authenticating Id = " + authenticating;
}

void NkStorageUtility::Log(const std::string& msg) {
  if (INkStorageService* service = ApiInstance()) service->StorageLog(msg, NkStorageSession::LogLevel::Info);
}

void NkStorageUtility::LogEndTime(const char* /*name*/, TimePoint start) {
  [[maybe_unused]] const auto elapsed = Clock::now() - start;
}

Task<NkError> NkStorageUtility::Connect(std::string context) {
  INkStorageService* service = ApiInstance();
  if (!service) return Task<NkError>::FromResult(Plain(NkError::ErrorNoServiceInstance));
  return service->UpdateAuth(std::move(context), false, nullptr, {});
}

Task<NkError> NkStorageUtility::LinkConnect(std::string authToken, AuthType authType, NkRetry autoRetry,
                                            NkCanceller canceller) {
  INkStorageService* service = ApiInstance();
  if (!service) return Task<NkError>::FromResult(Plain(NkError::ErrorAuthNullSession));
  return service->LinkConnect(std::move(authToken), authType, std::move(autoRetry), std::move(canceller));
}

Task<NkStorageUtility::WriteResult> NkStorageUtility::PostSetToStorage(std::map<std::string, std::string> kvSet,
                                                                       Callback<WriteResult> cb, NkRetry autoRetry,
                                                                       NkCanceller canceller) {
  WriteResult empty;
  empty.Start = Clock::now();
  if (canceller.IsCancellationRequested()) {
    empty.Error = Plain(NkError::ErrorCancelRequested);
    co_return empty;
  }
  INkStorageService* service = ApiInstance();
  if (!service) {
    empty.Error = Plain(NkError::ErrorNoServiceInstance);
    co_return empty;
  }
  std::size_t length = 0;
  for (const auto& [key, value] : kvSet) length += key.size() + value.size();
  service->StorageLog("Posting dictionary with " + std::to_string(kvSet.size()) + " elements and total string length " +
                          std::to_string(length),
                      NkStorageSession::LogLevel::Info);
  // Every record is sent as given: no duplicate filter on this path. The values cloud save sends
  // are compressed already; the flag stays false for them too.
  NkWriteCollection records;
  for (auto& [key, value] : kvSet) records.insert_or_assign(key, NkReqWrite::Kv(key, std::move(value), false, false));
  WriteResult result = co_await RecordOperation<NkRespWrite>(
      "PostSetToStorage", std::move(empty), canceller, std::move(cb),
      [records = std::move(records), autoRetry](INkStorageService& s, NkCompleted<NkRespWrite> completed,
                                                NkCanceller c) {
        return s.WriteCollection(records, false, std::move(completed), autoRetry, std::move(c));
      },
      [](const NkRespWrite& answer, WriteResult& out) {
        if (!answer.Error.Success() || !answer.Content || !answer.Content->Records) return;
        for (const auto& [key, hash] : *answer.Content->Records) out.Written[key] = hash.value_or("");
      },
      [](const NkRespWrite&) {});
  if (result.Error.Success()) (void)SessionSuid();
  co_return result;
}

Task<NkStorageUtility::StatusResult> NkStorageUtility::GetStorageStatus(Callback<StatusResult> cb, NkRetry autoRetry,
                                                                        NkCanceller canceller) {
  StatusResult empty;
  empty.Start = Clock::now();
  return RecordOperation<NkRespGetInfo>(
      "GetStorageStatus", std::move(empty), canceller, std::move(cb),
      [autoRetry](INkStorageService& s, NkCompleted<NkRespGetInfo> completed, NkCanceller c) {
        return s.GetCollectionInfo(std::move(completed), autoRetry, std::move(c));
      },
      [](const NkRespGetInfo& answer, StatusResult& out) {
        if (!answer.Error.Success() || !answer.Content) return;
        out.Count = answer.Content->KeyCount;
        out.UserId = answer.Content->NimbrelUserId.value_or("");
      },
      [](const NkRespGetInfo& answer) {
        if (answer.Error.Success() && answer.Content) {
          NkOwner::SetStatus(answer.Content->NimbrelUserId.value_or(""), answer.Content->KeyCount, "GetCollectionInfo");
          NkOwner::SetStateTime(answer.Content->Updated);
        }
        if (CodeIs(answer, NkError::ErrorNoSaves)) NkOwner::SetEmpty("GetCollectionInfoNoSaves");
      });
}

namespace {

// The catalogue's user id comes from the answer's content even when the call failed.
std::string CollectionUser(const NkRespGet& answer) {
  return answer.Content ? answer.Content->NimbrelUserId.value_or("") : std::string();
}

void OwnFromCatalog(const NkRespGet& answer) {
  if (answer.Error.Success() && answer.Content) {
    NkOwner::SetStateTime(answer.Content->Updated);
    NkOwner::SetStatus(answer.Content->NimbrelUserId.value_or(""), "GetCollection");
  }
  if (CodeIs(answer, NkError::ErrorNoSaves)) NkOwner::SetEmpty("GetCollectionNoSaves");
}

}  // namespace

Task<NkStorageUtility::CatalogResult> NkStorageUtility::GetStorageCatalog(KeyList keys, Callback<CatalogResult> cb,
                                                                          NkRetry autoRetry, NkCanceller canceller) {
  CatalogResult empty;
  empty.Start = Clock::now();
  return RecordOperation<NkRespGet>(
      "GetStorageCatalog", std::move(empty), canceller, std::move(cb),
      [keys = std::move(keys), autoRetry](INkStorageService& s, NkCompleted<NkRespGet> completed, NkCanceller c) {
        return s.GetCollection(keys.value_or(std::vector<std::string>{}), true, true, false, std::nullopt, std::move(completed),
                               autoRetry, std::move(c));
      },
      [](const NkRespGet& answer, CatalogResult& out) {
        out.UserId = CollectionUser(answer);
        if (!answer.Error.Success() || !answer.Content || !answer.Content->Records) return;
        for (const auto& [key, record] : *answer.Content->Records)
          out.Catalog[key] = record ? record->Hash.value_or("") : std::string();
      },
      OwnFromCatalog);
}

Task<NkStorageUtility::CatalogExResult> NkStorageUtility::GetStorageCatalogEx(KeyList keys,
                                                                              Callback<CatalogExResult> cb,
                                                                              NkRetry autoRetry,
                                                                              NkCanceller canceller) {
  CatalogExResult empty;
  empty.Start = Clock::now();
  return RecordOperation<NkRespGet>(
      "GetStorageCatalogEx", std::move(empty), canceller, std::move(cb),
      [keys = std::move(keys), autoRetry](INkStorageService& s, NkCompleted<NkRespGet> completed, NkCanceller c) {
        return s.GetCollection(keys.value_or(std::vector<std::string>{}), true, true, false, std::nullopt, std::move(completed),
                               autoRetry, std::move(c));
      },
      [](const NkRespGet& answer, CatalogExResult& out) {
        out.UserId = CollectionUser(answer);
        if (!answer.Error.Success() || !answer.Content || !answer.Content->Records) return;
        for (const auto& [key, record] : *answer.Content->Records) {
          if (IsBlank(key) || !record) continue;
          CatalogEntry entry;
          entry.Md5 = Trimmed(record->Hash);
          entry.Owner = Trimmed(record->WritingNimbrelUserId);
          entry.AppVersion = Trimmed(record->AppVersion);
          entry.Touched = FromUnixMillis(record->Updated);
          out.Catalog.emplace(key, std::move(entry));
        }
      },
      OwnFromCatalog);
}

Task<NkStorageUtility::OwnersResult> NkStorageUtility::GetOwners(Callback<OwnersResult> cb, NkRetry autoRetry,
                                                                 NkCanceller canceller) {
  OwnersResult empty;
  empty.Start = Clock::now();
  return RecordOperation<NkRespMyOwners>(
      "GetOwners", std::move(empty), canceller, std::move(cb),
      [autoRetry](INkStorageService& s, NkCompleted<NkRespMyOwners> completed, NkCanceller c) {
        return s.GetMyOwners(std::move(completed), autoRetry, std::move(c));
      },
      [](const NkRespMyOwners& answer, OwnersResult& out) {
        if (!answer.Error.Success() || !answer.Content || !answer.Content->Events) return;
        for (const auto& event : *answer.Content->Events) {
          if (!event) continue;
          out.Owners.push_back({event->Suid.value_or(""), event->Stamp.value_or(""), event->Count});
        }
      },
      [](const NkRespMyOwners& answer) {
        if (CodeIs(answer, NkError::ErrorNoSaves)) NkOwner::SetEmpty("GetOwnersNoSaves");
      });
}

Task<NkStorageUtility::SetResult> NkStorageUtility::GetStorageSet(KeyList keys, Callback<SetResult> cb,
                                                                  NkRetry autoRetry, NkCanceller canceller) {
  SetResult empty;
  empty.Start = Clock::now();
  return RecordOperation<NkRespGet>(
      "GetStorageSet", std::move(empty), canceller, std::move(cb),
      [keys = std::move(keys), autoRetry](INkStorageService& s, NkCompleted<NkRespGet> completed, NkCanceller c) {
        return s.GetCollection(keys.value_or(std::vector<std::string>{}), false, true, false, std::nullopt, std::move(completed),
                               autoRetry, std::move(c));
      },
      [](const NkRespGet& answer, SetResult& out) {
        if (!answer.Error.Success() || !answer.Content || !answer.Content->Records) return;
        for (const auto& [key, record] : *answer.Content->Records) {
          if (!record) continue;
          out.Values[key] = StoredValue{record->Value.value_or(""), record->Hash.value_or("")};
        }
      },
      [](const NkRespGet& answer) {
        if (answer.Error.Success() && answer.Content)
          NkOwner::SetStatus(answer.Content->NimbrelUserId.value_or(""), "GetCollectionKeys");
        if (CodeIs(answer, NkError::ErrorNoSaves)) NkOwner::SetEmpty("GetCollectionKeysNoSaves");
        // Whatever the error, but only from an answer that tells an update time: an unreadable or
        // failed one would otherwise put the last known write back to 1970.
        if (answer.Content && answer.Content->Updated != 0) NkOwner::SetStateTime(answer.Content->Updated);
      });
}

Task<NkStorageUtility::UserStoreResult> NkStorageUtility::GetUserStore(std::string token, std::uint32_t tokenType,
                                                                       Callback<UserStoreResult> cb,
                                                                       NkRetry autoRetry, NkCanceller canceller) {
  UserStoreResult empty;
  if (canceller.IsCancellationRequested()) {
    empty.Error = Plain(NkError::ErrorCancelRequested);
    empty.Disposition = NkRespUserStore::Throttled;
    return Task<UserStoreResult>::FromResult(std::move(empty));
  }
  INkStorageService* service = ApiInstance();
  if (service && !service->GetSession()) {
    empty.Error = Plain(NkError::ErrorServiceNoSession);
    return Task<UserStoreResult>::FromResult(std::move(empty));
  }
  return RecordOperation<NkRespUserStore>(
      "GetUserStore", std::move(empty), canceller, std::move(cb),
      [token = std::move(token), tokenType, autoRetry](INkStorageService& s, NkCompleted<NkRespUserStore> completed,
                                                       NkCanceller c) {
        return s.GetUserStore(token, tokenType, std::move(completed), autoRetry, std::move(c));
      },
      [](const NkRespUserStore& answer, UserStoreResult& out) {
        if (!answer.Error.Success() || !answer.Content) return;
        out.Destination = answer.Content->Destination;
        out.Disposition = answer.Content->Disposition;
        out.GamesparksStamp = answer.Content->GamesparksStamp;
        out.NakamaStamp = answer.Content->NakamaStamp;
      },
      [](const NkRespUserStore&) {});
}

Task<NkStorageUtility::TimedResult> NkStorageUtility::HardDelete(Callback<TimedResult> cb, NkRetry autoRetry,
                                                                 NkCanceller canceller) {
  TimedResult empty;
  empty.Start = Clock::now();
  return RecordOperation<NkRespSimple>(
      "HardDelete", std::move(empty), canceller, std::move(cb),
      [autoRetry](INkStorageService& s, NkCompleted<NkRespSimple> completed, NkCanceller c) {
        return s.HardDelete(std::move(completed), autoRetry, std::move(c));
      },
      [](const NkRespSimple&, TimedResult&) {},
      [](const NkRespSimple& answer) {
        if (answer.Error.Success()) NkOwner::SetEmpty("HardDeleteSuccess");
      });
}

Task<NkStorageUtility::TimedResult> NkStorageUtility::SetOwnership(Callback<TimedResult> cb, NkRetry autoRetry,
                                                                   NkCanceller canceller) {
  TimedResult empty;
  empty.Start = Clock::now();
  return RecordOperation<NkRespSimple>(
      "SetOwnership", std::move(empty), canceller, std::move(cb),
      [autoRetry](INkStorageService& s, NkCompleted<NkRespSimple> completed, NkCanceller c) {
        return s.SetStorageOwnership(std::move(completed), autoRetry, std::move(c));
      },
      [](const NkRespSimple&, TimedResult&) {},
      [](const NkRespSimple& answer) {
        if (CodeIs(answer, NkError::ErrorNoDataRecordToOwn)) NkOwner::SetEmpty("NoUserRecordOnOwnership");
        if (answer.Error.Success()) NkOwner::SetOwned("SetStorageOwnership");
      });
}

std::string NkStorageUtility::InitializationRecord(TimePoint stamp) {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["stamp"] = UtcStamp(stamp);
  record["api_version"] = NkSdkVersion::Version();
  std::string appId, appVersion, platformName;
  if (platform::Engine* engine = platform::Engine::Current()) {
    appId = engine->application().identifier;
    appVersion = engine->application().version;
    platformName = engine->application().platform;
  }
  record["app_id"] = appId;
  record["app_version"] = appVersion;
  record["platform"] = platformName;
  return nlohmann::ordered_json{{"initialization_record", std::move(record)}}.dump(2);
}

Task<NkError> NkStorageUtility::StatusWrite() {
  const WriteResult written = co_await PostSetToStorage({{kInitializationRecordKey, InitializationRecord(Clock::now())}});
  if (!written.Error.Success()) {
    Log("Error writing initial record " + written.Error.ToString());
    co_return written.Error;
  }
  const TimedResult owned = co_await SetOwnership();
  if (!owned.Error.Success()) {
    Log("Error writing ownership log " + owned.Error.ToString());
    co_return owned.Error;
  }
  const StatusResult status = co_await GetStorageStatus();
  if (!status.Error.Success()) Log("Error returning status " + status.Error.ToString());
  co_return status.Error;
}

Task<NkError> NkStorageUtility::DeleteValues(KeyList keys, NkRetry autoRetry, NkCanceller canceller) {
  if (canceller.IsCancellationRequested()) co_return Plain(NkError::ErrorCancelRequested);
  const CatalogResult catalog = co_await GetStorageCatalog(std::move(keys), nullptr, autoRetry, canceller);
  if (!catalog.Error.Success()) co_return catalog.Error;
  // Overwritten rather than removed; one write even when none of the keys is stored.
  std::map<std::string, std::string> cleared;
  for (const auto& [key, hash] : catalog.Catalog) cleared.emplace(key, "{}");
  const WriteResult written = co_await PostSetToStorage(std::move(cleared));
  co_return written.Error;
}

}  // namespace ashvale

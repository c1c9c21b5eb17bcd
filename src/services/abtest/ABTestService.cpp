#include "services/abtest/ABTestService.h"

#include <algorithm>
#include <any>
#include <exception>
#include <utility>

#include "app/ApplicationInfo.h"
#include "app/Context.h"
#include "app/ContextValueTypes.h"
#include "core/QVCoreErrors.h"
#include "core/QVExceptionHelper.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

namespace {

constexpr const char* kAccepted = "ACCEPTED";
constexpr const char* kAssigned = "ASSIGNED";
constexpr const char* kRejected = "REJECTED";
constexpr const char* kPlatform = "android";

template <class T>
const T* ContextValue(const char* key) {
  return Context::GetInstance().GetDataAs<T>(ABTestServiceConsts::ContextName, key);
}

// Wraps a member handler so that an answer arriving after the service is gone is dropped.
template <class Arg>
std::function<void(const Arg&)> Guarded(const std::shared_ptr<ABTestService*>& alive,
                                        void (ABTestService::*handler)(const Arg&)) {
  std::weak_ptr<ABTestService*> weak = alive;
  return [weak, handler](const Arg& arg) {
    if (const std::shared_ptr<ABTestService*> self = weak.lock()) ((*self)->*handler)(arg);
  };
}

}  // namespace

bool ABTestServiceContextDef::Validate(std::string& message) {
  Context& context = Context::GetInstance();
  const std::string name = ABTestServiceConsts::ContextName;
  if (!context.HasContext(name)) {
    message = "Context " + name + "is missing.";
    return false;
  }
  std::string bad;
  auto check = [&](const char* key, bool typeOk) {
    if (context.ContainsData(name, key) && !typeOk) bad += std::string("Invalid:") + key + ",";
  };
  check(ABTestServiceConsts::KeyRegisterTimeLimit, ContextValue<std::int64_t>(ABTestServiceConsts::KeyRegisterTimeLimit));
  check(ABTestServiceConsts::KeyForceDisable, ContextValue<bool>(ABTestServiceConsts::KeyForceDisable));
  check(ABTestServiceConsts::KeyImplementations,
        ContextValue<ABTestImplementations>(ABTestServiceConsts::KeyImplementations));
  if (bad.empty()) return true;
  message = "Problem on context parameters : [" + name + "]: " + bad;
  return false;
}

ABTestService::ABTestService(ABTestServerSettings server, Clock clock)
    : AbstractService(std::make_unique<ABTestServiceContextDef>()),
      m_server(std::move(server)),
      m_clock(std::move(clock)),
      m_log(Logger::Factory::Create<ABTestService>()),
      m_alive(std::make_shared<ABTestService*>(this)) {}

ABTestService::~ABTestService() = default;

std::int64_t ABTestService::Now() const { return m_clock ? m_clock() : RestBaseRequest::CurrentUnixSeconds(); }

TestImplPolicy ABTestService::Policy() const {
  const TestImplPolicy* policy = ContextValue<TestImplPolicy>(ABTestServiceConsts::KeyPolicy);
  return policy ? *policy : TestImplPolicy::Strict;
}

void ABTestService::Awake() {
  if (const auto* implementations = ContextValue<ABTestImplementations>(ABTestServiceConsts::KeyImplementations)) {
    for (const auto& implementation : *implementations)
      if (implementation) m_testImplMap[implementation->TestSlug()] = implementation;
    m_log.Info("Read KEY__TEST_IMPLEMENTATIONS from context with {0} implementations.", implementations->size());
  }
  m_isAbTestLoading = false;
  m_isAbTestLoaded = false;
  if (!m_apiAdapter) {
    const float* timeout = ContextValue<float>(ABTestServiceConsts::KeyTimeout);
    const float seconds = timeout ? *timeout : ABTestServiceConsts::DefaultHttpTimeoutSeconds;
    // The server answers a player only to a caller signed in as that player on the game server.
    m_apiAdapter =
        std::make_unique<QuorABTestApiAdapter>(m_server, seconds, std::make_unique<GameServerCallerToken>(seconds));
  }
  if (!m_persistencyService) return;

  const std::string configText = m_persistencyService->GetString(ABTestServiceConsts::PrefConfig, "");
  if (!configText.empty()) {
    if (std::optional<ABTestConfigData> config = ConfigFromJson(configText)) {
      m_config = std::move(*config);
      m_log.Info("Local persisted ab test service configuration data read [{0}]", configText);
    } else {
      // Left in the store untouched; the defaults serve this run.
      m_log.Error("The stored A/B test service configuration is not readable; using the defaults");
    }
  }
  const std::string instanceText = m_persistencyService->GetString(ABTestServiceConsts::PrefInstance, "");
  if (!instanceText.empty()) {
    if (auto instance = InstanceFromJson(instanceText)) {
      m_currentInstance = std::move(*instance);
      m_log.Info("Local persisted test instance data read [{0}]", instanceText);
    } else {
      m_log.Error("The stored A/B test instance is not readable; starting as not in a test");
    }
  }
}

void ABTestService::Start() {
  if (m_onRegisterTestSuccess.Empty() || m_onRegisterTestFail.Empty() || m_onExitTest.Empty() ||
      m_onBootFlowCompleted.Empty()) {
    const QVException error = QVExceptionHelper::CreateException(
        QVCoreErrors::ServiceInternalError,
        "Events were not assigned, they must be assigned beforeloading the service through the ServiceLocator");
    m_log.Error(error.what());
    throw error;
  }
  m_isAbTestLoading = true;
  const bool* forceDisable = ContextValue<bool>(ABTestServiceConsts::KeyForceDisable);
  if (forceDisable && *forceDisable) {
    m_isAbTestLoaded = true;
    m_log.Info("AB test service forced to disable by the application...");
    FinishSilently();
    return;
  }
  m_isAbTestLoaded = false;
  if (m_currentInstance) {
    m_log.Info("User is already in an AB test, skipping AB Test service \"register\" API call. [TestKey:{0} | "
               "VariantKey:{1}]",
               m_currentInstance->testKey, m_currentInstance->variantKey);
    if (m_currentInstance->testInstanceStatus == kAccepted) InstallAnalyticsTags();
    ABTestGetStatusRequest request(ApplicationInfo::ApplicationId(), ApplicationInfo::Version(),
                                   m_userService ? m_userService->GetUserId() : std::string(), kPlatform,
                                   ABTestServiceConsts::SdkVersion, "");
    request.testKey = m_currentInstance->testKey;
    try {
      m_apiAdapter->GetTestStatus(request, Guarded(m_alive, &ABTestService::OnTestStatusSuccess),
                                  Guarded(m_alive, &ABTestService::OnTestStatusError));
    } catch (const std::exception& error) {
      m_log.Error("GetTestStatus API call could not be sent. [{0}]", error.what());
      FinishSilently();
    }
    return;
  }
  const std::int64_t* limitValue = ContextValue<std::int64_t>(ABTestServiceConsts::KeyRegisterTimeLimit);
  const std::int64_t limit = limitValue ? *limitValue : ABTestServiceConsts::DefaultCallRegisterTimeRateLimitSeconds;
  const std::int64_t now = Now();
  if (m_config.lastRegisterCalledTimestamp != -1 && now - m_config.lastRegisterCalledTimestamp < limit) {
    m_log.Info("AB test register call is throttled (for another {0} seconds)...",
               limit - (now - m_config.lastRegisterCalledTimestamp));
    FinishSilently();
    return;
  }
  m_log.Info("User is not in an AB test, calling AB Test service 'register' API call! [SDK Test Implementation "
             "policy: {0}]",
             FormatText(TestImplPolicy::Weak));
  CallRegister();
}

void ABTestService::Destroy() {
  m_alive = std::make_shared<ABTestService*>(this);  // answers of earlier calls are dropped
  m_apiAdapter.reset();
  m_persistencyService = nullptr;
  m_userService = nullptr;
  m_analyticsService = nullptr;
  m_analyticsPayloadSetFlag = false;
  m_isAbTestLoading = false;
  m_isAbTestLoaded = false;
}

ABTestRegisterRequest ABTestService::NewRegisterRequest() {
  ABTestRegisterRequest request(ApplicationInfo::ApplicationId(), ApplicationInfo::Version(),
                                m_userService ? m_userService->GetUserId() : std::string(), kPlatform,
                                ABTestServiceConsts::SdkVersion, "");
  request.type = m_userService && m_userService->IsFirstInstall() ? "NEW_USER" : "EXISTING_USER";
  return request;
}

ABTestNotifyStatusRequest ABTestService::NewNotifyRequest(const std::string& testKey, const std::string& status,
                                                          std::optional<std::string> reason) {
  ABTestNotifyStatusRequest request(ApplicationInfo::ApplicationId(), ApplicationInfo::Version(),
                                    m_userService ? m_userService->GetUserId() : std::string(), kPlatform,
                                    ABTestServiceConsts::SdkVersion, "");
  request.testKey = testKey;
  request.testInstanceStatus = status;
  request.reason = std::move(reason);
  return request;
}

void ABTestService::CallRegister() {
  try {
    m_apiAdapter->Register(NewRegisterRequest(), Guarded(m_alive, &ABTestService::OnRegisterSuccess),
                           Guarded(m_alive, &ABTestService::OnRegisterError));
  } catch (const std::exception& error) {
    // No address for this environment (60400018) or a request that cannot start: the flow still ends.
    m_log.Error("Register API call could not be sent. [{0}]", error.what());
    FinishWithError(RejectReasonCode(ABTestRejectReason::HTTP_ERROR), error.what());
    return;
  }
  // Stored whatever the answer, so a failing server is not asked again within the limit.
  m_config.lastRegisterCalledTimestamp = Now();
  PersistConfig();
}

void ABTestService::SendNotify(const std::string& testKey, const std::string& status,
                               std::optional<std::string> reason) {
  try {
    m_apiAdapter->NotifyStatus(NewNotifyRequest(testKey, status, std::move(reason)),
                               Guarded(m_alive, &ABTestService::OnNotifySuccess),
                               Guarded(m_alive, &ABTestService::OnNotifyError));
  } catch (const std::exception& error) {
    m_log.Error("NotifyStatus API call could not be sent. [{0}]", error.what());
    if (!m_isAbTestLoaded) FinishSilently();
  }
}

bool ABTestService::IsForcedExit(const std::string& testKey) const {
  const auto& list = m_config.forcedExitButNotNotifiedTestKeyList;
  return list && std::find(list->begin(), list->end(), testKey) != list->end();
}

void ABTestService::RejectForcedExit(const std::string& testKey) {
  m_log.Info("Client forced to exit registered test before, so sending REJECTED status");
  SendNotify(testKey, kRejected, RejectReasonName(ABTestRejectReason::CLIENT_FORCED_TO_REJECT));
  FinishWithError(RejectReasonCode(ABTestRejectReason::CLIENT_FORCED_TO_REJECT),
                  RejectReasonName(ABTestRejectReason::CLIENT_FORCED_TO_REJECT));
}

void ABTestService::OnRegisterSuccess(const ABTestRegisterResponse& answer) {
  m_log.Info("Register API call returned SUCCESS. [{0}]", answer.rawResponse);
  ABTestInstanceData offered = answer.GetData();
  if (m_currentInstance) {
    if (IsForcedExit(offered.testKey)) {
      RejectForcedExit(offered.testKey);
      return;
    }
    SendNotify(offered.testKey, kRejected, RejectReasonName(ABTestRejectReason::ALREADY_IN_TEST));
    if (m_currentInstance->testInstanceStatus == kAccepted) {
      InstallAnalyticsTags();
      FinishSilently();
    }
    return;
  }
  if (answer.rawResponse.size() > ABTestServiceConsts::MaxRecordBytes || offered.testKey.empty()) {
    FinishWithError(RejectReasonCode(ABTestRejectReason::INVALID_JSON),
                    RejectReasonName(ABTestRejectReason::INVALID_JSON));
    return;
  }
  if (IsForcedExit(offered.testKey)) {
    RejectForcedExit(offered.testKey);
    return;
  }
  const bool accept = Policy() == TestImplPolicy::Weak || (!offered.testSlug.empty() && Implementation(offered.testSlug));
  if (!accept) {
    const char* reason = RejectReasonName(ABTestRejectReason::NO_CLIENT_TEST_INSTANCE_IMPL);
    SendNotify(offered.testKey, kRejected, reason);
    FinishWithError(RejectReasonCode(ABTestRejectReason::NO_CLIENT_TEST_INSTANCE_IMPL), reason);
    return;
  }
  if (!offered.variantData.is_object()) {
    const char* reason = RejectReasonName(ABTestRejectReason::INVALID_VARIANT);
    SendNotify(offered.testKey, kRejected, reason);
    FinishWithError(RejectReasonCode(ABTestRejectReason::INVALID_VARIANT), reason);
    return;
  }
  const bool offeredAccepted = offered.testInstanceStatus == kAccepted;
  ABTestInstanceData instance = std::move(offered);
  instance.registerTimestamp = std::to_string(Now());
  instance.registerAppVersion = ApplicationInfo::Version();
  instance.registerBuildNumber = std::to_string(ApplicationInfo::BuildNumber());
  m_currentInstance = std::move(instance);
  if (offeredAccepted) {
    m_currentInstance->testInstanceStatus = kAccepted;
    PersistInstance();
    InstallAnalyticsTags();
    FinishWithSuccess();
    return;
  }
  m_currentInstance->testInstanceStatus = kAssigned;
  PersistInstance();
  SendNotify(m_currentInstance->testKey, kAccepted, std::nullopt);
}

void ABTestService::OnRegisterError(const RestErrorResponse& error) {
  m_log.Info("Register API call returned ERROR. [{0}]", error.errorMessage);
  FinishWithError(error.errorCode, error.errorMessage);
}

void ABTestService::OnNotifySuccess(const ABTestNotifyStatusResponse& answer) {
  m_log.Info("NotifyStatus API call returned SUCCESS. [{0}]", answer.rawResponse);
  if (m_currentInstance && answer.status == "ok" && answer.testKey == m_currentInstance->testKey &&
      answer.testInstanceStatus == kAccepted) {
    m_currentInstance->testInstanceStatus = kAccepted;
    PersistInstance();
    if (IABTest* implementation = Implementation(m_currentInstance->testSlug))
      implementation->RegisterSuccessHandler(*m_currentInstance);
    InstallAnalyticsTags();
    if (!m_isAbTestLoaded) FinishWithSuccess();
    return;
  }
  auto& list = m_config.forcedExitButNotNotifiedTestKeyList;
  if (answer.testInstanceStatus == kRejected && list) {
    const auto found = std::find(list->begin(), list->end(), answer.testKey);
    if (found != list->end()) {
      m_log.Info("Force to exit successfully notified successfully, removing from "
                 "ForcedExitButNotNotifiedTestKeyList.({0})",
                 found - list->begin());
      list->erase(found);
      PersistConfig();
    }
  }
  if (!m_isAbTestLoaded) FinishSilently();
}

void ABTestService::OnNotifyError(const RestErrorResponse& error) {
  m_log.Info("NotifyStatus API call returned ERROR. [{0}]", error.errorMessage);
  if (!m_isAbTestLoaded) FinishSilently();
}

void ABTestService::OnTestStatusSuccess(const ABTestGetStatusResponse& answer) {
  m_log.Info("GetTestStatus API call returned SUCCESS. [{0}]", answer.rawResponse);
  const std::string& status = answer.testStatus;
  if (status == "PUBLISHED") {
    if (m_currentInstance && m_currentInstance->testInstanceStatus == kAssigned) {
      SendNotify(m_currentInstance->testKey, kAccepted, std::nullopt);
      return;
    }
    FinishSilently();
    return;
  }
  if ((status == "ABORTED" || status == "USERS_RELEASED") && m_currentInstance) {
    m_log.Info("Test this user currently in changed status to {0}. So releasing user '{1}' from test '{2}'", status,
               m_userService ? m_userService->GetUserId() : std::string(), m_currentInstance->testKey);
    RemoveAnalyticsTags();
    const ABTestInstanceData copy = *m_currentInstance;
    MoveCurrentTestToHistory();
    FinishWithExitTest(copy);
    return;
  }
  InstallAnalyticsTags();
  FinishSilently();
}

void ABTestService::OnTestStatusError(const RestErrorResponse& error) {
  m_log.Info("GetTestStatus API call returned ERROR. [{0}]", error.errorMessage);
  if (m_currentInstance && m_currentInstance->testInstanceStatus == kAccepted) InstallAnalyticsTags();
  if (!m_isAbTestLoaded) FinishSilently();
}

bool ABTestService::ForceToExitCurrentTest() {
  m_log.Info("Trying to force client to exit current test...");
  if (!m_currentInstance) return true;
  const std::string testKey = m_currentInstance->testKey;
  m_log.Info("User found on test '{0}'", testKey);
  auto& list = m_config.forcedExitButNotNotifiedTestKeyList;
  if (!list) list.emplace();
  if (std::find(list->begin(), list->end(), testKey) != list->end()) return true;
  list->push_back(testKey);
  PersistConfig();
  std::weak_ptr<ABTestService*> weak = m_alive;
  try {
    m_apiAdapter->NotifyStatus(
        NewNotifyRequest(testKey, kRejected, RejectReasonName(ABTestRejectReason::CLIENT_FORCED_TO_REJECT)),
        [weak, testKey](const ABTestNotifyStatusResponse&) {
          const std::shared_ptr<ABTestService*> self = weak.lock();
          if (!self) return;
          ABTestService& service = **self;
          service.m_log.Info("Server call for force exit current test test  '{0}' completed with success...", testKey);
          auto& keys = service.m_config.forcedExitButNotNotifiedTestKeyList;
          if (keys) keys->erase(std::remove(keys->begin(), keys->end(), testKey), keys->end());
          service.PersistConfig();
        },
        [weak, testKey](const RestErrorResponse& error) {
          if (const std::shared_ptr<ABTestService*> self = weak.lock())
            (*self)->m_log.Info("Server call for force exit current test test  '{0}' completed with error... [{1}]",
                                testKey, error.errorMessage);
        });
  } catch (const std::exception& error) {
    m_log.Error("NotifyStatus API call could not be sent. [{0}]", error.what());
  }
  if (m_analyticsService)
    m_analyticsService->TrackEvent(
        "abtest_forced_exit",
        {{"nimbrel_id", m_userService ? m_userService->GetUserId() : std::string()}, {"test_key", testKey}});
  RemoveAnalyticsTags();
  MoveCurrentTestToHistory();
  return true;
}

void ABTestService::PersistConfig() {
  if (!m_persistencyService) return;
  const std::string json = ConfigToJson(m_config);
  m_persistencyService->SetString(ABTestServiceConsts::PrefConfig, json, PreferenceFlush::Now);
  m_log.Info("Local persisted ab test service configuration data updated [{0}]", json);
}

void ABTestService::PersistInstance() {
  if (!m_persistencyService) return;
  const std::string json = InstanceToJson(m_currentInstance);
  m_persistencyService->SetString(ABTestServiceConsts::PrefInstance, json, PreferenceFlush::Now);
  m_log.Info("Local persisted test instance data updated [{0}]", json);
}

void ABTestService::PersistHistory() {
  if (!m_persistencyService) return;
  const std::string json = HistoryToJson(m_history);
  m_persistencyService->SetString(ABTestServiceConsts::PrefHistory, json, PreferenceFlush::Now);
  m_log.Info("Local persisted test instance history data updated [{0}]", json);
}

void ABTestService::MoveCurrentTestToHistory() {
  if (!m_currentInstance) return;
  if (m_persistencyService) {
    const std::string text = m_persistencyService->GetString(ABTestServiceConsts::PrefHistory, "");
    if (!text.empty()) {
      if (auto history = HistoryFromJson(text)) {
        m_history = std::move(*history);
        m_log.Info("Local persisted test instance history data read [{0}]", text);
      } else {
        m_log.Error("The stored A/B test history is not readable; keeping the history in memory");
      }
    }
  }
  const ABTestInstanceData& i = *m_currentInstance;
  m_history.push_back({i.testKey, i.variantKey, i.registerTimestamp, i.registerAppVersion, i.registerBuildNumber,
                       std::to_string(Now()), ApplicationInfo::Version(),
                       std::to_string(ApplicationInfo::BuildNumber()), i.testSlug});
  m_currentInstance.reset();
  PersistInstance();
  PersistHistory();
}

void ABTestService::InstallAnalyticsTags() {
  if (!m_currentInstance || m_analyticsPayloadSetFlag || !m_analyticsService) return;
  std::weak_ptr<ABTestService*> weak = m_alive;
  m_analyticsService->AddConfigFromContext(ABTestServiceConsts::AnalyticsTestKey, [weak]() -> std::optional<std::string> {
    const std::shared_ptr<ABTestService*> self = weak.lock();
    if (!self || !(*self)->m_currentInstance) return std::nullopt;
    return (*self)->m_currentInstance->testKey;
  });
  m_analyticsService->AddConfigFromContext(ABTestServiceConsts::AnalyticsVariantKey,
                                           [weak]() -> std::optional<std::string> {
                                             const std::shared_ptr<ABTestService*> self = weak.lock();
                                             if (!self || !(*self)->m_currentInstance) return std::nullopt;
                                             return (*self)->m_currentInstance->variantKey;
                                           });
  m_analyticsPayloadSetFlag = true;
}

void ABTestService::RemoveAnalyticsTags() {
  if (m_analyticsService) {
    m_analyticsService->RemoveConfigFromContext(ABTestServiceConsts::AnalyticsTestKey);
    m_analyticsService->RemoveConfigFromContext(ABTestServiceConsts::AnalyticsVariantKey);
  }
  m_analyticsPayloadSetFlag = false;
}

IABTest* ABTestService::Implementation(const std::string& slug) const {
  if (slug.empty()) return nullptr;
  const auto it = m_testImplMap.find(slug);
  return it == m_testImplMap.end() ? nullptr : it->second.get();
}

void ABTestService::MarkFinished(const char* logText) {
  m_isAbTestLoading = false;
  m_isAbTestLoaded = true;
  m_log.Info(logText);
}

void ABTestService::FinishSilently() {
  MarkFinished("Finishing AB Test flow with silently");
  m_onBootFlowCompleted.Invoke(this);
}

void ABTestService::FinishWithError(int code, const std::string& message) {
  MarkFinished("Finishing AB Test flow with error");
  m_onRegisterTestFail.Invoke(this, ABTestErrorArgs{code, message});
  m_onBootFlowCompleted.Invoke(this);
}

void ABTestService::FinishWithSuccess() {
  MarkFinished("Finishing AB Test flow with success");
  m_onRegisterTestSuccess.Invoke(this, ABTestEventArgs{*m_currentInstance});
  m_onBootFlowCompleted.Invoke(this);
}

void ABTestService::FinishWithExitTest(const ABTestInstanceData& instance) {
  MarkFinished("Finishing AB Test flow with exit test");
  if (IABTest* implementation = Implementation(instance.testSlug))
    implementation->ExitTestHandler(instance.testKey, instance.testSlug);
  m_onExitTest.Invoke(this, ABTestEventArgs{instance});
  m_onBootFlowCompleted.Invoke(this);
}

}  // namespace ashvale

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ContextValueTypes.h"
#include "app/EventHandlerList.h"
#include "app/IABTestService.h"
#include "app/IAnalyticsService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "core/ISubContextDef.h"
#include "services/abtest/ABTestRecords.h"
#include "services/abtest/QuorABTestApiAdapter.h"

namespace ashvale {

class Logger;

// A client-side test implementation, found by its slug.
class IABTest {
 public:
  virtual ~IABTest() = default;
  virtual std::string TestSlug() const = 0;
  virtual void RegisterSuccessHandler(const ABTestInstanceData& instance) = 0;
  virtual void ExitTestHandler(const std::string& testKey, const std::string& testSlug) = 0;
};
using ABTestImplementations = std::vector<std::shared_ptr<IABTest>>;

// Checks the types of the keys present in "ctx/abservice".
class ABTestServiceContextDef final : public ISubContextDef {
 public:
  void Init() override {}
  bool Validate(std::string& message) override;
};

// The client of the in-house A/B test server. Once per start it registers the player into a test
// or, when the player is in one, asks whether it still runs; it keeps the current instance, the
// history of left tests and its own settings in the preference store, tags analytics events with
// the test and variant keys, and ends its boot flow in exactly one of four finishes.
class ABTestService final : public AbstractService, public IABTestService {
 public:
  using Clock = std::function<std::int64_t()>;  // epoch seconds

  explicit ABTestService(ABTestServerSettings server, Clock clock = {});
  ~ABTestService() override;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService),
            ServiceDependency::Of<IUserService>(m_userService),
            ServiceDependency::Of<IAnalyticsService>(m_analyticsService)};
  }
  // Set-up: the test implementations, the adapter, the stored settings and instance.
  void Awake() override;
  // The boot flow. Raises 60400013 when one of the four events has no handler.
  void Start() override;
  void Destroy() override;

  // Replaces the REST adapter (before Awake).
  void SetApiAdapter(std::unique_ptr<IABTestApiAdapter> adapter) { m_apiAdapter = std::move(adapter); }

  void AddOnRegisterTestSuccess(const ABTestEventHandler& handler) override { m_onRegisterTestSuccess.Add(handler); }
  void RemoveOnRegisterTestSuccess(const ABTestEventHandler& handler) override {
    m_onRegisterTestSuccess.Remove(handler);
  }
  void AddOnRegisterTestFail(const ABTestErrorEventHandler& handler) override { m_onRegisterTestFail.Add(handler); }
  void RemoveOnRegisterTestFail(const ABTestErrorEventHandler& handler) override {
    m_onRegisterTestFail.Remove(handler);
  }
  void AddOnExitTest(const ABTestEventHandler& handler) override { m_onExitTest.Add(handler); }
  void RemoveOnExitTest(const ABTestEventHandler& handler) override { m_onExitTest.Remove(handler); }
  void AddOnBootFlowCompleted(const ABTestBootFlowHandler& handler) override { m_onBootFlowCompleted.Add(handler); }
  void RemoveOnBootFlowCompleted(const ABTestBootFlowHandler& handler) override {
    m_onBootFlowCompleted.Remove(handler);
  }
  const std::optional<ABTestInstanceData>& GetRegisteredTest() const override { return m_currentInstance; }
  bool IsInABTest() const override { return m_currentInstance && !m_currentInstance->testKey.empty(); }
  bool IsABTestLoading() const override { return m_isAbTestLoading; }
  bool IsABTestLoaded() const override { return m_isAbTestLoaded; }
  bool ForceToExitCurrentTest() override;

  const std::vector<ABTestInstanceHistoryData>& History() const { return m_history; }
  const ABTestConfigData& ConfigData() const { return m_config; }

 private:
  std::int64_t Now() const;
  TestImplPolicy Policy() const;
  ABTestRegisterRequest NewRegisterRequest();
  ABTestNotifyStatusRequest NewNotifyRequest(const std::string& testKey, const std::string& status,
                                             std::optional<std::string> reason);

  void CallRegister();
  void SendNotify(const std::string& testKey, const std::string& status, std::optional<std::string> reason);
  void OnRegisterSuccess(const ABTestRegisterResponse& answer);
  void OnRegisterError(const RestErrorResponse& error);
  void OnNotifySuccess(const ABTestNotifyStatusResponse& answer);
  void OnNotifyError(const RestErrorResponse& error);
  void OnTestStatusSuccess(const ABTestGetStatusResponse& answer);
  void OnTestStatusError(const RestErrorResponse& error);
  void RejectForcedExit(const std::string& testKey);
  bool IsForcedExit(const std::string& testKey) const;

  void PersistConfig();
  void PersistInstance();
  void PersistHistory();
  void MoveCurrentTestToHistory();
  void InstallAnalyticsTags();
  void RemoveAnalyticsTags();
  IABTest* Implementation(const std::string& slug) const;

  void FinishSilently();
  void FinishWithError(int code, const std::string& message);
  void FinishWithSuccess();
  void FinishWithExitTest(const ABTestInstanceData& instance);
  void MarkFinished(const char* logText);

  ABTestServerSettings m_server;
  Clock m_clock;
  Logger& m_log;
  EventHandlerList<IABTestService*, const ABTestEventArgs&> m_onRegisterTestSuccess;
  EventHandlerList<IABTestService*, const ABTestErrorArgs&> m_onRegisterTestFail;
  EventHandlerList<IABTestService*, const ABTestEventArgs&> m_onExitTest;
  EventHandlerList<IABTestService*> m_onBootFlowCompleted;
  IPersistencyService* m_persistencyService = nullptr;
  IUserService* m_userService = nullptr;
  IAnalyticsService* m_analyticsService = nullptr;
  std::optional<ABTestInstanceData> m_currentInstance;
  std::vector<ABTestInstanceHistoryData> m_history;
  ABTestConfigData m_config;
  std::unique_ptr<IABTestApiAdapter> m_apiAdapter;
  std::map<std::string, std::shared_ptr<IABTest>> m_testImplMap;
  bool m_analyticsPayloadSetFlag = false;
  bool m_isAbTestLoading = false;
  bool m_isAbTestLoaded = false;
  // Answers of calls in flight reach the service only while it lives.
  std::shared_ptr<ABTestService*> m_alive;
};

}  // namespace ashvale

/*
 * Keeps one handler list for each of four A/B-test events and names the three services this one
 * depends on. The Add and Remove methods pass straight through to the lists, and Start, defined in
 * the source file, tests those same lists. So at least one handler per event has to be added
 * before Start runs. The test is made only there: removing the last handler afterwards raises
 * nothing.
 */
#pragma once

#include <optional>
#include <vector>

#include "app/EventHandlerList.h"
#include "app/IABTestService.h"
#include "app/IAnalyticsService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The in-house A/B-test service of the fourth core tier. Its start requires a handler on each of
// its four events.
class ABTestService final : public AbstractService, public IABTestService {
 public:
  ABTestService() = default;

  // Each entry ties an interface type to the pointer member of that type, so a new dependency
  // needs both a member and an entry here.
  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService),
            ServiceDependency::Of<IUserService>(m_userService),
            ServiceDependency::Of<IAnalyticsService>(m_analyticsService)};
  }
  void Awake() override {}
  // Raises 60400013 when one of the four events has no handler.
  void Start() override;
  void Destroy() override {}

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
  // Returns a copy, so a caller's result does not follow later changes; an empty optional means no
  // instance is held.
  std::optional<ABTestInstanceData> GetRegisteredTest() const override { return m_currentInstance; }

 private:
  EventHandlerList<IABTestService*, const ABTestEventArgs&> m_onRegisterTestSuccess;
  EventHandlerList<IABTestService*, const ABTestErrorArgs&> m_onRegisterTestFail;
  EventHandlerList<IABTestService*, const ABTestEventArgs&> m_onExitTest;
  EventHandlerList<IABTestService*> m_onBootFlowCompleted;
  std::optional<ABTestInstanceData> m_currentInstance;
  // Null from construction, and never deleted by this class: Destroy is empty, so the services'
  // lifetime is managed elsewhere.
  IPersistencyService* m_persistencyService = nullptr;
  IUserService* m_userService = nullptr;
  IAnalyticsService* m_analyticsService = nullptr;
};

}  // namespace ashvale

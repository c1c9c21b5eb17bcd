#include "game/ABTestLoadModule.h"

#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

namespace {
bool FlowRunning() {
  if (!ServiceLocator::Instance().HasService<IABTestService>()) return false;
  const IABTestService& service = QVServices::GetABTestService();
  return service.IsABTestLoading() && !service.IsABTestLoaded();
}
}  // namespace

platform::Promise ABTestLoadModule::ProtectedRun() {
  // A flow that never started, or has finished, lets the load go on in this frame.
  if (!FlowRunning()) return platform::Promise::Resolved();
  return GetTimerAndAddToList().WaitWhile(&FlowRunning);
}

void ABTestLoadModule::SendAnalytics() {
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::ab_test_loaded);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::ab_test_loaded);
}

}  // namespace ashvale

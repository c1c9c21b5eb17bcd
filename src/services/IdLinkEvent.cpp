#include "services/IdLinkEvent.h"

#include "services/QVAnalyticsHelper.h"

namespace ashvale {

void IdLinkEvent::LinkDeviceId(const std::string& deviceId) {
  if (deviceId.empty()) return;
  QVAnalyticsHelper::SendLinkIdEvent("device_id", deviceId);
}

}  // namespace ashvale

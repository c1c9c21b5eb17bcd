#include "services/IdLinkEvent.h"

#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

void IdLinkEvent::LinkDeviceId(const std::string& deviceId) {
  if (deviceId.empty()) return;
  QVAnalyticsHelper::SendLinkIdEvent("device_id", deviceId);
}

void IdLinkEvent::LinkNakama(const std::string& nakamaId) {
  if (nakamaId.empty()) return;
  platform::Engine* engine = platform::Engine::Current();
  if (engine && engine->preferences().GetString(KEY_NAKAMA) == nakamaId) return;
  QVAnalyticsHelper::SendLinkIdEvent("nakama", nakamaId);
  if (!engine) return;
  engine->preferences().SetString(KEY_NAKAMA, nakamaId);
  if (!engine->preferences().Save())
    ErrorReporting::RecordException("IdLinkNotSaved", "The linked game-server id could not be saved");
}

}  // namespace ashvale

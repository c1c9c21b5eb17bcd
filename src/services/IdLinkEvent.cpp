#include "services/IdLinkEvent.h"

#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

void IdLinkEvent::LinkDeviceId(const std::string& deviceId) {
  if (deviceId.empty()) return;
  QVAnalyticsHelper::SendLinkIdEvent("device_id", deviceId);
}

namespace {

// Sends the id once per new value, remembered under the key. The ids a login signs in with are
// secrets: they are remembered in the credentials, never in the shared preferences.
void LinkOnce(const char* kind, const char* key, const std::string& id) {
  if (id.empty()) return;
  platform::Engine* engine = platform::Engine::Current();
  if (engine && engine->credentials().GetString(key) == id) return;
  QVAnalyticsHelper::SendLinkIdEvent(kind, id);
  if (!engine) return;
  engine->credentials().SetString(key, id);
  if (!engine->credentials().Save())
    ErrorReporting::RecordException("IdLinkNotSaved", std::string("The linked ") + kind + " id could not be saved");
}

}  // namespace

void IdLinkEvent::LinkNakama(const std::string& nakamaId) {
  LinkOnce("nakama", KEY_NAKAMA, nakamaId);
}

void IdLinkEvent::LinkFacebook(const std::string& fbId) {
  LinkOnce("facebook", KEY_FACEBOOK, fbId);
}

void IdLinkEvent::LinkGameSparks(const std::string& gsId) {
  LinkOnce("gamesparks", KEY_GAMESPARKS, gsId);
}

void IdLinkEvent::LinkApple(const std::string& appleId) {
  LinkOnce("apple", KEY_APPLE, appleId);
}

void IdLinkEvent::LinkCustom(const std::string& playerId) {
  LinkOnce("custom", KEY_CUSTOM, playerId);
}

}  // namespace ashvale

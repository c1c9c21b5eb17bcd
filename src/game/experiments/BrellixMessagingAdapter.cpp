/*
 * Registers the device's push token with the messaging service as a signed PUT for the player's
 * BXID. SavePushNotificationContact asks its sources in turn and fetches the id; Send then checks
 * the settings, builds the address, body and headers, and posts them. Callers get no result: the
 * outcome goes to the log. The constructor also listens for changes of the stored device token,
 * and Destroy ends that.
 */
#include "game/experiments/BrellixMessagingAdapter.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/DataAccessLinks.h"
#include "core/RoutineController.h"
#include "net/HttpError.h"
#include "net/Logger.h"
#include "net/RestUtils.h"
#include "net/SignedServiceSettings.h"
#include "net/WWWHttpAdapter.h"

namespace ashvale {

namespace {

constexpr const char* kTypeName = "BrellixMessagingAdapter";
constexpr const char* kEndpointName = "save-push-notification-contact";

}  // namespace

// A null http gets a WWWHttpAdapter of its own, and null preferences mean that no listener is
// added.
BrellixMessagingAdapter::BrellixMessagingAdapter(VireqServiceSettings settings, std::string productId, Sources sources,
                                                 IPersistencyService* preferences, std::unique_ptr<IHttpAdapter> http)
    : m_settings(std::move(settings)),
      m_productId(std::move(productId)),
      m_sources(std::move(sources)),
      m_preferences(preferences),
      m_http(http ? std::move(http)
                  : std::make_unique<WWWHttpAdapter>(std::make_unique<RoutineController>(), kTimeoutSeconds)),
      m_logger(Logger::Factory::Create<BrellixMessagingAdapter>()) {
  if (m_preferences) {
    m_onDeviceToken = OnKeyChangedEvent::Bind<&BrellixMessagingAdapter::OnDeviceTokenChanged>(this);
    m_preferences->AddListener(PERSISTENCY__DEVICE_TOKEN, m_onDeviceToken);
  }
}

BrellixMessagingAdapter::~BrellixMessagingAdapter() {
  *m_alive = false;
}

// Has to run while the persistency service still exists and before this object goes, since the
// destructor leaves the listener in place. Clearing the pointer makes a second call do nothing.
void BrellixMessagingAdapter::Destroy() {
  if (m_preferences) m_preferences->RemoveListener(PERSISTENCY__DEVICE_TOKEN, m_onDeviceToken);
  m_preferences = nullptr;
}

// Only the key is logged, so the token itself does not reach the log from here.
void BrellixMessagingAdapter::OnDeviceTokenChanged(const std::string& key, const PreferenceValue&) {
  m_logger.Debug("The preference {0} changed", key);
}

// The parts are joined as they are, without escaping: app id a1 and BXID p7 give a path ending in
// a1/channel/pn/id/p7. A slash at the end of baseUrl would be doubled.
std::string BrellixMessagingAdapter::GetURL(const std::string& bxid) const {
  return m_settings.baseUrl + "/messaging/v1/app/" + m_settings.appId + "/channel/pn/id/" + bxid;
}

HttpHeaders BrellixMessagingAdapter::CreateHeaders(const std::string& bxid) const {
  // The expiry is counted in UTC seconds, so a device's time zone does not move it.
  return VireqSignedHeaders(m_settings, bxid);
}

// An absent device id becomes DataAccessLinks::DefaultId and an absent locale source an empty
// text, so all six members are present in either case.
std::string BrellixMessagingAdapter::CreateBody(const std::string& token) const {
  const std::optional<std::string> deviceId = m_sources.deviceId ? m_sources.deviceId() : std::nullopt;
  return nlohmann::ordered_json{{"client_id", "3"},
                                {"device_id", deviceId.value_or(DataAccessLinks::DefaultId)},
                                {"locale", m_sources.locale ? m_sources.locale() : std::string()},
                                {"platform", "GCM"},
                                {"product_id", m_productId},
                                {"token", token}}
      .dump();
}

// Each failed check ends the call with a log line and nothing is queued, so the caller has to call
// again once permission, service, token or BXID is there.
void BrellixMessagingAdapter::SavePushNotificationContact() {
  IPushNotificationService* push = m_sources.push ? m_sources.push() : nullptr;
  if (!push || !push->HasPermission()) {
    m_logger.Debug("Has no permission for notifications, can't save push notification contact");
    return;
  }
  if (!push->IsAvailable()) {
    m_logger.Debug("Service is not available, can't save push notification contact");
    return;
  }
  const std::optional<std::string> token = push->GetToken();
  if (!token || token->empty()) {
    m_logger.Debug("Token is null, can't save push notification contact");
    return;
  }
  IBXIDService* bxid = m_sources.bxid ? m_sources.bxid() : nullptr;
  if (!bxid) {
    m_logger.Debug("Could not get BXID. Push notification contact could not be set.");
    return;
  }
  std::weak_ptr<bool> alive = m_alive;
  // The token is copied into the callback, so the one sent is the one read above, even if it
  // changes while the id is awaited.
  bxid->GetBXID(
      [this, alive, token = *token](const std::string& id) {
        if (alive.expired() || !*alive.lock()) return;
        Send(id, token);
      },
      [this, alive](const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        m_logger.Debug("Could not get BXID. Push notification contact could not be set.");
      });
}

void BrellixMessagingAdapter::Send(const std::string& bxid, const std::string& token) {
  // The token proves the game to the service: without its signing values nothing goes out.
  if (m_settings.secretFirst.empty() || m_settings.secretSecond.empty() || m_settings.appId.empty()) {
    m_logger.Warn("The app id or the signing values are not configured; the push contact is not saved");
    return;
  }
  if (!IsSecureOrLoopbackUrl(m_settings.baseUrl)) {
    m_logger.Warn("The messaging address is neither https nor loopback; the push contact is not saved");
    return;
  }
  const std::string url = GetURL(bxid);
  const std::string body = CreateBody(token);
  // The callback only logs the answer, including its error type; nothing is retried here.
  m_http->Put(
      url, std::string_view(body),
      [this, url](const ResponseData& answer) {
        m_logger.Info("{0}", RestUtils::CreateResponseLogString(kTypeName, kEndpointName, url, answer.ErrorType,
                                                                answer.ErrorMessage));
        m_logger.Debug("{0}", answer.Body);
      },
      ResponseHeadersMode::Ignore, CreateHeaders(bxid));
}

}  // namespace ashvale

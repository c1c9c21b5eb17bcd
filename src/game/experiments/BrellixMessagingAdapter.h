#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/IBXIDService.h"
#include "app/IPersistencyService.h"
#include "app/IPushNotificationService.h"
#include "game/experiments/VireqAssignmentsClient.h"
#include "net/IHttpAdapter.h"
#include "services/IMessagingAdapter.h"

namespace ashvale {

class Logger;

// Registers the device's push token with the parent company's messaging API under the player's
// BXID: PUT "/messaging/v1/app/{appId}/channel/pn/id/{bxid}" with the signed token of the
// assignments client. It asks for no BXID without the notification permission, an available push
// service and a token; without both signing values nothing is sent. Failures are logged and
// dropped. Main thread only.
class BrellixMessagingAdapter final : public AbstractMessagingAdapter {
 public:
  static constexpr const char* kPathFormat = "/messaging/v1/app/{0}/channel/pn/id/{1}";
  static constexpr const char* PERSISTENCY__DEVICE_TOKEN = "brellix_device_token";
  static constexpr float kTimeoutSeconds = 15.0f;

  // Where the adapter finds the services it asks (each may answer none).
  struct Sources {
    std::function<IPushNotificationService*()> push;
    std::function<IBXIDService*()> bxid;
    std::function<std::optional<std::string>()> deviceId;
    std::function<std::string()> locale;
  };

  // `productId`: the push sender's project number. Without an HTTP adapter it uses the engine's
  // legacy requests with the 15-second time-out.
  BrellixMessagingAdapter(VireqServiceSettings settings, std::string productId, Sources sources,
                          IPersistencyService* preferences, std::unique_ptr<IHttpAdapter> http = nullptr);
  ~BrellixMessagingAdapter() override;

  void SavePushNotificationContact() override;
  void Destroy() override;

  std::string GetURL(const std::string& bxid) const;
  HttpHeaders CreateHeaders(const std::string& bxid) const;
  // {"client_id": "3", "device_id", "locale", "platform": "GCM", "product_id", "token"}, in that order;
  // a device id that may not be read goes as the all-zero id.
  std::string CreateBody(const std::string& token) const;

 private:
  void OnDeviceTokenChanged(const std::string& key, const PreferenceValue& value);
  void Send(const std::string& bxid, const std::string& token);

  VireqServiceSettings m_settings;
  std::string m_productId;
  Sources m_sources;
  IPersistencyService* m_preferences;
  OnKeyChangedEvent m_onDeviceToken;
  std::unique_ptr<IHttpAdapter> m_http;
  Logger& m_logger;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ashvale

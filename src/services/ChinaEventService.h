#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/IChinaEventService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "net/Logger.h"
#include "services/ChinaEventServiceConsts.h"
#include "services/ChinaRemoteService.h"
#include "services/QuorChinaServiceApiAdapter.h"

namespace ashvale {

// The live-event service of the China edition: a client of the event service's REST API. A call
// POSTs the request envelope (the partner configuration's app id, app version and platform, the
// player's user id, the SDK version) and answers on the main thread through the HTTP adapter's
// per-frame routine. Only https addresses are used, or http to a loopback host; answers are capped
// in size and depth, a request that stalls past the time-out fails, and a failed response check
// fails. Every failure runs the error action once and writes one line naming why, never a body or
// the secret: a warning for an answer that failed or did not come, an error for a refused address. No retries: the caller decides what to do next.
class ChinaEventService final : public AbstractService, public IChinaEventService {
 public:
  ChinaEventService(ChinaRemoteService::Config config, ChinaEventServiceSettings settings,
                    float timeoutSeconds = ChinaEventServiceConsts::Api::HttpTimeout);
  // Over a caller's HTTP adapter (tests).
  ChinaEventService(ChinaRemoteService::Config config, ChinaEventServiceSettings settings,
                    std::unique_ptr<IHttpAdapter> http);

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IUserService>(m_userService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  // A request that cannot be sent (no usable address for the environment) runs the error action at
  // once, before anything is sent.
  void GetActiveEvent(SuccessAction success, ErrorAction error) override;
  // The same for one event, the request carrying its id.
  void GetEventById(const std::string& eventId, SuccessAction success, ErrorAction error) override;

  const ChinaRemoteService::Config& Config() const { return m_config; }
  // The service's pictures, under the current environment's address ("<address>/pictures/"); none
  // without a usable address.
  std::optional<std::string> PictureBaseUrl() const;

 private:
  // The request envelope of this player.
  GetActiveEventRequest NewActiveEventRequest() const;
  // The player's id for a request: the user service's, else the configuration's.
  std::string RequestUserId() const;
  // The address of the current environment, or why there is none usable (the error action run).
  bool UsableAddress(const ErrorAction& error, const std::string& what) const;
  void Fail(const ErrorAction& error, const std::string& what, const std::string& reason) const;

  ChinaRemoteService::Config m_config;
  ChinaEventServiceSettings m_settings;
  std::unique_ptr<QuorChinaServiceApiAdapter> m_adapter;
  Logger& m_logger;
  IUserService* m_userService = nullptr;
};

}  // namespace ashvale

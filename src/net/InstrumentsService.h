#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/AbstractService.h"
#include "core/IService.h"
#include "net/Environment.h"
#include "net/InstrumentsServiceConsts.h"
#include "net/QuorInstrumentsServiceApiAdapters.h"

namespace ashvale {

class Logger;

// The device's public address, its location, and the server's clock, from the instruments web
// service. Every failure reaches the caller as the bare error callback; exactly one callback runs.
class IInstrumentsService : public IService {
 public:
  using PublicIpCallback = std::function<void(const std::string& ipAddress)>;
  using PublicIpAndLocationCallback =
      std::function<void(const std::string& ipAddress, const std::string& country, const std::string& location)>;
  using ServerTimestampCallback = std::function<void(std::int64_t responseTimestamp)>;
  using ErrorCallback = std::function<void()>;

  virtual void GetPublicIp(PublicIpCallback successCallback, ErrorCallback errorCallback) = 0;
  virtual void GetPublicIpAndLocation(PublicIpAndLocationCallback successCallback, ErrorCallback errorCallback) = 0;
  virtual void GetServerTimestamp(ServerTimestampCallback successCallback, ErrorCallback errorCallback) = 0;
};

class InstrumentsService : public AbstractService, public IInstrumentsService {
 public:
  // The settings come from the REST settings file; the environment source answers the build
  // environment whose URLs are used.
  InstrumentsService(InstrumentsServiceSettings settings, EnvironmentSource environment);
  ~InstrumentsService() override;

  void GetPublicIp(PublicIpCallback successCallback, ErrorCallback errorCallback) override;
  void GetPublicIpAndLocation(PublicIpAndLocationCallback successCallback, ErrorCallback errorCallback) override;
  void GetServerTimestamp(ServerTimestampCallback successCallback, ErrorCallback errorCallback) override;

  // Builds the two API adapters; start and destroy do nothing.
  void Awake() override;
  void Start() override {}
  void Destroy() override {}

 private:
  InstrumentsServiceSettings m_settings;
  EnvironmentSource m_environment;
  Logger& m_logger;
  std::unique_ptr<IInstrumentsServiceLocationApiAdapter> locationApiAdapter;
  std::unique_ptr<IInstrumentsServiceTimeApiAdapter> timeApiAdapter;
};

}  // namespace ashvale

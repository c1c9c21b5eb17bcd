#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/IAnalyticsService.h"
#include "app/IBXIDService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "net/IHttpAdapter.h"

namespace ashvale {

class Logger;

// The parent company's player id (BXID) of this player: mapped once from the game's user id through
// the parent company's id mapping ("/bxids/map", network 50, the answer's entry "18"), kept under
// the preference "brellix_bxid" and answered from there without a request ever after. The mapping
// carries no credentials (the service asks for none). Main thread only.
class BXIDService final : public AbstractService, public IBXIDService {
 public:
  static constexpr const char* PERSISTENCY__BXID = "brellix_bxid";
  static constexpr const char* kMapPath = "/bxids/map";
  static constexpr const char* kBxidNetwork = "18";
  static constexpr int kGameNetwork = 50;
  static constexpr float kTimeoutSeconds = 15.0f;

  // `apiBaseUrl`: the parent company's API address (https, or http to this machine). Without an HTTP
  // adapter it uses the engine's web requests.
  explicit BXIDService(std::string apiBaseUrl, std::unique_ptr<IHttpAdapter> http = nullptr);

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IAnalyticsService>(m_analytics), ServiceDependency::Of<IUserService>(m_userService),
            ServiceDependency::Of<IPersistencyService>(m_persistency)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  // A stored BXID reaches the success action before this returns; otherwise one request is sent
  // and exactly one of the two actions runs with its outcome.
  void GetBXID(SuccessCallback onSuccess, FailCallback onFail) override;

  std::string GetPersistedBxid() const;
  // The request body: {"fromNetwork": 50, "userIds": [the user id]}.
  std::string CreateRequestData() const;
  // Keeps the player's entry "18" of an answer; false (nothing stored) for any other answer.
  bool ParseResponse(const std::string& text);

 private:
  void CreateRequest(SuccessCallback onSuccess, FailCallback onFail);
  void TrackAnalyticEvent(const std::string& bxid);
  std::string UserId() const;

  std::string m_apiBaseUrl;
  std::unique_ptr<IHttpAdapter> m_http;
  Logger& m_logger;
  std::string m_bxid;
  IAnalyticsService* m_analytics = nullptr;
  IUserService* m_userService = nullptr;
  IPersistencyService* m_persistency = nullptr;
};

}  // namespace ashvale

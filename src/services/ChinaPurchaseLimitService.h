#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ErrorDescription.h"
#include "app/IPurchaseLimitService.h"
#include "services/ChinaRemoteService.h"

namespace ashvale {

// Purchase-limit counters on the China back end: reads a player's count of a restricted category
// ("game/counter/get") and counts one more purchase ("game/counter/increment"). A refusal because
// the day's limit is reached (error code 1090110) goes to the interface callback as the limit
// dialog; every other outcome is the caller's to act on through the status it gets.
class ChinaPurchaseLimitService final : public ChinaRemoteService, public IPurchaseLimitService {
 public:
  static constexpr std::int32_t kLimitReachedErrorCode = 1090110;
  static constexpr const char* kFailure = "failure";

  explicit ChinaPurchaseLimitService(Config config, std::string host = {}, std::unique_ptr<IHttpAdapter> http = nullptr,
                                     float timeoutSeconds = HTTP_TIMEOUT)
      : ChinaRemoteService(std::move(config), std::move(host), std::move(http), timeoutSeconds) {}

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void SetUICallback(ErrorDescriptionCallback callback) { uiCallback = std::move(callback); }
  // Where each request's "token" comes from: the partner's login token of the player, by which the
  // back end knows whose counts they are (none: no token is sent and the back end refuses).
  void SetLoginToken(std::function<std::string()> source) { m_loginToken = std::move(source); }
  // The dialog of a refusal at the limit.
  static ErrorDescription LimitReachedError() {
    return ErrorDescription("Gacha_Purchase_Limit_Title", "Gacha_Purchase_Limit_Body", "UI_Confirm_OK");
  }

  bool IsBusy() const override { return ChinaRemoteService::IsBusy(); }
  void GetPurchaseCount(const std::string& playerId, const std::string& key, PurchaseCountCallback callback) override;
  void IncPurchaseCount(const std::string& playerId, const std::string& key, PurchaseCountCallback callback) override;

  ErrorDescriptionCallback uiCallback;

 private:
  std::string LoginTokenNow() const { return m_loginToken ? m_loginToken() : std::string(); }

  std::function<std::string()> m_loginToken;
};

}  // namespace ashvale

#include "services/ChinaPurchaseLimitService.h"

#include "core/Globals.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

void LogCounter(const std::string& key, const GameCounterResponse& response) {
  ChinaRemoteService::Log("counter for " + key + ": " + std::to_string(response.value) + "/" +
                          std::to_string(response.limit));
}

}  // namespace

void ChinaPurchaseLimitService::GetPurchaseCount(const std::string& playerId, const std::string& key,
                                                 PurchaseCountCallback callback) {
  GameCounterRequest request;
  request.dataKey = key;
  request.accountName = playerId;
  DoPostRequest<GameCounterResponse>(
      "game/counter/get", &request,
      [key, callback = std::move(callback)](const std::optional<GameCounterResponse>& response, const std::string& error) {
        if (!callback) return;
        if (response && error.empty()) {
          if (response->IsSuccess()) {
            LogCounter(key, *response);
            callback(response->value, response->limit, response->status);
          } else {
            callback(0, 0, std::string(k_statusUnknown));
          }
          return;
        }
        callback(0, 0, error);
      });
}

void ChinaPurchaseLimitService::IncPurchaseCount(const std::string& playerId, const std::string& key,
                                                 PurchaseCountCallback callback) {
  std::int32_t limit = 0;
  if (!Globals::PURCHASE_LIMITS.TryGetValue(key, limit)) {
    // Only the restricted categories have a counter.
    platform::EngineLog::LogError("[CHINA] no purchase limit for the category " + key + "; nothing is counted");
    if (callback) callback(0, 0, kFailure);
    return;
  }
  GameIncCounterRequest request;
  request.dataKey = key;
  request.accountName = playerId;
  request.quantity = 1;
  request.limit = limit;
  ErrorDescriptionCallback ui = uiCallback;
  DoPostRequest<GameCounterResponse>(
      "game/counter/increment", &request,
      [key, ui, callback = std::move(callback)](const std::optional<GameCounterResponse>& response,
                                                const std::string& error) {
        if (!response) {
          if (callback) callback(0, 0, error);
          return;
        }
        if (response->IsSuccess()) {
          LogCounter(key, *response);
          if (callback) callback(response->value, response->limit, response->status);
          return;
        }
        if (callback) callback(0, 0, kFailure);
        if (response->errorCode == kLimitReachedErrorCode && ui) ui(LimitReachedError());
      });
}

}  // namespace ashvale

/*
 * Turns each counter call into a signed POST through DoPostRequest and reduces the answer to a
 * count, a limit and a status text for the caller. The login token is fetched anew for each
 * request, and the request objects can live on the stack because they are serialised before
 * DoPostRequest returns. The answer handlers capture copies and not the service itself, so they do
 * not depend on it still existing when the answer arrives.
 */
#include "services/ChinaPurchaseLimitService.h"

#include "core/Globals.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

void LogCounter(const std::string& key, const GameCounterResponse& response) {
  ChinaRemoteService::Log("counter for " + key + ": " + std::to_string(response.value) + "/" +
                          std::to_string(response.limit));
}

// The counter requests with the player's login token beside the account name.
struct SignedCounterRequest final : GameCounterRequest {
  std::string token;

 protected:
  // The base must add its fields first; without that call the body would carry the token but
  // neither dataKey nor accountName.
  void AddFields(nlohmann::json& body) const override {
    GameCounterRequest::AddFields(body);
    body["token"] = token;
  }
};

struct SignedIncCounterRequest final : GameIncCounterRequest {
  std::string token;

 protected:
  void AddFields(nlohmann::json& body) const override {
    GameIncCounterRequest::AddFields(body);
    body["token"] = token;
  }
};

}  // namespace

void ChinaPurchaseLimitService::GetPurchaseCount(const std::string& playerId, const std::string& key,
                                                 PurchaseCountCallback callback) {
  SignedCounterRequest request;
  request.dataKey = key;
  request.accountName = playerId;
  request.token = LoginTokenNow();
  DoPostRequest<GameCounterResponse>(
      "game/counter/get", &request,
      [key, callback = std::move(callback)](const std::optional<GameCounterResponse>& response, const std::string& error) {
        if (!callback) return;
        if (response && error.empty()) {
          if (response->IsSuccess()) {
            LogCounter(key, *response);
            callback(response->value, response->limit, response->status);
          } else {
            // The back end answered but refused: the caller gets k_statusUnknown with zeros, so a
            // 0 count means something only beside a success status.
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
  // The limit sent to the back end comes from this table, so a key without an entry ends here,
  // before a request is built or the busy count changes.
  if (!Globals::PURCHASE_LIMITS.TryGetValue(key, limit)) {
    // Only the restricted categories have a counter.
    platform::EngineLog::LogError("[CHINA] no purchase limit for the category " + key + "; nothing is counted");
    if (callback) callback(0, 0, kFailure);
    return;
  }
  SignedIncCounterRequest request;
  request.dataKey = key;
  request.accountName = playerId;
  request.token = LoginTokenNow();
  request.quantity = 1;
  request.limit = limit;
  // Copied now, so a later SetUICallback does not change where this request's refusal is shown.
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
        // The caller hears kFailure before the dialog opens; other error codes give the caller the
        // same kFailure and no dialog.
        if (response->errorCode == kLimitReachedErrorCode && ui) ui(LimitReachedError());
      });
}

}  // namespace ashvale

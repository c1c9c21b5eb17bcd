#include "services/BXIDService.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/RoutineController.h"
#include "net/HttpError.h"
#include "net/Logger.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"

namespace ashvale {

namespace {

using Json = nlohmann::json;

}  // namespace

BXIDService::BXIDService(std::string apiBaseUrl, std::unique_ptr<IHttpAdapter> http)
    : m_apiBaseUrl(std::move(apiBaseUrl)),
      m_http(http ? std::move(http)
                  : std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), kTimeoutSeconds)),
      m_logger(Logger::Factory::Create<BXIDService>()) {}

std::string BXIDService::UserId() const {
  return m_userService ? m_userService->GetUserId() : std::string();
}

std::string BXIDService::GetPersistedBxid() const {
  if (!m_persistency || !m_persistency->HasKey(PERSISTENCY__BXID)) return {};
  return m_persistency->GetString(PERSISTENCY__BXID, "");
}

void BXIDService::GetBXID(SuccessCallback onSuccess, FailCallback onFail) {
  const std::string stored = GetPersistedBxid();
  if (!stored.empty()) {
    m_bxid = stored;
    if (onSuccess) onSuccess(stored);
    return;
  }
  CreateRequest(std::move(onSuccess), std::move(onFail));
}

std::string BXIDService::CreateRequestData() const {
  return Json{{"fromNetwork", kGameNetwork}, {"userIds", Json::array({UserId()})}}.dump();
}

void BXIDService::CreateRequest(SuccessCallback onSuccess, FailCallback onFail) {
  const auto fail = [onFail](const std::string& why) {
    if (onFail) onFail(why);
  };
  if (UserId().empty()) {
    m_logger.Warn("No user id to map to a BXID");
    fail("no user id");
    return;
  }
  if (!IsSecureOrLoopbackUrl(m_apiBaseUrl)) {
    m_logger.Warn("The parent company's API address is neither https nor loopback; no BXID is asked for");
    fail("no usable API address");
    return;
  }
  const std::string body = CreateRequestData();
  m_http->Post(
      m_apiBaseUrl + kMapPath, std::string_view(body),
      [this, onSuccess = std::move(onSuccess), fail](const ResponseData& answer) {
        if (answer.ErrorType != HttpError::None) {
          m_logger.Warn("Request error: {0} Payload : {1}", HttpErrorName(answer.ErrorType), answer.Body);
          fail(answer.ErrorMessage.empty() ? HttpErrorName(answer.ErrorType) : answer.ErrorMessage);
          return;
        }
        if (!ParseResponse(answer.Body)) {
          fail("the answer holds no BXID for this player");
          return;
        }
        if (onSuccess) onSuccess(m_bxid);
      },
      ResponseHeadersMode::Ignore, HttpHeaders{{"Content-Type", "application/json"}});
}

bool BXIDService::ParseResponse(const std::string& text) {
  if (text.empty()) return false;
  const Json parsed = Json::parse(text, nullptr, false);
  if (!parsed.is_object()) return false;
  const auto player = parsed.find(UserId());
  if (player == parsed.end() || !player->is_object()) return false;
  const auto id = player->find(kBxidNetwork);
  if (id == player->end() || !id->is_string() || id->get<std::string>().empty()) return false;
  m_bxid = id->get<std::string>();
  if (m_persistency) m_persistency->SetString(PERSISTENCY__BXID, m_bxid, PreferenceFlush::Now);
  TrackAnalyticEvent(m_bxid);
  return true;
}

void BXIDService::TrackAnalyticEvent(const std::string& bxid) {
  if (m_analytics)
    m_analytics->TrackEvent("link_id", AnalyticsEventData{{"type", "brellix_bxid"}, {"linked_id", bxid}});
}

}  // namespace ashvale

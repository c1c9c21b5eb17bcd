#include "backend/QuorQVAccountApiAdapter.h"

#include <utility>

#include "backend/QVAccountServiceConsts.h"
#include "core/RoutineController.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"

namespace ashvale {

RestAdapterData QuorQVAccountApiAdapter::AdapterData(const QVAccountServiceSettings& settings) {
  RestAdapterData data;
  data.ServiceModuleName = QVAccountServiceConsts::ServiceModuleName;
  data.SdkVersion = QVAccountServiceConsts::SdkVersion;
  data.SharedSecretKey = settings.sharedSecret;
  data.DisableResponseValidation = false;
  data.RefuseEmptyStatus = true;
  // Register and login retry time-outs and network failures only.
  data.KeepFailureKind = true;
  // A refused address never reaches the adapter; its environment then has no address (60400018).
  for (const auto& [environment, url] : settings.urlMappings)
    if (IsSecureOrLoopbackUrl(url)) data.urlMapping[environment] = url;
  data.environment = settings.environment;
  return data;
}

namespace {

std::unique_ptr<IHttpAdapter> WebRequests() {
  auto web = std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(),
                                                     QVAccountServiceConsts::Api::HttpTimeout);
  web->SetMaxResponseBytes(QVAccountServiceConsts::kMaxAnswerBytes);
  return web;
}

}  // namespace

QuorQVAccountApiAdapter::QuorQVAccountApiAdapter(const QVAccountServiceSettings& settings)
    : QuorQVAccountApiAdapter(settings, WebRequests()) {}

QuorQVAccountApiAdapter::QuorQVAccountApiAdapter(const QVAccountServiceSettings& settings,
                                                 std::unique_ptr<IHttpAdapter> http)
    : AbstractApiAdapter(TypeKey::Of<QuorQVAccountApiAdapter>(), AdapterData(settings), std::move(http)) {}

void QuorQVAccountApiAdapter::Register(const QVAccount::RegisterRequest& request,
                                       InternalSuccessHandler<QVAccount::RegisterResponse> successHandler,
                                       InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Post<QVAccount::RegisterRequest, QVAccount::RegisterResponse>(request, QVAccountServiceConsts::Api::EndpointRegister,
                                                                std::move(successHandler), std::move(errorHandler),
                                                                skipValidation);
}

void QuorQVAccountApiAdapter::Login(const QVAccount::LoginRequest& request,
                                    InternalSuccessHandler<QVAccount::LoginResponse> successHandler,
                                    InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Post<QVAccount::LoginRequest, QVAccount::LoginResponse>(request, QVAccountServiceConsts::Api::EndpointLogin,
                                                          std::move(successHandler), std::move(errorHandler),
                                                          skipValidation);
}

void QuorQVAccountApiAdapter::LinkGlobalAccount(
    const QVAccount::LinkGlobalAccountRequest& request,
    InternalSuccessHandler<QVAccount::LinkGlobalAccountResponse> successHandler, InternalErrorHandler errorHandler,
    ResponseValidation skipValidation) {
  Post<QVAccount::LinkGlobalAccountRequest, QVAccount::LinkGlobalAccountResponse>(
      request, QVAccountServiceConsts::Api::EndpointLinkGlobalAccount, std::move(successHandler),
      std::move(errorHandler), skipValidation);
}

void QuorQVAccountApiAdapter::LinkLocalAuthIds(
    const QVAccount::LinkLocalAuthIdsRequest& request,
    InternalSuccessHandler<QVAccount::LinkLocalAuthIdsResponse> successHandler, InternalErrorHandler errorHandler,
    ResponseValidation skipValidation) {
  Post<QVAccount::LinkLocalAuthIdsRequest, QVAccount::LinkLocalAuthIdsResponse>(
      request, QVAccountServiceConsts::Api::EndpointLinkLocalAuthIds, std::move(successHandler),
      std::move(errorHandler), skipValidation);
}

}  // namespace ashvale

/*
 * Turns the key-value store's settings into the data the shared REST base class works with, and
 * sends the store's single kind of request through that base. The production constructor builds a
 * web-request transport and delegates to the other one, so both set up the base identically.
 */
#include "services/KVStoreApiAdapter.h"

#include <utility>

#include "core/RoutineController.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"

namespace ashvale {

// Static because the constructor calls it to build an argument for the base class, before the
// object exists. Only accepted addresses are copied, while the environment is taken over
// unchanged: with one https address and one refused address, the map holds one entry.
RestAdapterData KVStoreApiAdapter::AdapterData(const KVStoreServiceSettings& settings) {
  RestAdapterData data;
  data.ServiceModuleName = KVStoreServiceConsts::ServiceModuleName;
  data.SdkVersion = KVStoreServiceConsts::SdkVersion;
  data.SharedSecretKey = settings.sharedSecret;
  data.DisableResponseValidation = false;
  // A refused address never reaches the adapter; its environment then has no address (60400018).
  for (const auto& [environment, url] : settings.urlMappings)
    if (IsSecureOrLoopbackUrl(url)) data.urlMapping[environment] = url;
  data.environment = settings.environment;
  return data;
}

namespace {

std::unique_ptr<IHttpAdapter> WebRequests(float timeoutSeconds) {
  auto web = std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), timeoutSeconds);
  // The size limit is set here, while the concrete type is still known; the caller only gets the
  // general interface.
  web->SetMaxResponseBytes(KVStoreServiceConsts::kMaxAnswerBytes);
  return web;
}

}  // namespace

KVStoreApiAdapter::KVStoreApiAdapter(const KVStoreServiceSettings& settings, float timeoutSeconds)
    : KVStoreApiAdapter(settings, WebRequests(timeoutSeconds)) {}

KVStoreApiAdapter::KVStoreApiAdapter(const KVStoreServiceSettings& settings, std::unique_ptr<IHttpAdapter> http)
    : AbstractApiAdapter(TypeKey::Of<KVStoreApiAdapter>(), AdapterData(settings), std::move(http)) {}

void KVStoreApiAdapter::GetValueForNamespaceKeyPair(const GetNamespaceKeyPairRequest& request,
                                                    InternalSuccessHandler<GetNamespaceKeyPairResponse> successHandler,
                                                    InternalErrorHandler errorHandler,
                                                    ResponseValidation skipValidation) {
  // The two record types fix what is written and what is read back; the validation choice is
  // passed on as the caller gave it.
  Post<GetNamespaceKeyPairRequest, GetNamespaceKeyPairResponse>(
      request, KVStoreServiceConsts::Api::EndpointGetNamespaceKeyPair, std::move(successHandler),
      std::move(errorHandler), skipValidation);
}

}  // namespace ashvale

/*
 * Sends the CRM calls for codes, gifts, user attributes and segments as POST requests through the
 * shared REST base class. The settings are first turned into the base class's data, and the source
 * of the account token is chosen once, at construction. Each public method then only pairs its
 * record types with an endpoint path and hands over to the private Send, which asks for the token,
 * builds the header and calls Post. Results come back through the two handlers and not as return
 * values.
 */
#include "services/QuorCRMServiceApiAdapter.h"

#include <utility>

#include "app/IQVAccountService.h"
#include "app/ServiceLocator.h"
#include "core/RoutineController.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"

namespace ashvale {

namespace {

// The fallback token source, used when the settings supply none. It looks the account service up
// on every call, so a service registered after this adapter was built is still found, and until
// then the token is empty.
std::string AccountServiceToken() {
  ServiceLocator& services = ServiceLocator::Instance();
  return services.HasService<IQVAccountService>() ? services.GetService<IQVAccountService>().GetQVAccountToken()
                                                  : std::string();
}

}  // namespace

// Static because the constructor calls it while building the base class, before any member of this
// class exists. It reads nothing but the settings and the constants.
RestAdapterData QuorCRMServiceApiAdapter::AdapterData(const CRMServiceSettings& settings) {
  RestAdapterData data;
  data.ServiceModuleName = CRMServiceConsts::ServiceModuleName;
  data.SdkVersion = CRMServiceConsts::SdkVersion;
  data.SharedSecretKey = settings.sharedSecret;
  // Validation of responses stays on for the adapter as a whole; a single call can still pass its
  // own choice through skipValidation.
  data.DisableResponseValidation = false;
  // A refused address never reaches the adapter; its environment then has no address.
  for (const auto& [environment, url] : settings.urlMappings)
    if (IsSecureOrLoopbackUrl(url)) data.urlMapping[environment] = url;
  // The environment is copied without a look at the map, so it can name one whose address was left
  // out by the loop above.
  data.environment = settings.environment;
  return data;
}

// Supplies the HTTP adapter with its own routine controller and time-out, then delegates, so both
// constructors set up the data and the token source in the same way.
QuorCRMServiceApiAdapter::QuorCRMServiceApiAdapter(const CRMServiceSettings& settings)
    : QuorCRMServiceApiAdapter(settings, std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(),
                                                                                 CRMServiceConsts::Api::HttpTimeout)) {}

// Takes ownership of the HTTP adapter and passes it to the base class. A token function in the
// settings wins, and AccountServiceToken is used only when that function is empty.
QuorCRMServiceApiAdapter::QuorCRMServiceApiAdapter(const CRMServiceSettings& settings,
                                                   std::unique_ptr<IHttpAdapter> http)
    : AbstractApiAdapter(TypeKey::Of<QuorCRMServiceApiAdapter>(), AdapterData(settings), std::move(http)),
      m_accountToken(settings.accountToken ? settings.accountToken
                                           : std::function<std::string()>(&AccountServiceToken)) {}

// The template body can stay in this source file because Send is private and is used only by the
// methods below. A call from another source file would need the definition in the header.
template <class TRequest, class TResponse>
void QuorCRMServiceApiAdapter::Send(const TRequest& request, const char* path,
                                    InternalSuccessHandler<TResponse> successHandler, InternalErrorHandler errorHandler,
                                    ResponseValidation skipValidation) {
  std::optional<HttpHeaders> headers;
  // The token is read afresh for each request and not kept, so a changed token takes effect with
  // the next call.
  const std::string token = m_accountToken ? m_accountToken() : std::string();
  // With an empty token the headers stay unset, so the request is posted without an Authorization
  // header and is not held back. A token of "abc" gives "Bearer abc".
  if (!token.empty()) headers = HttpHeaders{{"Authorization", "Bearer " + token}};
  Post<TRequest, TResponse>(request, path, std::move(successHandler), std::move(errorHandler), skipValidation,
                            std::move(headers));
}

// As in the four methods after it, the template arguments fix which record is posted and which
// response type the success handler gets, so they must match the endpoint. The handlers are moved
// along and are not used here again.
void QuorCRMServiceApiAdapter::RedeemCode(const CRM::RedeemCodeRequest& request,
                                          InternalSuccessHandler<CRM::RedeemCodeResponse> successHandler,
                                          InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send<CRM::RedeemCodeRequest, CRM::RedeemCodeResponse>(request, CRMServiceConsts::Api::EndpointRedeemCode,
                                                        std::move(successHandler), std::move(errorHandler),
                                                        skipValidation);
}

void QuorCRMServiceApiAdapter::RedeemGift(const CRM::RedeemGiftRequest& request,
                                          InternalSuccessHandler<CRM::RedeemGiftResponse> successHandler,
                                          InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send<CRM::RedeemGiftRequest, CRM::RedeemGiftResponse>(request, CRMServiceConsts::Api::EndpointRedeemGift,
                                                        std::move(successHandler), std::move(errorHandler),
                                                        skipValidation);
}

// Posts to an endpoint of its own with its own record types, so checking a gift and redeeming it
// are two separate requests. Nothing here makes RedeemGift wait for a check.
void QuorCRMServiceApiAdapter::ValidateRedeemGift(
    const CRM::RedeemGiftValidationRequest& request,
    InternalSuccessHandler<CRM::RedeemGiftValidationResponse> successHandler, InternalErrorHandler errorHandler,
    ResponseValidation skipValidation) {
  Send<CRM::RedeemGiftValidationRequest, CRM::RedeemGiftValidationResponse>(
      request, CRMServiceConsts::Api::EndpointRedeemGiftValidation, std::move(successHandler), std::move(errorHandler),
      skipValidation);
}

void QuorCRMServiceApiAdapter::GetUserAttributes(const CRM::GetUserAttributesRequest& request,
                                                 InternalSuccessHandler<CRM::GetUserAttributesResponse> successHandler,
                                                 InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send<CRM::GetUserAttributesRequest, CRM::GetUserAttributesResponse>(
      request, CRMServiceConsts::Api::EndpointGetServerUserAttributes, std::move(successHandler),
      std::move(errorHandler), skipValidation);
}

// Implements the segmentation interface, yet goes through the same Send as the others and so
// carries the same token and uses the same settings.
void QuorCRMServiceApiAdapter::FetchUserSegments(const CRM::FetchUserSegmentsRequest& request,
                                                 InternalSuccessHandler<CRM::FetchUserSegmentsResponse> successHandler,
                                                 InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send<CRM::FetchUserSegmentsRequest, CRM::FetchUserSegmentsResponse>(
      request, CRMServiceConsts::Api::EndpointFetchUserSegments, std::move(successHandler), std::move(errorHandler),
      skipValidation);
}

}  // namespace ashvale

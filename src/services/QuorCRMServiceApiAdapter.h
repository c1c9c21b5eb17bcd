/*
 * Declares two narrow interfaces for CRM calls and the one adapter that implements both over the
 * REST base class. Callers can depend on an interface alone, while the adapter holds the
 * connection settings and the token source for all the calls. Each call takes a request record, a
 * success handler typed to its response, an error handler and a validation choice, and returns
 * nothing directly. The adapter's methods meet in one private template that adds the account token
 * and posts the record.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/AbstractApiAdapter.h"
#include "net/IHttpAdapter.h"
#include "services/CRMServiceConsts.h"
#include "services/CRMServiceRecords.h"

namespace ashvale {

// The calls for redeeming and for user attributes. The methods are all pure virtual, so a test or
// another transport can stand in for the REST adapter.
class ICRMServiceApiAdapter {
 public:
  // Virtual, so that an adapter owned through this interface is destroyed completely.
  virtual ~ICRMServiceApiAdapter() = default;
  // The handlers are taken by value, so an implementation can move them onward and keep them as
  // long as it needs. skipValidation has no default here, so a caller using this interface must
  // choose it for every call.
  virtual void RedeemCode(const CRM::RedeemCodeRequest& request,
                          InternalSuccessHandler<CRM::RedeemCodeResponse> successHandler,
                          InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  virtual void RedeemGift(const CRM::RedeemGiftRequest& request,
                          InternalSuccessHandler<CRM::RedeemGiftResponse> successHandler,
                          InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  // Has a response type of its own, so its success handler cannot be swapped with the one for
  // RedeemGift.
  virtual void ValidateRedeemGift(const CRM::RedeemGiftValidationRequest& request,
                                  InternalSuccessHandler<CRM::RedeemGiftValidationResponse> successHandler,
                                  InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  virtual void GetUserAttributes(const CRM::GetUserAttributesRequest& request,
                                 InternalSuccessHandler<CRM::GetUserAttributesResponse> successHandler,
                                 InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
};

// Kept apart from ICRMServiceApiAdapter, so code that only needs segments does not depend on the
// redeem calls. The two interfaces are unrelated types, although one adapter object can serve as
// both.
class ICRMUserSegmentationServiceApiAdapter {
 public:
  virtual ~ICRMUserSegmentationServiceApiAdapter() = default;
  virtual void FetchUserSegments(const CRM::FetchUserSegmentsRequest& request,
                                 InternalSuccessHandler<CRM::FetchUserSegmentsResponse> successHandler,
                                 InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
};

// The CRM service's REST adapter: module "CRM-API", SDK "4.2.2", answer check on with the shared
// secret, a 15-second time-out; each call a POST of its record to its path with the player's
// account token ("Authorization: Bearer ...").
class QuorCRMServiceApiAdapter final : public AbstractApiAdapter,
                                       public ICRMServiceApiAdapter,
                                       public ICRMUserSegmentationServiceApiAdapter {
 public:
  // Over the engine's web requests.
  explicit QuorCRMServiceApiAdapter(const CRMServiceSettings& settings);
  // Over a caller's HTTP adapter (tests).
  QuorCRMServiceApiAdapter(const CRMServiceSettings& settings, std::unique_ptr<IHttpAdapter> http);

  void RedeemCode(const CRM::RedeemCodeRequest& request, InternalSuccessHandler<CRM::RedeemCodeResponse> successHandler,
                  InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  void RedeemGift(const CRM::RedeemGiftRequest& request, InternalSuccessHandler<CRM::RedeemGiftResponse> successHandler,
                  InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  void ValidateRedeemGift(const CRM::RedeemGiftValidationRequest& request,
                          InternalSuccessHandler<CRM::RedeemGiftValidationResponse> successHandler,
                          InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  void GetUserAttributes(const CRM::GetUserAttributesRequest& request,
                         InternalSuccessHandler<CRM::GetUserAttributesResponse> successHandler,
                         InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
  void FetchUserSegments(const CRM::FetchUserSegmentsRequest& request,
                         InternalSuccessHandler<CRM::FetchUserSegmentsResponse> successHandler,
                         InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;

  // Public and static, so the mapping from settings to adapter data, including which addresses are
  // kept, can be examined without building an adapter or sending anything.
  static RestAdapterData AdapterData(const CRMServiceSettings& settings);

 private:
  // The POST with the player's account token, when there is one.
  template <class TRequest, class TResponse>
  void Send(const TRequest& request, const char* path, InternalSuccessHandler<TResponse> successHandler,
            InternalErrorHandler errorHandler, ResponseValidation skipValidation);

  // Set once in the constructor, from the settings or from the account service lookup, and called
  // for every request. It holds a way to get the token and not the token itself. An empty result
  // means that the request carries no Authorization header.
  std::function<std::string()> m_accountToken;
};

}  // namespace ashvale

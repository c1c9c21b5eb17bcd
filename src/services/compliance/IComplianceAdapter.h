/*
 * Declares the asynchronous calls that send the player's compliance choices and data requests to
 * the server and fetch legal texts and user data. The calls share one shape: a typed request and a
 * success and an error handler, with no return value, so a result or failure reaches the caller
 * through the handlers.
 */
#pragma once

#include "services/compliance/ComplianceRequests.h"
#include "services/compliance/ComplianceServiceConsts.h"

namespace ashvale {

// The client of the compliance server: each call ends in exactly one of its two handlers.
class IComplianceAdapter {
 public:
  using Success = ComplianceServiceConsts::InternalPostStatusSuccessHandler;
  using Error = ComplianceServiceConsts::InternalPostStatusErrorHandler;
  virtual ~IComplianceAdapter() = default;
  // The handlers come by value, so an implementation can keep or move them until the reply
  // arrives. The request is a const reference: whatever is needed after the call returns has to be
  // copied.
  virtual void AcceptToS(const Compliance::AcceptToSRequest& request, Success successResponseHandler,
                         Error errorResponseHandler) = 0;
  virtual void AcceptConsent(const Compliance::AcceptConsentRequest& request, Success successResponseHandler,
                             Error errorResponseHandler) = 0;
  virtual void DenyConsent(const Compliance::DenyConsentRequest& request, Success successResponseHandler,
                           Error errorResponseHandler) = 0;
  // Accepting and denying take the same request type, so the compiler does not notice if the two
  // calls are swapped.
  virtual void AcceptCCPA(const Compliance::CCPAStatusRequest& request, Success successResponseHandler,
                          Error errorResponseHandler) = 0;
  virtual void DenyCCPA(const Compliance::CCPAStatusRequest& request, Success successResponseHandler,
                        Error errorResponseHandler) = 0;
  // Takes its own request type, unlike DenyCCPA, so the two are not interchangeable.
  virtual void DenyCCPAAdjust(const Compliance::CCPAStatusAdjustRequest& request, Success successResponseHandler,
                              Error errorResponseHandler) = 0;
  virtual void ShowPersonalDataRequest(const Compliance::ShowPersonalDataRequestRequest& request,
                                       Success successResponseHandler, Error errorResponseHandler) = 0;
  virtual void VerifyEmailForShowPersonalData(const Compliance::VerifyEmailForShowPersonalDataRequest& request,
                                              Success successResponseHandler, Error errorResponseHandler) = 0;
  virtual void DeletePersonalDataRequest(const Compliance::DeletePersonalDataRequestRequest& request,
                                         Success successResponseHandler, Error errorResponseHandler) = 0;
  // The method has the same name as its request type; the Compliance qualifier keeps the two
  // apart.
  virtual void GetTextRequest(const Compliance::GetTextRequest& request, Success successResponseHandler,
                              Error errorResponseHandler) = 0;
  virtual void GetLanguageContentRequest(const Compliance::GetLanguageContentRequest& request,
                                         Success successResponseHandler, Error errorResponseHandler) = 0;
  virtual void GetUserData(const Compliance::GetUserDataRequest& request, Success successResponseHandler,
                           Error errorResponseHandler) = 0;
  virtual void GetLastAmendedLegal(const Compliance::GetLastAmendedLegalRequest& request,
                                   Success successResponseHandler, Error errorResponseHandler) = 0;
};

}  // namespace ashvale

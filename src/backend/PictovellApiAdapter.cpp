/*
 * Turns each typed request to the report service into one POST through AbstractApiAdapter. The
 * constructors build the connection data with AdapterData and hand it to the base class together
 * with the HTTP adapter. The seven public calls differ only in their record types and path; they
 * meet in Send, which adds the account token. Results come back through the two handlers, which
 * are passed on to Post.
 */
#include "backend/PictovellApiAdapter.h"

#include <utility>

#include "backend/PictovellServiceConsts.h"
#include "core/RoutineController.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"

namespace ashvale {

// Runs in the constructor's initializer list, before the base class exists, so it works from the
// settings alone and touches no member.
RestAdapterData PictovellApiAdapter::AdapterData(const PictovellServiceSettings& settings) {
  RestAdapterData data;
  data.ServiceModuleName = PictovellServiceConsts::ServiceModuleName;
  data.SdkVersion = PictovellServiceConsts::SdkVersion;
  data.SharedSecretKey = PictovellServiceConsts::Api::SharedSecret;
  // Leaves validation switched on for the adapter as a whole. The choice for a single call travels
  // separately, as the skipValidation argument that Send gives to Post.
  data.DisableResponseValidation = false;
  // An address that fails the check is left out without an error, so its environment gets no
  // entry: of three addresses with one refused, two are mapped. The check matters because Send can
  // put the account token on requests to these addresses.
  for (const auto& [environment, url] : settings.urlMappings)
    if (IsSecureOrLoopbackUrl(url)) data.urlMapping[environment] = url;
  data.environment = settings.environment;
  return data;
}

namespace {

// Each adapter gets a routine controller of its own, owned by the HTTP adapter. The time-out is
// read once, here, so a later change to the configured value does not reach an adapter already
// built.
std::unique_ptr<IHttpAdapter> WebRequests() {
  return std::make_unique<WebRequestHttpAdapter>(
      std::make_unique<RoutineController>(),
      static_cast<float>(PictovellServiceConsts::Config::UserHttpTimeOutLimitSecond()));
}

}  // namespace

// Delegates to the constructor below, so both ways of building an adapter share the same setup.
PictovellApiAdapter::PictovellApiAdapter(const PictovellServiceSettings& settings)
    : PictovellApiAdapter(settings, WebRequests()) {}

// The token function is copied, so the settings object need not outlive the constructor.
PictovellApiAdapter::PictovellApiAdapter(const PictovellServiceSettings& settings, std::unique_ptr<IHttpAdapter> http)
    : AbstractApiAdapter(TypeKey::Of<PictovellApiAdapter>(), AdapterData(settings), std::move(http)),
      m_accountToken(settings.accountToken) {}

// Both record types are deduced from the arguments, so callers name neither. The body is visible
// only in this source file, which is why the calls that use it are defined here too.
template <class TRequest, class TResponse>
void PictovellApiAdapter::Send(const TRequest& request, const char* path,
                               InternalSuccessHandler<TResponse> successHandler, InternalErrorHandler errorHandler,
                               ResponseValidation skipValidation) {
  std::optional<HttpHeaders> headers;
  // The token is fetched anew for every call, so one that changes between two calls is picked up
  // by the second. The test is needed because calling an empty std::function throws.
  const std::string token = m_accountToken ? m_accountToken() : std::string();
  // Without a token the headers stay unset, so no bare "Bearer " is sent. A token "abc" gives the
  // value "Bearer abc".
  if (!token.empty()) headers = HttpHeaders{{PictovellServiceConsts::Api::AuthorizationHeader, "Bearer " + token}};
  Post<TRequest, TResponse>(request, path, std::move(successHandler), std::move(errorHandler), skipValidation,
                            std::move(headers));
}

// Like the six calls after it, this only pairs a record type with a path. A change meant for all
// requests belongs in Send.
void PictovellApiAdapter::SubmitUserReport(const Pictovell::ReportUserRequest& request,
                                           InternalSuccessHandler<Pictovell::ReportUserResponse> successHandler,
                                           InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send(request, PictovellServiceConsts::Api::EndpointReportUser, std::move(successHandler), std::move(errorHandler),
       skipValidation);
}

// Although it reads, this is a POST too, with the request record as its body.
void PictovellApiAdapter::GetUserState(const Pictovell::UserStateRequest& request,
                                       InternalSuccessHandler<Pictovell::UserStateResponse> successHandler,
                                       InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send(request, PictovellServiceConsts::Api::EndpointUserState, std::move(successHandler), std::move(errorHandler),
       skipValidation);
}

// Nothing here ties this to GetUserState: reading the state does not mark the user as informed, so
// the caller has to send this itself.
void PictovellApiAdapter::SetUserInformed(const Pictovell::UserInformedRequest& request,
                                          InternalSuccessHandler<Pictovell::UserInformedResponse> successHandler,
                                          InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send(request, PictovellServiceConsts::Api::EndpointUserInformed, std::move(successHandler), std::move(errorHandler),
       skipValidation);
}

// The three group calls mirror the three user calls, with records and paths of their own.
void PictovellApiAdapter::SubmitGroupReport(const Pictovell::ReportGroupRequest& request,
                                            InternalSuccessHandler<Pictovell::ReportGroupResponse> successHandler,
                                            InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send(request, PictovellServiceConsts::Api::EndpointReportGroup, std::move(successHandler), std::move(errorHandler),
       skipValidation);
}

void PictovellApiAdapter::GetGroupState(const Pictovell::GroupStateRequest& request,
                                        InternalSuccessHandler<Pictovell::GroupStateResponse> successHandler,
                                        InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send(request, PictovellServiceConsts::Api::EndpointGroupState, std::move(successHandler), std::move(errorHandler),
       skipValidation);
}

// As with users, this is sent only when the caller asks for it, not as a result of GetGroupState.
void PictovellApiAdapter::SetGroupInformed(const Pictovell::GroupInformedRequest& request,
                                           InternalSuccessHandler<Pictovell::GroupInformedResponse> successHandler,
                                           InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send(request, PictovellServiceConsts::Api::EndpointGroupInformed, std::move(successHandler),
       std::move(errorHandler), skipValidation);
}

// Messages have a report call only, with no state or informed call beside it.
void PictovellApiAdapter::SubmitMessageReport(const Pictovell::ReportMessageRequest& request,
                                              InternalSuccessHandler<Pictovell::ReportMessageResponse> successHandler,
                                              InternalErrorHandler errorHandler, ResponseValidation skipValidation) {
  Send(request, PictovellServiceConsts::Api::EndpointReportMessage, std::move(successHandler),
       std::move(errorHandler), skipValidation);
}

}  // namespace ashvale

/*
 * Implements the location and time adapters as thin layers over AbstractApiAdapter. Each
 * constructor gives the base a type key, the request data and an HTTP adapter with that API's own
 * time-out. The request methods only choose an endpoint and a response type, then leave the work
 * to the base's Get; results come back through the handlers.
 */
#include "net/QuorInstrumentsServiceApiAdapters.h"

#include <memory>
#include <utility>

#include "core/RoutineController.h"
#include "net/InstrumentsServiceConsts.h"
#include "net/WebRequestHttpAdapter.h"

namespace ashvale {

namespace {
// Each call creates a new adapter with its own RoutineController, so the location and time
// adapters share neither. The answer size limit is the same for both; only the time-out differs by
// caller.
std::unique_ptr<IHttpAdapter> NewHttpAdapter(float timeout) {
  auto http = std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), timeout);
  http->SetMaxResponseBytes(InstrumentsServiceConsts::kMaxAnswerBytes);
  return http;
}
}  // namespace

// The key names the concrete class, so the base can tell this adapter from the time one.
QuorInstrumentsServiceLocationApiAdapter::QuorInstrumentsServiceLocationApiAdapter(RestAdapterData data)
    : AbstractApiAdapter(TypeKey::Of<QuorInstrumentsServiceLocationApiAdapter>(), std::move(data),
                         NewHttpAdapter(InstrumentsServiceConsts::LocationApi::HttpTimeout)) {}

void QuorInstrumentsServiceLocationApiAdapter::GetPublicIp(InternalSuccessHandler<GetPublicIpResponse> successHandler,
                                                           InternalErrorHandler errorHandler,
                                                           ResponseValidation skipValidation) {
  // The template argument must match the success handler's response type. Both handlers are moved
  // on, so they must not be used after this call.
  Get<GetPublicIpResponse>(InstrumentsServiceConsts::LocationApi::EndpointGetPublicIp, {}, std::move(successHandler),
                           std::move(errorHandler), skipValidation);
}

void QuorInstrumentsServiceLocationApiAdapter::GetPublicIpAndLocation(
    InternalSuccessHandler<GetPublicIpAndLocationResponse> successHandler, InternalErrorHandler errorHandler,
    ResponseValidation skipValidation) {
  // Differs from GetPublicIp only in endpoint and response type; the validation choice is passed
  // on unchanged.
  Get<GetPublicIpAndLocationResponse>(InstrumentsServiceConsts::LocationApi::EndpointGetPublicIpAndLocation, {},
                                      std::move(successHandler), std::move(errorHandler), skipValidation);
}

QuorInstrumentsServiceTimeApiAdapter::QuorInstrumentsServiceTimeApiAdapter(RestAdapterData data)
    : AbstractApiAdapter(TypeKey::Of<QuorInstrumentsServiceTimeApiAdapter>(), std::move(data),
                         NewHttpAdapter(InstrumentsServiceConsts::TimeApi::HttpTimeout)) {}

void QuorInstrumentsServiceTimeApiAdapter::GetServerTimestamp(
    InternalSuccessHandler<GetServerTimestampResponse> successHandler, InternalErrorHandler errorHandler,
    ResponseValidation skipValidation) {
  Get<GetServerTimestampResponse>(InstrumentsServiceConsts::TimeApi::EndpointGetServerTimestamp, {},
                                  std::move(successHandler), std::move(errorHandler), skipValidation);
}

}  // namespace ashvale

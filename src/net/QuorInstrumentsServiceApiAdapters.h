/*
 * Splits the location and time APIs into two interfaces, each with one final implementation built
 * on AbstractApiAdapter. Code can depend on just the interface it needs and be given a substitute,
 * for example in a test. Requests return nothing: the outcome reaches the caller through the
 * success or error handler.
 */
#pragma once

#include "net/AbstractApiAdapter.h"
#include "net/InstrumentsResponses.h"
#include "net/RestAdapterData.h"

namespace ashvale {

class IInstrumentsServiceLocationApiAdapter {
 public:
  // Virtual so that an implementation can be deleted through a pointer to this interface.
  virtual ~IInstrumentsServiceLocationApiAdapter() = default;
  // The validation argument has no default, so callers through the interface must choose it each
  // time.
  virtual void GetPublicIp(InternalSuccessHandler<GetPublicIpResponse> successHandler,
                           InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
  // Its success handler takes another response type than GetPublicIp's, so one typed handler does
  // not serve both.
  virtual void GetPublicIpAndLocation(InternalSuccessHandler<GetPublicIpAndLocationResponse> successHandler,
                                      InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
};

class IInstrumentsServiceTimeApiAdapter {
 public:
  virtual ~IInstrumentsServiceTimeApiAdapter() = default;
  virtual void GetServerTimestamp(InternalSuccessHandler<GetServerTimestampResponse> successHandler,
                                  InternalErrorHandler errorHandler, ResponseValidation skipValidation) = 0;
};

// The location API: GETs of "/ip" and "/ipAndLocation" over a web-request adapter with a 5 s time-out.
class QuorInstrumentsServiceLocationApiAdapter final : public AbstractApiAdapter,
                                                       public IInstrumentsServiceLocationApiAdapter {
 public:
  // Takes the data by value and moves it into the base; a caller that is done with its copy can
  // move it in.
  explicit QuorInstrumentsServiceLocationApiAdapter(RestAdapterData data);
  void GetPublicIp(InternalSuccessHandler<GetPublicIpResponse> successHandler, InternalErrorHandler errorHandler,
                   ResponseValidation skipValidation) override;
  void GetPublicIpAndLocation(InternalSuccessHandler<GetPublicIpAndLocationResponse> successHandler,
                              InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
};

// The time API: a GET of "/" over a web-request adapter with a 5 s time-out.
class QuorInstrumentsServiceTimeApiAdapter final : public AbstractApiAdapter, public IInstrumentsServiceTimeApiAdapter {
 public:
  explicit QuorInstrumentsServiceTimeApiAdapter(RestAdapterData data);
  // The handlers are by-value parameters too, so passing them with std::move avoids a copy.
  void GetServerTimestamp(InternalSuccessHandler<GetServerTimestampResponse> successHandler,
                          InternalErrorHandler errorHandler, ResponseValidation skipValidation) override;
};

}  // namespace ashvale

#pragma once

#include <memory>

#include "net/AbstractHttpAdapter.h"
#include "platform/web/WWW.h"
#include "platform/web/WebRequest.h"

namespace ashvale {

// The HTTP adapter over the engine's older request object. GET and POST measure their own time-out
// in scaled frame time (a time scale of 0 stops it) and report every failure as Client without a
// status; PUT runs over the web request with a whole-second time-out, also reported as Client.
class WWWHttpAdapter final : public AbstractHttpAdapter {
 public:
  using AbstractHttpAdapter::AbstractHttpAdapter;

 protected:
  platform::Routine ProcessRequest(RequestData request) override;

 private:
  static platform::Routine Exchange(std::unique_ptr<platform::WWW> www, RequestData request);
  static platform::Routine PutExchange(std::unique_ptr<platform::WebRequest> web, RequestData request);
};

}  // namespace ashvale

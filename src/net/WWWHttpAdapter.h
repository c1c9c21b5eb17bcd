#pragma once

#include <cstddef>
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

  // Answers longer than this many bytes (as decoded) end as a Client failure while they download,
  // with the error "Response body larger than N bytes"; 0 (as by default): the transport's cap,
  // platform::kDefaultMaxBodyBytes.
  void SetMaxResponseBytes(std::size_t bytes) { m_maxResponseBytes = bytes; }

 protected:
  platform::Routine ProcessRequest(RequestData request) override;

 private:
  static platform::Routine Exchange(std::unique_ptr<platform::WWW> www, RequestData request);
  static platform::Routine PutExchange(std::unique_ptr<platform::WebRequest> web, RequestData request);

  std::size_t m_maxResponseBytes = 0;
};

}  // namespace ashvale

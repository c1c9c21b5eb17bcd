#pragma once

#include <cstddef>
#include <memory>

#include "net/AbstractHttpAdapter.h"
#include "platform/web/WebRequest.h"

namespace ashvale {

// The HTTP adapter over the engine's web request. A network failure, a time-out included, is
// reported as Network; an HTTP error status as Client, with the status, body and error text.
class WebRequestHttpAdapter final : public AbstractHttpAdapter {
 public:
  using AbstractHttpAdapter::AbstractHttpAdapter;

  // Answers longer than this many bytes (as decoded) end as a Network failure while they download,
  // with the error "Response body larger than N bytes"; 0 (as by default): the transport's cap,
  // platform::kDefaultMaxBodyBytes.
  void SetMaxResponseBytes(std::size_t bytes) { m_maxResponseBytes = bytes; }

 protected:
  platform::Routine ProcessRequest(RequestData request) override;

 private:
  static platform::Routine Exchange(std::unique_ptr<platform::WebRequest> web, RequestData request);

  std::size_t m_maxResponseBytes = 0;
};

}  // namespace ashvale

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/HttpError.h"

namespace ashvale {

using HttpBytes = std::vector<std::uint8_t>;
using HttpHeaders = std::map<std::string, std::string>;

// One answer of an HTTP exchange. Failures are values: ErrorType and ErrorMessage, never exceptions.
struct ResponseData {
  std::string Body;                    // the body as text
  HttpBytes RawBody;                   // the body as received
  std::optional<HttpHeaders> Headers;  // none when not collected
  std::int64_t StatusCode = 0;         // 0 where the adapter does not set it
  HttpError ErrorType = HttpError::None;
  std::string ErrorMessage;  // empty on success

  // The answer of a request that outlived its time-out: Body and ErrorMessage "Timeout".
  static ResponseData TimeoutResponse();
};

using HttpResponseHandler = std::function<void(const ResponseData&)>;

}  // namespace ashvale

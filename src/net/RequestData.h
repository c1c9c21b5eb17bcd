#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/ResponseData.h"

namespace ashvale {

enum class HttpMethod : std::uint8_t { GET, POST, PUT };
// "GET", "POST", "PUT"; "UNKNOWN" for a value outside the enumeration.
const char* HttpMethodName(HttpMethod method);

class HttpAdapterConsts {
 public:
  static constexpr float DefaultRequestTimeout = 5.0f;
};

// One request, built by the adapter from a Get, Post or Put call.
struct RequestData {
  HttpMethod Method = HttpMethod::GET;
  std::string Url;
  std::optional<HttpBytes> Body;                             // none for GET
  std::optional<HttpHeaders> Headers;                        // none: no extra headers
  HttpResponseHandler Callback;                              // empty: nobody is told of the answer
  bool BinaryResponseOnly = false;                           // the text body is left empty
  bool IgnoreResponseHeaders = false;                        // response headers are not collected
  float Timeout = HttpAdapterConsts::DefaultRequestTimeout;  // seconds
};

}  // namespace ashvale

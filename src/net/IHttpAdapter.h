#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/RequestData.h"
#include "net/ResponseData.h"

namespace ashvale {

// Whether the caller wants the answer's text, or only its raw bytes (the text is then left empty).
enum class ResponseBodyMode : std::uint8_t { TextAndBytes, BytesOnly };
// Whether the answer's headers are collected into ResponseData::Headers.
enum class ResponseHeadersMode : std::uint8_t { Ignore, Include };

// The HTTP transport of the framework services. Every operation returns at once; the answer comes
// through the callback, once, in a later frame, on the main thread.
class IHttpAdapter {
 public:
  virtual ~IHttpAdapter() = default;

  virtual void Get(const std::string& url, HttpResponseHandler callback, ResponseBodyMode onlyBytes,
                   ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) = 0;
  virtual void Post(const std::string& url, std::optional<HttpBytes> payload, HttpResponseHandler callback,
                    ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) = 0;
  // An empty text sends nothing and calls nothing back; otherwise its UTF-8 bytes are posted.
  virtual void Post(const std::string& url, std::string_view payload, HttpResponseHandler callback,
                    ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) = 0;
  virtual void Put(const std::string& url, std::optional<HttpBytes> payload, HttpResponseHandler callback,
                   ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) = 0;
  virtual void Put(const std::string& url, std::string_view payload, HttpResponseHandler callback,
                   ResponseHeadersMode includeHttpHeadersInCallback, std::optional<HttpHeaders> headers) = 0;
};

}  // namespace ashvale

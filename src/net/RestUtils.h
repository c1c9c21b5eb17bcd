#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "net/HttpError.h"
#include "net/RestErrorResponse.h"

namespace ashvale {

class RestUtils {
 public:
  // The server's error answer from an HTTP failure: none for HttpError::None; the generic error for
  // an empty or unparsable body; else the parsed record with rawResponse = the body and
  // errorType = httpError.
  static std::optional<RestErrorResponse> ParseErrorResponse(const std::string& errorMessage, HttpError httpError,
                                                             const std::string& responseBody);
  // status "error", errorCode 10000, errorType Unknown, and the message (or "Cannot parse error
  // response" for an empty one).
  static RestErrorResponse CreateGenericResponseParseError(const std::string& errorMessage);

  // The request signature: Base64 of the lower-case hex MD5 of every argument followed by "-", then
  // the secret. None for no arguments.
  static std::optional<std::string> CreateHeaderHash(const std::string& sharedSecret,
                                                     std::span<const std::string> args);
  // Base64 of the UTF-8 bytes of the lower-case hex MD5 of the text (44 characters).
  static std::string SignatureOf(const std::string& text);
  // Compares in time that depends on the lengths only, not on where the texts differ.
  static bool ConstantTimeEquals(std::string_view a, std::string_view b);

  static std::string CreateCallLogString(const std::string& serviceName, const std::string& httpMethod,
                                         const std::string& apiEndpoint, const std::string& endpointUrl,
                                         const std::string& sdkVersion);
  static std::string CreateResponseLogString(const std::string& serviceName, const std::string& apiEndpoint,
                                             const std::string& endpointUrl, HttpError httpError,
                                             const std::string& errorPayload);
};

}  // namespace ashvale

#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "net/HttpError.h"
#include "net/RestBaseResponse.h"

namespace ashvale {

// The error answer of a REST call: the server's error body, or a generic error built by the layer.
class RestErrorResponse : public QVRecord<RestErrorResponse, RestBaseResponse> {
 public:
  std::int32_t errorCode = 0;
  std::string errorMessage;
  std::string additionalPayload;
  HttpError errorType = HttpError::Unknown;  // never in the JSON

  RestErrorResponse() = default;
  // Also sets status "error".
  RestErrorResponse(std::int32_t errorCodeValue, std::string errorMessageValue, std::string additionalPayloadValue,
                    HttpError errorTypeValue, std::string headerValue, std::string rawResponseValue);

  // status non-empty, errorCode >= 0 and errorMessage non-empty.
  bool Validate() const override;
  // Error answers carry no checkable signature: always none.
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override;

  static constexpr auto JsonFields() {
    return std::tuple_cat(RestBaseResponse::JsonFields(),
                          std::tuple{JsonField{"errorCode", &RestErrorResponse::errorCode},
                                     JsonField{"errorMessage", &RestErrorResponse::errorMessage},
                                     JsonField{"additionalPayload", &RestErrorResponse::additionalPayload}});
  }
};

}  // namespace ashvale

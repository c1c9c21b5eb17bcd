#include "net/RestErrorResponse.h"

#include <utility>

#include "net/RestConsts.h"

namespace ashvale {

RestErrorResponse::RestErrorResponse(std::int32_t errorCodeValue, std::string errorMessageValue,
                                     std::string additionalPayloadValue, HttpError errorTypeValue,
                                     std::string headerValue, std::string rawResponseValue)
    : errorCode(errorCodeValue),
      errorMessage(std::move(errorMessageValue)),
      additionalPayload(std::move(additionalPayloadValue)),
      errorType(errorTypeValue) {
  header = std::move(headerValue);
  rawResponse = std::move(rawResponseValue);
  status = RestConsts::PayloadKeyResponseStatusError;
}

bool RestErrorResponse::Validate() const {
  return !status.empty() && errorCode >= 0 && !errorMessage.empty();
}

std::optional<std::string> RestErrorResponse::CreateValidationString(const std::string&) const {
  return std::nullopt;
}

}  // namespace ashvale

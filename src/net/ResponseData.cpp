/*
 * Builds the time-out answer; StatusCode, RawBody and Headers keep their defaults, so test
 * ErrorType.
 */
#include "net/ResponseData.h"

namespace ashvale {

ResponseData ResponseData::TimeoutResponse() {
  ResponseData response;
  response.Body = HttpErrorName(HttpError::Timeout);
  response.ErrorType = HttpError::Timeout;
  response.ErrorMessage = HttpErrorName(HttpError::Timeout);
  return response;
}

}  // namespace ashvale

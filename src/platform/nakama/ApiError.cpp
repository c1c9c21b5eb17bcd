#include "platform/nakama/ApiError.h"

namespace platform::nakama {

std::int32_t ApiError::GrpcStatusOfHttp(long httpStatus) {
  switch (httpStatus) {
    case 400: return 3;   // invalid argument
    case 401: return 16;  // unauthenticated
    case 403: return 7;   // permission denied
    case 404: return 5;   // not found
    case 409: return 6;   // already exists
    case 429: return 8;   // resource exhausted
    case 500: return 13;  // internal
    case 501: return 12;  // unimplemented
    case 503: return 14;  // unavailable
    case 504: return 4;   // deadline exceeded
    default: return 2;    // unknown
  }
}

}  // namespace platform::nakama

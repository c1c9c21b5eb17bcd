/*
 * Turns an HttpMethod into its name, returned as a string literal that callers must not free.
 */
#include "net/RequestData.h"

namespace ashvale {

const char* HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::GET:
      return "GET";
    case HttpMethod::POST:
      return "POST";
    case HttpMethod::PUT:
      return "PUT";
  }
  return "UNKNOWN";
}

}  // namespace ashvale

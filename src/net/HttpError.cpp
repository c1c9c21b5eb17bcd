#include "net/HttpError.h"

namespace ashvale {

const char* HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None:
      return "None";
    case HttpError::Unknown:
      return "Unknown";
    case HttpError::Client:
      return "Client";
    case HttpError::Timeout:
      return "Timeout";
    case HttpError::Network:
      return "Network";
  }
  return "Unknown";
}

std::string FormatText(HttpError error) {
  return HttpErrorName(error);
}

}  // namespace ashvale

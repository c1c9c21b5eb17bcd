#pragma once

#include <cstdint>
#include <string>

namespace ashvale {

// How an HTTP exchange failed; None is success.
enum class HttpError : std::int32_t { None = 0, Unknown = 1, Client = 2, Timeout = 3, Network = 4 };

// The member's name ("Timeout"); used in log texts and the time-out answer.
const char* HttpErrorName(HttpError error);
std::string FormatText(HttpError error);

}  // namespace ashvale

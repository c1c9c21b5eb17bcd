#pragma once

#include <string_view>

namespace ashvale {

// A bundle name that may go into a download URL and a cache path: 1 to 128 characters of
// [A-Za-z0-9_.-], not containing "..". Names come from downloaded maps, so they are outside input.
bool IsSafeBundleName(std::string_view name);

// Downloads go only over https, or plain http to the loopback host (127.0.0.1, ::1, localhost).
bool IsAllowedDownloadUrl(std::string_view url);

}  // namespace ashvale

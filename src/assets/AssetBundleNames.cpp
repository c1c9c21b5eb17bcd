/*
 * Checks bundle names and download addresses by plain text comparison, without changing them or
 * touching the network.
 */
#include "assets/AssetBundleNames.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ashvale {

bool IsSafeBundleName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  // Single dots pass, so "a.b" is accepted and "a..b" refused.
  if (name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
  });
}

bool IsAllowedDownloadUrl(std::string_view url) {
  // The first 32 characters are enough to compare the scheme without regard to case.
  std::string lower(url.substr(0, 32));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The scheme takes 8 characters, so something must follow it.
  if (lower.starts_with("https://")) return url.size() > 8;
  if (!lower.starts_with("http://")) return false;
  // The authority ends at the first '/', '?' or '#'; a user part ("a@b") is not accepted.
  const std::string_view rest = url.substr(7);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  if (host.starts_with("[")) {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return false;
    // After the bracketed host only a port may follow; the brackets stay part of the host for the
    // comparison below.
    const std::string_view after = host.substr(close + 1);
    if (!after.empty() && !after.starts_with(":")) return false;
    host = host.substr(0, close + 1);
  } else {
    // Drops the port: "localhost:8080" becomes "localhost".
    host = host.substr(0, host.find(':'));
  }
  std::string hostLower(host);
  std::transform(hostLower.begin(), hostLower.end(), hostLower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return hostLower == "127.0.0.1" || hostLower == "localhost" || hostLower == "[::1]";
}

}  // namespace ashvale

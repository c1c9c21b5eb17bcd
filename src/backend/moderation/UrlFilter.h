#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ashvale {

// Finds words that look like web addresses: a "." followed at once by a listed top-level domain in
// lower case, anywhere in the text ("mr.smith" holds ".sm"; "EXAMPLE.COM" holds none).
class UrlFilter {
 public:
  // The text split at every single space, each word that looks like a web address replaced by
  // "***", joined again with single spaces; trailing white space is removed.
  static std::string FilterUrls(std::string_view text);
  // True when a "." followed by a listed domain occurs anywhere in the text.
  static bool IsUrlID(std::string_view id);

  // The listed top-level domains, in the order of the original pattern.
  static std::span<const std::string_view> Domains();
  // The regular expression the scan stands for (for checking the scan against it).
  static std::string Pattern();
};

}  // namespace ashvale

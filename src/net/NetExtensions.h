#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ashvale {

// Query parameters in the order they are to be written.
using QueryParameters = std::vector<std::pair<std::string, std::string>>;

class NetExtensions {
 public:
  // The url followed by "?" and key=value pairs joined by "&", in the given order; the url unchanged
  // for no parameters. Keys and values are percent-encoded (everything but letters, digits and
  // "-._~"), so pass them unencoded: no parameter can change the URL's structure.
  static std::string AppendQueryParams(std::string_view url, const QueryParameters& parameters);

  // RFC 3986 percent-encoding of every byte that is not unreserved, with upper-case hex digits.
  static std::string EscapeQueryComponent(std::string_view text);
};

}  // namespace ashvale

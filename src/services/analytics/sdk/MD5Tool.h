#pragma once

#include <string>
#include <string_view>

namespace ashvale {

class MD5Tool {
 public:
  // The MD5 of the text's ASCII bytes (each character outside ASCII counts as "?", one per UTF-16
  // unit), as 32 upper-case hex digits.
  static std::string CalculateMD5Hash(std::string_view input);
};

}  // namespace ashvale

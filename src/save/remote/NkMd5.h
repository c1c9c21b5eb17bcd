#pragma once

#include <string>
#include <string_view>

namespace ashvale {

// The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits: the hash the
// storage server keeps for a record's value and the client compares with its local files.
std::string NkMd5(std::string_view text);

}  // namespace ashvale

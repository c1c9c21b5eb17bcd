/*
 * Delegates to CryptoExtensions::ToMD5, so both give the same digest text.
 */
#include "save/remote/NkMd5.h"

#include "core/CryptoExtensions.h"

namespace ashvale {

std::string NkMd5(std::string_view text) { return CryptoExtensions::ToMD5(text); }

}  // namespace ashvale

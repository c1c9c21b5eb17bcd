/*
 * Checks texts against ASCII character classes, one byte at a time, and turns text into Base64 and
 * Base64 into its URL-safe alphabet.
 */
#include "core/StringExtensions.h"

#include <algorithm>

#include "core/Base64.h"

namespace ashvale {
namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

template <class Pred>
bool AllOf(std::string_view text, Pred pred) {
  // std::all_of is true for an empty range, so the explicit test is what makes empty text fail
  // each check.
  return !text.empty() && std::all_of(text.begin(), text.end(), pred);
}

}  // namespace

bool StringExtensions::IsAlpha(std::string_view text) {
  return AllOf(text, IsLetter);
}

bool StringExtensions::IsAlphaNumeric(std::string_view text) {
  return AllOf(text, [](char c) { return IsLetter(c) || IsDigit(c); });
}

bool StringExtensions::IsAlphaNumericWithUnderscore(std::string_view text) {
  return AllOf(text, [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; });
}

std::string StringExtensions::ToBase64(std::string_view text) {
  return Base64::Encode(text);
}

std::string StringExtensions::Base64ToUrl(std::string_view base64) {
  std::string url;
  url.reserve(base64.size());
  for (const char c : base64) {
    // Padding is dropped wherever it stands, so "+/8=" becomes "-_8"; a decoder that requires
    // padding needs it restored first.
    if (c == '=') continue;
    url += c == '+' ? '-' : c == '/' ? '_' : c;
  }
  return url;
}

}  // namespace ashvale

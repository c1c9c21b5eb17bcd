/*
 * Counts the edits that turn one text into another: insertions, deletions, substitutions and swaps
 * of two neighbouring units. Both texts are checked for blankness, converted to UTF-16,
 * lower-cased on request and compared through a table of prefix distances whose last cell is the
 * answer. A blank text gives -1, so a caller looking for the smallest distance must rule out
 * negatives first.
 */
#include "app/LevenshteinDistanceExtensions.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace ashvale {
namespace {

bool IsBlank(std::string_view text) {
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  }
  return true;
}

// UTF-8 to UTF-16 code units; a malformed byte stands for itself, so every input gives units.
std::u16string ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::uint32_t code = lead;
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8) {
      code = lead & 0x07u;
      length = 4;
    } else if (lead >= 0xE0) {
      code = lead & 0x0Fu;
      length = 3;
    } else if (lead >= 0xC0) {
      code = lead & 0x1Fu;
      length = 2;
    }
    // The length check comes before the loop reads text[i + k], so a sequence cut off at the end
    // of the text is never read past it.
    bool valid = length == 1 || i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) valid = false;
      code = (code << 6) | (next & 0x3Fu);
    }
    // Falling back to length 1 means the bytes after the bad lead are examined again as possible
    // leads.
    if (!valid) {
      code = lead;
      length = 1;
    }
    // Such a character becomes two units: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00, and so
    // weighs two in the distance.
    if (code >= 0x10000u) {
      code -= 0x10000u;
      out.push_back(static_cast<char16_t>(0xD800u + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00u + (code & 0x3FFu)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

// Folds A to Z only; "É" and "é" still differ by one.
char16_t ToLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

}  // namespace

int LevenshteinDistanceExtensions::LevenshteinDistance(std::string_view a, std::string_view b,
                                                       CaseSensitivity caseSensitive) {
  if (IsBlank(a) || IsBlank(b)) return -1;
  std::u16string s = ToUtf16(a);
  std::u16string t = ToUtf16(b);
  if (caseSensitive == CaseSensitivity::Ignore) {
    for (auto& c : s) c = ToLower(c);
    for (auto& c : t) c = ToLower(c);
  }
  const std::size_t n = s.size();
  const std::size_t m = t.size();
  std::vector<int> d((n + 1) * (m + 1));
  auto at = [&d, m](std::size_t i, std::size_t j) -> int& { return d[i * (m + 1) + j]; };
  for (std::size_t i = 0; i <= n; ++i) at(i, 0) = static_cast<int>(i);
  for (std::size_t j = 0; j <= m; ++j) at(0, j) = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const int cost = s[i - 1] == t[j - 1] ? 0 : 1;
      const int options[] = {at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost};
      at(i, j) = FindMinimum(options);
      // A swap costs one edit: for "ab" and "ba" the cell drops from 2 to at(0, 0) + 1 = 1. Both
      // indexes must exceed 1, or i - 2 and j - 2 would wrap around.
      if (i > 1 && j > 1 && s[i - 1] == t[j - 2] && s[i - 2] == t[j - 1]) {
        const int transposed = at(i - 2, j - 2) + 1;
        if (transposed < at(i, j)) at(i, j) = transposed;
      }
    }
  }
  return at(n, m);
}

int LevenshteinDistanceExtensions::FindMinimum(std::span<const int> list) {
  int minimum = std::numeric_limits<int>::max();
  for (const int value : list) {
    if (value < minimum) minimum = value;
  }
  return minimum;
}

int LevenshteinDistanceExtensions::FindMinimum(const std::vector<int>* list) {
  // A null list gives the smallest int, while an empty one gives the largest.
  if (!list) return std::numeric_limits<int>::min();
  return FindMinimum(std::span<const int>(*list));
}

}  // namespace ashvale

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Sizes of the answers a download cap must refuse.
inline constexpr std::size_t kLargeAnswerBytes = 10'000'000;
inline constexpr std::size_t kBombInflatedBytes = 50'000'000;

// One answer as a server sends it, and whether a capped client should take it.
struct CappedAnswerCase {
  std::string name;
  std::string body;             // the bytes on the wire
  std::string contentEncoding;  // the Content-Encoding header; empty for none
  bool accepted = false;
};

// The three answers every capped download is tried with, each built from a document that is valid
// but for its length (head, then padding of `pad`, then tail): the document itself, which is
// accepted; "a 10 MB answer", sent as it is; and "a gzip bomb", a gzip stream some 50 KB long that
// inflates to 50 MB. The two long ones are refused.
std::vector<CappedAnswerCase> CappedAnswerCases(std::string_view head, std::string_view tail, char pad = 'x');

// The gzip stream of head, `padBytes` of `pad`, then tail; the padding is never held whole.
std::string GzipPadded(std::string_view head, std::size_t padBytes, std::string_view tail, char pad = 'x');

}  // namespace testing_support

/*
 * Builds test bodies with zlib: a short document, a long plain one and a small gzip stream that
 * inflates to a large size. GzipPadded passes head, padding and tail through one stream by way of
 * Deflate, and only the tail finishes it.
 */
#include "support/OversizedAnswers.h"

#include <zlib.h>

#include <stdexcept>

namespace testing_support {

namespace {

// Feeds the input through the stream and appends what it writes; Z_FINISH ends the stream.
void Deflate(z_stream& stream, std::string_view input, int flush, std::string& out) {
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());
  char buffer[64 * 1024];
  do {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    const int result = deflate(&stream, flush);
    if (result == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
    // Appends just the bytes written. A full buffer may mean more output is pending, so the loop
    // runs again; if nothing was pending, zlib returns Z_BUF_ERROR, which is harmless here and not
    // thrown.
    out.append(buffer, sizeof buffer - stream.avail_out);
  } while (stream.avail_out == 0 || stream.avail_in > 0);
}

}  // namespace

std::string GzipPadded(std::string_view head, std::size_t padBytes, std::string_view tail, char pad) {
  z_stream stream{};
  // 15 window bits plus 16: a gzip wrapper rather than a zlib one.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  std::string out;
  const std::string chunk(1 << 20, pad);
  Deflate(stream, head, Z_NO_FLUSH, out);
  for (std::size_t left = padBytes; left > 0;) {
    // For 50,000,000 bytes of padding this gives 47 chunks of 1,048,576 and a last one of 716,928.
    const std::size_t n = left < chunk.size() ? left : chunk.size();
    Deflate(stream, std::string_view(chunk).substr(0, n), Z_NO_FLUSH, out);
    left -= n;
  }
  // Needed even for an empty tail, as Z_FINISH writes the gzip trailer.
  Deflate(stream, tail, Z_FINISH, out);
  deflateEnd(&stream);
  return out;
}

std::vector<CappedAnswerCase> CappedAnswerCases(std::string_view head, std::string_view tail, char pad) {
  std::vector<CappedAnswerCase> cases;
  cases.push_back({"a normal answer", std::string(head) + std::string(tail), "", true});
  std::string large(head);
  // Padding fills the body to exactly kLargeAnswerBytes: a head of 10 and a tail of 2 leave
  // 9,999,988. Head and tail together must not be longer than that, as the subtraction is
  // unsigned.
  large.append(kLargeAnswerBytes - head.size() - tail.size(), pad);
  large.append(tail);
  cases.push_back({"a 10 MB answer", std::move(large), "", false});
  cases.push_back(
      {"a gzip bomb", GzipPadded(head, kBombInflatedBytes - head.size() - tail.size(), tail, pad), "gzip", false});
  return cases;
}

}  // namespace testing_support

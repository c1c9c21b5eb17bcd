/*
 * Converts text to and from a Base64 string that wraps a 4-byte length and a gzip stream.
 * Compression writes the prefix and the deflated bytes into one block and encodes it;
 * decompression decodes the block, reads the prefix and inflates the rest under a bound taken from
 * it. Both directions report failure through the returned result, and each path that has started a
 * zlib stream ends it before returning.
 */
#include "core/CompressUtils.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Base64.h"

namespace ashvale {
namespace {

constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip header and trailer
constexpr int kMemLevel = 8;
constexpr std::size_t kPrefixSize = 4;
constexpr std::size_t kChunk = std::size_t{64} * 1024;

CodecError Corrupt(std::string message) {
  return {CodecErrorCode::CorruptData, std::move(message)};
}

}  // namespace

CodecResult<std::string> CompressUtils::CompressGzip(std::string_view text) {
  // The prefix is read back as a signed number, so the limit is the signed 32-bit maximum; the
  // second test keeps the later casts to zlib's uInt from cutting the size short.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
      text.size() > std::numeric_limits<uInt>::max()) {
    return CodecError{CodecErrorCode::TooLarge, "text too long for the 32-bit length prefix"};
  }

  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return CodecError{CodecErrorCode::CorruptData, "unable to start the gzip compressor"};
  }

  const auto count = static_cast<std::uint32_t>(text.size());
  // deflateBound covers the worst case for this stream's settings, which is why a single deflate
  // call with Z_FINISH is enough and no output loop is needed.
  Bytes block(kPrefixSize + deflateBound(&stream, static_cast<uLong>(text.size())));
  // Lowest byte first: 300 is 0x012C and is stored as 2C 01 00 00.
  for (std::size_t i = 0; i < kPrefixSize; ++i) block[i] = static_cast<std::uint8_t>((count >> (8 * i)) & 0xFF);

  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = block.data() + kPrefixSize;
  stream.avail_out = static_cast<uInt>(block.size() - kPrefixSize);
  const int rc = deflate(&stream, Z_FINISH);
  // Output started behind the prefix, so total_out counts gzip bytes only and the prefix size is
  // added again at the resize.
  const std::size_t produced = stream.total_out;
  deflateEnd(&stream);
  if (rc != Z_STREAM_END) return CodecError{CodecErrorCode::CorruptData, "gzip compressor did not finish"};

  block.resize(kPrefixSize + produced);
  return Base64::Encode(block);
}

CodecResult<std::string> CompressUtils::DecompressGzip(std::string_view compressedText) {
  auto decoded = Base64::Decode(compressedText);
  if (!decoded) return decoded.Error();
  const Bytes& block = decoded.Value();
  if (block.size() < kPrefixSize) {
    return CodecError{CodecErrorCode::InvalidLength, "compressed block shorter than its length prefix"};
  }

  // Each byte is widened to unsigned 32 bits before its shift, so a top byte of 0x80 or more does
  // not shift into the sign bit of an int. 2C 01 00 00 gives 300.
  const std::uint32_t raw = std::uint32_t{block[0]} | (std::uint32_t{block[1]} << 8) | (std::uint32_t{block[2]} << 16) |
                            (std::uint32_t{block[3]} << 24);
  const auto declared = static_cast<std::int32_t>(raw);
  if (declared < 0) return CodecError{CodecErrorCode::InvalidLength, "negative length prefix"};
  const auto expected = static_cast<std::size_t>(declared);

  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) return Corrupt("unable to start the gzip decompressor");

  // The output grows with what the stream yields, never past the declared length (plus one byte
  // that shows a stream holding more), so a forged prefix cannot make us reserve memory the data
  // does not back.
  const std::size_t limit = expected + 1;
  std::string out;
  // The first guess is four times the block but at least 64 KiB, capped by the limit: a declared
  // length of 10 gives 11 bytes. The limit is at least 1, so even an empty text leaves inflate
  // some room.
  out.resize(std::min(limit, std::max(block.size() * 4, kChunk)));
  std::size_t produced = 0;
  stream.next_in = const_cast<Bytef*>(block.data() + kPrefixSize);
  stream.avail_in = static_cast<uInt>(block.size() - kPrefixSize);

  while (true) {
    if (produced == out.size()) {
      if (out.size() == limit) {
        inflateEnd(&stream);
        return Corrupt("gzip stream holds more data than its length prefix states");
      }
      out.resize(std::min(limit, out.size() * 2));
    }
    const std::size_t room = std::min<std::size_t>(out.size() - produced, std::numeric_limits<uInt>::max());
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    stream.avail_out = static_cast<uInt>(room);
    const int rc = inflate(&stream, Z_NO_FLUSH);
    // Counted from the room used up, because inflateReset sets total_out back to zero between gzip
    // members.
    produced += room - stream.avail_out;
    if (rc == Z_STREAM_END) {
      if (stream.avail_in == 0) break;
      inflateReset(&stream);  // a further concatenated gzip member
      continue;
    }
    if (rc == Z_OK) continue;
    if (rc == Z_BUF_ERROR && produced == out.size()) continue;  // only out of room: grow and go on
    inflateEnd(&stream);
    // Z_BUF_ERROR with room left means that the input ran out before the end of the stream.
    return Corrupt(rc == Z_BUF_ERROR
                       ? "gzip stream is truncated"
                       : std::string("gzip stream is damaged: ") + (stream.msg ? stream.msg : "unknown error"));
  }
  out.resize(produced);
  inflateEnd(&stream);
  // Catches a stream that ended exactly on the extra byte, which leaves the loop normally instead
  // of through the full-buffer check.
  if (produced > expected) return Corrupt("gzip stream holds more data than its length prefix states");
  if (out.size() != expected) return Corrupt("gzip stream holds less data than its length prefix states");
  return out;
}

}  // namespace ashvale

/*
 * Checks that text survives gzip compression and back, and pins down the layout of the compressed
 * form: Base64 over a 4-byte little-endian UTF-8 length followed by a gzip stream. The layout and
 * error tests undo the Base64 to read or alter single bytes, while the round trips go through the
 * public calls alone. Results hold either a value or an error, so tests normally assert success
 * before reading the value. Base64 is also tested on its own, with padding, line breaks and
 * malformed text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Base64.h"
#include "core/CompressUtils.h"

namespace ashvale {
namespace {

// Fixes the argument type to Bytes, so braced lists such as {1, 2, 3} can be passed directly;
// Base64::Encode is also called with strings.
std::string Base64Of(const Bytes& bytes) {
  return Base64::Encode(bytes);
}

TEST(CompressUtilsTest, RoundTripsTextsOfEverySize) {
  const std::string repeated(200000, 'x');
  std::string mixed;
  // The changing number keeps the lines from being identical, unlike the single long run in the
  // repeated case.
  for (int i = 0; i < 5000; ++i) mixed += "Grüße " + std::to_string(i * 7919 % 1000) + " 世界 🐉\n";
  // The explicit length 10 keeps the bytes after the embedded NUL; built from the literal alone,
  // the string would end at "nul".
  const std::string cases[] = {"", "a", "Привет, мир!", mixed, repeated, std::string("nul\0inside", 10)};
  for (const auto& text : cases) {
    SCOPED_TRACE(text.substr(0, 20));
    const auto compressed = CompressUtils::CompressGzip(text);
    ASSERT_TRUE(compressed) << compressed.Error().message;
    const auto restored = CompressUtils::DecompressGzip(compressed.Value());
    ASSERT_TRUE(restored) << restored.Error().message;
    EXPECT_EQ(restored.Value(), text);
  }
}

// The prefix counts bytes, not characters: ü and ß take two bytes each, so "Grüße" gives 7, stored
// as 07 00 00 00.
TEST(CompressUtilsTest, BlockStartsWithLittleEndianUtf8LengthThenGzip) {
  const std::string text = "Grüße";  // 5 characters, 7 UTF-8 bytes
  const auto compressed = CompressUtils::CompressGzip(text);
  ASSERT_TRUE(compressed);
  const auto block = Base64::Decode(compressed.Value());
  ASSERT_TRUE(block);
  // Indexes 0 to 5 are read below: four length bytes and the two bytes that open a gzip stream.
  ASSERT_GE(block.Value().size(), 6u);
  EXPECT_EQ(block.Value()[0], 7);
  EXPECT_EQ(block.Value()[1], 0);
  EXPECT_EQ(block.Value()[2], 0);
  EXPECT_EQ(block.Value()[3], 0);
  EXPECT_EQ(block.Value()[4], 0x1F);  // gzip magic
  EXPECT_EQ(block.Value()[5], 0x8B);
}

TEST(CompressUtilsTest, EmptyTextIsFourZeroBytesAndAnEmptyGzipStream) {
  const auto compressed = CompressUtils::CompressGzip("");
  ASSERT_TRUE(compressed);
  const auto block = Base64::Decode(compressed.Value());
  ASSERT_TRUE(block);
  const Bytes& bytes = block.Value();
  // 4 length bytes + 10 header bytes + the empty final deflate block (03 00) + CRC-32 0 + size 0.
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 7), (Bytes{0x1F, 0x8B, 0x08}));
  // The last ten bytes are the 2-byte empty deflate block, then the 4-byte CRC-32 and the 4-byte
  // size, both zero for no data.
  EXPECT_EQ(Bytes(bytes.end() - 10, bytes.end()), (Bytes{0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));

  const auto restored = CompressUtils::DecompressGzip(compressed.Value());
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored.Value(), "");
}

TEST(CompressUtilsTest, ReadsGzipStreamsWrittenElsewhere) {
  struct Case {
    const char* name;
    const char* compressed;
    std::string expected;
  };
  std::string russian;
  // One copy is 22 UTF-8 bytes, so the expected text is 66 bytes long.
  for (int i = 0; i < 3; ++i) russian += "Привет, мир! ";
  const Case cases[] = {
      // level 9, a time stamp and the "unknown" operating-system byte
      {"other header fields", "QgAAAB+LCACH1hIAAv+7MP9iw4UdFzZd2HqxSUfhwp4LOy42KCpcIEEUAKKX97dCAAAA", russian},
      // two gzip members back to back
      {"concatenated members",
       "FwAAAB+LCAAAAAAAAgNLyywqLlHISMxJ01EAAPzMFjQMAAAAH4sIAAAAAAACAytOTc7PS1HISMxJAwCRjp8ECwAAAA==",
       "first half, second half"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto restored = CompressUtils::DecompressGzip(c.compressed);
    ASSERT_TRUE(restored) << restored.Error().message;
    EXPECT_EQ(restored.Value(), c.expected);
  }
}

TEST(CompressUtilsTest, MalformedInputIsAnErrorNotAGuess) {
  const auto good = CompressUtils::CompressGzip("some text that compresses, some text that compresses");
  ASSERT_TRUE(good);
  const Bytes block = Base64::Decode(good.Value()).Value();

  // Copies the good block and rewrites just its length prefix, lowest byte first, leaving the
  // stream intact. For example 1000000 is 0x000F4240 and becomes 40 42 0F 00. The cast to unsigned
  // makes -1 four FF bytes.
  auto withLength = [&](std::int32_t length) {
    Bytes copy = block;
    const auto raw = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i) copy[i] = static_cast<std::uint8_t>(raw >> (8 * i));
    return Base64Of(copy);
  };
  Bytes damaged = block;
  // XOR with a non-zero value always changes the byte, and the middle of the block lies beyond the
  // 4-byte prefix, so the damage falls in the stream.
  damaged[block.size() / 2] ^= 0x5A;
  // A gzip stream ends in a 4-byte CRC and a 4-byte size; cutting 6 bytes removes the size and
  // half of the CRC.
  Bytes truncated(block.begin(), block.end() - 6);
  Bytes trailingGarbage = block;
  trailingGarbage.push_back(0x42);

  struct Case {
    const char* name;
    std::string input;
    CodecErrorCode code;
  };
  // A prefix that is missing or negative is InvalidLength. A prefix that merely disagrees with the
  // unpacked size, too large or too small, counts as CorruptData, like a broken stream.
  const Case cases[] = {
      {"not Base64", "@@@@", CodecErrorCode::InvalidBase64},
      {"shorter than the prefix", Base64Of({1, 2, 3}), CodecErrorCode::InvalidLength},
      {"prefix without a stream", Base64Of({0, 0, 0, 0}), CodecErrorCode::CorruptData},
      {"negative length", withLength(-1), CodecErrorCode::InvalidLength},
      {"length larger than the stream", withLength(1000000), CodecErrorCode::CorruptData},
      {"length smaller than the stream", withLength(3), CodecErrorCode::CorruptData},
      {"damaged stream", Base64Of(damaged), CodecErrorCode::CorruptData},
      {"truncated stream", Base64Of(truncated), CodecErrorCode::CorruptData},
      {"bytes after the stream", Base64Of(trailingGarbage), CodecErrorCode::CorruptData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto restored = CompressUtils::DecompressGzip(c.input);
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.Error().code, c.code) << restored.Error().message;
  }
}

TEST(Base64Test, EncodesAndDecodesStandardAlphabetWithPadding) {
  // One leftover byte gives two digits and "==", two give three digits and "=". The bytes FB FF
  // split into the values 62, 63 and 60, which brings in both "+" and "/".
  const std::pair<std::string, std::string> cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                                                       {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xFB\xFF", "+/8="}};
  for (const auto& [plain, encoded] : cases) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(Base64::Encode(plain), encoded);
    const auto decoded = Base64::Decode(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded.Value().begin(), decoded.Value().end()), plain);
  }
  // Line breaks are skipped both inside and after the text, leaving the four bytes of "foob".
  const auto wrapped = Base64::Decode("Zm9v\r\nYg==\n");
  ASSERT_TRUE(wrapped);
  EXPECT_EQ(wrapped.Value().size(), 4u);
  // In order: a length that is no multiple of four, padding before a digit, a character outside
  // the standard alphabet, too much padding, and padding in front.
  for (const char* bad : {"Zm9", "Zm=v", "Zm9-", "Z===", "=Zm9"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Base64::Decode(bad));
  }
}

}  // namespace
}  // namespace ashvale

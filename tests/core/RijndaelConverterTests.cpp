/*
 * Checks a converter that turns text into Base64 of AES-CBC ciphertext and back, with a hex key
 * and a fixed IV. Its padding is random fill followed by a count byte, so the tests compare fixed
 * ciphertext only where no random byte is involved and otherwise decrypt to check. One helper
 * deciphers through OpenSSL without removing the padding, so that the padded bytes can be
 * inspected. The other tests cover blank text, damaged input and the forms of key and IV that are
 * accepted.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "core/Base64.h"
#include "core/RijndaelConverter.h"

namespace ashvale {
namespace {

// NIST SP 800-38A, CBC-AES128.
constexpr const char* kKeyHex = "2b7e151628aed2a6abf7158809cf4f3c";
const Bytes kIv = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
const Bytes kNistPlainBlock = {0x6b, 0xc1, 0xbe, 0xe2, 0x2e, 0x40, 0x9f, 0x96,
                               0xe9, 0x3d, 0x7e, 0x11, 0x73, 0x93, 0x17, 0x2a};
const Bytes kNistCipherBlock = {0x76, 0x49, 0xab, 0xac, 0x81, 0x19, 0xb2, 0x46,
                                0xce, 0xe9, 0x8e, 0x9b, 0x12, 0xe9, 0x19, 0x7d};

class RijndaelConverterTest : public ::testing::Test {
 protected:
  RijndaelConverter m_converter = RijndaelConverter::Create(kKeyHex, kIv).Value();

  // Deciphers without removing the padding, to look at the padded plain bytes themselves.
  static Bytes DecipherRaw(const std::string& base64) {
    const Bytes cipherText = Base64::Decode(base64).Value();
    const Bytes key = RijndaelConverter::FromHexString(kKeyHex).Value();
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key.data(), kIv.data());
    // With its own padding switched on, OpenSSL would expect every padding byte to equal the count
    // and would strip them. Random fill would mostly fail that check, and the bytes to be
    // inspected would be lost. The call has to follow the initialisation of the context.
    EVP_CIPHER_CTX_set_padding(context, 0);
    // Decryption through OpenSSL may need room for one block more than the input, hence the 16
    // spare bytes.
    Bytes plain(cipherText.size() + 16);
    int written = 0;
    int finished = 0;
    EVP_DecryptUpdate(context, plain.data(), &written, cipherText.data(), static_cast<int>(cipherText.size()));
    // Continues right behind what the update wrote; the two lengths together give the real size
    // for the resize below.
    EVP_DecryptFinal_ex(context, plain.data() + written, &finished);
    EVP_CIPHER_CTX_free(context);
    plain.resize(static_cast<std::size_t>(written + finished));
    return plain;
  }
};

TEST_F(RijndaelConverterTest, FirstBlockMatchesTheAesCbcReferenceVector) {
  const std::string plain(kNistPlainBlock.begin(), kNistPlainBlock.end());
  const auto encrypted = m_converter.Encrypt(plain);
  ASSERT_TRUE(encrypted);
  const Bytes cipherText = Base64::Decode(encrypted.Value()).Value();
  ASSERT_EQ(cipherText.size(), 32u);  // a whole block of padding follows a full block
  // Only the first block can be compared with the reference, because the second one enciphers
  // random padding.
  EXPECT_EQ(Bytes(cipherText.begin(), cipherText.begin() + 16), kNistCipherBlock);
  EXPECT_EQ(m_converter.Decrypt(encrypted.Value()).Value(), plain);
}

TEST_F(RijndaelConverterTest, PaddingIsRandomFillEndingInTheCount) {
  // Lengths 1 to 33 pass both block boundaries, 16 and 32, with a length on each side of them.
  for (std::size_t length = 1; length <= 33; ++length) {
    SCOPED_TRACE(length);
    const std::string plain(length, 'p');
    const auto encrypted = m_converter.Encrypt(plain);
    ASSERT_TRUE(encrypted);
    const Bytes padded = DecipherRaw(encrypted.Value());
    // The padding is 1 to 16 bytes long, never 0: length 5 gets 11, length 16 gets a whole block
    // of 16, and length 33 gets 15.
    const std::size_t count = 16 - length % 16;
    ASSERT_EQ(padded.size(), length + count);
    EXPECT_EQ(std::string(padded.begin(), padded.begin() + static_cast<std::ptrdiff_t>(length)), plain);
    EXPECT_EQ(padded.back(), count);
  }

  // The fill bytes come from the random source: two paddings of a full block differ.
  const Bytes first = RijndaelConverter::PadIso10126({}).Value();
  const Bytes second = RijndaelConverter::PadIso10126({}).Value();
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(first.back(), 16);
  EXPECT_EQ(second.back(), 16);
  // The last byte is left out because it is 16 in both. The other 15 bytes are random, so a match
  // by chance is practically impossible.
  EXPECT_NE(Bytes(first.begin(), first.end() - 1), Bytes(second.begin(), second.end() - 1));
}

TEST_F(RijndaelConverterTest, SameLineEnciphersDifferentlyEachTime) {
  // The IV is fixed, so a difference can come only from the random fill in the last block. This
  // line takes 49 bytes in UTF-8, one more than three blocks, which leaves 14 random bytes before
  // the count of 15. A replacement line must not leave 15 bytes in its last block, or both results
  // would be equal.
  const std::string line = R"({"event":"level_start","level":12,"name":"Ässe"})";
  const auto a = m_converter.Encrypt(line);
  const auto b = m_converter.Encrypt(line);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_NE(a.Value(), b.Value());
  EXPECT_EQ(m_converter.Decrypt(a.Value()).Value(), line);
  EXPECT_EQ(m_converter.Decrypt(b.Value()).Value(), line);
}

TEST_F(RijndaelConverterTest, BlankTextsGiveTheEmptyTextButInnerBlanksAreKept) {
  EXPECT_EQ(m_converter.Encrypt("").Value(), "");
  // Text made of nothing but whitespace is treated as having no content, so it does not survive a
  // round trip.
  EXPECT_EQ(m_converter.Encrypt(" \t \n").Value(), "");
  EXPECT_EQ(m_converter.Decrypt("").Value(), "");
  EXPECT_EQ(m_converter.Decrypt("   ").Value(), "");
  const auto padded = m_converter.Encrypt("  x  ");
  EXPECT_EQ(m_converter.Decrypt(padded.Value()).Value(), "  x  ");
}

TEST_F(RijndaelConverterTest, DamagedOrForeignCipherTextIsAnError) {
  // 15 bytes get one padding byte and no random fill, so this ciphertext is always the same.
  const std::string fixedLine = m_converter.Encrypt("fifteen bytes!!").Value();
  const auto otherKey = RijndaelConverter::Create("000102030405060708090a0b0c0d0e0f", kIv).Value();
  Bytes otherIv = kIv;
  // CBC combines the IV with the first plain block by XOR, so flipping the lowest bit here flips
  // the same bit of the first character: 0x66 "f" becomes 0x67 "g".
  otherIv[0] ^= 1;
  const auto otherIvConverter = RijndaelConverter::Create(kKeyHex, otherIv).Value();

  struct Case {
    const char* name;
    const RijndaelConverter& converter;
    std::string input;
    CodecErrorCode code;
  };
  // "AAAA" is valid Base64 for three bytes, so it passes decoding and fails at the check for whole
  // blocks. The wrong-key case needs constant ciphertext: with random fill, the garbled last byte
  // would now and then be a valid count and the test would fail at random.
  const Case cases[] = {
      {"not Base64", m_converter, "#not base64#", CodecErrorCode::InvalidBase64},
      {"not whole blocks", m_converter, "AAAA", CodecErrorCode::InvalidLength},
      {"wrong key", otherKey, fixedLine, CodecErrorCode::BadPadding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = c.converter.Decrypt(c.input);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().code, c.code);
  }
  // A wrong IV garbles the first block; padding checks only the count, so this one passes as a
  // wrong text ("f" becomes "g") rather than an error.
  EXPECT_EQ(otherIvConverter.Decrypt(fixedLine).Value(), "gifteen bytes!!");
}

TEST(RijndaelConverterSetupTest, KeyIsHexOfAnAesKeyAndIvIsOneBlock) {
  const Bytes iv(16, 7);
  EXPECT_TRUE(RijndaelConverter::Create(kKeyHex, iv));
  // 48 and 64 digits make keys of 24 and 32 bytes, the two larger AES sizes; the second also shows
  // that capital digits are accepted.
  EXPECT_TRUE(RijndaelConverter::Create(std::string(48, 'a'), iv));
  EXPECT_TRUE(RijndaelConverter::Create(std::string(64, 'B'), iv));
  struct Case {
    std::string key;
    Bytes iv;
    CodecErrorCode code;
  };
  // Thirty digits are readable hex but give 15 bytes, so the key is at fault; 31 digits cannot be
  // paired, so the hex is. The "zz" case has the right length of 32 and fails on its digits alone.
  // An IV of the wrong size is reported with the same code as a bad key.
  const Case cases[] = {
      {"", iv, CodecErrorCode::InvalidKey},
      {std::string(30, 'a'), iv, CodecErrorCode::InvalidKey},
      {std::string(31, 'a'), iv, CodecErrorCode::InvalidHex},
      {std::string(30, 'a') + "zz", iv, CodecErrorCode::InvalidHex},
      {kKeyHex, Bytes(15, 7), CodecErrorCode::InvalidKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto result = RijndaelConverter::Create(c.key, c.iv);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().code, c.code);
  }
}

TEST(RijndaelConverterSetupTest, FromHexStringReadsDigitPairs) {
  EXPECT_EQ(RijndaelConverter::FromHexString("").Value(), Bytes{});
  EXPECT_EQ(RijndaelConverter::FromHexString(" \t ").Value(), Bytes{});
  // Blanks around the digits are dropped and both letter cases are read. A blank between digits is
  // refused, as the last check shows.
  EXPECT_EQ(RijndaelConverter::FromHexString(" 0aFF10 ").Value(), (Bytes{0x0A, 0xFF, 0x10}));
  EXPECT_FALSE(RijndaelConverter::FromHexString("abc"));
  EXPECT_FALSE(RijndaelConverter::FromHexString("0g"));
  EXPECT_FALSE(RijndaelConverter::FromHexString("0a 1b"));
}

}  // namespace
}  // namespace ashvale
